/*
 * Ties the name a guard asks for to a field of the rights row and to the Turkish wording of its
 * refusal, and carries out the refusal. The lookups go through findRight, which scans a constant
 * list; the text functions turn its answer into a QString, and the refusing functions put that
 * text in a message box. Whether the user holds a right is not decided here: requireRight and
 * checkSeeRight ask hasRight first. A guard that must stop the operation ends in db::abort, while
 * checkSeeRight only answers false and leaves the caller running.
 */
#include "core/rights/rights_table.h"

#include "core/data/table_fields.h"
#include "core/rights/rights.h"
#include "db/errors.h"
#include "ui/messages.h"

namespace core {

namespace {

// Where a right has a second wording it says so:
//   SH_E  the stock transfer;  SH_D  the stock movement screen;  CH_E  the account transfer;
//   U_G   the production movement report's rows of the other kind.
const std::vector<RightDef> kRights = {
    {"S_E", "S_E", "Stok Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"S_D", "S_D", "Stok Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"S_S", "S_S", "Stok Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"S_G", "S_G", "Stok Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"SH_E", "SH_E", "Stok Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz.",
     "Stok Hareket Ekleme Yetkiniz Bulunmuyor."},
    {"SH_D", "SH_D", "Stok Hareketi Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.",
     "Stok Hareket Düzenleme İşlemi İçin Yetkilendirilmemişsiniz."},
    {"SH_S", "SH_S", "Stok Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"C_E", "C_E", "Cari Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"C_D", "C_D", "Cari Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"C_S", "C_S", "Cari Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"C_G", "C_G", "Cari Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"CB_E", "CB_E", "Cari Bakiyesi Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"CB_D", "CB_D", "Cari Bakiyesi Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"CB_S", "CB_S", "Cari Bakiyesi Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"CH_E", "CH_E", "Cari Hareket Ekleme İşlemi İçin Yetkilendirilmemişsiniz.",
     "Cari Hareket Ekleme Yetkiniz Bulunmuyor."},
    {"CH_D", "CH_D", "Cari Hareket Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"CH_S", "CH_S", "Cari Hareket Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"K_G", "K_G", nullptr, nullptr},
    {"F_E", "F_E", "Fatura Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"F_D", "F_D", "Fatura Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"F_S", "F_S", "Fatura Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"F_E_tampon", "F_E", "Fatura Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"F_D_tampon", "F_D", "Fatura Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"F_S_tampon", "F_S", "Fatura Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"F_G", "F_G", "Fatura Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"satis_faturasi", right_fields::kSalesInvoiceMenu,
     "Satış Fatura Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"alis_faturasi", right_fields::kPurchaseInvoiceMenu,
     "Alış Fatura Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"FH_E", "FH_E", "Fatura Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"FH_D", "FH_D", "Fatura Hareketi Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"FH_S", "FH_S", "Fatura Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"FH_E_tampon", "FH_E", "Fatura Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"FH_D_tampon", "FH_D", "Fatura Hareketi Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"FH_S_tampon", "FH_S", "Fatura Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"D_E", "D_E", "Döviz Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"D_D", "D_D", "Döviz Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"D_S", "D_S", "Döviz Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"D_G", "D_G", nullptr, nullptr},
    {"DH_E", "DH_E", "Döviz Kurları Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"DH_D", "DH_D", "Döviz Kurlarını Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"DH_S", "DH_S", "Döviz Kurlarını Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"T_E", "T_E", "Taksit Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"T_D", "T_D", "Taksit Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"T_S", "T_S", "Taksit Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"T_G", "T_G", "Taksit Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"TH_E", "TH_E", "Taksit Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"TH_D", "TH_D", "Taksit Hareketi Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"TH_S", "TH_S", "Taksit Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"TH_E_odeme", "TH_E", "Taksit Ödeme Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"TH_D_odeme", "TH_D", "Taksit Hareketi Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"TH_S_odeme", "TH_S", "Taksit Ödeme Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    // Productions and their part rows: the saved tables and the edit buffers word a few texts
    // differently.
    {"U_E", "U_E", "Üretim Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"U_D", "U_D", "  Üretim Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"U_D_tampon", "U_D", "Üretim Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"U_S", "U_S", "Üretim Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"UH_E", "UH_E", "Uretim Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"UH_E_tampon", "UH_E", "Üretim Hareketi Ekleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"UH_D", "UH_D", "Üretim Hareketi Düzenleme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"UH_S", "UH_S", "Üretim Hareketi Silme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
    {"U_G", "U_G", "Üretim Kartı Görme İşlemi İçin Yetkilendirilmemişsiniz.",
     "uretim Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."},
    {"ET_G", "U_G", nullptr, nullptr},
    {"AYAR_G", "AYAR_G", "Ayarlar Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz.", nullptr},
};

// The table's literals hold Turkish letters such as "İ" and "ş", so they are decoded as UTF-8; a
// Latin-1 conversion would garble them. A null pointer becomes an empty QString, which lets
// callers test isEmpty instead of handling null.
QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

} // namespace

// Hands out the list itself, not a copy. Several entries may name the same field: "F_E" and
// "F_E_tampon" both read F_E, so a loop over the table meets that field twice.
const std::vector<RightDef>& rightsTable()
{
    return kRights;
}

// The comparison is exact and case-sensitive, and the first match wins, so a second entry with the
// same name would never be reached. The pointer leads into the constant list: it stays valid while
// the program runs and must not be deleted.
const RightDef* findRight(const QString& right)
{
    for (const RightDef& def : kRights)
        if (right == QLatin1String(def.right))
            return &def;
    // An unknown name is an ordinary answer, not an error; callers have to test for null before
    // reading the entry.
    return nullptr;
}

// Empty in two cases that the caller cannot tell apart: the name is unknown, or its entry has no
// refusal text, as with "K_G" and "D_G".
QString rightRefusalText(const QString& right)
{
    const RightDef* def = findRight(right);
    return def ? text(def->refusal) : QString();
}

// Does not fall back on the usual refusal text: "S_E" has a refusal but no second wording, so it
// gives an empty string here.
QString rightAlternateText(const QString& right)
{
    const RightDef* def = findRight(right);
    return def ? text(def->alternate) : QString();
}

// Asks nothing about the user; the caller has already found that the right is missing. A right
// without a text still gets the box, with an empty message, and still aborts, unlike in
// checkSeeRight.
void refuseRight(const QString& right)
{
    ui::messages().show({QStringLiteral("YETKİNİZ YOK!"), rightRefusalText(right), ui::Icon::Warning, ui::Buttons::Ok});
    // The function is declared noreturn, so this call must not come back. It stands after the box
    // because nothing below it would run.
    db::abort();
}

// Takes the second wording, so it suits names that have one for a transfer: "SH_E" and "CH_E". The
// title has no exclamation mark and the icon is milder than in refuseRight, but the operation is
// aborted all the same.
void refuseTransferRight(const QString& right)
{
    ui::messages().show(
        {QStringLiteral("YETKİNİZ YOK"), rightAlternateText(right), ui::Icon::Information, ui::Buttons::Ok});
    db::abort();
}

// Returning at all means the right is held, so callers need no result to test. Call it before the
// work it guards, since a refusal leaves through db::abort.
void requireRight(const QString& right)
{
    if (!hasRight(right))
        refuseRight(right);
}

// Unlike requireRight this never aborts, so the caller must act on a false answer and not open the
// screen itself.
bool checkSeeRight(const QString& right)
{
    if (hasRight(right))
        return true;
    // A right with no text, such as "ET_G", is refused silently: no box appears, but the answer is
    // still false.
    const QString refusal = rightRefusalText(right);
    if (!refusal.isEmpty())
        ui::messages().show({QStringLiteral("YETKİNİZ YOK!"), refusal, ui::Icon::Warning, ui::Buttons::Ok});
    return false;
}

} // namespace core
