#pragma once

// The criteria the two stock card reports share (the stock list and the inventory / in-out
// report, both on the stock cards): the ten orders, the card conditions in two columns, the price,
// date and quantity ranges, the lists of the code-table combos, and the clauses of all these in the order the
// filter text shows them. Each report adds its own criteria between and after them.

#include <QString>
#include <vector>

#include "ui/report_screen.h"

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

// The ranges both reports offer, their edits named as each report names them: the purchase and
// sale price ranges, own currency and foreign, in rows 0 to 3 of the first ranges group, the
// registration and expiry dates beside them (rows 0 and 1 of its second column), and the remaining,
// minimum and maximum quantities in rows 0 to 2 of the second ranges group.
struct CardRangeNames {
    QString registeredFrom, registeredTo; // "Kayıt Tarihi Aralığı"
    QString expiryFrom, expiryTo;         // "Son Kull. Tarihi Aralığı"
    QString remainingFrom, remainingTo;   // "Stokta Kalan Miktar Aralığı"
    QString minimumFrom, minimumTo;       // "Stokta Bulunması Gereken Min. Miktar Aralığı"
    QString maximumFrom, maximumTo;       // "Stokta Bulunması Gereken Max. Miktar Aralığı"
};
void addCardRanges(ui::ReportScreen& screen, const CardRangeNames& names);

// The kind, group, unit, wholesaler and quality names of the code tables, in Turkish order, and
// the currency symbols; none chosen.
void fillCardLists(const QWidget& screen, core::TData& data);

// The clauses: number, code, name, kind, group, unit, wholesaler and quality; the two special
// codes and the currency symbol; the ranges above (prices, dates, quantities).
void addCardConditionClauses(ui::CriteriaBuilder& b, const QWidget& screen);
void addCardCodeClauses(ui::CriteriaBuilder& b, const QWidget& screen);
void addCardRangeClauses(ui::CriteriaBuilder& b, const QWidget& screen, const CardRangeNames& names);

} // namespace stock
