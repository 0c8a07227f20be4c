// The instalment reports: the instalment list (plans), the instalment movement report (instalment
// rows) and the guarantor report — their criteria as typed, bound terms, the subtotals per currency
// against hand-computed sums, the unpaid preset at every activation, and each print read back from
// its PDF.

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>
#include <type_traits>

#include "../support/external_tool.h"
#include "../support/read_back.h"
#include "../support/recording_opener.h"
#include "../support/screen_test_support.h"
#include "core/startup/globals.h"
#include "db/query.h"
#include "instalments/forms/rt_hrk_U.h"
#include "instalments/forms/rt_kfl_U.h"
#include "instalments/forms/rt_lst_U.h"
#include "instalments/instalment_flags.h"
#include "instalments/report_totals.h"
#include "instalments_fixture.h"
#include "platform/app_state.h"
#include "report/output.h"
#include "report/report.h"

namespace kvtest {
namespace {

using instalments::InstalmentReport;

// Tests of the three instalment report screens from stored rows to finished output. Plans and
// instalment rows are written straight into the company database with plain inserts, so the data
// module's open views have to be refreshed before a screen lists them. Each test then opens a
// screen, sets criteria as a user would, and compares the listed keys and the totals table with
// sums worked out by hand. The print and spreadsheet tests go one step further and read the
// exported file back. Screens share the data module's tables, so a filter or cursor left by one is
// visible to the next.
class InstalmentReports : public InstalmentsFixture, public ::testing::Test {
protected:
    // Sends per-user ini settings into this test's temporary directory. The member is declared
    // last in the class but is already built when the constructor body runs, so its path exists
    // here. QSettings applies a new path to objects created afterwards, not to existing ones.
    InstalmentReports() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    // Defaults describe a TL sale dated 1 March 2024 with nothing paid, so a test names just the
    // values it is about. Designated initialisers must follow the order of declaration: new fields
    // have to be placed with the existing calls in mind.
    struct PlanRow {
        QString customer;
        bool sale = true;
        QString currency = QStringLiteral("TL");
        double total = 0;
        double paid = 0;
        QString code = {};
        QString guarantor = {};
        QDate date = QDate(2024, 3, 1);
        QString delivery = {};
        double carino = 0;
        double kefilno = 0;
    };
    // A plan as it lies in the file, with its totals, without the plan rules.
    double addPlan(const PlanRow& p)
    {
        // Fourteen columns against thirteen placeholders, because the time is a literal. With the
        // same time in each plan, two plans of one date cannot be told apart by time, and their
        // number decides the order.
        db::Query q(program.companyDatabase(),
                    "INSERT INTO taksit (CARIADI_SOYADI, TAKSIT_TURU, TAKSITLER_PARA_BIRIMI, PARA_BIRIMI, "
                    "TOPLAM_TAKSITLENEN_TUTAR, TOPLAM_ODENEN_TUTAR, TOPLAM_BAKIYE, TAKSITKODU, KEFILADI_SOYADI, "
                    "ISL_TRH, ISL_SAAT, TESLIMAT_DURUMU, CARINO, KEFILNO) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '10:00:00', ?, ?, ?)");
        // Values are bound by position, so this list must keep the order of the columns above. The
        // currency goes in twice, for its two columns, and the remaining amount is derived: a
        // total of 1000 with 400 paid stores 600.
        for (const QVariant& v :
             QVariantList{p.customer, p.sale, p.currency, p.currency, p.total, p.paid, p.total - p.paid, p.code,
                          p.guarantor, p.date.toString(Qt::ISODate), p.delivery, p.carino, p.kefilno})
            q.addBindValue(v);
        q.exec();
        // The new plan's number is read back as the highest one. That holds because the tests
        // insert one plan at a time and nothing else writes between the insert and this query.
        return scalar("SELECT MAX(AUTO_TAKSIT_NO) FROM taksit");
    }

