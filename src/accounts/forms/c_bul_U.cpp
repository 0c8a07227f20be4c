/*
 * Finds an account in the cari_2 list: typing places the list on a row, a criterion orders it, a
 * filter narrows it, and confirming accepts the current row. Each placement by text or filter
 * stores the key of the row reached in placedOn_. confirmChoice(), where Enter, the OK button and
 * a double click all arrive, compares the current key with it to tell a row reached by text from
 * one the user moved to. Hiding the screen posts the changed settings and ends the filter,
 * whichever way it was closed.
 */
#include "accounts/forms/c_bul_U.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iterator>

#include "accounts/account_finder.h"
#include "accounts/account_flags.h"
#include "accounts/forms/form_parts.h"
#include "accounts/rule_context.h"
#include "core/data/data_modules.h"
#include "core/rights/rights.h"
#include "db/table.h"
#include "ui/db_grid.h"
#include "ui/db_radio_group.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/messages.h"

namespace {

using platform::appState;

} // namespace

// accountCard returns the number of the account added, or 0 when there is none. It is stored
// before build(), which disables the new account button when the function is empty.
Tc_bul_F::Tc_bul_F(core::TData& data, std::function<double()> accountCard, QWidget* parent)
    : ui::Screen(parent), data_(data), accountCard_(std::move(accountCard))
{
    setObjectName(QStringLiteral("c_bul_F"));
    whileShown(accounts::ruleContext().finder);
    build();
}

Tc_bul_F::~Tc_bul_F() = default;

// Looks a button up by the object name given in build(), such as "SpeedButtonTAMAM"; an unknown
// name gives null.
QPushButton* Tc_bul_F::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void Tc_bul_F::build()
{
    auto* main = new QVBoxLayout(this);
    main->addWidget(
        ui::newHeading(QStringLiteral("CARİ ARAMA FORMU"), QStringLiteral("Label_baslik"), {.centered = true}));

    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("  Aranacak Kelime")));
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("Edit1"));
    search_->setToolTip(QStringLiteral("Aranacak Bilgi.."));
    search_->setProperty("kvKeepsEnter", true);
    // The filter sees the keys before the edit does, which lets eventFilter() take Enter and Down
    // for itself.
    search_->installEventFilter(this);
    left->addWidget(search_);
    criteria_ = new ui::DbRadioGroup(QStringLiteral("  Arama Kriteri "));
    criteria_->setObjectName(QStringLiteral("DBRadioGroup1"));
    criteria_->setToolTip(QStringLiteral("Arama - Sıralama Kriteri.."));
    criteria_->setItems(accounts::finderCriterionCaptions());
    criteria_->bind(&data_.source(QStringLiteral("dty_ayar_S")), QStringLiteral("C_BUL_DEFAULTINDEXI"));
    // The cast is not checked at run time, so it relies on the radio group arranging its items in
    // a box layout; a missing layout is skipped.
    if (auto* items = static_cast<QBoxLayout*>(criteria_->layout()))
        items->setDirection(QBoxLayout::LeftToRight);
    // The item's position is passed on as the criterion, so the captions must stand in the order
    // of kFinderCriteria. clicked answers the user's choice only, not a value set through the
    // binding.
    for (int i = 0; i < int(std::size(accounts::kFinderCriteria)); ++i)
        connect(criteria_->item(i), &QRadioButton::clicked, this, [this, i] { criterionClicked(i); });
    left->addWidget(criteria_);
    top->addLayout(left, 1);

    auto* buttons = new QGridLayout;
    // Takes a member function pointer, so each button runs a method of this class inside
    // runReported.
    auto add = [&](const char* name, const QString& text, const QString& hint, int row, int column,
                   void (Tc_bul_F::*command)()) {
        auto* b = accounts::newCommandButton(name, text, hint);
        b->setMinimumHeight(44);
        connect(b, &QPushButton::clicked, this,
                [this, command] { ui::runReported([this, command] { (this->*command)(); }); });
        buttons->addWidget(b, row, column);
        return b;
    };
    add("SpeedButtonTAMAM", QStringLiteral("&TAMAM"), QStringLiteral("Tamam..        (Enter)"), 0, 0,
        &Tc_bul_F::confirm);
    add("SpeedButtonIPTAL", QStringLiteral("İ&PTAL"), QStringLiteral("İptal..      (Esc)"), 1, 0, &Tc_bul_F::cancel);
    add("oxButton1", QStringLiteral("Aramayı\nFiltrele"),
        QStringLiteral("İçeriğinde, sadece yazılan kelime geçenleri göster.."), 0, 1, &Tc_bul_F::filterList);
    add("btn_yenicariekle", QStringLiteral("Yeni\nCari\nEkle"),
        QStringLiteral("Yeni bir cari (müşteri,toptancı,personel) ekle.."), 1, 1, &Tc_bul_F::addNewAccount)
        ->setEnabled(bool(accountCard_));
    top->addLayout(buttons);
    main->addLayout(top);

    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&data_.source(QStringLiteral("cari_2_S")));
    grid_->setColumns({{QStringLiteral("TICARIUNVANI"), QStringLiteral(" Ticari Ünvanı"), 260},
                       {QStringLiteral("ADI"), QStringLiteral(" Adı"), 120},
                       {QStringLiteral("SOYADI"), QStringLiteral(" Soyadı"), 120},
                       {QStringLiteral("GRUBU"), QStringLiteral(" Grubu"), 110},
                       {QStringLiteral("CARIKODU"), QStringLiteral(" Cari Kodu"), 100},
                       {QStringLiteral("AUTO_CARINO"), QStringLiteral(" Cari No"), 70}});
    grid_->setRowSelect(true);
    grid_->setProperty("kvKeepsEnter", true);
    grid_->installEventFilter(this);
    grid_->attachLayout(*this, QStringLiteral("DBGrid1"));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Izgara Şablonunu Kaydet"), this, [this] { saveLayout(); })
        ->setObjectName(QStringLiteral("IzgaraSablonunuKaydet1"));
    // For a scroll area the position arrives in viewport coordinates, so it is mapped through the
    // viewport and not through the grid.
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& at) { menu->popup(grid_->viewport()->mapToGlobal(at)); });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { ui::runReported([this] { confirmFromList(); }); });
    main->addWidget(grid_, 1);
    resize(820, 520);
}

