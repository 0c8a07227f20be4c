/*
 * Turns table rows into XML text, keeps that text in a process-wide map by key, and writes it back
 * into tables as new rows. On a copy, tablo_kopyalaXml serialises the current row through
 * recordsToXml and clipboardText, and stores it only after the optional plan rows are serialised
 * too. On a paste, tablo_yapistirXml reads the map, and pasteXml posts row by row while pasteRule
 * decides per field what setFromClipboardText may write. Both directions must stay in step: the
 * paste relies on the element names, the text forms and the flag uretim_plani_da_kopyalandi that
 * the copy leaves behind.
 */
#include "core/record_guard/record_clipboard.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "core/data/data_modules.h"
#include "core/record_guard/clipboard_rows.h"
#include "core/record_guard/record_guard_state.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/table.h"
#include "db/transaction.h"
#include "ui/messages.h"

namespace core {

namespace {

const char* const kRow = "row_tablomuz";

// Keys and links: the new record gets its own key and keeps the link of its master.
const QSet<QString>& skippedEverywhere()
{
    // Upper case, because pasteRule upper-cases the field name before the lookup.
    static const QSet<QString> names{
        QStringLiteral("AUTO_STOKNO"),
        QStringLiteral("AUTO_CARINO"),
        QStringLiteral("AUTO_STOKHAREKETNO"),
        QStringLiteral("AUTO_CHAREKETNO"),
        QStringLiteral("STOKNO"),
        QStringLiteral("CARINO"),
        QStringLiteral("AUTO_URETIM_NO"),
        QStringLiteral("URETILECEK_STOKNO"),
    };
    return names;
}

// A stock card's totals start from its own postings: none of the quantity sums is copied.
const QSet<QString>& cardTotals()
{
    static const QSet<QString> names{
        QStringLiteral("HRKT_CIKAN"),        QStringLiteral("HRKT_GIREN"),          QStringLiteral("KALAN_MIKTAR"),
        QStringLiteral("DEV_MIKTAR"),        QStringLiteral("BIRIM2_DEV_MIKTAR"),   QStringLiteral("BIRIM2_HRKT_GIREN"),
        QStringLiteral("BIRIM2_HRKT_CIKAN"), QStringLiteral("BIRIM2_KALAN_MIKTAR"),
    };
    return names;
}

std::string utf8(const QString& text)
{
    return text.toStdString();
}

QString fromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

bool isFloat(db::FieldType type)
{
    return type == db::FieldType::Number || type == db::FieldType::Money || type == db::FieldType::Bcd;
}

QByteArray toBytes(const pugi::xml_document& document)
{
    // Raw: no indentation that a reader could take for part of a value.
    return clipboardBytes(document, "", pugi::format_raw);
}

// Values keep every character: blanks-only texts and carriage returns are not normalised away.
bool parse(const QByteArray& xml, pugi::xml_document& document)
{
    // By default pugixml drops text nodes made only of blanks and turns "\r\n" into "\n", so
    // "A\r\nB" would come back one character shorter.
    const unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata) & ~pugi::parse_eol;
    return document.load_buffer(xml.constData(), size_t(xml.size()), options, pugi::encoding_utf8);
}

// The rows of a document: the first "row_tablomuz" child of the document element and its
// following siblings of that name.
std::vector<pugi::xml_node> rowsOf(const pugi::xml_document& document)
{
    std::vector<pugi::xml_node> rows;
    // The walk ends at the first sibling with another name, and a text node has an empty name. As
    // parse keeps blanks as nodes, an indented document would give only its first row; toBytes
    // therefore writes raw.
    for (pugi::xml_node row = document.document_element().child(kRow); row && std::string(row.name()) == kRow;
         row = row.next_sibling())
        rows.push_back(row);
    return rows;
}

void pasteRow(const QString& key, db::Table& view, pugi::xml_node row)
{
    for (int i = 0; i < view.fieldCount(); ++i) {
        db::Field& f = view.field(i);
        if (f.kind() != db::FieldKind::Data)
            continue;
        const PasteRule rule = pasteRule(key, f);
        if (rule == PasteRule::Skip)
            continue;
        // The element name must be formed exactly as in appendClipboardRow, otherwise the field is
        // silently passed over.
        const pugi::xml_node element = row.child(utf8(f.name().toLower()).c_str());
        if (!element)
            continue; // a field the copy did not know: left as the insert made it
        const QString text = fromUtf8(element.text().get());
        switch (rule) {
        case PasteRule::BooleanIfGiven:
            // A null Boolean was copied as an empty text; the new record then keeps the value it
            // already has, where the Text rule would clear it.
            if (!text.isEmpty())
                f.setAsBoolean(text == QLatin1String("True"));
            break;
        case PasteRule::UnlessEmptyOrZero:
            // Only an empty text or exactly "0" leaves the field alone; "0,5" is written.
            if (!text.isEmpty() && text != QLatin1String("0"))
                setFromClipboardText(f, text);
            break;
        case PasteRule::Text: setFromClipboardText(f, text); break;
        case PasteRule::Skip: break;
        }
    }
}

// Opens a view for the time of a scope when it was closed, and closes it again then.
class OpenForScope {
public:
    // opened_ records who did the opening: a view that was already active stays open, and an edit
    // in it is not touched.
    explicit OpenForScope(db::Table& view) : view_(view), opened_(!view.isActive())
    {
        if (opened_)
            view_.open();
    }
    ~OpenForScope()
    {
        if (!opened_ || !view_.isActive())
            return;
        // Destructors are noexcept by default, so an error escaping from cancel or close would end
        // the program; it is swallowed here. An unfinished edit is dropped before the close.
        try {
            if (view_.isEditing())
                view_.cancel();
            view_.close();
        } catch (...) {
        }
    }
    OpenForScope(const OpenForScope&) = delete;
    OpenForScope& operator=(const OpenForScope&) = delete;

private:
    db::Table& view_;
    bool opened_;
};

void tellCopyFailed(const QString& why)
{
    ui::messages().warning(QStringLiteral("Uyarı"),
                           QStringLiteral("Kayıt Kopyalanamadı! Kaydınız Düzenleme Durumunda Bırakıldı.\r\r") + why);
}

// RecordClipboard has no fields of its own, so all its instances share this one map, which is
// built on first use.
QHash<QString, QByteArray>& documents()
{
    static QHash<QString, QByteArray> d;
    return d;
}

} // namespace