    // The row repeats side, currency and customer instead of taking them from its plan, and
    // nothing compares the two. A row of a USD purchase plan must therefore be given sale = false
    // and USD itself, or it is totalled as a TL sale.
    struct InstalmentRow {
        double plan = 0;
        bool sale = true;
        QString currency = QStringLiteral("TL");
        double amount = 0;
        double paid = 0;
        QDate due = QDate(2024, 3, 1);
        QString customer = QStringLiteral("Ali Veli");
        bool payment = false;
    };
    double addRow(const InstalmentRow& r)
    {
        // The state follows from the amounts: 0 paid gives "Ödenmedi", 40 of 100 "Eksik Ödeme",
        // 100 of 100 "Ödendi". The zero test comes first, so a row with nothing paid is unpaid
        // whatever its amount, and an overpaid row counts as paid.
        const QString state = r.paid <= 0 ? QStringLiteral("Ödenmedi")
            : r.paid < r.amount           ? QStringLiteral("Eksik Ödeme")
                                          : QStringLiteral("Ödendi");
        // CARINO is not among the columns, so a test that needs rows tied to an account has to set
        // it afterwards with an update of its own.
        db::Query q(program.companyDatabase(),
                    "INSERT INTO t_hrkt (TAKSITNO, TAKSIT_TURU, PARA_BIRIMI, TAKSITLENEN_TUTAR, ODENEN_TUTAR, "
                    "KALAN_TUTAR, ODEME_DURUMU, TAKSIT_TARIHI, CARIADI_SOYADI, LOGICAL1, ISL_TUR) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Bound by position like the plan. The payment flag sets two columns together: LOGICAL1
        // and the kind of operation, "Nakit" for a payment and "Taksit" for an instalment.
        for (const QVariant& v : QVariantList{r.plan, r.sale, r.currency, r.amount, r.paid, r.amount - r.paid, state,
                                              r.due.toString(Qt::ISODate), r.customer, r.payment,
                                              r.payment ? QStringLiteral("Nakit") : QStringLiteral("Taksit")})
            q.addBindValue(v);
        q.exec();
        return scalar("SELECT MAX(AUTO_THRKT_NO) FROM t_hrkt");
    }

    // The inserts bypass these tables, so an open one would go on showing its old rows. Tables
    // that are not active are skipped, as there is nothing to read again.
    void refreshViews()
    {
        for (db::Table* t : {&data().taksit(), &data().taksit_2(), &data().t_hrkt3()})
            if (t->isActive())
                t->refresh();
    }

    // Opens a report the usual way: fresh views first, then the screen, then show. The movement
    // report's fourth constructor argument is a kind of listing and not a plan number, hence the
    // compile-time branch; planToStandOn is ignored for that screen. The caller owns the screen,
    // and hooks are moved into it.
    template <class Screen> std::unique_ptr<Screen> open(InstalmentReport::Hooks hooks = {}, double planToStandOn = 0)
    {
        refreshViews();
        std::unique_ptr<Screen> screen;
        if constexpr (std::is_same_v<Screen, instalments::Trt_hrk_F>)
            screen = std::make_unique<Screen>(data(), std::move(hooks));
        else
            screen = std::make_unique<Screen>(data(), std::move(hooks), nullptr, planToStandOn);
        screen->show();
        return screen;
    }

    // The listed values of one field, in the list's order.
    static std::vector<QString> listed(ui::ReportScreen& s, const char* field)
    {
        std::vector<QString> out;
        for (const QVariant& v : s.listedKeys(QLatin1String(field)))
            out.push_back(v.toString());
        return out;
    }

    // One expected totals row, filled by position: symbol, then total, paid and remaining for
    // sales, then the same three for purchases. The remaining amounts are optional because a blank
    // and a 0 mean different things: std::nullopt asks for a null field, 0 for a stored zero.
    struct TotalsRow {
        QString hesap;
        double satisT, satisO;
        std::optional<double> kalan1;
        double alisT, alisO;
        std::optional<double> kalan2;
    };
    // Compares the whole table, row by row and in order, so the order of currencies is checked
    // along with the sums. It walks the table's own cursor and leaves it past the rows compared.
    void expectTotals(db::Table& t, const std::vector<TotalsRow>& want)
    {
        // A wrong row count ends this helper before it reads rows that do not exist. The assertion
        // leaves just the helper: the calling test runs on, already marked as failed.
        ASSERT_EQ(t.recordCount(), int(want.size()));
        t.first();
        for (const TotalsRow& w : want) {
            SCOPED_TRACE(w.hesap.toStdString());
            EXPECT_EQ(t.fieldByName("HESAP").asString(), w.hesap);
            EXPECT_DOUBLE_EQ(t.fieldByName("SATISTOPLAMTAKSITLENEN").asFloat(), w.satisT);
            EXPECT_DOUBLE_EQ(t.fieldByName("SATISTOPLAMODENEN").asFloat(), w.satisO);
            EXPECT_DOUBLE_EQ(t.fieldByName("ALISTOPLAMTAKSITLENEN").asFloat(), w.alisT);
            EXPECT_DOUBLE_EQ(t.fieldByName("ALISTOPLAMODENEN").asFloat(), w.alisO);
            // Null is asked for separately, so that a 0 written where the field should stay blank
            // is reported as a failure.
            for (const auto& [field, value] : {std::pair{"NUMBER1", w.kalan1}, std::pair{"NUMBER2", w.kalan2}}) {
                if (value)
                    EXPECT_DOUBLE_EQ(t.fieldByName(field).asFloat(), *value) << field;
                else
                    EXPECT_TRUE(t.fieldByName(field).isNull()) << field << " stays blank";
            }
            t.next();
        }
    }

    // Runs a print with a sink that writes the report to a PDF instead of a printer, and returns
    // the PDF's text. The caller passes a function that hands the sink to the screen's printTo.
    // The file name is fixed, so a second call in one test overwrites the first PDF. A failing
    // pdftotext is recorded but does not stop the test.
    QString pdfOf(const std::function<void(const std::function<void(report::Report&)>&)>& print)
    {
        const QString path = layouts.filePath(QStringLiteral("list.pdf"));
        print([&](report::Report& r) { report::exportPdf(r, path); });
        const testsupport::ToolResult text = testsupport::pdfText(path);
        EXPECT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
        return QString::fromUtf8(text.out);
    }

    // Holds the redirected settings and the exported files. GoogleTest builds a new fixture object
    // for each test, so each test gets a directory of its own, and it is removed when the object
    // is destroyed.
    QTemporaryDir layouts;
};

// Covers the totals of the plan list: one row per currency symbol, sales and purchases summed
// separately. A side without a plan has a blank remaining amount, while a side that is paid in
// full shows 0.
TEST_F(InstalmentReports, TheListTotalsEachCurrencySalesAndPurchasesApartWithTheOwnCurrencyFirst)
{
    auto empty = open<instalments::Trt_lst_F>();
    // Nothing listed: the own-currency row with four zeros and the remaining amounts blank; no row buttons.
    expectTotals(data().tl_tmp(), {{"TL", 0, 0, std::nullopt, 0, 0, std::nullopt}});
    // The totals table has its own-currency row even now, so the buttons must follow the list and
    // not the totals.
    EXPECT_FALSE(empty->planButton()->isEnabled());
    EXPECT_FALSE(empty->exportButton()->isEnabled());
    // Closed before the next screen opens, since both would work on the same plan and totals
    // tables.
    empty->close();

    // The USD plan goes in first and has the lowest number, so TL at the top of the totals cannot
    // come from the order of insertion.
    addPlan({.customer = "Ayşe Şen", .sale = true, .currency = "USD", .total = 300, .paid = 100});
    addPlan({.customer = "Ömer Çelik", .sale = true, .total = 1000, .paid = 400});
    addPlan({.customer = "İpek Işık", .sale = false, .total = 500, .paid = 500});
    addPlan({.customer = "Ümit Güç", .sale = true, .total = 250.5, .paid = 0});
    // A symbol in other letters is another currency: the match is exact.
    const double lower = addPlan({.customer = "Can Er", .sale = false, .currency = "usd", .total = 80, .paid = 30});
    auto s = open<instalments::Trt_lst_F>();
    // TL sales are 1000 + 250.5 = 1250.5 with 400 paid, leaving 850.5. The TL purchase is 500 -
    // 500, a real 0. USD has a sale but no purchase, so its second remaining amount is blank, and
    // "usd" is the reverse with 80 - 30 = 50.
    expectTotals(data().tl_tmp(),
                 {{"TL", 1250.5, 400, 850.5, 500, 500, 0},
                  {"USD", 300, 100, 200, 0, 0, std::nullopt},
                  {"usd", 0, 0, std::nullopt, 80, 30, 50}});
    EXPECT_TRUE(s->planButton()->isEnabled());
    // Totalled, the list stands on its last plan (in its order: the operation date, then the number).
    EXPECT_DOUBLE_EQ(data().taksit().fieldByName("AUTO_TAKSIT_NO").asFloat(), lower);
    EXPECT_TRUE(s->statusText(0).endsWith(QStringLiteral("Listelenen Kayıt Sayısı = 5")))
        << s->statusText(0).toStdString();

    // A filter narrows the sums.
    s->combo("ComboBox_taksit_turu")->setEditText("alış");
    // Filtering also tidies the typed word: "alış" is recognised in small letters and replaced by
    // the item's own spelling.
    s->filterClicked();
    EXPECT_EQ(s->combo("ComboBox_taksit_turu")->currentText(), QStringLiteral("Alış"));
    // The USD row disappears because its one plan is a sale. TL stays with an empty sales side,
    // whose remaining amount turns from 850.5 to blank.
    expectTotals(data().tl_tmp(), {{"TL", 0, 0, std::nullopt, 500, 500, 0}, {"usd", 0, 0, std::nullopt, 80, 30, 50}});
}

// Runs one criterion at a time against three plans chosen so that each criterion separates them,
// then overfills the form to see the refusal.
TEST_F(InstalmentReports, TheListsCriteriaAreTypedTermsInTheirOrder)
{
    // Number 7 is the customer account of this plan and the guarantor account of the next one, so
    // a criterion applied to the wrong column would return the wrong plan.
    const double a = addPlan({.customer = "Ali Kaya",
                              .sale = true,
                              .total = 100,
                              .code = "AB-001",
                              .date = QDate(2024, 1, 10),
                              .delivery = "Teslim Edildi",
                              .carino = 7});
    const double b = addPlan({.customer = "O'Neil Deniz",
                              .sale = false,
                              .currency = "USD",
                              .total = 2500,
                              .paid = 1000,
                              .code = "ab-002",
                              .date = QDate(2024, 2, 20),
                              .delivery = "İleri Teslim",
                              .kefilno = 7});
    // Its code holds a quote, which would end a text literal early if the typed value were pasted
    // into the condition unescaped.
    const double c = addPlan({.customer = "Zeki Öz",
                              .sale = true,
                              .total = 999.5,
                              .paid = 999.5,
                              .code = "XB'1",
                              .date = QDate(2024, 3, 30),
                              .delivery = "Hemen Teslim"});
    auto s = open<instalments::Trt_lst_F>();
    // Sorted by plan number, so the comparisons below test which plans are listed and not their
    // order. The expected lists can be written as a, b, c because plans inserted later get higher
    // numbers.
    auto keys = [&] {
        std::vector<double> out;
        for (const QVariant& v : s->listedKeys("AUTO_TAKSIT_NO"))
            out.push_back(v.toDouble());
        std::sort(out.begin(), out.end());
        return out;
    };
    // Each case holds a function that fills the form and the plans it should leave. The functions
    // capture the screen by reference and run later, in the loop, after the form has been cleared.
    // Words outside the known ones behave differently by field: "Kira" as a side filters nothing,
    // while a delivery state missing from the combo's items still filters.
    const struct Case {
        const char* what;
        std::function<void()> set;
        std::vector<double> want;
    } cases[] = {
        {"plan number", [&] { s->edit("Edit_taksitno")->setText(QString::number(b)); }, {b}},
        {"code from its start, any case", [&] { s->edit("Edit_taksitkodu")->setText("AB"); }, {a, b}},
        {"a quote is a plain value", [&] { s->edit("Edit_taksitkodu")->setText("XB'"); }, {c}},
        {"customer account", [&] { s->edit("Edit_carino")->setText("7"); }, {a}},
        {"guarantor account", [&] { s->edit("Edit_kefilno")->setText("7"); }, {b}},
        {"sale in small letters", [&] { s->combo("ComboBox_taksit_turu")->setEditText("satış"); }, {a, c}},
        {"neither word filters nothing", [&] { s->combo("ComboBox_taksit_turu")->setEditText("Kira"); }, {a, b, c}},
        {"currency", [&] { s->combo("ComboBox_para_birimi")->setEditText("USD"); }, {b}},
        {"a delivery state the list does not offer",
         [&] { s->combo("ComboBox_teslimat_durumu")->setEditText("Teslim Edildi"); },
         {a}},
        {"amount range",
         [&] {
             // Both ends of the range belong to it: 100 is exactly the first plan's total and
             // 999,5 exactly the third's, while 2500 falls outside. Amounts are typed with a
             // decimal comma.
             s->edit("Edit_taksitlenen")->setText("100");
             s->rangeEnd("Edit_taksitlenen")->setText("999,5");
         },
         {a, c}},
        {"paid from", [&] { s->edit("Edit_odenen")->setText("999,5"); }, {b, c}},
        {"operation dates",
         [&] {
             // Dates are typed as day.month.year. The range starts after the plan of 10 January
             // and ends on the very day of the third plan, which must still be listed.
             s->edit("Edit_isl_trh")->setText("01.02.2024");
             s->rangeEnd("Edit_isl_trh")->setText("30.03.2024");
         },
         {b, c}},
    };
    // showAll at the start of each round drops the previous case's criteria; without it the terms
    // would add up and later cases would list too little.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        s->showAll();
        k.set();
        ui::ReportScreen::watchAmountEdit(s->edit("Edit_taksitlenen"));
        ui::ReportScreen::watchAmountEdit(s->rangeEnd("Edit_taksitlenen"));
        ui::ReportScreen::watchAmountEdit(s->edit("Edit_odenen"));
        s->filterClicked();
        EXPECT_EQ(keys(), k.want);
    }
    EXPECT_EQ(s->combo("ComboBox_taksit_turu")->currentText(), QString()) << "a text that is neither word is emptied";

