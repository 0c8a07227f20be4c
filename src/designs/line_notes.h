#pragma once

// What an invoice line is, said beside its stock name on a printed document whose design has no
// column for it: a returned item ("İade"), a line discount ("İsk. %10") or a surcharge, which the
// line holds as a negative discount ("Artırım %10"). Without it a line of 600,00 × 1 printing a
// total of 660,00, or a returned item printing like a sold one, reads as a mistake.

#include <QString>

namespace designs {

// Which of the line's facts the design prints in a column of its own.
struct LineColumns {
    bool discount = false; // an ISK_YUZDE object
    bool amount = false;   // a price or an amount of the line: the discount changes what it shows
};

// The note for a line with `discount` (ISK_YUZDE, negative for a surcharge) that is `returned`
// (LOGICAL1), printed in a design with `columns`: empty when there is nothing the design leaves
// unsaid. The rate is given with at most two decimals, in the Turkish way ("%12,5").
QString lineNote(double discount, bool returned, const LineColumns& columns);

// The stock name with its note in brackets after two blanks, or the name alone.
QString withLineNote(const QString& name, const QString& note);

} // namespace designs
