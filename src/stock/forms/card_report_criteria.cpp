/*
 * Puts the shared stock card criteria on a report screen and later turns what the user entered
 * into filter clauses. The two halves are tied together only by widget object names: the add
 * functions create edits and combos under a name, and the fill and clause functions find them
 * again by it. The criteria must therefore be on the screen before the lists are filled or the
 * clauses built, and a renamed widget has to be renamed in both places. Nothing is kept here
 * between calls; all state is in the widgets.
 */
#include "stock/forms/card_report_criteria.h"

#include <QComboBox>
#include <QLineEdit>
#include <QString>

#include "core/data/data_modules.h"
#include "core/helpers/currency_symbols.h"
#include "db/database.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "stock/card_form_rules.h"
#include "ui/criteria_builder.h"
#include "ui/criteria_edits.h"
#include "ui/report_screen.h"

namespace stock {

namespace {

// The names of a code table, in Turkish order.
QStringList namesOf(db::Table& table)
{
    // The passed table supplies just its database and name. The rows come from a separate query,
    // so the table's own current row is not moved.
    QStringList names;
    db::Query q(table.database(),
                QStringLiteral("SELECT ADI FROM %1 ORDER BY ADI COLLATE TR").arg(db::quotedTableName(table)));
    q.open();
    for (q.first(); !q.eof(); q.next())
        names << q.fieldByName("ADI").asString();
    q.close();
    return names;
}

// The edit must already be on the screen under exactly this name, since the pointer found is used
// directly.
QString textOf(const QWidget& screen, const char* name)
{
    return screen.findChild<QLineEdit*>(QLatin1String(name))->text();
}

// The same precondition holds for combos: the name must belong to a QComboBox below the screen.
QString comboTextOf(const QWidget& screen, const char* name)
{
    return screen.findChild<QComboBox*>(QLatin1String(name))->currentText();
}

} // namespace

// The position in this list matters: kCardReportDefaultSort is 2, which counted from zero passes
// "Auto.No" (0) and "Stok Kodu" (1) and lands on "Cinsi". An order inserted before it would change
// the default. "Auto.No" is the one entry with an empty second value.
std::vector<ui::ReportScreen::SortItem> cardReportSortItems()
{
    return {{QStringLiteral("Auto.No"), QString()},
            {QStringLiteral("Stok Kodu"), QStringLiteral("i_stokkodu")},
            {QStringLiteral("Cinsi"), QStringLiteral("i_cinsi")},
            {QStringLiteral("Türü"), QStringLiteral("i_turu")},
            {QStringLiteral("Grubu"), QStringLiteral("i_grubu")},
            {QStringLiteral("Birimi"), QStringLiteral("i_birimi")},
            {QStringLiteral("Toptancısı"), QStringLiteral("i_toptanci")},
            {QStringLiteral("Kalitesi"), QStringLiteral("i_kalitesi")},
            {QStringLiteral("Özel Kod 1"), QStringLiteral("i_ozkod1")},
            {QStringLiteral("Özel Kod 2"), QStringLiteral("i_ozkod2")}};
}

// The last two arguments of addCriterion are row and column, so "Grubu" with 1, 1 stands beside
// "Stok Kodu" with 1, 0. The number and code widgets come from the report, but the clauses look
// for edits named Edit_AutoKodu and Edit_StokKodu, so those names must be on the widgets or on
// edits inside them.
void addCardConditions(ui::ReportScreen& screen, const QString& numberCaption, QWidget* number, QWidget* code)
{
    auto text = [](const char* name, int length) { return ui::textCriterion(QLatin1String(name), length); };
    auto combo = [](const char* name, int length) { return ui::comboCriterion(QLatin1String(name), true, length); };
    screen.addCriterion(0, numberCaption, number, nullptr, 0, 0);
    screen.addCriterion(0, QStringLiteral("Stok Kodu"), code, nullptr, 1, 0);
    screen.addCriterion(0, QStringLiteral("Cinsi"), text("Edit_Cinsi", 30), nullptr, 2, 0);
    screen.addCriterion(0, QStringLiteral("Özel Kod 1"), text("Edit_ozkod1", 20), nullptr, 3, 0);
    screen.addCriterion(0, QStringLiteral("Özel Kod 2"), text("Edit_ozkod2", 20), nullptr, 4, 0);
    screen.addCriterion(0, QStringLiteral("Türü"), combo("ComboBox_turu", 20), nullptr, 0, 1);
    screen.addCriterion(0, QStringLiteral("Grubu"), combo("ComboBox_grubu", 30), nullptr, 1, 1);
    screen.addCriterion(0, QStringLiteral("Birimi"), combo("ComboBox_birimi", 20), nullptr, 2, 1);
    screen.addCriterion(0, QStringLiteral("Toptancısı"), combo("ComboBox_toptancisi", 30), nullptr, 3, 1);
    screen.addCriterion(0, QStringLiteral("Kalitesi"), combo("ComboBox_kalitesi", 15), nullptr, 4, 1);
}

// Each range is one criterion with a from and a to edit. The price edits have fixed names, while
// the date and quantity edits take theirs from `names`; addCardRangeClauses must be given the same
// names to find them.
void addCardRanges(ui::ReportScreen& screen, const CardRangeNames& names)
{
    auto amounts = [&screen](int row, const QString& caption, const char* from, const char* to) {
        screen.addCriterion(
            1, caption, ui::amountCriterion(QLatin1String(from), QStringLiteral("Belirtilen Fiyattan İtibaren..")),
            ui::amountCriterion(QLatin1String(to), QStringLiteral("Belirtilen Fiyata Kadar..")), row, 0);
    };
    amounts(0, QStringLiteral("Kpb Alış Fiyatı Aralığı"), "CurrencyEdit_kpbalis_baslangic",
            "CurrencyEdit_kpbalis_bitis");
    amounts(1, QStringLiteral("Kpb Satış Fiyatı Aralığı"), "CurrencyEdit_kpbsatis_baslangic",
            "CurrencyEdit_kpbsatis_bitis");
    amounts(2, QStringLiteral("Döviz Alış Fiyatı Aralığı"), "CurrencyEdit_dvzalis_baslangic",
            "CurrencyEdit_dvzalis_bitis");
    amounts(3, QStringLiteral("Döviz Satış Fiyatı Aralığı"), "CurrencyEdit_dvzsatis_baslangic",
            "CurrencyEdit_dvzsatis_bitis");
    // Column 1 puts the dates beside the first two price rows, in the same group.
    screen.addCriterion(1, QStringLiteral("Kayıt Tarihi Aralığı"), ui::dateCriterion(names.registeredFrom),
                        ui::dateCriterion(names.registeredTo), 0, 1);
    screen.addCriterion(1, QStringLiteral("Son Kull. Tarihi Aralığı"), ui::dateCriterion(names.expiryFrom),
                        ui::dateCriterion(names.expiryTo), 1, 1);
    auto quantities = [&screen](int row, const QString& caption, const QString& from, const QString& to) {
        screen.addCriterion(2, caption, ui::digitsCriterion(from, 15), ui::digitsCriterion(to, 15), row, 0);
    };
    quantities(0, QStringLiteral("Stokta Kalan Miktar Aralığı"), names.remainingFrom, names.remainingTo);
    quantities(1, QStringLiteral("Stokta Bulunması Gereken Min. Miktar Aralığı"), names.minimumFrom, names.minimumTo);
    quantities(2, QStringLiteral("Stokta Bulunması Gereken Max. Miktar Aralığı"), names.maximumFrom, names.maximumTo);
}

void fillCardLists(const QWidget& screen, core::TData& data)
{
    // Pairs each combo made by addCardConditions with the code table whose names it offers. The
    // table is held by reference, so nothing is copied.
    const struct {
        const char* combo;
        db::Table& table;
    } fills[] = {
        {"ComboBox_turu", data.s_tur()},        {"ComboBox_grubu", data.s_grup()},
        {"ComboBox_birimi", data.s_birim()},    {"ComboBox_toptancisi", data.s_toptanci()},
        {"ComboBox_kalitesi", data.s_kalite()},
    };
    for (const auto& f : fills)
        ui::refillCombo(screen.findChild<QComboBox*>(QLatin1String(f.combo)), namesOf(f.table));
    // The currency combo is not made by addCardConditions, so the report must have added
    // ComboBox_dvzsimgesi itself before this call. Its entries come from currencySymbols and not
    // from a code table query.
    ui::refillCombo(screen.findChild<QComboBox*>(QStringLiteral("ComboBox_dvzsimgesi")), core::currencySymbols(data));
}

void addCardConditionClauses(ui::CriteriaBuilder& b, const QWidget& screen)
{
    // The number is matched as a whole and the rest by their beginning: 12 is meant to find card
    // 12 and not card 120, while a code typed as AB also covers AB1. The order of the calls is the
    // order of the filter text.
    b.exact(QStringLiteral("AUTO_STOKNO"), textOf(screen, "Edit_AutoKodu"));
    b.prefix(QStringLiteral("STOKKODU"), textOf(screen, "Edit_StokKodu"));
    b.prefix(QStringLiteral("CINSI"), textOf(screen, "Edit_Cinsi"));
    b.prefix(QStringLiteral("TURU"), comboTextOf(screen, "ComboBox_turu"));
    b.prefix(QStringLiteral("GRUBU"), comboTextOf(screen, "ComboBox_grubu"));
    b.prefix(QStringLiteral("BIRIMI"), comboTextOf(screen, "ComboBox_birimi"));
    b.prefix(QStringLiteral("TOPTANCISI"), comboTextOf(screen, "ComboBox_toptancisi"));
    b.prefix(QStringLiteral("KALITE"), comboTextOf(screen, "ComboBox_kalitesi"));
}

// Kept apart from the card conditions so that a report can put its own clauses between the two.
// The special code edits come from addCardConditions, the currency combo from the report.
void addCardCodeClauses(ui::CriteriaBuilder& b, const QWidget& screen)
{
    b.prefix(QStringLiteral("OZKOD1"), textOf(screen, "Edit_ozkod1"));
    b.prefix(QStringLiteral("OZKOD2"), textOf(screen, "Edit_ozkod2"));
    b.prefix(QStringLiteral("DOVIZ_PARASIMGE"), comboTextOf(screen, "ComboBox_dvzsimgesi"));
}

void addCardRangeClauses(ui::CriteriaBuilder& b, const QWidget& screen, const CardRangeNames& names)
{
    // Prices go through amountValue, whereas the dates and quantities below are handed over as the
    // text in their edits.
    auto amount = [&screen](const char* name) {
        return ui::ReportScreen::amountValue(screen.findChild<QLineEdit*>(QLatin1String(name)));
    };
    auto text = [&screen](const QString& name) { return screen.findChild<QLineEdit*>(name)->text(); };
    b.amountRange(QStringLiteral("KPB_ALIS"), amount("CurrencyEdit_kpbalis_baslangic"),
                  amount("CurrencyEdit_kpbalis_bitis"));
    b.amountRange(QStringLiteral("KPB_SATIS_1"), amount("CurrencyEdit_kpbsatis_baslangic"),
                  amount("CurrencyEdit_kpbsatis_bitis"));
    b.amountRange(QStringLiteral("DOVIZ_ALIS"), amount("CurrencyEdit_dvzalis_baslangic"),
                  amount("CurrencyEdit_dvzalis_bitis"));
    b.amountRange(QStringLiteral("DOVIZ_SATIS_1"), amount("CurrencyEdit_dvzsatis_baslangic"),
                  amount("CurrencyEdit_dvzsatis_bitis"));
    b.dateRange(QStringLiteral("KAYITTARIHI"), text(names.registeredFrom), text(names.registeredTo));
    b.dateRange(QStringLiteral("SONKULTARIHI"), text(names.expiryFrom), text(names.expiryTo));
    // The quantity captions map to columns as follows: remaining to KALAN_MIKTAR, minimum to
    // ALTLIMIT, maximum to USTLIMIT.
    b.range(QStringLiteral("KALAN_MIKTAR"), text(names.remainingFrom), text(names.remainingTo));
    b.range(QStringLiteral("ALTLIMIT"), text(names.minimumFrom), text(names.minimumTo));
    b.range(QStringLiteral("USTLIMIT"), text(names.maximumFrom), text(names.maximumTo));
}

} // namespace stock