    // Too many criteria: the refusal as a message, and the list stays as it was.
    s->showAll();
    // Sets up a known filter with two plans, so that a refusal which cleared or replaced the
    // filter would show.
    s->edit("Edit_taksitkodu")->setText("AB");
    s->filterClicked();
    ASSERT_EQ(keys(), (std::vector<double>{a, b}));
    // The filter text is kept as well as the keys: a changed filter that happened to list the same
    // plans would still be noticed.
    const QString filterBefore = data().taksit().filter();
    // Four edits of 20 letters and five combos of 15 make 155 typed characters over nine criteria,
    // which is past what the screen accepts.
    for (const char* name : {"Edit_taksitkodu", "Edit_evrakno", "Edit_ozkod1", "Edit_ozkod2"})
        s->edit(name)->setText(QString(20, QLatin1Char('Q')));
    for (const char* name : {"ComboBox_grubu", "ComboBox_carigrubu", "ComboBox_para_birimi", "ComboBox_teslimat_durumu",
                             "ComboBox_isl_tur"})
        s->combo(name)->setEditText(QString(15, QLatin1Char('W')));
    // Announced before the click, because the message appears and has to be answered while
    // filterClicked is still running.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Uyarı"),
                          .text = QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz.")});
    s->filterClicked();
    EXPECT_EQ(data().taksit().filter(), filterBefore);
    EXPECT_EQ(keys(), (std::vector<double>{a, b}));
}

// Covers the instalment rows: the payment states, the row criteria, the totals, an empty result
// and the condition in which the shared view is left on closing.
TEST_F(InstalmentReports, TheMovementReportListsInstalmentRowsByPaymentStateAndTotalsThem)
{
    const double p1 = addPlan({.customer = "Ali Veli", .sale = true});
    const double p2 = addPlan({.customer = "Berk Su", .sale = false, .currency = "USD"});
    // The three TL rows are one of each payment state, due at the ends of three successive months,
    // so state and due date can each pick them apart.
    const double paid = addRow({.plan = p1, .amount = 100, .paid = 100, .due = QDate(2024, 1, 31)});
    const double partly = addRow({.plan = p1, .amount = 100, .paid = 40, .due = QDate(2024, 2, 29)});
    const double unpaid = addRow({.plan = p1, .amount = 100.25, .due = QDate(2024, 3, 31)});
    const double usd =
        addRow({.plan = p2, .sale = false, .currency = "USD", .amount = 70, .paid = 20, .due = QDate(2024, 2, 1)});
    addRow({.plan = p1, .amount = 140, .payment = true}); // a payment row: never listed
    auto s = open<instalments::Trt_hrk_F>();
    auto keys = [&] {
        std::vector<double> out;
        for (const QVariant& v : s->listedKeys("AUTO_THRKT_NO"))
            out.push_back(v.toDouble());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(keys(), (std::vector<double>{paid, partly, unpaid, usd}));
    // TL sales are 100 + 100 + 100.25 = 300.25 with 100 + 40 paid, leaving 160.25; the payment
    // row's 140 is not added to the total. Unlike the plan list, this report writes 0 and not a
    // blank for the remaining amount of a side without rows.
    expectTotals(data().rt_hrkt(), {{"TL", 300.25, 140, 160.25, 0, 0, 0}, {"USD", 0, 0, 0, 70, 20, 50}});

    // Pairs what is typed with what the combo shows after filtering. "eksik Ödemeler" differs from
    // its item by a plain e and is matched and corrected. "EKSİK ÖDEMELER" contains İ and Ö, is
    // not recognised, and is emptied, so it lists the same four rows as no state at all.
    const struct {
        const char* typed;
        const char* shown;
        std::vector<double> want;
    } states[] = {
        {"Ödenenler", "Ödenenler", {paid}},
        {"Ödenenler ve Eksik Ödemeler", "Ödenenler ve Eksik Ödemeler", {paid, partly, usd}},
        {"EKSİK ÖDEMELER", "", {paid, partly, unpaid, usd}}, // only a to z change case: not an item
        {"eksik Ödemeler", "Eksik Ödemeler", {partly, usd}},
        {"Eksik Ödemeler ve Ödenmeyenler", "Eksik Ödemeler ve Ödenmeyenler", {partly, unpaid, usd}},
        {"Ödenmeyenler", "Ödenmeyenler", {unpaid}},
        {"", "", {paid, partly, unpaid, usd}},
    };
    // The form is not cleared between rounds: the state is the one criterion in use, and each
    // round replaces it. The last round, with an empty text, returns to the full list.
    for (const auto& st : states) {
        SCOPED_TRACE(st.typed);
        s->combo("ComboBox_odeme_durumu")->setEditText(QString::fromUtf8(st.typed));
        s->filterClicked();
        EXPECT_EQ(keys(), st.want);
        EXPECT_EQ(s->combo("ComboBox_odeme_durumu")->currentText(), QString::fromUtf8(st.shown));
    }

    // Criteria of the rows: the plan, the due dates, the side.
    s->showAll();
    s->edit("Edit_taksitno")->setText(QString::number(p1));
    // Just the start of the range is set, so it is open towards later dates. The row due on 31
    // January drops out, and the USD row is excluded by its plan.
    s->edit("Edit_taksit_tarihi")->setText("01.02.2024");
    s->filterClicked();
    EXPECT_EQ(keys(), (std::vector<double>{partly, unpaid}));
    // Totals follow the filter: 100 + 100.25 = 200.25 with 40 paid, and no USD row any more.
    expectTotals(data().rt_hrkt(), {{"TL", 200.25, 40, 160.25, 0, 0, 0}});

    // Nothing matches: one own-currency row of zeros, the row buttons off.
    s->edit("Edit_taksitno")->setText("99999");
    s->filterClicked();
    EXPECT_TRUE(keys().empty());
    expectTotals(data().rt_hrkt(), {{"TL", 0, 0, 0, 0, 0, 0}});
    // The print button is among those switched off here; the guarantor report keeps its print on
    // for an empty list.
    for (QPushButton* b :
         {s->planButton(), s->accountButton(), s->guarantorButton(), s->exportButton(), s->printButton()})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();

    // Closing leaves the view listing instalment rows only, in key order, unfiltered by text.
    s->close();
    // The view outlives the screen and is used by others, so the criteria and sort order have to
    // be gone after closing while the exclusion of payment rows remains.
    db::Table& v = data().t_hrkt3();
    EXPECT_TRUE(v.filter().isEmpty());
    EXPECT_TRUE(v.indexName().isEmpty());
    EXPECT_EQ(v.recordCount(), 4) << "the payment row stays out";
}

// The preset sets two criteria, the state and the end of the due dates, and runs whenever the
// window becomes active. This test follows it through opening, a user's changes, a card on top, a
// refusal, a print and closing.
TEST_F(InstalmentReports, TheUnpaidPresetIsAppliedAgainAtEveryActivation)
{
    const double p = addPlan({.customer = "Ali Veli", .sale = true, .carino = 1});
    // Rows are dated relative to the current day because the preset's range ends today. One row
    // lies three days back, one exactly on the limit, one a month ahead, and one is old but fully
    // paid.
    const QDate today = QDate::currentDate();
    const double due = addRow({.plan = p, .amount = 100, .paid = 40, .due = today.addDays(-3)});
    const double unpaid = addRow({.plan = p, .amount = 100, .due = today});
    addRow({.plan = p, .amount = 100, .due = today.addMonths(1)}); // not yet due
    const double paid = addRow({.plan = p, .amount = 100, .paid = 100, .due = today.addDays(-40)});
    const double carino = addAccount(QStringLiteral("Ali"), QStringLiteral("Veli"));
    // Gives each row the same account, so the account number typed later keeps the same rows
    // listed and the key checks do not change because of it.
    db::Query(program.companyDatabase(), QStringLiteral("UPDATE t_hrkt SET CARINO = %1").arg(carino)).exec();

    // Open-empty on: the preset still fills the list.
    {
        db::Table& settings = data().i_ayar();
        settings.edit();
        settings.fieldByName("LOGICAL12").setAsBoolean(true);
        settings.post();
    }
    int cards = 0;
    InstalmentReport::Hooks hooks;
    // Stands in for the account card with a real modal dialog that accepts itself after 50 ms.
    // Opening and closing it takes the activation from the report and gives it back, which is what
    // triggers the preset again. The counter proves that the button reached the hook.
    hooks.accountCard = [&cards] {
        ++cards;
        QDialog card(QApplication::activeModalWidget());
        QTimer::singleShot(50, &card, &QDialog::accept);
        card.exec();
    };
    // The screen is built directly here because open has no way to ask for the unpaid listing, so
    // the refresh it would have done is called by hand.
    refreshViews();
    instalments::Trt_hrk_F s(data(), hooks, nullptr, instalments::Trt_hrk_F::Listing::Unpaid);
    // The window has to become active and not merely visible, and the short wait lets pending
    // events run, before the preset's result can be read.
    showActive(s);
    QTest::qWait(20);
    auto keys = [&] {
        std::vector<double> out;
        for (const QVariant& v : s.listedKeys("AUTO_THRKT_NO"))
            out.push_back(v.toDouble());
        std::sort(out.begin(), out.end());
        return out;
    };
    const QString todayText = today.toString("dd.MM.yyyy");
    EXPECT_EQ(s.findChild<QLabel*>("Label_baslik")->text(), QStringLiteral("Ödenmeyenler Listesi"));
    EXPECT_EQ(s.combo("ComboBox_odeme_durumu")->currentText(), QStringLiteral("Eksik Ödemeler ve Ödenmeyenler"));
    EXPECT_EQ(s.rangeEnd("Edit_taksit_tarihi")->text(), todayText);
    // The part-paid row and the row due today are listed. The future row fails the date limit, the
    // old one fails the state.
    EXPECT_EQ(keys(), (std::vector<double>{due, unpaid}));

    // The user changes the state and types a criterion of his own, then opens and closes a card.
    s.combo("ComboBox_odeme_durumu")->setEditText("Ödenenler");
    // The date limit is removed as well, so that its return after the card shows the preset
    // writing both of its fields and not just the state.
    s.rangeEnd("Edit_taksit_tarihi")->clear();
    s.filterClicked();
    EXPECT_EQ(keys(), (std::vector<double>{paid}));
    // Typed but not filtered on, so the field holds a value the preset does not own when the
    // window is activated again.
    s.edit("Edit_carino")->setText(QString::number(carino));
    s.accountButton()->click();
    EXPECT_EQ(cards, 1);
    QTest::qWait(20);
    // Activates the report explicitly and waits for it, so the checks below do not depend on how
    // the window system hands focus back after the dialog.
    QApplication::setActiveWindow(&s);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&s));
    QTest::qWait(20);
    EXPECT_EQ(s.combo("ComboBox_odeme_durumu")->currentText(), QStringLiteral("Eksik Ödemeler ve Ödenmeyenler"));
    EXPECT_EQ(s.rangeEnd("Edit_taksit_tarihi")->text(), todayText);
    EXPECT_EQ(s.edit("Edit_carino")->text(), QString::number(carino)) << "the user's own criterion stays";
    // Back from the paid row to the two unpaid ones without a click on the filter: the activation
    // itself ran it.
    EXPECT_EQ(keys(), (std::vector<double>{due, unpaid}));

