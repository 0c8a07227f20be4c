/*
 * Runs the balance screen over the bakiye_S source: one page shows the current balance row field
 * by field, the other lists the rows in a read-only grid. The constructor builds the controls
 * first and then connects the source's signals, whose handlers use those controls. Scrolling and
 * state changes end in two refreshers, one deciding whether the limit controls are visible and one
 * choosing the text colour; a page switch needs just the first. The commands that open the card,
 * look for another account or recompute balances ask the editing check first and stop when it
 * refuses.
 */
#include "accounts/forms/c_bky_U.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "accounts/account_flags.h"
#include "accounts/balance_recompute.h"
#include "accounts/forms/form_parts.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "db/data_source.h"
#include "db/table.h"
#include "ui/alt_letters.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_grid.h"
#include "ui/db_image.h"
#include "ui/db_line_edit.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/messages.h"
#include "ui/navigator.h"

namespace {

using platform::appState;

// Shown by the "?" button. It tells the user that movements create currency rows by themselves,
// and that a row is added by hand to enter a carried-over amount or a limit.
const QString kInformation = QStringLiteral(
    "Herhangi bir döviz hareketi yapıldığı zaman,hareket otomatik olarak\rcarinin döviz bakiyesine işlenir.Yani sizin "
    "her cari için döviz bakiyeleri\roluşturmanıza gerek yoktur.\rYalnız siz bir hareketin yapılmasını beklemeden, "
    "carinin devreden döviz borcunu yada döviz alacağını yada o döviz\riçin limit belirtmek amacıyla döviz bakiyesi "
    "oluşturabilirsiniz.\r\rEk: Toplam borcu ve toplam alacağı sıfır olan ve yukarıda belirtilen şartları "
    "sağlamayan\rdöviz bakiyeleri sistem tarafından otomatik olarak silinir.");

} // namespace

// hooks_ is filled before the body runs because build() reads it to decide which buttons are
// enabled. followState() comes last, since its handlers work on the pages and currency controls
// made by build().
Tc_bky_F::Tc_bky_F(core::TData& data, Hooks hooks, QWidget* parent)
    : core::RecordScreen(
        data,
        {.formName = QStringLiteral("c_bky_F"),
         .shownName = accounts::c_bky_F_ekrani,
         .sourceName = QStringLiteral("bakiye_S"),
         .unsavedText = QStringLiteral("Cari Bakiyesindeki İşleminizi Tamamladıysanız,Önce İşleminizi Kaydedin.")},
        parent),
      hooks_(std::move(hooks))
{
    whileShown(accounts::ruleContext().balanceCard);
    build();
    followState();
}

Tc_bky_F::~Tc_bky_F() = default;

