#pragma once

// The case button of the stock card's name ("A" → "a" → "-" → "A"). Its caption names the next
// change of the name, with the Turkish letter pairs (i/İ, ı/I):
//   "A": upper case (iyi ılık → İYİ ILIK), the caption becomes "a";
//   "a": lower case (İYİ ILIK → iyi ılık), the caption becomes "-";
//   "-": lower case, then the first letter and every letter after a blank upper case
//        (iyi ılık → İyi Ilık), the caption becomes "A".

#include <QString>

namespace stock {

struct NameCaseStep {
    QString name;        // the changed name
    QString nextCaption; // the button's caption afterwards
};

// The step the button with `caption` makes on `name` (any other caption counts as "A").
NameCaseStep nameCaseStep(const QString& caption, const QString& name);

// Lower case with the first letter and every letter after a blank upper case, Turkish pairs.
QString turkishTitleCase(const QString& text);

} // namespace stock
