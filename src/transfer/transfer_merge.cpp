#include "transfer/transfer_merge.h"

#include <QDir>
#include <QSet>
#include <optional>
#include <stdexcept>

#include "core/data/data_modules.h"
#include "core/helpers/field_text.h"
#include "db/errors.h"
#include "db/field.h"
#include "db/field_format.h"
#include "db/table.h"
#include "db/transaction.h"
#include "invoices/invoice_flags.h"
#include "platform/app_state.h"
#include "platform/xml_document.h"
#include "stock/card_filters.h"
#include "transfer/transfer_state.h"

namespace transfer {

namespace {

namespace xml = platform::xml;

using Reading = core::FieldTextReading;

class MergeError : public std::runtime_error {
public:
    explicit MergeError(const QString& text) : std::runtime_error(text.toStdString()) { }
};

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

QString codeOf(const pugi::xml_node& record, const char* name)
{
    return childText(record, str(name)).value_or(QString());
}

Reading readingOf(const db::Field& field, const pugi::xml_node& record)
{
    try {
        return core::readFieldText(field, childText(record, field.name().toLower()), str(record.name()));
    } catch (const core::FieldTextError& e) {
        throw MergeError(QString::fromUtf8(e.what()));
    }
}

// The fields a record sets: the view's stored fields but its key and the ones named.
std::vector<db::Field*> mergedFields(db::Table& view, const QSet<QString>& skipped)
{
    std::vector<db::Field*> fields;
    for (int i = 0; i < view.fieldCount(); ++i) {
        db::Field& f = view.field(i);
        if (f.kind() != db::FieldKind::Data || f.type() == db::FieldType::AutoInc || skipped.contains(f.name()))
            continue;
        fields.push_back(&f);
    }
    return fields;
}

void checkValues(db::Table& view, const QSet<QString>& skipped, const pugi::xml_node& record)
{
    for (db::Field* f : mergedFields(view, skipped))
        readingOf(*f, record);
}

void setFields(db::Table& view, const QSet<QString>& skipped, const pugi::xml_node& record)
{
    for (db::Field* f : mergedFields(view, skipped)) {
        const Reading r = readingOf(*f, record);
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
    if (all != int(recordsOf(parent, name).size()))
        throw MergeError(QStringLiteral("Dosyadaki %1 kayıtları bir arada değil.").arg(name));
}

void requireCode(const pugi::xml_node& record, const char* name)
{
    if (codeOf(record, name).trimmed().isEmpty())
        throw MergeError(QStringLiteral("%1 kaydında %2 boş.").arg(str(record.name()), str(name)));
}

bool hasOrigin(const pugi::xml_node& record)
{
    return !codeOf(record, "islendigi_yer").isEmpty();
}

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
const QSet<QString> kAccountMovementLinks{QStringLiteral("CARINO")};
const QSet<QString> kStockMovementLinks{QStringLiteral("STOKNO")};
const QSet<QString> kLineLinks{QStringLiteral("AUTO_FHNO"), QStringLiteral("FATNO"), QStringLiteral("STOKNO"),
                               QStringLiteral("CARINO")};

class Merge {
public:
    Merge(core::TData& data, const Kinds& kinds, MergeResult& result) : data_(data), kinds_(kinds), result_(result) { }

    // Reads and checks the file; throws MergeError.
    pugi::xml_node load(const QString& path)
    {
        try {
            xml::loadFile(document_, path);
        } catch (const xml::XmlError& e) {
            throw MergeError(e.message());
        }
        const pugi::xml_node root = document_.document_element();
        if (!root)
            throw MergeError(QStringLiteral("Dosyada kök öğe yok."));
        return root;
    }

    void check(const pugi::xml_node& root, bool branchInvoices)
    {
        if (kinds_.cari) {
            checkTogether(root, QStringLiteral("row_cari"));
            for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_cari"))) {
                requireCode(r, "carikodu");
                checkValues(data_.cari(), kNone, r);
            }
        }
        if (kinds_.stok) {
            checkTogether(root, QStringLiteral("row_stok"));
            for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_stok")))
                requireCode(r, "stokkodu");
        }
        if (kinds_.cariHareketi) {
            checkTogether(root, QStringLiteral("row_c_hrkt"));
            for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_c_hrkt"))) {
                if (hasOrigin(r))
                    continue;
                requireCode(r, "hrkt_kodu");
                checkValues(data_.c_hrkt(), kAccountMovementLinks, r);
            }
        }
        if (kinds_.stokHareketi) {
            checkTogether(root, QStringLiteral("row_s_hrkt"));
            for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_s_hrkt"))) {
                if (hasOrigin(r))
                    continue;
                requireCode(r, "hrkt_kodu");
                checkValues(data_.s_hrkt(), kStockMovementLinks, r);
            }
        }
        if (kinds_.fatura) {
            checkTogether(root, QStringLiteral("row_fatura"));
            for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_fatura"))) {
                requireCode(r, "fat_kodu");
                if (!branchInvoices)
                    continue;
                checkValues(data_.fatura(), kNone, r);
                if (!kinds_.faturaHareketi)
                    continue;
                const QString lines = QStringLiteral("row_f_hrkt") + codeOf(r, "fat_kodu");
                checkTogether(r, lines);
                for (const pugi::xml_node& line : recordsOf(r, lines))
                    checkValues(data_.f_hrkt(), kLineLinks, line);
            }
        }
    }

    void accounts(const pugi::xml_node& root)
    {
        db::Table& cari = data_.cari();
        cari.setFiltered(false);
        for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_cari"))) {
            if (cari.locate(QStringLiteral("CARIKODU"), {codeOf(r, "carikodu")}))
                cari.edit();
            else
                cari.insert();
            setFields(cari, kNone, r);
            cari.post();
            ++result_.accounts;
        }
    }

    void cards(const pugi::xml_node& root)
    {
        db::Table& stok = data_.stok();
        stock::clearCardFilter(stok);
        for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_stok"))) {
            const QString code = codeOf(r, "stokkodu");
            db::Transaction card(stok.database());
            try {
                if (stok.locate(QStringLiteral("STOKKODU"), {code}))
                    stok.edit();
                else
                    stok.insert();
                setFields(stok, kNone, r);
                stok.post();
                card.commit();
                ++result_.cards;
            } catch (const db::Abort&) {
                cancelEditing({&stok});
                card.rollback();
                result_.skippedCards << code + QStringLiteral(": kayıt kuralı kabul etmedi");
            } catch (const std::exception& e) {
                cancelEditing({&stok});
                card.rollback();
                result_.skippedCards << code + QStringLiteral(": ") + QString::fromUtf8(e.what());
            }
        }
    }

    void movements(const pugi::xml_node& root, const QString& element, db::Table& master, const char* masterCode,
                   const QString& masterField, const QString& masterKey, db::Table& movements,
                   const QSet<QString>& links, int& count)
    {
        master.setFiltered(false);
        for (const pugi::xml_node& r : recordsOf(root, element)) {
            if (hasOrigin(r))
                continue;
            if (!master.locate(masterField, {codeOf(r, masterCode)}))
                continue;
            const QVariant key = master.fieldByName(masterKey).value();
            if (movements.locate(QStringLiteral("HRKT_KODU"), {codeOf(r, "hrkt_kodu")}))
                movements.edit();
            else
                movements.insert();
            setFields(movements, links, r);
            movements.fieldByName(*links.begin()).setValue(key);
            movements.post();
            ++count;
        }
    }

    void branchInvoices(const pugi::xml_node& root)
    {
        db::Table& fatura = data_.fatura();
        db::Table& lines = data_.f_hrkt();
        fatura.setFiltered(false);
        for (const pugi::xml_node& r : recordsOf(root, QStringLiteral("row_fatura"))) {
            const QString code = codeOf(r, "fat_kodu");
            db::Transaction replace(fatura.database());
            try {
                if (fatura.locate(QStringLiteral("FAT_KODU"), {code})) {
                    using platform::FlagGuard;
                    FlagGuard a(invoices::fatura_sil_izinli), b(invoices::fatura_sormadan_sil),
                        c(invoices::f_hrkt_sil_izinli), d(invoices::f_hrkt_sormadan_sil);
                    while (!lines.isEmpty()) {
                        lines.first();
                        lines.remove();
                    }
                    fatura.remove();
                }
                fatura.insert();
                setFields(fatura, kNone, r);
                relinkAccount(fatura);
                if (fatura.fieldByName("FAT_TURU").isNull())
                    fatura.fieldByName("FAT_TURU").setAsBoolean(true);
                fatura.post();
                if (kinds_.faturaHareketi) {
                    for (const pugi::xml_node& line : recordsOf(r, QStringLiteral("row_f_hrkt") + code)) {
                        lines.insert();
                        setFields(lines, kLineLinks, line);
                        const QVariant stokno =
                            data_.stok().lookup(QStringLiteral("STOKKODU"), {lines.fieldByName("S_KODU").asString()},
                                                QStringLiteral("AUTO_STOKNO"));
                        if (stokno.isValid())
                            lines.fieldByName("STOKNO").setValue(stokno);
                        lines.post();
                    }
                }
                if (fatura.isEditing())
                    fatura.post();
                replace.commit();
                ++result_.invoices;
            } catch (...) {
                cancelEditing({&lines, &fatura});
                throw;
            }
        }
    }

    void relinkAccount(db::Table& fatura)
    {
        const QVariant found = data_.cari().lookup(
            QStringLiteral("CARIKODU"), {fatura.fieldByName("CARIKODU").asString()},
            QStringLiteral("AUTO_CARINO;ADI;SOYADI;TICARIUNVANI;CARIKODU;GRUBU;IS_ADRESI;VERGIDAIRESI;VERGINO"));
        if (!found.isValid())
            return;
        const QVariantList v = found.toList();
        const char* const targets[] = {"CARINO",     "ADI",    "SOYADI", "TICUNV", "CARIKODU",
                                       "CARI_GRUBU", "ADRESI", "VDAIRE", "VNUMARA"};
        for (int i = 0; i < 9 && i < v.size(); ++i)
            fatura.fieldByName(targets[i]).setValue(v[i]);
    }

    void run(const pugi::xml_node& root, bool branch)
    {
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
    MergeResult& result_;
    pugi::xml_document document_;
};