// The first show orders the list by the criterion saved in the settings and puts the cursor in the
// search box. With the settings closed or empty, the list keeps the order it has.
void Tc_bul_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (prepared_)
        return;
    prepared_ = true;
    ui::runReported([this] {
        db::Table& settings = data_.dty_ayar();
        if (settings.isActive() && !settings.isEmpty())
            accounts::applyFinderCriterion(data_.cari_2(), settings.fieldByName("C_BUL_DEFAULTINDEXI").asInteger());
    });
    search_->setFocus();
}

// Clicking a criterion can leave the bound settings row in edit, so it is posted here.
void Tc_bul_F::hideEvent(QHideEvent* event)
{
    ui::runReported([this] {
        db::Table& settings = data_.dty_ayar();
        if (settings.isEditing())
            settings.post();
    });
    // Has a runReported of its own, so that an error from posting the settings does not keep the
    // filter from being ended.
    ui::runReported([this] { accounts::endFinderFilter(data_.cari_2()); });
    ui::Screen::hideEvent(event);
}

// Returning true consumes the key, so neither the edit nor the grid acts on it as well. Other keys
// go on to the base class.
bool Tc_bul_F::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == search_ || watched == grid_) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            const bool fromList = watched == grid_;
            ui::runReported([this, fromList] { confirmChoice(fromList); });
            return true;
        }
        // Down in the search box moves into the list.
        if (watched == search_ && key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier) {
            grid_->setFocus();
            return true;
        }
    }
    // Placement waits for the release because the edit holds the new character only after the
    // press. Enter and Escape are left out, since they confirm or close and do not change the
    // text.
    if (watched == search_ && event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape)
            ui::runReported([this] { konumlan(); });
    }
    return ui::Screen::eventFilter(watched, event);
}

