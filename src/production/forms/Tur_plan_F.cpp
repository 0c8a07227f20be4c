/*
 * Shows the material rows of one stock card in an editable grid and lets the user add, remove,
 * price and print them. The constructor opens ur_plan_mirror and ur_plan and builds the controls;
 * the first show event then fills what depends on the current card and the program's captions, and
 * hiding closes both tables. Buttons, keys and the grid's ellipsis lead to the same few methods,
 * which work directly on the ur_plan table behind the grid. The pricesShown_ flag links them:
 * while it is set, adding or removing a row also refreshes the cost total.
 */
#include "production/forms/Tur_plan_F.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/settings/program_options.h"
#include "db/data_source.h"
#include "db/errors.h"
#include "db/field_format.h"
#include "db/table.h"
#include "production/bill_fill.h"
#include "production/field_names.h"
#include "production/fields.h"
#include "production/forms/production_prints.h"
#include "production/production_flags.h"
#include "stock/forms/variant_pick_lists.h"
#include "stock/variant_names.h"
#include "ui/command_button.h"
#include "ui/db_grid.h"
#include "ui/db_navigation.h"
#include "ui/db_screen.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/navigator.h"
#include "report/output.h"

namespace production {

namespace {

// Each caption names what the next press does, so the button carries kHide while the prices are
// visible.
const QString kShow = QStringLiteral("&Fiyat Bilgilerini Göster");
const QString kHide = QStringLiteral("&Fiyat Bilgilerini Gizle");

} // namespace

Tur_plan_F::Tur_plan_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::Screen(parent), data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("ur_plan_F"));
    // A table that is already active is left as it is; hideEvent closes the pair again.
    for (db::Table* view : {&data_.ur_plan_mirror(), &data_.ur_plan()})
        if (!view->isActive())
            view->open();
    db::DataSource* source = &data_.source(QStringLiteral("ur_plan_S"));
    addEditedSource(ui::editedSource(*source));

    auto* main = new QVBoxLayout(this);
    QLabel* title = ui::newHeading(QStringLiteral("ÜRETİM MALZEME PLANLAMASI"), QString());
    main->addWidget(title);
    heading_ = new QLabel;
    heading_->setObjectName(QStringLiteral("Label_urun"));
    main->addWidget(heading_);

    auto* middle = new QHBoxLayout;
    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(source);
    grid_->setColumns({
        {QStringLiteral("CINSI"), QStringLiteral("Kullanılacak Malzeme Adı - Cinsi"), 220, true, {}, {}, true, true},
        {QStringLiteral("KULLANILACAK_MIKTAR"), QStringLiteral("Kullanılacak Miktar"), 90},
        {QStringLiteral("BIRIMI"), QStringLiteral("Birimi"), 55, true, {}, {}, false, true},
        {QString::fromLatin1(fields::kPlanUnitPrice), QStringLiteral("Birim Fiyatı"), 85, true, {}, {}, false, true},
        {QString::fromLatin1(fields::kPlanAmount), QStringLiteral("İçerik Tutarı"), 90, true, {}, {}, false, true},
        {QStringLiteral("BIRIM2_MIKTARI"), QStringLiteral("2.Birim Miktarı"), 70},
        {QStringLiteral("BIRIM2"), QStringLiteral("2.Birimi"), 55},
        {QStringLiteral("DEPONO"), QStringLiteral("Depo No"), 70},
        {QStringLiteral("RENK"), QStringLiteral("Renk"), 60},
        {QStringLiteral("BEDENNO"), QStringLiteral("Beden No"), 60},
        {QStringLiteral("RENKKODU"), QStringLiteral("Renk Kodu"), 60},
        {QStringLiteral("PARTINO"), QStringLiteral("Parti No"), 60},
    });
    grid_->setEditable(true);
    // The ellipsis follows the enabled state of Button_ekle, so it does nothing when no stock
    // finder was supplied, just like F5.
    connect(grid_, &ui::DbGrid::ellipsisClicked, this, [this] {
        if (QPushButton* add = button(QStringLiteral("Button_ekle")); add && add->isEnabled())
            ui::runReported([this] { addPart(); });
    });
    grid_->attachLayout(*this, QStringLiteral("DBGrid1"));
    grid_->addLayoutSaveCommand(*this);
    middle->addWidget(grid_, 1);

    auto* side = new QVBoxLayout;
    // The name given here is the one button() searches for later, so Button_ekle and Button_fiyat
    // must keep theirs. The click handler takes run by move because the connection outlives this
    // helper and its reference captures. The button is returned so that the caller can still
    // adjust it, as the first call does.
    auto add = [&](const char* name, const QString& caption, const QString& hint, std::function<void()> run) {
        auto* b = ui::newCommandButton(name, caption, hint);
        b->setMinimumWidth(150);
        if (run)
            connect(b, &QPushButton::clicked, this, [run = std::move(run)] { ui::runReported(run); });
        side->addWidget(b);
        return b;
    };
    add("Button_ekle", QStringLiteral("Listeye Hammadde\nEkle (F5)"), QStringLiteral("Listeye Ekle..(F5)"), [this] {
        addPart();
    })->setEnabled(bool(hooks_.stockFinder));
    add("Button_cikar", QStringLiteral("Listeden Çıkar (F7)"), QStringLiteral("Listeden Çıkar..   (F7)"),
        [this] { removePart(); });
    add("Button_yazdir", QStringLiteral("İ&çerik Bilgilerini\nYazdır"), QString(), [this] { printPlan(); });
    add("Button_fiyat", kShow, QString(), [this] { togglePrices(); });
    side->addStretch();
    add("Button_cikis", QStringLiteral("Çıkış"), QStringLiteral("Formu Kapat..      (Esc)"), [this] { close(); });
    middle->addLayout(side);
    main->addLayout(middle, 1);

    auto* cost = new QHBoxLayout;
    totalCaption_ = new QLabel(QStringLiteral("Anlık Yaklaşık Malzeme Maliyet Toplamı (KDV Dahil) : "));
    total_ = new QLabel;
    total_->setObjectName(QStringLiteral("Label_toplam"));
    total_->setFrameShape(QFrame::StyledPanel);
    total_->setMinimumWidth(120);
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cost->addStretch();
    cost->addWidget(totalCaption_);
    cost->addWidget(total_);
    main->addLayout(cost);

    navigator_ = new ui::Navigator;
    navigator_->setObjectName(QStringLiteral("DBNavigator1"));
    using B = ui::Navigator::Button;
    navigator_->setVisibleButtons({B::Post, B::Cancel, B::Delete});
    navigator_->setCaption(B::Post, QStringLiteral("Kaydet (F2)"));
    navigator_->setCaption(B::Cancel, QStringLiteral("İptal Et "));
    navigator_->setCaption(B::Delete, QStringLiteral("Kaydı Sil "));
    ui::bindNavigator(*navigator_, source);
    // New rows come in through addPart, which needs a card from the finder, so the navigator's own
    // insert is switched off as well as left out of the visible buttons.
    navigator_->setAllowed(B::Insert, false);
    navigator_->bindKeys(this);
    main->addWidget(navigator_);

    // A shortcut does not pass through the button, so its enabled state is checked here by hand.
    bindKey(QKeySequence(Qt::Key_F5), [this] {
        if (QPushButton* b = button(QStringLiteral("Button_ekle")); b && b->isEnabled())
            addPart();
    });
    bindKey(QKeySequence(Qt::Key_F7), [this] { removePart(); });
    resize(900, 520);
}

