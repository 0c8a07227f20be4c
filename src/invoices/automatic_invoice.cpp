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

db::Field& fld(db::Table& t, const char* name)
{
    return t.fieldByName(QLatin1String(name));
}

void postIfEditing(db::Table& t)
{
    if (t.isEditing())
        t.post();
}

// The stock card of a key (STOKKODU first), or nothing.
struct Card {
    QVariantList values;
    QVariant operator[](int i) const { return values.value(i); }
};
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
    static const QSet<QString> skipped{QStringLiteral("AUTO_FHTMPNO"), QStringLiteral("AUTO_FHNO"),
                                       QStringLiteral("FATNO"), QStringLiteral("STOKNO"), QStringLiteral("CARINO")};
    for (int i = 0; i < line.fieldCount(); ++i) {
        db::Field& f = line.field(i);
        if (f.kind() != db::FieldKind::Data || skipped.contains(f.name()))
            continue;
        core::setFieldFromText(f, textOf(element, f.name().toLower()), where);
    }
    const QVariant stokno =
        data.stok().lookup(QStringLiteral("STOKKODU"), {fld(line, "S_KODU").asString()}, QStringLiteral("AUTO_STOKNO"));
    if (stokno.isValid())
        fld(line, "STOKNO").setValue(stokno);
    postIfEditing(line);
}

// The line completed from its stock card.
void completeLine(db::Table& header, db::Table& line, const Card& c)
{
    fld(line, "S_KODU").setValue(c[0]);
    fld(line, "CINSI").setValue(c[1]);
    fld(line, "STOK_GRUBU").setValue(c[2]);
    fld(line, "BIRIM").setValue(c[3]);
    fld(line, "OZKOD1").setValue(c[4]);
    fld(line, "OZKOD2").setValue(c[5]);
    fld(line, "DOVIZFIYATLARINI_KULLAN").setValue(c[6]);
    fld(line, "STOK_DOVIZ_PARASIMGE").setValue(c[7]);
    fld(line, "STOK_TURU").setValue(c[8]);
    fld(line, "STOK_KPB_ALIS").setValue(c[9]);
    fld(line, "STOK_DVZ_ALIS").setValue(c[10]);
    fld(line, "STOK_ALIS_BIRIMI").setValue(c[3]);
    fld(line, "ISK_YUZDE").setValue(c[11]);
    if (c[12].isNull() || !c[12].isValid())
        fld(line, "KDV_YUZDE").setValue(fld(header, "STNDRT_KDV").value());
    else
        fld(line, "KDV_YUZDE").setValue(c[12]);

    const bool foreign = fld(header, "DVZ_FYTLNDRMS").asBoolean() && c[6].toBool()
        && c[7].toString() == fld(header, "DVZ_SMG").asString();
    fld(line, "ISLEM").setAsBoolean(!foreign);
    fld(line, "HESAP").setAsBoolean(foreign);
    const double basis = foreign ? c[10].toDouble() : c[9].toDouble();
    const double p = (100 + fld(line, "KDV_YUZDE").asFloat()) / 100;
    const bool cardIncludes = c[13].toBool();
    const bool invoiceIncludes = fld(header, "KDV_DHL_HRC").asString().toUpper() == QLatin1String("DAHIL");
    double price = basis;
    if (cardIncludes && !invoiceIncludes)
        price = basis / p;
    else if (!cardIncludes && invoiceIncludes)
        price = basis * p;
    fld(line, foreign ? "DVZ_FIYATI" : "KPB_FIYATI").setAsFloat(price);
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
        db::Query exists(fatura.database(), QStringLiteral("SELECT 1 FROM fatura WHERE FAT_KODU = ? LIMIT 1"));
        exists.addBindValue(code);
        exists.open();
        if (!exists.isEmpty())
            return AutomaticOutcome::Exists;
    }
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
        fld(header, "CARIKODU").setAsString(account);
        const QVariant found = data.cari().lookup(
            QStringLiteral("CARIKODU"), {account},
            QStringLiteral("AUTO_CARINO;ADI;SOYADI;TICARIUNVANI;CARIKODU;GRUBU;IS_ADRESI;VERGIDAIRESI;VERGINO"));
        if (found.isValid()) {
            const QVariantList v = found.toList();
            const char* const targets[] = {"CARINO",     "ADI",    "SOYADI", "TICUNV", "CARIKODU",
                                           "CARI_GRUBU", "ADRESI", "VDAIRE", "VNUMARA"};
            for (int i = 0; i < 9 && i < v.size(); ++i)
                fld(header, targets[i]).setValue(v[i]);
        }
        core::setFieldFromText(fld(header, "FAT_TAR"), textOf(invoice.header, QStringLiteral("fat_tar")), where);
        core::setFieldFromText(fld(header, "FAT_SAAT"), textOf(invoice.header, QStringLiteral("fat_saat")), where);
        fld(header, "FAT_KODU").setAsString(code);
        if (fld(header, "FAT_TURU").isNull())
            fld(header, "FAT_TURU").setAsBoolean(true);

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
        for (lines.first(); !lines.eof(); lines.next()) {
            if (lines.isEditing())
                lines.cancel();
            lines.edit();
            if (const std::optional<Card> card = cardOf(data.stok().database(), fld(lines, "STOKNO").value());
                card && !fld(lines, "STOKNO").isNull())
                completeLine(header, lines, *card);
            postIfEditing(lines);
        }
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
