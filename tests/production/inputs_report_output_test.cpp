// What the production inputs report gives the user to take away: its "Excele Gönder" file over part
// rows held in TL, USD and EUR, read back by an independent reader (openpyxl): every column of the
// list under its title, hidden ones too, each amount beside its currency, the Boolean columns in
// their words, and every subtotal column, one row per currency, in either subtotal mode; and what the
// report keeps between two openings.

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/xlsx_cells.h"
#include "db/query.h"
#include "production/forms/Tru_hrk_F.h"
#include "production_fixture.h"
#include "ui/db_grid.h"

namespace kvtest {
namespace {

class InputsReportOutput : public ProductionTest {
protected:
    InputsReportOutput() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path()); }

    struct Part {
        QString cinsi;
        bool production = true; // UR_TURU
        double miktar = 0;
        double birim2 = 0; // in "Koli"
        double amount = 0; // HRKT_STR_TOP, in the row's currency
        QString symbol = QStringLiteral("TL");
        double kpb = 0; // KPB_STR_TOP
        bool posted = false;
    };
    // A part row as the production screen stores it: 18 % VAT on top, priced in its currency.
    void addPart(const Part& p)
    {
        const bool foreign = p.symbol != QLatin1String("TL");
        db::Query q(database(),
                    "INSERT INTO u_hrkt (CINSI, UR_TURU, MIKTAR, BIRIM, BIRIM2_MIKTARI, BIRIM2, HRKT_STR_TOP, "
                    "HRKT_PARASIMGE, KPB_STR_TOP, DVZ_STR_TOP, KPB_FIYATI, DVZ_FIYATI, DVZ_SMG, HESAP, ISLEM, "
                    "KDV_YUZDE, KDV_DHL_HRC, MUHASEBELENDI, LOGICAL5, URNO, STOKNO) "
                    "VALUES (?, ?, ?, 'Adet', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 18, 0, ?, 0, 1, 1)");
        for (const QVariant& v :
             QVariantList{p.cinsi, p.production, p.miktar, p.birim2, p.birim2 > 0 ? QStringLiteral("Koli") : QString(),
                          p.amount, p.symbol, p.kpb, foreign ? p.amount : 0.0, foreign ? 0.0 : p.kpb / p.miktar,
                          foreign ? p.amount / p.miktar : 0.0, foreign ? p.symbol : QString(), foreign, !foreign,
                          p.posted})
            q.addBindValue(v);
        q.exec();
    }

    std::vector<QStringList> exported(Tru_hrk_F& report)
    {
        return testsupport::exportedCells(boxes, folder.filePath(QStringLiteral("inputs.xlsx")),
                                          [&] { report.exportList(); });
    }

    QTemporaryDir folder;
};

// The cell in the column titled `title` of the data row whose "Stok Cinsi" is `name`.
QString cellOf(const std::vector<QStringList>& rows, const QString& name, const QString& title)
{
    const QStringList& titles = rows.at(2);
    int nameColumn = -1, column = -1;
    for (int c = 0; c < titles.size(); ++c) {
        if (titles.at(c).trimmed() == QStringLiteral("Stok Cinsi"))
            nameColumn = c;
        if (titles.at(c).trimmed() == title)
            column = c;
    }
    if (nameColumn < 0 || column < 0)
        return QStringLiteral("<no column %1>").arg(title);
    for (std::size_t r = 3; r < rows.size(); ++r)
        if (rows[r].value(nameColumn) == name)
            return rows[r].value(column);
    return QStringLiteral("<no row %1>").arg(name);
}

// The subtotal block after the records (its captions in column A on): the captions, then each
// row's five cells ("TL|0|118|0|118", rows apart by a blank).
QString subtotalRows(const std::vector<QStringList>& rows, QStringList* captions)
{
    QStringList out;
    for (std::size_t r = 3; r < rows.size(); ++r) {
        if (!captions->isEmpty())
            out << rows[r].mid(0, 5).join(u'|');
        else if (rows[r].value(0).trimmed() == QStringLiteral("Hesap"))
            for (int c = 0; c < 5; ++c)
                *captions << rows[r].value(c).trimmed();
    }
    return out.join(u' ');
}

} // namespace