Tur_plan_F::~Tur_plan_F() = default;

// Gives null when no child button has that name, which is why the callers test the result before
// using it.
QPushButton* Tur_plan_F::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void Tur_plan_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    // prepared_ stays set until hideEvent clears it, so repeated show events during one showing do
    // not reset the cursor or hide the prices again.
    if (prepared_)
        return;
    prepared_ = true;
    ui::runReported([this] {
        // A card with CINSI "Masa" and BIRIMI "Adet" gives "Masa   1  Adet   Üretebilmek İçin;",
        // which tells the user that the grid's quantities are for one unit.
        const db::Table& card = data_.stok();
        heading_->setText(card.fieldByName("CINSI").asString() + QStringLiteral("   1  ")
                          + card.fieldByName("BIRIMI").asString() + QStringLiteral("   Üretebilmek İçin;"));
        // The variant lists and titles.
        const stock::VariantNames names = stock::variantNames(data_);
        // Works on a copy of the grid's columns and hands the whole set back below, after both the
        // pick lists and the titles are in place.
        std::vector<ui::GridColumn> columns = grid_->columns();
        const core::VariantCaptions captions = core::programOptions().captions;
        const std::pair<const char*, QString> titles[] = {
            {"DEPONO", captions.depot},
            {"PARTINO", captions.batch},
            {"RENK", captions.colour},
            {"RENKKODU", captions.colourCode},
            {"BEDENNO", captions.size},
            {"BIRIM2_MIKTARI", captions.secondQuantity},
            {"BIRIM2", captions.secondUnit},
        };
        stock::setVariantPickLists(columns, names);
        // Columns are matched by field name, not by position. An empty caption keeps the title the
        // column already has: if captions.colour is empty, RENK stays "Renk".
        for (ui::GridColumn& c : columns) {
            for (const auto& [field, title] : titles)
                if (c.field == QLatin1String(field) && !title.isEmpty())
                    c.title = title;
        }
        // This has to come before showPrices, which looks for the price columns in the grid's
        // current column list.
        grid_->setColumns(std::move(columns));
        data_.ur_plan().first();
        // Opened from the stock card: the prices start hidden.
        showPrices(false);
    });
}