    // Too many criteria under the preset: refused once with the message; the activation that the
    // message's closing brings does not run the preset again, the next one does.
    for (const char* name : {"Edit_thrkt_kodu", "Edit_evrakno", "Edit_ozkod1", "Edit_ozkod2"})
        s.edit(name)->setText(QString(20, QLatin1Char('Q')));
    // The payment state is left out of the overfilled fields because the preset writes that combo
    // itself.
    for (const char* name : {"ComboBox_grubu", "ComboBox_carigrubu", "ComboBox_para_birimi", "ComboBox_isl_tur"})
        s.combo(name)->setEditText(QString(15, QLatin1Char('W')));
    const ui::Expect tooMany{.title = QStringLiteral("Uyarı"),
                             .text = QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz.")};
    // One expected message for three activations: the first runs the preset and is refused, the
    // second is passed over, and the third runs it again, which is why a further message is
    // announced before it.
    boxes->expectMessage(ui::Answer::Ok, tooMany);
    // A single event object serves all three sends, since sendEvent delivers at once and does not
    // take ownership. Sending it directly makes the number of activations exact, which real window
    // changes would not.
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(&s, &activation);
    QApplication::sendEvent(&s, &activation); // the message closed: nothing asked
    boxes->expectMessage(ui::Answer::Ok, tooMany);
    QApplication::sendEvent(&s, &activation);
    EXPECT_EQ(keys(), (std::vector<double>{due, unpaid})) << "the list stays";
    // Clears the overfilled form and applies the preset by a direct call, so that the print below
    // has the unpaid rows to show.
    s.showAll();
    s.applyUnpaidPreset();

    // The print keeps the report's own title.
    const QString pdf = pdfOf([&](const auto& out) { s.printTo(out); });
    // The window's caption was changed to "Ödenmeyenler Listesi" for this listing; the printed
    // heading must not follow it. The spreadsheet, in contrast, takes the caption shown.
    EXPECT_TRUE(pdf.contains(QStringLiteral("TAKSİT HAREKET RAPORU"))) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains(QStringLiteral("Ödenmeyenler Listesi")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Taksitli Satışlarda")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Taksitli Alışlarda")));
    // Either the state's words or the remaining total is enough: 60 left on the part-paid row and
    // 100 on the unpaid one make 160,00.
    EXPECT_TRUE(pdf.contains(QStringLiteral("Eksik Ödeme")) || pdf.contains(QStringLiteral("160,00")));
    s.close();
    EXPECT_FALSE(s.unpaidList()) << "the preset ends with the showing";
}

