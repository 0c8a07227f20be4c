/*
 * Takes a received transfer file into the local database in two passes: every chosen kind is first
 * checked, then written inside one transaction, so a file that fails leaves nothing behind. The
 * reading may run on another thread through a callback, while checking and writing stay with the
 * caller. Accounts and cards go in first because movements and invoices look up their local keys
 * by code. Branch files have their invoices replaced as they stand, while shop files only have
 * them checked and then handed to a callback after the commit. A card that cannot be written is
 * listed and skipped, but a failure in any other kind ends the whole merge.
 */
#include "transfer/transfer_merge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <exception>
#include <optional>
#include <stdexcept>

#include "core/data/data_modules.h"
#include "core/helpers/field_text.h"
#include "db/errors.h"
#include "db/field.h"
#include "db/field_format.h"
#include "db/table.h"
#include "db/transaction.h"
#include "db/write_permit.h"
#include "invoices/invoice_flags.h"
#include "invoices/posting.h"
#include "platform/app_state.h"
#include "platform/xml_document.h"
#include "platform/xml_received.h"
#include "stock/card_filters.h"
#include "transfer/transfer_state.h"

namespace transfer {

namespace {

namespace xml = platform::xml;

using Reading = core::FieldTextReading;

// Carries a refusal whose text is meant for the user; mergeFile catches it as a std::exception and
// puts the text into the result.
class MergeError : public std::runtime_error {
public:
    // toStdString gives UTF-8 and mergeFile reads what() back as UTF-8, so Turkish letters survive
    // the trip.
    explicit MergeError(const QString& text) : std::runtime_error(text.toStdString()) { }
};

// Element names arrive from pugixml as UTF-8 bytes, and an invoice code can be part of such a
// name, so a Latin-1 conversion would break comparisons.
QString str(const char* s)
{
    return QString::fromUtf8(s);
}

// The text of the child element `name`; nullopt when the record has no such child.
std::optional<QString> childText(const pugi::xml_node& record, const QString& name)
{
    const pugi::xml_node child = xml::childNamed(record, name);
    if (!child)
        return std::nullopt;
    return xml::text(child);
}

// A missing element and an empty one both give an empty string here; use childText where the
// difference matters.
QString codeOf(const pugi::xml_node& record, const char* name)
{
    return childText(record, str(name)).value_or(QString());
}

Reading readingOf(const db::Field& field, const pugi::xml_node& record)
{
    try {
        return core::readFieldText(field, childText(record, field.name().toLower()), str(record.name()));
    } catch (const core::FieldTextError& e) {
        // Turned into a MergeError so that the callers have one type for a refused file.
        throw MergeError(QString::fromUtf8(e.what()));
    }
}

// The fields a record sets: the view's stored fields but its key and the ones named.
std::vector<db::Field*> mergedFields(db::Table& view, const QSet<QString>& skipped)
{
    std::vector<db::Field*> fields;
    for (int i = 0; i < view.fieldCount(); ++i) {
        db::Field& f = view.field(i);
        // The automatic key is left to the local database, because the number in the file was
        // given out by the sender's. Fields that are not stored data have nothing to be written
        // to.
        if (f.kind() != db::FieldKind::Data || f.type() == db::FieldType::AutoInc || skipped.contains(f.name()))
            continue;
        fields.push_back(&f);
    }
    return fields;
}

// Reads the same fields as setFields and drops the values, so a text that cannot be read throws
// before anything has been written.
void checkValues(db::Table& view, const QSet<QString>& skipped, const pugi::xml_node& record)
{
    for (db::Field* f : mergedFields(view, skipped))
        readingOf(*f, record);
}

// The view must already be in edit or insert. A reading can throw halfway through the fields,
// leaving the view in edit, so callers have to cancel it on failure.
void setFields(db::Table& view, const QSet<QString>& skipped, const pugi::xml_node& record)
{
    for (db::Field* f : mergedFields(view, skipped)) {
        const Reading r = readingOf(*f, record);
        // The remaining action, Keep, changes nothing: an edited row retains its old value and an
        // inserted row whatever the insert gave it.
        if (r.action == Reading::Clear)
            f->clear();
        else if (r.action == Reading::Set)
            f->setValue(r.value);
    }
}

// The records of one kind: the first child of that name and its following siblings of the same name.
std::vector<pugi::xml_node> recordsOf(const pugi::xml_node& parent, const QString& name)
{
    std::vector<pugi::xml_node> records;
    const std::string n = name.toStdString();
    // The run ends at the first sibling with another name. For row_cari, row_cari, row_stok,
    // row_cari this returns two records, not three.
    for (pugi::xml_node r = parent.child(n.c_str()); r && n == r.name(); r = r.next_sibling())
        records.push_back(r);
    return records;
}

// Every record of the kind stands in the one run recordsOf reads.
void checkTogether(const pugi::xml_node& parent, const QString& name)
{
    const std::string n = name.toStdString();
    int all = 0;
    for (pugi::xml_node r = parent.child(n.c_str()); r; r = r.next_sibling(n.c_str()))
        ++all;
    // With the order row_cari, row_cari, row_stok, row_cari the count is 3 but the run holds 2, so
    // the file is refused; otherwise the last account would be dropped without a word.
    if (all != int(recordsOf(parent, name).size()))
        throw MergeError(QStringLiteral("Dosyadaki %1 kayıtları bir arada değil.").arg(name));
}

// A code of blanks only is refused as well, since it could not identify a row.
void requireCode(const pugi::xml_node& record, const char* name)
{
    if (codeOf(record, name).trimmed().isEmpty())
        throw MergeError(QStringLiteral("%1 kaydında %2 boş.").arg(str(record.name()), str(name)));
}

// A code that the view's field would cut to its width would stand for another record: the file is
// refused (the merge is whole or nothing) naming the record, the code and the field's width.
void requireFits(db::Table& view, const char* field, const pugi::xml_node& record, const char* element)
{
    try {
        core::requireCodeFits(view.fieldByName(QString::fromLatin1(field)), codeOf(record, element),
                              str(record.name()) + QStringLiteral(" / ") + str(element));
    } catch (const core::FieldTextError& e) {
        throw MergeError(QString::fromUtf8(e.what()));
    }
}

// A code as the view stores it (codes longer than their field never get here: requireFits).
QVariant storedCode(db::Table& view, const QString& field, const QString& code)
{
    // The search value must have the form the field stores, or locate could miss an existing row
    // and the merge would insert a second one.
    return view.fieldByName(field).normalized(code);
}

// The user stopped the merge: everything it wrote is rolled back.
struct MergeCancelled { };

// Movements with any text in islendigi_yer are passed over, both when checking and when writing;
// they still count as a step.
bool hasOrigin(const pugi::xml_node& record)
{
    return !codeOf(record, "islendigi_yer").isEmpty();
}

// Runs while another exception is being handled, so a failing cancel is swallowed: it must neither
// replace the original error nor stop the remaining views from being cancelled.
void cancelEditing(std::initializer_list<db::Table*> views)
{
    for (db::Table* v : views) {
        try {
            if (v->isEditing())
                v->cancel();
        } catch (...) {
        }
    }
}

const QSet<QString> kNone;
// The link sets name fields that are not taken from the file because they hold row numbers of the
// sender's database. The two movement sets must keep exactly one field each, as movements() writes
// the local key into the first one.
const QSet<QString> kAccountMovementLinks{QStringLiteral("CARINO")};
const QSet<QString> kStockMovementLinks{QStringLiteral("STOKNO")};
const QSet<QString> kLineLinks{QStringLiteral("AUTO_FHNO"), QStringLiteral("FATNO"), QStringLiteral("STOKNO"),
                               QStringLiteral("CARINO")};

// Holds the parsed document and the progress of one merge. The order is load, check, run: check
// sets the total that step reports, and run relies on the codes having been checked. The record
// nodes point into document_, so they are valid only while this object lives.
class Merge {
public:
    Merge(core::TData& data, const Kinds& kinds, const MergeOptions& options, MergeResult& result)
        : data_(data), kinds_(kinds), options_(options), result_(result)
    {
    }

