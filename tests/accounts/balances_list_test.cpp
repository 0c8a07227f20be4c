// The balances list Trc_bky_F: the exchange account never listed, the balance-state and dormancy
// filters, the totals per currency and the small-balance reset behind the administrator check.

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "../support/recording_opener.h"
#include "accounts/account_flags.h"
#include "accounts/balances_list.h"
#include "accounts/forms/accounts_screens.h"
#include "accounts/forms/rc_bky_U.h"
#include "accounts/forms/yc_bky_U.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "accounts_fixture.h"
#include "core/forms/Menu_U.h"
#include "core/startup/startup_services.h"
#include "db/table.h"
#include "report/output.h"
#include "ui/db_grid.h"

namespace kvtest {
namespace {

// Fixture for the list form on top of the accounts database. Settings go to a temporary directory,
// so a column layout or currency choice saved by one test cannot reach another test or the user's
// own settings. The path has to be set before a form is built, because QSettings objects that
// already exist do not follow a later setPath.
class BalancesList : public ::testing::Test, public AccountsFixture {
protected:
    BalancesList() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, layouts.path()); }

    // Adds the account and then its movements, which land on the account added last, and returns
    // its number. The cari cursor stays on the new account, which the exchange test relies on when
    // it edits the record afterwards.
    double account(const QString& title, std::initializer_list<Movement> moves = {})
    {
        const double no = addAccount(title);
        for (const Movement& m : moves)
            addMovement(m);
        return no;
    }

    // The statement needs two placeholders, the date first and the account number second. Writing
    // by SQL goes round the posting rules, and on c_hrkt it moves all movements of the account to
    // the same date.
    static void setDate(const char* sql, double no, const QDate& d)
    {
        accounts::execute(QString::fromLatin1(sql), {d.toString(Qt::ISODate), no});
    }

    // The form is shown without blocking, so the test can drive its controls directly. The caller
    // owns it, and it works on the fixture's data(), so the two share tables and cursors.
    std::unique_ptr<Trc_bky_F> open(Trc_bky_F::Hooks hooks = {})
    {
        auto s = std::make_unique<Trc_bky_F>(data(), std::move(hooks));
        s->show();
        return s;
    }

    // Titles of the rows that pass the current filter, read by row number starting at 1. They are
    // sorted, so a test says which accounts are listed and not in what order; expected lists have
    // to be written in sorted order too.
    QStringList listed(Trc_bky_F& s)
    {
        QStringList titles;
        const int field = s.view().fieldByName(QStringLiteral("TICARIUNVANI")).index();
        const int rows = s.view().recordCount();
        for (int row = 1; row <= rows; ++row)
            titles << s.view().valueAt(row, field).toString();
        titles.sort();
        return titles;
    }

    // Also takes the PDF and the workbook that the print test writes; the directory is removed
    // with the fixture.
    QTemporaryDir layouts;
};

TEST_F(BalancesList, BalanceStateFiltersAndTheExchangeAccount)
{
    account(QStringLiteral("A borçlu"), {{.amount = 50, .debit = true}});
    account(QStringLiteral("B alacaklı"), {{.amount = 30, .debit = false}});
    account(QStringLiteral("C sıfır"));
    // A debit balance in TL and a credit balance in USD: one matching currency row is enough, so
    // this account is expected under both debtors and creditors, and not under zero.
    account(QStringLiteral("D ikisi"),
            {{.amount = 50, .debit = true},
             {.amount = 20, .debit = false, .symbol = QStringLiteral("USD"), .inOwn = false, .countsInForeign = true}});
    // Its debit of 10 would put it among the debtors; the account code EXCHANGE set below is what
    // keeps it out of all four lists.
    account(QStringLiteral("E exchange"), {{.amount = 10, .debit = true}});
    cari().edit();
    cari().fieldByName(QStringLiteral("CARIKODU")).setAsString(QStringLiteral("EXCHANGE"));
    cari().post();

    struct Case {
        QString state;
        QStringList titles;
    };
    const Case cases[] = {
        {{},
         {QStringLiteral("A borçlu"), QStringLiteral("B alacaklı"), QStringLiteral("C sıfır"),
          QStringLiteral("D ikisi")}},
        {QStringLiteral("BORÇLULAR"), {QStringLiteral("A borçlu"), QStringLiteral("D ikisi")}},
        {QStringLiteral("ALACAKLILAR"), {QStringLiteral("B alacaklı"), QStringLiteral("D ikisi")}},
        {QStringLiteral("SIFIR BAKİYE"), {QStringLiteral("C sıfır")}},
    };
    // One form serves all the cases, so each filter also has to replace the one before it.
    auto s = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state.toStdString());
        // The empty state means that nothing is selected, which takes index -1 and not an item
        // text.
        s->combo(QStringLiteral("ComboBox_bakiyedurumu"))->setCurrentText(c.state);
        if (c.state.isEmpty())
            s->combo(QStringLiteral("ComboBox_bakiyedurumu"))->setCurrentIndex(-1);
        s->filterClicked();
        EXPECT_EQ(listed(*s), c.titles);
    }
}

