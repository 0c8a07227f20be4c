/*
 * Scans listed money columns for stored doubles that differ from their own two-decimal value, one
 * query per column. invoiceMoneyColumns supplies a ready list of tables and columns for
 * moneyResidue, which collects every finding instead of stopping at the first.
 */
#include "money_residue.h"

#include <cmath>

#include "db/query.h"

namespace testsupport {

QStringList moneyResidue(const db::Database& database, const std::vector<MoneyColumns>& tables)
{
    QStringList found;
    for (const MoneyColumns& t : tables) {
        for (const QString& column : t.columns) {
            db::Query q(database, QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %1 IS NOT NULL").arg(column, t.table));
            try {
                q.open();
            } catch (const std::exception& e) {
                // A column that cannot be queried becomes an entry in the result, so a misspelt
                // name fails the test instead of passing unseen.
                found << t.table + QLatin1Char('.') + column + QStringLiteral(": ") + QString::fromUtf8(e.what());
                continue;
            }
            // NULL amounts were left out by the query; field 0 is the rowid and field 1 the
            // amount.
            for (q.first(); !q.eof(); q.next()) {
                const double v = q.field(1).asFloat();
                // For 0.30000000000000004 this gives 0.3, and the text "0.30" reads back as 0.3,
                // which differs from v, so the row is reported. The comparison is exact on
                // purpose: a tolerance would hide the residue being looked for.
                const double shown = std::round(v * 100.0) / 100.0;
                // The stored double must be the very double of its two-decimal text.
                if (v != QString::number(shown, 'f', 2).toDouble())
                    found << QStringLiteral("%1.%2 = %3 (row %4)")
                                 .arg(t.table, column, QString::number(v, 'g', 17), q.field(0).asString());
            }
        }
    }
    return found;
}

// The names go into the SQL as they are written here, so they must match the schema.
std::vector<MoneyColumns> invoiceMoneyColumns()
{
    return {
        {QStringLiteral("fatura"),
         {"KPB_ARATOPLAM", "DVZ_ARATOPLAM", "KPB_URUNISK", "DVZ_URUNISK", "KPB_FATALTIISK", "DVZ_FATALTIISK",
          "KPB_KDVTUTAR", "DVZ_KDVTUTAR", "KPB_GENTOP", "DVZ_GENTOP", "NUMBER1", "NUMBER2", "NUMBER3", "KDV_TUTARI_4",
          "KDV_TUTARI_5", "KDV_TUTARI_6", "NUMBER4", "NUMBER5", "NUMBER7", "NUMBER8", "NAKITYUZDE_TOPLAM",
          "NAKITYUZDE_DISI_TOPLAM"}},
        {QStringLiteral("f_hrkt"), {"KPB_TUTARI", "DVZ_TUTARI", "KPB_STR_TOP", "DVZ_STR_TOP", "HRKT_STR_TOP"}},
        {QStringLiteral("c_hrkt"), {"KPB_TUTAR", "DOVIZ_TUTAR", "H_TUTAR"}},
        {QStringLiteral("s_hrkt"), {"KPB_TUTARI", "DVZ_TUTARI", "H_TUTARI"}},
        {QStringLiteral("bakiye"),
         {"DEVIR_BORC", "DEVIR_ALACAK", "DEVIR_BAKIYE", "HAREKET_BORC", "HAREKET_ALACAK", "HAREKET_BAKIYE",
          "TOPLAM_BORC", "TOPLAM_ALACAK", "TOPLAM_BAKIYE"}},
    };
}

} // namespace testsupport