// Lays out the account header, the two pages with the command column beside them, and the stamps
// below. The enabled state of the card and finder buttons is settled here once and not looked at
// again later.
void Tc_bky_F::build()
{
    auto* main = new QVBoxLayout(this);
    main->addWidget(ui::newHeading(QStringLiteral("Cari Bakiye Formu"), QStringLiteral("Label_baslik")));

    auto* account = new QGroupBox(QStringLiteral("Cari Bilgileri"));
    auto* accountGrid = new QGridLayout(account);
    db::DataSource* cards = &data_.source(QStringLiteral("cari_S"));
    int i = 0;
    for (const auto& [caption, name] :
         {std::pair{" Cari Kodu", "CARIKODU"}, std::pair{"Adı", "ADI"}, std::pair{"Soyadı", "SOYADI"},
          std::pair{"Tic.Ünvanı", "TICARIUNVANI"}, std::pair{"Mesleği", "MESLEGI"}}) {
        // Two caption and value pairs share a grid row. For i = 3 (TICARIUNVANI) the row is 3 / 2
        // = 1 and the caption column (3 % 2) * 2 = 2, with the value in column 3; the fifth field,
        // i = 4, starts row 2 at column 0.
        accountGrid->addWidget(new QLabel(QString::fromUtf8(caption)), i / 2, (i % 2) * 2);
        auto* value = new ui::DbLabel;
        value->setObjectName(QStringLiteral("cari_") + QLatin1String(name));
        value->bind(cards, QLatin1String(name));
        value->setFrameShape(QFrame::StyledPanel);
        accountGrid->addWidget(value, i / 2, (i % 2) * 2 + 1);
        ++i;
    }
    // Columns 1 and 3 hold the values, so they take the spare width while the captions keep their
    // own size.
    accountGrid->setColumnStretch(1, 1);
    accountGrid->setColumnStretch(3, 1);
    main->addWidget(account);

    auto* middle = new QHBoxLayout;
    pages_ = new QTabWidget;
    pages_->setObjectName(QStringLiteral("PageControl1"));
    // The order of the two addTab calls must follow the Page enum: currentIndex() is compared with
    // RecordPage (0), and setCurrentIndex() is given RecordPage or AllPage (1).
    pages_->addTab(buildRecordPage(), QStringLiteral("Bakiye &Kaydı"));
    pages_->addTab(buildAllPage(), QStringLiteral("&Tüm Bakiyesi"));
    ui::assignAltLetters(*pages_);
    // Connected after both pages are in. QTabWidget emits currentChanged when its first tab is
    // added, and the handler would otherwise run in the middle of the build.
    connect(pages_, &QTabWidget::currentChanged, this,
            [this] { ui::runReported([this] { bakiye_form_ebatini_duzenle(); }); });
    middle->addWidget(pages_, 1);

    auto* buttons = new QVBoxLayout;
    // Returns the new button so that a caller can chain setEnabled() on it. The command is last
    // here, while addCommandButton takes it before the hint.
    auto add = [&](const char* name, const QString& text, const QString& hint, std::function<void()> command) {
        return accounts::addCommandButton(buttons, name, text, std::move(command), hint);
    };
    // The command has a use in two cases: a hook can open the card, or the card is already on
    // screen and can be gone back to. With neither, the button stays disabled.
    add("ToolButton_carikarti", QStringLiteral("&Cari Kartını Aç"), QStringLiteral("Cari Kartını Aç..  (F10)"), [this] {
        openAccountCard();
    })->setEnabled(hooks_.accountCard || ui::isShown(accounts::c_kart_F_ekrani));
    add("ToolButton_caribul", QStringLiteral("Cari B&ul"), QStringLiteral("Cari Bul..  (F9)"), [this] {
        findAccount();
    })->setEnabled(bool(hooks_.finder));
    add("Button_bakiye_guncelle", QStringLiteral("Bakiye Güncelle"),
        QStringLiteral("Carinin bakiyelerini yeniden hesapla.."), [this] { recomputeBalances(); });
    add("Button_bilgi", QStringLiteral("?"), QStringLiteral("Bilgi.."),
        [] { ui::messages().information(QStringLiteral("Bilgi"), kInformation); });
    buttons->addStretch();
    add("Button_cikis", QStringLiteral("Çıkış"), QStringLiteral("Çıkış..  (Esc)"), [this] { reject(); });
    middle->addLayout(buttons);
    main->addLayout(middle, 1);

    addStamps(main);

    // The shortcuts ask their button whether it is enabled, so a key cannot start a command that
    // the button itself does not offer.
    bindKey(QKeySequence(Qt::Key_F10), [this] {
        if (button(QStringLiteral("ToolButton_carikarti"))->isEnabled())
            ui::runReported([this] { openAccountCard(); });
    });
    bindKey(QKeySequence(Qt::Key_F9), [this] {
        if (button(QStringLiteral("ToolButton_caribul"))->isEnabled())
            ui::runReported([this] { findAccount(); });
    });
    resize(860, 560);
}

