#pragma once

// The help commands of the main menu: the user guide (also behind the practical-usage entries: the
// guide is the program's training) and the manuals from the program's Help folder, the maker's help and video pages, the outside repair tool and the about
// box. Files and pages go through the desktop URL service (core::openAddress); the repair tool is
// started from the program folder with an argument list after every table is closed.

#include <QString>

class Tmenu_F;

namespace maintenance {

struct HelpFormEnvironment;

inline constexpr const char* kUserGuideFile = "kullanim_kilavuzu.html";
inline constexpr const char* kManualDocFile = "ORVELINE  Kull_Klavuzu(. doc).doc";
inline constexpr const char* kManualPdfFile = "ORVELINE - Kull_Klavuzu(.pdf).pdf";

// Opens a file of the Help folder; a missing one is reported ("... Dosyası Bulunamadı.."), and so
// is a file the desktop has no program for.
bool openHelpFile(const QString& programFolder, const QString& fileName);

// "Veritabanı Onarımı Yap": the repair tool from Help or the program folder; with it the tables
// are closed, the tool started and the program ends without the exit question; without it the
// missing file is reported.
void runRepairTool(Tmenu_F& menu, const HelpFormEnvironment& environment);

void installHelpScreens(Tmenu_F& menu, const HelpFormEnvironment& environment);

} // namespace maintenance
