/*
 * Stores a company, its accounts and saved invoices in the test databases, so that envelopes can
 * be built from them. The constructor installs the templates and fills the active company; a test
 * may then overwrite single fields before it stores invoices. An invoice runs through the line and
 * footer arithmetic first, then becomes a fatura row, and the key of that row ties its f_hrkt
 * lines to it. The company's identity lives in the root database, while accounts, invoices and the
 * i_ayar settings live in the company database.
 */
#include "edoc_fixture.h"

#include <QDir>
#include <QFile>

#include "db/query.h"
#include "db/row_walk.h"
#include "invoices/footer_totals.h"
#include "invoices/line_arithmetic.h"

namespace kvtest {

namespace {

// Converts dates, times and flags to the form used for binding: 2 March 2026 becomes 2026-03-02, a
// quarter past ten becomes 10:15:00 and true becomes 1. Other types pass unchanged. An invalid
// date or time comes out as an empty text, so a caller that wants the column left out must drop
// the field beforehand.
QVariant bindable(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    return v;
}

// Builds one INSERT from the map and returns the new row's key. The map needs at least one field,
// since an empty one would give a statement with a blank column name. Table and column names
// become part of the SQL text, because a placeholder can stand only for a value.
double insertRow(const db::Database& database, const QString& table, const QVariantMap& fields)
{
    QStringList marks;
    QVariantList values;
    // QVariantMap iterates in ascending key order and keys() lists the same order, so the n-th
    // value meets the n-th column however the caller wrote the fields. E_SOYADI and E_ADI give
    // ("E_ADI", "E_SOYADI") VALUES (?, ?).
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        marks << QStringLiteral("?");
        values << bindable(it.value());
    }
    db::Query q(
        database,
        QStringLiteral("INSERT INTO %1 (\"%2\") VALUES (%3)")
            .arg(table, QStringList(fields.keys()).join(QStringLiteral("\", \"")), marks.join(QStringLiteral(", "))));
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.exec();
    // Keys travel as double throughout the fixture; whole numbers stay exact in a double up to
    // 2^53.
    return double(q.lastInsertId());
}

} // namespace

QString peersFolder()
{
    return QStringLiteral(KALVEROS_PEERS_DIR);
}

QString edocFixtures()
{
    return QStringLiteral(KALVEROS_EDOCS_FIXTURES);
}

// The member program is constructed before this body runs, so its folder and both databases can be
// used here.
EdocTest::EdocTest()
{
    const QString folder = program.programFolder() + QStringLiteral("/e_islemler/01_SABLONLAR");
    // QFile::copy does not create directories, so the template folder has to exist before the
    // loop.
    QDir().mkpath(folder);
    for (const char* name : {"efatura_sablonu.xml", "efatura_taslak.xml"})
        QFile::copy(QStringLiteral(KALVEROS_EDOC_TEMPLATES "/") + QLatin1String(name),
                    folder + QLatin1Char('/') + QLatin1String(name));

    setCompany({{"E_VERGINO", "9876543210"},
                {"E_MERSIS_NO", "0987654321000015"},
                {"E_TICARET_SICILNO", "123456"},
                {"E_TICARI_UNVAN", "Deneme İşyeri Ticaret A.Ş."},
                {"E_VERGI_DAIRESI", "Beşiktaş"},
                {"SAHIS_FIRMA", "Şirket"},
                {"E_CADDE", "Çamlık Caddesi"},
                {"E_DISKAPINO", "12"},
                {"E_ICKAPINO", "3"},
                {"E_MAHALLE", "Yıldız Mahallesi"},
                {"E_ILCE", "Beşiktaş"},
                {"E_IL", "İstanbul"},
                {"E_POSTAKODU", "34349"},
                {"E_ULKE", "Türkiye"},
                {"E_FATURA_PROFILI", "TICARIFATURA"},
                {"E_ARSIV_PROFILI", "EARSIVFATURA"},
                {"E_EK_BOOL_3", false},
                {"E_EK_BOOL_4", false}});
    // A result of 0 means there was no i_ayar row to update, so one is inserted. The row must
    // exist from here on, because addInvoice sets the decimals with a plain UPDATE.
    if (db::runStatement(company(), QStringLiteral("UPDATE i_ayar SET KPBSIMGE = ?"), {QStringLiteral("TL")}) == 0)
        insertRow(company(), QStringLiteral("i_ayar"), {{"KPBSIMGE", "TL"}});
}