TEST_F(BalancesList, DormancyBySideDaysAndDirection)
{
    const QDate today = QDate::currentDate();
    const double old = account(QStringLiteral("40 gün önce borçlandı"), {{.amount = 5, .debit = true}});
    setDate("UPDATE c_hrkt SET ISL_TRH = ? WHERE CARINO = ?", old, today.addDays(-40));
    const double recent = account(QStringLiteral("10 gün önce borçlandı"), {{.amount = 5, .debit = true}});
    setDate("UPDATE c_hrkt SET ISL_TRH = ? WHERE CARINO = ?", recent, today.addDays(-10));
    // This account has no debit at all, so the debit test falls back on its registration date, 60
    // days ago. Its credit of yesterday counts for the any-movement test instead and keeps it off
    // the list of more than 5 days.
    const double never = account(QStringLiteral("60 gün önce kaydedildi"), {{.amount = 5, .debit = false}});
    setDate("UPDATE cari SET KAYITTARIHI = ? WHERE AUTO_CARINO = ?", never, today.addDays(-60));
    setDate("UPDATE c_hrkt SET ISL_TRH = ? WHERE CARINO = ?", never, today.addDays(-1));

    struct Case {
        const char* what;
        QString side, days, direction;
        QStringList titles;
    };
    // These are passed on as the texts of combo items, so the odd capitals and the double space
    // are part of the values.
    const QString debit = QStringLiteral("Son BORÇlanma Tarihinin Üzerinden");
    const QString any = QStringLiteral("Son Cari Hareket  Tarihinin Üzerinden");
    const QString longer = QStringLiteral("Günden Fazla Zaman Geçenler");
    const QString shorter = QStringLiteral("Gün Geçmemiş Olanlar");
    const Case cases[] = {
        {"debit, more than 30 days",
         debit,
         QStringLiteral("30"),
         longer,
         {QStringLiteral("40 gün önce borçlandı"), QStringLiteral("60 gün önce kaydedildi")}},
        {"debit, within 30 days", debit, QStringLiteral("30"), shorter, {QStringLiteral("10 gün önce borçlandı")}},
        {"any movement, more than 5 days",
         any,
         QStringLiteral("5"),
         longer,
         {QStringLiteral("10 gün önce borçlandı"), QStringLiteral("40 gün önce borçlandı")}},
        {"no day count: no dormancy test",
         debit,
         QString(),
         longer,
         {QStringLiteral("10 gün önce borçlandı"), QStringLiteral("40 gün önce borçlandı"),
          QStringLiteral("60 gün önce kaydedildi")}},
    };
    auto s = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s->combo(QStringLiteral("ComboBox_sonislem"))->setCurrentText(c.side);
        // The day count is typed in as free text, which is how it can be empty here and out of
        // range in the next test.
        s->combo(QStringLiteral("ComboBox_gun"))->setEditText(c.days);
        s->combo(QStringLiteral("ComboBox_yon"))->setCurrentText(c.direction);
        s->filterClicked();
        EXPECT_EQ(listed(*s), c.titles);
    }
}

