// The movement report Trc_hrk_F: its criteria over c_hrkt_2, the totals per currency as recorded
// and in own currency, the old-movement mode, the row buttons, the menu entries and the print.

#include <QApplication>
#include <QComboBox>
#include <QJsonValue>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/read_back.h"
#include "../support/recording_opener.h"
#include "accounts/forms/accounts_screens.h"
#include "accounts/forms/c_Virman_U.h"
#include "accounts/forms/rc_hrk_U.h"
#include "accounts/forms/yc_hrkt_U.h"
#include "accounts/report_flags.h"
#include "account_reports_fixture.h"
#include "core/forms/Menu_U.h"
#include "core/startup/startup_services.h"
#include "db/table.h"
#include "report/output.h"

namespace kvtest {
namespace {

// The fixture holds two accounts and five movements that differ in date, time, side and currency,
// so a wrong criterion shows up as a wrong row count. Tests open the screen over data() and read
// the result from its status text or from the shared tables c_hrkt_2 and ch_tmp. Movements a test
// adds itself come before open(), so the first filling of the list already holds them.
class MovementReport : public ::testing::Test, public AccountReportsFixture {
protected:
    // addDated writes to the account added last, so the order of these calls decides whose
    // movement it is: four go to Ayşe, the fifth to Veli. On 4 March 10 USD at a rate of 30 make
    // 300 in own currency, while the 0 on 3 March leaves that movement without an own amount.
    MovementReport()
    {
        ayse = addAccount(QStringLiteral("Ayşe Ticaret"));
        addDated({{2026, 3, 1}, {9, 0}, 100, true});
        addDated({{2026, 3, 2}, {10, 0}, 40, false});
        addDated({{2026, 3, 3}, {11, 0}, 50, true, QStringLiteral("USD"), 0});   // no own amount
        addDated({{2026, 3, 4}, {12, 0}, 10, false, QStringLiteral("USD"), 30}); // 300 in own currency
        veli = addAccount(QStringLiteral("Veli Ltd"));
        addDated({{2026, 3, 5}, {13, 0}, 70, false, {}, 0, QStringLiteral("Dekont")});
    }

    // An oldMovementsOf of 0 opens the whole report, an account number the old movements of that
    // account. show() returns at once, unlike a modal start, so the test can go on working the
    // screen, which the returned pointer owns.
    std::unique_ptr<Trc_hrk_F> open(double oldMovementsOf = 0, Trc_hrk_F::Hooks hooks = {})
    {
        auto screen = std::make_unique<Trc_hrk_F>(data(), std::move(hooks), oldMovementsOf);
        screen->show();
        return screen;
    }

    // The ch_tmp rows: symbol, debit, credit, balance, word.
    std::vector<BalanceRow> totals() { return balanceRows(data().ch_tmp()); }