    // Reads and checks the file; throws MergeError, or xml::ReceivedXmlStopped when `stop` asked.
    pugi::xml_node load(const QString& path, qint64 maxBytes, const std::function<bool()>& stop)
    {
        const QString shown = QFileInfo(path).fileName();
        // A file that does not exist has size 0, so it passes the limit and gets the "cannot be
        // read" message below. A limit of 0 or less switches the size check off.
        const qint64 size = QFileInfo(path).size();
        if (maxBytes > 0 && size > maxBytes)
            throw MergeError(QStringLiteral("%1 %2 MB; en çok %3 MB olan bir transfer dosyası alınır.")
                                 .arg(shown, megabytes(size), megabytes(maxBytes)));
        if (!QFile::exists(path))
            throw MergeError(QStringLiteral("%1 okunamadı.").arg(shown));
        try {
            xml::loadReceivedFile(document_, path, shown, stop);
        } catch (const xml::ReceivedXmlError& e) {
            // A file that breaks off still leaves the part parsed so far in document_, from which
            // reachedText tells the user how far the reading got.
            throw MergeError(e.message() + reachedText());
        }
        const pugi::xml_node root = document_.document_element();
        // The root keeps the name of the sent file even though the received file is called
        // son_alinan.xml, so it is compared with kSentFileName.
        if (str(root.name()) != str(kSentFileName))
            throw MergeError(QStringLiteral("%1 bir transfer dosyası değil: kök öğesi <%2>, <%3> olmalı.")
                                 .arg(shown, str(root.name()), str(kSentFileName)));
        return root;
    }

