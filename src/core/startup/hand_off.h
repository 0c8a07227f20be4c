#pragma once

// Hand-off codes: a closing invoice, instalment or production screen leaves a code, and the menu
// command that opened it routes to the next screen. Each side has its own enumeration, because the
// same number means different screens on two sides (11 is the instalment sale on the invoice side
// and the sales invoice on the instalment side). The numbers are the codes the sides have always
// used; a screen sets and a router reads them only by name.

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

// The invoice side's code, handed back by an invoice screen, the invoice list or an invoice report
// as its result. Codes 5 and 6 are read as the line report too.
enum class InvoiceHandOff {
    None = 0,
    SalesInvoice = 1,
    PurchaseInvoice = 2,
    InvoiceList = 3,
    InvoiceLineReport = 4,
    InstalmentSale = 11,
    InstalmentPurchase = 12,
    InstalmentList = 13,
    InstalmentReport = 14,
    Production = 21,
    ProductionSplit = 22,
    ProductionList = 23,
    ProductionInputsReport = 24,
};

// The instalment side's code, handed back by an instalment screen as its result.
enum class InstalmentHandOff {
    None = 0,
    InstalmentSale = 1,
    InstalmentPurchase = 2,
    InstalmentList = 3,
    InstalmentReport = 4,
    SalesInvoice = 11,
    PurchaseInvoice = 12,
    InvoiceList = 13,
    InvoiceLineReport = 14,
};

// The production side's code, handed back by a production screen as its result.
enum class ProductionHandOff {
    None = 0,
    Production = 21,
    ProductionSplit = 22,
    ProductionList = 23,
    ProductionInputsReport = 24,
};

// What a closing screen hands to the screen opened after it, beside the code naming that screen:
// the record it is to stand on. Each field names one kind of record, so the screen opened reads the
// one it knows and a number never means two things; 0 is none.
// The company settings opened by an invoice screen's settings menu: on the invoices' page with the
// invoice defaults ("Fatura Default Ayarları") or the invoice's own settings ("Fatura Özel
// Ayarları") opened on top.
enum class InvoiceSettingsPage { None, Defaults, Special };

struct OpenRequest {
    double invoice = 0; // FATNO: the invoice to show, or the invoice whose instalment plan to open
    double plan = 0;    // the instalment plan's number (TAKSIT_NO) to stand on
    int production = 0; // AUTO_URNO: the production to stand on
    // With `production`: the production screen starts a partial production of that order once it
    // is up (the production list's order picker asks for it).
    bool partialProduction = false;
    // CARINO: the account the instalment sale screen opens on (its plan, or a new plan for it),
    // handed over by the account movements' "TAKSİT".
    double account = 0;
    // A designer opened by the printer settings' buttons shows its printer dialog once it is up.
    bool printerSettings = false;
    // The company settings ("İşyeri Ayarları") open on the invoices' page of that kind.
    InvoiceSettingsPage invoiceSettings = InvoiceSettingsPage::None;
    // The company card ("İşyeri Kaydı") opens on its favourite web addresses (the main form's
    // globe, when the list is empty and the user wants to add some).
    bool favourites = false;
};

// A side's code with the record handed over: what an invoice, instalment or production screen
// hands back as its result and the menu's router follows.
template <class Code> struct HandOff {
    Code code = Code::None;
    OpenRequest request;
};

// Each router reads its side's code, clears it before handing over (so a screen that never clears
// it cannot make the router run again for ever), and answers the command to run; no command for
// None or a number that names nothing.
std::optional<MenuCommand> routeInvoiceSide(InvoiceHandOff& code);
std::optional<MenuCommand> routeInstalmentSide(InstalmentHandOff& code);
std::optional<MenuCommand> routeProductionSide(ProductionHandOff& code);

} // namespace core
