#include "stock/card_view.h"

#include "stock/stock_state.h"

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
    return isSet(stok_karti_acik) ? registered : nullptr;
}

} // namespace stock
