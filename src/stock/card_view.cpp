/*
 * Holds the one registered view as a plain pointer that is not deleted here; a later registration
 * replaces it.
 */
#include "stock/card_view.h"

#include "stock/rule_context.h"

namespace stock {

namespace {

StockCardView* registered = nullptr;

} // namespace

StockCardView::~StockCardView() = default;

void setStockCardView(StockCardView* view)
{
    registered = view;
}

StockCardView* stockCardView()
{
    return ruleContext().cardForm ? registered : nullptr;
}

} // namespace stock