QByteArray clipboardBytes(const pugi::xml_document& document, const char* indent, unsigned format)
{
    struct Writer : pugi::xml_writer {
        QByteArray bytes;
        void write(const void* data, size_t size) override
        {
            // pugixml may hand over one document in several chunks, so each is appended.
            bytes.append(static_cast<const char*>(data), qsizetype(size));
        }
    } writer;
    document.save(writer, indent, format, pugi::encoding_utf8);
    return writer.bytes;
}

void appendClipboardRow(pugi::xml_node root, const char* element, const db::Table& rows)
{
    pugi::xml_node row = root.append_child(element);
    for (int i = 0; i < rows.fieldCount(); ++i) {
        const db::Field& f = rows.field(i);
        if (f.kind() != db::FieldKind::Data)
            continue;
        // A blank field still gets its element: for the Text rule an empty element means "clear
        // the field", while a missing one means "leave it as it is".
        pugi::xml_node value = row.append_child(utf8(f.name().toLower()).c_str());
        const QString text = clipboardText(f);
        if (!text.isEmpty())
            value.append_child(pugi::node_pcdata).set_value(utf8(text).c_str());
    }
}

// The comparison is exact: "stok" in lower case finds no table, although the clipboard map would
// accept it as a key.
db::Table* recordGuardTable(const QString& key)
{
    if (key == kStokKey)
        return &Data().stok();
    if (key == kCariKey)
        return &Data().cari();
    if (key == kStokHareketKey)
        return &Data().s_hrkt();
    if (key == kCariHareketKey)
        return &Data().c_hrkt();
    return nullptr;
}

QString clipboardText(const db::Field& field)
{
    // Null and an empty string both become an empty text, so the paste cannot tell them apart.
    if (field.isNull())
        return {};
    const QVariant v = field.value();
    switch (field.type()) {
    case db::FieldType::Logical: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case db::FieldType::Number:
    case db::FieldType::Money:
    case db::FieldType::Bcd:
        // The shortest text that reads back as the same double, never in exponent form.
        return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest)
            .replace(QLatin1Char('.'), db::format::kDecimalSeparator);
    case db::FieldType::Graphic:
    case db::FieldType::Binary: return QString::fromLatin1(v.toByteArray().toBase64());
    default: return field.asString();
    }
}

void setFromClipboardText(db::Field& field, const QString& text)
{
    if (text.isEmpty()) {
        field.clear();
        return;
    }
    if (isFloat(field.type())) {
        bool ok = false;
        const double number = QString(text).replace(db::format::kDecimalSeparator, QLatin1Char('.')).toDouble(&ok);
        if (ok) {
            field.setAsFloat(number);
            return;
        }
    } else if (field.type() == db::FieldType::Graphic || field.type() == db::FieldType::Binary) {
        field.setValue(QByteArray::fromBase64(text.toLatin1()));
        return;
    } else if (field.type() == db::FieldType::Logical) {
        // Anything but the exact text "True" counts as false, "true" included.
        field.setAsBoolean(text == QLatin1String("True"));
        return;
    }
    field.setAsString(text);
}

// The order of the tests decides. The skip tests come first, so a listed key is left alone
// whatever its type. The card totals are skipped only for kStokKey: a numeric KALAN_MIKTAR pasted
// under another key follows the Text rule.
PasteRule pasteRule(const QString& key, const db::Field& field)
{
    const QString name = field.name().toUpper();
    if (field.type() == db::FieldType::AutoInc || skippedEverywhere().contains(name))
        return PasteRule::Skip;
    if (key == kStokKey && cardTotals().contains(name))
        return PasteRule::Skip;
    if (field.type() == db::FieldType::Logical)
        return PasteRule::BooleanIfGiven;
    if (name == QLatin1String("DVZ_FIYATI") || name == QLatin1String("DOVIZ_TUTAR"))
        return PasteRule::UnlessEmptyOrZero;
    return PasteRule::Text;
}

