// The cash book: which movements count and on which cash moment, the carry-over before the start,
// the totals per kind and currency and the running balances, through the screen Trk_hrk_F and its
// menu entries.

#include <QApplication>
#include <QRegularExpression>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QScrollBar>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "../support/xlsx_compare.h"
#include "accounts/account_flags.h"
#include "accounts/cash_book.h"
#include "accounts/forms/accounts_screens.h"
#include "accounts/forms/rk_hrk_U.h"
#include "accounts/forms/yk_hrkt_U.h"
#include "accounts/store.h"
#include "accounts_fixture.h"
#include "core/forms/Menu_U.h"
#include "core/startup/startup_services.h"
#include "db/table.h"
#include "report/band.h"
#include "report/elements.h"
#include "report/output.h"
#include "ui/db_grid.h"

namespace kvtest {
namespace {

// The tests drive the cash book end to end: add() stores movements for one account, open() shows a
// screen on the same data(), setRange() fills the start and end fields, and filterClicked()
// applies them. Results are then read from the screen's view() and totals(), from the temporary
// tables ch_tmp, cb_tmp2 and devir_ch_tmp, from the spreadsheet, or from the print. Movements and
// settings have to be stored before the screen opens or filters, because the listing is worked out
// at those moments. Apart from the menu test, which needs the real current date, dates hang on the
// fixed day D, so results don't depend on the day of the run.
const QDate D(2024, 5, 10);

// One movement to store. The defaults give a 100 TL cash row at noon on D, so a test names just
// what matters to it. The tests use designated initializers, which C++ accepts in declaration
// order only, so moving a field here breaks their calls.
struct Move {
    QString origin = QStringLiteral("C");
    QString kind = QStringLiteral("Nakit");
    bool collected = false;
    QDate date = D;
    QTime time = {12, 0};
    QDate due = {};
    QTime collectedAt = {};
    // Seen from the account, so the cash side is the opposite: false is money into the cash box
    // (cash debit, "Borç"), true is money out of it (cash credit, "Alacak").
    bool accountDebit = false; // TUTAR_TUR
    double amount = 100;
    QString symbol = QStringLiteral("TL");
    // Zero is a real value, meaning no own-currency amount, which is why the "not given" mark has
    // to be negative. Foreign rows must pass .own = 0 explicitly, or their foreign amount would be
    // stored as the own-currency amount too.
    double own = -1;    // KPB_TUTAR; -1: the amount
    double foreign = 0; // DOVIZ_TUTAR
    QString foreignSymbol = {};
    QString code = {}; // EVRAKNO
    QString name = {};  // CARIADISOYADI
    QString title = {}; // CARITICUNVANI
};

// Sets up one account for each test and offers the steps the tests share. The bases are built
// before the members and the members before the constructor body, so both the database of
// AccountsFixture and the temporary directory exist when the body uses them.
class CashBook : public ::testing::Test, public AccountsFixture {
protected:
    CashBook()
    {
        // Sends user settings in INI format to the temporary directory, so a run neither reads nor
        // changes the real ones. It stands first because QSettings applies a path to objects
        // created afterwards, not to existing ones.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path());
        account = addAccount(QStringLiteral("Kasa Deneme"));
    }