// The guarantor report reads plans through a view of its own, taksit_2. The test puts a filter on
// the instalment list's table first and checks that neither side disturbs the other.
TEST_F(InstalmentReports, TheGuarantorReportListsAndPrintsItsOwnPlansLeavingTheInstalmentListsAlone)
{
    const double g = addAccount(QStringLiteral("Şule"), QStringLiteral("Kaya"));
    const double a =
        addPlan({.customer = "Ali Veli", .total = 120, .code = "K1", .guarantor = "Şule Kaya", .kefilno = g});
    // This plan has no guarantor account, just a name in capitals that starts the same way. It can
    // be found by name alone, which shows that the criterion does not go through the account
    // number.
    const double b = addPlan({.customer = "Berk Su", .total = 340, .code = "K2", .guarantor = "ŞULE KAYA KIZI"});
    const double c = addPlan({.customer = "Cem Ak", .total = 560, .code = "K3", .guarantor = "D'Angelo Kaya"});
    addPlan({.customer = "Dilek Ay", .total = 780, .code = "K4", .guarantor = "Deniz Kaya"});
    // The instalment list's plans stand filtered on one plan.
    db::Table& plans = data().taksit();
    plans.refresh();
    // If the report read from this table, it would list one plan instead of four.
    plans.setFilter(QStringLiteral("TAKSITKODU='K3'"));
    plans.setFiltered(true);

    InstalmentReport::Hooks hooks;
    // Replaces the account search a user would work through: it moves the account table to the
    // prepared account and reports whether it was found. The screen then takes the name from that
    // record.
    hooks.accountFinder = [this, g] { return data().cari_2().locate("AUTO_CARINO", {g}); };
    auto s = open<instalments::Trt_kfl_F>(hooks);
    auto keys = [&] {
        std::vector<double> out;
        for (const QVariant& v : s->listedKeys("AUTO_TAKSIT_NO"))
            out.push_back(v.toDouble());
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(keys().size(), 4u);
    // A name picked with "..": every plan whose guarantor begins with it, in any case of the letters.
    s->hesapBul("Edit_kefiladi_soyadi", true);
    EXPECT_EQ(s->edit("Edit_kefiladi_soyadi")->text(), QStringLiteral("Şule Kaya"));
    s->filterClicked();
    // "Deniz Kaya" and "D'Angelo Kaya" share the surname but do not begin with "Şule Kaya", so a
    // match anywhere in the name would list too many plans.
    EXPECT_EQ(keys(), (std::vector<double>{a, b}));
    EXPECT_EQ(plans.filter(), QStringLiteral("TAKSITKODU='K3'")) << "the list's plans keep their filter";
    EXPECT_EQ(plans.recordCount(), 1);

    // The print is the list shown here.
    const QString pdf = pdfOf([&](const auto& out) { s->printTo(out); });
    for (const char* want : {"KEFİL RAPORU", "Ali Veli", "Berk Su", "Şule Kaya", "ŞULE KAYA KIZI", "Kefil Adı-Soyadı"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(want))) << want << "\n" << pdf.toStdString();
    // Absence matters here as much as presence: the print must cover the two filtered plans and
    // not the whole table.
    for (const char* other : {"Cem Ak", "Dilek Ay"})
        EXPECT_FALSE(pdf.contains(QString::fromUtf8(other))) << other;

    // A quote typed in a name is a plain value.
    s->showAll();
    // A typed beginning is enough, without the surname, and the quote must reach the comparison
    // intact.
    s->edit("Edit_kefiladi_soyadi")->setText("D'Angelo");
    s->filterClicked();
    EXPECT_EQ(keys(), (std::vector<double>{c}));
    // Nothing listed: the row buttons and the export off, the print still offered.
    s->edit("Edit_kefiladi_soyadi")->setText("Yok");
    s->filterClicked();
    EXPECT_TRUE(keys().empty());
    for (QPushButton* b : {s->planButton(), s->accountButton(), s->guarantorButton(), s->exportButton()})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_TRUE(s->printButton()->isEnabled());
    s->close();
    // Closing leaves the report's own view without text and switched off as a filter, so the next
    // user of the view sees the whole table.
    EXPECT_TRUE(data().taksit_2().filter().isEmpty());
    EXPECT_FALSE(data().taksit_2().isFiltered());
}

// Reads the plan list's print for its heading, its amounts in Turkish notation and the order of
// its rows.
TEST_F(InstalmentReports, TheListPrintsItsPlansInOrderAndTheFourSumsPerCurrency)
{
    // The plans are inserted February, January, March, so neither the insertion order nor the plan
    // number gives the expected January, February, March.
    addPlan({.customer = "Ömer Çelik", .sale = true, .total = 1000, .paid = 400, .date = QDate(2024, 2, 1)});
    addPlan({.customer = "Ayşe Şen",
             .sale = true,
             .currency = "USD",
             .total = 300,
             .paid = 100,
             .date = QDate(2024, 1, 1)});
    addPlan({.customer = "İpek Işık", .sale = false, .total = 500, .paid = 125.5, .date = QDate(2024, 3, 1)});
    auto s = open<instalments::Trt_lst_F>();
    const QString pdf = pdfOf([&](const auto& out) { s->printTo(out); });
    for (const char* want : {"TAKSİT LİSTESİ", "Ömer Çelik", "Ayşe Şen", "İpek Işık", "Satış_Toplam Taksitlenen",
                             "Alış_Toplam Ödenen", "1.000,00", "125,50", "USD"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(want))) << want << "\n" << pdf.toStdString();
    // In the list's order (the operation date).
    EXPECT_LT(pdf.indexOf("Ayşe Şen"), pdf.indexOf("Ömer Çelik"));
    // indexOf gives -1 for a missing name, which would count as first. The loop above has already
    // checked that the three names are present.
    EXPECT_LT(pdf.indexOf("Ömer Çelik"), pdf.indexOf("İpek Işık"));
    // The remaining amounts are not printed: 600 (TL sales) and 374,50 (TL purchases) appear only as
    // the plans' own remaining column, once each.
    EXPECT_EQ(pdf.count(QStringLiteral("374,50")), 1);
}

// Exports the unpaid listing and reads the workbook back, checking the position of title,
// headings, rows, gap and totals.
TEST_F(InstalmentReports, TheSpreadsheetHasTheListAndItsTotalsUnderTheTitleShown)
{
    const double p = addPlan({.customer = "Şükrü Işık", .sale = true});
    // Two of the three rows pass the preset; the third is overdue by date but paid in full. Its 70
    // would show up in each sum below if it slipped through.
    addRow({.plan = p, .amount = 100, .paid = 40, .due = QDate::currentDate().addDays(-1), .customer = "Şükrü Işık"});
    addRow({.plan = p, .amount = 250.5, .due = QDate::currentDate(), .customer = "Şükrü Işık"});
    addRow({.plan = p, .amount = 70, .paid = 70, .due = QDate::currentDate().addDays(-9), .customer = "Şükrü Işık"});
    refreshViews();
    instalments::Trt_hrk_F s(data(), {}, nullptr, instalments::Trt_hrk_F::Listing::Unpaid);
    showActive(s);
    QTest::qWait(20);
    ASSERT_EQ(s.listedKeys("AUTO_THRKT_NO").size(), 2u);

    // Records the files that would be opened after an export instead of starting a spreadsheet
    // program. The scoped object has to live until exportList returns, since it holds the
    // replacement in place.
    kvtest::RecordingOpener opener;
    platform::ScopedFileOpener useOpener(opener);
    const QString path = layouts.filePath(QStringLiteral("odenmeyenler.xlsx"));
    boxes->expectSaveFile(path, {.title = QStringLiteral("Excel Dosyasını Kaydet")});
    s.exportList();
    ASSERT_EQ(opener.opened.size(), 1u);
    // The workbook is read by openpyxl, independently of the program's own writer. The script
    // returns nine rows of eight cells as JSON, with values JSON has no type for, such as dates,
    // turned into text.
    const testsupport::ToolResult r = testsupport::runPython(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps([[ws.cell(row, col).value for col in range(1, 9)] for row in range(1, 10)], default=str))
)"),
                                                             {path});
    ASSERT_TRUE(r.ok()) << r.describe(QStringLiteral("python3")).toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(r.out).array();
    // Takes spreadsheet positions, which start at 1, and maps them to the JSON arrays, which start
    // at 0: cell(4, 2) reads the second value of the fourth row.
    auto cell = [&](int row, int col) { return rows.at(row - 1).toArray().at(col - 1).toVariant(); };
    EXPECT_EQ(cell(1, 1).toString(), QStringLiteral("Ödenmeyenler Listesi"));
    // Some headings begin with a blank as a margin, so the text is trimmed before comparing.
    EXPECT_EQ(cell(3, 1).toString().trimmed(), QStringLiteral("Taksit Tarihi"));
    EXPECT_EQ(cell(4, 2).toString(), QStringLiteral("Şükrü Işık"));
    // The two amounts, 100 and 250.5, are checked as a sum, so this line does not depend on which
    // row comes first.
    EXPECT_DOUBLE_EQ(cell(4, 3).toDouble() + cell(5, 3).toDouble(), 350.5);
    // One empty row, the totals' titles, the own-currency row.
    EXPECT_TRUE(cell(6, 1).isNull());
    EXPECT_EQ(cell(7, 1).toString(), QStringLiteral("Hesap"));
    EXPECT_EQ(cell(7, 2).toString(), QStringLiteral("Taksitli Satış Toplamı"));
    EXPECT_EQ(cell(8, 1).toString(), QStringLiteral("TL"));
    // The totals repeat the list: 350.5 in instalments, 40 paid, 310.5 left.
    EXPECT_DOUBLE_EQ(cell(8, 2).toDouble(), 350.5);
    EXPECT_DOUBLE_EQ(cell(8, 3).toDouble(), 40);
    EXPECT_DOUBLE_EQ(cell(8, 4).toDouble(), 310.5);
    s.close();
}

