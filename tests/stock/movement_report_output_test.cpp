// What the stock movement report gives the user to take away, over movements held in TL, USD and
// EUR in two depots: the printed list read back from its PDF (pdftotext) and the "Excele Gönder"
// file read back by an independent reader (openpyxl), with the depot criterion applied to both;
// and what the report screens keep between two openings (only the saved grid layout).

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include "../support/external_tool.h"
#include "../support/xlsx_cells.h"
#include "db/query.h"
#include "platform/app_state.h"
#include "report/output.h"
#include "stock/forms/rs_hrk_U.h"
#include "stock/forms/ys_hrk_U.h"
#include "stock/stock_state.h"
#include "stock_test_support.h"
#include "ui/db_grid.h"

namespace {

class MovementReportOutput : public kvtest::StockTest {
protected:
    MovementReportOutput()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
        db::Query own(database(), "UPDATE i_ayar SET KPBSIMGE = 'TL'");
        own.exec();
        data().i_ayar().refresh();
    }

    struct Held {
        bool out = false;
        double miktar = 0;
        double birim2 = 0; // in "Koli"
        double amount = 0; // H_TUTARI, in the currency the movement is held in
        QString symbol = QStringLiteral("TL");
        double kpb = 0; // KPB_TUTARI
        QString depot = QStringLiteral("ANA"); // a depot's name has five letters at most
        QString date = QStringLiteral("2026-05-01");
    };
    // A movement posted through the rules, then held in its currency as a foreign-currency movement
    // is stored (the amount and symbol it is held in, its own-currency counter-value).
    void move(double stockNo, const Held& h)
    {
        const qint64 key = post(stockNo, {.out = h.out, .miktar = h.miktar, .variant = {.depono = h.depot}});
        const bool foreign = h.symbol != QLatin1String("TL");
        db::Query q(database(),
                    "UPDATE s_hrkt SET H_TUTARI = ?, H_PARASIMGE = ?, KPB_TUTARI = ?, HESAP = ?, ISLEM = ?, "
                    "DVZ_SIMGESI = ?, BIRIM2_MIKTARI = ?, BIRIM2 = ?, ISL_TRH = ? WHERE AUTO_STOKHAREKETNO = ?");
        for (const QVariant& v :
             QVariantList{h.amount, h.symbol, h.kpb, foreign, !foreign, foreign ? h.symbol : QString(), h.birim2,
                          h.birim2 > 0 ? QStringLiteral("Koli") : QString(), h.date, key})
            q.addBindValue(v);
        q.exec();
    }

    // Ten nails in TL, five in USD, three out in EUR in the depot ANA; four out in TL in ŞUBE.
    void addMovements()
    {
        const double nails = makeCard(QStringLiteral("Çelik Çivi"));
        move(nails, {.miktar = 10, .birim2 = 2, .amount = 1200, .kpb = 1200});
        move(nails, {.miktar = 5, .amount = 50, .symbol = QStringLiteral("USD"), .kpb = 1500,
                     .date = QStringLiteral("2026-05-02")});
        move(nails, {.out = true, .miktar = 3, .amount = 75.5, .symbol = QStringLiteral("EUR"), .kpb = 2400,
                     .date = QStringLiteral("2026-05-03")});
        move(nails, {.out = true, .miktar = 4, .amount = 400, .kpb = 400, .depot = QStringLiteral("ŞUBE"),
                     .date = QStringLiteral("2026-05-04")});
        data().s_hrkt_2().refresh();
    }

    std::unique_ptr<Trs_hrk_F> open(const stock::MovementReportOpening& opening = {})
    {
        auto report = std::make_unique<Trs_hrk_F>(data(), Trs_hrk_F::Hooks{}, opening);
        report->show();
        return report;
    }

    void onlyDepot(Trs_hrk_F& report, const QString& depot)
    {
        report.combo(QStringLiteral("ComboBox_depono"))->setEditText(depot);
        report.filterClicked();
    }

