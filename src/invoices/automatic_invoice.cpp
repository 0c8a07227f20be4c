/*
 * Turns an invoice that arrives as named texts into a saved one, by driving the invoice editor as
 * a screen would. The codes are checked and a duplicate is looked for before the editor is
 * touched. Then the header is filled, a line is added per element, and a second pass over the line
 * buffer completes lines from their stock cards. The steps share the editor's header and the line
 * table in TData, so each works on whichever record is current there. Once the new invoice is
 * started, a failure cancels it and reaches the caller as an exception.
 */
#include "invoices/automatic_invoice.h"

#include <QSet>

#include "core/data/data_modules.h"
#include "core/helpers/field_text.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "invoices/invoice_editor.h"

namespace invoices {

namespace {

// Keeps a missing element (nullopt) apart from one that is present but empty, a difference plain()
// loses by giving an empty string for both.
std::optional<QString> textOf(const ElementTexts& element, const QString& name)
{
    const auto it = element.constFind(name);
    if (it == element.constEnd())
        return std::nullopt;
    return *it;
}

QString plain(const ElementTexts& element, const char* name)
{
    return element.value(QLatin1String(name));
}

void postIfEditing(db::Table& t)
{
    if (t.isEditing())
        t.post();
}

// The stock card of a key (STOKKODU first), or nothing.
struct Card {
    QVariantList values;
    // An index past the end gives an invalid QVariant, which converts to 0, false or an empty
    // text.
    QVariant operator[](int i) const { return values.value(i); }
};
// completeLine reads these columns by position, so a change of order here must be made to its
// indexes too: c[3] is BIRIMI, c[12] is S_KDV.
const char* const kCardFields = "STOKKODU, CINSI, GRUBU, BIRIMI, OZKOD1, OZKOD2, DOVIZFIYATLARINI_KULLAN, "
                                "DOVIZ_PARASIMGE, TURU, KPB_ALIS, DOVIZ_ALIS, S_ISK, S_KDV, FIYATLARA_KDV_DHL_HRC";
std::optional<Card> cardOf(const db::Database& database, const QVariant& stokno)
{
    db::Query q(database, QStringLiteral("SELECT %1 FROM stok WHERE AUTO_STOKNO = ?").arg(QLatin1String(kCardFields)));
    q.addBindValue(stokno);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    Card c;
    for (int i = 0; i < q.fieldCount(); ++i)
        c.values << q.field(i).value();
    return c;
}

// Steps of one line from the element, then the line posted.
void readLine(core::TData& data, db::Table& line, const ElementTexts& element, const QString& where)
{
    // Keys and numbers that belong to this database are not taken from the texts; STOKNO is found
    // below from the stock code.
    static const QSet<QString> skipped{QStringLiteral("AUTO_FHTMPNO"), QStringLiteral("AUTO_FHNO"),
                                       QStringLiteral("FATNO"), QStringLiteral("STOKNO"), QStringLiteral("CARINO")};
    for (int i = 0; i < line.fieldCount(); ++i) {
        db::Field& f = line.field(i);
        if (f.kind() != db::FieldKind::Data || skipped.contains(f.name()))
            continue;
        // The element's name is the field's name in lower case, so S_KODU is read from s_kodu.
        core::setFieldFromText(f, textOf(element, f.name().toLower()), where);
    }
    // Must come after the loop, which has just filled S_KODU. With no matching card STOKNO is left
    // as it was and the line is still posted.
    const QVariant stokno = data.stok().lookup(QStringLiteral("STOKKODU"), {line.fieldByName("S_KODU").asString()},
                                               QStringLiteral("AUTO_STOKNO"));
    if (stokno.isValid())
        line.fieldByName("STOKNO").setValue(stokno);
    postIfEditing(line);
}

// The line completed from its stock card.
void completeLine(db::Table& header, db::Table& line, const Card& c)
{
    line.fieldByName("S_KODU").setValue(c[0]);
    line.fieldByName("CINSI").setValue(c[1]);
    line.fieldByName("STOK_GRUBU").setValue(c[2]);
    line.fieldByName("BIRIM").setValue(c[3]);
    line.fieldByName("OZKOD1").setValue(c[4]);
    line.fieldByName("OZKOD2").setValue(c[5]);
    line.fieldByName("DOVIZFIYATLARINI_KULLAN").setValue(c[6]);
    line.fieldByName("STOK_DOVIZ_PARASIMGE").setValue(c[7]);
    line.fieldByName("STOK_TURU").setValue(c[8]);
    line.fieldByName("STOK_KPB_ALIS").setValue(c[9]);
    line.fieldByName("STOK_DVZ_ALIS").setValue(c[10]);
    line.fieldByName("STOK_ALIS_BIRIMI").setValue(c[3]);
    line.fieldByName("ISK_YUZDE").setValue(c[11]);
    // Only a card with no VAT rate at all takes the header's standard rate; a rate of 0 is kept as
    // 0.
    if (c[12].isNull() || !c[12].isValid())
        line.fieldByName("KDV_YUZDE").setValue(header.fieldByName("STNDRT_KDV").value());
    else
        line.fieldByName("KDV_YUZDE").setValue(c[12]);

    // The foreign price is used only when the invoice is in foreign currency, the card asks for it
    // and both currency symbols are equal; in every other case the local purchase price is the
    // basis.
    const bool foreign = header.fieldByName("DVZ_FYTLNDRMS").asBoolean() && c[6].toBool()
        && c[7].toString() == header.fieldByName("DVZ_SMG").asString();
    line.fieldByName("ISLEM").setAsBoolean(!foreign);
    line.fieldByName("HESAP").setAsBoolean(foreign);
    const double basis = foreign ? c[10].toDouble() : c[9].toDouble();
    // Reads the rate back from the line, so KDV_YUZDE has to be set first. At 20 percent p is 1.2:
    // a card price of 120 with VAT becomes 100 on an invoice without it, and 100 without VAT
    // becomes 120 on one that includes it.
    const double p = (100 + line.fieldByName("KDV_YUZDE").asFloat()) / 100;
    const bool cardIncludes = c[13].toBool();
    // Any other text, an empty one included, counts as VAT not included.
    const bool invoiceIncludes = header.fieldByName("KDV_DHL_HRC").asString().toUpper() == QLatin1String("DAHIL");
    double price = basis;
    if (cardIncludes && !invoiceIncludes)
        price = basis / p;
    else if (!cardIncludes && invoiceIncludes)
        price = basis * p;
    // Only the price field of the chosen currency is written here; the other keeps its value.
    line.fieldByName(foreign ? "DVZ_FIYATI" : "KPB_FIYATI").setAsFloat(price);
}

} // namespace

AutomaticInvoiceQueue& automaticInvoices()
{
    static AutomaticInvoiceQueue queue;
    return queue;
}

AutomaticOutcome makeAutomaticInvoice(core::TData& data, InvoiceEditor& editor, const AutomaticInvoice& invoice,
                                      bool withLines)
{
    db::Table& fatura = data.fatura();
    fatura.setFiltered(false);
    fatura.setFilter(QString());
    const QString code = plain(invoice.header, "fat_kodu");
    {
        // A code cut to its field would find (or link to) another record: such an invoice is
        // refused whole before anything is looked up or written.
        core::requireCodeFits(fatura.fieldByName("FAT_KODU"), code, QStringLiteral("row_fatura / fat_kodu"));
        core::requireCodeFits(data.cari().fieldByName("CARIKODU"), plain(invoice.header, "carikodu"),
                              QStringLiteral("row_fatura / carikodu"));
        if (withLines)
            for (const ElementTexts& element : invoice.lines)
                core::requireCodeFits(data.stok().fieldByName("STOKKODU"), plain(element, "s_kodu"),
                                      QStringLiteral("row_f_hrkt%1 / s_kodu").arg(code));
        db::Query exists(fatura.database(), QStringLiteral("SELECT 1 FROM fatura WHERE FAT_KODU = ? LIMIT 1"));
        // The code is compared in the field's normalized form, not as it came in the text.
        exists.addBindValue(fatura.fieldByName("FAT_KODU").normalized(code));
        exists.open();
        if (!exists.isEmpty())
            return AutomaticOutcome::Exists;
    }
    // Comes after the duplicate check, so an invoice that already exists leaves the editor's open
    // work alone.
    if (editor.isEditing())
        editor.cancel();
    if (!editor.startNew())
        return AutomaticOutcome::Failed;
    const QString where = QStringLiteral("row_fatura ") + code;
    try {
        db::Table& header = editor.header();
        if (!header.isEditing())
            header.edit();
        const QString account = plain(invoice.header, "carikodu");
        // Written before the lookup, so the code stays on the header even when no account has it.
        header.fieldByName("CARIKODU").setAsString(account);
        const QVariant found = data.cari().lookup(
            QStringLiteral("CARIKODU"), {account},
            QStringLiteral("AUTO_CARINO;ADI;SOYADI;TICARIUNVANI;CARIKODU;GRUBU;IS_ADRESI;VERGIDAIRESI;VERGINO"));
        if (found.isValid()) {
            const QVariantList v = found.toList();
            // Pairs by position with the fields of the lookup above; both lists must keep the same
            // order.
            const char* const targets[] = {"CARINO",     "ADI",    "SOYADI", "TICUNV", "CARIKODU",
                                           "CARI_GRUBU", "ADRESI", "VDAIRE", "VNUMARA"};
            for (int i = 0; i < 9 && i < v.size(); ++i)
                header.fieldByName(targets[i]).setValue(v[i]);
        }
        core::setFieldFromText(header.fieldByName("FAT_TAR"), textOf(invoice.header, QStringLiteral("fat_tar")), where);
        core::setFieldFromText(header.fieldByName("FAT_SAAT"), textOf(invoice.header, QStringLiteral("fat_saat")),
                               where);
        header.fieldByName("FAT_KODU").setAsString(code);
        // Fills the type only where the new header has none, so a value already set there stands.
        if (header.fieldByName("FAT_TURU").isNull())
            header.fieldByName("FAT_TURU").setAsBoolean(true);

        db::Table& lines = data.fh_tmp();
        if (withLines) {
            for (const ElementTexts& element : invoice.lines) {
                if (lines.isEditing())
                    lines.cancel();
                if (!editor.addLine())
                    throw db::Error(QStringLiteral("Fatura satırı eklenemedi."));
                readLine(data, lines, element, where);
            }
        }
        // Runs over the whole line buffer, also when withLines is false. Card values replace what
        // readLine took from the texts, such as the discount, VAT and unit.
        for (lines.first(); !lines.eof(); lines.next()) {
            if (lines.isEditing())
                lines.cancel();
            lines.edit();
            // A line with no stock number or no card is posted with the values it already has.
            if (const std::optional<Card> card = cardOf(data.stok().database(), lines.fieldByName("STOKNO").value());
                card && !lines.fieldByName("STOKNO").isNull())
                completeLine(header, lines, *card);
            postIfEditing(lines);
        }
        // A refused save is thrown so that it takes the same cancelling path below as any other
        // failure.
        if (!editor.save())
            throw db::Abort();
        return AutomaticOutcome::Made;
    } catch (...) {
        if (editor.isEditing())
            editor.cancel();
        throw;
    }
}

} // namespace invoices