MergeResult mergeFile(core::TData& data, const QString& programFolder, const Kinds& kinds, bool branch,
                      const ShopInvoiceMaker& makeInvoices)
{
    MergeResult result;
    Merge merge(data, kinds, result);
    pugi::xml_node root;
    try {
        root = merge.load(QDir(programFolder).filePath(str(kReceivedFileName)));
        merge.check(root, branch);
        db::Transaction all(data.cari().database());
        try {
            merge.run(root, branch);
            all.commit();
        } catch (...) {
            cancelEditing({&data.f_hrkt(), &data.fatura(), &data.c_hrkt(), &data.s_hrkt(), &data.cari(), &data.stok()});
            throw;
        }
    } catch (const db::Abort&) {
        result = {};
        result.error = QStringLiteral("Bir kayıt kuralı kaydı kabul etmedi.");
        return result;
    } catch (const std::exception& e) {
        result = {};
        result.error = QString::fromUtf8(e.what());
        return result;
    }
    result.ok = true;
    if (!branch && kinds.fatura && makeInvoices) {
        const pugi::xml_node first = root.child("row_fatura");
        if (first)
            makeInvoices(first);
    }
    return result;
}

} // namespace

std::deque<invoices::AutomaticInvoice> shopInvoicesOf(const pugi::xml_node& first)
{
    auto textsOf = [](const pugi::xml_node& element, const QString& skipPrefix) {
        invoices::ElementTexts texts;
        for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element)
                continue;
            const QString name = str(c.name());
            if (!skipPrefix.isEmpty() && name.startsWith(skipPrefix))
                continue;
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

MergeResult Subeden_Gelen_Xml_Isle(core::TData& data, const QString& programFolder, const Kinds& kinds)
{
    return mergeFile(data, programFolder, kinds, true, {});
}

MergeResult Magazadan_Gelen_Xml_Isle(core::TData& data, const QString& programFolder, const Kinds& kinds,
                                     const ShopInvoiceMaker& makeInvoices)
{
    return mergeFile(data, programFolder, kinds, false, makeInvoices);
}

} // namespace transfer