    // Account numbers are doubles. The tests type them through qint64, because QString::number
    // would turn a large double into exponent form.
    double ayse = 0, veli = 0;
};

// Runs one criterion at a time on the same screen and compares the row count in the status line
// with the one that follows from the fixture.
TEST_F(MovementReport, CriteriaNarrowTheMovements)
{
    struct Case {
        const char* what;
        const char* edit;
        QString text;
        int rows;
    };
    // Debits are 100 TL and 50 USD, so 2 rows; credits are 40, 10 and 70, so 3; USD occurs twice.
    // Bounds are inclusive: from 03.03.2026 keeps the 3rd, 4th and 5th, and up to 10:00:00 keeps
    // 09:00 and 10:00. A word that names neither side narrows nothing, so all 5 stay.
    const Case cases[] = {
        {"all", nullptr, {}, 5},
        {"account number", "Edit_carino", QString::number(qint64(ayse)), 4},
        {"kind prefix", "ComboBox_islemturu", QStringLiteral("De"), 1},
        {"debit word", "ComboBox_tutarturu", QStringLiteral("Borç"), 2},
        {"credit word in other case", "ComboBox_tutarturu", QStringLiteral("ALACAK"), 3},
        {"an unknown word is dropped", "ComboBox_tutarturu", QStringLiteral("Hepsi"), 5},
        {"account side own currency", "ComboBox_hesap", QStringLiteral("Kpb."), 3},
        {"account side foreign", "ComboBox_hesap", QStringLiteral("Döviz"), 2},
        {"entered in own currency", "ComboBox_islem", QStringLiteral("Kpb."), 3},
        {"currency", "ComboBox_parabirimi", QStringLiteral("USD"), 2},
        {"date from", "DateEdit_tarih1", QStringLiteral("03.03.2026"), 3},
        {"time to", "MaskEdit_saat2", QStringLiteral("10:00:00"), 2},
        {"amount from", "CurrencyEdit_tutar1", QStringLiteral("50"), 3},
        {"a quote is a value", "Edit_evrakno", QStringLiteral("A'"), 0},
    };
    auto s = open();
    // The list runs in movement-date order through this index; the sheet test relies on the same
    // order for its row positions.
    EXPECT_EQ(data().c_hrkt_2().indexName(), QStringLiteral("i_islemtarihi"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the criterion of the previous case would still hold, and the cases would
        // narrow each other.
        s->showAll();
        if (c.edit) {
            // combo() gives null for a name that is not a combo box, and the text then goes to the
            // line edit of that name.
            if (QComboBox* combo = s->combo(QLatin1String(c.edit)))
                combo->setEditText(c.text);
            else {
                QLineEdit* e = s->edit(QLatin1String(c.edit));
                e->setText(c.text);
                ui::ReportScreen::watchAmountEdit(e); // as leaving the edit paints it
            }
        }
        s->filterClicked();
        EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = %1").arg(c.rows));
        // The row button needs a row to act on, so the quote case with its 0 movements must leave
        // it disabled.
        EXPECT_EQ(s->movementButton()->isEnabled(), c.rows > 0);
    }
    // "Hepsi" was the last word typed here; the showAll of the later cases must have emptied the
    // box again.
    EXPECT_TRUE(s->combo(QStringLiteral("ComboBox_tutarturu"))->currentText().isEmpty());
}

// Reads ch_tmp after each step: Ayşe's four movements as recorded, the same four in own currency,
// and then a list without rows.
TEST_F(MovementReport, TotalsPerCurrencyAsRecordedAndInOwnCurrency)
{
    auto s = open();
    s->edit(QStringLiteral("Edit_carino"))->setText(QString::number(qint64(ayse)));
    s->filterClicked();
    // As recorded: TL 100 debit, 40 credit; USD 50 debit, 10 credit.
    using Row = std::tuple<QString, double, double, double, QString>;
    // The balance carries no sign, the word gives its side: 100 - 40 is 60 BORÇ, 50 - 10 is 40
    // BORÇ.
    EXPECT_EQ(totals(),
              (std::vector<Row>{{QStringLiteral("TL"), 100, 40, 60, QStringLiteral("BORÇ")},
                                {QStringLiteral("USD"), 50, 10, 40, QStringLiteral("BORÇ")}}));
    // In own currency: the USD movement without an own amount keeps its currency's row; the one
    // with 300 in own currency goes to TL.
    s->findChild<QRadioButton*>(QStringLiteral("RadioButton_kpb"))->click();
    // The click alone recomputes the totals, without another filterClicked. TL credit becomes 40 +
    // 300 = 340, so 100 - 340 shows as 240 with the word ALACAK. USD loses its credit to TL and
    // keeps the 50 debit.
    EXPECT_EQ(totals(),
              (std::vector<Row>{{QStringLiteral("TL"), 100, 340, 240, QStringLiteral("ALACAK")},
                                {QStringLiteral("USD"), 50, 0, 50, QStringLiteral("BORÇ")}}));
    // An empty list: the own-currency row alone, zero.
    s->edit(QStringLiteral("Edit_carino"))->setText(QStringLiteral("999"));
    // The own-currency mode chosen above is still on when the list becomes empty.
    s->filterClicked();
    EXPECT_EQ(totals(), (std::vector<Row>{{QStringLiteral("TL"), 0, 0, 0, QStringLiteral("SIFIR")}}));
    // Without a row there is nothing to print and no account whose card could be opened.
    EXPECT_FALSE(s->printButton()->isEnabled());
    EXPECT_FALSE(s->accountButton()->isEnabled());
}

// In this mode the account belongs to the screen and is no criterion the user may drop, so neither
// typing nor showAll may widen the list beyond Veli's single movement.
TEST_F(MovementReport, OldMovementModeKeepsItsAccount)
{
    auto s = open(veli);
    EXPECT_EQ(s->title(), QStringLiteral("Cari Eski Hareketleri"));
    EXPECT_TRUE(s->edit(QStringLiteral("Edit_carino"))->isReadOnly());
    // The list is filled by opening the screen; no filterClicked has run yet.
    EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 1"));
    // In the whole report this clears the criteria. Here the account number has to survive it, or
    // all five movements would be listed.
    s->showAll();
    EXPECT_EQ(s->edit(QStringLiteral("Edit_carino"))->text(), QString::number(qint64(veli)));
    EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 1"));
}

// The hooks take the place of the card and the movement form and note which record is current when
// they are called. The buttons must therefore position cari() and c_hrkt() before they call their
// hook.
TEST_F(MovementReport, RowButtonsOpenTheCardAndTheMovementAndAskToRefresh)
{
    // Both are captured by reference in the hooks, so they are declared before the screen and
    // outlive it.
    QString seenAccount;
    double seenMovement = 0;
    auto s =
        open(0,
             {.accountCard = [&] { seenAccount = cari().fieldByName(QStringLiteral("TICARIUNVANI")).asString(); },
              .movementForm = [&] { seenMovement = c_hrkt().fieldByName(QStringLiteral("AUTO_CHAREKETNO")).asFloat(); },
              .finder = {}});
    data().c_hrkt_2().last(); // Veli's credit note
    // Read before either button is pressed, so the later comparison uses the row chosen here
    // whatever a refresh does to the list.
    const double rowMovement = data().c_hrkt_2().fieldByName(QStringLiteral("AUTO_CHAREKETNO")).asFloat();
    // Queued before the press because the question is asked inside openAccountCard. The two
    // presses cover both answers, No first and then Yes.
    boxes->expectMessage(ui::Answer::No,
                         {.title = QStringLiteral("Soru"), .text = QStringLiteral("Alt Toplam Yenilensin Mi?")});
    s->openAccountCard();
    EXPECT_EQ(seenAccount, QStringLiteral("Veli Ltd"));
    boxes->expectMessage(ui::Answer::Yes,
                         {.title = QStringLiteral("Soru"), .text = QStringLiteral("Alt Toplam Yenilensin Mi?")});
    s->openMovement();
    // Also shows that the card button and its question left the list on Veli's row.
    EXPECT_EQ(seenMovement, rowMovement);
}

// runItem returns once the modal report is closed, so the look at the report has to come from a
// zero timer armed beforehand. It fires in the report's own event loop, notes the title and closes
// the screen.
TEST_F(MovementReport, TheMenuEntriesOpenTheReport)
{
    // Declared before the menu that is built from it, so it is destroyed after the menu.
    core::StartupServices services;
    Tmenu_F menu(services);
    accounts::installAccountScreens(menu);
    QString title;
    QTimer::singleShot(0, [&title] {
        if (auto* report = qobject_cast<Trc_hrk_F*>(QApplication::activeModalWidget())) {
            title = report->title();
            report->close();
        }
    });
    menu.runItem(QStringLiteral("CariHareketRaporu1"));
    EXPECT_EQ(title, QStringLiteral("CARİ HAREKET RAPORU"));
    // Closing the report must also take back the mark that says it is shown.
    EXPECT_FALSE(ui::isShown(accounts::rc_hrk_F_ekrani));
}

// "Cariler Arası Virman Yap": a saved transfer is followed by the account movement report; a
// transfer screen closed without one opens nothing.
TEST_F(MovementReport, ASavedAccountTransferOpensTheMovementReport)
{
    core::StartupServices services;
    Tmenu_F menu(services);
    accounts::installAccountScreens(menu);
    // In the closed pass no second timer is started and the title stays empty, which is what the
    // last check expects of it.
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "closed");
        QString title;
        QTimer::singleShot(0, [&] {
            auto* transfer = qobject_cast<Tc_Virman_F*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves the lambda alone; the test function itself goes on.
            ASSERT_NE(transfer, nullptr);
            if (!save) {
                transfer->reject();
                return;
            }
            // The first argument tells the two sides of the transfer apart. Both accounts and the
            // amount have to be in place before complete() saves.
            transfer->takeAccount(true, ayse, QStringLiteral("Ayşe Ticaret"), QString());
            transfer->takeAccount(false, veli, QStringLiteral("Veli Ltd"), QString());
            transfer->amountEdit()->setText(QStringLiteral("25"));
            boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Cariler Arası Virman Tamamlandı")});
            // The report opens once the transfer screen is gone.
            QTimer::singleShot(0, [&title] {
                if (auto* report = qobject_cast<Trc_hrk_F*>(QApplication::activeModalWidget())) {
                    title = report->title();
                    report->close();
                }
            });
            // Ends the transfer from within its own event loop. runItem then goes on to the
            // report, where the timer queued above finds it as the active modal screen.
            transfer->complete();
        });
        menu.runItem(QStringLiteral("CariVirmanYap1"));
        EXPECT_EQ(title, save ? QStringLiteral("CARİ HAREKET RAPORU") : QString());
    }
}

// Over the whole list TL has 100 debit against 40 + 70 = 110 credit, so its subtotal reads ALACAK;
// USD makes the second row.
TEST_F(MovementReport, ThePrintEndsWithTheTotals)
{
    auto s = open();
    s->filterClicked();
    const std::vector<QStringList> rows = subtotalTexts(data().ch_tmp());
    // Stops the test here, since the indexes below would read past a shorter list.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at(0), QStringLiteral("TL"));
    EXPECT_EQ(rows[0].at(4), QStringLiteral("ALACAK"));
    Tyc_hrkt_F normal(data(), false);
    // The totals are printed in the summary band, which would take no room on the page with a
    // height of 0.
    EXPECT_GT(normal.report().summary().height, 0);
    // The flag alone selects the old-movement layout; the screen open here is the whole report.
    Tyc_hrkt_F old(data(), true);
    EXPECT_EQ(old.report().documentName, QStringLiteral("CARİ ESKİ HAREKETLERİ"));
}

// The print and the sheet over movements in TL, USD and EUR: the columns and their headings, each
// amount beside its own currency, the totals per currency under their headings.
TEST_F(MovementReport, PrintAndSheetGiveEachAmountItsCurrencyAndTheTotalsTheirHeadings)
{
    // With the fixture's five these make eight movements. They bring in a third currency and
    // amounts above a thousand, which show the grouping point and the decimal comma in print.
    const double many = addAccount(QStringLiteral("Çok Dövizli Ticaret"));
    addDated({{2026, 3, 6}, {14, 0}, 1150.5, true});
    addDated({{2026, 3, 7}, {15, 0}, 5, false, QStringLiteral("EUR"), 35});
    addDated({{2026, 3, 8}, {16, 0}, 1234.5, true, QStringLiteral("USD"), 0});
    auto s = open();

    // Holds a movement both as text and as a number, because the PDF is compared by its words and
    // the sheet by its cell values.
    struct Movement {
        const char* date;
        const char* amount; // as printed
        const char* symbol;
        const char* side;
        double value;
    };
    const Movement movements[] = {
        {"01.03.2026", "100,00", "TL", "Borç", 100}, {"02.03.2026", "40,00", "TL", "Alacak", 40},
        {"03.03.2026", "50,00", "USD", "Borç", 50},  {"04.03.2026", "10,00", "USD", "Alacak", 10},
        {"05.03.2026", "70,00", "TL", "Alacak", 70}, {"06.03.2026", "1.150,50", "TL", "Borç", 1150.5},
        {"07.03.2026", "5,00", "EUR", "Alacak", 5},  {"08.03.2026", "1.234,50", "USD", "Borç", 1234.5},
    };
    struct Total {
        const char* symbol;
        const char* debit;
        const char* credit;
        const char* balance;
        const char* word;
        double debitValue, creditValue, balanceValue;
    };
    // TL debit is 100 + 1150.5 and credit 40 + 70, which leaves 1140.5. The EUR movement counts as
    // the recorded 5, not as 5 x 35 in own currency. The rows stand in the order in which the
    // currencies first occur in the list.
    const Total totals[] = {
        {"TL", "1.250,50", "110,00", "1.140,50", "BORÇ", 1250.5, 110, 1140.5},
        {"USD", "1.284,50", "10,00", "1.274,50", "BORÇ", 1284.5, 10, 1274.5},
        {"EUR", "0,00", "5,00", "5,00", "ALACAK", 0, 5, 5},
    };

    // Both layouts: the whole report and the old movements of one account.
    struct Layout {
        bool oldMovements;
        QStringList heads;
        QStringList titleWords;
    };
    // The old layout has no name column: it names the account in the title and adds the document
    // number. It is run here over the same eight movements, so one table serves to check both
    // layouts.
    const Layout layoutsToPrint[] = {
        {false,
         {QStringLiteral("İ.Tarihi"), QStringLiteral("Saat"), QStringLiteral("Adı-Soyadı"), QStringLiteral("İşl.Türü"),
          QStringLiteral("Tutar"), QStringLiteral("T.Türü"), QStringLiteral("V.Tarihi"), QStringLiteral("Açıklama")},
         {QStringLiteral("CARİ HAREKET RAPORU")}},
        {true,
         {QStringLiteral("İ.Tarihi"), QStringLiteral("Saat"), QStringLiteral("İ.Türü"), QStringLiteral("Tutar"),
          QStringLiteral("T.Türü"), QStringLiteral("V.Tarihi"), QStringLiteral("Açıklama"),
          QStringLiteral("Evrak No.")},
         {QStringLiteral("CARİ ESKİ HAREKETLERİ"), QStringLiteral("Tic. Ünvanı : Ayşe Ticaret")}},
    };
    for (const Layout& layout : layoutsToPrint) {
        SCOPED_TRACE(layout.oldMovements ? "old movements" : "movements");
        // Both passes write to the same path, so the file is read back before the next pass
        // replaces it.
        const QString pdf = layouts.filePath(QStringLiteral("hareketler.pdf"));
        {
            // The inner block destroys the print form before the PDF is read.
            Tyc_hrkt_F print(data(), layout.oldMovements);
            report::exportPdf(print.report(), pdf);
        }
        const testsupport::PrintedLines printed = testsupport::printedLines(pdf);
        ASSERT_TRUE(printed.error.isEmpty()) << printed.error.toStdString();
        // find gives the index of a line that holds all the words, at or after the start given,
        // and a negative number if there is none.
        const qsizetype heads = printed.find(layout.heads);
        ASSERT_GE(heads, 0) << printed.dump();
        for (const QString& words : layout.titleWords) {
            const qsizetype line = printed.find({words});
            EXPECT_GE(line, 0) << words.toStdString() << "\n" << printed.dump();
            EXPECT_LT(line, heads);
        }
        const qsizetype captions = printed.find({QStringLiteral("Hesap"), QStringLiteral("Borçlar Genel Toplamı"),
                                                 QStringLiteral("Alacaklar Genel Toplamı"),
                                                 QStringLiteral("Genel Toplam Bakiye"), QStringLiteral("Bakiye Türü")},
                                                heads + 1);
        ASSERT_GT(captions, heads) << printed.dump();
        // Each search starts one line below the last hit, so the movements must be printed in the
        // order of the table and not just be present.
        qsizetype at = heads;
        for (const Movement& m : movements) {
            SCOPED_TRACE(m.date);
            // The blanks are part of the search: "100,00 " and " TL " must stand as separate
            // words, so an amount run together with its currency is not found.
            at =
                printed.find({QLatin1String(m.date), QString::fromUtf8(m.amount) + QLatin1Char(' '),
                              QLatin1Char(' ') + QLatin1String(m.symbol) + QLatin1Char(' '), QString::fromUtf8(m.side)},
                             at + 1);
            EXPECT_GT(at, heads) << printed.dump();
            EXPECT_LT(at, captions);
        }
        // Starting again below the totals' headings keeps a movement line from being taken for a
        // total.
        at = captions;
        for (const Total& t : totals) {
            SCOPED_TRACE(t.symbol);
            at = printed.find({QLatin1String(t.symbol), QString::fromUtf8(t.debit), QString::fromUtf8(t.credit),
                               QString::fromUtf8(t.balance), QString::fromUtf8(t.word)},
                              at + 1);
            EXPECT_GT(at, captions) << printed.dump();
        }
    }

    // Records the files the export asks to open, so no spreadsheet program starts. It is declared
    // before the guard that installs it and so outlives that guard.
    RecordingOpener opener;
    platform::ScopedFileOpener useOpener(opener);
    const QString path = layouts.filePath(QStringLiteral("hareketler.xlsx"));
    boxes->expectSaveFile(path, {.title = QStringLiteral("Excel Dosyasını Kaydet")});
    s->exportList();
    ASSERT_EQ(opener.opened.size(), 1u);
    // 20 by 20 cells are enough: the title is in row 1, the 20 headings in row 3, the movements in
    // 4 to 11, a blank in 12, the totals' headings in 13 and the totals in 14 to 16.
    const testsupport::SheetCells sheet = testsupport::sheetCells(path, 20, 20);
    ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("CARİ HAREKET RAPORU"));
    const QStringList headings = {
        QStringLiteral(" İşlem Tarihi "),     QStringLiteral(" İşlem Saati"),  QStringLiteral("Ticari Ünvanı"),
        QStringLiteral(" Cari Adı - Soyadı"), QStringLiteral("İşlem Tutarı "), QStringLiteral("P.Birimi"),
        QStringLiteral(" Tutar Türü"),        QStringLiteral(" İşlem  Türü"),  QStringLiteral(" Evrak No"),
        QStringLiteral(" Açıklama"),          QStringLiteral(" Vade Tarihi"),  QStringLiteral(" Özel  Kodu"),
        QStringLiteral(" Cari Kodu"),         QStringLiteral(" Cari Grubu"),   QStringLiteral(" Cari Özel Kod 1"),
        QStringLiteral(" Cari Özel Kod 2"),   QStringLiteral("Banka"),         QStringLiteral("CH.Kodu"),
        QStringLiteral("Toplu İşlem No"),     QStringLiteral("CH.No"),
    };
    for (int c = 1; c <= headings.size(); ++c)
        EXPECT_EQ(sheet.text(3, c), headings.at(c - 1)) << "column " << c;
    // The list is in movement-date order: row 4 on.
    for (int i = 0; i < int(std::size(movements)); ++i) {
        const Movement& m = movements[i];
        SCOPED_TRACE(m.date);
        // The amount must be a numeric cell, since a text like "100,00" could not be added up in
        // the sheet.
        EXPECT_TRUE(sheet.at(4 + i, 5).isDouble());
        EXPECT_DOUBLE_EQ(sheet.at(4 + i, 5).toDouble(), m.value);
        EXPECT_EQ(sheet.text(4 + i, 6), QLatin1String(m.symbol));
        EXPECT_EQ(sheet.text(4 + i, 7), QString::fromUtf8(m.side));
    }
    // One empty row, the totals' headings, a row per currency.
    const int captionRow = 4 + int(std::size(movements)) + 1;
    EXPECT_TRUE(sheet.at(captionRow - 1, 1).isNull());
    const QStringList totalHeadings = {QStringLiteral(" Hesap"), QStringLiteral(" Toplam Borç"),
                                       QStringLiteral(" Toplam Alacak"), QStringLiteral(" Toplam Bakiye"),
                                       QStringLiteral(" Bakiye Türü")};
    for (int c = 1; c <= totalHeadings.size(); ++c)
        EXPECT_EQ(sheet.text(captionRow, c), totalHeadings.at(c - 1)) << "column " << c;
    for (int i = 0; i < int(std::size(totals)); ++i) {
        const Total& t = totals[i];
        SCOPED_TRACE(t.symbol);
        const int row = captionRow + 1 + i;
        EXPECT_EQ(sheet.text(row, 1), QLatin1String(t.symbol));
        EXPECT_DOUBLE_EQ(sheet.at(row, 2).toDouble(), t.debitValue);
        EXPECT_DOUBLE_EQ(sheet.at(row, 3).toDouble(), t.creditValue);
        EXPECT_DOUBLE_EQ(sheet.at(row, 4).toDouble(), t.balanceValue);
        EXPECT_EQ(sheet.text(row, 5), QString::fromUtf8(t.word));
    }

