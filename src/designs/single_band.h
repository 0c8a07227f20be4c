#pragma once

// The documents printed from one record on one band: the collection receipt (10) and payment
// voucher (20) of an account movement (c_hrkt), the address label (50) of an account (cari) and the
// shelf label (70) of a stock card (stok). Their designs hold only the top band ("FAT_UST"); data
// objects name the record's table in TABLO_ADI ("C_HRKT", "CARI", "STOK"). They print on the same
// engine as the documents, either built at run time or from the design's layout file.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "designs/design_objects.h"

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace designs {

struct DocumentReport;

// One default object of a new design.
struct DefaultBandObject {
    const char* type;  // VERI or ETIKET
    const char* value; // the field of a data object, the text of a fixed text; nullptr for the
                       // voucher's company name ("@name") and authorised person ("@person")
    int left, top, width, height;
    const char* font;
    int size;
    bool bold = false;
    bool underline = false;
    int overflow = 0;            // 0 clip, 1 wrap, 2 widen
    int alignment = 0;           // 0 left, 1 centre, 2 right
    int frame = 0;               // 1 left, 2 top, 4 bottom, 8 right
    const char* color = nullptr; // nullptr: the window text
};

// What tells one single-band kind from another.
struct SingleBandKind {
    int kind;
    const char* title;   // the designer's title
    const char* table;   // TABLO_ADI of its data objects
    const char* dataset; // the dataset the layout file binds ("c_hrkt", "cari", "stok")
    FieldList fields;    // the field panel's list
    std::span<const DefaultBandObject> defaults;
    bool boldNewObjects;      // new data fields and texts are bold (not on shelf labels)
    bool customSizeAlways;    // the page takes KAGIT_BOYU × KAGIT_ENI whenever they are set
                              // (else only on "Custom" paper)
    const char* documentName; // "Makbuz", "Tediye", "Adres-Etiket", "Ürün Raf Etiketi"
};
// nullopt for a kind that is not printed from one record.
std::optional<SingleBandKind> singleBandKind(int kind);
bool isSingleBandKind(int kind);

// The record a kind prints.
db::Table& recordOf(core::TData& data, int kind);

// The shelf label's "Barkod Numarası" (stored as BARKODU, which the card does not carry): the card's
// general barcode, else its first barcode by number; empty when it has none.
QString firstBarcodeOf(core::TData& data, const QVariant& stockNo);
// The text a data object of the kind prints for `field` of the current record; nullopt when the
// record has no such field.
std::optional<QString> singleBandFieldText(core::TData& data, int kind, const QString& field);

// The report of the current design of f_dzyn built at run time for the kind's current record:
// only top-band objects; data objects of another table print nothing.
std::unique_ptr<DocumentReport> buildSingleBandReport(core::TData& data, int kind);
// The same from the design's layout file; nullptr after the message when the design has no file
// name, the file is missing or cannot be read.
std::unique_ptr<DocumentReport> loadSingleBandReport(core::TData& data, int kind);
// The report of the current design by its engine choice (LOGICAL25).
std::unique_ptr<DocumentReport> singleBandReport(core::TData& data, int kind);

// Adds the kind's default objects to the current (new) design, without a change stamp.
void addDefaultSingleBandObjects(core::TData& data, int kind);

// The print command: the active design of the kind for its current record, previewed.
// - no design of the kind: "<Makbuz|Tediye|Adres-Etiket|Ürün Raf Etiketi> Dizaynınızı Yapmadınız. …"
//   (Yes opens `openDesigner` when given); the shelf label then goes on with the active design;
// - no active design, or one that is not found: "Aktif Bir Makbuz Dizaynınız Yok. …" and the like;
//   for the shelf label only the one not found (no active number shows nothing).
// `preview` shows the report (the program's preview; tests capture it). True when it was shown.
bool printSingleBand(core::TData& data, int kind, const std::function<void(int kind)>& openDesigner,
                     const std::function<void(DocumentReport&)>& preview);

// The kind of the receipt of a movement: a debit (TUTAR_TUR true) a payment voucher.
inline int receiptKindOf(bool debit)
{
    return debit ? 20 : 10;
}

} // namespace designs