    // The list's print, or for one stock its own layout (without the carried-over rows).
    QString printed(bool oneStock = false)
    {
        const QString pdf = folder.filePath(QStringLiteral("list.pdf"));
        if (oneStock) {
            Tys_eht_F layout(data(), false);
            report::exportPdf(layout.report(), pdf);
        } else {
            Tys_hrk_F layout(data());
            report::exportPdf(layout.report(), pdf);
        }
        const testsupport::ToolResult text = testsupport::pdfText(pdf);
        EXPECT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
        return QString::fromUtf8(text.out);
    }

    std::vector<QStringList> exported(Trs_hrk_F& report)
    {
        return testsupport::exportedCells(boxes, folder.filePath(QStringLiteral("list.xlsx")),
                                          [&] { report.exportList(); });
    }

    QTemporaryDir folder;
};

void expectPrinted(const QString& pdf, const QString& pattern)
{
    EXPECT_TRUE(QRegularExpression(pattern).match(pdf).hasMatch()) << pattern.toStdString() << "\n"
                                                                     << pdf.toStdString();
}

// The cell of the row that holds `key` in column `keyColumn`, in the column titled `title`.
QString cellBeside(const std::vector<QStringList>& rows, int titleRow, const QString& title, int keyColumn,
                   const QString& key)
{
    const QStringList& titles = rows[std::size_t(titleRow)];
    int column = -1;
    for (int c = 0; c < titles.size(); ++c)
        if (titles.at(c).trimmed() == title)
            column = c;
    if (column < 0)
        return QStringLiteral("<no column %1>").arg(title);
    for (std::size_t r = std::size_t(titleRow) + 1; r < rows.size(); ++r)
        if (rows[r].value(keyColumn).trimmed() == key)
            return rows[r].value(column);
    return QStringLiteral("<no row %1>").arg(key);
}

} // namespace

// The print lists each movement of the chosen depot with its quantity in both units, its amount with
// the symbol of the currency it is held in and its direction in words; the totals stand under their
// headings, one row per currency with the own currency first; in both layouts, the list's and one
// stock's.
TEST_F(MovementReportOutput, ThePrintShowsEachAmountWithItsCurrencyAndTheDepotsTotals)
{
    addMovements();
    auto report = open();
    onlyDepot(*report, QStringLiteral("ANA"));
    const QString pdf = printed();
    for (const char* pattern : {
             "STOK HAREKET RAPORU",
             // The quantity captions take two lines in their narrow columns.
             "Tarih\\s+Saat\\s+S\\.Cinsi\\s+Miktar\\s+Miktar\\s+İşlem Tutarı\\s+H\\.Türü\\s+Açıklama\\s+1\\.Birim\\s+2\\.Birim",
             "01\\.05\\.2026.*Çelik Çivi\\s+10,00\\s+Adet\\s+2\\s+Koli\\s+1\\.200,00\\s+TL\\s+Giriş",
             "02\\.05\\.2026.*Çelik Çivi\\s+5,00\\s+Adet\\s+0\\s+50,00\\s+USD\\s+Giriş",
             "03\\.05\\.2026.*Çelik Çivi\\s+3,00\\s+Adet\\s+0\\s+75,50\\s+EUR\\s+Çıkış",
             "Hesap\\s+Top\\.Giren Miktar\\s+Top\\.Çıkan Miktar\\s+Top\\.Giren Miktar-2\\s+Top\\.Çıkan Miktar-2\\s+"
             "Giren Tutar Toplamı\\s+Çıkan Tutar Toplamı",
             "TL\\s+10,00\\s+0,00\\s+2\\s+0\\s+1\\.200,00\\s+0,00",
             "USD\\s+5,00\\s+0,00\\s+0\\s+0\\s+50,00\\s+0,00",
             "EUR\\s+0,00\\s+3,00\\s+0\\s+0\\s+0,00\\s+75,50",
         })
        expectPrinted(pdf, QString::fromUtf8(pattern));
    EXPECT_FALSE(pdf.contains(QStringLiteral("04.05.2026"))) << "the other depot's movement";
    EXPECT_FALSE(pdf.contains(QStringLiteral("400,00")));
    report.reset();

    // For one stock ("Stok Eski Hareketleri"): the stock in the title, the same amounts and totals.
    const ui::ShownScreen card(stock::stok_karti_ekrani);
    auto single = open({.oneStock = true});
    onlyDepot(*single, QStringLiteral("ANA"));
    const QString own = printed(true);
    for (const char* pattern : {
             "STOK ESKİ HAREKETLERİ",
             "Stok Adı - Cinsi : Çelik Çivi",
             "İşlem Tutarı\\s+H\\.Türü\\s+İş\\.Türü\\s+Evrak No\\s+Açıklama",
             "01\\.05\\.2026.*10,00\\s+Adet\\s+2\\s+Koli\\s+1\\.200,00\\s+TL\\s+Giriş",
             "03\\.05\\.2026.*3,00\\s+Adet\\s+0\\s+75,50\\s+EUR\\s+Çıkış",
             "USD\\s+5,00\\s+0,00\\s+0\\s+0\\s+50,00\\s+0,00",
         })
        expectPrinted(own, QString::fromUtf8(pattern));
    EXPECT_FALSE(own.contains(QStringLiteral("04.05.2026")));
}

