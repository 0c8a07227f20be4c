#pragma once

// The criteria the two stock card reports share (the stock list and the inventory / in-out
// report, both on the stock cards): the ten orders, the card conditions in two columns, the four
// price ranges, the lists of the code-table combos, and the clauses of all these in the order the
// filter text shows them. Each report adds its own criteria between and after them.

#include <vector>

#include "ui/report_screen.h"

class QString;
class QWidget;

namespace core {
class TData;
}

namespace stock {

// The card reports' orders, by the stock name unless chosen otherwise.
std::vector<ui::ReportScreen::SortItem> cardReportSortItems();
inline constexpr int kCardReportDefaultSort = 2;

// The card conditions of the conditions group: the stock number and code as the report made them
// (the edits Edit_AutoKodu and Edit_StokKodu, alone or beside a finder button) at rows 0 and 1,
// the name and the two special codes below them, and in the second column the kind, group, unit,
// wholesaler and quality combos.
void addCardConditions(ui::ReportScreen& screen, const QString& numberCaption, QWidget* number, QWidget* code);

// The purchase and sale price ranges, own currency and foreign, in rows 0 to 3 of the first ranges
// group.
void addCardPriceRanges(ui::ReportScreen& screen);

// The kind, group, unit, wholesaler and quality names of the code tables, in Turkish order, and
// the currency symbols; none chosen.
void fillCardLists(const QWidget& screen, core::TData& data);

// The clauses: number, code, name, kind, group, unit, wholesaler and quality; the two special
// codes and the currency symbol; the four price ranges.
void addCardConditionClauses(ui::CriteriaBuilder& b, const QWidget& screen);
void addCardCodeClauses(ui::CriteriaBuilder& b, const QWidget& screen);
void addCardPriceClauses(ui::CriteriaBuilder& b, const QWidget& screen);

} // namespace stock