// The tables belong to the shared data object and would stay open after the screen, so they are
// closed here. Without a preceding preparation there is nothing to undo.
void Tur_plan_F::hideEvent(QHideEvent* event)
{
    ui::Screen::hideEvent(event);
    if (!prepared_)
        return;
    prepared_ = false;
    ui::runReported([this] {
        for (db::Table* view : {&data_.ur_plan_mirror(), &data_.ur_plan()})
            if (view->isActive())
                view->close();
    });
}

// Sets the button caption, the two price columns and the total line together, so they cannot
// disagree. The total is worked out only when shown is true; calling this with true while the
// prices are already visible is therefore the way addPart and removePart refresh it.
void Tur_plan_F::showPrices(bool shown)
{
    pricesShown_ = shown;
    if (QPushButton* b = button(QStringLiteral("Button_fiyat")))
        b->setText(shown ? kHide : kShow);
    const auto& columns = grid_->columns();
    for (int i = 0; i < int(columns.size()); ++i)
        if (columns[size_t(i)].field == QLatin1String(fields::kPlanUnitPrice)
            || columns[size_t(i)].field == QLatin1String(fields::kPlanAmount))
            grid_->setColumnVisible(i, shown);
    totalCaption_->setVisible(shown);
    total_->setVisible(shown);
    if (shown)
        total_->setText(db::format::formatFloat(QStringLiteral(",0.00;-,0.00"), billCostTotal(data_)));
}

void Tur_plan_F::togglePrices()
{
    // pricesShown_ still holds the state before the press. The prices are written first, so that
    // showPrices reads the total afterwards; hiding writes nothing.
    if (!pricesShown_)
        billPricesWrite(data_);
    showPrices(!pricesShown_);
}

void Tur_plan_F::printPlan()
{
    db::Table& plan = data_.ur_plan();
    // The rows as the grid shows them: a row being typed is saved first, as the navigator would.
    if (plan.isEditing())
        plan.post();
    // The quantity is asked for in the card's own unit, with 1 offered. An empty result ends the
    // command without a report, but a row posted above stays saved.
    const std::optional<double> planned =
        askPlannedQuantity(data_.stok().fieldByName("BIRIMI").asString(), QStringLiteral("1"));
    if (!planned)
        return;
    printMaterialPlan(data_, *planned, [this](report::Report& r) { report::preview(r, this); });
}

// The finder leaves the chosen card current in stok_2, and its AUTO_STOKNO is what billRowAdd
// receives. If no card was chosen or the row was not added, the method ends with the total and the
// grid's cursor untouched.
void Tur_plan_F::addPart()
{
    if (!hooks_.stockFinder || !hooks_.stockFinder())
        return;
    if (!billRowAdd(data_, data_.stok_2().fieldByName("AUTO_STOKNO").asFloat()))
        return;
    if (pricesShown_)
        showPrices(true);
    // The cursor goes on the new row's quantity, its first cell to type into: the digits typed
    // next are its quantity, whatever column the previous row was left in.
    const auto& columns = grid_->columns();
    // The index is searched for because it depends on the column list; in the constructor's order
    // KULLANILACAK_MIKTAR is 1, after CINSI at 0. The row comes from the grid's data model, so it
    // is the table's current one.
    for (int i = 0; i < int(columns.size()); ++i)
        if (columns[size_t(i)].field == QLatin1String("KULLANILACAK_MIKTAR")) {
            grid_->setCurrentIndex(grid_->model()->index(grid_->dataModel()->currentRow(), i));
            break;
        }
    // Making a cell current does not bring the keyboard to the grid; after a button press the
    // focus would still be on the button.
    grid_->setFocus();
}

void Tur_plan_F::removePart()
{
    db::Table& plan = data_.ur_plan();
    // F7 works on an empty list too, so this keeps remove() from being called without a row.
    if (plan.isEmpty())
        return;
    // Only db::Abort is swallowed, since declining is a normal outcome; any other exception goes
    // on to the caller.
    try {
        plan.remove();
    } catch (const db::Abort&) {
        // Declined at the table's question.
    }
    // Also reached after a declined removal, where it merely reads the total again.
    if (pricesShown_)
        showPrices(true);
}

} // namespace production