    // One decimal with a comma: 1572864 bytes give "1,5".
    static QString megabytes(qint64 bytes)
    {
        return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1).replace(QLatin1Char('.'), QLatin1Char(','));
    }

    // Where a file that broke off was read up to: the record (its kind and number) and its field.
    QString reachedText() const
    {
        pugi::xml_node last = xml::lastElement(document_);
        // Without an element below the root there is no record to name, so the message stays as it
        // is.
        if (!last || !last.parent() || last.parent() == document_)
            return {};
        pugi::xml_node record = last;
        // Climbs to the direct child of the root. If the break is inside an invoice line, the
        // record named is therefore the invoice, and the field is the innermost element reached.
        while (record.parent().parent() != document_)
            record = record.parent();
        int number = 0;
        // Counts the record itself and its earlier siblings of the same name, giving a number from
        // 1 within its kind. A break in the third account's code reads " Okunan son kayıt: 3.
        // row_cari, alan: carikodu."
        for (pugi::xml_node r = record; r; r = r.previous_sibling(record.name()))
            ++number;
        QString text = QStringLiteral(" Okunan son kayıt: %1. %2").arg(number).arg(str(record.name()));
        if (last != record)
            text += QStringLiteral(", alan: %1").arg(str(last.name()));
        return text + QLatin1Char('.');
    }

