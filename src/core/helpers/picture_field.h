#pragma once

// A picture whose file path a row stores (the company logo, a stock card's photo), with its two
// switches: draw transparently and stretch (else centre). The commands of the picture menus put
// the row into edit when needed and leave it unsaved; the picture itself is never stored. What a
// left click on such a picture does is one program-wide setting, g_ayar.LOGOVEYAFOTOYA_TIKLANINCA.

#include <QString>

namespace db {
class Table;
}

namespace core {

class TData;

struct PictureFields {
    const char* path;        // the file path
    const char* transparent; // draw transparently
    const char* stretch;     // True stretch to the panel, False centre
};

// The items of a picture menu that depend on the row: "Ortala", "Uzat", "Transparent", the
// path and the removal are usable only when the path names an existing file.
struct PictureMenuState {
    bool fileActions = false;
    bool transparentChecked = false;
    bool stretchChecked = false; // "Uzat" checked; otherwise "Ortala"
};
// The current row's state (a row being inserted counts; no row: nothing usable).
PictureMenuState pictureMenuState(db::Table& table, const PictureFields& fields);

// The path of the current row when it names an existing file (a blank path, a file that is gone
// and a row being inserted give ""; `insertedCounts` lets a row being inserted show its path).
QString existingPicturePath(db::Table& table, const PictureFields& fields, bool insertedCounts = true);

enum class PictureAction { None, Load, Remove, ToggleTransparent, ToggleStretch, ShowPath };
// The stored click choice: "1" load, "2" remove, "3" switch transparency, "4" switch stretch,
// "5" show the path; anything else does nothing.
PictureAction pictureActionOfChoice(const QString& choice);
// The stored choice ("" when the program settings have no row).
QString pictureClickChoice(TData& data);
// The sub-menu's items store "1" to "5" and post the program settings at once.
void setPictureClickChoice(TData& data, int choice);

void setPicturePath(db::Table& table, const PictureFields& fields, const QString& path);
void removePicture(db::Table& table, const PictureFields& fields);
void togglePictureTransparent(db::Table& table, const PictureFields& fields);
void setPictureStretch(db::Table& table, const PictureFields& fields, bool stretch);

} // namespace core
