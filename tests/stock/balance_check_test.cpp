// The stock balance check of a start after an unclean close, on a table of spoiled balances: each
// spoil is found, named and mended (the stored rows and cards as the movements give them again),
// and the check shows its progress.

#include "stock/balance_check.h"
#include "stock_test_support.h"
#include "ui/progress.h"

namespace kvtest {
namespace {

class BalanceCheck : public StockTest {
protected:
    // Every balance row and card total, in order, as one text (to compare before and after).
    QString stored()
    {
        QStringList rows;
        for (const char* sql :
             {"SELECT STOKNO, DEPONO, PARTINO, TOPGIREN, TOPCIKAN, BIRIM2_MIKTARI_GIREN, BIRIM2_MIKTARI_CIKAN, "
              "KPB_TOPGIRISTUTARI, KPB_TOPCIKISTUTARI, KALAN_MIKTAR FROM sh_bky ORDER BY STOKNO, DEPONO, PARTINO",
              "SELECT AUTO_STOKNO, HRKT_GIREN, HRKT_CIKAN, BIRIM2_HRKT_GIREN, BIRIM2_HRKT_CIKAN, KALAN_MIKTAR "
              "FROM stok ORDER BY AUTO_STOKNO"}) {
            db::Query q(database(), QString::fromUtf8(sql));
            q.open();
            for (; !q.eof(); q.next()) {
                QStringList values;
                for (int i = 0; i < q.fieldCount(); ++i)
                    values << (q.field(i).isNull() ? QStringLiteral("-") : q.field(i).asString());
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows.join(QLatin1Char('\n'));
    }
    void run(const QString& sql)
    {
        db::Query q(database(), sql);
        q.exec();
    }
};

TEST_F(BalanceCheck, EachSpoiledBalanceIsFoundNamedAndMended)
{
    const double vida = makeCard("Vida");
    const double pul = makeCard("Pul");
    updateCard(vida, QStringLiteral("STOKKODU = ?"), {QStringLiteral("S-1")});
    updateCard(pul, QStringLiteral("STOKKODU = ?"), {QStringLiteral("P-1")});
    post(vida, {.miktar = 10, .variant = {"Ana", "P1"}, .kpbFiyati = 2, .birim2 = 20});
    post(vida, {.out = true, .miktar = 3, .variant = {"Ana", "P1"}, .kpbFiyati = 2, .birim2 = 6});
    post(vida, {.miktar = 5, .variant = {"Şube", ""}, .kpbFiyati = 4});
    post(pul, {.miktar = 4});
    const QString right = stored();
    ASSERT_EQ(stock::findStockBalanceFaults(data()).lines, QStringList());

    struct Case {
        const char* name;
        QString spoil;
        QStringList lines; // what the repair recomputes, in its order
        QString cleanUp = {};
    };
    const QString v = QString::number(vida);
    const QString p = QString::number(pul);
    const QString vidaAna = QStringLiteral("Stok S-1 Vida (Ana / P1)");
    const QString vidaSube = QStringLiteral("Stok S-1 Vida (Şube)");
    const std::vector<Case> cases = {
        {"an entry sum typed over", "UPDATE sh_bky SET TOPGIREN = 99 WHERE DEPONO = 'Ana'", {vidaAna}},
        {"an exit sum of the second unit", "UPDATE sh_bky SET BIRIM2_MIKTARI_CIKAN = 1 WHERE DEPONO = 'Ana'",
         {vidaAna}},
        {"an amount sum", "UPDATE sh_bky SET KPB_TOPGIRISTUTARI = 0 WHERE DEPONO = 'Şube'", {vidaSube}},
        {"a missing row", "DELETE FROM sh_bky WHERE DEPONO = 'Şube'", {vidaSube}},
        {"a duplicate row",
         "INSERT INTO sh_bky (STOKNO, DEPONO, PARTINO, TOPGIREN) SELECT STOKNO, DEPONO, PARTINO, 1 FROM sh_bky "
         "WHERE DEPONO = 'Ana'",
         {vidaAna}},
        {"a remaining quantity that is not in − out", "UPDATE sh_bky SET KALAN_MIKTAR = 5 WHERE STOKNO = " + p,
         {QStringLiteral("Stok P-1 Pul")}},
        {"a row without movements that holds sums",
         "INSERT INTO sh_bky (STOKNO, DEPONO, TOPGIREN, KALAN_MIKTAR) VALUES (" + v + ", 'Depo9', 5, 5)",
         {QStringLiteral("Stok S-1 Vida (Depo9)")}, "DELETE FROM sh_bky WHERE DEPONO = 'Depo9'"},
        {"a card's totals", "UPDATE stok SET HRKT_GIREN = 1 WHERE AUTO_STOKNO = " + p,
         {QStringLiteral("Stok P-1 Pul")}},
        {"two spoils, listed by card and variant",
         "UPDATE sh_bky SET TOPGIREN = TOPGIREN + 1 WHERE COALESCE(DEPONO, '') <> 'Şube'",
         {vidaAna, QStringLiteral("Stok P-1 Pul")}},
        // Not faults: an empty row without movements, the movements of a card that is gone.
        {"an empty row without movements", "INSERT INTO sh_bky (STOKNO, DEPONO) VALUES (" + v + ", 'Boş')", {},
         "DELETE FROM sh_bky WHERE DEPONO = 'Boş'"},
        {"movements of a card that is gone",
         "INSERT INTO s_hrkt (STOKNO, DEPONO, TUTAR_TUR, MIKTAR, ISL_TUR) VALUES (999, 'Ana', 0, 7, 'Nakit')", {},
         "DELETE FROM s_hrkt WHERE STOKNO = 999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.spoil);
        EXPECT_EQ(stock::findStockBalanceFaults(data()).lines.isEmpty(), c.lines.isEmpty());
        ui::ProgressRecorder progress;
        ui::ProgressInstaller showing(progress);
        EXPECT_EQ(stock::repairStockBalances(data()).lines, c.lines);
        EXPECT_EQ(progress.label(), QStringLiteral("Stok Bakiyeleri Hareketlerle Karşılaştırılıyor.."));
        EXPECT_GE(progress.count(ui::ProgressRecorder::Kind::Position), 1);
        EXPECT_EQ(stock::findStockBalanceFaults(data()).lines, QStringList()) << "mended";
        if (!c.cleanUp.isEmpty())
            run(c.cleanUp);
        EXPECT_EQ(stored(), right);
    }
}

// A card with many variants, one of them in a scrap depot: each variant is told apart from the
// others, the scrap rows are checked as variants and left out of the card's totals.
TEST_F(BalanceCheck, ACardOfManyVariantsIsCheckedVariantByVariant)
{
    const double civi = makeCard("Çivi");
    updateCard(civi, QStringLiteral("STOKKODU = ?"), {QStringLiteral("C-1")});
    for (int i = 1; i <= 40; ++i)
        post(civi, {.miktar = double(i), .variant = {QStringLiteral("D%1").arg(i, 2, 10, QLatin1Char('0')),
                                                     i % 2 ? QStringLiteral("P") : QString()},
                    .kpbFiyati = 1});
    post(civi, {.miktar = 7, .variant = {"FİRE DEPO"}, .kpbFiyati = 1, .scrap = true});
    const QString right = stored();
    ASSERT_EQ(stock::findStockBalanceFaults(data()).lines, QStringList()) << "the scrap rows are not the card's";

    const struct {
        const char* name;
        QString spoil;
        QStringList lines;
    } cases[] = {
        {"one variant among many", "UPDATE sh_bky SET TOPGIREN = 1 WHERE DEPONO = 'D23'",
         {QStringLiteral("Stok C-1 Çivi (D23 / P)")}},
        {"the variant of another batch", "UPDATE sh_bky SET TOPGIREN = 1 WHERE DEPONO = 'D24'",
         {QStringLiteral("Stok C-1 Çivi (D24)")}},
        {"the scrap depot's row", "UPDATE sh_bky SET TOPGIREN = 1 WHERE DEPONO = 'FİRE DEPO'",
         {QStringLiteral("Stok C-1 Çivi (FİRE DEPO)")}},
        {"the card's totals", "UPDATE stok SET HRKT_GIREN = HRKT_GIREN + 7", {QStringLiteral("Stok C-1 Çivi")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.spoil);
        // The check lists the card too when a variant's sums moved its totals; the repair's
        // recompute of the variant mends both.
        EXPECT_EQ(stock::findStockBalanceFaults(data()).lines.value(0), c.lines.value(0));
        EXPECT_EQ(stock::repairStockBalances(data()).lines, c.lines);
        EXPECT_EQ(stored(), right);
    }
}

// Cards whose numbers are not the counter's run: far apart, all of one remainder by every power
// of two up to 2^20 (so that numbers placed by their value crowd one place of the check's table),
// zero and a fraction among the movements' numbers. Each card is still checked on its own.
TEST_F(BalanceCheck, CardsNumberedFarApartAreEachChecked)
{
    constexpr int kCards = 80;
    const auto numberOf = [](int i) { return double(i) * 1048576.0; };
    for (int i = 1; i <= kCards; ++i) {
        db::Query card(database(), QStringLiteral("INSERT INTO stok (AUTO_STOKNO, STOKKODU, CINSI, BIRIMI) "
                                                  "VALUES (?, ?, ?, 'Adet')"));
        card.addBindValue(numberOf(i));
        card.addBindValue(QStringLiteral("K-%1").arg(i));
        card.addBindValue(QStringLiteral("Kart %1").arg(i));
        card.exec();
    }
    data().stok().refresh();
    for (int i = 1; i <= kCards; ++i) {
        post(numberOf(i), {.miktar = double(i), .variant = {"Ana"}, .kpbFiyati = 1});
        if (i % 3 == 0)
            post(numberOf(i), {.out = true, .miktar = 1, .variant = {"Şube"}, .kpbFiyati = 1});
    }
    // Movements of no card: not faults.
    run(QStringLiteral("INSERT INTO s_hrkt (STOKNO, DEPONO, TUTAR_TUR, MIKTAR, ISL_TUR) VALUES "
                       "(0, 'Ana', 0, 7, 'Nakit'), (2.5, 'Ana', 0, 3, 'Nakit')"));
    const QString right = stored();
    ASSERT_EQ(stock::findStockBalanceFaults(data()).lines, QStringList());

    const QString first = QString::number(numberOf(1), 'f', 0);
    const QString last = QString::number(numberOf(kCards), 'f', 0);
    const QString middle = QString::number(numberOf(42), 'f', 0);
    const struct {
        const char* name;
        QString spoil;
        QStringList lines;
    } cases[] = {
        {"the first card's variant", "UPDATE sh_bky SET TOPGIREN = 99 WHERE STOKNO = " + first,
         {QStringLiteral("Stok K-1 Kart 1 (Ana)")}},
        {"the second variant of a card in the middle",
         "UPDATE sh_bky SET TOPCIKAN = 5 WHERE DEPONO = 'Şube' AND STOKNO = " + middle,
         {QStringLiteral("Stok K-42 Kart 42 (Şube)")}},
        {"the last card's totals", "UPDATE stok SET HRKT_GIREN = 1 WHERE AUTO_STOKNO = " + last,
         {QStringLiteral("Stok K-80 Kart 80")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(c.spoil);
        EXPECT_EQ(stock::findStockBalanceFaults(data()).lines.value(0), c.lines.value(0));
        EXPECT_EQ(stock::repairStockBalances(data()).lines, c.lines);
        EXPECT_EQ(stored(), right);
    }
}

} // namespace
} // namespace kvtest
