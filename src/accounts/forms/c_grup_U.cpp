/*
 * Shows one of several name lists kept in a single table, with captions, fields and grid columns
 * taken from a table of specs. The constructor reads the mode from the application flags once, so
 * the opener must set its flag before creating the screen. build() then lays out the record page,
 * the grid page, the navigator and the count line, all over the source c_grup_S. The first show
 * opens the table if needed, turns its filter on and goes to the first record; hiding turns the
 * filter off, since the table belongs to the data module and outlives the screen.
 */
#include "accounts/forms/c_grup_U.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

#include "accounts/account_flags.h"
#include "accounts/field_names.h"
#include "accounts/forms/form_parts.h"
#include "accounts/rule_context.h"
#include "core/forms/record_screen.h"
#include "core/data/data_modules.h"
#include "db/data_source.h"
#include "db/table.h"
#include "ui/alt_letters.h"
#include "ui/db_grid.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/db_screen.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/navigator.h"
#include "ui/navigator_bar.h"

namespace fields = accounts::fields;

namespace {

using Mode = Tc_grup_F::Mode;

// One field of a list, used twice by build(): as a labelled edit on the record page and as a
// column of the grid. The texts are UTF-8 literals and must go through fromUtf8(), or the Turkish
// letters break.
struct ListField {
    const char* field;
    const char* recordCaption;
    const char* columnTitle;
};

// What sets one mode apart from another. A new list needs a Mode value, a flag in modeOfFlags()
// and an entry in listSpecs(); build() itself stays as it is.
struct ListSpec {
    Mode mode;
    const char* title;
    const char* recordPage;
    const char* listPage;
    std::vector<ListField> fields; // the first is the name
    bool webShopColumn = false;    // "OpenCard ID" (NUMBER5) on the list page
};

const std::vector<ListSpec>& listSpecs()
{
    // Built on the first call and kept until the program ends, so the references handed out by
    // specOf() stay valid.
    static const std::vector<ListSpec> specs = {
        {Mode::Groups,
         "CARİ GRUPLARI",
         "   GRUP &KAYDI   ",
         "   &TÜM GRUPLAR   ",
         {{"GRUPADI", "Grup Adı  ", "Grup Adı"}, {"ACIKLAMA", "Açıklama  ", "Açıklama"}}},
        {Mode::Banks,
         "BANKA ADLARI",
         "     BANKA &KAYDI     ",
         "    &TÜM BANKALAR       ",
         {{fields::kBankListName, "Banka Adı  ", "Banka Adı"}, {"ACIKLAMA", "Açıklama  ", "Açıklama"}}},
        {Mode::Depots,
         "DEPO ADLARI",
         "       DEPO &KAYDI      ",
         "      &TÜM DEPOLAR        ",
         {{fields::kDepotName, "Depo Adı  ", "Depo Adı"}}},
        {Mode::ScrapDepots,
         "FİRE DEPOSU ADLARI",
         "       FİRE DEPOSU &KAYDI      ",
         "      &TÜM FİRE DEPOLARI        ",
         {{fields::kDepotName, "Depo Adı  ", "Depo Adı"}}},
        {Mode::Sizes,
         "BEDEN ADLARI",
         "       BEDEN &KAYDI      ",
         "      &TÜM BEDENLER        ",
         {{fields::kSizeName, "Beden Adı  ", "Beden Adı"}},
         true},
        {Mode::Colours,
         "RENK ADLARI",
         "       RENK &KAYDI      ",
         "      &TÜM RENKLER        ",
         {{fields::kColourName, "Renk Adı  ", "Renk Adı"}}},
    };
    return specs;
}

const ListSpec& specOf(Mode mode)
{
    for (const ListSpec& plan : listSpecs())
        if (plan.mode == mode)
            return plan;
    // A mode without an entry falls back to the first spec, the account groups, so the returned
    // reference always has an object behind it.
    return listSpecs().front();
}

} // namespace

// mode_ is set in the initialiser list because build() and title() look up their spec through it.
// It does not change afterwards, even if the flags do.
Tc_grup_F::Tc_grup_F(core::TData& data, QWidget* parent) : ui::Screen(parent), data_(data), mode_(modeOfFlags())
{
    setObjectName(QStringLiteral("c_grup_F"));
    whileShown(accounts::ruleContext().nameListForm);
    addEditedSource(ui::editedSource(data_.source(QStringLiteral("c_grup_S"))));
    build();
}

Tc_grup_F::~Tc_grup_F() = default;

