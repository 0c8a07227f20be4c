#pragma once

// The company settings (`i_ayar`, one row per company) as the rules read them: the generic fields
// by their meaning, and typed values of the groups the rules ask for. Each reader reads the row as
// it stands (a setting changed on the settings screen is seen by the next read); a closed or empty
// table reads as empty fields (empty texts, no numbers, off).

#include <QString>
#include <optional>

#include "core/helpers/money_rounding.h"

namespace db {
class Table;
}

namespace core {

// The generic fields of `i_ayar`, named after their captions on the settings screens.
namespace company_fields {
// ---- own currency ----------------------------------------------------------------------------
inline constexpr char kSmallCurrencySymbol[] = "ALPHA5"; // "Küçük Simgesi" ("kr")
inline constexpr char kOwnDecimals[] = "NUMBER12";       // "KPB Küsürat Hassasiyeti"
inline constexpr char kForeignDecimals[] = "NUMBER13";   // "Döviz Birimi Küsürat Hassasiyeti"
// ---- invoices and documents ------------------------------------------------------------------
inline constexpr char kNextWaybillNumber[] = "NUMBER15"; // "Verilmeye Hazır İrsaliye No :"
// "Fatura Altı İskonto Yapılırken Ürün İskontosunu Dikkate Alma"
inline constexpr char kDiscountIgnoresLineDiscounts[] = "LOGICAL3";
// "Faturalandırmada; KDV Tevkifat İşlemleri de Gerçekleştirebilmek İstiyorum"
inline constexpr char kVatWithholding[] = "LOGICAL15";
// "Kar - Zarar hesaplamasını KDV Hariç olarak gerçekleştir"
inline constexpr char kProfitWithoutVat[] = "LOGICAL16";
// "Alış Faturasındaki fiyat, Stok Kart Kaydındaki alış fiyatına otomatik kaydetmesin"
inline constexpr char kPurchaseKeepsCardPrice[] = "LOGICAL23";
// "Fatura, Teklif, Sipariş yazdırmak istendiğinde, önizleme yapmadan varsayılan yazıcıdan hemen Yazdır"
inline constexpr char kPrintWithoutPreview[] = "LOGICAL17";
inline constexpr char kInfoSlipPreview[] = "LOGICAL30";   // "Bilgi Fişine tıklandığında, önce önizle"
inline constexpr char kInfoSlipAutoPrint[] = "LOGICAL31"; // "Satış yapıldığında, Bilgi Fişini ... Otomatik Yazdır"
// "Cari Hareket Kaydında, aynı evrak numarası başka bir kayıta daha verilirse bilgilendirileyim."
inline constexpr char kRepeatedDocumentNumberNotice[] = "LOGICAL34";
// "Cari Ayrıntılı Hesap Extresinde ve Kasa Raporunda Borç Alacak Alanları Ayrı Görünsün"
inline constexpr char kSeparateDebitCredit[] = "LOGICAL13";
inline constexpr char kSmallInstalmentSheet[] = "LOGICAL7"; // "Taksit Takip Çizelgesini Küçük Kağıda Çıkar"
// ---- active print designs ----------------------------------------------------------------------
inline constexpr char kReceiptDesignNumber[] = "NUMBER1"; // collection receipt
inline constexpr char kReceiptDesignName[] = "ALPHA8";
inline constexpr char kVoucherDesignNumber[] = "NUMBER6";       // payment voucher
inline constexpr char kAddressLabelDesignNumber[] = "NUMBER14"; // address label
// ---- stock -----------------------------------------------------------------------------------
inline constexpr char kDecimalQuantities[] = "LOGICAL6"; // "Stok Miktarı Hanesi Ondalıklı Olsun"
// "Seri İşlem Yapıyorum, Arama Formu Tekrar Tekrar Gelsin"
inline constexpr char kSerialEntry[] = "LOGICAL5";
// "İşletmede Kullanılan Barkodlama Sistemi Miktar Değeri İçeriyor" and its layout
inline constexpr char kWeighedBarcodes[] = "LOGICAL8";
inline constexpr char kAllBarcodesWeighed[] = "LOGICAL9"; // "Tüm Barkodlar" / "Sadece Belirteceğim Kodla Başlayanlar"
inline constexpr char kWeighedPrefix[] = "ALPHA6";
inline constexpr char kArticleFirst[] = "NUMBER7";
inline constexpr char kArticleLast[] = "NUMBER8";
inline constexpr char kQuantityFirst[] = "NUMBER9";
inline constexpr char kQuantityLast[] = "NUMBER10";
inline constexpr char kQuantityDivisor[] = "NUMBER11";
// ---- appearance and one-time flags -----------------------------------------------------------
inline constexpr char kMainFormMaximised[] = "LOGICAL4"; // "Program Açılışında Ana Menü Görünümü": "Ekranı Kaplasın"
inline constexpr char kReportsMaximised[] = "LOGICAL10"; // "Rapor Formları Görünümü": "Ekranı Kaplasın"
inline constexpr char kReportsOpenEmpty[] = "LOGICAL12"; // "Açılışında İçeriği Boş Gelsin"
inline constexpr char kQuickAccessBar[] = "LOGICAL11";   // "Hızlı Erişim Butonları Olsun"
inline constexpr char kGuideChecked[] = "LOGICAL14";     // "Pratik Kullanım Klavuzu" of the picture menu
inline constexpr char kSidePicture[] = "ALPHA25";        // the small picture at the left of the main form
inline constexpr char kDefaultsSeeded[] = "LOGICAL35";   // the default units and account groups are made
// ---- automatic codes of the instalment plans (T) and of their rows and payments (TH) ------------
inline constexpr char kPlanCodeOn[] = "LOGICAL1";    // the plans take an automatic code
inline constexpr char kPlanCodePrefix[] = "ALPHA1";  // put before the number
inline constexpr char kPlanCodeSuffix[] = "ALPHA2";  // put after it
inline constexpr char kPlanCodeNext[] = "NUMBER2";   // the next number
inline constexpr char kPlanCodeWidth[] = "NUMBER3";  // the number's width, zeros in front
inline constexpr char kPlanCodeOffered[] = "ALPHA9"; // the code a new plan gets
inline constexpr char kRowCodeOn[] = "LOGICAL2";
inline constexpr char kRowCodePrefix[] = "ALPHA3";
inline constexpr char kRowCodeSuffix[] = "ALPHA4";
inline constexpr char kRowCodeNext[] = "NUMBER4";
inline constexpr char kRowCodeWidth[] = "NUMBER5";
inline constexpr char kRowCodeOffered[] = "ALPHA10";
} // namespace company_fields

// The own currency.
struct OwnCurrencySettings {
    QString name;        // KPBADI
    QString symbol;      // KPBSIMGE ("TL")
    QString smallSymbol; // "Küçük Simgesi" ("kr")
    std::optional<double> ownDecimals;
    std::optional<double> foreignDecimals;
    QString rateChoice; // FATURADA_DOVIZ_KURU: "SATIS", "ALIS" or empty
};
OwnCurrencySettings ownCurrencySettings(db::Table& i_ayar);

// The decimals of a decimals setting ("KPB Küsürat Hassasiyeti", "Döviz Birimi Küsürat
// Hassasiyeti"): a whole number 0 to 4 gives that many, any other value (or none) two. The
// amounts' display formats and the rounding of every stored amount read it.
int amountDecimals(std::optional<double> setting);
// The decimals the company keeps its amounts at: the own currency's (NUMBER12) and the foreign
// currencies' (NUMBER13); two and two for a closed or empty table.
MoneyDecimals moneyDecimals(db::Table& i_ayar);
// The decimals of an amount in the currency `symbol`: the own currency's for the own symbol
// (KPBSIMGE), the foreign currencies' for any other.
int decimalsOfCurrency(db::Table& i_ayar, const QString& symbol);

// The invoice and document switches and counters.
struct InvoiceSettings {
    std::optional<double> nextInvoiceNumber; // F_VERILECEKNO
    std::optional<double> nextWaybillNumber;
    std::optional<double> standardVat; // F_STANDARTKDV
    bool discountIgnoresLineDiscounts = false;
    bool vatWithholding = false;
    bool profitWithoutVat = false;
    bool purchaseKeepsCardPrice = false;
    bool printWithoutPreview = false;
    bool infoSlipPreview = false;
    bool infoSlipAutoPrint = false;
    bool repeatedDocumentNumberNotice = false;
    bool separateDebitCredit = false;
    bool smallInstalmentSheet = false;
    bool serialEntry = false; // the invoice forms reopen the stock finder after each line
};
InvoiceSettings invoiceSettings(db::Table& i_ayar);

// How the main form and the report screens look.
struct AppearanceSettings {
    bool mainFormMaximised = false;
    bool reportsMaximised = false;
    bool reportsOpenEmpty = false;
    bool quickAccessBar = false;
    bool guideChecked = false;
    bool defaultsSeeded = false;
    QString sidePicture;
};
AppearanceSettings appearanceSettings(db::Table& i_ayar);

} // namespace core
