#pragma once

// Design kinds, their words and file names, and where each kind's active design is kept.

#include <QString>
#include <optional>

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace designs {

inline constexpr int kInvoice = 0;
inline constexpr int kReceipt = 10;
inline constexpr int kVoucher = 20;
inline constexpr int kWaybill = 40;
inline constexpr int kAddressLabel = 50;
inline constexpr int kQuote = 60;
inline constexpr int kShelfLabel = 70;
inline constexpr int kInfoSheet = 80;
// A kind selector outside the kind list: every design is listed.
inline constexpr int kEveryKind = 30;

// "fatura", "tahsilat_makbuzu", … ; "tanimsiz_dizayn" for any other code.
QString kindWord(int kind);
// The default name of a design: the kind word, "_" and the number.
QString dizayn_adi_olustur(int kind, qint64 number);
// The kind's layout template: "fr3_", the kind word, ".fr3".
QString fr3_sablon_dosya_adi(int kind);
// A design's layout file: "fr3_", the kind word, "_", the number, ".fr3".
QString dizayn_dosya_adi(int kind, qint64 number);

// The kind of the current design of a view of f_dzyn (ANADIZAYN_NO as a whole number, 0 when empty).
int kindOf(const db::Table& design);
// The design number of the current row, 0 when it has none yet.
qint64 numberOf(const db::Table& design);

// Whether a design of `kind` is listed under the kind selector `tag` (the Tag of f_dzyn): Tag 0 the
// invoice designs (kind empty or 0), a kind code its own kind, any other Tag every design.
bool kindFilterAccepts(int tag, std::optional<double> kind);

// Where a kind's active design is kept: the settings view ("i_ayar" or "dty_ayar"), the number
// field and, for the invoice and receipt kinds, the name field with its length.
struct ActiveSetting {
    const char* view;
    const char* number;
    const char* name = nullptr;
    int nameLength = 0;
};
std::optional<ActiveSetting> activeSettingOf(int kind);

// The active design number of a kind (0 when none is set).
qint64 activeDesign(core::TData& data, int kind);
// Makes a design the active design of its kind: the number, and the name where the kind keeps one
// (the receipt's name cut to its 15 characters). The settings row is posted.
void setActiveDesign(core::TData& data, int kind, qint64 number, const QString& name);

// Selects the designs of a kind on f_dzyn (its Tag and the kind filter) for its lifetime, then puts
// the selector and the filter back as they were.
class KindSelection {
public:
    KindSelection(db::Table& designs, int kind);
    ~KindSelection();
    KindSelection(const KindSelection&) = delete;
    KindSelection& operator=(const KindSelection&) = delete;

private:
    db::Table& designs_;
    int tag_;
    bool filtered_;
};

} // namespace designs
