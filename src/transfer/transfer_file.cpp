/*
 * Turns the chosen kinds of records of a date range into one XML document and saves it in the
 * program folder. Transfer_Xml_Olustur is the outer step, which reports exceptions as a failed
 * result; buildTransferFile sets the range and lets Writer walk the tables, adding an element per
 * record and a child per field. The tables belong to the TData passed in, so their filters and
 * current records change during a run, and FilterReset switches the filters off afterwards. The
 * bytes are complete in memory before the file on disk is opened.
 */
#include "transfer/transfer_file.h"

#include <QDir>
#include <QSaveFile>
#include <pugixml.hpp>

#include <stdexcept>

#include "core/data/data_modules.h"
#include "core/rule_context.h"
#include "db/field.h"
#include "db/field_format.h"
#include "db/query.h"
#include "db/table.h"
#include "invoices/record_rules.h"
#include "platform/app_state.h"
#include "platform/scoped_value.h"
#include "stock/card_filters.h"
#include "transfer/transfer_state.h"

namespace transfer {

namespace {

// Returns a temporary: utf8(x).c_str() is valid only until the end of the full expression, long
// enough for pugixml to copy it, and must not be stored.
std::string utf8(const QString& s)
{
    return s.toStdString();
}

// A name that XML takes as an element name (the line elements carry the invoice's code).
bool isElementName(const QString& name)
{
    if (name.isEmpty())
        return false;
    const QChar first = name.front();
    if (!(first.isLetter() || first == QLatin1Char('_')))
        return false;
    // The invoice code comes after a fixed prefix, so a code may begin with a digit: "12-5" gives
    // "row_f_hrkt12-5" and passes, while "12/5" fails on the slash.
    for (const QChar c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') || c == QLatin1Char('.')))
            return false;
    return !name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

// Empty text still leaves an element without content, so the record keeps a child for every field.
// Characters such as & and < need no handling here, as pugixml escapes them on saving.
void appendText(pugi::xml_node parent, const QString& name, const QString& text)
{
    pugi::xml_node child = parent.append_child(utf8(name).c_str());
    if (!text.isEmpty())
        child.append_child(pugi::node_pcdata).set_value(utf8(text).c_str());
}

bool sameAscii(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0 && a.size() == qsizetype(qstrlen(b));
}

// Compares a..z without regard to case and every other letter as it is.
bool sameWord(const QString& word, const QString& wanted)
{
    if (word.size() != wanted.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        QChar a = word[i], b = wanted[i];
        // Only ASCII letters are folded: "borÇ" equals "BORÇ", but "borç" does not, because ç and
        // Ç are compared as they stand.
        if (a.unicode() < 128)
            a = a.toUpper();
        if (b.unicode() < 128)
            b = b.toUpper();
        if (a != b)
            return false;
    }
    return true;
}

// Keeps references to the data and the request, so both must outlive it. last_ is a handle to the
// record written most recently, through which callers add to it.
class Writer {
public:
    Writer(core::TData& data, const WriteRequest& request) : data_(data), request_(request) { }

    void writeRecord(pugi::xml_node parent, const QString& element, db::Table& view, bool shopMovement = false)
    {
        pugi::xml_node record = parent.append_child(utf8(element).c_str());
        for (int i = 0; i < view.fieldCount(); ++i) {
            const db::Field& field = view.field(i);
            QString text = valueText(field);
            if (shopMovement && field.type() == db::FieldType::Logical && sameAscii(field.name(), "TUTAR_TUR"))
                text = field.asBoolean() ? QStringLiteral("Borç") : QStringLiteral("Alacak");
            // QString::toLower ignores the system's locale, so FAT_KODU becomes "fat_kodu" and
            // CARINO "carino" on a Turkish system too, with no dotless i.
            appendText(record, field.name().toLower(), text);
        }
        last_ = record;
    }

    void writeAccounts(pugi::xml_node root)
    {
        db::Table& cari = data_.cari();
        // Drops any record handler first, so the date text is the filter set here.
        cari.setOnFilterRecord({});
        cari.setFilter(stock::transferDateFilterText(request_.from, request_.to));
        cari.setFiltered(true);
        // Taken once before the loop, so all accounts of a file state their balance for the same
        // moment.
        const QDateTime now = request_.now.isValid() ? request_.now : QDateTime::currentDateTime();
        for (cari.first(); !cari.eof(); cari.next()) {
            writeRecord(root, QStringLiteral("row_cari"), cari);
            if (request_.shop)
                appendText(last_, QStringLiteral("son_bakiyesi"),
                           balanceText(cari.database(), cari.fieldByName("AUTO_CARINO").asInteger(), now));
        }
    }

    void writeCards(pugi::xml_node root)
    {
        db::Table& stok = data_.stok();
        stock::applyCardTransferFilter(stok, request_.from, request_.to);
        for (stok.first(); !stok.eof(); stok.next())
            writeRecord(root, QStringLiteral("row_stok"), stok);
    }

    void writeInvoices(pugi::xml_node root)
    {
        db::Table& fatura = data_.fatura();
        invoices::applyTransferFilter(fatura, request_.from, request_.to);
        db::Table& lines = data_.f_hrkt();
        for (fatura.first(); !fatura.eof(); fatura.next()) {
            writeRecord(root, QStringLiteral("row_fatura"), fatura);
            // writeRecord moves last_ on to each line, so the invoice's own node is kept here as
            // the parent of its lines.
            pugi::xml_node header = last_;
            if (!request_.kinds.faturaHareketi)
                continue;
            const QString code = fatura.fieldByName("FAT_KODU").asString();
            const QString lineElement = QStringLiteral("row_f_hrkt") + code;
            bool first = true;
            // The lines are walked without a filter on the invoice code, so f_hrkt must already
            // follow the current record of fatura.
            for (lines.first(); !lines.eof(); lines.next()) {
                // Checked at the first line, so an invoice without lines is written whatever its
                // code. An unusable code ends the whole file by exception, not just this invoice.
                if (first && !isElementName(lineElement))
                    throw std::runtime_error(
                        utf8(QStringLiteral("Fatura kodu XML öğe adında kullanılamaz: \"%1\"").arg(code)));
                first = false;
                writeRecord(header, lineElement, lines);
            }
        }
    }

    // Sets no dates on the view; buildTransferFile has put the range into the rule context before
    // this runs, so it must not be called outside that scope. FilterReset closes the view again.
    void movements(pugi::xml_node root, db::Table& view, const QString& element)
    {
        view.open();
        view.setFiltered(true);
        for (view.first(); !view.eof(); view.next())
            writeRecord(root, element, view, request_.shop && element == QLatin1String("row_c_hrkt"));
    }

private:
    core::TData& data_;
    const WriteRequest& request_;
    pugi::xml_node last_;
};

// Switches the writer's filters off and closes the views it opened, however it ended.
class FilterReset {
public:
    explicit FilterReset(core::TData& data) : data_(data) { }
    ~FilterReset()
    {
        // An exception leaving a destructor ends the program, and this one also runs while an
        // error from the writing is on its way out.
        try {
            data_.cari().setFiltered(false);
            data_.cari().setFilter(QString());
            stock::clearCardFilter(data_.stok());
            invoices::clearTransferFilter(data_.fatura());
            for (db::Table* view : {&data_.c_hrkt_wtransfer(), &data_.s_hrkt_wtransfer()}) {
                view->setFiltered(false);
                view->close();
            }
        } catch (...) {
        }
    }
    FilterReset(const FilterReset&) = delete;
    FilterReset& operator=(const FilterReset&) = delete;

private:
    core::TData& data_;
};

// pugixml may deliver the document in several pieces, so each call appends.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }
};

} // namespace

// A null field and an empty string both come out as empty text, so the file does not tell them
// apart.
QString valueText(const db::Field& field)
{
    if (field.isNull())
        return {};
    switch (field.type()) {
    case db::FieldType::Logical: return field.asBoolean() ? QStringLiteral("True") : QStringLiteral("False");
    case db::FieldType::Number:
    case db::FieldType::Money:
    case db::FieldType::Bcd: return db::format::formatGeneral(field.asFloat());
    case db::FieldType::Short:
    case db::FieldType::Long:
    case db::FieldType::AutoInc: return QString::number(field.asInteger());
    case db::FieldType::Date: return db::format::dateText(field.asDate());
    case db::FieldType::Time: return db::format::timeText(field.asTime());
    case db::FieldType::Timestamp: return db::format::dateTimeText(field.asDateTime());
    default: return field.asString();
    }
}

// Joins all balance rows of the account into one line, each followed by a space. An amount shown
// as 150 with symbol TL and the word BORÇ adds "150 TL BORÇLU "; ALACAK becomes ALACAKLI, and
// other words get no ending. Without rows only the date heading remains.
QString balanceText(const db::Database& company, qint64 carino, const QDateTime& now)
{
    QString text = db::format::dateText(now.date()) + QLatin1Char(' ') + db::format::timeText(now.time())
        + QStringLiteral(" itibarıyla: ");
    db::Query rows(company,
                   QStringLiteral("SELECT TOPLAM_BAKIYE, PARASIMGE, TOPLAM_BAKIYETUR FROM bakiye "
                                  "WHERE CARINO = ? ORDER BY rowid"));
    rows.addBindValue(carino);
    rows.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        const db::Field& amount = rows.field(0);
        const QString word = rows.field(2).asString();
        QString suffix;
        if (sameWord(word, QStringLiteral("BORÇ")))
            suffix = QStringLiteral("LU");
        else if (sameWord(word, QStringLiteral("ALACAK")))
            suffix = QStringLiteral("LI");
        text += (amount.isNull() ? QString() : db::format::formatGeneral(amount.asFloat())) + QLatin1Char(' ')
            + rows.field(1).asString() + QLatin1Char(' ') + word + suffix + QLatin1Char(' ');
    }
    return text;
}

QByteArray buildTransferFile(core::TData& data, const QString& name, const WriteRequest& request)
{
    if (!isElementName(name))
        throw std::runtime_error(utf8(QStringLiteral("Dosya adı geçersiz: ") + name));
    const platform::ScopedValue from(core::ruleContext().transferFrom, request.from);
    const platform::ScopedValue to(core::ruleContext().transferTo, request.to);
    // Declared after the two scoped dates and therefore destroyed before them, so the filters are
    // cleared while the range is still in the rule context.
    FilterReset reset(data);

    pugi::xml_document document;
    pugi::xml_node root = document.append_child(utf8(name).c_str());
    Writer writer(data, request);
    // A range that ends before it starts holds nothing.
    const bool range = request.from.isValid() && request.to.isValid() && request.from <= request.to;
    if (range) {
        if (request.kinds.cari)
            writer.writeAccounts(root);
        if (request.kinds.stok)
            writer.writeCards(root);
        // Invoice lines are nested in their invoices, so faturaHareketi has an effect only
        // together with fatura.
        if (request.kinds.fatura)
            writer.writeInvoices(root);
        if (request.kinds.cariHareketi)
            writer.movements(root, data.c_hrkt_wtransfer(), QStringLiteral("row_c_hrkt"));
        if (request.kinds.stokHareketi)
            writer.movements(root, data.s_hrkt_wtransfer(), QStringLiteral("row_s_hrkt"));
    }
    ByteWriter out;
    // Saves without indentation and without an XML declaration. A reader then assumes UTF-8, so
    // another encoding here would need the declaration back.
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.bytes;
}

WriteResult Transfer_Xml_Olustur(core::TData& data, const QString& programFolder, const QString& name,
                                 const WriteRequest& request)
{
    WriteResult result;
    try {
        const QByteArray bytes = buildTransferFile(data, name, request);
        QSaveFile file(QDir(programFolder).filePath(name + QStringLiteral(".xml")));
        // QSaveFile replaces the earlier file only on commit, so an error or a short write leaves
        // the previous file whole.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
            result.error = QStringLiteral("Dosya yazılamadı: ") + QDir::toNativeSeparators(file.fileName());
            return result;
        }
        result.ok = true;
    } catch (const std::exception& e) {
        // The messages thrown in this code went through utf8(), which is why they are decoded as
        // UTF-8.
        result.error = QString::fromUtf8(e.what());
    }
    return result;
}

} // namespace transfer
