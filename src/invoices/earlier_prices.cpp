#include "invoices/earlier_prices.h"

#include "core/catalogue/datasets.h"
#include "core/data/data_modules.h"
#include "db/query.h"
#include "db/table.h"
#include "invoices/buffer_rules.h"
#include "invoices/invoice_editor.h"
#include "ui/messages.h"

namespace invoices {

namespace {

db::Field& fld(const db::DataSet& t, const char* name) { return t.fieldByName(QLatin1String(name)); }

// The VAT inclusion as the screens word it.
QString vatWord(bool included) { return included ? QStringLiteral("Dahil") : QStringLiteral("Hariç"); }

// A header's "Dahil"/"Hariç" text, compared ASCII upper-cased as the VAT mode words are.
bool headerIncludesVat(const db::DataSet& header)
{
    QString word = fld(header, "KDV_DHL_HRC").asString().trimmed();
    for (QChar& c : word)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return word == QLatin1String("DAHIL");
}

} // namespace

void openEarlierLines(core::TData& data, double carino, double stokno, std::optional<bool> sales)
{
    db::Query& q = data.sorQ();
    q.close();
    // The catalogue's statement with its order, newest first.
    if (const core::catalogue::QueryDef* def = core::catalogue::findQuery(QStringLiteral("sorQ")))
        q.setSql(def->sql + QLatin1Char(' ') + def->orderBy);
    q.bindValue(QStringLiteral("carino"), carino);
    q.bindValue(QStringLiteral("stokno"), stokno);
    q.bindValue(QStringLiteral("fat_turu"), sales ? QVariant(*sales) : QVariant());
    q.open();
}

CopiedPrice copiedPrice(const EarlierPrice& earlier, const PriceTarget& invoice)
{
    CopiedPrice out;
    const bool foreign = earlier.currencyPricing && invoice.currencyPricing && !invoice.currency.isEmpty()
                         && earlier.currency == invoice.currency;
    out.field = foreign ? QStringLiteral("DVZ_FIYATI") : QStringLiteral("KPB_FIYATI");
    out.price = foreign ? earlier.dvzPrice : earlier.kpbPrice;
    if (earlier.vatIncluded != invoice.vatIncluded) {
        const double factor = (100 + earlier.vatRate) / 100;
        out.price = invoice.vatIncluded ? out.price * factor : out.price / factor;
    }
    return out;
}

bool copyEarlierLine(core::TData& data, InvoiceEditor& editor, db::DataSet& earlier)
{
    if (earlier.isEmpty() || !editor.editCurrent())
        return false;
    db::Table& header = editor.header();
    db::Table& line = editor.lines();
    if (line.isEmpty())
        return false;
    if (!header.isEditing())
        editHeaderBuffer(data);
    editCurrentLine(data);

    // The VAT inclusion: the earlier invoice's, when the user wants it here too.
    const bool earlierIncluded = fld(earlier, "KDV_DHL_HRC").asBoolean();
    const QString earlierWord = vatWord(earlierIncluded);
    if (earlierIncluded != headerIncludesVat(header)) {
        const QString question = QStringLiteral("Seçtiğiniz faturada kdv \"") + earlierWord
                                 + QStringLiteral("\" olarak ayarlanmış\r\r Şu an düzenlediğiniz faturada da Kdv yi \"")
                                 + earlierWord + QStringLiteral("\" olarak ayarlamak ister Misiniz?");
        if (ui::messages().question(QStringLiteral("SORU"), question) == ui::Answer::Yes)
            fld(header, "KDV_DHL_HRC").setAsString(earlierWord);
        else
            ui::messages().information(QStringLiteral("BİLGİ"), QStringLiteral("Seçtiğiniz faturaya fiyat Kdv \"")
                                                                    + vatWord(headerIncludesVat(header))
                                                                    + QStringLiteral("\" olarak yansıtılacaktır"));
    }

    // The price, turned when the VAT inclusion still differs; the discount and the VAT rate.
    EarlierPrice from;
    from.vatIncluded = earlierIncluded;
    from.currencyPricing = fld(earlier, "DVZ_FYTLNDRMS").asBoolean();
    from.currency = fld(earlier, "DVZ_SMG").asString();
    from.kpbPrice = fld(earlier, "KPB_FIYATI").asFloat();
    from.dvzPrice = fld(earlier, "DVZ_FIYATI").asFloat();
    from.vatRate = fld(earlier, "KDV_YUZDE").asFloat();
    PriceTarget to;
    to.vatIncluded = headerIncludesVat(header);
    to.currencyPricing = fld(header, "DVZ_FYTLNDRMS").asBoolean();
    to.currency = fld(header, "DVZ_SMG").asString();
    const CopiedPrice price = copiedPrice(from, to);
    editCurrentLine(data);
    line.fieldByName(price.field).setAsFloat(price.price);
    fld(line, "ISK_YUZDE").setValue(fld(earlier, "ISK_YUZDE").value());
    fld(line, "KDV_YUZDE").setValue(fld(earlier, "KDV_YUZDE").value());

    // The footer discount of the earlier invoice, when the user wants it.
    if (fld(earlier, "FAT_ALTI_ISK").value() != fld(header, "FAT_ALTI_ISK").value()
        || fld(earlier, "FAT_ALTI_ISK_YUZDE").asFloat() != fld(header, "FAT_ALTI_ISK_YUZDE").asFloat()) {
        if (ui::messages().question(QStringLiteral("SORU"),
                                    QStringLiteral("Bu faturadaki Fatura Altı İskonto bilgileri de, seçtiğiniz faturadaki "
                                                   "gibi ayarlansın mı? "))
            == ui::Answer::Yes) {
            if (!header.isEditing())
                editHeaderBuffer(data);
            fld(header, "FAT_ALTI_ISK").setValue(fld(earlier, "FAT_ALTI_ISK").value());
            fld(header, "FAT_ALTI_ISK_YUZDE").setValue(fld(earlier, "FAT_ALTI_ISK_YUZDE").value());
        }
    }

    // The variant fields of the earlier line.
    if (ui::messages().question(QStringLiteral("SORU"),
                                QStringLiteral("Seçilen kayıttaki Renk,RenkKodu, PartiNo, DepoNo, BedenNo alanları da "
                                               "getirilsin mi?"))
        == ui::Answer::Yes) {
        editCurrentLine(data);
        for (const char* f : {"PARTINO", "BEDENNO", "DEPONO", "RENK", "RENKKODU"})
            fld(line, f).setValue(fld(earlier, f).value());
    }
    if (line.isEditing())
        line.post();
    return true;
}

} // namespace invoices