TEST_F(BalancesList, ADayCountOutOfRangeIsRefusedWithAMessage)
{
    account(QStringLiteral("bir"));
    auto s = open();
    const QString before = s->view().filter();
    // Side and direction are both chosen, so that the day count is the one input left to refuse.
    // 99999 lies above the limit of 36500, and a refusal must leave the filter in force as it was.
    s->combo(QStringLiteral("ComboBox_sonislem"))->setCurrentIndex(0);
    s->combo(QStringLiteral("ComboBox_gun"))->setEditText(QStringLiteral("99999"));
    s->combo(QStringLiteral("ComboBox_yon"))->setCurrentIndex(0);
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Uyarı"),
                          .text = QStringLiteral("Süre (Gün) için 0 ile 36500 arasında bir tam sayı giriniz.")});
    EXPECT_FALSE(s->filtrele());
    EXPECT_EQ(s->view().filter(), before);
}

TEST_F(BalancesList, TotalsAddDebitAndCreditBalancesPerCurrency)
{
    account(QStringLiteral("bir"), {{.amount = 100, .debit = true}});
    account(QStringLiteral("iki"), {{.amount = 50, .debit = true}});
    account(QStringLiteral("üç"), {{.amount = 30, .debit = false}});
    auto s = open();
    // Opening the form is enough to fill cb_tmp; no filter click is needed. The debtors add up to
    // 100 + 50 = 150 against 30 in credit, which leaves 120 on the debit side.
    db::Table& totals = data().cb_tmp();
    ASSERT_TRUE(totals.isActive());
    ASSERT_TRUE(totals.locate(QStringLiteral("HESAP"), {QStringLiteral("TL")}));
    EXPECT_DOUBLE_EQ(totals.fieldByName(QStringLiteral("TOPLAMBORC")).asFloat(), 150);
    EXPECT_DOUBLE_EQ(totals.fieldByName(QStringLiteral("TOPLAMALACAK")).asFloat(), 30);
    EXPECT_DOUBLE_EQ(totals.fieldByName(QStringLiteral("TOPLAMBAKIYE")).asFloat(), 120);
    EXPECT_EQ(totals.fieldByName(QStringLiteral("BAKIYETUR")).asString(), QStringLiteral("BORÇ"));
}

// The totals per currency under every balance state, with and without a dormancy test, are the
// balance rows of the listed accounts summed by side: the own currency first, a currency whose rows
// are all "SIFIR" with zero totals.
TEST_F(BalancesList, TotalsUnderEachCheckAreTheListedBalanceRowsSummed)
{
    const QDate today = QDate::currentDate();
    account(QStringLiteral("A borçlu"), {{.amount = 50, .debit = true}});
    account(QStringLiteral("B alacaklı"), {{.amount = 30.25, .debit = false}});
    account(QStringLiteral("C sıfır"));
    // Moved back 40 days, this is the account that passes the 30-day dormancy test below through
    // its movements, and it brings both a TL and a USD row.
    const double both = account(
        QStringLiteral("D ikisi"),
        {{.amount = 50, .debit = true},
         {.amount = 20, .debit = false, .symbol = QStringLiteral("USD"), .inOwn = false, .countsInForeign = true}});
    setDate("UPDATE c_hrkt SET ISL_TRH = ? WHERE CARINO = ?", both, today.addDays(-40));
    // 5 in and 5 out leave a dollar balance of zero. The account must add nothing to the USD
    // totals, though the currency itself still gets its row.
    account(QStringLiteral("E dolar sıfır"),
            {{.amount = 5, .debit = true, .symbol = QStringLiteral("USD"), .inOwn = false, .countsInForeign = true},
             {.amount = 5, .debit = false, .symbol = QStringLiteral("USD"), .inOwn = false, .countsInForeign = true}});
    accounts::Dormancy quiet; // no movement for more than 30 days
    quiet.side = accounts::Dormancy::Side::AnyMovement;
    quiet.days = 30;
    auto s = open();
    using State = accounts::BalanceState;
    // Four states, each without and with the dormancy test, give eight checks. The summed result
    // is compared with rows fetched through the same check, so a difference points at the summing
    // and not at the filter.
    for (const State state : {State::Any, State::Debtors, State::Creditors, State::Zero}) {
        for (const std::optional<accounts::Dormancy>& dormancy : {std::optional<accounts::Dormancy>(), {quiet}}) {
            SCOPED_TRACE(std::to_string(int(state)) + (dormancy ? " dormant" : ""));
            const accounts::BalancesListCheck check = accounts::BalancesListCheck::build(state, dormancy);
            const std::vector<accounts::CashGroup> totals =
                accounts::balanceTotals(s->view(), check, QStringLiteral("TL"));
            ASSERT_FALSE(totals.empty());
            // The own currency leads even when no listed account has a row in it; that is why the
            // expected map starts with TL at zero.
            EXPECT_EQ(totals.front().symbol, QStringLiteral("TL"));
            // The same rows read one by one.
            QMap<QString, std::pair<double, double>> expected{{QStringLiteral("TL"), {0, 0}}};
            // One map per listed account, keyed by currency. A currency met for the first time
            // starts at 0 and 0, so a zero balance still creates its entry.
            for (const auto& byCurrency : accounts::listedBalances(s->view(), check))
                for (auto it = byCurrency.cbegin(); it != byCurrency.cend(); ++it) {
                    expected[it.key()].first += it->debit();
                    expected[it.key()].second += it->credit();
                }
            QMap<QString, std::pair<double, double>> got;
            for (const accounts::CashGroup& g : totals)
                got.insert(g.symbol, {g.debit, g.credit});
            // Exact comparison of doubles works here because amounts such as 30.25 and 50 have
            // exact binary forms. The maps ignore order and merge repeated symbols, so the size
            // check after it is what catches a currency listed twice.
            EXPECT_EQ(got, expected);
            EXPECT_EQ(int(totals.size()), int(got.size())) << "one row per currency";
        }
    }
    // A default check filters nothing. TL debit is 50 + 50 from two accounts, TL credit 30.25, and
    // USD holds just the 20 in credit, since the offset 5 and 5 count as a balance of zero and not
    // as movements.
    const std::vector<accounts::CashGroup> all =
        accounts::balanceTotals(s->view(), accounts::BalancesListCheck(), QStringLiteral("TL"));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].symbol, QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(all[0].debit, 100);
    EXPECT_DOUBLE_EQ(all[0].credit, 30.25);
    EXPECT_DOUBLE_EQ(all[1].debit, 0);
    EXPECT_DOUBLE_EQ(all[1].credit, 20);
}

