// The stock movement report Trs_hrk_F: its criteria, the carried-over running balance (computed for
// display, nothing written), the one-stock openings and the refused account number.

#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <cmath>

#include "../support/xlsx_compare.h"
#include "db/table.h"
#include "platform/app_state.h"
#include "stock/forms/rs_hrk_U.h"
#include "stock/movement_report.h"
#include "stock/stock_state.h"
#include "stock_test_support.h"
#include "ui/db_grid.h"

namespace {

struct Extra {
    QString field;
    QVariant value;
};

class MovementReport : public kvtest::StockTest {
protected:
    MovementReport() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    // A movement posted through the rules, then the listed fields set as stored (the rules fill
    // their own defaults; these are the values a criterion looks at).
    qint64 move(double stockNo, const kvtest::Movement& m, const QDate& date, const std::vector<Extra>& extras = {})
    {
        const qint64 key = post(stockNo, m);
        QStringList sets = {QStringLiteral("ISL_TRH = ?")};
        QVariantList values = {date.toString(Qt::ISODate)};
        for (const Extra& e : extras) {
            sets << e.field + QStringLiteral(" = ?");
            values << e.value;
        }
        db::Query q(database(),
                    QStringLiteral("UPDATE s_hrkt SET ") + sets.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE AUTO_STOKHAREKETNO = ?"));
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.addBindValue(key);
        q.exec();
        return key;
    }

    std::unique_ptr<Trs_hrk_F> open(const stock::MovementReportOpening& opening = {})
    {
        auto report = std::make_unique<Trs_hrk_F>(data(), Trs_hrk_F::Hooks{}, opening);
        report->show();
        return report;
    }

    std::vector<qint64> listedKeys(Trs_hrk_F& report)
    {
        std::vector<qint64> keys;
        for (const QVariant& k : report.listedKeys(QStringLiteral("AUTO_STOKHAREKETNO")))
            keys.push_back(k.toLongLong());
        return keys;
    }

    QTemporaryDir layouts;
};

} // namespace

TEST_F(MovementReport, CriteriaThatMatter)
{
    const double a = makeCard(QStringLiteral("Alfa"));
    const double b = makeCard(QStringLiteral("Beta"));
    const QDate d(2026, 3, 10);
    const qint64 aIn = move(a, {.miktar = 5, .variant = {.depono = QStringLiteral("D1")}}, d,
                            {{"HESAP", 0}, {"ISLEM", 1}, {"CARI_NO", 7.0}});
    const qint64 aOut = move(a, {.out = true, .miktar = 2, .variant = {.depono = QStringLiteral("D2")}}, d.addDays(5),
                             {{"HESAP", 1}, {"ISLEM", 0}});
    const qint64 aScrap = move(a, {.out = true, .miktar = 1, .scrap = true}, d.addDays(9));
    const qint64 bIn =
        move(b, {.miktar = 3, .variant = {.depono = QStringLiteral("D1")}}, d.addDays(20), {{"CARI_NO", 8.0}});

    auto report = open();
    struct Case {
        const char* control;
        QString text;
        std::vector<qint64> listed; // in date order
    };
    const std::vector<Case> cases = {
        {"ComboBox_depono", QStringLiteral("D1"), {aIn, bIn}},
        {"ComboBox_depono", QStringLiteral("d1"), {aIn, bIn}}, // the view filters without regard to case
        {"Edit_stokno", QString::number(qint64(b)), {bIn}},
        {"ComboBox_tutarturu", QStringLiteral("Çıkış"), {aOut, aScrap}},
        {"ComboBox_tutarturu", QStringLiteral("Giriş"), {aIn, bIn}},
        {"ComboBox_hesap", QStringLiteral("Kpb."), {aIn, aScrap, bIn}}, // HESAP=False (a blank counts as false)
        {"ComboBox_islem", QStringLiteral("Kpb."), {aIn, aScrap, bIn}}, // ISLEM=True (completed on post)
        {"ComboBox_islem", QStringLiteral("Döviz"), {aOut}},
        {"Edit_carino", QStringLiteral("8"), {bIn}},
        {"DateEdit_isl_trh_baslangic", QStringLiteral("15.03.2026"), {aOut, aScrap, bIn}},
        {"DateEdit_isl_trh_bitis", QStringLiteral("15.03.2026"), {aIn, aOut}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.text.toStdString());
        report->showAll();
        if (QComboBox* combo = report->combo(QLatin1String(c.control)))
            combo->setEditText(c.text);
        else
            report->edit(QLatin1String(c.control))->setText(c.text);
        report->filterClicked();
        EXPECT_EQ(listedKeys(*report), c.listed);
    }

    // The scrap choice: a click refilters at once.
    report->showAll();
    report->setScrapChoice(1);
    EXPECT_EQ(listedKeys(*report), (std::vector<qint64>{aIn, aOut, bIn}));
    report->setScrapChoice(2);
    EXPECT_EQ(listedKeys(*report), (std::vector<qint64>{aScrap}));
    // TÜMÜ returns to "Fireleri de Göster".
    report->showAll();
    EXPECT_EQ(report->scrapChoice(), 0);
    EXPECT_EQ(listedKeys(*report).size(), 4u);
}

TEST_F(MovementReport, AccountNumberTooLargeIsRefused)
{
    const double a = makeCard(QStringLiteral("Alfa"));
    move(a, {.miktar = 5}, QDate(2026, 1, 1));
    auto report = open();
    report->edit(QStringLiteral("Edit_stokno"))->setText(QStringLiteral("999"));
    report->filterClicked();
    ASSERT_EQ(report->view().recordCount(), 0);
    report->showAll();
    report->edit(QStringLiteral("Edit_carino"))->setText(QStringLiteral("9999999999"));
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı")});
    report->filterClicked();
    // Nothing applied: the list stays as TÜMÜ left it.
    EXPECT_EQ(report->view().recordCount(), 1);
    EXPECT_EQ(report->chosenAccount(), -1);
    report->edit(QStringLiteral("Edit_carino"))->setText(QStringLiteral("12"));
    report->filterClicked();
    EXPECT_EQ(report->chosenAccount(), 12);
}

TEST_F(MovementReport, RunningBalanceFromCarriedOverQuantities)
{
    const double a = makeCard(QStringLiteral("Alfa"));
    const double other = makeCard(QStringLiteral("Başka"));
    const stock::Variant red{.depono = QStringLiteral("D1"), .renk = QStringLiteral("K")};
    const stock::Variant blue{.depono = QStringLiteral("D1"), .renk = QStringLiteral("M")};
    const QDate d(2026, 5, 1);
    const qint64 early = move(a, {.miktar = 100, .variant = red}, d.addDays(-30)); // before the start date
    const qint64 m1 = move(a, {.miktar = 4, .variant = red, .birim2 = 1}, d);
    const qint64 m2 = move(a, {.out = true, .miktar = 7, .variant = blue, .birim2 = 2}, d.addDays(2));
    const qint64 m3 = move(a, {.miktar = 2.5, .variant = blue}, d.addDays(1));
    move(other, {.miktar = 50}, d);
    // Carried-over quantities of the two variant rows.
    db::Query carried(database(),
                      "UPDATE sh_bky SET DEV_MIKTAR = CASE RENK WHEN 'K' THEN 10 ELSE 3 END, "
                      "BIRIM2_DEV_MIKTAR = 1 WHERE STOKNO = ?");
    carried.addBindValue(a);
    carried.exec();
    data().sh_bky().refresh();

    standOn(a);
    auto report = open({.oneStock = true, .fromPicker = stock::PickerMovements{.stockNo = qint64(a)}});
    ASSERT_TRUE(report->oneStock());
    EXPECT_EQ(listedKeys(*report), (std::vector<qint64>{early, m1, m3, m2}));
    report->edit(QStringLiteral("DateEdit_isl_trh_baslangic"))->setText(QStringLiteral("01.05.2026"));
    report->filterClicked();
    report->oxbutton_devirliGosterClick();
    ASSERT_TRUE(report->carriedOverShown());

    // Carried over 13, then the listed movements in date order; the early one does not count.
    const stock::RunningBalance& balance = report->runningBalance();
    EXPECT_DOUBLE_EQ(balance.carriedOver().first, 13);
    EXPECT_DOUBLE_EQ(balance.carriedOver().second, 2);
    struct Step {
        qint64 key;
        double q, q2;
    };
    for (const Step& s : {Step{m1, 17, 3}, Step{m3, 19.5, 3}, Step{m2, 12.5, 1}}) {
        ASSERT_TRUE(balance.afterMovement(s.key));
        EXPECT_DOUBLE_EQ(balance.afterMovement(s.key)->first, s.q);
        EXPECT_DOUBLE_EQ(balance.afterMovement(s.key)->second, s.q2);
    }
    EXPECT_FALSE(balance.afterMovement(early));
    // The grid shows the computed value in the D.Toplam column.
    const ui::DbGrid* g = report->grid();
    EXPECT_EQ(g->model()->index(1, 4).data().toString(), data().s_hrkt_2().fieldByName("MIKTAR").displayTextOf(19.5));

    // One subtotal row: carried over + in, out.
    db::Table& sub = data().sh_tmp();
    ASSERT_EQ(sub.recordCount(), 1);
    EXPECT_DOUBLE_EQ(sub.fieldByName("TOPGIREN").asFloat(), 13 + 4 + 2.5);
    EXPECT_DOUBLE_EQ(sub.fieldByName("TOPCIKAN").asFloat(), 7);
    EXPECT_DOUBLE_EQ(sub.fieldByName("GIRENTUTARLARTOPLAMI").asFloat(), 0);

    // A variant criterion narrows the carried-over start too.
    report->combo(QStringLiteral("ComboBox_renk"))->setEditText(QStringLiteral("M"));
    report->filterClicked();
    EXPECT_DOUBLE_EQ(balance.carriedOver().first, 3);
    EXPECT_DOUBLE_EQ(balance.afterMovement(m2)->first, 3 + 2.5 - 7);
    // No variant row passes: the balance starts at 0.
    report->combo(QStringLiteral("ComboBox_renk"))->setEditText(QStringLiteral("Z"));
    report->filterClicked();
    EXPECT_DOUBLE_EQ(balance.carriedOver().first, 0);

    // Nothing was written into the movements or the variant rows.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt WHERE NUMBER6 IS NOT NULL OR NUMBER5 IS NOT NULL"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM sh_bky WHERE NUMBER3 IS NOT NULL OR NUMBER2 IS NOT NULL"), 0);

    // Off again: the currency subtotals come back.
    report->oxbutton_devirliGosterClick();
    EXPECT_FALSE(report->carriedOverShown());
    EXPECT_TRUE(report->runningBalance().isEmpty());
}

TEST_F(MovementReport, ScrapOpeningListsTheCardsScrapMovements)
{
    const double a = makeCard(QStringLiteral("Alfa"));
    move(a, {.miktar = 5}, QDate(2026, 1, 1));
    const qint64 scrap = move(a, {.out = true, .miktar = 1, .scrap = true}, QDate(2026, 1, 2));
    standOn(a);
    const ui::ShownScreen card(stock::stok_karti_ekrani);
    auto report = open({.oneStock = true, .scrap = true});
    EXPECT_EQ(report->scrapChoice(), 2);
    EXPECT_TRUE(report->view().filter().contains(QStringLiteral("LOGICAL5=True")));
    EXPECT_TRUE(report->view().filter().contains(QStringLiteral("STOKNO='%1'").arg(qint64(a))));
    EXPECT_EQ(listedKeys(*report), std::vector<qint64>{scrap});
    EXPECT_TRUE(report->edit(QStringLiteral("Edit_stokno"))->isReadOnly());
    // TÜMÜ keeps the stock in the one-stock mode.
    report->showAll();
    EXPECT_EQ(report->edit(QStringLiteral("Edit_stokno"))->text(), QString::number(qint64(a)));
}

TEST_F(MovementReport, ExportPlacesTheCarriedOverBlockAboveTheList)
{
    const double a = makeCard(QStringLiteral("Alfa"));
    move(a, {.miktar = 4, .variant = {.depono = QStringLiteral("D1")}}, QDate(2026, 5, 1));
    move(a, {.out = true, .miktar = 1, .variant = {.depono = QStringLiteral("D2")}}, QDate(2026, 5, 2));
    db::Query carried(database(), "UPDATE sh_bky SET DEV_MIKTAR = 2");
    carried.exec();
    standOn(a);
    const ui::ShownScreen card(stock::stok_karti_ekrani);
    auto report = open({.oneStock = true});

    // Without the carried-over view: titles in row 3, the data from row 5.
    platform::Sheet plain = report->exportSheet();
    EXPECT_EQ(plain.text(3, 1), QStringLiteral(" İşlem Tarihi"));
    EXPECT_TRUE(plain.text(4, 1).isEmpty());
    EXPECT_EQ(plain.text(5, 1), QStringLiteral("01.05.2026"));
    // "Excele Gönder" streams the same sheet, with the carried-over view (below) too.
    const auto streamed = [&](const platform::Sheet& whole) {
        const testsupport::XlsxComparison same =
            testsupport::compareWithWhole(whole, [&](const QString& path) { report->writeExport(path); });
        ASSERT_TRUE(same.ran) << same.report.toStdString();
        EXPECT_TRUE(same.same) << same.report.toStdString();
    };
    streamed(plain);

    // With it: the two variant rows from row 4, the list's titles two rows below them.
    report->oxbutton_devirliGosterClick();
    platform::Sheet sheet = report->exportSheet();
    EXPECT_EQ(sheet.text(4, 3), QStringLiteral("Depo No"));
    EXPECT_EQ(sheet.text(4, 7), QStringLiteral("D.Toplam"));
    EXPECT_EQ(sheet.text(5, 3), QStringLiteral("D1"));
    EXPECT_EQ(std::get<double>(sheet.value(6, 7)), 4); // carried over 2 + 2
    EXPECT_EQ(sheet.text(8, 1), QStringLiteral(" İşlem Tarihi"));
    EXPECT_EQ(sheet.text(10, 1), QStringLiteral("01.05.2026"));
    streamed(sheet);
}
