#pragma once

// Room for the marks over capital letters in labels. A label is as high as its font's line
// (ascent and descent), but the dots of "Ü" and "Ö" and the breve of "Ğ" reach above the ascent:
// a one-line label given just its height, alone in a column (a screen's heading line, "Üretebilmek
// İçin;"), would show them cut off ("Uretebilmek"). Installed once by the program's composition
// (installing again does nothing), every label gets the room above its text that its font's
// marked capitals need, whenever it is polished or its font changes.

class QFont;

namespace ui {

void installRoomForMarks();
// The room above a label's text that the marked capitals of its font need: one pixel more than
// they reach above its ascent (0 when they stay a pixel below it).
int roomForMarks(const QFont& font);

} // namespace ui