// An account owing 1.150,50 TL and 10 USD and owed 5 EUR, and one whose only balance (GBP) came back
// to zero: the print lists every balance row of an account under it, and the totals per currency
// (the all-"SIFIR" currency too) under their captions; the sheet has a debit and a credit column
// per currency with each balance on its side, and the totals two rows under the list.
TEST_F(BalancesList, PrintAndSheetGiveEveryBalanceRowOfAnAccountInItsCurrency)
{
    // GBP is added before the movements that use it; the other currencies are used here without
    // this step.
    addCurrency(QStringLiteral("GBP"), QStringLiteral("Sterlin"));
    // A movement that counts in its own currency and not in TL. The 10 USD at a rate of 30
    // therefore leave the TL balance at 1150.5 and do not add 300 to it.
    const auto foreign = [](double amount, bool debit, const char* symbol) {
        return Movement{.amount = amount,
                        .debit = debit,
                        .symbol = QLatin1String(symbol),
                        .inOwn = false,
                        .countsInForeign = true,
                        .buying = 30,
                        .selling = 30};
    };
    account(QStringLiteral("Çok Dövizli Ticaret"),
            {{.amount = 1150.5, .debit = true}, foreign(10, true, "USD"), foreign(5, false, "EUR")});
    account(QStringLiteral("Kapanmış Sterlin"), {foreign(3, true, "GBP"), foreign(3, false, "GBP")});
    auto s = open();
    ASSERT_EQ(s->view().recordCount(), 2);

    // Numbers for the sheet and text for the print. The printed amount carries no sign; the word
    // tells the side, as with 5 EUR in credit printed as 5,00 and ALACAK.
    struct Balance {
        const char* account;
        const char* symbol;
        double debit, credit;
        const char* amount; // as printed
        const char* word;
    };
    const Balance balances[] = {
        {"Çok Dövizli Ticaret", "TL", 1150.5, 0, "1.150,50", "BORÇ"},
        {"Çok Dövizli Ticaret", "USD", 10, 0, "10,00", "BORÇ"},
        {"Çok Dövizli Ticaret", "EUR", 0, 5, "5,00", "ALACAK"},
        {"Kapanmış Sterlin", "GBP", 0, 0, "0,00", "SIFIR"},
    };
    struct Total {
        const char* symbol;
        double debit, credit, balance;
        const char* word;
    };
    // The order counts: the sheet's totals are compared by position, while the print is searched
    // by symbol.
    const Total totals[] = {
        {"TL", 1150.5, 0, 1150.5, "BORÇ"},
        {"USD", 10, 0, 10, "BORÇ"},
        {"EUR", 0, 5, 5, "ALACAK"},
        {"GBP", 0, 0, 0, "SIFIR"},
    };

    // The print: each balance row on a line of its own under its account, the totals under their
    // captions.
    const QString pdf = layouts.filePath(QStringLiteral("bakiyeler.pdf"));
    {
        Tyc_bky_F print(data());
        report::exportPdf(print.report(), pdf);
    }
    const testsupport::ToolResult text = testsupport::pdfText(pdf);
    ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
    const QString out = QString::fromUtf8(text.out);
    const QStringList lines = out.split(QLatin1Char('\n'));
    // Index of the first line, from the given one on, that contains all the words in whatever
    // order, or -1 if there is none. Starting the search after a known line ties a match to its
    // section of the page.
    const auto lineWith = [&](const QStringList& words, qsizetype from = 0) -> qsizetype {
        for (qsizetype i = from; i < lines.size(); ++i)
            if (std::all_of(words.begin(), words.end(), [&](const QString& w) { return lines[i].contains(w); }))
                return i;
        return -1;
    };
    const qsizetype heads = lineWith({QStringLiteral("C.KODU"), QStringLiteral("BAKİYE DURUMU")});
    EXPECT_GE(heads, 0) << out.toStdString();
    // The captions line divides the page: balance rows must stand above it and totals below it.
    // The checks that follow depend on this index, hence the assertion.
    const qsizetype captions =
        lineWith({QStringLiteral("Borç Bakiyeleri Toplamı"), QStringLiteral("Alacak Bakiyeleri Toplamı"),
                  QStringLiteral("BAKİYELER GENEL TOPLAMI")});
    ASSERT_GE(captions, 0) << out.toStdString();
    for (const Balance& b : balances) {
        SCOPED_TRACE(b.symbol);
        // The expected order is column heads, account, balance row, captions. The search for the
        // row begins under its account, so the symbol and amount cannot be matched in a line
        // further up.
        const qsizetype owner = lineWith({QString::fromUtf8(b.account)});
        const qsizetype row =
            lineWith({QLatin1String(b.symbol), QString::fromUtf8(b.amount), QString::fromUtf8(b.word)}, owner + 1);
        EXPECT_GT(owner, heads);
        EXPECT_GT(row, owner) << out.toStdString();
        EXPECT_LT(row, captions);
    }
    for (const Total& t : totals) {
        SCOPED_TRACE(t.symbol);
        // Starting below the captions keeps a balance row such as TL with BORÇ from passing as a
        // total. A missing total gives -1, which fails the comparison.
        EXPECT_GT(lineWith({QLatin1String(t.symbol), QString::fromUtf8(t.word)}, captions + 1), captions)
            << out.toStdString();
    }

    // The sheet.
    kvtest::RecordingOpener opener;
    // Stands in for the program that would open the workbook; the export has to hand over exactly
    // one file, and no window appears during the test.
    platform::ScopedFileOpener useOpener(opener);
    const QString path = layouts.filePath(QStringLiteral("bakiyeler.xlsx"));
    boxes->expectSaveFile(path, {.title = QStringLiteral("Excel Dosyasını Kaydet")});
    s->exportList();
    ASSERT_EQ(opener.opened.size(), 1u);
    // Reads the sheet by fixed positions: title in row 1, headings in row 3, the two accounts in
    // rows 4 and 5, two blank rows, captions in row 8, then totals. The 13 columns are five for
    // the account and two for each of four currencies. Row 13 is one past the four totals and is
    // read to show that the list ends there.
    const testsupport::ToolResult r = testsupport::runPython(QStringLiteral(R"(
import json, sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(json.dumps({
  "title": ws["A1"].value,
  "header": [ws.cell(3, c).value for c in range(1, 14)],
  "rows": [[ws.cell(r, c).value for c in range(1, 14)] for r in (4, 5)],
  "blank": [ws.cell(r, 1).value for r in (6, 7)],
  "captions": [ws.cell(8, c).value for c in range(1, 6)],
  "totals": [[ws.cell(r, c).value for c in range(1, 6)] for r in range(9, 14)],
}))
)"),
                                                             {path});
    ASSERT_TRUE(r.ok()) << r.describe(QStringLiteral("python3")).toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out).object();
    EXPECT_EQ(o[QStringLiteral("title")].toString(), QStringLiteral("BAKİYELER LİSTESİ"));
    const QJsonArray header = o[QStringLiteral("header")].toArray();
    QStringList headings;
    for (const QJsonValue& v : header)
        headings << v.toString();
    EXPECT_EQ(
        headings,
        (QStringList{QStringLiteral(" Cari Kodu"), QStringLiteral(" Adı"), QStringLiteral(" Soyadı"),
                     QStringLiteral(" Ticari Ünvanı"), QStringLiteral(" Grubu"), QStringLiteral("BORCU (TL)"),
                     QStringLiteral("ALACAGI (TL)"), QStringLiteral("BORCU (USD)"), QStringLiteral("ALACAGI (USD)"),
                     QStringLiteral("BORCU (EUR)"), QStringLiteral("ALACAGI (EUR)"), QStringLiteral("BORCU (GBP)"),
                     QStringLiteral("ALACAGI (GBP)")}));
    // Keyed by the fourth column, the account title, so the order of the two accounts in the sheet
    // does not matter.
    QHash<QString, QJsonArray> rowOf;
    for (const QJsonValue& row : o[QStringLiteral("rows")].toArray())
        rowOf.insert(row.toArray().at(3).toString(), row.toArray());
    for (const Balance& b : balances) {
        SCOPED_TRACE(b.symbol);
        const QJsonArray row = rowOf.value(QString::fromUtf8(b.account));
        ASSERT_EQ(row.size(), 13);
        // The debit column is found by its heading and the credit column is the one after it.
        // Index 5 is the first place after the five account columns.
        const qsizetype debitColumn = headings.indexOf(QStringLiteral("BORCU (%1)").arg(QLatin1String(b.symbol)));
        ASSERT_GE(debitColumn, 5);
        EXPECT_TRUE(row.at(debitColumn).isDouble());
        EXPECT_DOUBLE_EQ(row.at(debitColumn).toDouble(), b.debit);
        EXPECT_TRUE(row.at(debitColumn + 1).isDouble());
        EXPECT_DOUBLE_EQ(row.at(debitColumn + 1).toDouble(), b.credit);
    }
    // A currency the account has no balance row in stays empty.
    EXPECT_TRUE(rowOf.value(QStringLiteral("Kapanmış Sterlin")).at(7).isNull());
    EXPECT_EQ(o[QStringLiteral("blank")].toArray(), QJsonArray({QJsonValue(), QJsonValue()}));
    EXPECT_EQ(o[QStringLiteral("captions")].toArray(),
              QJsonArray({QStringLiteral(" Hesap"), QStringLiteral("Borç Bakiyeleri Toplamı"),
                          QStringLiteral("Alacak Bakiyeleri Toplamı"), QStringLiteral("Bakiyeler Genel Toplamı"),
                          QStringLiteral("Bakiye Tür")}));
    const QJsonArray totalRows = o[QStringLiteral("totals")].toArray();
    for (std::size_t i = 0; i < std::size(totals); ++i) {
        const Total& t = totals[i];
        SCOPED_TRACE(t.symbol);
        // Row i of the sheet must hold currency i of the expected list, so this also checks that
        // TL comes first and the currencies keep their order.
        const QJsonArray row = totalRows.at(qsizetype(i)).toArray();
        EXPECT_EQ(row.at(0).toString(), QLatin1String(t.symbol));
        EXPECT_DOUBLE_EQ(row.at(1).toDouble(), t.debit);
        EXPECT_DOUBLE_EQ(row.at(2).toDouble(), t.credit);
        EXPECT_DOUBLE_EQ(row.at(3).toDouble(), t.balance);
        EXPECT_EQ(row.at(4).toString(), QString::fromUtf8(t.word));
    }
    EXPECT_TRUE(totalRows.at(4).toArray().at(0).isNull()) << "one totals row per currency";
}

