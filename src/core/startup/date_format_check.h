#pragma once

// The date-format check of every activation of the main form: today's date, as the program writes
// dates, must read "dd.mm.yyyy" (ten characters, digits but for "." at the third and sixth). A date
// text of any other form is told in one warning ("BİLGİSAYARINIZIN TARİH BİÇİMİ YANLIŞ
// AYARLANMIŞ !"), after which the maker's help page on date formats opens.

#include <QString>

namespace core {

// True when the text reads dd.mm.yyyy.
bool isProgramDateText(const QString& text);

// The warning's text for a date text that fails the check.
QString wrongDateFormatText(const QString& dateText);

// The maker's page on date formats.
QString dateFormatHelpAddress();

// The check on `today` as the program writes it; false (after the warning and the help page)
// when it fails.
bool checkDateFormat(const QString& today);

} // namespace core