// The sheet carries the grid's columns with their titles in row 3 and the listed movements from row
// 5 (the depot's only), each amount beside its currency and the direction in words, then every
// subtotal column under its title, one row per currency.
TEST_F(MovementReportOutput, TheSheetHoldsTheDepotsMovementsAndTotalsPerCurrency)
{
    addMovements();
    auto report = open();
    onlyDepot(*report, QStringLiteral("ANA"));
    const std::vector<QStringList> rows = exported(*report);
    ASSERT_GE(rows.size(), 12u);
    EXPECT_EQ(rows[0].value(0), QStringLiteral("STOK HAREKET RAPORU"));
    const QStringList titles = rows[2];
    for (const char* title : {"İşlem Tarihi", "Stok Adı / Cinsi", "Miktarı", "Birimi", "Hrkt.Türü", "İşlem Tutarı",
                              "P.Birimi", "2.Birim Miktarı", "2.Birimi", "Depo No", "SH.No"})
        EXPECT_TRUE(titles.contains(QString::fromUtf8(title)) || titles.contains(QStringLiteral(" ") + title)
                    || titles.contains(QString::fromUtf8(title) + QStringLiteral(" ")))
            << title;
    EXPECT_FALSE(titles.contains(QStringLiteral("D.Toplam"))) << "the running balance is hidden off its view";
    EXPECT_TRUE(rows[3].join(QString()).isEmpty()) << "one empty row under the titles";

    const struct {
        const char* symbol;
        const char* amount;
        const char* miktar;
        const char* direction;
        const char* birim2;
    } movements[] = {
        {"TL", "1200", "10", "Giriş", "2"},
        {"USD", "50", "5", "Giriş", "0"},
        {"EUR", "75.5", "3", "Çıkış", "0"},
    };
    const int symbolColumn = int(titles.indexOf(QStringLiteral(" P.Birimi")));
    ASSERT_GE(symbolColumn, 0);
    for (const auto& m : movements) {
        SCOPED_TRACE(m.symbol);
        const QString key = QString::fromUtf8(m.symbol);
        EXPECT_EQ(cellBeside(rows, 2, QStringLiteral("İşlem Tutarı"), symbolColumn, key), QString::fromUtf8(m.amount));
        EXPECT_EQ(cellBeside(rows, 2, QStringLiteral("Miktarı"), symbolColumn, key), QString::fromUtf8(m.miktar));
        EXPECT_EQ(cellBeside(rows, 2, QStringLiteral("Birimi"), symbolColumn, key), QStringLiteral("Adet"));
        EXPECT_EQ(cellBeside(rows, 2, QStringLiteral("Hrkt.Türü"), symbolColumn, key), QString::fromUtf8(m.direction));
        EXPECT_EQ(cellBeside(rows, 2, QStringLiteral("2.Birim Miktarı"), symbolColumn, key), QString::fromUtf8(m.birim2));
        EXPECT_EQ(cellBeside(rows, 2, QStringLiteral("Depo No"), symbolColumn, key), QStringLiteral("ANA"));
    }
    EXPECT_EQ(testsupport::findCell(rows, QStringLiteral("ŞUBE")).first, -1) << "the other depot's movement";

    // The subtotals: one empty row after the three movements, their titles, a row per currency.
    const auto [captionRow, hesap] = testsupport::findCell(rows, QStringLiteral("Hesap"));
    ASSERT_EQ(captionRow, 8);
    EXPECT_TRUE(rows[7].join(QString()).isEmpty());
    const QStringList captions = {QStringLiteral("Hesap"),
                                  QStringLiteral("Top.Giren Miktar"),
                                  QStringLiteral("Top.Çıkan Miktar"),
                                  QStringLiteral("Top.Giren Miktar-2"),
                                  QStringLiteral("Top.Çıkan Miktar-2"),
                                  QStringLiteral("Giren Tutarlar Toplamı"),
                                  QStringLiteral("Çıkan Tutarlar Toplamı")};
    for (int c = 0; c < captions.size(); ++c)
        EXPECT_EQ(rows[std::size_t(captionRow)].value(hesap + c).trimmed(), captions.at(c));
    const char* totals[] = {"TL|10|0|2|0|1200|0", "USD|5|0|0|0|50|0", "EUR|0|3|0|0|0|75.5"};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(rows[std::size_t(captionRow + 1 + k)].mid(hesap, 7).join(u'|'), QString::fromUtf8(totals[k]));
}