// Changes only the columns named in the map; the others keep what the constructor or an earlier
// call wrote. The map must not be empty, or the SET clause would have nothing in it.
void EdocTest::setCompany(const QVariantMap& fields)
{
    QStringList sets;
    QVariantList values;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        sets << QStringLiteral("\"%1\" = ?").arg(it.key());
        values << bindable(it.value());
    }
    // The row is found through AKTIFISYERINO in the root database. An UPDATE creates nothing, so
    // the active company's row has to be there already.
    db::runStatement(
        root(),
        QStringLiteral("UPDATE isyeri SET %1 WHERE AUTO_ISYERINO = (SELECT AKTIFISYERINO FROM aktif LIMIT 1)")
            .arg(sets.join(QStringLiteral(", "))),
        values);
}

double EdocTest::addAccount(const QVariantMap& fields)
{
    return insertRow(company(), QStringLiteral("cari"), fields);
}

// The column name goes into the SQL text and only the key is bound. An unknown key gives an
// invalid QVariant.
QVariant EdocTest::invoiceValue(double fatno, const QString& column)
{
    db::Query q(company(), QStringLiteral("SELECT \"%1\" FROM fatura WHERE AUTO_FATNO = ?").arg(column));
    q.addBindValue(fatno);
    q.open();
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

// Computes the totals before storing anything, then writes the header and after it the lines,
// which need the header's key. An invoice without lines is stored as a header alone.
double EdocTest::addInvoice(const EdocInvoice& inv)
{
    const bool foreign = !inv.currency.isEmpty();
    // The decimals are a company-wide setting, so the value of the latest call also stands for
    // invoices stored earlier. The same number goes into the arithmetic below, which keeps stored
    // amounts and setting in agreement.
    db::runStatement(company(), QStringLiteral("UPDATE i_ayar SET NUMBER12 = ?, NUMBER13 = ?"),
                     {inv.decimals, inv.decimals});
    const core::MoneyDecimals decimals{inv.decimals, inv.decimals};
    const invoices::DocumentCurrency currency{foreign, inv.rate, inv.rate, decimals};
    std::vector<invoices::FooterLine> footerLines;
    std::vector<invoices::LineValues> values;
    // A line's single price is passed as the foreign or the own price, and the other one stays
    // unset; LineInput says which of the two was given. Results are pushed in line order, because
    // the storing loop below finds them again by index.
    for (const EdocLine& l : inv.lines) {
        const invoices::LineValues v = invoices::computeLine(
            {l.quantity, foreign ? std::optional<double>() : l.price,
             foreign ? std::optional<double>(l.price) : std::nullopt, l.discount, l.vat},
            currency, foreign ? invoices::LineInput::ForeignPrice : invoices::LineInput::OwnPrice);
        values.push_back(v);
        footerLines.push_back({v.ownGross, v.foreignGross, v.discount, v.vat, v.ownNet, v.foreignNet, 100, v.quantity});
    }
    // Only the exact text "Dahil" counts as VAT included; any other mode, such as the default
    // "Hariç", is computed as excluded. A zero footer percent or an empty withholding text
    // switches that part off.
    const invoices::Footer f = invoices::computeFooter(footerLines, std::nullopt,
                                                       {.vatIncluded = inv.vatMode == QStringLiteral("Dahil"),
                                                        .footerDiscountOn = inv.footerPercent != 0,
                                                        .footerPercent = inv.footerPercent,
                                                        .withholding = !inv.withholding.isEmpty(),
                                                        .withholdingText = inv.withholding,
                                                        .foreignRate = invoices::foreignDocumentRate(
                                                            foreign, foreign, inv.rate, inv.rate, QStringLiteral("SATIS")),
                                                        .decimals = decimals});

    QVariantMap h = {{"FAT_TURU", true},
                     {"HESAP", inv.type == QStringLiteral("IADE") ? "İade" : "Açık"},
                     {"GIRIS_TURU", inv.entryType},
                     {"E_TIPI", inv.type},
                     {"KDV_DHL_HRC", inv.vatMode},
                     {"FAT_TAR", inv.date},
                     {"FAT_SAAT", inv.time},
                     {"FAT_NO", inv.eId},
                     {"E_ID", inv.eId},
                     {"E_UUID", inv.uuid},
                     {"CARINO", inv.account},
                     {"TICUNV", QStringLiteral("Deneme Ticaret Ltd. Şti.")},
                     {"VDAIRE", QStringLiteral("Kadıköy")},
                     {"VNUMARA", inv.taxNumber},
                     {"SAHIS_FIRMA", inv.person},
                     {"E_CADDE", QStringLiteral("Moda Caddesi")},
                     {"E_DISKAPINO", "5"},
                     {"E_MAHALLE", QStringLiteral("Caferağa Mahallesi")},
                     {"E_ILCE", QStringLiteral("Kadıköy")},
                     {"E_IL", QStringLiteral("İstanbul")},
                     {"E_POSTAKODU", "34710"},
                     {"E_ULKE", QStringLiteral("Türkiye")},
                     {"E_EMAIL", inv.email},
                     {"E_NOTU_1", QStringLiteral("Bizi tercih ettiğiniz için teşekkür ederiz.")},
                     {"YAZIYLA_GENTOP", QStringLiteral("Yalnız tutarı yazıyla")},
                     {"EVRAK_NO", inv.evrakNo},
                     {"IRS_NO", inv.waybillNo},
                     {"IRS_TAR", inv.waybillDate},
                     {"KPB_ARATOPLAM", f.ownGross},
                     {"KPB_URUNISK", f.ownLineDiscount},
                     {"FAT_ALTI_ISK", inv.footerPercent != 0},
                     {"FAT_ALTI_ISK_YUZDE", f.footerPercent},
                     {"KPB_FATALTIISK", f.ownFooterDiscount},
                     {"KPB_KDVTUTAR", f.ownVat},
                     {"KPB_GENTOP", f.ownTotal},
                     {"DVZ_GENTOP", f.foreignTotal},
                     {"NUMBER5", f.ownNetSubtotal},
                     {"LOGICAL2", !inv.withholding.isEmpty()},
                     {"ALPHA6", f.withholdingText},
                     {"NUMBER8", f.withheld}};
    // The six VAT rates and amounts sit in differently named columns, so the two tables must keep
    // the same order. Bucket 3, for example, goes to KDV_ORANI_4 and KDV_TUTARI_4.
    static const char* const kRates[] = {"ALPHA3", "ALPHA4", "ALPHA5", "KDV_ORANI_4", "KDV_ORANI_5", "KDV_ORANI_6"};
    static const char* const kAmounts[] = {"NUMBER1",      "NUMBER2",      "NUMBER3",
                                           "KDV_TUTARI_4", "KDV_TUTARI_5", "KDV_TUTARI_6"};
    for (int i = 0; i < 6; ++i) {
        h.insert(QLatin1String(kRates[i]), f.buckets[std::size_t(i)].rate);
        h.insert(QLatin1String(kAmounts[i]), f.buckets[std::size_t(i)].amount);
    }
    if (foreign) {
        h.insert(QStringLiteral("DVZ_FYTLNDRMS"), true);
        h.insert(QStringLiteral("DVZ_SMG"), inv.currency);
        h.insert(QStringLiteral("ALIS_KURU"), inv.rate);
        h.insert(QStringLiteral("SATIS_KURU"), inv.rate);
    }
    // Runs after the defaults so that a test can replace any of them, and before the blanks are
    // dropped so that an empty text in extra removes a default, such as the first note. The totals
    // are not computed again when extra changes a field they depend on.
    for (auto it = inv.extra.begin(); it != inv.extra.end(); ++it)
        h.insert(it.key(), it.value());
    // Blank texts and dates stay NULL, as the store keeps them.
    for (auto it = h.begin(); it != h.end();) {
        // Only blank texts, dates and times are dropped; zeros and false are stored. erase()
        // already returns the next position, so the iterator advances in just one of the two
        // branches.
        if ((it.value().typeId() == QMetaType::QString && it.value().toString().isEmpty())
            || (it.value().typeId() == QMetaType::QDate && !it.value().toDate().isValid())
            || (it.value().typeId() == QMetaType::QTime && !it.value().toTime().isValid()))
            it = h.erase(it);
        else
            ++it;
    }
    const double fatno = insertRow(company(), QStringLiteral("fatura"), h);

    for (std::size_t i = 0; i < inv.lines.size(); ++i) {
        const EdocLine& l = inv.lines[i];
        const invoices::LineValues& v = values[i];
        QVariantMap row = {{"FATNO", fatno},
                           {"CINSI", l.name},
                           {"MIKTAR", v.quantity},
                           {"KPB_FIYATI", v.ownPrice},
                           {"DVZ_FIYATI", v.foreignPrice},
                           {"KPB_TUTARI", v.ownGross},
                           {"DVZ_TUTARI", v.foreignGross},
                           {"KPB_STR_TOP", v.ownNet},
                           {"DVZ_STR_TOP", v.foreignNet},
                           {"ISK_YUZDE", v.discount},
                           {"KDV_YUZDE", v.vat},
                           {"KDV_DHL_HRC", inv.vatMode},
                           {"E_BIRIM_KOD", l.unit},
                           {"FAT_TAR", inv.date}};
        // The blank filter above covered the header only, so the optional texts of a line are
        // added just when they are set.
        if (!l.exemptionCode.isEmpty())
            row.insert(QStringLiteral("E_VERGI_KODU"), l.exemptionCode);
        if (!l.exemptionReason.isEmpty())
            row.insert(QStringLiteral("E_VERGI_ACIKLAMA"), l.exemptionReason);
        if (!l.note.isEmpty())
            row.insert(QStringLiteral("ACIKLAMA"), l.note);
        insertRow(company(), QStringLiteral("f_hrkt"), row);
    }
    return fatno;
}

} // namespace kvtest