TEST_F(BalancesList, TheChosenCurrencyIsKeptBetweenOpenings)
{
    account(QStringLiteral("bir"), {{.amount = 10, .debit = true}});
    {
        auto s = open();
        QComboBox* currency = s->combo(QStringLiteral("ComboBox_doviz"));
        ASSERT_NE(currency, nullptr);
        // The settings directory is new for this test, so no earlier choice can be found and the
        // box starts empty.
        EXPECT_EQ(currency->currentText(), QString());
        currency->setCurrentText(QStringLiteral("EUR"));
        s->close();
    }
    // The first turn finds EUR from the form closed above and then clears it; the second turn must
    // find the cleared choice, not EUR again.
    for (const char* expected : {"EUR", ""}) {
        SCOPED_TRACE(expected);
        auto s = open();
        QComboBox* currency = s->combo(QStringLiteral("ComboBox_doviz"));
        EXPECT_EQ(currency->currentText(), QLatin1String(expected));
        bool shown = false;
        for (const ui::GridColumn& c : s->grid()->columns())
            if (c.field == QStringLiteral("DVZ_BAKIYESI")) {
                shown = c.visible;
                EXPECT_EQ(c.title, *expected ? QStringLiteral("Bakiyesi (EUR)") : QStringLiteral("Döviz Bakiyesi"));
            }
        // The foreign balance column is visible just while a currency is chosen. An empty string
        // begins with the terminating zero, so the comparison is false for it.
        EXPECT_EQ(shown, *expected != 0);
        currency->setCurrentIndex(0); // no currency: kept as well
        s->close();
    }
}

