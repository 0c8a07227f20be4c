#pragma once

// The two slide bands of a document screen: the header's general and special panels ("Panel_ust",
// Ctrl+arrows) and the footer's totals and notes ("Panel_alt", Alt+arrows), with their buttons'
// names and hints. The screen fills the panels and decides what a fold shows beyond them.

class QFrame;

namespace ui {
class SlideBand;
}

namespace documents {

ui::SlideBand* newHeaderBand(QFrame* general, QFrame* special);
ui::SlideBand* newFooterBand(QFrame* totals, QFrame* notes);

} // namespace documents