// What every report screen shares, shown on this one: the subtotals in the own currency sum the
// own-currency amounts into the own currency's row in print and sheet; between two openings only the
// grid layout saved with "Rapor Şablonunu Kaydet" is kept (a hidden column stays out of the sheet),
// while the criteria and the subtotal mode start afresh, and a change not saved is not kept.
TEST_F(MovementReportOutput, TheOwnCurrencyTotalsAndWhatIsKeptBetweenOpenings)
{
    addMovements();
    const auto ownCurrencyMode = [](Trs_hrk_F& report) {
        for (QRadioButton* b : report.findChildren<QRadioButton*>())
            if (b->text() == QStringLiteral("Alt Toplamı Kpb Cinsinden Göster"))
                return b;
        return static_cast<QRadioButton*>(nullptr);
    };
    const auto column = [](Trs_hrk_F& report, const char* field) {
        const auto& columns = report.grid()->columns();
        for (int c = 0; c < int(columns.size()); ++c)
            if (columns[std::size_t(c)].field == QLatin1String(field))
                return c;
        return -1;
    };
    {
        auto report = open();
        onlyDepot(*report, QStringLiteral("ANA"));
        QRadioButton* own = ownCurrencyMode(*report);
        ASSERT_NE(own, nullptr);
        own->click();
        expectPrinted(printed(), QStringLiteral("TL\\s+15,00\\s+3,00\\s+2\\s+0\\s+2\\.700,00\\s+2\\.400,00"));
        const std::vector<QStringList> rows = exported(*report);
        const auto [captionRow, hesap] = testsupport::findCell(rows, QStringLiteral("Hesap"));
        ASSERT_GE(captionRow, 0);
        ASSERT_EQ(int(rows.size()), captionRow + 2) << "one row, the own currency's";
        EXPECT_EQ(rows.back().mid(hesap, 7).join(u'|'), QStringLiteral("TL|15|3|2|0|2700|2400"));

        report->grid()->setColumnVisible(column(*report, "ACIKLAMA"), false);
        QAction* save = nullptr;
        for (QAction* a : report->gridMenu()->actions())
            if (a->text() == QStringLiteral("Rapor Şablonunu Kaydet"))
                save = a;
        ASSERT_NE(save, nullptr);
        save->trigger();
        report->grid()->setColumnVisible(column(*report, "EVRAKNO"), false); // not saved
    }
    auto report = open();
    EXPECT_FALSE(report->grid()->columns()[std::size_t(column(*report, "ACIKLAMA"))].visible);
    EXPECT_TRUE(report->grid()->columns()[std::size_t(column(*report, "EVRAKNO"))].visible);
    EXPECT_TRUE(report->combo(QStringLiteral("ComboBox_depono"))->currentText().isEmpty());
    EXPECT_EQ(report->statusText(0), QStringLiteral("Listelenen Kayıt Sayısı = 4"));
    EXPECT_FALSE(report->subtotalsInOwnCurrency());
    const std::vector<QStringList> rows = exported(*report);
    EXPECT_FALSE(rows[2].contains(QStringLiteral(" Açıklama")));
    EXPECT_TRUE(rows[2].contains(QStringLiteral(" Evrak No")));
    const auto [captionRow, hesap] = testsupport::findCell(rows, QStringLiteral("Hesap"));
    ASSERT_GE(captionRow, 0);
    QStringList currencies;
    for (std::size_t r = std::size_t(captionRow) + 1; r < rows.size(); ++r)
        currencies << rows[r].value(hesap);
    EXPECT_EQ(currencies.join(u'|'), QStringLiteral("TL|USD|EUR"));

    // Only USD listed: the own currency's row still comes first, with nothing in it.
    report->combo(QStringLiteral("ComboBox_parabirimi"))->setEditText(QStringLiteral("USD"));
    report->filterClicked();
    const std::vector<QStringList> usd = exported(*report);
    const int usdCaptions = testsupport::findCell(usd, QStringLiteral("Hesap")).first;
    ASSERT_EQ(int(usd.size()), usdCaptions + 3);
    EXPECT_EQ(usd[std::size_t(usdCaptions) + 1].mid(hesap, 7).join(u'|'), QStringLiteral("TL|0|0|0|0|0|0"));
    EXPECT_EQ(usd[std::size_t(usdCaptions) + 2].mid(hesap, 7).join(u'|'), QStringLiteral("USD|5|0|0|0|50|0"));
}