    // Movements written straight into the table: the cash book reads what is stored.
    qint64 add(const Move& m)
    {
        // The 17 columns, the 17 placeholders and the value list below are matched by position
        // alone. A new column needs its place in all three, at the same index.
        db::Query q(c_hrkt().database(),
                    QStringLiteral("INSERT INTO c_hrkt (CARINO, ISLENDIGI_YER, ISL_TUR, LOGICAL1, ISL_TRH, ISL_SAAT, "
                                   "VADE_TRH, TIME1, TUTAR_TUR, H_TUTAR, H_PARABIRIMI, KPB_TUTAR, DOVIZ_TUTAR, "
                                   "DOVIZ_SIMGE, EVRAKNO, CARIADISOYADI, CARITICUNVANI) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // An invalid date or time becomes NULL rather than an empty text, so a Move without a due
        // date is stored as having none.
        auto date = [](const QDate& d) { return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant(); };
        auto time = [](const QTime& t) {
            return t.isValid() ? QVariant(t.toString(QStringLiteral("HH:mm:ss"))) : QVariant();
        };
        // Binds in column order. A negative own is replaced by the amount: the default Move stores
        // 100 in both H_TUTAR and KPB_TUTAR, while .own = 0 stores 0. Empty texts for symbol of
        // the foreign amount, code, name and title go in as NULL.
        for (const QVariant& v :
             QVariantList{account, m.origin, m.kind, m.collected, date(m.date), time(m.time), date(m.due),
                          time(m.collectedAt), m.accountDebit, m.amount, m.symbol, m.own < 0 ? m.amount : m.own,
                          m.foreign, m.foreignSymbol.isEmpty() ? QVariant() : QVariant(m.foreignSymbol),
                          m.code.isEmpty() ? QVariant() : QVariant(m.code),
                          m.name.isEmpty() ? QVariant() : QVariant(m.name),
                          m.title.isEmpty() ? QVariant() : QVariant(m.title)})
            q.addBindValue(v);
        q.exec();
        // The key of the new row, with which a test can find this very movement again in the list
        // through AUTO_CHAREKETNO.
        return q.lastInsertId();
    }

    // Shows the screen without blocking, and with empty hooks. Several tests read the list
    // straight after this call, so opening must already produce a listing without filterClicked().
    // The caller owns the screen, which goes away with the pointer.
    std::unique_ptr<Trk_hrk_F> open()
    {
        auto s = std::make_unique<Trk_hrk_F>(data(), Trk_hrk_F::Hooks{});
        s->show();
        return s;
    }

    // Fills the fields without applying them; filterClicked() has to follow. All four are
    // overwritten, so omitted arguments clear what an earlier call left, which matters where one
    // screen serves several cases.
    static void setRange(Trk_hrk_F& s, const QString& d1, const QString& t1, const QString& d2 = {},
                         const QString& t2 = {})
    {
        s.edit(QStringLiteral("DateEdit_isltrh1"))->setText(d1);
        s.edit(QStringLiteral("MaskEdit_saat1"))->setText(t1);
        s.edit(QStringLiteral("DateEdit_isltrh2"))->setText(d2);
        s.edit(QStringLiteral("MaskEdit_saat2"))->setText(t2);
    }

    // Finds the group by currency and kind together, since one kind can occur in several
    // currencies. The result points into the vector passed in and is good only while that vector
    // stays unchanged. It is null when there is no such group, so callers assert before reading
    // it.
    static const accounts::CashGroup* group(const std::vector<accounts::CashGroup>& groups, const QString& symbol,
                                            const QString& kind)
    {
        for (const accounts::CashGroup& g : groups)
            if (g.symbol == symbol && g.kind == kind)
                return &g;
        return nullptr;
    }

    // Holds the redirected settings and the PDF of the print test. The directory is deleted with
    // the fixture.
    QTemporaryDir layouts;
    // The account number from addAccount(), bound to CARINO in each row that add() stores.
    double account = 0;
};

// Origin and kind decide together. F with Fatura (F1) and T with Taksit (T1) drop out, while F2
// and T2 share their origins but have another kind, and C1 has the kind Fatura but another origin.
// A filter on one column alone would lose some of these three.
TEST_F(CashBook, PostingRowsOfInvoicesAndInstalmentPlansAreNeverListed)
{
    add({.origin = QStringLiteral("F"), .kind = QStringLiteral("Fatura"), .code = QStringLiteral("F1")});
    add({.origin = QStringLiteral("F"), .kind = QStringLiteral("Nakit"), .code = QStringLiteral("F2")});
    add({.origin = QStringLiteral("T"), .kind = QStringLiteral("Taksit"), .code = QStringLiteral("T1")});
    add({.origin = QStringLiteral("T"), .kind = QStringLiteral("Banka"), .code = QStringLiteral("T2")});
    add({.origin = QStringLiteral("C"), .kind = QStringLiteral("Fatura"), .code = QStringLiteral("C1")});
    auto s = open();
    EXPECT_EQ(s->view().recordCount(), 3);
    QStringList codes;
    // Rows of the view count from 1.
    for (int row = 1; row <= 3; ++row)
        codes << s->view().valueAt(row, s->view().fieldByName(QStringLiteral("EVRAKNO")).index()).toString();
    // All movements have the same date and time, so their order in the list is no part of what is
    // tested; sorting takes it out of the comparison.
    codes.sort();
    EXPECT_EQ(codes, (QStringList{QStringLiteral("C1"), QStringLiteral("F2"), QStringLiteral("T2")}));
}

// A received cheque marked collected, due on D at 10:00, is cash on that moment in linked mode; in
// unlinked mode its transaction date (D - 5) decides.
TEST_F(CashBook, ACollectedChequeCountsAsCashOnItsDueMoment)
{
    // Its two moments lie on either side of the start day: the transaction on D - 5 at 08:00 and
    // the collection on D at 10:00. Which one counts therefore shows in whether the 70 is listed
    // or carried over.
    add({.kind = QStringLiteral("Çek"),
         .collected = true,
         .date = D.addDays(-5),
         .time = {8, 0},
         .due = D,
         .collectedAt = {10, 0},
         .amount = 70});
    // The counterpart that is not collected. It is placed by its transaction moment, D at 09:30,
    // and its 40 must never reach the "Nakit" group, although it adds to the number of listed
    // rows.
    add({.kind = QStringLiteral("Çek"),
         .collected = false,
         .date = D,
         .time = {9, 30},
         .due = D.addDays(30),
         .amount = 40});
    struct Case {
        const char* what;
        bool linked;
        QString startTime;
        int listed;
        double listedCash;  // cash debit of the "Nakit" group in the list total
        double carriedCash; // cash debit of the "Nakit" group carried over
    };
    // Linked from 09:00, both cheques (10:00 and 09:30) are listed, but cash is 70, not 110. From
    // 11:00 both lie before the start, so nothing is listed and 70 is carried. Unlinked, the
    // collected cheque counts on D - 5 and is carried, leaving the uncollected one listed with no
    // cash.
    const Case cases[] = {
        {"linked, from 09:00: listed as cash", true, QStringLiteral("09:00:00"), 2, 70, 0},
        {"linked, from 11:00: carried over", true, QStringLiteral("11:00:00"), 0, 0, 70},
        {"unlinked, from 09:00: its transaction date carries it", false, QStringLiteral("09:00:00"), 1, 0, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = open();
        s->linkedBox()->setChecked(c.linked);
        setRange(*s, D.toString(QStringLiteral("dd.MM.yyyy")), c.startTime);
        s->filterClicked();
        EXPECT_EQ(s->view().recordCount(), c.listed);
        const accounts::CashGroup* listed = group(s->totals().list, QStringLiteral("TL"), QStringLiteral("Nakit"));
        // The group has to exist even where the expected amount is 0, as in the second case with
        // its empty list. The same holds for the carry-over group in the first case.
        ASSERT_NE(listed, nullptr);
        EXPECT_DOUBLE_EQ(listed->debit, c.listedCash);
        const accounts::CashGroup* carried =
            group(s->totals().carryOver, QStringLiteral("TL"), QStringLiteral("Nakit"));
        ASSERT_NE(carried, nullptr);
        EXPECT_DOUBLE_EQ(carried->debit, c.carriedCash);
    }
}

// Date and time are compared as one moment. With the end at D 12:00, a (D 11:59) is in, b (D
// 12:01) is out, and c (D - 1, 23:00) is in although 23:00 is later than 12:00. Comparing the time
// by itself would drop c and leave one row. The linked box isn't touched, so the test relies on
// linked mode being on when the screen opens.
TEST_F(CashBook, LinkedEndMomentAcceptsEarlierDaysWhateverTheirTime)
{
    add({.date = D, .time = {11, 59}, .code = QStringLiteral("a")});
    add({.date = D, .time = {12, 1}, .code = QStringLiteral("b")});
    add({.date = D.addDays(-1), .time = {23, 0}, .code = QStringLiteral("c")});
    auto s = open();
    setRange(*s, {}, {}, D.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("12:00:00"));
    s->filterClicked();
    EXPECT_EQ(s->view().recordCount(), 2);
    // The count alone would not tell which movement was left out; b must be the missing one.
    EXPECT_FALSE(s->view().locate(QStringLiteral("EVRAKNO"), {QStringLiteral("b")}));
}

// Carry-over of 500 cash debit, then 200 cash credit listed: general 500 / 200 (300 BORÇ), list
// 0 / 200 (200 ALACAK), and the listed movement's running balance 300 "B" — shown, not stored.
TEST_F(CashBook, TotalsAtTheDayBoundaryCarryTheEarlierMovements)
{
    // The same flag that the print test sets for debit and credit apart. It is posted before the
    // screen opens, so the screen starts with it.
    db::Table& settings = data().i_ayar();
    settings.edit();
    settings.fieldByName(QStringLiteral("LOGICAL13")).setValue(true);
    settings.post();
    // The last second before the start day. The next movement stands at 00:00 of D itself, so the
    // pair pins the boundary: an empty start time means midnight, and a movement exactly on the
    // start belongs to the list, not to the carry-over.
    add({.date = D.addDays(-1), .time = {23, 59, 59}, .accountDebit = false, .amount = 500});
    const qint64 listed = add({.date = D, .time = {0, 0}, .accountDebit = true, .amount = 200});
    auto s = open();
    setRange(*s, D.toString(QStringLiteral("dd.MM.yyyy")), {});
    s->filterClicked();

    const accounts::CashGroup* general = group(s->totals().general, QStringLiteral("TL"), QStringLiteral("Nakit"));
    ASSERT_NE(general, nullptr);
    EXPECT_DOUBLE_EQ(general->debit, 500);
    EXPECT_DOUBLE_EQ(general->credit, 200);
    db::Table& ch = data().ch_tmp();
    ch.first();
    EXPECT_DOUBLE_EQ(ch.fieldByName(QStringLiteral("TOPLAMBAKIYE")).asFloat(), 300);
    EXPECT_EQ(ch.fieldByName(QStringLiteral("BAKIYETUR")).asString(), QStringLiteral("BORÇ"));
    db::Table& list = data().cb_tmp2();
    list.first();
    EXPECT_DOUBLE_EQ(list.fieldByName(QStringLiteral("TOPLAMBORC")).asFloat(), 0);
    // The balance is kept without a sign and BAKIYETUR names its side: 0 - 200 is stored as 200
    // with "ALACAK", not as -200.
    EXPECT_DOUBLE_EQ(list.fieldByName(QStringLiteral("TOPLAMBAKIYE")).asFloat(), 200);
    EXPECT_EQ(list.fieldByName(QStringLiteral("BAKIYETUR")).asString(), QStringLiteral("ALACAK"));
    EXPECT_EQ(list.fieldByName(QStringLiteral("ALPHA1")).asString(), QStringLiteral("Liste"));
    // One group, TL cash, was carried over, hence one row.
    EXPECT_EQ(data().devir_ch_tmp().recordCount(), 1);

    // Moves the view to the listed movement, so that the field reads below are taken from its row.
    ASSERT_TRUE(s->view().locate(QStringLiteral("AUTO_CHAREKETNO"), {listed}));
    EXPECT_DOUBLE_EQ(s->view().fieldByName(QStringLiteral("Calc_devir")).asFloat(), 300);
    EXPECT_EQ(s->view().fieldByName(QStringLiteral("Calc_devir_tur")).asString(), QStringLiteral("B"));
    EXPECT_EQ(s->view().fieldByName(QStringLiteral("KASA_TUTAR_TUR")).displayText(), QStringLiteral("Alacak"));
    EXPECT_DOUBLE_EQ(s->view().fieldByName(QStringLiteral("Calc_alacak_alani")).asFloat(), 200);
    // Nothing was written into the movement.
    EXPECT_TRUE(
        accounts::scalar(QStringLiteral("SELECT NUMBER1 FROM c_hrkt WHERE AUTO_CHAREKETNO = ?"), {listed}).isNull());
}

// Every total grid (carry-over, general total, list total) shows the row of every currency
// without scrolling, on a screen of 1280 x 1024 as of 1024 x 768.
TEST_F(CashBook, TheTotalGridsShowEveryCurrencysRowWithoutScrolling)
{
    // With the start on D, the carry-over holds TL 500 and USD 40, giving two rows. The list holds
    // TL, USD and EUR, giving three.
    add({.date = D.addDays(-1), .accountDebit = false, .amount = 500});
    add({.accountDebit = true, .amount = 200});
    for (const char* symbol : {"USD", "EUR"})
        add({.accountDebit = false,
             .amount = 30,
             .symbol = QString::fromLatin1(symbol),
             .own = 0,
             .foreign = 30,
             .foreignSymbol = QString::fromLatin1(symbol)});
    add({.date = D.addDays(-1),
         .accountDebit = false,
         .amount = 40,
         .symbol = QStringLiteral("USD"),
         .own = 0,
         .foreign = 40,
         .foreignSymbol = QStringLiteral("USD")});
    for (const QSize size : {QSize(1280, 1024), QSize(1024, 768)}) {
        SCOPED_TRACE(size.width());
        auto s = open();
        s->resize(size);
        setRange(*s, D.toString(QStringLiteral("dd.MM.yyyy")), {});
        s->filterClicked();
        // Lets the pending resize and layout events run; geometry measured before that could still
        // be the old one.
        QApplication::processEvents();
        for (const char* name : {"DBGrid_devir", "DBGrid_alttoplam", "DBGrid_liste"}) {
            SCOPED_TRACE(name);
            auto* grid = s->findChild<ui::DbGrid*>(QLatin1String(name));
            ASSERT_NE(grid, nullptr);
            const int rows = grid->model()->rowCount();
            // The std::string makes this a comparison of text. Two char pointers would be compared
            // by address.
            EXPECT_GE(rows, name == std::string("DBGrid_liste") ? 3 : 2);
            ASSERT_TRUE(grid->isVisible());
            // A maximum of 0 means there is nothing to scroll to. The next check measures in
            // pixels that the bottom edge of the last row lies inside the viewport, so a row that
            // is cut off fails as well.
            EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0) << rows << " rows";
            EXPECT_LE(grid->rowViewportPosition(rows - 1) + grid->rowHeight(rows - 1), grid->viewport()->height());
        }
        // The screen, totals and all, fits the size with room left for the list.
        EXPECT_LE(s->minimumSizeHint().height(), size.height() - 100);
        s->close();
    }
}

// A movement counts once, in one currency. The first has no own-currency amount, so its 50 goes
// under USD. The second has one, so it counts as 320 TL and its 10 USD are left out: USD is 50,
// not 60.
TEST_F(CashBook, OwnCurrencyModeGroupsForeignAmountsUnderTheirSymbol)
{
    add({.accountDebit = false,
         .amount = 50,
         .symbol = QStringLiteral("USD"),
         .own = 0,
         .foreign = 50,
         .foreignSymbol = QStringLiteral("USD")});
    add({.accountDebit = false,
         .amount = 10,
         .symbol = QStringLiteral("USD"),
         .own = 320,
         .foreign = 10,
         .foreignSymbol = QStringLiteral("USD")});
    auto s = open();
    // No filterClicked() follows, so the totals must already be right once the button is checked.
    s->findChild<QRadioButton*>(QStringLiteral("RadioButton_kpb"))->setChecked(true);
    const accounts::CashGroup* usd = group(s->totals().general, QStringLiteral("USD"), QStringLiteral("Nakit"));
    ASSERT_NE(usd, nullptr);
    EXPECT_DOUBLE_EQ(usd->debit, 50);
    const accounts::CashGroup* own = group(s->totals().general, QStringLiteral("TL"), QStringLiteral("Nakit"));
    ASSERT_NE(own, nullptr);
    EXPECT_DOUBLE_EQ(own->debit, 320);
}

// With nothing stored, the general and list totals still hold one TL cash row each, whose balance
// side is "SIFIR", neither debit nor credit. The carry-over table stays empty, as no start date
// was given.
TEST_F(CashBook, AnEmptyListShowsTheOwnCashRowAtZero)
{
    auto s = open();
    EXPECT_EQ(s->view().recordCount(), 0);
    for (db::Table* t : {&data().ch_tmp(), &data().cb_tmp2()}) {
        ASSERT_EQ(t->recordCount(), 1);
        t->first();
        EXPECT_EQ(t->fieldByName(QStringLiteral("HESAP")).asString(), QStringLiteral("TL"));
        EXPECT_EQ(t->fieldByName(QStringLiteral("ALPHA3")).asString(), QStringLiteral("Nakit"));
        EXPECT_EQ(t->fieldByName(QStringLiteral("BAKIYETUR")).asString(), QStringLiteral("SIFIR"));
    }
    EXPECT_EQ(data().devir_ch_tmp().recordCount(), 0);
}

// A refused filter must leave the filter text, the listed rows and the carry-over as they were, so
// that the three still belong together.
TEST_F(CashBook, ATooLongFilterKeepsTheLastListingAndItsCarryOver)
{
    add({.date = D.addDays(-2), .amount = 80, .code = QStringLiteral("old")});
    add({.date = D, .amount = 30, .code = QStringLiteral("new")});
    auto s = open();
    setRange(*s, D.toString(QStringLiteral("dd.MM.yyyy")), {});
    s->filterClicked();
    ASSERT_EQ(s->view().recordCount(), 1);
    // The filter of the last good listing, compared after the refusal.
    const QString before = s->view().filter();

    // Moving the start to D - 10 makes a wrongly applied filter visible: "old" on D - 2 would then
    // lie after the start, and the 80 carried over would vanish.
    s->edit(QStringLiteral("DateEdit_isltrh1"))->setText(D.addDays(-10).toString(QStringLiteral("dd.MM.yyyy")));
    for (const char* name : {"Edit_carikodu", "Edit_ozelkodu", "Edit_evrakno", "Edit_banka", "Edit_hrktkodu"})
        s->edit(QLatin1String(name))->setText(QString(20, QLatin1Char('x')));
    s->edit(QStringLiteral("Edit_carikodu"))->setText(QString(20, QLatin1Char('x')));
    s->combo(QStringLiteral("ComboBox_islemturu"))->setEditText(QStringLiteral("Kredi Kartı"));
    s->combo(QStringLiteral("ComboBox_carigrubu"))->setEditText(QString(20, QLatin1Char('g')));
    s->edit(QStringLiteral("DateEdit_vade1"))->setText(QStringLiteral("01.01.2020"));
    s->edit(QStringLiteral("DateEdit_vade2"))->setText(QStringLiteral("01.01.2030"));
    // The expected message is registered before the click, because the box comes up while
    // filterClicked() is running.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Uyarı"),
                          .text = QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz.")});
    s->filterClicked();
    EXPECT_EQ(s->view().filter(), before);
    EXPECT_EQ(s->view().recordCount(), 1);
    const accounts::CashGroup* carried = group(s->totals().carryOver, QStringLiteral("TL"), QStringLiteral("Nakit"));
    ASSERT_NE(carried, nullptr);
    EXPECT_DOUBLE_EQ(carried->debit, 80);
}

// In linked mode a time has meaning only together with its date. With the time alone, the screen
// shows the message, clears the time field and describes the range as having no start.
TEST_F(CashBook, LinkedModeRefusesATimeWithoutItsDate)
{
    auto s = open();
    s->edit(QStringLiteral("MaskEdit_saat1"))->setText(QStringLiteral("10:00:00"));
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Bilgi"),
                          .text = QStringLiteral("İşlem Tarihi ve İşlem Saati Bağlantılı Olsun işaretli "
                                                 "olduğundan, önce başlangıç tarihini girmeniz gerekir")});
    s->updateRangeLabel();
    // The colons are removed before the check because the masked field can keep its separators
    // when no digits are left.
    EXPECT_TRUE(s->edit(QStringLiteral("MaskEdit_saat1"))->text().trimmed().remove(QLatin1Char(':')).isEmpty());
    EXPECT_EQ(s->rangeLabel()->text(), QStringLiteral("başlangıçtan itibaren "));
}

TEST_F(CashBook, TheMenuOpensTheCashBookAndTodaysCash)
{
    // Stored relative to the real date, because the menu entry for today's cash takes the day from
    // the clock. The older row must be missing there and present in the ordinary report.
    add({.date = QDate::currentDate().addDays(-3), .code = QStringLiteral("old")});
    add({.date = QDate::currentDate(), .code = QStringLiteral("today")});
    core::StartupServices services;
    Tmenu_F menu(services);
    accounts::installAccountScreens(menu);
    // The starting values differ from a real result: -1 rows and an empty title show that the
    // screen never came up.
    struct Seen {
        QString title;
        int rows = -1;
        bool readOnly = false;
    };
    // Must be called before runItem(), which doesn't return while the modal screen is open. The
    // zero timer fires inside the screen's own event loop, reads the state and closes the screen,
    // which lets runItem() return. The Seen object is captured by reference and has to outlive the
    // timer.
    auto look = [](Seen& seen) {
        QTimer::singleShot(0, [&seen] {
            if (auto* book = qobject_cast<Trk_hrk_F*>(QApplication::activeModalWidget())) {
                seen.title = book->title();
                seen.rows = book->view().recordCount();
                seen.readOnly = book->edit(QStringLiteral("DateEdit_isltrh1"))->isReadOnly();
                book->showAll(); // today's dates stay
                seen.rows = std::min(seen.rows, book->view().recordCount());
                book->close();
            }
        });
    };
    Seen today, normal;
    look(today);
    menu.runItem(QStringLiteral("gunluk_kasa"));
    EXPECT_EQ(today.title, QStringLiteral("BUGÜNKÜ KASA HAREKETLERİ"));
    EXPECT_EQ(today.rows, 1);
    EXPECT_TRUE(today.readOnly);
    look(normal);
    menu.runItem(QStringLiteral("KasaHareketRaporu1"));
    EXPECT_EQ(normal.title, QStringLiteral("KASA HAREKET RAPORU"));
    EXPECT_EQ(normal.rows, 2);
    EXPECT_FALSE(normal.readOnly);
    // After both runs the screen must count as closed, not remain registered as shown.
    EXPECT_FALSE(ui::isShown(accounts::rk_hrk_F_ekrani));
}

// The spreadsheet from row 4 down: with a start date the carry-over under its heading, then
// "DEVİR SONRASI LİSTELENEN HAREKETLER" and the list, the list's totals and the general totals under
// theirs; without one the list at row 4 and the plain headings. The print keeps the carry-over in
// a band of its own under the title, only when there is one.
TEST_F(CashBook, SpreadsheetBlocksAndThePrintsCarryOverBand)
{
    // Before the 09:30 start on D, so it is the carry-over in the first case and an ordinary
    // listed movement in the second.
    add({.date = D.addDays(-1), .time = {9, 0}, .accountDebit = false, .amount = 500});
    add({.date = D, .time = {10, 0}, .accountDebit = true, .amount = 200});
    add({.date = D, .time = {11, 0}, .accountDebit = true, .amount = 50});
    auto s = open();
    const QString day = D.toString(QStringLiteral("dd.MM.yyyy"));
    struct Case {
        const char* what;
        QString start, time;
        std::vector<std::pair<int, QString>> cells; // (row, text of column A)
        QString heading;                            // the carry-over heading (row 4)
        std::size_t bands;                          // child bands of the print's title
    };
    // A total block is a heading, a caption row and one row per group, and the next block starts
    // three rows after the last data row. With a start: carry-over in 6, heading in 9, movements
    // in 11 and 12, list total in 15, general total in 20. Without one, the three movements fill
    // rows 5 to 7, so the totals start in 10 and 15.
    const Case cases[] = {
        {"with a start date and time",
         day,
         QStringLiteral("09:30:00"),
         {{5, QStringLiteral("İşlem Türü")},
          {6, QStringLiteral("Nakit")},
          {9, QStringLiteral("DEVİR SONRASI LİSTELENEN HAREKETLER")},
          {10, QStringLiteral(" İşlem Tarihi ")},
          {11, day},
          {12, day},
          {15, QStringLiteral("DEVİR SONRASI LİSTENİN TOPLAMI")},
          {16, QStringLiteral("İşlem Türü")},
          {17, QStringLiteral("Nakit")},
          {20, QStringLiteral("GENEL TOPLAM ( DEVİR + LİSTE )")},
          {21, QStringLiteral("İşlem Türü")},
          {22, QStringLiteral("Nakit")}},
         day + QStringLiteral(" TARİHİNE; SAAT 09:30:00 İTİBARIYLA DEVREDEN;"),
         1},
        {"without a start date",
         {},
         {},
         {{4, QStringLiteral(" İşlem Tarihi ")},
          {7, day},
          {10, QStringLiteral("GÖRÜNTÜLENEN LİSTENİN TOPLAMI")},
          {11, QStringLiteral("İşlem Türü")},
          {15, QStringLiteral("GENEL TOPLAM")},
          {16, QStringLiteral("İşlem Türü")}},
         QString(),
         0},
    };
    // One screen serves both cases, so the second also shows that clearing the start removes the
    // carry-over blocks again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setRange(*s, c.start, c.time);
        s->filterClicked();
        const platform::Sheet sheet = s->exportSheet();
        EXPECT_EQ(sheet.text(1, 1), QStringLiteral("KASA HAREKET RAPORU"));
        // "Excele Gönder" streams the same sheet.
        const testsupport::XlsxComparison same =
            testsupport::compareWithWhole(sheet, [&](const QString& path) { s->writeExport(path); });
        ASSERT_TRUE(same.ran) << same.report.toStdString();
        EXPECT_TRUE(same.same) << same.report.toStdString();
        for (const auto& [row, text] : c.cells)
            EXPECT_EQ(sheet.text(row, 1), text) << "row " << row;
        if (!c.heading.isEmpty()) {
            EXPECT_EQ(sheet.text(4, 1), c.heading);
            // Asking for column 5 and getting a merge that begins in column 1 shows that the
            // heading spans at least those five columns.
            ASSERT_TRUE(sheet.mergeAt(4, 5).has_value());
            EXPECT_EQ(sheet.mergeAt(4, 5)->firstColumn, 1);
        }
        // Built after filterClicked() on the same data(). It is given the start as texts and not
        // the screen itself.
        Tyk_hrkt_F print(data(), QStringLiteral("KASA HAREKET RAPORU"), c.start, c.time);
        // Has to stop the test on failure, since front() below needs a band to exist.
        ASSERT_EQ(print.report().title().children().size(), c.bands);
        if (c.bands) {
            QStringList texts;
            // A band mixes element types; the cast picks the text elements and passes over the
            // others.
            for (const auto& element : print.report().title().children().front()->elements())
                if (auto* text = dynamic_cast<report::Text*>(element.get()))
                    texts << text->text;
            // The print words its heading differently from the sheet, with other capitals and
            // spacing, so c.heading can't be used here.
            EXPECT_TRUE(texts.contains(Tyk_hrkt_F::carryOverHeading(c.start, c.time)));
            EXPECT_TRUE(texts.contains(QStringLiteral("Devreden Miktar")));
            EXPECT_TRUE(texts.contains(QStringLiteral("BORÇ"))) << texts.join(QLatin1Char('|')).toStdString();
        }
    }
}

// The print read back from the PDF, in both column modes, over TL and USD cash: with debit and
// credit apart each amount stands under "Kasa Borcu" or "Kasa Alacağı" (0,00 on the other side)
// with the running balance ("Devir") instead of the side and due-date columns; the list total
// ("# LİSTE #") gives debit before credit under its captions, the general total its own captions.
TEST_F(CashBook, ThePrintShowsTheCashSidesAndTheTotalsUnderTheirCaptions)
{
    // No start date is used in this test, so all three movements are listed and nothing is carried
    // over.
    add({.time = {9, 0}, .accountDebit = false, .amount = 500, .name = QStringLiteral("Ayla Kaya")});
    add({.time = {10, 0}, .accountDebit = true, .amount = 200, .name = QStringLiteral("Ayla Kaya")});
    // A supplier with only a trade title prints under its title.
    add({.time = {11, 0},
         .accountDebit = false,
         .amount = 40,
         .symbol = QStringLiteral("USD"),
         .own = 0,
         .foreign = 40,
         .foreignSymbol = QStringLiteral("USD"),
         .title = QStringLiteral("Deniz Ltd.")});
    struct Case {
        const char* what;
        bool apart;
        QStringList heads, notHeads;
        QStringList rows; // patterns of the movement lines
    };
    // The (^|\s) before an amount makes it match as a whole number: "0,00" is also the tail of
    // "500,00", so without it a wrong debit could pass as zero. The dot doesn't match a line
    // break, which ties the name and the first amount to one line.
    const Case cases[] = {
        {"amount and side",
         false,
         {QStringLiteral("Tutar"), QStringLiteral("T.Türü"), QStringLiteral("V.Tarihi")},
         {QStringLiteral("Kasa Borcu"), QStringLiteral("Kasa Alacağı"), QStringLiteral("Devir")},
         {QStringLiteral(R"(Ayla Kaya.*500,00\s+TL\s+Borç)"), QStringLiteral(R"(Ayla Kaya.*200,00\s+TL\s+Alacak)"),
          QStringLiteral(R"(Deniz Ltd\..*40,00\s+USD\s+Borç)")}},
        {"debit and credit apart",
         true,
         {QStringLiteral("Kasa Borcu"), QStringLiteral("Kasa Alacağı"), QStringLiteral("Devir")},
         {QStringLiteral("T.Türü"), QStringLiteral("V.Tarihi")},
         {QStringLiteral(R"(Ayla Kaya.*(^|\s)500,00\s+0,00\s+TL)"),
          QStringLiteral(R"(Ayla Kaya.*(^|\s)0,00\s+200,00\s+TL)"),
          QStringLiteral(R"(Deniz Ltd\..*(^|\s)40,00\s+0,00\s+USD)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The column mode is given twice, as this stored flag for the screen and as the
        // constructor argument for the print. Both follow c.apart.
        db::Table& settings = data().i_ayar();
        settings.edit();
        settings.fieldByName(QStringLiteral("LOGICAL13")).setValue(c.apart);
        settings.post();
        auto s = open();
        ASSERT_EQ(s->view().recordCount(), 3);
        const QString pdf = layouts.filePath(QStringLiteral("kasa.pdf"));
        {
            // The inner scope ends the print before its PDF is read back. Both cases write to the
            // same path, so the second replaces the first file.
            Tyk_hrkt_F print(data(), QStringLiteral("KASA HAREKET RAPORU"), {}, {},
                             c.apart ? Tyk_hrkt_F::CashColumns::DebitCreditApart
                                     : Tyk_hrkt_F::CashColumns::AmountAndSide);
            report::exportPdf(print.report(), pdf);
        }
        const testsupport::ToolResult text = testsupport::pdfText(pdf);
        // Reading the PDF depends on an external program; if it fails, the test stops here with
        // its description.
        ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
        const QString out = QString::fromUtf8(text.out);
        const QStringList lines = out.split(QLatin1Char('\n'));
        // Searching a string list by regular expression matches entire entries, hence the .* on
        // both sides.
        const qsizetype headLine = lines.indexOf(QRegularExpression(QStringLiteral(".*Adı-Soyadı.*")));
        ASSERT_GE(headLine, 0) << out.toStdString();
        for (const QString& head : c.heads)
            EXPECT_TRUE(lines[headLine].contains(head)) << head.toStdString() << "\n" << out.toStdString();
        for (const QString& head : c.notHeads)
            EXPECT_FALSE(lines[headLine].contains(head)) << head.toStdString() << "\n" << out.toStdString();
        for (const QString& row : c.rows)
            EXPECT_TRUE(out.contains(QRegularExpression(row))) << row.toStdString() << "\n" << out.toStdString();

        // The totals: cash debit 500 / credit 200 in TL, debit 40 in USD.
        const qsizetype list = lines.indexOf(QRegularExpression(QStringLiteral(R"(.*# LİSTE #.*)")));
        ASSERT_GE(list, 0) << out.toStdString();
        // The line under a heading (the layout keeps blank lines for the gaps).
        const auto lineUnder = [&lines](qsizetype at) {
            // Skips blank lines and gives an empty text when none is left, so a caption looked for
            // in it is reported as not found.
            for (qsizetype i = at + 1; i < lines.size(); ++i)
                if (!lines[i].trimmed().isEmpty())
                    return lines[i];
            return QString();
        };
        const QString captions = lineUnder(list);
        EXPECT_LT(captions.indexOf(QStringLiteral("Borç Toplamı")), captions.indexOf(QStringLiteral("Alacak Toplamı")))
            << captions.toStdString();
        EXPECT_TRUE(captions.contains(QStringLiteral("Liste Bakiye Toplamı")));
        // 500 - 200 = 300 on the debit side. Without a carry-over, the list total and the general
        // total have the same figures.
        EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral(R"(Nakit\s+TL\s+500,00\s+200,00\s+300,00\s+BORÇ)"))))
            << out.toStdString();
        EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral(R"(Nakit\s+USD\s+40,00\s+0,00\s+40,00\s+BORÇ)"))))
            << out.toStdString();
        const qsizetype general = lines.indexOf(QRegularExpression(QStringLiteral(R"(.*# GENEL TOPLAM #.*)")));
        // Checks the order of the two blocks and also that the second exists: a missing heading
        // gives -1, which can't be greater than list.
        ASSERT_GT(general, list);
        EXPECT_TRUE(lineUnder(general).contains(QStringLiteral("Bakiye Genel Toplamı"))) << out.toStdString();
        s->close();
    }
}

// The heading has three forms: empty without a start date, the date alone, and the date with
// "Saat" and the time. The function is static, so neither the fixture nor a database is needed.
TEST(CashBookPrint, TheCarryOverHeadingNamesTheStart)
{
    EXPECT_EQ(Tyk_hrkt_F::carryOverHeading({}, {}), QString());
    EXPECT_EQ(Tyk_hrkt_F::carryOverHeading(QStringLiteral("10.05.2024"), {}),
              QStringLiteral("10.05.2024 Tarihine DEVREDEN ;"));
    EXPECT_EQ(Tyk_hrkt_F::carryOverHeading(QStringLiteral("10.05.2024"), QStringLiteral("09:00:00")),
              QStringLiteral("10.05.2024 Tarihine ; Saat 09:00:00 İtibarıyla DEVREDEN ;"));
}

} // namespace
} // namespace kvtest
