/*
 * Connects a report screen's variant criteria with the query, the name lists and the captions. The
 * widgets are found by object name, so a screen shares this code by naming its widgets alike. A
 * screen fills its combos with fillVariantLists and its texts with applyVariantCaptions, and
 * addVariantClauses reads the user's choices back when the criteria are built.
 */
#include "stock/forms/variant_criteria.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "stock/card_form_rules.h"
#include "stock/variant_names.h"
#include "ui/criteria_builder.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"

namespace stock {

void addVariantClauses(ui::CriteriaBuilder& b, const QWidget& screen)
{
    // Both lookups use the result of findChild directly, so the screen must own a widget of each
    // name below, with exactly this type.
    auto text = [&screen](const char* name) { return screen.findChild<QLineEdit*>(QLatin1String(name))->text(); };
    auto comboText = [&screen](const char* name) {
        return screen.findChild<QComboBox*>(QLatin1String(name))->currentText();
    };
    b.exact(QStringLiteral("DEPONO"), comboText("ComboBox_depono"));
    b.exact(QStringLiteral("PARTINO"), text("Edit_partino"));
    b.exact(QStringLiteral("RENK"), comboText("ComboBox_renk"));
    b.exact(QStringLiteral("RENKKODU"), text("Edit_renkkodu"));
    b.exact(QStringLiteral("BEDENNO"), comboText("ComboBox_bedenno"));
}

void fillVariantLists(const QWidget& screen, core::TData& data)
{
    const VariantNames names = variantNames(data);
    // Points into `names`, which therefore has to stay a local that outlives the loop.
    const std::pair<const char*, const QStringList*> lists[] = {
        {"ComboBox_depono", &names.depots}, {"ComboBox_renk", &names.colours}, {"ComboBox_bedenno", &names.sizes}};
    for (const auto& [name, items] : lists)
        ui::refillCombo(screen.findChild<QComboBox*>(QLatin1String(name)), *items);
}

void applyVariantCaptions(const QWidget& screen, std::initializer_list<ui::DbGrid*> grids,
                          std::initializer_list<VariantCaption> more)
{
    std::vector<VariantCaption> captions = {{"DEPONO", "StaticText_depono"},
                                            {"PARTINO", "StaticText_partino"},
                                            {"RENK", "StaticText_renk"},
                                            {"RENKKODU", "StaticText_renkkodu"},
                                            {"BEDENNO", "StaticText_bedenno"}};
    captions.insert(captions.end(), more.begin(), more.end());
    // These two have no label, so only grid columns can take their names.
    captions.push_back({"BIRIM2_MIKTARI"});
    captions.push_back({"BIRIM2"});
    for (const VariantCaption& v : captions) {
        const QString field = QLatin1String(v.field);
        // Only the lookup of the name is switched to BIRIM2_KALAN_MIKTAR; the columns below are
        // still matched by BIRIM2_MIKTARI.
        const QString caption = variantFieldCaption(
            field == QStringLiteral("BIRIM2_MIKTARI") ? QStringLiteral("BIRIM2_KALAN_MIKTAR") : field);
        if (caption.isEmpty())
            continue;
        for (ui::DbGrid* grid : grids) {
            // Runs on after a match, so a field shown in two columns gets both titles.
            const auto& columns = grid->columns();
            for (int c = 0; c < int(columns.size()); ++c)
                if (columns[std::size_t(c)].field == field)
                    grid->setColumnTitle(c, caption);
        }
        // Unlike the criteria widgets, a caption that the screen lacks is passed over.
        if (v.label)
            if (auto* l = screen.findChild<QLabel*>(QLatin1String(v.label)))
                l->setText(caption);
    }
}

} // namespace stock
