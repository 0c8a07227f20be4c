/*
 * Builds the printed production list: one line for each row of data.uretim in fixed columns,
 * followed on request by summary rows taken from data.ru_tmp. All the work happens in the
 * constructor, and ru_tmp is not filled here, so it must hold its subtotals beforehand.
 */
#include "production/forms/Tyu_lst_F.h"

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/table.h"
#include "ui/report_print.h"

Tyu_lst_F::Tyu_lst_F(core::TData& data, const QString& title, bool subtotals, bool ownCurrency)
{
    using A = report::Alignment;
    ui::PrintFrame frame = core::reportPrintFrame(data, title.isEmpty() ? QStringLiteral("ÜRETİM LİSTESİ") : title);
    // Kept as a member because the report is given a reference to it and reads its rows later.
    rows_ = std::make_unique<report::DataSetRowSource>(data.uretim());
    // The two numbers are left edge and width: the date starts at 1.1 and is 17 wide, ending at
    // 18.1, just before the time at 18.5. A wider column must not run into the next one.
    ui::addListBands(
        report_, frame,
        {
            {QStringLiteral("Ür.Tarihi"), QStringLiteral("UR_TARIHI"), 1.1, 17},
            {QStringLiteral("Saat"), QStringLiteral("UR_SAATI"), 18.5, 12.5},
            {QStringLiteral("Ür.No"), QStringLiteral("UR_NO"), 31.0, 14.5},
            {QStringLiteral("Üretilen Ürün Adı"), QStringLiteral("UR_STOKCINSI"), 46.0, 37.8},
            {QStringLiteral("Üretilen Miktar"), QStringLiteral("UR_STOKMIKTARI"), 84.4, 21.7, A::Right},
            {QString(), QStringLiteral("UR_STOKBIRIMI"), 106.9, 10.5},
            {QStringLiteral("Birim Maliyeti"), QStringLiteral("UR_KPB_BIRIMMALIYET"), 117.7, 27.5, A::Right},
            {QStringLiteral("Genel Maliyeti"), QStringLiteral("UR_KPB_GENELMALIYET"), 146.1, 32.8, A::Right},
            {QString(), QStringLiteral("KPB_SIMGE"), 179.7, 8.7, A::Center},
        },
        *rows_);
    if (!subtotals)
        return;

    // The subtotals: the equivalents at the left (per currency only), the costs, the currency.
    std::vector<ui::PrintColumn> columns = {
        {QString(), QStringLiteral("HESAP"), 180.4, 10},
        {QStringLiteral("Genel Maliyetler Alt Toplamı"), QStringLiteral("ALIS_TUTARLARI_TOPLAMI"), 133.3, 45.8,
         A::Right},
    };
    // Added last but printed leftmost, since 1.3 places it, not its turn in the list.
    if (!ownCurrency)
        columns.push_back({QStringLiteral("Alt Toplam %1 Karşılığı").arg(accounts::ownCurrencySymbol()),
                           QStringLiteral("ALIS_KPB_KARSILIGI"), 1.3, 45.5, A::Right});
    // Both calls take the same finished list, so the texts match their columns.
    ui::addSummaryRows(report_, columns, ui::summaryTexts(data.ru_tmp(), columns));
}

Tyu_lst_F::~Tyu_lst_F() = default;