// Three accounts around the limit of the reset: 0.01 in debit qualifies, 0.02 is too large and
// 0.01 in credit is on the wrong side. Each starts with a single movement, so a count of 2 means
// that an offset was written.
class SmallBalanceReset : public BalancesList {
protected:
    SmallBalanceReset()
    {
        small = account(QStringLiteral("0,01 borçlu"), {{.amount = 0.01, .debit = true}});
        larger = account(QStringLiteral("0,02 borçlu"), {{.amount = 0.02, .debit = true}});
        credit = account(QStringLiteral("0,01 alacaklı"), {{.amount = 0.01, .debit = false}});
    }

    // Turns the login setting on or off in the settings record, which is created if the table is
    // empty and edited otherwise. The password field is written when switching on and left as it
    // is when switching off.
    void loginAtStart(bool on)
    {
        db::Table& g = data().g_ayar();
        if (g.isEmpty())
            g.append();
        else
            g.edit();
        if (on)
            g.fieldByName(QStringLiteral("PWD")).setAsString(QStringLiteral("Yonetici1"));
        g.fieldByName(QStringLiteral("ACILISTA_SIFRELEMEAKTIF")).setValue(on);
        g.post();
    }

    int movementsOf(double no)
    {
        return accounts::scalar(QStringLiteral("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?"), {no}).toInt();
    }