// The movement report's print and sheet over instalments in TL, USD and EUR: the columns under
// their headings, each amount beside its currency, the sales and purchase totals per currency.
TEST_F(InstalmentReports, TheMovementReportPrintsAndExportsEachAmountWithItsCurrency)
{
    const double tl = addPlan({.customer = "Ömer Çelik", .sale = true});
    const double usd = addPlan({.customer = "Ayşe Şen", .sale = true, .currency = "USD"});
    const double eur = addPlan({.customer = "İpek Işık", .sale = false, .currency = "EUR"});
    // The rows are inserted in order of their due dates and differ in each amount, so an amount
    // printed beside the wrong currency or customer cannot match by chance.
    addRow({.plan = tl, .amount = 1000, .paid = 400, .due = QDate(2024, 1, 15), .customer = "Ömer Çelik"});
    addRow({.plan = usd,
            .currency = "USD",
            .amount = 300,
            .paid = 100,
            .due = QDate(2024, 1, 20),
            .customer = "Ayşe Şen"});
    addRow({.plan = tl, .amount = 250.5, .due = QDate(2024, 2, 15), .customer = "Ömer Çelik"});
    addRow({.plan = eur,
            .sale = false,
            .currency = "EUR",
            .amount = 500,
            .paid = 125.5,
            .due = QDate(2024, 3, 1),
            .customer = "İpek Işık"});
    auto s = open<instalments::Trt_hrk_F>();

    // One expected row in two forms: the text as printed, with point and comma, and the number as
    // stored in the sheet. One table then serves both outputs.
    struct Row {
        const char* due;
        const char* side;
        const char* customer;
        const char* amount; // as printed
        const char* paid;
        const char* left;
        const char* symbol;
        const char* state;
        double amountValue, paidValue, leftValue;
    };
    const Row rows[] = {
        {"15.01.2024", "Satış", "Ömer Çelik", "1.000,00", "400,00", "600,00", "TL", "Eksik Ödeme", 1000, 400, 600},
        {"20.01.2024", "Satış", "Ayşe Şen", "300,00", "100,00", "200,00", "USD", "Eksik Ödeme", 300, 100, 200},
        {"15.02.2024", "Satış", "Ömer Çelik", "250,50", "0,00", "250,50", "TL", "Ödenmedi", 250.5, 0, 250.5},
        {"01.03.2024", "Alış", "İpek Işık", "500,00", "125,50", "374,50", "EUR", "Eksik Ödeme", 500, 125.5, 374.5},
    };
    // The sums are a regular expression because the gaps between printed columns vary, so the
    // points of the thousands are escaped. The sheet's six values cover both sides, with zeros for
    // the side without instalments.
    struct Total {
        const char* symbol;
        const char* kind; // the printed side
        const char* sums; // the three printed amounts, in a row
        double values[6]; // the sheet: sales, paid, left, purchases, paid, left
    };
    // TL joins two rows: 1000 + 250.5 = 1250.5, 400 + 0 = 400 and 600 + 250.5 = 850.5. The others
    // have one row each and repeat it.
    const Total totals[] = {
        {"TL", "Taksitli Satışlarda", R"(1\.250,50\s+400,00\s+850,50)", {1250.5, 400, 850.5, 0, 0, 0}},
        {"USD", "Taksitli Satışlarda", R"(300,00\s+100,00\s+200,00)", {300, 100, 200, 0, 0, 0}},
        {"EUR", "Taksitli Alışlarda", R"(500,00\s+125,50\s+374,50)", {0, 0, 0, 500, 125.5, 374.5}},
    };

    const QString pdf = layouts.filePath(QStringLiteral("taksit_hareket.pdf"));
    s->printTo([&](report::Report& r) { report::exportPdf(r, pdf); });
    const testsupport::PrintedLines printed = testsupport::printedLines(pdf);
    ASSERT_TRUE(printed.error.isEmpty()) << printed.error.toStdString();
    // The position of the heading line anchors the checks that follow. A heading missing from the
    // line ends the test here, since no later position would mean anything.
    const qsizetype heads =
        printed.find({QStringLiteral("T.Tarihi"), QStringLiteral("Türü"), QStringLiteral("Cari Adı-Soyadı"),
                      QStringLiteral("Taksit Tutarı"), QStringLiteral("Ödenen"), QStringLiteral("Kalan"),
                      QStringLiteral("Açıklama")});
    ASSERT_GE(heads, 0) << printed.dump();
    // The search starts below the column headings, and the captions found mark where the list ends
    // and the totals begin.
    const qsizetype captions =
        printed.find({QStringLiteral("Hesap"), QStringLiteral("Hesap Türü"), QStringLiteral("Toplam Taksitlenen Tutar"),
                      QStringLiteral("Toplam Ödenen Tutar"), QStringLiteral("Toplam Kalan Tutar")},
                     heads + 1);
    ASSERT_GT(captions, heads) << printed.dump();
    qsizetype at = heads;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.due);
        // Each search starts on the line after the last match, which enforces the order by due
        // date. The blank after the remaining amount and before the symbol makes the currency a
        // separate word and not the end of another one.
        at = printed.find({QLatin1String(r.due), QString::fromUtf8(r.side), QString::fromUtf8(r.customer),
                           QString::fromUtf8(r.amount), QString::fromUtf8(r.paid),
                           QString::fromUtf8(r.left) + QLatin1Char(' '), QLatin1Char(' ') + QLatin1String(r.symbol)},
                          at + 1);
        EXPECT_GT(at, heads) << printed.dump();
        EXPECT_LT(at, captions);
    }
    // Each currency's block: its symbol, then its side's sums on the line of the side's words.
    at = captions;
    for (const Total& t : totals) {
        SCOPED_TRACE(t.symbol);
        const qsizetype symbol = printed.find({QLatin1Char(' ') + QLatin1String(t.symbol)}, at + 1);
        ASSERT_GT(symbol, captions) << printed.dump();
        // The symbol and its sums may be printed on different lines, so the symbol's line and the
        // three below it are looked at. Side and amounts must stand on the same line, or a sales
        // sum could be taken for a purchase sum.
        qsizetype sums = -1;
        for (qsizetype i = symbol; i < printed.lines.size() && i <= symbol + 3 && sums < 0; ++i)
            if (printed.lines[i].contains(QString::fromUtf8(t.kind))
                && printed.lines[i].contains(QRegularExpression(QString::fromUtf8(t.sums))))
                sums = i;
        EXPECT_GE(sums, symbol) << printed.dump();
        // The next currency is searched below this symbol, so the blocks must come in the order
        // TL, USD, EUR.
        at = symbol;
    }

    RecordingOpener opener;
    platform::ScopedFileOpener useOpener(opener);
    const QString path = layouts.filePath(QStringLiteral("taksit_hareket.xlsx"));
    boxes->expectSaveFile(path, {.title = QStringLiteral("Excel Dosyasını Kaydet")});
    s->exportList();
    ASSERT_EQ(opener.opened.size(), 1u);
    // Reads one column more than the 21 headings, so that an extra column would be seen. The rows
    // are: title in 1, headings in 3, list in 4 to 7, a gap in 8, totals' headings in 9 and totals
    // in 10 to 12.
    const testsupport::SheetCells sheet = testsupport::sheetCells(path, 14, 22);
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("TAKSİT HAREKET RAPORU"));
    // Compared without trimming, so the leading blanks in some of these headings are part of the
    // expected text.
    const QStringList headings = {
        QStringLiteral(" Taksit Tarihi"), QStringLiteral(" Cari Adı Soyadı"), QStringLiteral("Taksitlenen Tutar"),
        QStringLiteral("P.Birimi"),       QStringLiteral("T.Türü"),           QStringLiteral("Ö.Durumu"),
        QStringLiteral("Ödenen Tutar"),   QStringLiteral("Kalan Tutar"),      QStringLiteral("İşlem Türü"),
        QStringLiteral("Evrak No"),       QStringLiteral("Açıklama"),         QStringLiteral(" Kefil Adı Soyadı"),
        QStringLiteral("İşlem Tarihi"),   QStringLiteral("İşlem Saati"),      QStringLiteral("Cari Kodu"),
        QStringLiteral("Cari Grubu"),     QStringLiteral("Kefil Kodu"),       QStringLiteral("Kefil Grubu"),
        QStringLiteral("T.No"),           QStringLiteral("TH.Kodu"),          QStringLiteral("Th.No"),
    };
    for (int c = 1; c <= headings.size(); ++c)
        EXPECT_EQ(sheet.text(3, c), headings.at(c - 1)) << "column " << c;
    EXPECT_TRUE(sheet.at(3, headings.size() + 1).isNull());
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.due);
        const int row = 4 + i;
        EXPECT_EQ(sheet.text(row, 2), QString::fromUtf8(r.customer));
        EXPECT_DOUBLE_EQ(sheet.at(row, 3).toDouble(), r.amountValue);
        EXPECT_EQ(sheet.text(row, 4), QLatin1String(r.symbol));
        EXPECT_EQ(sheet.text(row, 5), QString::fromUtf8(r.side));
        EXPECT_EQ(sheet.text(row, 6), QString::fromUtf8(r.state));
        EXPECT_DOUBLE_EQ(sheet.at(row, 7).toDouble(), r.paidValue);
        EXPECT_DOUBLE_EQ(sheet.at(row, 8).toDouble(), r.leftValue);
    }
    EXPECT_TRUE(sheet.at(8, 1).isNull());
    // "Hesap" heads the first and the last column, because the symbol is written at both ends of
    // each totals row.
    const QStringList totalHeadings = {QStringLiteral("Hesap"),
                                       QStringLiteral("Taksitli Satış Toplamı"),
                                       QStringLiteral("Satış Ödemeleri Toplamı"),
                                       QStringLiteral("Satışlardan Kalan Toplamı"),
                                       QStringLiteral("Taksitli Alış Toplamı"),
                                       QStringLiteral("Alış Ödemeleri Toplamı"),
                                       QStringLiteral("Alışlardan Kalan Toplamı"),
                                       QStringLiteral("Hesap")};
    for (int c = 1; c <= totalHeadings.size(); ++c)
        EXPECT_EQ(sheet.text(9, c), totalHeadings.at(c - 1)) << "column " << c;
    for (int i = 0; i < int(std::size(totals)); ++i) {
        const Total& t = totals[i];
        SCOPED_TRACE(t.symbol);
        EXPECT_EQ(sheet.text(10 + i, 1), QLatin1String(t.symbol));
        // The six values lie in columns 2 to 7, in the order of the headings: sales, paid, left,
        // then the same for purchases.
        for (int k = 0; k < 6; ++k)
            EXPECT_DOUBLE_EQ(sheet.at(10 + i, 2 + k).toDouble(), t.values[k]) << "column " << 2 + k;
        EXPECT_EQ(sheet.text(10 + i, 8), QLatin1String(t.symbol));
    }
}

