#pragma once

// Hand-off codes: a closing invoice, instalment or production screen leaves a code, and the menu
// command that opened it routes to the next screen. The router names the menu command to run.

#include <optional>

namespace core {

enum class MenuCommand {
    SalesInvoice,           // SatFaturas1Click ("Satış Faturası")
    PurchaseInvoice,        // AlFaturas1Click ("Alış Faturası")
    InvoiceList,            // FaturaListesi1Click ("Fatura Listesi")
    InvoiceLineReport,      // FaturaHareketRaporu1Click ("Fatura Hareket Raporu")
    InstalmentSale,         // aksitliSat1Click ("Taksitli Satış")
    InstalmentPurchase,     // aksitliAl1Click ("Taksitli Alış")
    InstalmentList,         // aksitListesi1Click ("Taksit Listesi")
    InstalmentReport,       // aksitHrktRaporu1Click ("Taksit Hareket Raporu")
    Production,             // retimYap1Click ("Üretim Yap")
    ProductionSplit,        // ParcalamaYap1Click ("Parçalama Yap")
    ProductionList,         // retimListesi1Click ("Üretim Listesi")
    ProductionInputsReport, // retimHareketRaporu1Click ("Üretim Girdileri Raporu")
};

// Each router reads its side's code, clears it before handing over (so a screen that never clears
// it cannot make the router run again for ever), and answers the command to run; no command for
// 0 or an unknown code.
std::optional<MenuCommand> routeInvoiceSide(int& acilacak_form_no);
std::optional<MenuCommand> routeInstalmentSide(int& acilacak_taksit_formu_no);
std::optional<MenuCommand> routeProductionSide(int& acilacak_uretim_formu_no);

} // namespace core
