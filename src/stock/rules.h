#pragma once

// Installers of the stock rules on the views of the data module. installStockRules attaches all
// of them and is called from core::installTableRules.

namespace core {
class TData;
class TData2;
}

namespace stock {

void installStockRules(core::TData& data, core::TData2& data2);

void installMovementRules(core::TData& data);
void installBalanceRules(core::TData& data);
void installCardRules(core::TData& data);
void installCodeTableRules(core::TData& data);
void installBarcodeRules(core::TData& data);

} // namespace stock
