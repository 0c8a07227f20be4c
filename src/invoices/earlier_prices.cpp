/*
 * Lists earlier invoice lines through the query sorQ and copies a chosen one into the line being
 * edited. copyEarlierLine first takes a snapshot of the chosen row, then puts the invoice into
 * edit and settles the VAT inclusion with the user. Only then does copiedPrice, which works on
 * plain values, pick the price field and convert the amount. The footer discount and the variant
 * fields follow, each after its own question, and the line is posted last.
 */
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

// The VAT inclusion as the screens word it.
QString vatWord(bool included)
{
    return included ? QStringLiteral("Dahil") : QStringLiteral("Hariç");
}

// A header's "Dahil"/"Hariç" text, compared ASCII upper-cased as the VAT mode words are.
bool headerIncludesVat(const db::DataSet& header)
{
    // Only a to z are raised, so "Dahil" becomes "DAHIL" with a plain I. Any other word, an empty
    // one included, counts as VAT not included.
    QString word = header.fieldByName("KDV_DHL_HRC").asString().trimmed();
    for (QChar& c : word)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return word == QLatin1String("DAHIL");
}

} // namespace

void openEarlierLines(core::TData& data, double carino, double stokno, std::optional<bool> sales)
{
    db::Query& q = data.sorQ();
    // Closed first because the statement and its values are replaced before it is opened again.
    q.close();
    // The catalogue's statement with its order, newest first.
    if (const core::catalogue::QueryDef* def = core::catalogue::findQuery(QStringLiteral("sorQ")))
        q.setSql(def->sql + QLatin1Char(' ') + def->orderBy);
    q.bindValue(QStringLiteral("carino"), carino);
    q.bindValue(QStringLiteral("stokno"), stokno);
    // Without a chosen kind an empty value is bound, which stands for both sales and purchases.
    q.bindValue(QStringLiteral("fat_turu"), sales ? QVariant(*sales) : QVariant());
    q.open();
    // The kind and the VAT mode in the words of the invoice screens, not as yes and no.
    q.fieldByName("FAT_TURU").setDisplayValues(QStringLiteral("Satış;Alış"));
    // These words are for display; copyEarlierLine still reads the field's value as yes or no.
    q.fieldByName("KDV_DHL_HRC").setDisplayValues(QStringLiteral("Dahil;Hariç"));
}

CopiedPrice copiedPrice(const EarlierPrice& earlier, const PriceTarget& invoice)
{
    CopiedPrice out;
    // Two empty currencies would compare as equal, so the invoice's must be filled before the
    // foreign price is used.
    const bool foreign = earlier.currencyPricing && invoice.currencyPricing && !invoice.currency.isEmpty()
        && earlier.currency == invoice.currency;
    out.field = foreign ? QStringLiteral("DVZ_FIYATI") : QStringLiteral("KPB_FIYATI");
    out.price = foreign ? earlier.dvzPrice : earlier.kpbPrice;
    if (earlier.vatIncluded != invoice.vatIncluded) {
        const double factor = (100 + earlier.vatRate) / 100;
        // With a rate of 20 the factor is 1.2: an earlier 120 with VAT becomes 100 in an invoice
        // without it, and 100 without VAT becomes 120 in one with it.
        out.price = invoice.vatIncluded ? out.price * factor : out.price / factor;
    }
    return out;
}