// The guarantor report's print and sheet over plans in TL, USD and EUR: each plan's sums beside its
// currency, the grid's columns under their headings, no totals.
TEST_F(InstalmentReports, TheGuarantorReportPrintsAndExportsEachPlanWithItsCurrency)
{
    // Unlike the movement report's test, plans alone are enough here: the sums come from the plan
    // records and no instalment rows are written.
    addPlan({.customer = "Ömer Çelik",
             .sale = true,
             .total = 1000,
             .paid = 400,
             .guarantor = "Şule Kaya",
             .date = QDate(2024, 1, 10)});
    addPlan({.customer = "Ayşe Şen",
             .sale = true,
             .currency = "USD",
             .total = 300,
             .paid = 100,
             .guarantor = "Deniz Ak",
             .date = QDate(2024, 1, 20)});
    addPlan({.customer = "İpek Işık",
             .sale = false,
             .currency = "EUR",
             .total = 1500.75,
             .paid = 125.5,
             .guarantor = "Gül Er",
             .date = QDate(2024, 2, 5)});
    auto s = open<instalments::Trt_kfl_F>();

    struct Plan {
        const char* date;
        const char* side;
        const char* customer;
        const char* guarantor;
        const char* total; // as printed
        const char* paid;
        const char* left;
        const char* symbol;
        double totalValue, paidValue, leftValue;
    };
    // The last plan checks thousands and decimals together: 1500.75 - 125.5 = 1375.25, printed as
    // 1.375,25.
    const Plan plans[] = {
        {"10.01.2024", "Satış", "Ömer Çelik", "Şule Kaya", "1.000,00", "400,00", "600,00", "TL", 1000, 400, 600},
        {"20.01.2024", "Satış", "Ayşe Şen", "Deniz Ak", "300,00", "100,00", "200,00", "USD", 300, 100, 200},
        {"05.02.2024", "Alış", "İpek Işık", "Gül Er", "1.500,75", "125,50", "1.375,25", "EUR", 1500.75, 125.5, 1375.25},
    };

    const QString pdf = layouts.filePath(QStringLiteral("kefil.pdf"));
    s->printTo([&](report::Report& r) { report::exportPdf(r, pdf); });
    const testsupport::PrintedLines printed = testsupport::printedLines(pdf);
    ASSERT_TRUE(printed.error.isEmpty()) << printed.error.toStdString();
    const qsizetype heads =
        printed.find({QStringLiteral("İşl.Tarihi"), QStringLiteral("T.Türü"), QStringLiteral("Cari Adı-Soyadı"),
                      QStringLiteral("Kefil Adı-Soyadı"), QStringLiteral("Topl.Taksitlenen"),
                      QStringLiteral("Topl. Ödenen"), QStringLiteral("Topl. Kalan")});
    ASSERT_GE(heads, 0) << printed.dump();
    qsizetype at = heads;
    for (const Plan& p : plans) {
        SCOPED_TRACE(p.date);
        // Customer and guarantor are looked for on the same line as the sums and the currency, and
        // each match must lie below the previous one, in order of the operation date.
        at = printed.find({QLatin1String(p.date), QString::fromUtf8(p.side), QString::fromUtf8(p.customer),
                           QString::fromUtf8(p.guarantor), QString::fromUtf8(p.total), QString::fromUtf8(p.paid),
                           QString::fromUtf8(p.left) + QLatin1Char(' '), QLatin1Char(' ') + QLatin1String(p.symbol)},
                          at + 1);
        EXPECT_GT(at, heads) << printed.dump();
    }

    RecordingOpener opener;
    platform::ScopedFileOpener useOpener(opener);
    const QString path = layouts.filePath(QStringLiteral("kefil.xlsx"));
    boxes->expectSaveFile(path, {.title = QStringLiteral("Excel Dosyasını Kaydet")});
    s->exportList();
    ASSERT_EQ(opener.opened.size(), 1u);
    // 28 columns are one more than the 27 headings, and 12 rows reach past the three plans in rows
    // 4 to 6, so an added column or a totals block below the list would be found.
    const testsupport::SheetCells sheet = testsupport::sheetCells(path, 12, 28);
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("KEFİL RAPORU"));
    const QStringList headings = {
        QStringLiteral(" İşlem Tarihi"),
        QStringLiteral(" İşlem Saati"),
        QStringLiteral(" Cari Adı Soyadı"),
        QStringLiteral(" Kefil Adı Soyadı"),
        QStringLiteral(" Topl.Taksitlenen Tutar"),
        QStringLiteral(" P.Birimi"),
        QStringLiteral(" Tkst.Türü"),
        QStringLiteral(" Topl.Ödenen Tutar"),
        QStringLiteral(" Topl.Kalan Tutar"),
        QStringLiteral(" Tak.Adedi"),
        QStringLiteral(" İşlem Türü"),
        QStringLiteral(" Evrak No"),
        QStringLiteral("Özel Kod 1"),
        QStringLiteral("Özel Kod 2"),
        QStringLiteral("Tkst.Grubu"),
        QStringLiteral("Cari Kodu"),
        QStringLiteral("Cari Ev Tel"),
        QStringLiteral("Cari İş Tel"),
        QStringLiteral("Kefil Kodu"),
        QStringLiteral("Kefil Ev Tel"),
        QStringLiteral("Kefil İş Tel"),
        QStringLiteral("Teslimat Durumu"),
        QStringLiteral("Teslimat Tarihi"),
        QStringLiteral("Genel Açıklama"),
        QStringLiteral("Taksit Açıklaması"),
        QStringLiteral(" Tkst.Kodu"),
        QStringLiteral("T.No"),
    };
    for (int c = 1; c <= headings.size(); ++c)
        EXPECT_EQ(sheet.text(3, c), headings.at(c - 1)) << "column " << c;
    EXPECT_TRUE(sheet.at(3, headings.size() + 1).isNull());
    for (int i = 0; i < int(std::size(plans)); ++i) {
        const Plan& p = plans[i];
        SCOPED_TRACE(p.date);
        const int row = 4 + i;
        EXPECT_EQ(sheet.text(row, 3), QString::fromUtf8(p.customer));
        // The guarantor has a column beside the customer's, and each plan has a different name in
        // both, so swapped columns would fail.
        EXPECT_EQ(sheet.text(row, 4), QString::fromUtf8(p.guarantor));
        EXPECT_DOUBLE_EQ(sheet.at(row, 5).toDouble(), p.totalValue);
        EXPECT_EQ(sheet.text(row, 6), QLatin1String(p.symbol));
        EXPECT_EQ(sheet.text(row, 7), QString::fromUtf8(p.side));
        EXPECT_DOUBLE_EQ(sheet.at(row, 8).toDouble(), p.paidValue);
        EXPECT_DOUBLE_EQ(sheet.at(row, 9).toDouble(), p.leftValue);
    }
    // No totals below the list.
    for (int row = 4 + int(std::size(plans)); row <= 12; ++row)
        EXPECT_TRUE(sheet.at(row, 1).isNull()) << "row " << row;
}