// The key is read after positionFinder() has moved the list; read earlier, it would name the
// previous row and the new one would pass for a row picked by hand.
void Tc_bul_F::konumlan()
{
    accounts::positionFinder(data_.cari_2(), search_->text());
    placedOn_ = currentKey();
    search_->setFocus();
}

QVariant Tc_bul_F::currentKey() const
{
    db::Table& list = data_.cari_2();
    return list.isEmpty() ? QVariant() : list.fieldByName("AUTO_CARINO").value();
}

// The order is applied first, then the text is searched again, because the typed word may lead to
// another row under the new criterion.
void Tc_bul_F::criterionClicked(int position)
{
    ui::runReported([this, position] {
        accounts::applyFinderCriterion(data_.cari_2(), position);
        konumlan();
    });
}

void Tc_bul_F::filterList()
{
    accounts::filterFinder(data_.cari_2(), search_->text());
    // The filter can change the current row. Without this the row it lands on would count as
    // picked by hand and skip the match test.
    placedOn_ = currentKey();
}

void Tc_bul_F::confirm()
{
    confirmChoice(false);
}

void Tc_bul_F::confirmFromList()
{
    confirmChoice(true);
}

// Accepts the current row or keeps the finder open. fromList means the choice was made in the
// grid, and such a row needs no match with the typed text.
void Tc_bul_F::confirmChoice(bool fromList)
{
    db::Table& list = data_.cari_2();
    const QString typed = search_->text();
    // The row the text placed the list on is taken only when it matches the text: the nearest
    // account is never chosen in place of one that does not exist.
    const bool placedByText = !list.isEmpty() && currentKey() == placedOn_;
    // Say the text placed the list on account 12, which does not match it: Enter in the search box
    // is refused. If the user then moves to account 15, the keys differ and OK accepts it; Enter
    // in the grid would accept 12 too.
    const bool unmatched = list.isEmpty() || (!fromList && placedByText && !accounts::finderRowMatches(list, typed));
    if (unmatched) {
        // With an empty list and nothing typed there is no word to report, so the method returns
        // silently.
        if (!typed.isEmpty()) {
            ui::messages().warning(QStringLiteral("CARİ BULUNAMADI"), accounts::finderNoMatchText(typed));
            search_->setFocus();
            search_->selectAll();
        }
        return;
    }
    // An empty (narrowed) list has nothing to choose: the finder stays open.
    if (!accounts::confirmFinderChoice(list))
        return;
    // Set before accept(), so the answer is already in place when the screen closes.
    chosen_ = true;
    accept();
}

void Tc_bul_F::cancel()
{
    accounts::endFinderFilter(data_.cari_2());
    reject();
}

// Either goes back to a card that is already shown and starts a new row there, or runs the card
// through accountCard_ and takes the account added as the finder's choice. Both need the right
// "C_G".
void Tc_bul_F::addNewAccount()
{
    if (!core::hasRight(QStringLiteral("C_G"))) {
        ui::messages().warning(QStringLiteral("YETKİNİZ YOK!"),
                               QStringLiteral("Cari Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
        return;
    }
    if (ui::isShown(accounts::c_kart_F_ekrani)) {
        // Opened from the card: back to it, which goes on with a new row.
        cancel();
        // An edit open in the card is cancelled before the insert, which drops its changes. A row
        // already being inserted is kept as it is.
        db::Table& cards = data_.cari();
        if (cards.state() == db::DataSetState::Edit)
            cards.cancel();
        if (cards.state() != db::DataSetState::Insert)
            cards.insert();
        return;
    }
    if (!accountCard_)
        return;
    // The account posted in the card is the finder's answer.
    double added = 0;
    try {
        added = accountCard_();
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
    // Zero stands for no account added, and also for an exception caught above; the finder stays
    // open in both cases.
    if (added == 0.0)
        return;
    // The filter goes first, because the new account may not contain the filtered word and
    // locate() would then miss it. Once found, its key differs from placedOn_, so confirm() does
    // not test it against the typed text.
    accounts::endFinderFilter(data_.cari_2());
    if (data_.cari_2().locate(QStringLiteral("AUTO_CARINO"), {added}))
        confirm();
}
