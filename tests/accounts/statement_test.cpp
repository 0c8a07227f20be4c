// The detailed statement Trc_hra_F: the carry-over to the start moment (a movement at exactly that
// moment is listed), the running balances per currency computed for the listing and never written
// into the movements, the general totals, the PDF in the chosen folder and the menu and card
// entries.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "accounts/forms/accounts_screens.h"
#include "accounts/forms/rc_hra_U.h"
#include "accounts/forms/yc_hra_U.h"
#include "accounts/report_flags.h"
#include "accounts/statement_file.h"
#include "accounts/store.h"
#include "account_reports_fixture.h"
#include "core/forms/Menu_U.h"
#include "core/startup/startup_services.h"
#include "db/table.h"

namespace kvtest {
namespace {

class Statement : public ::testing::Test, public AccountReportsFixture {
protected:
    Statement()
    {
        carino = addAccount(QStringLiteral("Ayşe Ticaret"));
        // Carried into the year: 20 debit in own currency.
        accounts::execute(QStringLiteral("UPDATE bakiye SET DEVIR_BORC = 20 WHERE CARINO = ? AND PARASIMGE = 'TL'"), {carino});
        m[0] = addDated({{2026, 3, 1}, {9, 0}, 100, true});
        m[1] = addDated({{2026, 3, 2}, {9, 59, 59}, 30, false});
        m[2] = addDated({{2026, 3, 2}, {10, 0}, 50, false});  // exactly at the start moment
        m[3] = addDated({{2026, 3, 2}, {11, 0}, 40, true, QStringLiteral("USD")});
        m[4] = addDated({{2026, 3, 3}, {8, 0}, 40, false, QStringLiteral("USD"), 30});
        m[5] = addDated({{2026, 3, 3}, {9, 0}, 10, true});
    }

    std::unique_ptr<Trc_hra_F> open(Trc_hra_F::Hooks hooks = {})
    {
        auto screen = std::make_unique<Trc_hra_F>(data(), std::move(hooks), carino);
        screen->show();
        return screen;
    }

    void listFrom(Trc_hra_F& s, const QString& date, const QString& time)
    {
        s.edit(QStringLiteral("DateEdit_tarih1"))->setText(date);
        s.edit(QStringLiteral("MaskEdit_saat1"))->setText(time);
        s.filterClicked();
    }

    using Row = std::tuple<QString, double, double, double, QString>;
    std::vector<Row> rowsOf(db::Table& t)
    {
        std::vector<Row> rows;
        for (t.first(); !t.eof(); t.next())
            rows.emplace_back(t.fieldByName(QStringLiteral("HESAP")).asString(),
                              t.fieldByName(QStringLiteral("TOPLAMBORC")).asFloat(),
                              t.fieldByName(QStringLiteral("TOPLAMALACAK")).asFloat(),
                              t.fieldByName(QStringLiteral("TOPLAMBAKIYE")).asFloat(),
                              t.fieldByName(QStringLiteral("BAKIYETUR")).asString());
        return rows;
    }

    // The running balance of each listed movement, in the order listed.
    std::vector<std::pair<double, QString>> running(Trc_hra_F& s)
    {
        std::vector<std::pair<double, QString>> out;
        db::Table& v = data().c_hrkt_4();
        for (v.first(); !v.eof(); v.next()) {
            EXPECT_EQ(s.runningBalances().value(qint64(v.fieldByName(QStringLiteral("AUTO_CHAREKETNO")).asFloat())).word,
                      v.fieldByName(QStringLiteral("Calc_devir_turu")).asString());
            out.emplace_back(v.fieldByName(QStringLiteral("Calc_devir_tutari")).asFloat(),
                             v.fieldByName(QStringLiteral("Calc_devir_turu")).asString());
        }
        return out;
    }

