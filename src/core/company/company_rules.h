#pragma once

// The rules of the companies table `isyeri` and the active-company row `aktif` (data root), the
// program-wide flags of the company workspace, and the small view the company card registers while
// it shows, through which the rules reach the card (they never touch its widgets themselves).

#include <QString>

#include "platform/app_state.h"

namespace core {

class TData;
class TData2;

// Set by the year-end carry-over while it posts company rows (it copies the folder itself): the
// post then makes no company folder.
KV_FLAG(isyeri_klasoru_kopyalaniyor);

// The logo as the card shows it.
struct LogoDisplay {
    bool empty = true;        // no picture; the logo panel reads "Logo"
    QString path;             // LOGO_YOLU of an existing file
    bool stretch = false;     // LOGO_ORTALA_UZAT
    bool transparent = false; // LOGO_TRANSPARENT
};

// What the rules ask of the company card while it shows.
class CompanyCardView {
public:
    virtual ~CompanyCardView();
    // A new row: KODU editable (white), the page "&Genel Bilgiler" shown, KODU focused.
    virtual void prepareNewRow() = 0;
    // KODU read-only with the light-blue background, or editable and white.
    virtual void setCodeLocked(bool locked) = 0;
    // The row was saved: KODU locked, the password field emptied.
    virtual void rowSaved() = 0;
    // Shows the page of a field and focuses its control (after a refused post).
    virtual void focusField(const QString& field) = 0;
    virtual void showLogo(const LogoDisplay& logo) = 0;
    // Closes the card (the first company was saved during the start-up).
    virtual void closeCard() = 0;
};

// The card registers itself while it shows (nullptr when it goes). The rules use the view only
// while the card fills ruleContext().companyCard (core/rule_context.h).
void setCompanyCardView(CompanyCardView* view);

// Attaches the rules of `isyeri` and `aktif` (called by installTableRules).
void installCompanyRules(TData& data, TData2& data2);

// Empties the `aktif` row: AKTIFISYERINO 0, KODU, ADI, ALPHA7, TEL1, FAX, EMAIL, WEB, ADRES empty.
void aktif_isyerini_temizle(TData& data);

// The logo display of the current `isyeri` row: empty for no rows, an inserted row, an empty
// LOGO_YOLU or one naming a file that does not exist; the row's flags otherwise.
LogoDisplay logoDisplayOf(TData& data);

// The folder a company code names under the data root of this run ("" for an unsafe code).
QString companyFolderOf(const QString& kodu);

} // namespace core