    // Checks every record before anything is written; each record checked is a step, so that the
    // window stays painted and "İptal" is seen while a large file is checked.
    void check(const pugi::xml_node& root, bool branchInvoices)
    {
        // Must come first, because step reports against this total.
        countRecords(root, branchInvoices);
        if (kinds_.cari) {
            checkTogether(root, QStringLiteral("row_cari"));
            for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_cari"))) {
                requireCode(r, "carikodu");
                requireFits(data_.cari(), "CARIKODU", r, "carikodu");
                checkValues(data_.cari(), kNone, r);
                step();
            }
        }
        if (kinds_.stok) {
            checkTogether(root, QStringLiteral("row_stok"));
            for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_stok"))) {
                requireCode(r, "stokkodu");
                requireFits(data_.stok(), "STOKKODU", r, "stokkodu");
                // The card's other values are not read here: cards() reads them under the card's
                // own transaction, where a bad value costs only that card and not the whole file.
                step();
            }
        }
        if (kinds_.cariHareketi) {
            checkTogether(root, QStringLiteral("row_c_hrkt"));
            for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_c_hrkt"))) {
                // Counted before the origin test, so that passed-over movements also move the
                // progress on and done_ can reach total_.
                step();
                if (hasOrigin(r))
                    continue;
                requireFits(data_.cari(), "CARIKODU", r, "carikodu");
                requireFits(data_.c_hrkt(), "HRKT_KODU", r, "hrkt_kodu");
                checkValues(data_.c_hrkt(), kAccountMovementLinks, r);
            }
        }
        if (kinds_.stokHareketi) {
            checkTogether(root, QStringLiteral("row_s_hrkt"));
            for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_s_hrkt"))) {
                step();
                if (hasOrigin(r))
                    continue;
                requireFits(data_.stok(), "STOKKODU", r, "stokkodu");
                requireFits(data_.s_hrkt(), "HRKT_KODU", r, "hrkt_kodu");
                checkValues(data_.s_hrkt(), kStockMovementLinks, r);
            }
        }
        if (kinds_.fatura) {
            checkTogether(root, QStringLiteral("row_fatura"));
            for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_fatura"))) {
                requireCode(r, "fat_kodu");
                requireFits(data_.fatura(), "FAT_KODU", r, "fat_kodu");
                requireFits(data_.cari(), "CARIKODU", r, "carikodu");
                // The invoice code is part of the element name: the lines of invoice A12 are the
                // row_f_hrktA12 children of its record.
                const QString lines = QStringLiteral("row_f_hrkt") + codeOf(r, "fat_kodu");
                if (kinds_.faturaHareketi)
                    for (const pugi::xml_node& line : recordsOf(r, lines))
                        requireFits(data_.stok(), "STOKKODU", line, "s_kodu");
                // For a shop file only the codes are checked, as the merge does not write its
                // invoices itself. No step is made either, because countRecords left them out of
                // the total.
                if (!branchInvoices)
                    continue;
                step();
                checkValues(data_.fatura(), kNone, r);
                if (!kinds_.faturaHareketi)
                    continue;
                checkTogether(r, lines);
                for (const pugi::xml_node& line : recordsOf(r, lines))
                    checkValues(data_.f_hrkt(), kLineLinks, line);
            }
        }
    }

    void accounts(const pugi::xml_node& root)
    {
        db::Table& cari = data_.cari();
        // An account hidden by a filter would not be found and would be inserted again.
        cari.setFiltered(false);
        for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_cari"))) {
            if (cari.locate(QStringLiteral("CARIKODU"),
                            {storedCode(cari, QStringLiteral("CARIKODU"), codeOf(r, "carikodu"))}))
                cari.edit();
            else
                cari.insert();
            setFields(cari, kNone, r);
            cari.post();
            ++result_.accounts;
            step();
        }
    }

    void cards(const pugi::xml_node& root)
    {
        db::Table& stok = data_.stok();
        stock::clearCardFilter(stok);
        for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_stok"))) {
            const QString code = codeOf(r, "stokkodu");
            // Each card has its own transaction inside the one of the whole merge, so a refused
            // card is undone alone while the cards before it stay.
            db::Transaction card(stok.database());
            try {
                if (stok.locate(QStringLiteral("STOKKODU"), {storedCode(stok, QStringLiteral("STOKKODU"), code)}))
                    stok.edit();
                else
                    stok.insert();
                setFields(stok, kNone, r);
                stok.post();
                card.commit();
                ++result_.cards;
            } catch (const db::Abort&) {
                // The edit is given up before the rollback, so the next card starts with the view
                // out of edit.
                cancelEditing({&stok});
                card.rollback();
                result_.skippedCards << code + QStringLiteral(": kayıt kuralı kabul etmedi");
            } catch (const std::exception& e) {
                cancelEditing({&stok});
                card.rollback();
                result_.skippedCards << code + QStringLiteral(": ") + QString::fromUtf8(e.what());
            }
            // Outside the try block: the card is already committed or rolled back when the user's
            // stop is thrown, and a skipped card counts as done too.
            step();
        }
    }

    // Serves both movement kinds. The master row is located by code, its local key becomes the
    // link of the movement, and findMovement decides between changing a row and adding one. A
    // movement whose account or card does not exist locally is passed over without being counted
    // in the result.
    void movements(const pugi::xml_node& root, const QString& element, db::Table& master, const char* masterCode,
                   const QString& masterField, const QString& masterKey, db::Table& movements,
                   const QSet<QString>& links, int& count)
    {
        master.setFiltered(false);
        QSet<qint64> matched; // the local movements this file has already been matched to
        for (const pugi::xml_node& r : recordsOf(root, element)) {
            step();
            if (hasOrigin(r))
                continue;
            if (!master.locate(masterField, {storedCode(master, masterField, codeOf(r, masterCode))}))
                continue;
            // Read from the row just located; that position also limits the movement view in which
            // findMovement searches.
            const QVariant key = master.fieldByName(masterKey).value();
            if (findMovement(movements, links, r, matched))
                movements.edit();
            else
                movements.insert();
            setFields(movements, links, r);
            // The link was skipped by setFields and gets the local key here, before the post.
            movements.fieldByName(*links.begin()).setValue(key);
            movements.post();
            // Taken after the post so that it covers inserted rows too; an identical record later
            // in the file then cannot claim this row.
            matched.insert(autoKeyOf(movements).asInteger());
            ++count;
        }
    }

    // Finds the key by its type, so the same code serves both movement views whatever their key is
    // called.
    static db::Field& autoKeyOf(db::Table& view)
    {
        for (int i = 0; i < view.fieldCount(); ++i)
            if (view.field(i).type() == db::FieldType::AutoInc)
                return view.field(i);
        throw MergeError(QStringLiteral("%1 görünümünde anahtar alan yok.").arg(view.name()));
    }

    // Positions the movement view (already limited to its account or card) on the movement the
    // record stands for. With a code: the one of that code. Without one (movements entered by hand
    // while automatic codes are off): one without a code whose date, time, direction, amounts,
    // document number and note are the record's, and which no earlier record of this file took,
    // so that a file received again finds its movements and writes none twice.
    bool findMovement(db::Table& movements, const QSet<QString>& links, const pugi::xml_node& record,
                      const QSet<qint64>& matched)
    {
        const QString code = codeOf(record, "hrkt_kodu");
        if (!code.trimmed().isEmpty())
            return movements.locate(QStringLiteral("HRKT_KODU"),
                                    {storedCode(movements, QStringLiteral("HRKT_KODU"), code)});
        QStringList names{QStringLiteral("HRKT_KODU")};
        // The invalid value stands for null: a movement that has a code never matches a record
        // without one.
        QVariantList values{QVariant()};
        static const char* const kIdentity[] = {"ISL_TRH",    "ISL_SAAT",    "ISLEM",   "TUTAR_TUR",
                                                "KPB_TUTAR",  "DOVIZ_TUTAR", "MIKTAR",  "KPB_FIYATI",
                                                "DVZ_FIYATI", "EVRAKNO",     "ACIKLAMA"};
        for (const char* name : kIdentity) {
            db::Field* f = movements.findField(QString::fromLatin1(name));
            // The two movement views need not have all these fields; one that is absent, not
            // stored or a link takes no part in the comparison.
            if (!f || f->kind() != db::FieldKind::Data || links.contains(f->name()))
                continue;
            const Reading reading = readingOf(*f, record);
            // A field the record leaves unchanged says nothing about its identity, so it is not
            // compared.
            if (reading.action == Reading::Keep)
                continue;
            names << f->name();
            // Normalized as the field stores it, since the loop below compares with the stored
            // value directly; a cleared field must be null in the row.
            values << (reading.action == Reading::Set ? f->normalized(reading.value) : QVariant());
        }
        const QString fields = names.join(QLatin1Char(';'));
        if (!movements.locate(fields, values))
            return false;
        // Two identical movements in one file are two movements: the second takes the next match.
        while (matched.contains(autoKeyOf(movements).asInteger())) {
            bool again = false;
            while (!again) {
                // If two equal records arrive and row 7 was taken by the first, locate stops at
                // row 7 again for the second. The search moves on to the next row equal in all
                // compared fields, or returns false at the end so that a new row is inserted.
                movements.next();
                if (movements.eof())
                    return false;
                again = true;
                for (qsizetype i = 0; i < names.size() && again; ++i) {
                    const db::Field& f = movements.fieldByName(names[i]);
                    again = values[i].isValid() ? f.value() == values[i] : f.isNull();
                }
            }
        }
        return true;
    }

    // An invoice with the same code is deleted with its lines and written anew, so no line of the
    // old one remains. Unlike a card, an invoice that fails is not skipped: the exception goes on
    // and ends the merge.
    void branchInvoices(const pugi::xml_node& root)
    {
        db::Table& fatura = data_.fatura();
        db::Table& lines = data_.f_hrkt();
        fatura.setFiltered(false);
        for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_fatura"))) {
            const QString code = codeOf(r, "fat_kodu");
            db::Transaction replace(fatura.database());
            try {
                if (fatura.locate(QStringLiteral("FAT_KODU"), {storedCode(fatura, QStringLiteral("FAT_KODU"), code)})) {
                    // The permits last only for this block, so deleting is allowed just for the
                    // invoice being replaced.
                    db::WritePermit mayDeleteLines(lines, db::Write::Delete);
                    db::WritePermit mayDelete(fatura, db::Write::Delete);
                    while (!lines.isEmpty()) {
                        // Each removal shortens the view, so the loop starts from its first row
                        // again until it is empty.
                        lines.first();
                        lines.remove(db::DeleteQuestion::None);
                    }
                    fatura.remove(db::DeleteQuestion::None);
                }
                fatura.insert();
                setFields(fatura, kNone, r);
                // After setFields, because it looks the account up by the CARIKODU just set and
                // overwrites the account details from the file.
                relinkAccount(fatura);
                // Tested after the record's fields are set, so a value given in the file stands
                // and only a blank one becomes true.
                if (fatura.fieldByName("FAT_TURU").isNull())
                    fatura.fieldByName("FAT_TURU").setAsBoolean(true);
                fatura.post([&] { invoices::postWrittenInvoice(data_, fatura); });
                if (kinds_.faturaHareketi) {
                    for (const pugi::xml_node& line : recordsOf(r, QStringLiteral("row_f_hrkt") + code)) {
                        // The invoice is written as it is: its header stays in edit while its
                        // lines go in, and is posted again once they are.
                        if (!fatura.isEditing())
                            fatura.edit();
                        lines.insert();
                        setFields(lines, kLineLinks, line);
                        // The card's number is looked up locally by its code, as STOKNO from the
                        // file is skipped. If there is no such card the line is still written,
                        // without this link being set here.
                        const QVariant stokno =
                            data_.stok().lookup(QStringLiteral("STOKKODU"), {lines.fieldByName("S_KODU").asString()},
                                                QStringLiteral("AUTO_STOKNO"));
                        if (stokno.isValid())
                            lines.fieldByName("STOKNO").setValue(stokno);
                        lines.post([&] { invoices::postWrittenInvoiceLine(data_, fatura, lines); });
                    }
                }
                // Needed only when lines were written and left the header in edit; without lines
                // the post above was the last one.
                if (fatura.isEditing())
                    fatura.post([&] { invoices::postWrittenInvoice(data_, fatura); });
                replace.commit();
                ++result_.invoices;
                step();
            } catch (...) {
                // Lines before header, the reverse of the order in which they were opened.
                cancelEditing({&lines, &fatura});
                throw;
            }
        }
    }

    // Copies the local account's number, names and tax details into the invoice. With no account
    // of that code the values from the file stay.
    void relinkAccount(db::Table& fatura)
    {
        const QVariant found = data_.cari().lookup(
            QStringLiteral("CARIKODU"), {fatura.fieldByName("CARIKODU").asString()},
            QStringLiteral("AUTO_CARINO;ADI;SOYADI;TICARIUNVANI;CARIKODU;GRUBU;IS_ADRESI;VERGIDAIRESI;VERGINO"));
        if (!found.isValid())
            return;
        const QVariantList v = found.toList();
        // Matches the lookup's field list position by position: GRUBU, the sixth there, goes to
        // CARI_GRUBU, the sixth here. A change to one list needs the same change in the other and
        // in the limit of 9.
        const char* const targets[] = {"CARINO",     "ADI",    "SOYADI", "TICUNV", "CARIKODU",
                                       "CARI_GRUBU", "ADRESI", "VDAIRE", "VNUMARA"};
        for (int i = 0; i < 9 && i < v.size(); ++i)
            fatura.fieldByName(targets[i]).setValue(v[i]);
    }

    // One record done (written or passed over); asks whether to go on.
    void step()
    {
        ++done_;
        // Without a callback the merge cannot be stopped here. The exception passes through the
        // writing methods to mergeFile, which reports a cancelled merge.
        if (options_.step && !options_.step(done_, total_))
            throw MergeCancelled{};
    }

    // Counts just the records that both passes step over, so invoice lines are left out, and so
    // are a shop file's invoices. With 3 accounts and 2 cards the total is 10, and checking ends
    // at 5.
    void countRecords(const pugi::xml_node& root, bool branch)
    {
        const auto count = [&](bool ticked, const char* name) {
            if (ticked)
                total_ += int(recordsOf(root, str(name)).size());
        };
        count(kinds_.cari, "row_cari");
        count(kinds_.stok, "row_stok");
        count(kinds_.cariHareketi, "row_c_hrkt");
        count(kinds_.stokHareketi, "row_s_hrkt");
        count(kinds_.fatura && branch, "row_fatura");
        total_ *= 2; // checked, then written
    }

    void run(const pugi::xml_node& root, bool branch)
    {
        // Accounts and cards come before the movements and invoices that refer to them, so a new
        // account and its first movement can arrive in the same file.
        if (kinds_.cari)
            accounts(root);
        if (kinds_.stok)
            cards(root);
        if (kinds_.cariHareketi)
            movements(root, QStringLiteral("row_c_hrkt"), data_.cari(), "carikodu", QStringLiteral("CARIKODU"),
                      QStringLiteral("AUTO_CARINO"), data_.c_hrkt(), kAccountMovementLinks, result_.accountMovements);
        if (kinds_.stokHareketi)
            movements(root, QStringLiteral("row_s_hrkt"), data_.stok(), "stokkodu", QStringLiteral("STOKKODU"),
                      QStringLiteral("AUTO_STOKNO"), data_.s_hrkt(), kStockMovementLinks, result_.stockMovements);
        if (kinds_.fatura && branch)
            branchInvoices(root);
    }

    pugi::xml_document& document() { return document_; }