    double carino = 0;
    double m[6] = {};
};

TEST_F(Statement, CarryOverBoundaryAndRunningBalancesInTwoCurrencies)
{
    using B = std::pair<double, QString>;
    auto s = open();
    {
        SCOPED_TRACE("start date and time: the movement at that moment is listed");
        listFrom(*s, QStringLiteral("02.03.2026"), QStringLiteral("10:00:00"));
        EXPECT_EQ(rowsOf(data().devir_ch_tmp()), (std::vector<Row>{{QStringLiteral("TL"), 120, 30, 90, QStringLiteral("BORÇ")},
                                                                   {QStringLiteral("USD"), 0, 0, 0, QStringLiteral("SIFIR")}}));
        EXPECT_EQ(running(*s), (std::vector<B>{{40, QStringLiteral("B")},    // TL 120 / 80
                                               {40, QStringLiteral("B")},    // USD starts from itself
                                               {0, QStringLiteral("S")},     // USD 40 / 40
                                               {50, QStringLiteral("B")}})); // TL 130 / 80
        EXPECT_EQ(rowsOf(data().ch_tmp()), (std::vector<Row>{{QStringLiteral("TL"), 130, 80, 50, QStringLiteral("BORÇ")},
                                                             {QStringLiteral("USD"), 40, 40, 0, QStringLiteral("SIFIR")}}));
        EXPECT_EQ(platform::appState().value(accounts::extre_baslangic_saati), QStringLiteral("10:00:00"));
    }
    {
        SCOPED_TRACE("start date alone: that whole day is listed");
        listFrom(*s, QStringLiteral("02.03.2026"), QString());
        EXPECT_EQ(rowsOf(data().devir_ch_tmp()), (std::vector<Row>{{QStringLiteral("TL"), 120, 0, 120, QStringLiteral("BORÇ")},
                                                                   {QStringLiteral("USD"), 0, 0, 0, QStringLiteral("SIFIR")}}));
        EXPECT_EQ(running(*s).front(), B(90, QStringLiteral("B")));
    }
    {
        SCOPED_TRACE("no start date: the year-opening balances only");
        s->showAll();
        EXPECT_EQ(rowsOf(data().devir_ch_tmp()), (std::vector<Row>{{QStringLiteral("TL"), 20, 0, 20, QStringLiteral("BORÇ")},
                                                                   {QStringLiteral("USD"), 0, 0, 0, QStringLiteral("SIFIR")}}));
        EXPECT_EQ(running(*s).front(), B(120, QStringLiteral("B")));
        EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 6"));
    }
    {
        SCOPED_TRACE("in own currency: the USD movement with an own amount goes to TL");
        s->findChild<QRadioButton*>(QStringLiteral("RadioButton_kpb"))->click();
        EXPECT_EQ(rowsOf(data().ch_tmp()), (std::vector<Row>{{QStringLiteral("TL"), 130, 1280, 1150, QStringLiteral("ALACAK")},
                                                             {QStringLiteral("USD"), 40, 0, 40, QStringLiteral("BORÇ")}}));
    }
    // An end moment ends the list there: a later time of day on an earlier date stays listed.
    s->findChild<QRadioButton*>(QStringLiteral("RadioButton_orjinal"))->click();
    s->edit(QStringLiteral("DateEdit_tarih2"))->setText(QStringLiteral("03.03.2026"));
    s->edit(QStringLiteral("MaskEdit_saat2"))->setText(QStringLiteral("08:00:00"));
    listFrom(*s, QStringLiteral("02.03.2026"), QStringLiteral("10:00:00"));
    EXPECT_EQ(s->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 3"));
    // The listing wrote nothing into the movements.
    EXPECT_FALSE(accounts::scalar(QStringLiteral("SELECT 1 FROM c_hrkt WHERE NUMBER1 IS NOT NULL OR ALPHA3 IS NOT NULL")).isValid());
    // "TÜMÜ" keeps the account.
    EXPECT_EQ(s->edit(QStringLiteral("Edit_carino"))->text(), QString::number(qint64(carino)));
}

TEST_F(Statement, PrintedWordsAndCarryOverCaption)
{
    struct Case {
        QString word, printed;
    };
    for (const Case& c : {Case{QStringLiteral("BORÇ"), QStringLiteral("BORÇLU")}, Case{QStringLiteral("ALACAK"), QStringLiteral("ALACAKLI")},
                          Case{QStringLiteral("alacak"), QStringLiteral("ALACAKLI")}, Case{QStringLiteral("SIFIR"), QStringLiteral("SIFIR")}})
        EXPECT_EQ(printedBalanceWord(c.word), c.printed) << c.word.toStdString();
    EXPECT_EQ(carryOverCaption(QStringLiteral("02.03.2026"), QStringLiteral("10:00:00")),
              QStringLiteral("02.03.2026 Tarihine ; Saat 10:00:00 İtibarıyla ;"));
    EXPECT_EQ(carryOverCaption(QStringLiteral("02.03.2026"), {}), QStringLiteral("02.03.2026 Tarihine ;"));
    EXPECT_TRUE(carryOverCaption({}, {}).isEmpty());
}

TEST_F(Statement, PdfFileNamesStayInTheirFolder)
{
    struct Case {
        QString name, file;
    };
    const Case cases[] = {
        {QStringLiteral("extre_Ayşe Ticaret"), QStringLiteral("extre_Ayşe Ticaret.pdf")},
        {QStringLiteral("extre_A/B ../../etc"), QStringLiteral("extre_A_B .._.._etc.pdf")},
        {QStringLiteral("../x"), QStringLiteral("_x.pdf")},
        {QStringLiteral(".."), QStringLiteral("fatura.pdf")},
        {QStringLiteral("a\\b:c*?\"<>|"), QStringLiteral("a_b_c______.pdf")},
        {QString(), QStringLiteral("fatura.pdf")},
    };
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("yeni/klasör"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(accounts::pdfFileName(c.name), c.file);
        const QString path = accounts::pdfPathIn(folder, c.name);
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).canonicalFilePath());
    }
}

TEST_F(Statement, ThePdfGoesToTheChosenFolderAndReadsBack)
{
    cari().edit();
    cari().fieldByName(QStringLiteral("TICARIUNVANI")).setAsString(QStringLiteral("Ayşe/../Ticaret"));
    cari().post();
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pdf"));
    auto s = open({.accountCard = {}, .movementForm = {}, .newMovement = {}, .invoice = {}, .finder = {},
                   .pickFolder = [&](const QString&) { return folder; }});
    listFrom(*s, QStringLiteral("02.03.2026"), QStringLiteral("10:00:00"));
    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")});  // without the invoice lines
    const QString path = s->writePdf();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder).canonicalFilePath());
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("extre_Ayşe_.._Ticaret.pdf"));
    const testsupport::ToolResult text = testsupport::runTool(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
    const QString out = QString::fromUtf8(text.out);
    EXPECT_TRUE(out.contains(QStringLiteral("AYRINTILI HESAP EXTRESİ")));
    EXPECT_TRUE(out.contains(QStringLiteral("02.03.2026 Tarihine ; Saat 10:00:00 İtibarıyla ;")));
    EXPECT_TRUE(out.contains(QStringLiteral("BORÇLU")));
    EXPECT_TRUE(out.contains(QStringLiteral("03.03.2026")));
    EXPECT_FALSE(out.contains(QStringLiteral("01.03.2026")));

    // The same file again: asked, and kept on No.
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Soru")});
    boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Soru")});
    EXPECT_TRUE(s->writePdf().isEmpty());
}

TEST_F(Statement, TheMenuAndTheCardOpenTheStatement)
{
    core::StartupServices services;
    Tmenu_F menu(services);
    accounts::installAccountScreens(menu);
    QString title;
    double account = 0;
    QTimer::singleShot(0, [&] {
        if (auto* statement = qobject_cast<Trc_hra_F*>(QApplication::activeModalWidget())) {
            title = statement->title();
            account = statement->account();
            statement->close();
        }
    });
    accounts::openStatement();
    EXPECT_EQ(title, QStringLiteral("AYRINTILI HESAP EXTRESİ"));
    EXPECT_EQ(account, carino);
    EXPECT_FALSE(platform::appState().flag(accounts::rc_hra_F_acik));
    EXPECT_FALSE(data().c_hrkt_4().isActive());
}

} // namespace
} // namespace kvtest
