#pragma once

// The invoice and search defaults (`dty_ayar`, one row per company) as the rules read them: the
// generic fields by their meaning and the defaults of one side as a typed value, read from the row
// as it stands (a closed or empty table reads as all off and empty).

#include <QString>

#include "core/settings/invoice_defaults_rules.h"

namespace db {
class Table;
}

namespace core {

namespace invoice_default_fields {
// ---- sales ("Satış Faturasında; ...") ---------------------------------------------------------
inline constexpr char kSalesOn[] = "LOGICAL9";              // "... Özel Ayar Seçeneklerini Kullan"
inline constexpr char kSalesAccount[] = "NUMBER1";          // "Auto.Cari No"
inline constexpr char kSalesState[] = "ALPHA1";             // "Hesap"
inline constexpr char kSalesVat[] = "ALPHA3";               // "Kdv": "Dahil" / "Hariç"
inline constexpr char kSalesWaybillDate[] = "LOGICAL1";     // "İrsaliye Tarihi; Fatura Tarihiyle Aynı ..."
inline constexpr char kSalesDueDate[] = "LOGICAL7";         // "Vade Tarihi; Fatura Tarihinden ... gün sonrası"
inline constexpr char kSalesDueDays[] = "NUMBER3";          // those days
inline constexpr char kSalesCurrencyPricing[] = "LOGICAL3"; // "Döviz Fiyatlandırması Kullan"
inline constexpr char kSalesCurrency[] = "ALPHA5";          // "Dvz.Simgesi"
inline constexpr char kSalesAccountCurrency[] = "LOGICAL5"; // "Faturayı Carinin Döviz Hesabına İşle"
inline constexpr char kSalesOpenNew[] = "LOGICAL11";        // "... Yeni Fatura Kaydı Otomatik Gelsin"
// ---- purchases ("Alış Faturasında; ...") ------------------------------------------------------
inline constexpr char kPurchaseOn[] = "LOGICAL10";
inline constexpr char kPurchaseAccount[] = "NUMBER2";
inline constexpr char kPurchaseState[] = "ALPHA2";
inline constexpr char kPurchaseVat[] = "ALPHA4";
inline constexpr char kPurchaseWaybillDate[] = "LOGICAL2";
inline constexpr char kPurchaseDueDate[] = "LOGICAL8";
inline constexpr char kPurchaseDueDays[] = "NUMBER4";
inline constexpr char kPurchaseCurrencyPricing[] = "LOGICAL4";
inline constexpr char kPurchaseCurrency[] = "ALPHA6";
inline constexpr char kPurchaseAccountCurrency[] = "LOGICAL6";
inline constexpr char kPurchaseOpenNew[] = "LOGICAL12";
// ---- the finders, the designs and the imports -------------------------------------------------
inline constexpr char kFinderHidesZero[] = "LOGICAL40"; // "0 Kalanı Gösterme" of the stock finder
inline constexpr char kLastImportBatch[] = "SHORT10";   // the last spreadsheet import batch
inline constexpr char kWaybillDesignNumber[] = "NUMBER5";
inline constexpr char kQuoteDesignNumber[] = "NUMBER6";
inline constexpr char kInfoSlipDesignNumber[] = "NUMBER8";
inline constexpr char kShelfLabelDesignNumber[] = "SHORT9";
// The automatic number of a received promissory note (account movements); empty becomes 1 at
// every post.
inline constexpr char kNoteNumberCounter[] = "SHORT1";
} // namespace invoice_default_fields

// What a new invoice of one side takes (the side's fields: invoiceDefaultsFields).
struct InvoiceSideDefaults {
    bool on = false;      // the side's defaults apply to its new invoices
    double account = 0;   // AUTO_CARINO of the default account; 0 for none
    QString state;        // default state word
    QString vat;          // "Dahil" / "Hariç"
    bool waybillDate = false; // the waybill date takes the invoice date
    bool dueDate = false;     // the due date is the invoice date plus dueDays
    qint64 dueDays = 0;
    bool currencyPricing = false; // priced in a foreign currency
    QString currency;             // that currency's SIMGESI
    bool accountCurrency = false; // kept in the account's foreign-currency balance
    bool openNew = false;         // the invoice screen opens with a new invoice
};
InvoiceSideDefaults invoiceSideDefaults(db::Table& dty_ayar, InvoiceSide side);
InvoiceSideDefaults invoiceSideDefaults(db::Table& dty_ayar, bool sales);

} // namespace core