private:
    core::TData& data_;
    Kinds kinds_;
    // Held by reference: the options and the result must outlive the merge.
    const MergeOptions& options_;
    MergeResult& result_;
    int done_ = 0;
    int total_ = 0;
    pugi::xml_document document_;
};

// The views the merge wrote through are read again at their next use, so that the screens showing
// them show the merged rows (a closed view is left closed).
void refreshMerged(core::TData& data)
{
    for (db::Table* view : {&data.cari(), &data.stok(), &data.c_hrkt(), &data.s_hrkt(), &data.fatura(), &data.f_hrkt()})
        if (view->isActive())
            view->refreshLater();
}

MergeResult mergeFile(core::TData& data, const QString& programFolder, const Kinds& kinds, bool branch,
                      const ShopInvoiceMaker& makeInvoices, const MergeOptions& options)
{
    MergeResult result;
    Merge merge(data, kinds, options, result);
    pugi::xml_node root;
    try {
        // The reading touches only the file and the merge's document, so it may run on a thread
        // of its own; its failure comes back here.
        const QString path = QDir(programFolder).filePath(str(kReceivedFileName));
        std::exception_ptr failure;
        bool stopped = false;
        // Captures locals by reference, so runReading must not return while the reading is still
        // running. Every exception is caught inside and kept, since one leaving a thread's
        // function would end the program.
        const ReadingWork read = [&](const std::function<bool()>& stopAsked) {
            try {
                root = merge.load(path, options.maxFileBytes, stopAsked);
            } catch (const xml::ReceivedXmlStopped&) {
                stopped = true;
            } catch (...) {
                failure = std::current_exception();
            }
        };
        bool goOn = true;
        if (options.runReading)
            goOn = options.runReading(read);
        else
            read({});
        // A stop is looked at before a failure, so a user who cancelled sees the cancel message
        // even if the reading failed as well.
        if (!goOn || stopped)
            throw MergeCancelled{};
        if (failure)
            std::rethrow_exception(failure);
        // Before the transaction is opened, so a refused file has not touched the data.
        merge.check(root, branch);
        db::Transaction all(data.cari().database());
        try {
            merge.run(root, branch);
            all.commit();
        } catch (...) {
            // Views showing lines or movements are cancelled before the accounts and cards they
            // belong to.
            cancelEditing({&data.f_hrkt(), &data.fatura(), &data.c_hrkt(), &data.s_hrkt(), &data.cari(), &data.stok()});
            throw;
        }
        refreshMerged(data);
    } catch (const MergeCancelled&) {
        // Counts gathered so far are thrown away, because none of those records remain in the
        // database.
        result = {};
        result.cancelled = true;
        result.error = QStringLiteral("Alım iptal edildi; dosyadan hiçbir kayıt yazılmadı.");
        return result;
    } catch (const db::Abort&) {
        result = {};
        result.error = QStringLiteral("Bir kayıt kuralı kaydı kabul etmedi.");
        return result;
    } catch (const std::exception& e) {
        result = {};
        result.error = QString::fromUtf8(e.what());
        return result;
    }
    // Skipped cards do not make the merge fail; they are listed in a result that is still ok.
    result.ok = true;
    // Runs after the commit and outside the try block: an exception from the callback reaches the
    // caller and does not undo the merged records. The node belongs to the local merge object, so
    // the callback must take what it needs before it returns.
    if (!branch && kinds.fatura && makeInvoices) {
        const pugi::xml_node first = root.child("row_fatura");
        if (first)
            makeInvoices(first);
    }
    return result;
}

} // namespace