    double small = 0, larger = 0, credit = 0;
};

TEST_F(SmallBalanceReset, OffsetsOnlyTheSmallDebitBalances)
{
    loginAtStart(false);
    auto s = open();
    s->openReset();
    // With the login setting off, the panel opens without an administrator hook being supplied.
    ASSERT_TRUE(s->resetPanel()->isVisible());
    // The count in the question is part of the expected text: one of the three accounts qualifies.
    boxes->expectMessage(ui::Answer::Yes,
                         {.title = QStringLiteral("ONAYLA"),
                          .text = QStringLiteral("1 adet borçlu kaydında işlem yapılacak.\r\rDevam edilsin mi?")});
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("BİLGİ")});
    s->confirmReset();
    EXPECT_EQ(movementsOf(small), 2);
    EXPECT_EQ(movementsOf(larger), 1);
    EXPECT_EQ(movementsOf(credit), 1);
    // The highest AUTO_CHAREKETNO is taken as the newest movement, which is the offset; it brings
    // 0.01 in debit back to zero.
    const QVariant kind = accounts::scalar(
        QStringLiteral("SELECT ISL_TUR FROM c_hrkt WHERE CARINO = ? ORDER BY AUTO_CHAREKETNO DESC LIMIT 1"), {small});
    EXPECT_EQ(kind.toString(), QStringLiteral("Mahsup"));
    EXPECT_EQ(balanceRow(small, QStringLiteral("TL")).toplamTur, QStringLiteral("SIFIR"));
    EXPECT_DOUBLE_EQ(balanceRow(larger, QStringLiteral("TL")).toplamBakiye, 0.02);
}