// Makes the page of the single row and fills controls_, limitUse_, limits_ and the two currency
// controls on the way. The refreshers and showEvent() use these pointers without a null check, so
// this has to run before them.
QWidget* Tc_bky_F::buildRecordPage()
{
    db::DataSource* source = &data_.source(QStringLiteral("bakiye_S"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    auto* layout = new QVBoxLayout(page);
    auto* currencyRow = new QHBoxLayout;
    currencyRow->addWidget(new QLabel(QStringLiteral("Hesap")));
    auto* symbol = new ui::DbLabel;
    symbol->setObjectName(QStringLiteral("DBText_parasimge"));
    symbol->bind(source, QStringLiteral("PARASIMGE"));
    QFont big = symbol->font();
    big.setBold(true);
    // Scales the default size instead of fixing one: a 10 point font becomes 13 points.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    symbol->setFont(big);
    currencyText_ = symbol;
    currencyRow->addWidget(symbol);
    // Bound to the same field as the label beside it. The box starts hidden and followState()
    // swaps the two, so the currency can be picked for a new row but is plain text for an existing
    // one.
    currencyBox_ = new ui::DbComboBox;
    currencyBox_->setObjectName(QStringLiteral("DBComboBox_parasimge"));
    currencyBox_->setEditable(true);
    currencyBox_->bind(source, QStringLiteral("PARASIMGE"));
    currencyBox_->setMaximumWidth(110);
    currencyBox_->hide();
    currencyRow->addWidget(currencyBox_);
    currencyRow->addStretch();
    layout->addLayout(currencyRow);

    auto* table = new QGridLayout;
    const QString columns[] = {QStringLiteral("Borç  "), QStringLiteral("Alacak  "), QStringLiteral("Bakiye  "),
                               QStringLiteral(" B.Türü  ")};
    for (int c = 0; c < 4; ++c)
        table->addWidget(new QLabel(columns[c]), 0, c + 1, Qt::AlignCenter);
    const std::pair<const char*, const char*> rows[] = {
        {"Devir  ", "DEVIR_"}, {"Hareket  ", "HAREKET_"}, {"Toplam  ", "TOPLAM_"}};
    int r = 1;
    // Field names are put together from the row prefix and a column suffix, "DEVIR_" + "BORC"
    // giving DEVIR_BORC. The same string serves as object name, bound field and key in controls_,
    // so a changed prefix or suffix breaks the binding and the lookups through control().
    for (const auto& [caption, prefix] : rows) {
        table->addWidget(new QLabel(QString::fromUtf8(caption)), r, 0);
        const QString p = QLatin1String(prefix);
        int c = 1;
        for (const QString& name :
             {p + QStringLiteral("BORC"), p + QStringLiteral("ALACAK"), p + QStringLiteral("BAKIYE")}) {
            auto* amount = new ui::DbCurrencyEdit;
            amount->setObjectName(name);
            amount->bind(source, name);
            // Row 1 is the DEVIR_ row, and c is 1 for BORC, 2 for ALACAK and 3 for BAKIYE.
            // DEVIR_BAKIYE is therefore read-only already, like the whole HAREKET_ and TOPLAM_
            // rows.
            const bool typed = r == 1 && c < 3; // only the carried-over debit and credit
            if (!typed) {
                amount->setReadOnlyControl(true);
                // Takes the read-only amounts out of the Tab order, so the keyboard moves between
                // the fields that can be typed in.
                amount->setFocusPolicy(Qt::NoFocus);
            }
            controls_.insert(name, amount);
            table->addWidget(amount, r, c++);
        }
        auto* word = new ui::DbLabel;
        word->setObjectName(p + QStringLiteral("BAKIYETUR"));
        word->bind(source, p + QStringLiteral("BAKIYETUR"));
        word->setAlignment(Qt::AlignCenter);
        word->setFrameShape(QFrame::StyledPanel);
        controls_.insert(p + QStringLiteral("BAKIYETUR"), word);
        // The inner loop has left c at 4, the column under the "B.Türü" heading.
        table->addWidget(word, r, c);
        ++r;
    }
    layout->addLayout(table);

    makeNavigator({.withDelete = false});
    auto* navigatorRow = new QHBoxLayout;
    navigatorRow->addWidget(navigator());
    navigatorRow->addStretch();
    layout->addLayout(navigatorRow);

    auto* use = new ui::DbCheckBox(QStringLiteral("Toplam Bakiye İçin Limit Kullan"));
    use->setObjectName(QStringLiteral("LIMIT_KULLAN"));
    use->bind(source, QStringLiteral("LIMIT_KULLAN"));
    controls_.insert(QStringLiteral("LIMIT_KULLAN"), use);
    limitUse_ = use;
    // clicked is emitted for the user's click and not when the binding sets the box for another
    // row; that case is covered by the scrolled handler. The group follows the box itself here,
    // while bakiye_form_ebatini_duzenle() reads the field.
    connect(use, &QCheckBox::clicked, this, [this] {
        if (pages_->currentIndex() == RecordPage)
            limits_->setVisible(limitUse_->isChecked());
    });
    layout->addWidget(use);
    limits_ = new QGroupBox;
    limits_->setObjectName(QStringLiteral("GroupBox_limit"));
    auto* form = new QGridLayout(limits_);
    int row = 0;
    // Each turn makes one grid row: the limit amount and, beside it, the check box for its
    // warning. Both are registered in controls_ under their field names.
    for (const auto& [caption, name, warning, warningName] :
         {std::tuple{"Borç Limiti  ", "BORC_BAKIYESI_LIMITI", "Borç Limiti Aşılırsa Uyar", "BORC_LIMIT_UYARISI_VAR"},
          std::tuple{"Alacak Limiti  ", "ALACAK_BAKIYESI_LIMITI", "Alacak Limiti Aşılırsa Uyar ",
                     "ALACAK_LIMIT_UYARISI_VAR"}}) {
        form->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
        auto* limit = new ui::DbCurrencyEdit;
        limit->setObjectName(QLatin1String(name));
        limit->bind(source, QLatin1String(name));
        controls_.insert(QLatin1String(name), limit);
        form->addWidget(limit, row, 1);
        auto* warn = new ui::DbCheckBox(QString::fromUtf8(warning));
        warn->setObjectName(QLatin1String(warningName));
        warn->bind(source, QLatin1String(warningName));
        controls_.insert(QLatin1String(warningName), warn);
        form->addWidget(warn, row, 2);
        ++row;
    }
    layout->addWidget(limits_);
    layout->addStretch();
    return page;
}

// The grid itself is the page, with no widget around it. It is bound to the same source as the
// record page. The currency symbol, the total balance and its type are listed at both ends of the
// columns, so they can be read with the wide list scrolled either way.
QWidget* Tc_bky_F::buildAllPage()
{
    grid_ = new ui::DbGrid;
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setDataSource(&data_.source(QStringLiteral("bakiye_S")));
    grid_->setColumns({{QStringLiteral("PARASIMGE"), QStringLiteral("Hesap"), 60},
                       {QStringLiteral("TOPLAM_BAKIYE"), QStringLiteral("Toplam Bakiye "), 110},
                       {QStringLiteral("TOPLAM_BAKIYETUR"), QStringLiteral("T.B.Tür "), 70},
                       {QStringLiteral("DEVIR_BORC"), QStringLiteral("Devreden Borç "), 110},
                       {QStringLiteral("DEVIR_ALACAK"), QStringLiteral("Devreden Alacak "), 110},
                       {QStringLiteral("DEVIR_BAKIYE"), QStringLiteral("Devreden Bakiye "), 110},
                       {QStringLiteral("DEVIR_BAKIYETUR"), QStringLiteral("D.B.Tür "), 70},
                       {QStringLiteral("HAREKET_BORC"), QStringLiteral("Hareket Borç "), 110},
                       {QStringLiteral("HAREKET_ALACAK"), QStringLiteral("Hareket Alacak "), 110},
                       {QStringLiteral("HAREKET_BAKIYE"), QStringLiteral("Hareket Bakiye "), 110},
                       {QStringLiteral("HAREKET_BAKIYETUR"), QStringLiteral("H.B.Tür "), 70},
                       {QStringLiteral("TOPLAM_BORC"), QStringLiteral("Toplam Borç "), 110},
                       {QStringLiteral("TOPLAM_ALACAK"), QStringLiteral("Toplam Alacak "), 110},
                       {QStringLiteral("TOPLAM_BAKIYE"), QStringLiteral("Toplam Bakiye "), 110},
                       {QStringLiteral("TOPLAM_BAKIYETUR"), QStringLiteral("T.B.Tür"), 70},
                       {QStringLiteral("PARASIMGE"), QStringLiteral("Hesap"), 60}});
    grid_->setRowSelect(true);
    grid_->setEditable(false);
    return grid_;
}

// Both handlers do nothing while the screen is hidden; the first showEvent() does the same refresh
// for the row that is current by then.
void Tc_bky_F::followState()
{
    db::DataSource* source = &data_.source(QStringLiteral("bakiye_S"));
    // Another row can have a different currency and a different LIMIT_KULLAN, so the colour and
    // the limit group are both worked out again.
    connect(source, &db::DataSource::scrolled, this, [this] {
        if (isVisible())
            ui::runReported([this] {
                bakiye_form_ebatini_duzenle();
                para_renklerini_duzenle();
            });
    });
    connect(source, &db::DataSource::stateChanged, this, [this] {
        if (!isVisible())
            return;
        const bool inserting = data_.bakiye().state() == db::DataSetState::Insert;
        if (inserting) {
            // The rules offered the currencies the account has no row of.
            pages_->setCurrentIndex(RecordPage);
            // The list is read at the moment the insert is signalled, so the application state
            // must hold the offered currencies before the table changes its state.
            currencyBox_->setItems(appState().value(accounts::bakiye_doviz_secenekleri));
            currencyBox_->show();
            currencyBox_->raise();
            currencyBox_->setFocus();
        } else {
            currencyBox_->hide();
        }
        // The label is the opposite of the box: hidden during an insert, back as soon as the row
        // is posted or cancelled.
        currencyText_->setVisible(!inserting);
        ui::runReported([this] {
            bakiye_form_ebatini_duzenle();
            para_renklerini_duzenle();
        });
    });
}

// The preparation runs on the first show alone; a later show keeps the page the user left.
void Tc_bky_F::showEvent(QShowEvent* event)
{
    core::RecordScreen::showEvent(event);
    if (prepared_)
        return;
    // Set before the work, so that an error in it is reported once and not again on each show.
    prepared_ = true;
    ui::runReported([this] {
        pages_->setCurrentIndex(RecordPage);
        bakiye_form_ebatini_duzenle();
        para_renklerini_duzenle();
        showStampsAsSet();
        // The key must be one that buildRecordPage() put in controls_: control() returns null for
        // an unknown name, and the result is used unchecked.
        control(QStringLiteral("DEVIR_BORC"))->setFocus();
    });
}

// Decides what is visible of the limit part. On the list page both the check box and the group are
// hidden; on the record page the box is shown and the group depends on the current row.
void Tc_bky_F::bakiye_form_ebatini_duzenle()
{
    const bool first = pages_->currentIndex() == RecordPage;
    limitUse_->setVisible(first);
    if (!first) {
        limits_->hide();
        return;
    }
    db::Table& rows = data_.bakiye();
    // The order of the tests matters: the field is read only from an open table that has a row. A
    // closed or empty table gives false and hides the group.
    limits_->setVisible(rows.isActive() && !rows.isEmpty() && rows.fieldByName("LIMIT_KULLAN").asBoolean());
}

// Colours the record page by currency: maroon when the row's symbol is the own currency, teal for
// another one. With the table closed the last colour stays.
void Tc_bky_F::para_renklerini_duzenle()
{
    db::Table& rows = data_.bakiye();
    if (!rows.isActive())
        return;
    const QString symbol = rows.fieldByName("PARASIMGE").asString();
    const bool foreign = symbol != accounts::ownCurrencySymbol();
    const QString colour = foreign ? QStringLiteral("teal") : QStringLiteral("maroon");
    // The sheet is set on the page widget and reaches the labels and edits inside it, because Qt
    // type selectors match derived classes too. The grid page keeps its own colours.
    pages_->widget(RecordPage)->setStyleSheet(QStringLiteral("QLabel, QLineEdit { color: %1; }").arg(colour));
}

// Each of the three commands below calls this first and leaves at once on true, before the account
// or the balances can change under a row being edited.
bool Tc_bky_F::b_edityadainsertseuyar()
{
    return refusedWhileEditing();
}

// The || keeps openOrGoBack() from being called during an edit. When that call returns false, the
// method ends without refreshing.
void Tc_bky_F::openAccountCard()
{
    if (b_edityadainsertseuyar() || !accounts::openOrGoBack(*this, accounts::c_kart_F_ekrani, hooks_.accountCard))
        return;
    bakiye_form_ebatini_duzenle();
    para_renklerini_duzenle();
}

// The finder works on cari_2, a separate table, so its choice is carried over by locating the same
// AUTO_CARINO in cari. When nothing was chosen, cari stays on its account and only the refresh
// runs.
void Tc_bky_F::findAccount()
{
    if (b_edityadainsertseuyar() || !hooks_.finder)
        return;
    if (hooks_.finder())
        data_.cari().locate(QStringLiteral("AUTO_CARINO"), {data_.cari_2().fieldByName("AUTO_CARINO").value()});
    bakiye_form_ebatini_duzenle();
    para_renklerini_duzenle();
}

void Tc_bky_F::recomputeBalances()
{
    if (b_edityadainsertseuyar())
        return;
    db::Table& cards = data_.cari();
    if (!cards.isActive() || cards.isEmpty())
        return;
    accounts::recomputeAccountBalances(cards.fieldByName("AUTO_CARINO").asFloat());
    // The recomputation is given just the account number, so the open balance rows are read again
    // here, before the message says it is done and the list page is shown.
    data_.bakiye().refresh();
    ui::messages().information(QStringLiteral("Bilgi"), QStringLiteral("Cari Bakiye Güncelleme İşlemi Tamamlandı."));
    // If the record page was current, this fires currentChanged, whose handler hides the limit
    // controls.
    pages_->setCurrentIndex(AllPage);
}