// Starts from any invoice record of the file, since it goes back to the parent and reads the whole
// run. The texts are copied, so the result can be used after the document is gone.
std::deque<invoices::AutomaticInvoice> shopInvoicesOf(const pugi::xml_node& first)
{
    auto textsOf = [](const pugi::xml_node& element, const QString& skipPrefix) {
        invoices::ElementTexts texts;
        for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            const QString name = str(c.name());
            // The header leaves out the line elements, which are children of the same record and
            // are collected separately below.
            if (!skipPrefix.isEmpty() && name.startsWith(skipPrefix))
                continue;
            // The first element of a name wins; later ones with that name are ignored.
            if (!texts.contains(name))
                texts.insert(name, xml::text(c));
        }
        return texts;
    };
    std::deque<invoices::AutomaticInvoice> out;
    for (const pugi::xml_node& r : recordsOf(first.parent(), QStringLiteral("row_fatura"))) {
        invoices::AutomaticInvoice invoice;
        invoice.header = textsOf(r, QStringLiteral("row_f_hrkt"));
        for (const pugi::xml_node& line : recordsOf(r, QStringLiteral("row_f_hrkt") + codeOf(r, "fat_kodu")))
            invoice.lines.push_back(textsOf(line, QString()));
        out.push_back(std::move(invoice));
    }
    return out;
}

// Branch mode: the merge writes the invoices itself, so no invoice maker is passed.
MergeResult Subeden_Gelen_Xml_Isle(core::TData& data, const QString& programFolder, const Kinds& kinds,
                                   const MergeOptions& options)
{
    return mergeFile(data, programFolder, kinds, true, {}, options);
}

// Shop mode: invoices are left to makeInvoices, which is called only if their kind is chosen, the
// merge succeeded and the file has at least one.
MergeResult Magazadan_Gelen_Xml_Isle(core::TData& data, const QString& programFolder, const Kinds& kinds,
                                     const ShopInvoiceMaker& makeInvoices, const MergeOptions& options)
{
    return mergeFile(data, programFolder, kinds, false, makeInvoices, options);
}

} // namespace transfer
