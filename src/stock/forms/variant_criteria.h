#pragma once

// The stock variant criteria of the reports on movements (the stock movement report and the
// invoice-line report): the depot, lot, colour, colour code and size of a movement, each matched
// exactly, the lists of depots, colours and sizes, and the program options' names for the variant
// fields written over the reports' own texts.

#include <initializer_list>

class QWidget;

namespace core {
class TData;
}

namespace ui {
class CriteriaBuilder;
class DbGrid;
} // namespace ui

namespace stock {

// DEPONO (ComboBox_depono), PARTINO (Edit_partino), RENK (ComboBox_renk), RENKKODU (Edit_renkkodu)
// and BEDENNO (ComboBox_bedenno), in this order.
void addVariantClauses(ui::CriteriaBuilder& b, const QWidget& screen);

// The depot, colour and size names in their combos, none chosen.
void fillVariantLists(const QWidget& screen, core::TData& data);

// A variant field and the criterion caption that shows its name (none: only the grids).
struct VariantCaption {
    const char* field;
    const char* label = nullptr;
};
// The names the program options give the variant fields, as the titles of their columns in the
// grids and as the texts of their criteria captions: DEPONO, PARTINO, RENK, RENKKODU and BEDENNO
// (captions StaticText_depono, StaticText_partino, StaticText_renk, StaticText_renkkodu,
// StaticText_bedenno), the report's `more`, and the second unit's BIRIM2_MIKTARI (the name of its
// remaining quantity) and BIRIM2 (grids only). A field without a name of its own keeps its texts.
void applyVariantCaptions(const QWidget& screen, std::initializer_list<ui::DbGrid*> grids,
                          std::initializer_list<VariantCaption> more = {});

} // namespace stock