bool copyEarlierLine(core::TData& data, InvoiceEditor& editor, db::DataSet& earlier)
{
    if (earlier.isEmpty())
        return false;
    // The chosen row as it stands: putting the invoice into edit may list the earlier lines again.
    QVariantMap row;
    // Every field used further down must be named here, since value() gives an empty value for a
    // missing one.
    for (const char* f :
         {"KDV_DHL_HRC", "DVZ_FYTLNDRMS", "DVZ_SMG", "KPB_FIYATI", "DVZ_FIYATI", "KDV_YUZDE", "ISK_YUZDE",
          "FAT_ALTI_ISK", "FAT_ALTI_ISK_YUZDE", "PARTINO", "BEDENNO", "DEPONO", "RENK", "RENKKODU"})
        row.insert(QLatin1String(f), earlier.fieldByName(f).value());
    auto value = [&row](const char* f) { return row.value(QLatin1String(f)); };
    // When the invoice can't be put into edit, nothing has been written yet and the copy ends.
    if (!editor.editCurrent())
        return false;
    db::Table& header = editor.header();
    db::Table& line = editor.lines();
    if (line.isEmpty())
        return false;
    if (!header.isEditing())
        editHeaderBuffer(data);
    editCurrentLine(data);

    // The VAT inclusion: the earlier invoice's, when the user wants it here too.
    const bool earlierIncluded = value("KDV_DHL_HRC").toBool();
    const QString earlierWord = vatWord(earlierIncluded);
    // The earlier row holds yes or no and the header a word, so both are brought to a bool before
    // they are compared.
    if (earlierIncluded != headerIncludesVat(header)) {
        const QString question = QStringLiteral("Seçtiğiniz faturada kdv \"") + earlierWord
            + QStringLiteral("\" olarak ayarlanmış\r\r Şu an düzenlediğiniz faturada da Kdv yi \"") + earlierWord
            + QStringLiteral("\" olarak ayarlamak ister Misiniz?");
        if (ui::messages().question(QStringLiteral("SORU"), question) == ui::Answer::Yes)
            header.fieldByName("KDV_DHL_HRC").setAsString(earlierWord);
        else
            ui::messages().information(QStringLiteral("BİLGİ"),
                                       QStringLiteral("Seçtiğiniz faturaya fiyat Kdv \"")
                                           + vatWord(headerIncludesVat(header))
                                           + QStringLiteral("\" olarak yansıtılacaktır"));
    }

    // The price, turned when the VAT inclusion still differs; the discount and the VAT rate.
    EarlierPrice from;
    from.vatIncluded = earlierIncluded;
    from.currencyPricing = value("DVZ_FYTLNDRMS").toBool();
    from.currency = value("DVZ_SMG").toString();
    from.kpbPrice = value("KPB_FIYATI").toDouble();
    from.dvzPrice = value("DVZ_FIYATI").toDouble();
    from.vatRate = value("KDV_YUZDE").toDouble();
    PriceTarget to;
    // Read after the question: a Yes has made both sides equal and the price goes over
    // unconverted, while a No leaves them different and copiedPrice converts it.
    to.vatIncluded = headerIncludesVat(header);
    to.currencyPricing = header.fieldByName("DVZ_FYTLNDRMS").asBoolean();
    to.currency = header.fieldByName("DVZ_SMG").asString();
    const CopiedPrice price = copiedPrice(from, to);
    // The header may have been written and a message shown since the first call, so the line is
    // put into edit again before its fields are set.
    editCurrentLine(data);
    line.fieldByName(price.field).setAsFloat(price.price);
    line.fieldByName("ISK_YUZDE").setValue(value("ISK_YUZDE"));
    // The same rate served the conversion above, so the copied price and the line's VAT rate
    // belong together.
    line.fieldByName("KDV_YUZDE").setValue(value("KDV_YUZDE"));

    // The footer discount of the earlier invoice, when the user wants it.
    if (value("FAT_ALTI_ISK").toBool() != header.fieldByName("FAT_ALTI_ISK").asBoolean()
        || value("FAT_ALTI_ISK_YUZDE").toDouble() != header.fieldByName("FAT_ALTI_ISK_YUZDE").asFloat()) {
        if (ui::messages().question(
                QStringLiteral("SORU"),
                QStringLiteral("Bu faturadaki Fatura Altı İskonto bilgileri de, seçtiğiniz faturadaki "
                               "gibi ayarlansın mı? "))
            == ui::Answer::Yes) {
            // Checked again because the header is written here after further steps and a question.
            if (!header.isEditing())
                editHeaderBuffer(data);
            header.fieldByName("FAT_ALTI_ISK").setValue(value("FAT_ALTI_ISK"));
            header.fieldByName("FAT_ALTI_ISK_YUZDE").setValue(value("FAT_ALTI_ISK_YUZDE"));
        }
    }

    // The variant fields of the earlier line.
    if (ui::messages().question(QStringLiteral("SORU"),
                                QStringLiteral("Seçilen kayıttaki Renk,RenkKodu, PartiNo, DepoNo, BedenNo alanları da "
                                               "getirilsin mi?"))
        == ui::Answer::Yes) {
        editCurrentLine(data);
        for (const char* f : {"PARTINO", "BEDENNO", "DEPONO", "RENK", "RENKKODU"})
            line.fieldByName(f).setValue(value(f));
    }
    // The line is posted only if it is still in edit at this point.
    if (line.isEditing())
        line.post();
    // True means that the price, discount and VAT rate were copied, whatever the user answered to
    // the questions.
    return true;
}

} // namespace invoices
