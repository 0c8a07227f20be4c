#pragma once

// The logo of a company row and its menu on the company card, without the widgets: which items of
// the logo menu are usable and checked, what a click on the logo does (g_ayar.LOGOVEYAFOTOYA_TIKLANINCA),
// and the commands. Each command puts `isyeri` into edit when needed and leaves the row unsaved.

#include <QString>

#include "core/helpers/picture_field.h"

namespace core {

class TData;

struct LogoMenuState {
    // "Ortala", "Uzat", "Transparent", "Logo Adresi", "Logoyu Kaldır": only when LOGO_YOLU names
    // an existing file. "Logo Yükle" is always usable.
    bool fileActions = false;
    bool transparentChecked = false; // LOGO_TRANSPARENT
    bool stretchChecked = false;     // "Uzat" checked; otherwise "Ortala"
    // The sub-menu "Logo Üzerine Tıklanınca": usable when an active company exists and `isyeri`
    // has rows; then it checks the stored choice, otherwise "Logo Yükle" ("1").
    bool clickMenuEnabled = false;
    QString clickChoice = QStringLiteral("1");
};
LogoMenuState logoMenuState(TData& data);

using LogoAction = PictureAction;
// What a click on the logo does: the stored choice "1".."5" with an active company and rows (any
// other value: nothing); without them, load.
LogoAction logoClickAction(TData& data);

void setLogoPath(TData& data, const QString& path); // "Logo Yükle"
void removeLogo(TData& data);                       // "Logoyu Kaldır"
void toggleLogoTransparent(TData& data);            // "Transparent"
void setLogoStretch(TData& data, bool stretch);     // "Uzat" true, "Ortala" false
// The sub-menu's items store "1" to "5" in g_ayar.LOGOVEYAFOTOYA_TIKLANINCA and post at once.
void setLogoClickChoice(TData& data, int choice);

} // namespace core