// Covers the way in and the way out of the plan list: opened on a given plan, and handing the
// current plan over to the screen for its side.
TEST_F(InstalmentReports, TaksitHandsThePlanOverToItsSidesScreen)
{
    addPlan({.customer = "Ali Veli", .sale = true, .date = QDate(2024, 1, 1)});
    const double purchase = addPlan({.customer = "Berk Su", .sale = false, .date = QDate(2024, 2, 1)});
    // Handed over from an instalment screen: the list stands on that plan, also with open-empty on.
    db::Table& settings = data().i_ayar();
    settings.edit();
    settings.fieldByName("LOGICAL12").setAsBoolean(true);
    settings.post();
    // The two plans were inserted one after the other, so the purchase's number less one is the
    // sale's. The sale has the earlier date, and the list would otherwise stand on its last plan,
    // so finding it current shows that the request was followed.
    auto s = open<instalments::Trt_lst_F>({}, purchase - 1);
    EXPECT_EQ(s->handOff().code, core::InstalmentHandOff::None);
    EXPECT_TRUE(s->planButton()->isEnabled());
    EXPECT_DOUBLE_EQ(data().taksit().fieldByName("AUTO_TAKSIT_NO").asFloat(), purchase - 1);
    // Moves the shared plan table to the purchase; the button acts on the record that table stands
    // on. The click then closes the list and leaves the target screen's code and the plan number
    // for the caller to read.
    data().taksit().locate("AUTO_TAKSIT_NO", {purchase});
    s->planButton()->click();
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->handOff().code, core::InstalmentHandOff::InstalmentPurchase);
    EXPECT_DOUBLE_EQ(s->handOff().request.plan, purchase);
}

} // namespace
} // namespace kvtest
