// The prints of the movement and inventory reports, written as PDF and read back by pdftotext: each
// layout's title, captions, a listed row and its totals; the variant lines only when asked for.

#include <QSettings>
#include <QTemporaryDir>
#include <functional>

#include "../support/external_tool.h"
#include "db/table.h"
#include "platform/app_state.h"
#include "report/output.h"
#include "stock/forms/rs_env_U.h"
#include "stock/forms/rs_hrk_U.h"
#include "stock/forms/ys_env_U.h"
#include "stock/forms/ys_hrk_U.h"
#include "stock/stock_state.h"
#include "stock_test_support.h"

namespace {

// Adds a temporary folder to the stock fixture; it lasts for one test and takes both the settings
// files and the exported PDF.
class StockReportPrints : public kvtest::StockTest {
protected:
    // Members are built before this body runs, so the folder already exists here. User-scope ini
    // settings go into it from now on, not into the real user's own.
    StockReportPrints() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path()); }

    // Hands the callback one fixed path and returns what pdftotext reads from the file written
    // there. Each export replaces the one before, so its text is taken before the next.
    QString pdfText(const std::function<void(const QString&)>& write)
    {
        const QString pdf = folder.filePath(QStringLiteral("out.pdf"));
        write(pdf);
        const testsupport::ToolResult text = testsupport::pdfText(pdf);
        // A non-fatal check, because ASSERT_TRUE can't be used in a function that returns a value.
        EXPECT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
        return QString::fromUtf8(text.out);
    }

    QTemporaryDir folder;
};

} // namespace

TEST_F(StockReportPrints, MovementAndInventoryLayouts)
{
    const double a = makeCard(QStringLiteral("Çelik Çivi"));
    post(a, {.miktar = 7, .variant = {.depono = QStringLiteral("ANA"), .renk = QStringLiteral("Kırmızı")}});
    post(a,
         {.out = true, .miktar = 2, .variant = {.depono = QStringLiteral("ANA"), .renk = QStringLiteral("Kırmızı")}});
    // Both posts share one variant, so this statement without a WHERE meets a single balance row:
    // 3 carried over beside 7 in and 2 out.
    db::Query carried(database(), "UPDATE sh_bky SET DEV_MIKTAR = 3");
    carried.exec();
    standOn(a);

    {
        Trs_hrk_F screen(data(), {});
        screen.show();
        // The layout gets only the data module, not the screen, so the screen is opened first and
        // outlives the export.
        const QString all = pdfText([&](const QString& pdf) {
            Tys_hrk_F layout(data());
            report::exportPdf(layout.report(), pdf);
        });
        for (const char* text :
             {"STOK HAREKET RAPORU", "S.Cinsi", "Çelik Çivi", "Top.Giren Miktar", "Çıkan Tutar Toplamı"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;
    }
    {
        const ui::ShownScreen card(stock::stok_karti_ekrani);
        Trs_hrk_F screen(data(), {}, {.oneStock = true});
        screen.show();
        // Clicked before the export, because the carry-over captions are among the texts expected
        // below.
        screen.oxbutton_devirliGosterClick();
        const QString one_ = pdfText([&](const QString& pdf) {
            Tys_eht_F layout(data(), true);
            report::exportPdf(layout.report(), pdf);
        });
        for (const char* text :
             {"STOK ESKİ HAREKETLERİ", "Stok Adı - Cinsi : Çelik Çivi", "DEVREDEN BİLGİSİ", "Kırmızı", "Devir+"})
            EXPECT_TRUE(one_.contains(QString::fromUtf8(text))) << text;
        EXPECT_FALSE(one_.contains(QStringLiteral("Giren Tutar Toplamı")));
    }
    {
        Trs_env_F screen(data(), true, {});
        screen.show();
        const QString value = pdfText([&](const QString& pdf) {
            Tys_env_F layout(data());
            report::exportPdf(layout.report(), pdf);
        });
        for (const char* text : {"STOK ENVANTERİ", "Alış Fiyatı", "Çelik Çivi", "Hariç", "Maliyet Toplamı (Kdv Dahil)"})
            EXPECT_TRUE(value.contains(QString::fromUtf8(text))) << text;
    }
    {
        Trs_env_F screen(data(), false, {});
        screen.show();
        // Comparing contains() with the flag checks both directions: the first pass must lack the
        // variant texts, the second must show them.
        for (bool variants : {false, true}) {
            const QString inOut = pdfText([&](const QString& pdf) {
                Tys_g_c_F layout(data(), std::nullopt, variants);
                report::exportPdf(layout.report(), pdf);
            });
            EXPECT_TRUE(inOut.contains(QStringLiteral("STOK GİRİŞ - ÇIKIŞ RAPORU")));
            EXPECT_TRUE(inOut.contains(QStringLiteral("RAPOR ALT TOPLAM BİLGİSİ :")));
            EXPECT_EQ(inOut.contains(QStringLiteral("Miktar Grupları")), variants);
            EXPECT_EQ(inOut.contains(QStringLiteral("Kırmızı")), variants);
        }
    }
}