TEST_F(InputsReportOutput, TheSheetCarriesEveryColumnEachAmountWithItsCurrencyAndTheTotalsPerCurrency)
{
    addPart({.cinsi = "Vida", .miktar = 10, .birim2 = 2, .amount = 100, .kpb = 100, .posted = true});
    addPart({.cinsi = "Somun", .miktar = 5, .amount = 10, .symbol = "USD", .kpb = 300});
    addPart({.cinsi = "Pul", .production = false, .miktar = 4, .amount = 2, .symbol = "EUR", .kpb = 60});
    db::Table& parts = data().u_hrkt3();
    if (!parts.isActive())
        parts.open();
    parts.refresh();
    auto report = std::make_unique<Tru_hrk_F>(data(), Tru_hrk_F::Hooks{});
    report->show();
    // A column the user hid is still written: the sheet carries every column of the list.
    const auto& columns = report->grid()->columns();
    for (int c = 0; c < int(columns.size()); ++c)
        if (columns[std::size_t(c)].field == QStringLiteral("ACIKLAMA"))
            report->grid()->setColumnVisible(c, false);

    std::vector<QStringList> rows = exported(*report);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0].value(0), QStringLiteral("ÜRETİM GİRDİLERİ RAPORU"));
    EXPECT_TRUE(rows[2].contains(QStringLiteral(" Açıklama"))) << "hidden on the grid, still in the sheet";
    EXPECT_EQ(rows[2].size(), int(columns.size()));

    const struct {
        const char* name;
        const char* title;
        const char* cell;
    } cells[] = {
        {"Vida", "Miktarı", "10"},
        {"Vida", "Birimi", "Adet"},
        {"Vida", "2.Birim Miktarı", "2"},
        {"Vida", "2.Birimi", "Koli"},
        {"Vida", "İşlem Tutarı", "100"},
        {"Vida", "P.Birimi", "TL"},
        {"Vida", "Fiyatı", "10"}, // the own-currency price, "Kpb" gone from its title
        {"Vida", "Hesap", "Kpb"},
        {"Vida", "Kdv", "Hariç"},
        {"Vida", "Muhasebelendi mi?", "Evet"},
        {"Vida", "Sipariş mi", "Hayır"},
        {"Somun", "İşlem Tutarı", "10"},
        {"Somun", "P.Birimi", "USD"},
        {"Somun", "Döviz Fiyatı", "2"},
        {"Somun", "Dvz.Smg", "USD"},
        {"Somun", "Hesap", "Dvz"},
        {"Somun", "Muhasebelendi mi?", "Hayır"},
        {"Pul", "İşlem Tutarı", "2"},
        {"Pul", "P.Birimi", "EUR"},
        {"Pul", "Döviz Fiyatı", "0.5"},
        {"Pul", "Dvz.Smg", "EUR"},
    };
    for (const auto& c : cells)
        EXPECT_EQ(cellOf(rows, QString::fromUtf8(c.name), QString::fromUtf8(c.title)), QString::fromUtf8(c.cell))
            << c.name << " / " << c.title;

    // Per currency, VAT on top: the production parts in the sales column, the split's in purchases.
    const QStringList captions = {QStringLiteral("Hesap"), QStringLiteral("Alış Tutarları Toplamı"),
                                  QStringLiteral("Satış Tutarları Toplamı"), QStringLiteral("Alış Tutarları TL Karşılığı"),
                                  QStringLiteral("Satış Tutarları TL Karşılığı")};
    QStringList got;
    EXPECT_EQ(subtotalRows(rows, &got), QStringLiteral("TL|0|118|0|118 USD|0|11.8|0|354 EUR|2.36|0|70.8|0"));
    EXPECT_EQ(got.join(u'|'), captions.join(u'|'));

    // In the own currency: one row; the counter-value columns, hidden on the grid, still written.
    QRadioButton* own = nullptr;
    for (QRadioButton* b : report->findChildren<QRadioButton*>())
        if (b->text() == QStringLiteral("Alt Toplamı Kpb Cinsinden Göster"))
            own = b;
    ASSERT_NE(own, nullptr);
    own->click();
    rows = exported(*report);
    got.clear();
    EXPECT_EQ(subtotalRows(rows, &got), QStringLiteral("TL|70.8|472|0|0"));
    EXPECT_EQ(got.join(u'|'), captions.join(u'|'));
}

} // namespace kvtest

namespace kvtest {

// Between two openings the report keeps what "Rapor Şablonunu Kaydet" saved: the grid's columns and
// the window's place and size; a change made after saving is not kept.
TEST_F(InputsReportOutput, TheSavedLayoutKeepsTheColumnsAndTheWindowsPlaceAndSize)
{
    const auto open = [this] {
        auto report = std::make_unique<Tru_hrk_F>(data(), Tru_hrk_F::Hooks{});
        report->show();
        return report;
    };
    const auto visible = [](Tru_hrk_F& report, const char* field) {
        for (const ui::GridColumn& c : report.grid()->columns())
            if (c.field == QLatin1String(field))
                return c.visible;
        return false;
    };
    const QRect saved(40, 30, 900, 520);
    {
        auto report = open();
        report->setGeometry(saved);
        const auto& columns = report->grid()->columns();
        for (int c = 0; c < int(columns.size()); ++c)
            if (columns[std::size_t(c)].field == QStringLiteral("UH_KODU"))
                report->grid()->setColumnVisible(c, false);
        for (QAction* a : report->gridMenu()->actions())
            if (a->text() == QStringLiteral("Rapor Şablonunu Kaydet"))
                a->trigger();
        report->setGeometry(QRect(10, 10, 700, 450)); // after saving: not kept
    }
    auto report = open();
    EXPECT_EQ(report->geometry(), saved);
    EXPECT_FALSE(visible(*report, "UH_KODU"));
    EXPECT_TRUE(visible(*report, "ACIKLAMA"));
}

} // namespace kvtest