TEST_F(SmallBalanceReset, RefusedWithoutTheAdministrator)
{
    loginAtStart(true);
    struct Case {
        const char* what;
        // Used up from the front, one per check. The second case shows that passing the check at
        // opening does not cover the write, which asks again.
        std::vector<bool> answers; // the administrator check at opening, then at the write
        bool panelShown;
    };
    const Case cases[] = {
        {"refused at opening", {false}, false},
        {"accepted at opening, refused at the write", {true, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t asked = 0;
        auto answers = c.answers;
        // The hook holds references to asked and answers, so both are declared before the form and
        // outlive it. Once the list is used up it answers no.
        auto s = open({.accountCard = {},
                       .balanceCard = {},
                       .finder = {},
                       .administratorCheck = [&] { return asked < answers.size() ? bool(answers[asked++]) : false; },
                       .statement = {}});
        s->openReset();
        EXPECT_EQ(s->resetPanel()->isVisible(), c.panelShown);
        // The user says Yes to the question, yet the second check refuses, so no closing message
        // is expected and the movement count stays at 1. Nothing is written in either case, which
        // lets both share one database.
        if (c.panelShown) {
            boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("ONAYLA")});
            s->confirmReset();
        }
        EXPECT_EQ(asked, c.answers.size());
        EXPECT_EQ(movementsOf(small), 1);
    }
}

TEST_F(BalancesList, TheRefreshRepairsTheListedBalancesAndSumsAgain)
{
    const double damaged = account(QStringLiteral("bozuk"), {{.amount = 40, .debit = true}});
    // A balance row that no longer agrees with the movements, as a cut-off write would leave it.
    accounts::execute(QStringLiteral("UPDATE bakiye SET HAREKET_BORC = 5, TOPLAM_BAKIYE = 5 WHERE CARINO = ?"),
                      {damaged});
    // Makes sure the damage is really in the table; otherwise the 40 expected at the end would
    // prove nothing. The form is opened after this point, so its first totals come from the
    // damaged row.
    ASSERT_DOUBLE_EQ(balanceRow(damaged, QStringLiteral("TL")).toplamBakiye, 5);
    auto s = open();
    boxes->expectMessage(ui::Answer::Yes, {.icon = ui::Icon::Question});
    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Bilgi"), .text = QStringLiteral("Cari Bakiye Güncelleme İşlemi Tamamlandı.")});
    s->refreshListedBalances();
    EXPECT_DOUBLE_EQ(balanceRow(damaged, QStringLiteral("TL")).toplamBakiye, 40);
    // Read from the table by SQL and not through the form: the refresh must also have summed the
    // totals again, from 5 to 40. A NULL in ALPHA1 is treated like an empty one.
    const QVariant debit = accounts::scalar(
        QStringLiteral("SELECT TOPLAMBORC FROM cb_tmp WHERE HESAP = 'TL' AND COALESCE(ALPHA1, '') = ''"), {});
    EXPECT_DOUBLE_EQ(debit.toDouble(), 40);
}

TEST_F(BalancesList, TheMenuOpensTheList)
{
    account(QStringLiteral("bir"));
    core::StartupServices services;
    Tmenu_F menu(services);
    accounts::installAccountScreens(menu);
    QString title;
    // -1 cannot be a row count, so a list that was not found differs from an empty one.
    int rows = -1;
    // The menu opens the list as a modal window, and runItem does not return until it is closed.
    // The timer is therefore set beforehand and fires inside the window's own event loop, where it
    // notes title and row count and closes the list.
    QTimer::singleShot(0, [&] {
        if (auto* list = qobject_cast<Trc_bky_F*>(QApplication::activeModalWidget())) {
            title = list->title();
            rows = list->view().recordCount();
            list->close();
        }
    });
    menu.runItem(QStringLiteral("BakiyelerListesi2"));
    EXPECT_EQ(title, QStringLiteral("BAKİYELER LİSTESİ"));
    EXPECT_EQ(rows, 1);
    // Closing has to undo what opening set up in shared state: the balancesList mark in the rule
    // context and the filter on the cari table, which other screens use as well.
    EXPECT_FALSE(accounts::ruleContext().balancesList);
    EXPECT_FALSE(data().cari().isFiltered() && data().cari().hasOnFilterRecord());
}

} // namespace
} // namespace kvtest