// With allRows the view's cursor is moved and ends behind the last row; without it the cursor
// stays, and the row it stands on is read.
QByteArray recordsToXml(const QString& root, db::Table& view, bool allRows)
{
    pugi::xml_document document;
    pugi::xml_node top = document.append_child(utf8(root).c_str());
    if (!allRows) {
        appendClipboardRow(top, kRow, view);
    } else {
        for (view.first(); !view.eof(); view.next())
            appendClipboardRow(top, kRow, view);
    }
    return toBytes(document);
}

void RecordClipboard::put(const QString& key, QByteArray xml)
{
    // Lower-casing in both put and get makes "STOK" and "stok" one entry; a new copy replaces the
    // earlier one under that key.
    documents().insert(key.toLower(), std::move(xml));
}

std::optional<QByteArray> RecordClipboard::get(const QString& key) const
{
    const auto it = documents().constFind(key.toLower());
    if (it == documents().constEnd())
        return std::nullopt;
    return *it;
}

void RecordClipboard::clear()
{
    documents().clear();
}

RecordClipboard& recordClipboard()
{
    static RecordClipboard clipboard;
    return clipboard;
}

int tablo_kopyalaXml(const QString& key)
{
    db::Table* t = recordGuardTable(key);
    if (!t)
        return 0;
    try {
        if (!t->isActive() || t->isEmpty()) {
            ui::messages().plain(QStringLiteral("kayıt içeriğinde kopyalanacak satır bulunamadı."));
            return 0;
        }
        // Held in a local until the plan is settled, because opening, asking about or reading the
        // plan can still throw.
        QByteArray record = recordsToXml(key, *t, false);
        std::optional<QByteArray> plan;
        if (key == kStokKey) {
            db::Table& bom = Data().ur_plan();
            // Lives only in this block, so a plan view opened here is closed again before the
            // clipboard is written.
            OpenForScope open(bom);
            if (!bom.isEmpty()
                && ui::messages().question(QStringLiteral("Soru"),
                                           QStringLiteral("Üretim Planı İçeriğindeki Kayıtlarında Alınmasını İster "
                                                          "Misiniz?"))
                    == ui::Answer::Yes)
                plan = recordsToXml(kUretimPlaniKey, bom, true);
        }
        // Both documents or neither: a failure above leaves the clipboard as it was.
        recordClipboard().put(key, std::move(record));
        if (plan)
            recordClipboard().put(kUretimPlaniKey, std::move(*plan));
        // Written on every successful copy, so a copy without a plan resets a true left by an
        // earlier one. An old plan document may still be in the map, but tablo_yapistirXml ignores
        // it while the flag is false.
        platform::appState().setFlag(uretim_plani_da_kopyalandi, plan.has_value());
        return 1;
    } catch (const db::Abort&) {
        // db::Abort has its own handler ahead of std::exception, so it ends the copy without a
        // message.
        return 0;
    } catch (const std::exception& e) {
        tellCopyFailed(QString::fromUtf8(e.what()));
        return 0;
    }
}

int pasteXml(const QString& key, db::Table& view, const QByteArray& xml, bool allRows)
{
    pugi::xml_document document;
    if (!parse(xml, document))
        throw db::Error(QStringLiteral("The record clipboard of %1 cannot be read").arg(key));
    int written = 0;
    for (const pugi::xml_node row : rowsOf(document)) {
        // After the first row's post the view is normally out of edit state, so each following row
        // gets its own insert.
        if (!view.isEditing())
            view.insert();
        pasteRow(key, view, row);
        if (view.isEditing())
            view.post();
        ++written;
        if (!allRows)
            break;
    }
    // Zero means that the document parsed but held no row; tablo_yapistirXml then stops before the
    // plan.
    return written;
}

void tablo_yapistirXml(const QString& key)
{
    db::Table* t = recordGuardTable(key);
    if (!t)
        return;
    const std::optional<QByteArray> xml = recordClipboard().get(key);
    // The card must be posted before the plan rows, since those take their link from the card that
    // is now current.
    if (!xml || pasteXml(key, *t, *xml, false) == 0)
        return;
    if (key != kStokKey || !platform::appState().flag(uretim_plani_da_kopyalandi))
        return;
    const std::optional<QByteArray> plan = recordClipboard().get(kUretimPlaniKey);
    // The copy sets the flag only after storing the plan, so a missing document here means that
    // the clipboard and the flag no longer agree.
    if (!plan)
        throw db::Error(QStringLiteral("The bill of materials is missing from the record clipboard"));
    db::Table& bom = Data().ur_plan();
    // Declared before the transaction and so destroyed after it: the transaction has ended,
    // committed or not, by the time the view is closed.
    OpenForScope open(bom);
    // The rows follow the new card through the master link; all of them or none.
    db::Transaction transaction(bom.database());
    pasteXml(kUretimPlaniKey, bom, *plan, true);
    transaction.commit();
}

} // namespace core
