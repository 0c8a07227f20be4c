#pragma once

// What the variant picker (TStokDetay_F) decides without its window. It works on the variant rows
// of the card current in Data.stok (Data.sh_bky, the card's detail): the names its five combo
// boxes offer, the filter of its combos and check boxes, the open order quantities per variant,
// the variant handed back by the movement report, and what TAMAM gives to each receiver that is
// waiting for it (the invoice line, the production header or part line, the remaining-quantity
// notice, the single-label result). The transfer's two sides and the movement report's criteria
// take the chosen variant from the picker's result.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "stock/variant.h"

namespace core {
class TData;
}
namespace db {
class DataSet;
class Query;
class Table;
} // namespace db

namespace stock {

// The names of the five combo boxes: every non-empty text of the card's variant rows, first seen
// first (rows in their key order).
struct VariantPickerNames {
    QStringList renk, renkkodu, partino, depono, bedenno;
};
VariantPickerNames variantPickerNames(core::TData& data, qint64 stockNo);

struct VariantPickerCriteria {
    Variant prefixes;             // each non-empty text is a begins-with condition
    bool hideZero = false;        // "Kalan Miktarı 0 Olanları Gösterme"
    bool hideScrapDepots = false; // "Fire Depolarını Gösterme"
};
// filtrele's text: colour, colour code, depot, batch, size as "FIELD='text*'" (the text quoted as
// data), "KALAN_MIKTAR<>'0'", five "DEPONO<>'prefix*'" terms for the scrap-depot prefixes, joined
// with " AND ".
QString variantPickerFilterText(const VariantPickerCriteria& criteria);
// The longest filter text the picker accepts (255 characters).
inline constexpr int kVariantPickerFilterLimit = 255;
QString tooManyFilterTermsMessage();
// Sets the text on sh_bky and switches the filter on; false (nothing changed) when the text is
// longer than the limit.
bool applyVariantPickerFilter(db::Table& sh_bky, const VariantPickerCriteria& criteria);

// "Siparişleri Göster": NUMBER4 (open sales orders) and NUMBER5 (open purchase orders) of every
// variant row of the card: the quantities of the order lines (f_hrkt.LOGICAL5) of that exact
// variant, 0 where there are none (also a row whose orders have all been closed since). One
// statement under siparis_miktarlari_yaziliyor; sh_bky is re-read.
void writeOpenOrderQuantities(core::TData& data, qint64 stockNo);

// Ts_siparisler_F: the card's order lines with their document's account, under fixed column names
// (Tarih, Saat, Tic_Unvan, Ad_Soyad, Urun_Cinsi, Miktar, Birim, Renk, Bedenno, Depono, Birim_Fiyat,
// Iskonto_Yuzde, Kdv_Yuzde, Satir_Toplam, RenkKodu, PartiNo, FAT_TURU); the screen shows the
// variant captions as the headers of the variant columns. The query is (re)opened.
void openOrderLines(db::Query& query, qint64 stockNo);
struct OpenOrderTotals {
    double customers = 0; // sales order lines (FAT_TURU true)
    double suppliers = 0; // purchase order lines
};
OpenOrderTotals openOrderTotals(db::Query& query);

// Moves sh_bky to the card's row of exactly that variant; false (the row stays) when there is none.
bool locateVariantRow(db::Table& sh_bky, const Variant& variant);
QString handedBackVariantMissingMessage();

// The remaining-quantity notice of a sales invoice (prg_ayar.LOGICAL65): the text for a row with
// `remaining` of `unit` left, empty when above 0.
QString remainingQuantityNotice(double remaining, const QString& unit);

// The row of the production screen that takes the chosen variant: its current part row
// (u_hrkt_S), or its header (uretim_S) while the screen is choosing its produced stock.
enum class ProductionRow { Part, Header };

// The document screens that wait for the chosen variant (the picker's caller names them).
struct VariantReceivers {
    bool salesInvoice = false;
    bool purchaseInvoice = false;
    bool production = false;
    ProductionRow productionRow = ProductionRow::Part;
};

// TAMAM's receivers that are datasets, each tested in its order: the remaining notice (sales
// invoice, option on, the card has variant rows), the invoice line being edited (sales or purchase
// invoice waiting: the dataset behind f_hrkt_S), the production header (production waiting for its
// produced stock's variant: uretim_S) or the production part line (u_hrkt_S). A receiver in
// browse state is put into edit; one that is then neither editing nor inserting gets nothing.
void deliverVariantToDocuments(core::TData& data, const VariantReceivers& receivers, const Variant& variant,
                               bool hasRows, double remaining, const QString& unit);

// What makes a receiving source's current line writable before the variant is written into it: a
// document whose screen shows its saved lines opens on that line first (its own rule, registered by
// the document's rules for its lines source, e.g. "f_hrkt_S"). None: the receiver is written as it is.
using VariantLineOpener = std::function<void(core::TData& data)>;
void setVariantLineOpener(const QString& source, VariantLineOpener opener);

// The variant a single barcode label is written for: its variant row (-1: none), colour, size,
// barcode and the remaining quantity rounded.
struct LabelVariant {
    qint64 rowKey = -1;
    QString colour = {};
    QString size = {};
    QString barcode = {};
    int remaining = 0;
};

// The label choice of the variant row current in sh_bky (key, colour, size, the remaining quantity
// rounded) and its barcode: the row's own, else the card's general barcode (with a notice when the
// variant has a colour or a size), else none (notice).
LabelVariant takeLabelVariant(core::TData& data);

} // namespace stock
