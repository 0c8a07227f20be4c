#pragma once

// The table of rights: which field of the rights row (`s_lst`) each right is loaded from and the
// words a refusal shows. It is the one source of these texts: every guard refuses through
// refuseRight / requireRight with the right's name and never spells the text itself.
//
// A right is named like its flag without the "yetki_" prefix: "S_E", "CH_D", "F_E_tampon",
// "TH_S_odeme", "satis_faturasi" (field LOGICAL40), "alis_faturasi" (LOGICAL39), "ET_G" (loaded
// from U_G). A name that is not in the table (the report rights "_RG", the production rights
// "U_E", ...) is not loaded and always granted.

#include <QString>
#include <vector>

namespace core {

struct RightDef {
    const char* right;     // the name the guards ask for
    const char* field;     // the field of `s_lst` it is loaded from
    const char* refusal;   // the refusal text; nullptr when the right only disables a menu
    const char* alternate; // the wording of one screen that words it otherwise (see rights_table.cpp)
};

const std::vector<RightDef>& rightsTable();
const RightDef* findRight(const QString& right);

// The refusal text of a right ("" when it has none).
QString rightRefusalText(const QString& right);
// The other wording of a right where one screen words it otherwise ("" when there is none): the
// stock and account transfers ("... Yetkiniz Bulunmuyor."), the stock movement screen, the
// production report's other kind of row.
QString rightAlternateText(const QString& right);

// The refusal: a message box titled "YETKİNİZ YOK!" with the warning icon and the right's text,
// then db::Abort (the operation stops, nothing is written).
[[noreturn]] void refuseRight(const QString& right);
// The refusal of the two transfer screens: titled "YETKİNİZ YOK", information icon, their wording.
[[noreturn]] void refuseTransferRight(const QString& right);
// Refuses unless the logged-in user holds the right (core::hasRight).
void requireRight(const QString& right);

// For screens opened by a hand-off code or another screen's button: true when the user may see
// the screen; otherwise shows the refusal of the see-right (when it has a text) and answers false.
bool checkSeeRight(const QString& right);

} // namespace core