// A saved layout that moved the columns does not move the carried-over view's running balance onto
// another column: "Devirli Göster" shows D.Toplam and D2.Toplam in print-and-sheet order wherever
// they stand, and switching the view off hides them and nothing else.
TEST_F(MovementReportOutput, TheRunningBalanceColumnsFollowASavedLayoutThatMovedTheColumns)
{
    addMovements();
    const ui::ShownScreen card(stock::stok_karti_ekrani);
    const auto shown = [](Trs_hrk_F& report) {
        QStringList fields;
        for (const ui::GridColumn& c : report.grid()->columns())
            if (c.visible)
                fields << c.field;
        return fields;
    };
    QStringList plain;
    {
        auto report = open({.oneStock = true});
        plain = shown(*report);
        // The user drags "Açıklama" to the front and saves the layout.
        QHeaderView* header = report->grid()->horizontalHeader();
        const auto& columns = report->grid()->columns();
        for (int c = 0; c < int(columns.size()); ++c)
            if (columns[std::size_t(c)].field == QStringLiteral("ACIKLAMA"))
                header->moveSection(header->visualIndex(c), 0);
        for (QAction* a : report->gridMenu()->actions())
            if (a->text() == QStringLiteral("Rapor Şablonunu Kaydet"))
                a->trigger();
    }
    auto report = open({.oneStock = true});
    ASSERT_EQ(report->grid()->columns().front().field, QStringLiteral("ACIKLAMA"));
    report->oxbutton_devirliGosterClick();
    QStringList withBalance = plain;
    withBalance << QStringLiteral("NUMBER6") << QStringLiteral("NUMBER5");
    withBalance.sort();
    QStringList now = shown(*report);
    now.sort();
    EXPECT_EQ(now.join(u'|'), withBalance.join(u'|'));
    const std::vector<QStringList> rows = exported(*report);
    EXPECT_NE(testsupport::findCell(rows, QStringLiteral("D.Toplam")).first, -1);
    EXPECT_NE(testsupport::findCell(rows, QStringLiteral("Miktarı")).first, -1);

    report->oxbutton_devirliGosterClick();
    now = shown(*report);
    now.sort();
    plain.sort();
    EXPECT_EQ(now.join(u'|'), plain.join(u'|'));
}
