#pragma once

// What the document designer writes into the design store: new objects of a band, a dragged
// object's position (silently), the text typed into a fixed text or picture, the field chosen
// for a data object, alignment, overflow, borders and font, and the active design of the kind
// being designed. Every write locates the object row by its number first, so that a cursor moved
// by the store's rules never makes a write land on another object.

#include <QColor>
#include <QString>
#include <optional>
#include <span>

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace designs {

// Bands of a document design.
inline const QString kHeaderBand = QStringLiteral("FAT_UST");
inline const QString kLineBand = QStringLiteral("SATIR");
inline const QString kFooterBand = QStringLiteral("FAT_ALT");

// Object types (TURU).
inline const QString kDataObject = QStringLiteral("VERI");
inline const QString kTextObject = QStringLiteral("ETIKET");
inline const QString kPictureObject = QStringLiteral("RESIM");

// The colour of new objects: the system's window text, as a Windows colour number.
inline const QString kWindowTextColor = QStringLiteral("-16777208");
// The text of a new picture object, to be overwritten with the picture file's path.
inline const QString kPicturePlaceholder = QStringLiteral("jpeg_uzantili_resim_adresinizi_yaziniz");

// One title of a field list and the field it stores.
struct FieldChoice {
    const char* title;
    const char* field;
};

// Alignment (HIZALAMA) and overflow (SIGMAYINCA) as the panels list them: the stored code is the
// position in the list, whatever order the toolkit gives its own alignment values.
enum class Alignment { Left = 0, Centre = 1, Right = 2 };
inline const char* const kAlignmentItems[] = {"Sola", "Ortaya", "Sağa"};
inline const char* const kOverflowItems[] = {"sığmayan kalsın", "alt satıra geç", "alanı genişlet"};
// The code stored for a list position; no choice (-1) or anything outside the list stores 0.
int listCode(int item);

// The object row of the current design with this number, made current; false when there is none.
bool locateObject(core::TData& data, qint64 number);
qint64 objectNumberOf(db::Table& objects);

// How a designer's new objects differ from the document designer's: the table of their data
// fields (empty: "FATURA" in the header and footer, "F_HRKT" in the line) and bold data fields and
// fixed texts.
struct NewObjectOptions {
    QString table;
    bool bold = false;
};

// Adds an object of type `type` (VERI, ETIKET, RESIM) to `band` of the current design (a design is
// made first when the kind has none) and returns its number.
qint64 addDesignObject(core::TData& data, const QString& band, const QString& type,
                       const NewObjectOptions& options = {});

// Stores a dragged object's left and top (whole pixels) without stamping the design as changed.
bool storeObjectPosition(core::TData& data, qint64 number, int left, int top);

// The text typed into a fixed text or picture object; a data object's title is not typed (false).
bool storeObjectText(core::TData& data, qint64 number, const QString& text);

// The list of a data-field panel: its titles and, where a choice also sets NESNE, that rule.
struct FieldList {
    std::span<const FieldChoice> choices;
    QString (*nesneOf)(const QString& field) = nullptr; // nullptr: NESNE stays as it is
};
// The document designer's lists, in the order the panels show them: the 60 fields of the invoice
// header (TABLO_ADI "FATURA") and the 26 of the invoice line ("F_HRKT"). The header's sets NESNE "EDIT" for "Adresi" and "Yazıyla Genel
// Toplam" and "MEMO" for every other choice; the line's leaves NESNE alone.
FieldList documentHeaderFields();
FieldList documentLineFields();

// The field of a data object chosen by its position in the list (-1: none, empty field and
// title). Returns the title now shown.
QString chooseObjectField(core::TData& data, qint64 number, const FieldList& list, int item);

// Geometry of an object in whole pixels; an empty value leaves the field as it was.
struct Geometry {
    std::optional<int> top, left, height, width;
};
bool storeObjectGeometry(core::TData& data, qint64 number, const Geometry& geometry);

bool storeObjectAlignment(core::TData& data, qint64 number, int item);
bool storeObjectOverflow(core::TData& data, qint64 number, int item);
// Border 1 left, 2 top, 3 bottom, 4 right, 5 thick (LOGICAL1..LOGICAL5).
bool storeObjectBorder(core::TData& data, qint64 number, int border, bool on);

// Font of an object: colour as a Windows colour number in decimal text, name, size in points and
// the four styles.
struct FontChoice {
    QString color;
    QString name;
    double size = 0;
    bool bold = false, italic = false, underline = false, strikeOut = false;
};
// The font stored for the current object row; the values that are empty stay as `start` has them.
FontChoice fontChoiceOf(const db::Table& objects, FontChoice start = {});
bool storeObjectFont(core::TData& data, qint64 number, const FontChoice& font);
// A colour as the decimal text of its Windows colour number.
QString colorText(const QColor& color);

bool deleteObject(core::TData& data, qint64 number);

// The kind whose settings the document designer looks after, by the kind selector of f_dzyn:
// 40, 60 and 80 their own, anything else the invoice.
int documentKindOfSelector(int tag);
// Makes the current design of f_dzyn the active design of its kind; false when the list is empty.
bool makeCurrentDesignActive(core::TData& data);
bool isCurrentDesignActive(core::TData& data);

// The close refusal of the printer dialog: with the layout-file engine on, the paper must be one
// of the nine names that engine knows (case counts). Empty when the paper is accepted.
QString paperRefusal(bool layoutFileEngine, const QString& paper);
// The paper names of the two engines.
std::span<const char* const> runtimePaperNames();
std::span<const char* const> layoutFilePaperNames();
std::span<const char* const> outputBinNames();

} // namespace designs