    // The old movements of one account: the sheet under that screen's title, the account's
    // movements in their currencies and its totals.
    s->close();
    // The new screen works on the same shared tables as the closed one, so list and totals now
    // hold this account's three movements.
    auto old = open(many);
    const QString oldPath = layouts.filePath(QStringLiteral("eski_hareketler.xlsx"));
    boxes->expectSaveFile(oldPath, {.title = QStringLiteral("Excel Dosyasını Kaydet")});
    old->exportList();
    // The recorder still holds the first export, hence 2.
    ASSERT_EQ(opener.opened.size(), 2u);
    // Here the movements take rows 4 to 6, row 7 is blank, the totals' headings are in 8 and the
    // totals in 9 to 11.
    const testsupport::SheetCells oldSheet = testsupport::sheetCells(oldPath, 12, 6);
    ASSERT_TRUE(oldSheet.error.isEmpty()) << oldSheet.error.toStdString();
    EXPECT_EQ(oldSheet.text(1, 1), QStringLiteral("Cari Eski Hareketleri"));
    const std::pair<double, const char*> oldRows[] = {{1150.5, "TL"}, {5, "EUR"}, {1234.5, "USD"}};
    for (int i = 0; i < int(std::size(oldRows)); ++i) {
        EXPECT_DOUBLE_EQ(oldSheet.at(4 + i, 5).toDouble(), oldRows[i].first);
        EXPECT_EQ(oldSheet.text(4 + i, 6), QLatin1String(oldRows[i].second));
    }
    EXPECT_EQ(oldSheet.text(8, 1), QStringLiteral(" Hesap"));
    // EUR comes before USD here, because this account used EUR on 7 March and USD on 8 March. In
    // the whole report USD came first, through Ayşe's movement of 3 March.
    const std::tuple<const char*, double, double, const char*> oldTotals[] = {
        {"TL", 1150.5, 0, "BORÇ"}, {"EUR", 0, 5, "ALACAK"}, {"USD", 1234.5, 0, "BORÇ"}};
    for (int i = 0; i < int(std::size(oldTotals)); ++i) {
        const auto& [symbol, debit, credit, word] = oldTotals[i];
        SCOPED_TRACE(symbol);
        EXPECT_EQ(oldSheet.text(9 + i, 1), QLatin1String(symbol));
        EXPECT_DOUBLE_EQ(oldSheet.at(9 + i, 2).toDouble(), debit);
        EXPECT_DOUBLE_EQ(oldSheet.at(9 + i, 3).toDouble(), credit);
        EXPECT_EQ(oldSheet.text(9 + i, 5), QString::fromUtf8(word));
    }
}

} // namespace
} // namespace kvtest
