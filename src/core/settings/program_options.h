#pragma once

// The program options (`prg_ayar`) as one typed value: the switches, the quantity decimals, the
// spreadsheet number format, the captions of the variant fields and the batch-invoice choices. The
// loader (option_loader.h) copies them from the table, which then stays closed; the rules and the
// screens read them from memory with programOptions(), so an option changed on its screen is seen
// by the next read after the next load.

#include <QDate>
#include <QString>

#include "platform/app_state.h"

namespace core {

// The generic fields of `prg_ayar` that carry the switches.
namespace program_option_fields {
inline constexpr char kLastAccountPrice[] = "LOGICAL1";
inline constexpr char kLastAccountPriceOnPaste[] = "LOGICAL2";
inline constexpr char kUnusedSwitch[] = "LOGICAL3";
inline constexpr char kNextInvoiceNumberAutomatic[] = "LOGICAL4";
inline constexpr char kNextWaybillNumberAutomatic[] = "LOGICAL5";
inline constexpr char kBatchMarksInvoice[] = "LOGICAL6";
inline constexpr char kBatchMarksRecords[] = "LOGICAL7";
inline constexpr char kAveragePurchasePrice[] = "LOGICAL8";
inline constexpr char kProductionKeepsCardPrice[] = "LOGICAL62";
inline constexpr char kSubcontractInCurrency[] = "LOGICAL63";
inline constexpr char kKeepEmptyVariants[] = "LOGICAL64";
inline constexpr char kWarnVariantShortage[] = "LOGICAL65";
inline constexpr char kWarnMissingVariants[] = "LOGICAL66";
inline constexpr char kRefuseMissingVariants[] = "LOGICAL67";
inline constexpr char kShowCashShares[] = "LOGICAL68";
inline constexpr char kGrossQuantityToStock[] = "LOGICAL69";
inline constexpr char kShowVariantsAutomatically[] = "LOGICAL70";
// The captions of the stock variant fields ("Alış Satış Formlarında da Görüntülenecek Alan İsimleri").
inline constexpr char kDepotCaption[] = "ALPHA5";
inline constexpr char kBatchCaption[] = "ALPHA6";
inline constexpr char kColourCaption[] = "ALPHA7";
inline constexpr char kColourCodeCaption[] = "ALPHA8";
inline constexpr char kSizeCaption[] = "ALPHA9";
inline constexpr char kSpecialCodeCaption[] = "ALPHA10";
inline constexpr char kSecondQuantityCaption[] = "ALPHA11";
inline constexpr char kSecondUnitCaption[] = "ALPHA12";
inline constexpr char kQuantityDecimals[] = "INTEGER9";      // "Miktar-1"
inline constexpr char kSecondUnitDecimals[] = "INTEGER3";    // "Miktar-2"
inline constexpr char kSpreadsheetDecimals[] = "INTEGER10";  // "Excele Gönderimde Küsürat Hassasiyeti"
inline constexpr char kSpreadsheetSeparator[] = "ALPHA2";    // "," or "."
// The remembered choices of the batch-invoice screen.
inline constexpr char kBatchGrouping[] = "INTEGER1"; // 0 "Ürün Adına Göre", 1 "Ürün Grubuna Göre"
inline constexpr char kBatchFrom[] = "DATE1";
inline constexpr char kBatchTo[] = "DATE2";
inline constexpr char kBatchAccounted[] = "ALPHA15";
inline constexpr char kBatchStateFilter[] = "ALPHA16";
inline constexpr char kBatchNewState[] = "ALPHA17";
} // namespace program_option_fields

// The generic fields of the program-wide settings `g_ayar` (one row in the data root).
namespace general_setting_fields {
inline constexpr char kRightsOn[] = "LOGICAL1";       // "Yetkilendirme Sistemini Aktifleştir"
inline constexpr char kShowRecordUsers[] = "LOGICAL2"; // "Yönetici Oturumunda Kullanıcı Yetkisel İşlemleri Görüntüle"
inline constexpr char kDesignTopMargin[] = "NUMBER1";
inline constexpr char kDesignLeftMargin[] = "NUMBER2";
inline constexpr char kPaperSize[] = "ALPHA5";   // "Kağıt Boyutu"
inline constexpr char kOrientation[] = "ALPHA3"; // "Dikey" / "Yatay"
inline constexpr char kOutputBin[] = "ALPHA6";   // "Çıkış Birimi"
inline constexpr char kVersionMade[] = "ALPHA1";
inline constexpr char kVersionLastRun[] = "ALPHA2";
inline constexpr char kLabelSamplesAdded[] = "LOGICAL35";
// "Bilgisayara Otomatik Yedekleme Yapılırken, Harici Disk Takılıysa Yedek Alınsın Mı diye sor.."
inline constexpr char kAskExternalBackup[] = "LOGICAL3";
inline constexpr char kExternalBackupFolder[] =
    "ALPHA20"; // the external disk's folder ("Yedeklenecek Harici Diski Seçiniz")
} // namespace general_setting_fields

struct ProgramSwitches {
    // "Faturadan Stok Seçildiğinde, Fiyat Olarak; Kişiye O Ürünün En Son Tarihteki Fiyatını Otomatik Getir"
    bool lastAccountPrice = false;
    // "Faturadan İçerik Yapıştırılırken, Fiyat Olarak; Kişiye O Ürünün En Son Tarihteki Fiyatını ..."
    bool lastAccountPriceOnPaste = false;
    bool unusedSwitch = false; // loaded with the others; nothing reads it
    // "Sonraki Fatura No Otomatik Verilsin", "Sonraki İrsaliye No Otomatik Verilsin" (batch invoices)
    bool nextInvoiceNumberAutomatic = false;
    bool nextWaybillNumberAutomatic = false;
    // Batch invoicing marks the invoice it makes, and the records it took, as accounted.
    bool batchMarksInvoice = false;
    bool batchMarksRecords = false;
    // "Stok Kartına Alış Fiyatı otomatik geleceğinde; Alış Fiyatlarının Ortalamasını Hesaplayıp Yaz"
    bool averagePurchasePrice = false;
    // "Üretim Birim Maliyetini, Stok Kartı Alış Fiyatına İşlemesin"
    bool productionKeepsCardPrice = false;
    // "Fason Üretimde, Tutarı Fasoncunun Döviz Hesabına İşle"
    bool subcontractInCurrency = false;
    // "Stokta Olmayan Varyant Kayıtları Silinmesin"
    bool keepEmptyVariants = false;
    // "Satış Faturasında, Stok Miktar Alt Grubu kalmayan veya eksi(-)ye düşenleri uyar"
    bool warnVariantShortage = false;
    // "Satış Faturasında, Stok Miktar Alt Grubu oluşmamış kayıtlarda uyarsın"
    bool warnMissingVariants = false;
    // "Satış Faturasında, Stok Miktar Alt Grubu oluşmamış kayıtlarda satış engellensin"
    bool refuseMissingVariants = false;
    // "Nakit % ve Vadeli % Alanları Görüntülensin"
    bool showCashShares = false;
    // A gross quantity ("Miktarı (Brüt)") typed on a line is what its stock movement takes.
    bool grossQuantityToStock = false;
    // "Miktar Alt Gruplarını Otomatik Görüntüle" (the stock finder stores it back)
    bool showVariantsAutomatically = false;
};

// The captions of the stock variant fields as the program options give them (empty: the screen's
// own caption).
struct VariantCaptions {
    QString depot;          // ALPHA5 "Depo No"
    QString batch;          // ALPHA6 "Parti No"
    QString colour;         // ALPHA7 "Renk"
    QString colourCode;     // ALPHA8 "Renk Kodu"
    QString size;           // ALPHA9 "Beden No"
    QString specialCode;    // ALPHA10 "Özel Kodu"
    QString secondQuantity; // ALPHA11 "Kalan Miktar-2"
    QString secondUnit;     // ALPHA12 "2.Birimi"
};

// How numbers go to a spreadsheet: the decimal separator (ALPHA2), the decimals (INTEGER10, -1
// when empty) and the cell number format made of them (excelNumberFormat).
struct SpreadsheetFormat {
    QString separator;
    int decimals = 0;
    QString numberFormat;
};

// The remembered choices of the batch-invoice screen.
struct BatchInvoiceChoices {
    int grouping = 0; // INTEGER1
    QDate from;       // DATE1
    QDate to;         // DATE2
    QString accounted;   // ALPHA15
    QString stateFilter; // ALPHA16
    QString newState;    // ALPHA17
};

// The program options of `prg_ayar` as the loader (option_loader.h) left them: the table stays
// closed and every reader asks programOptions(). A program whose options were never loaded reads
// every switch off, every number 0 and every text empty.
struct ProgramOptions {
    ProgramSwitches switches;
    int quantityDecimals = 0;   // INTEGER9 as loaded (0..4; 2 when empty or out of range)
    int secondUnitDecimals = 0; // INTEGER3 as loaded (0..4; 0 when empty, 2 out of range)
    SpreadsheetFormat spreadsheet;
    VariantCaptions captions;
    BatchInvoiceChoices batch;
};

// Where the loaded options are kept (cleared with the program's state).
KV_VALUE(ProgramOptions, program_options);

ProgramOptions programOptions();
void setProgramOptions(const ProgramOptions& options);

// The switches of the loaded options.
ProgramSwitches programSwitches();
void setProgramSwitches(const ProgramSwitches& switches);
// Changes one switch and keeps the others.
void setProgramSwitch(bool ProgramSwitches::*member, bool on);

} // namespace core
