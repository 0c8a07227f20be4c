#include <QDate>
#include <QRegularExpression>

#include "core/settings/program_options.h"
#include "platform/sheet.h"
#include "stock/forms/s_kart_U.h"
#include "stock/forms/variant_export.h"
#include "stock_test_support.h"
#include "ui/db_grid.h"

namespace kvtest {
namespace {

class VariantExport : public StockTest { };

// The variant grid of the stock card as its spreadsheet: the card's name in the merged title, the
// moment in H1 and I1, the grid's titles in row 3 and one row per listed variant row from row 4.
TEST_F(VariantExport, TheSheetCarriesTheTitleTheMomentTheTitlesAndEveryListedRow)
{
    const double card = makeCard("Gömlek");
    post(card, {.miktar = 5, .variant = {.depono = "Depo1", .renk = "Mavi", .bedenno = "M"}});
    post(card, {.out = true, .miktar = 2, .variant = {.depono = "Depo1", .renk = "Mavi", .bedenno = "M"}});
    post(card, {.miktar = 1.5, .variant = {.depono = "Depo2", .renk = "Kırmızı", .bedenno = "L"}});
    const double empty = makeCard("Boş Kart");

    // The reports' note of the decimals is set, and still not written here.
    core::ProgramOptions withPlaces = core::programOptions();
    withPlaces.spreadsheet.decimals = 2;
    const platform::ValueGuard places(core::program_options, withPlaces);
    Ts_kart_F form(data(), {});
    const std::vector<ui::GridColumn> columns = form.variantGrid()->columns();
    ASSERT_FALSE(columns.empty());

    for (const auto& [stockNo, name, rows] : {std::tuple{card, "Gömlek", 2}, std::tuple{empty, "Boş Kart", 0}}) {
        SCOPED_TRACE(name);
        standOn(stockNo);
        const platform::Sheet sheet = ui::listSheet(stock::variantSheetOptions(data()), columns, data().sh_bky(),
                                                    nullptr, {}, stock::variantSheetMoment());
        EXPECT_EQ(sheet.text(1, 1), QString::fromUtf8(name) + QStringLiteral(" - STOK ALT GRUP MİKTAR BİLGİLERİ"));
        ASSERT_TRUE(sheet.mergeAt(1, 1).has_value());
        EXPECT_EQ(*sheet.mergeAt(1, 1), (platform::Range{1, 1, 2, 7}));
        EXPECT_EQ(sheet.style(1, 1).fontSize, 12);
        EXPECT_TRUE(sheet.style(1, 1).bold);
        EXPECT_TRUE(sheet.text(2, 11).isEmpty()) << "no note of the decimals";
        EXPECT_EQ(sheet.text(1, 8), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$")).match(sheet.text(1, 9)).hasMatch());
        for (size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].visible) {
                EXPECT_FALSE(sheet.text(3, int(i) + 1).isEmpty()) << i;
            }
        }
        int written = 0;
        for (int row = 4; row < 4 + 10; ++row) {
            bool any = false;
            for (int c = 1; c <= int(columns.size()); ++c)
                any = any || !sheet.text(row, c).isEmpty();
            written += any;
        }
        EXPECT_EQ(written, rows);
    }
}

} // namespace
} // namespace kvtest