// The first flag found set wins: with both the size and the colour flag set, the result is Sizes.
// A flag left on by an earlier opener would therefore hide one further down.
Tc_grup_F::Mode Tc_grup_F::modeOfFlags()
{
    const auto& state = platform::appState();
    if (state.flag(accounts::banka_adi_listesi))
        return Mode::Banks;
    if (state.flag(accounts::depo_adi_listesi))
        return Mode::Depots;
    if (state.flag(accounts::fire_deposu_adi_listesi))
        return Mode::ScrapDepots;
    if (state.flag(accounts::beden_adi_listesi))
        return Mode::Sizes;
    if (state.flag(accounts::renk_adi_listesi))
        return Mode::Colours;
    return Mode::Groups;
}

QString Tc_grup_F::title() const
{
    return QString::fromUtf8(specOf(mode_).title);
}

void Tc_grup_F::build()
{
    const ListSpec& plan = specOf(mode_);
    db::DataSource* source = &data_.source(QStringLiteral("c_grup_S"));
    auto* main = new QVBoxLayout(this);
    main->addWidget(ui::newHeading(title(), QStringLiteral("Label_baslik"), {.centered = true}));

    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    auto* record = new QWidget;
    auto* form = new QFormLayout(record);
    std::vector<ui::GridColumn> columns;
    for (const ListField& f : plan.fields) {
        auto* edit = new ui::DbLineEdit;
        edit->setObjectName(QLatin1String(f.field));
        edit->bind(source, QLatin1String(f.field));
        form->addRow(QString::fromUtf8(f.recordCaption), edit);
        // Only the first field passes this test, so the name gets the focus later on; for the
        // groups that is GRUPADI and not ACIKLAMA.
        if (!nameEdit_)
            nameEdit_ = edit;
        columns.push_back({QLatin1String(f.field), QString::fromUtf8(f.columnTitle), 220});
    }
    // The web shop number gets a grid column but no edit on the record page. The size list thus
    // ends up with two columns, the name at 220 and the number at 100.
    if (plan.webShopColumn)
        columns.push_back({QString::fromLatin1(fields::kListWebShopId), QStringLiteral("OpenCard ID"), 100});
    pages_->addTab(record, QString::fromUtf8(plan.recordPage));

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(source);
    grid_->setColumns(columns);
    grid_->setEditable(true);
    pages_->addTab(grid_, QString::fromUtf8(plan.listPage));
    ui::assignAltLetters(*pages_);
    main->addWidget(pages_, 1);

    navigator_ = core::newRecordNavigator(source, this);
    // A new scrap depot begins with its "FR-" prefix: the typing goes on after it.
    connect(navigator_, &ui::Navigator::triggered, this, [this](ui::Navigator::Button b) {
        // Goes on only if the table really is in insert state, so an insert that did not come
        // about leaves page and focus alone.
        if (b != ui::Navigator::Button::Insert || mode_ != Mode::ScrapDepots
            || data_.c_grup().state() != db::DataSetState::Insert)
            return;
        pages_->setCurrentIndex(0);
        nameEdit_->setFocus();
        // nameEdit_ is kept as a plain QWidget, hence the cast. end(false) puts the cursor behind
        // the prefix without selecting it, so the first typed letter does not replace it.
        if (auto* edit = qobject_cast<QLineEdit*>(nameEdit_))
            edit->end(false);
    });
    ui::addNavigatorBar(*main, *this, navigator_, QStringLiteral("Çıkış"));

    count_ = ui::addRecordCountBar(*main, *this, source, [this] { updateCount(); });
    resize(560, 420);
}

void Tc_grup_F::updateCount()
{
    db::Table& t = data_.c_grup();
    // With the table closed, or the grid cut off from an enabled source, there is no count to
    // show, and the label is emptied instead of keeping an old number.
    if (!t.isActive() || !grid_->dataSource() || !grid_->dataSource()->isEnabled()) {
        count_->clear();
        return;
    }
    count_->setText(QStringLiteral("Listelenen Kayıt Sayısı=") + QString::number(t.recordCount()));
}

void Tc_grup_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (prepared_)
        return;
    // Set before the work starts, so a failed opening is reported once and not tried again at each
    // later show.
    prepared_ = true;
    try {
        db::Table& t = data_.c_grup();
        if (!t.isActive())
            t.open();
        t.setFiltered(true);
        // Moves only after the filter is on, so the starting record is one of the chosen list.
        t.first();
        pages_->setCurrentIndex(0);
        nameEdit_->setFocus();
        updateCount();
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
}

void Tc_grup_F::hideEvent(QHideEvent* event)
{
    ui::Screen::hideEvent(event);
    // An exception must not leave a Qt event handler, so it is reported here. The table may
    // already be closed by now, which is why its state is asked first.
    try {
        if (data_.c_grup().isActive())
            data_.c_grup().setFiltered(false);
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
}
