/*
 * Runs the label card: a dialog that edits a label record (bar_bilgi) and a label design
 * (bar_dzyn) side by side, previews the label and the page, prints, and imports records from a
 * spreadsheet. The two tables hold the state. Widgets write to them through writeField and
 * designEdited, the data sources' signals bring changes back through loadRecord and loadDesign,
 * and loading_ keeps one direction from setting off the other. The widgets are built once in the
 * constructor and filled by opening on the first show. The search and item dialogs below work on
 * the same TData tables.
 */
#include "labels/forms/bar_kart_U.h"

#include <QApplication>
#include <QCheckBox>
#include <algorithm>
#include <cmath>
#include <QComboBox>
#include <QFrame>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/data/table_groups.h"
#include "core/settings/program_options.h"
#include "db/data_source.h"
#include "db/table.h"
#include "designs/design_objects.h"
#include "designs/forms/design_panels.h"
#include "labels/forms/label_preview.h"
#include "labels/forms/page_preview.h"
#include "labels/forms/range_print.h"
#include "labels/label_card.h"
#include "labels/label_state.h"
#include "platform/barcode.h"
#include "platform/colors.h"
#include "platform/spreadsheet_error.h"
#include "platform/spreadsheet_reader.h"
#include "platform/spreadsheet_rows.h"
#include "ui/db_grid.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/file_picker.h"
#include "ui/layout_store.h"
#include "ui/messages.h"
#include "ui/open_file.h"

namespace labels {

namespace {

using platform::appState;

// Offered in the bulk-print group box. That box is editable and writeField stores the text it
// holds, so a record may carry a group that is not in this list.
const QStringList kGroups = {
    QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Ç"), QStringLiteral("D"),
    QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("Ğ"), QStringLiteral("H"),
    QStringLiteral("I"), QStringLiteral("İ"), QStringLiteral("J"), QStringLiteral("K"), QStringLiteral("L"),
    QStringLiteral("M"), QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("Ö"), QStringLiteral("P"),
    QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("Ş"), QStringLiteral("T"), QStringLiteral("U"),
    QStringLiteral("Ü"), QStringLiteral("V"), QStringLiteral("Y"), QStringLiteral("Z")};

// The own-size paper group's colour (light yellow) as the system writes colours.
constexpr std::int64_t kOwnPaperColor = 7995391;

// Shown under the record's boxes while checkValidity finds the number unfit for its symbology;
// blinkTick switches it on and off.
const QString kWarning = QStringLiteral("Barkod Numarası Belirtilen Formata Uygun Değil..!!");

// The font dialog of the designers, with the text's colour: the family stays as it is written and
// every value as it was unless the user changes it.
std::optional<ItemFont> askItemFont(const ItemFont& current, QWidget* parent)
{
    // The dialog takes and returns the colour as text, so it goes in through colorText and comes
    // back through fromTColorText. The other values are copied one by one in both directions.
    designs::FontChoice start;
    start.color = designs::colorText(current.color);
    start.name = current.family;
    start.size = current.size;
    start.bold = current.bold;
    start.italic = current.italic;
    start.underline = current.underline;
    start.strikeOut = current.strikeOut;
    const std::optional<designs::FontChoice> c = designs::FontColorDialog::ask(start, parent);
    if (!c)
        return std::nullopt;
    // Starting from the current font keeps its colour when the returned text gives no valid one.
    ItemFont r = current;
    if (const QColor color = platform::colors::fromTColorText(c->color); color.isValid())
        r.color = color;
    r.family = c->name;
    // ItemFont takes whole sizes: 8.4 becomes 8 and 8.5 becomes 9, as lround takes halves away
    // from zero. A size of zero or less is not accepted and the former size stays.
    r.size = c->size > 0 ? int(std::lround(c->size)) : current.size;
    r.bold = c->bold;
    r.italic = c->italic;
    r.underline = c->underline;
    r.strikeOut = c->strikeOut;
    return r;
}
// Used by the help dialog, which puts it into its link label and hands it to the desktop when the
// link is clicked.
const QString kHelpVideo = QStringLiteral("http://www.vorkantis.com.tr/video/barkod-etiketi-dizayni");

// Both ends are included: range(1, 3) gives "1", "2", "3". A start above the end gives an empty
// list.
QStringList range(int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QString::number(i);
    return l;
}

// The column names a spreadsheet uses, after an empty first entry that stands for no column.
// Because of that entry the index equals the column's number: 1 is A, 26 is Z, 27 is AA, and the
// last, 85, is CG.
QStringList columnLetters()
{
    QStringList l{QString()};
    for (int i = 1; i <= 85; ++i) {
        QString s;
        // The division by 26 works on i - 1 so that Z stays a single letter. For 52 the first
        // letter is 51 / 26 - 1 = 0, an A, and the second is 51 % 26 = 25, a Z, which makes AZ.
        if (i > 26)
            s += QChar(u'A' + (i - 1) / 26 - 1);
        s += QChar(u'A' + (i - 1) % 26);
        l << s;
    }
    return l;
}

// The text of a number field as the boxes show it: null is empty and 12.5 is "12,5". designEdited
// compares a box with this same text to tell whether the user changed it, so loading and comparing
// must both go through here or untouched boxes would count as edited.
QString numberText(const db::Field& f)
{
    if (f.isNull())
        return QString();
    QString s = QString::number(f.asFloat(), 'g', 12);
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Auto-default is off because Enter in a dialog's line edit would otherwise press an auto-default
// button. In the search dialogs Enter is wanted for choosing the row.
QPushButton* button(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// One design setting on the pages: a box (editable drop-down or line edit, or a tick box) bound to
// a field of bar_dzyn.
struct Tbar_kart_F::DesignBox {
    // Name of the bar_dzyn column, and the object name of the widget too. loadDesign and
    // designEdited look the field up by it, so a wrong name shows up there and not where the box
    // is made.
    QString field;
    // Set for columns that hold a number: the text then passes through numberText, a comma is
    // taken as the decimal mark, and an empty box means null instead of an empty string.
    bool number = false;
    // Exactly one of the three pointers is set by the code that makes the box. The widgets belong
    // to their Qt parents and are not deleted from here.
    QComboBox* combo = nullptr;
    QLineEdit* edit = nullptr;
    QCheckBox* tick = nullptr;

    // A tick box has no text and gives an empty string; loadDesign and designEdited handle it
    // before they come to text().
    QString text() const { return combo ? combo->currentText() : edit ? edit->text() : QString(); }
    void setText(const QString& t)
    {
        if (combo)
            combo->setCurrentText(t);
        else if (edit)
            edit->setText(t);
    }
};

Tbar_kart_F::Tbar_kart_F(core::TData& data, LabelCardOpening opening, QWidget* parent)
    : ui::DesignerWindow(parent), data_(data), labelNo_(opening.labelNo), importMode_(opening.importMode), list_(data.bar_bilgi()), design_(data.bar_dzyn()),
      listSource_(std::make_unique<db::DataSource>(&data.bar_bilgi())),
      designSource_(std::make_unique<db::DataSource>(&data.bar_dzyn()))
{
    setObjectName(QStringLiteral("bar_kart_F"));
    setWindowTitle(ui::programCaption());
    // Each tick turns the warning on or off, so a full blink takes two ticks, 600 ms.
    blink_.setInterval(300);
    connect(&blink_, &QTimer::timeout, this, [this] { blinkTick(); });
    // Has to come before the connections below: loadRecord and loadDesign write into the widgets
    // without checking that they exist.
    build();

    // Moving to another record reloads the boxes and judges its number anew. A mere change of
    // state, connected next, reloads the boxes but leaves the warning as it is.
    connect(listSource_.get(), &db::DataSource::scrolled, this, [this] {
        loadRecord();
        checkValidity();
    });
    connect(listSource_.get(), &db::DataSource::stateChanged, this, [this] { loadRecord(); });
    connect(designSource_.get(), &db::DataSource::scrolled, this, [this] { loadDesign(); });
    connect(designSource_.get(), &db::DataSource::stateChanged, this, [this] { loadDesign(); });

    bindKey(QKeySequence(Qt::Key_F4), [this] { newRecord(); });
    bindKey(QKeySequence(Qt::Key_F2), [this] { saveRecord(); });
    bindKey(
        QKeySequence(Qt::Key_F3), [this] { cancelRecord(); }, Commit::No);
    bindKey(QKeySequence(Qt::CTRL | Qt::Key_F3), [this] { deleteRecord(); });
    bindKey(
        QKeySequence(Qt::Key_Escape), [this] { reject(); }, Commit::No);

    // The card's place and the import boxes' letters are kept with the layout.
    addLayoutPart(
        [this](ui::LayoutStore& store) {
            // Restored only when a place was kept, so the first opening leaves the window where it
            // would be anyway.
            if (store.contains(QStringLiteral("geometry")))
                restoreGeometry(store.value(QStringLiteral("geometry")).toByteArray());
            // The last row is not kept with the other import boxes, as it depends on the file at
            // hand; runImport refuses to start until it is given.
            firstRow_->setCurrentText(store.value(QStringLiteral("baslangic_satiri")).toString());
            // The index is part of the stored key: sutun_0 is the number's column and sutun_1 to
            // sutun_10 are the texts'. Reordering importColumns_ would attach the kept letters to
            // other columns.
            for (size_t i = 0; i < importColumns_.size(); ++i)
                importColumns_[i]->setCurrentText(store.value(QStringLiteral("sutun_%1").arg(i)).toString());
            const QString format = store.value(QStringLiteral("format"), QStringLiteral("Code 128")).toString();
            // This drop-down is not editable, so a kept name that is no longer in its list leaves
            // the selection as it was.
            importSymbology_->setCurrentText(format);
        },
        [this](ui::LayoutStore& store) {
            store.setValue(QStringLiteral("geometry"), saveGeometry());
            store.setValue(QStringLiteral("baslangic_satiri"), firstRow_->currentText());
            for (size_t i = 0; i < importColumns_.size(); ++i)
                store.setValue(QStringLiteral("sutun_%1").arg(i), importColumns_[i]->currentText());
            store.setValue(QStringLiteral("format"), importSymbology_->currentText());
        });
}

// Defined here because DesignBox is complete only in this source: the unique pointers in
// designBoxes_ could not delete it from the header.
Tbar_kart_F::~Tbar_kart_F() = default;

// Puts the card together: a stack with the normal working area and the import panel, and the
// command bar beside it. Runs once, from the constructor. The pointers set on the way are used
// unchecked by the rest of the class.
void Tbar_kart_F::build()
{
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);

    auto* stack = new QStackedWidget(this);
    mainArea_ = new QWidget(stack);
    auto* main = new QHBoxLayout(mainArea_);
    main->setContentsMargins(0, 0, 0, 0);
    // The design side is made first: its pages go into the record side's switched panel.
    QWidget* designSide = buildDesignSide();
    main->addWidget(buildRecordSide(), 1);
    main->addWidget(designSide, 1);
    stack->addWidget(mainArea_);
    importPanel_ = buildImportPanel();
    stack->addWidget(importPanel_);
    outer->addWidget(stack, 1);

    // Sits beside the stack and not in it, so changing the stack's page does not take it away;
    // enterImportMode has to hide it itself.
    commandBar_ = new QWidget(this);
    auto* bar = new QVBoxLayout(commandBar_);
    bar->setContentsMargins(0, 0, 0, 0);
    QPushButton* printButton = button(QStringLiteral("YAZDIR"), QStringLiteral("oxButton1"), commandBar_);
    printButton->setMinimumHeight(48);
    connect(printButton, &QPushButton::clicked, this, [this] { ui::runReported([this] { print(); }); });
    QPushButton* importButton =
        button(QStringLiteral("Excelden\nBarkod Al"), QStringLiteral("Button_excelden_al"), commandBar_);
    connect(importButton, &QPushButton::clicked, this, [this] { enterImportMode(); });
    QPushButton* help = button(QStringLiteral("Dizayn Nasıl\nYapılır?"), QStringLiteral("oxButton24"), commandBar_);
    connect(help, &QPushButton::clicked, this, [this] { showHelp(); });
    QPushButton* exit = button(QStringLiteral("Çıkış"), QStringLiteral("oxButton7"), commandBar_);
    connect(exit, &QPushButton::clicked, this, [this] { reject(); });
    bar->addWidget(printButton);
    bar->addWidget(importButton);
    bar->addWidget(help);
    bar->addStretch(1);
    bar->addWidget(exit);
    outer->addWidget(commandBar_);
    connect(this, &QDialog::finished, stack, [] {});
    // enterImportMode gets the stack back from this property and casts it, so the property's name
    // and the stored type must agree in both places.
    importPanel_->setProperty("stack", QVariant::fromValue<QObject*>(stack));
}

// Builds the head with number, symbology and group, the record buttons, and the switched panel
// with the ten text rows. It needs designPanel_ from buildDesignSide, and it fills designBoxes_
// with the tick and caption of each row, although those are fields of the design and not of the
// record.
QWidget* Tbar_kart_F::buildRecordSide()
{
    auto* side = new QWidget(this);
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(ui::newHeading(QStringLiteral("BARKOD ETİKETİ DİZAYNI"), QStringLiteral("Label_baslik"), {.scale = 1.3}));

    auto* head = new QGroupBox(QStringLiteral("Barkod Bilgisi"), side);
    auto* grid = new QGridLayout(head);
    number_ = new QLineEdit(head);
    number_->setObjectName(QStringLiteral("DBEdit_Numarasi"));
    number_->setMaxLength(255);
    // textEdited comes from the user's typing alone, so the setText in loadRecord does not write
    // back and no check of loading_ is needed here. The page preview is cleared because its labels
    // carry the old number.
    connect(number_, &QLineEdit::textEdited, this, [this](const QString& t) {
        pagePreview_->clearLabels();
        writeField(QStringLiteral("Numarasi"), t);
        // A new row's symbology follows a typed EAN-13 number until the user picks one.
        if (list_.state() == db::DataSetState::Insert) {
            // Changing the drop-down fires its currentTextChanged, and that handler is what stores
            // the proposal in Formati. The comparison spares the signal when the proposal is what
            // already stands there.
            const QString proposed = proposedSymbology(t, symbology_->currentText());
            if (proposed != symbology_->currentText())
                symbology_->setCurrentText(proposed);
        }
    });
    symbology_ = new QComboBox(head);
    symbology_->setObjectName(QStringLiteral("RxDBComboBox_Formati"));
    symbology_->setEditable(true);
    symbology_->addItems(platform::barcode::symbologyNames());
    // Unlike textEdited, this signal is also fired by changes the program makes, so loadRecord's
    // filling has to be recognised by loading_; otherwise showing a record would put it in edit.
    connect(symbology_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (loading_)
            return;
        pagePreview_->clearLabels();
        writeField(QStringLiteral("Formati"), t);
    });
    group_ = new QComboBox(head);
    group_->setObjectName(QStringLiteral("RxDBComboBox_Grubu"));
    group_->setEditable(true);
    group_->addItems(kGroups);
    connect(group_, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (!loading_)
            writeField(QStringLiteral("Grubu"), t);
    });
    grid->addWidget(new QLabel(QStringLiteral("BARKOD NO:"), head), 0, 0);
    grid->addWidget(number_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("FORMATI:"), head), 1, 0);
    grid->addWidget(symbology_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Toplu Yazdırma Grubu :"), head), 2, 0);
    grid->addWidget(group_, 2, 1);
    warning_ = new QLabel(kWarning, head);
    warning_->setObjectName(QStringLiteral("Label_uyari"));
    warning_->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    // Its room stays while it blinks, so nothing under it moves.
    QSizePolicy keepRoom = warning_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    warning_->setSizePolicy(keepRoom);
    warning_->setVisible(false);
    grid->addWidget(warning_, 3, 0, 1, 2);

    auto* commands = new QHBoxLayout;
    const struct {
        const char* text;
        const char* name;
        void (Tbar_kart_F::*run)();
    } recordButtons[] = {{"Yeni Barkod", "Button_yeni_barkod", &Tbar_kart_F::newRecord},
                         {"Değişikliği Kaydet", "Button_kaydet", &Tbar_kart_F::saveRecord},
                         {"İptal Et", "Button_iptal", &Tbar_kart_F::cancelRecord},
                         {"Barkodu Sil", "Button_sil", &Tbar_kart_F::deleteRecord},
                         {"Barkod Bul", "oxButton17", &Tbar_kart_F::findRecord}};
    for (const auto& b : recordButtons) {
        QPushButton* p = button(QString::fromUtf8(b.text), QLatin1String(b.name), head);
        // Copied because the lambda outlives both the loop variable and the local array it points
        // into.
        auto run = b.run;
        connect(p, &QPushButton::clicked, this, [this, run] { ui::runReported([this, run] { (this->*run)(); }); });
        commands->addWidget(p);
    }
    grid->addLayout(commands, 4, 0, 1, 2);
    v->addWidget(head);

    // "YAZI EKLE" and "DİZAYN" switch the panel under them: the record's texts or the design pages.
    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(2);
    textsTab_ = button(QStringLiteral("YAZI EKLE"), QStringLiteral("Panel_YAZIEKLE_dugme"), side);
    designTab_ = button(QStringLiteral("DİZAYN"), QStringLiteral("Panel_DIZAYN"), side);
    for (QPushButton* tab : {textsTab_, designTab_}) {
        tab->setCheckable(true);
        tab->setMinimumHeight(26);
        tabs->addWidget(tab, 1);
    }
    connect(textsTab_, &QPushButton::clicked, this, [this] { showTextsPanel(); });
    connect(designTab_, &QPushButton::clicked, this, [this] { showDesignPanel(); });
    v->addLayout(tabs);
    panels_ = new QStackedWidget(side);

    // "YAZI EKLE": one row per text item: its tick box and caption (the design's), then the
    // record's text and the item's settings, shown while the item is switched on.
    auto* textsBox = new QGroupBox(QStringLiteral("YAZI EKLE"), side);
    textsBox->setObjectName(QStringLiteral("Panel_YAZIEKLE"));
    auto* tg = new QGridLayout(textsBox);
    tg->setVerticalSpacing(2);
    tg->setColumnStretch(1, 2);
    tg->setColumnStretch(2, 3);
    // Items count from 1 in the field names and from 0 in the grid and the arrays: item 3 is
    // Yazi_Ekle_3, grid row 2 and texts_[2].
    for (int n = 1; n <= 10; ++n) {
        auto tick = std::make_unique<DesignBox>();
        tick->field = QStringLiteral("Yazi_Ekle_%1").arg(n);
        tick->tick = new QCheckBox(QStringLiteral("Etikete Yazı Ekle -%1").arg(n), textsBox);
        tick->tick->setObjectName(tick->field);
        // clicked and not toggled: loadDesign sets the tick through setChecked, which fires
        // toggled but not clicked, so showing a design does not write to it.
        connect(tick->tick, &QCheckBox::clicked, this, [this] { designEdited(); });
        tg->addWidget(tick->tick, n - 1, 0);
        designBoxes_.push_back(std::move(tick));
        auto caption = std::make_unique<DesignBox>();
        caption->field = QStringLiteral("Yazi_%1_Tanim").arg(n);
        caption->edit = new QLineEdit(textsBox);
        caption->edit->setObjectName(caption->field);
        // Fires on Enter and whenever the box loses the focus, changed or not. designEdited
        // compares with the stored text, so just passing through the box does not put the design
        // in edit.
        connect(caption->edit, &QLineEdit::editingFinished, this, [this] { designEdited(); });
        tg->addWidget(caption->edit, n - 1, 1);
        designBoxes_.push_back(std::move(caption));
        auto* edit = new QLineEdit(textsBox);
        edit->setObjectName(QStringLiteral("dbe%1").arg(n));
        edit->setMaxLength(255);
        // The text reaches the table when the box is left. While it is typed only the preview is
        // refreshed, and that works because shownRecord reads the boxes and not the table.
        connect(edit, &QLineEdit::editingFinished, this, [this, n] { writeTextOnExit(n); });
        connect(edit, &QLineEdit::textEdited, this, [this] { refresh(); });
        texts_[static_cast<size_t>(n - 1)] = edit;
        auto* settings = button(QStringLiteral("..."), QStringLiteral("btn%1").arg(n), textsBox);
        settings->setToolTip(QStringLiteral("Yazının Fontu ve Yazının Etiketteki Olması Gereken Yeri Ayarla.. "));
        settings->setMaximumWidth(30);
        connect(settings, &QPushButton::clicked, this, [this, n] { ui::runReported([this, n] { editItem(n); }); });
        settingsButtons_[static_cast<size_t>(n - 1)] = settings;
        tg->addWidget(edit, n - 1, 2);
        tg->addWidget(settings, n - 1, 3);
    }
    auto* textCommands = new QHBoxLayout;
    // These two act on the whole record, number and group included, not just on the texts above
    // them.
    QPushButton* save = button(QStringLiteral("Kaydet"), QStringLiteral("Button_yazi_kaydet"), textsBox);
    connect(save, &QPushButton::clicked, this, [this] { ui::runReported([this] { saveRecord(); }); });
    QPushButton* cancel = button(QStringLiteral("İptal Et"), QStringLiteral("Button_yazi_iptal"), textsBox);
    connect(cancel, &QPushButton::clicked, this, [this] { ui::runReported([this] { cancelRecord(); }); });
    textCommands->addStretch(1);
    textCommands->addWidget(save);
    textCommands->addWidget(cancel);
    // Grid rows 0 to 9 belong to the ten items, so the commands take row 10 and the stretch row
    // 11.
    tg->addLayout(textCommands, 10, 0, 1, 4);
    tg->setRowStretch(11, 1);
    panels_->addWidget(textsBox);
    // addWidget takes the panel over from the design side, where it was made. Its place as page 1
    // is what showDesignPanel and textsPanelShown count on.
    panels_->addWidget(designPanel_);
    v->addWidget(panels_, 1);
    showTextsPanel();
    return side;
}

// Builds the design chooser, the design panel with its three tabs, and the preview column. The
// panel is left out of this side's layout, because buildRecordSide puts it into the switched
// panel. Boxes made by addBox and addTick are entered in designBoxes_, the list through which
// loadDesign fills them and designEdited reads them.
QWidget* Tbar_kart_F::buildDesignSide()
{
    auto* side = new QWidget(this);
    auto* v = new QVBoxLayout(side);
    v->setContentsMargins(0, 0, 0, 0);

    auto* chooserRow = new QHBoxLayout;
    designs_ = new QComboBox(side);
    designs_->setObjectName(QStringLiteral("ComboBox_dizaynadi"));
    // activated fires for the user's choice alone, so fillDesignChooser can empty and refill the
    // list without changing design. The name is passed on instead of the index, as chooseDesign
    // looks the design up by name.
    connect(designs_, &QComboBox::activated, this,
            [this](int) { ui::runReported([this] { chooseDesign(designs_->currentText()); }); });
    QPushButton* find = button(QStringLiteral("Dizayn\nBul"), QStringLiteral("oxButton16"), side);
    connect(find, &QPushButton::clicked, this, [this] { ui::runReported([this] { findDesign(); }); });
    chooserRow->addWidget(new QLabel(QStringLiteral("Aktif Dizayn :"), side));
    chooserRow->addWidget(designs_, 1);
    chooserRow->addWidget(find);
    v->addLayout(chooserRow);

    // A box with its caption (named "caption_<field>") and, where the unit follows the box, the
    // unit's word after it ("suffix_<field>").
    auto addBox = [this](QFormLayout* form, const QString& caption, const QString& field, const QStringList& choices,
                         bool number, const QString& suffix = QString()) {
        auto box = std::make_unique<DesignBox>();
        box->field = field;
        box->number = number;
        QWidget* w = nullptr;
        // A plain line edit is made only for a number without choices; a text field without
        // choices, such as DIZAYN_ADI, still gets an editable drop-down. showPaperSize uses the
        // edit pointer of KAGIT_ENI and KAGIT_BOYU unchecked, so giving those two a list of
        // choices would leave it with a null pointer.
        if (!choices.isEmpty() || !number) {
            box->combo = new QComboBox;
            box->combo->setEditable(true);
            box->combo->addItems(choices);
            box->combo->setObjectName(field);
            // Two signals are needed: activated for an entry picked from the list, editingFinished
            // for a text typed into the box.
            connect(box->combo, &QComboBox::activated, this, [this](int) { designEdited(); });
            connect(box->combo->lineEdit(), &QLineEdit::editingFinished, this, [this] { designEdited(); });
            w = box->combo;
        } else {
            box->edit = new QLineEdit;
            box->edit->setObjectName(field);
            connect(box->edit, &QLineEdit::editingFinished, this, [this] { designEdited(); });
            w = box->edit;
        }
        auto* label = new QLabel(caption);
        label->setObjectName(QStringLiteral("caption_") + field);
        // The unit needs a widget of its own around box and label, because a form row takes one
        // field; w then stands for that row.
        if (!suffix.isEmpty()) {
            auto* row = new QWidget;
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->addWidget(w, 1);
            auto* unit = new QLabel(suffix, row);
            unit->setObjectName(QStringLiteral("suffix_") + field);
            h->addWidget(unit);
            w = row;
        }
        // The widgets were made without a parent; adding them to the form's layout is what gives
        // them one.
        form->addRow(label, w);
        designBoxes_.push_back(std::move(box));
    };
    // A titled group of boxes inside a page's form.
    auto addGroup = [](QFormLayout* form, const QString& title, const QString& name) {
        // Returns the layout inside the group. As the layout is made on the group, its
        // parentWidget() is the group, which is how paperSizeGroup_ is found further down.
        auto* group = new QGroupBox(title);
        group->setObjectName(name);
        auto* inner = new QFormLayout(group);
        form->addRow(group);
        return inner;
    };
    auto addTick = [this](QFormLayout* form, const QString& caption, const QString& field) {
        auto box = std::make_unique<DesignBox>();
        box->field = field;
        box->tick = new QCheckBox(caption);
        box->tick->setObjectName(field);
        connect(box->tick, &QCheckBox::clicked, this, [this] { designEdited(); });
        form->addRow(box->tick);
        designBoxes_.push_back(std::move(box));
    };

    designPanel_ = new QGroupBox(QStringLiteral("Etiket Sayfası Bilgisi"), side);
    designPanel_->setObjectName(QStringLiteral("Panel_dizayn_sayfalari"));
    auto* dv = new QVBoxLayout(designPanel_);
    auto* nameRow = new QFormLayout;
    addBox(nameRow, QStringLiteral("DİZAYN ADI : "), QStringLiteral("DIZAYN_ADI"), {}, false);
    dv->addLayout(nameRow);

    pages_ = new QTabWidget(designPanel_);
    // The three captions are long: two lines each, in tabs tall enough for them.
    pages_->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 2.4em; padding: 2px 8px; }"));
    pages_->setObjectName(QStringLiteral("PageControl_dizayn"));
    auto* pagePage = new QWidget;
    auto* pageForm = new QFormLayout(pagePage);
    addBox(pageForm, QStringLiteral("Kağıt Boyutu :"), QStringLiteral("Kagit_Boyutu"), paperNames(), false);
    // back() is the paper box just added, so this has to follow its addBox directly. The guidance
    // parts its lines with carriage returns, which are turned into line feeds for the tooltip.
    designBoxes_.back()->combo->setToolTip(paperGuidance().replace(QLatin1Char('\r'), QLatin1Char('\n')));
    auto* paperInfo = button(QStringLiteral("Bilgi.."), QStringLiteral("SpeedButton1"), pagePage);
    connect(paperInfo, &QPushButton::clicked, this,
            [] { ui::messages().information(QStringLiteral("Bilgi"), paperGuidance()); });
    pageForm->addRow(QString(), paperInfo);
    addBox(pageForm, QStringLiteral("Çıkış Birimi :"), QStringLiteral("Kagit_Cikis_Birimi"),
           {QStringLiteral("Auto"), QStringLiteral("Cassette"), QStringLiteral("Envelope"), QStringLiteral("EnvManual"),
            QStringLiteral("First"), QStringLiteral("LargeCapacity"), QStringLiteral("LargeFormat"),
            QStringLiteral("Last"), QStringLiteral("Lower"), QStringLiteral("Manual"), QStringLiteral("Middle"),
            QStringLiteral("SmallFormat"), QStringLiteral("Tractor"), QStringLiteral("Upper")},
           false);
    addBox(pageForm, QStringLiteral("Kağıt Yönü :"), QStringLiteral("KAGIT_YONU"),
           {QStringLiteral("YATAY"), QStringLiteral("DİKEY")}, false);
    addBox(pageForm, QStringLiteral("Üst Boşluk :"), QStringLiteral("Sayfa_Kenar_Bosluk_Ust"), {}, true);
    addBox(pageForm, QStringLiteral("Sol Boşluk :"), QStringLiteral("Sayfa_Kenar_Bosluk_Sol"), {}, true);
    // The paper's own size: the group is yellow with white boxes while the paper is not a
    // standard one, grey and locked otherwise (showPaperSize).
    QFormLayout* sizeForm = addGroup(pageForm, QStringLiteral("Sayfa Genel Boyutu Değerleri "),
                                     QStringLiteral("GroupBox_ozel_kagit"));
    // Kept because showPaperSize colours and locks the whole group by the chosen paper.
    paperSizeGroup_ = qobject_cast<QGroupBox*>(sizeForm->parentWidget());
    paperName_ = new QLabel(paperSizeGroup_);
    paperName_->setObjectName(QStringLiteral("Label_kagit_adi"));
    paperName_->setAlignment(Qt::AlignCenter);
    sizeForm->addRow(paperName_);
    addBox(sizeForm, QStringLiteral("Kağıt Eni :"), QStringLiteral("KAGIT_ENI"), {}, true);
    addBox(sizeForm, QStringLiteral("Kağıt Boyu :"), QStringLiteral("KAGIT_BOYU"), {}, true);
    pages_->addTab(pagePage, QStringLiteral("Sayfanın\nDizaynı"));

    auto* labelPage = new QWidget;
    auto* labelForm = new QFormLayout(labelPage);
    const QString each = QStringLiteral("adet");
    // The lists are suggestions: the box is editable and designEdited accepts a number that is not
    // among them.
    addBox(labelForm, QStringLiteral("Yatayda :"), QStringLiteral("Syf_Etiket_Sayisi_Yatayda"), range(1, 15), true,
           each);
    addBox(labelForm, QStringLiteral("Dikeyde :"), QStringLiteral("Syf_Etiket_Sayisi_Dikeyde"),
           range(1, 15) + QStringList{QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("30")}, true,
           each);
    QFormLayout* gaps =
        addGroup(labelForm, QStringLiteral("Etiketler Arası Boşluk"), QStringLiteral("GroupBox_etiket_arasi"));
    addBox(gaps, QStringLiteral("Yatayda :"), QStringLiteral("Etiketlerin_Arasi_Yatayda"), {}, true);
    addBox(gaps, QStringLiteral("Dikeyde :"), QStringLiteral("Etiketlerin_Arasi_Dikeyde"), {}, true);
    QFormLayout* size =
        addGroup(labelForm, QStringLiteral("Bir Etiketinin Ölçüsü"), QStringLiteral("GroupBox_etiket_olcusu"));
    addBox(size, QStringLiteral("Genişlik :"), QStringLiteral("ETIKET_ENI"), {}, true);
    addBox(size, QStringLiteral("Yükseklik :"), QStringLiteral("ETIKET_BOYU"), {}, true);
    pages_->addTab(labelPage, QStringLiteral("Sayfadaki Etiketlerin\nDizaynı"));

    auto* contentPage = new QWidget;
    auto* contentForm = new QFormLayout(contentPage);
    addBox(contentForm, QStringLiteral("Soldan Boşluk Mesafe:"), QStringLiteral("BARKOD_SOL_MESAFE"), {}, true);
    addBox(contentForm, QStringLiteral("Üstten Boşluk Mesafesi :"), QStringLiteral("BARKOD_UST_MESAFE"), {}, true);
    addBox(contentForm, QStringLiteral("Baskı Açısı :"), QStringLiteral("BARKOD_ACI"),
           {QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")}, true,
           QStringLiteral("derece"));
    addBox(contentForm, QStringLiteral("Çizgilerinin Boyu:"), QStringLiteral("BAR_BOYU"),
           {QStringLiteral("30"), QStringLiteral("35"), QStringLiteral("40"), QStringLiteral("45"),
            QStringLiteral("50"), QStringLiteral("55"), QStringLiteral("60"), QStringLiteral("70"),
            QStringLiteral("80"), QStringLiteral("90"), QStringLiteral("100"), QStringLiteral("200"),
            QStringLiteral("500")},
           true, QStringLiteral("px."));
    addTick(contentForm, QStringLiteral("Barkod Çizgilerinin Baskısını Yapma"),
            QStringLiteral("BAR_CIZGILERINI_GOSTERME"));
    QFormLayout* margins = addGroup(contentForm, QStringLiteral("Marjin (İhtiyat Payı) Değerleri"),
                                    QStringLiteral("GroupBox_marjin"));
    addBox(margins, QStringLiteral("SOL:"), QStringLiteral("BARKOD_SOL_MARGIN"), range(0, 10), true);
    addBox(margins, QStringLiteral("ÜST:"), QStringLiteral("BARKOD_UST_MARGIN"), range(0, 10), true);
    addBox(margins, QStringLiteral("ALT:"), QStringLiteral("BARKOD_ALT_MARGIN"), range(0, 10), true);
    addBox(margins, QStringLiteral("SAĞ:"), QStringLiteral("BARKOD_SAG_MARGIN"), range(0, 10), true);
    numberFont_ = button(QStringLiteral("Barkodun Altındaki Yazının Fontu"),
                         QStringLiteral("oxButton_barkod_yazi_fontu"), contentPage);
    connect(numberFont_, &QPushButton::clicked, this, [this] { ui::runReported([this] { editNumberFont(); }); });
    contentForm->addRow(numberFont_);
    auto* defaults =
        button(QStringLiteral("Varsayılan Değerleri Geri Yükle"), QStringLiteral("oxButton26"), contentPage);
    connect(defaults, &QPushButton::clicked, this, [this] { ui::runReported([this] { restoreBarcodeDefaults(); }); });
    contentForm->addRow(defaults);
    auto* scroll = new QScrollArea;
    scroll->setWidget(contentPage);
    scroll->setWidgetResizable(true);
    pages_->addTab(scroll, QStringLiteral("Etiket İçeriği -\nBarkodun Dizaynı"));
    dv->addWidget(pages_, 1);

    auto* designCommands = new QHBoxLayout;
    const struct {
        const char* text;
        const char* name;
        void (Tbar_kart_F::*run)();
    } designButtons[] = {{"Yeni Dizayn", "Button_yeni_dizayn", &Tbar_kart_F::newDesign},
                         {"Kaydet", "Button_dizayn_kaydet", &Tbar_kart_F::saveDesign},
                         {"İptal Et", "Button_dizayn_iptal", &Tbar_kart_F::cancelDesign},
                         {"Dizaynı Sil", "Button_dizayn_sil", &Tbar_kart_F::deleteDesign}};
    for (const auto& b : designButtons) {
        QPushButton* p = button(QString::fromUtf8(b.text), QLatin1String(b.name), designPanel_);
        auto run = b.run;
        connect(p, &QPushButton::clicked, this, [this, run] { ui::runReported([this, run] { (this->*run)(); }); });
        designCommands->addWidget(p);
    }
    dv->addLayout(designCommands);

    // The preview column: the label in the middle, under it the page block.
    auto* live = new QGroupBox(QStringLiteral("Barkod Önizleme"), side);
    auto* lv = new QVBoxLayout(live);
    auto* area = new LabelArea(live);
    // The label preview belongs to the area around it; the card keeps the pointer to hand it
    // content and to take its two callbacks.
    preview_ = area->preview();
    lv->addWidget(area);
    // The hints of the design panel's opening, outside the layout, over the preview.
    dragHint_ = new QLabel(QStringLiteral("  sürükle - bırak dizayn imkanı.."), live);
    dragHint_->setObjectName(QStringLiteral("Label_surukle"));
    clickHint_ = new QLabel(QStringLiteral(" sağ tıklayıp özellikleri girin.."), live);
    clickHint_->setObjectName(QStringLiteral("Label_sag_tikla"));
    for (QLabel* hint : {dragHint_, clickHint_}) {
        hint->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
        // No layout gives these labels a size, so they are fitted to their text here and placed by
        // move.
        hint->adjustSize();
        hint->hide();
    }
    // hintTick puts both hints back to these same places when it ends, so the numbers have to be
    // changed there too.
    dragHint_->move(70, 98);
    clickHint_->move(83, 3);
    hintTimer_.setInterval(200);
    connect(&hintTimer_, &QTimer::timeout, this, [this] { hintTick(); });
    preview_->moved = [this](int item, int left, int top) {
        // The dropped place is written in whole millimetres and the design saved at once.
        // What was typed into the boxes goes with it.
        designEdited();
        ui::runReported([&] {
            // designEdited may already have opened the edit for a box that was being typed in.
            if (!design_.isEditing())
                design_.edit();
            // Item 0 is the bar code and 1 to 10 are the texts. Text 3 dropped 12 mm from the left
            // and 5 mm from the top writes SOL_3 = 12 and UST_3 = 5.
            if (item == 0) {
                design_.fieldByName("BARKOD_SOL_MESAFE").setAsFloat(left);
                design_.fieldByName("BARKOD_UST_MESAFE").setAsFloat(top);
            } else {
                design_.fieldByName(QStringLiteral("SOL_%1").arg(item)).setAsFloat(left);
                design_.fieldByName(QStringLiteral("UST_%1").arg(item)).setAsFloat(top);
            }
            if (design_.isEditing())
                design_.post();
        });
        // The boxes have to show the new place. designEdited takes a text that differs from its
        // field as typed, so an old distance left in a box would be written back over the drop.
        loadDesign();
    };
    preview_->settingsAsked = [this](int item) { ui::runReported([this, item] { previewRightClicked(item); }); };
    auto* line = new QFrame(live);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    lv->addWidget(line);
    auto* show = button(QStringLiteral("Göster / Yenile"), QStringLiteral("buton_onizleme"), live);
    connect(show, &QPushButton::clicked, this, [this] { ui::runReported([this] { showPagePreview(); }); });
    lv->addWidget(show, 0, Qt::AlignHCenter);
    auto* pageCaption = new QLabel(QStringLiteral("Sayfa Önizleme"), live);
    pageCaption->setAlignment(Qt::AlignCenter);
    lv->addWidget(pageCaption);
    pagePreview_ = new PagePreview(live);
    lv->addWidget(pagePreview_, 1);
    v->addWidget(live, 1);
    return side;
}

// Builds the page shown while importing: the row limits, one column box for the number and one for
// each of the ten texts, the symbology, and the progress display. The boxes are only read when
// runImport starts.
QWidget* Tbar_kart_F::buildImportPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel_excel"));
    auto* v = new QVBoxLayout(panel);
    auto* note =
        new QLabel(QStringLiteral("Excel dosyasında bulunan sütunların, programınızda aşağıdaki hangi alana denk "
                                  "geldiğini belirterek BAŞLAT butonuna basınız.."),
                   panel);
    note->setWordWrap(true);
    v->addWidget(note);

    auto* rows = new QGroupBox(QStringLiteral("Satır Bilgisi Aralığı"), panel);
    auto* rf = new QFormLayout(rows);
    firstRow_ = new QComboBox(rows);
    firstRow_->setEditable(true);
    // The empty entry lets the box stand for "not given", which runImport answers with a warning.
    firstRow_->addItems(QStringList{QString()} + range(1, 20));
    lastRow_ = new QComboBox(rows);
    lastRow_->setEditable(true);
    lastRow_->addItems(QStringList{QString()} + range(1, 20)
                       + QStringList{QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("500")});
    rf->addRow(QStringLiteral("Kayıtların Başladığı Satır :"), firstRow_);
    rf->addRow(QStringLiteral("Kayıtların Bittiği Satır :"), lastRow_);
    v->addWidget(rows);

    auto* columns = new QGroupBox(QStringLiteral("Sütun Bilgisi"), panel);
    auto* cg = new QGridLayout(columns);
    cg->setVerticalSpacing(2);
    const QStringList letters = columnLetters();
    // Box 0 is the bar code's number and boxes 1 to 10 are the texts, so the arrays for texts
    // alone, importCaptions_ and the request's textColumns, are one lower: box 4 goes with
    // importCaptions_[3].
    for (int i = 0; i <= 10; ++i) {
        auto* box = new QComboBox(columns);
        box->setEditable(true);
        box->addItems(letters);
        box->setObjectName(i == 0 ? QStringLiteral("excel_barkod_no") : QStringLiteral("excel_yazi_%1").arg(i));
        importColumns_[static_cast<size_t>(i)] = box;
        const QString caption = labelImportCaption(i) + QStringLiteral(" :");
        cg->addWidget(new QLabel(caption, columns), i, 0);
        cg->addWidget(new QLabel(QStringLiteral("Exceldeki"), columns), i, 1);
        cg->addWidget(box, i, 2);
        cg->addWidget(new QLabel(QStringLiteral("Sütunundan Al"), columns), i, 3);
        if (i > 0) {
            // Empty for now; loadDesign writes the design's caption for the item here, so the user
            // sees which text the column will fill.
            auto* designCaption = new QLabel(columns);
            designCaption->setStyleSheet(QStringLiteral("color: #404080;"));
            importCaptions_[static_cast<size_t>(i - 1)] = designCaption;
            cg->addWidget(designCaption, i, 4);
        }
    }
    // Not editable, unlike the boxes above it, so the import gets one of the listed symbologies.
    importSymbology_ = new QComboBox(columns);
    importSymbology_->setObjectName(QStringLiteral("excel_format"));
    importSymbology_->addItems(platform::barcode::symbologyNames());
    importSymbology_->setCurrentText(QStringLiteral("Code 128"));
    cg->addWidget(new QLabel(QStringLiteral("Barkod Formatı :"), columns), 11, 0);
    cg->addWidget(importSymbology_, 11, 2, 1, 2);
    v->addWidget(columns);

    progressTotal_ = new QLabel(panel);
    progressRow_ = new QLabel(panel);
    progress_ = new QProgressBar(panel);
    // The three progress widgets are hidden from the start; runImport shows them for the time of
    // the import and hides them again on success and on failure.
    progressTotal_->setVisible(false);
    progressRow_->setVisible(false);
    progress_->setVisible(false);
    v->addWidget(progressTotal_);
    v->addWidget(progress_);
    v->addWidget(progressRow_);

    auto* commands = new QHBoxLayout;
    QPushButton* start = button(QStringLiteral("EXCELDEN BİLGİ GİRİŞİNİ BAŞLAT"),
                                QStringLiteral("SpeedButton_excelden_Barkod_girisini_BASLAT"), panel);
    start->setMinimumHeight(40);
    connect(start, &QPushButton::clicked, this, [this] { ui::runReported([this] { runImport(); }); });
    QPushButton* exit = button(QStringLiteral("Çıkış"), QStringLiteral("Button_excel_cikis"), panel);
    connect(exit, &QPushButton::clicked, this, [this] { reject(); });
    commands->addWidget(start, 1);
    commands->addWidget(exit);
    v->addLayout(commands);
    v->addStretch(1);
    return panel;
}

// The first filling waits for the window to be shown. opened_ keeps later shows from resetting the
// record, the design and the tabs.
void Tbar_kart_F::firstShown()
{
    if (!opened_)
        ui::runReported([this] { opening(); });
}

// Fills the card once: finds the asked record, offers the samples, shows record and design,
// applies the paper, and last switches to importing when that was asked. The samples have to come
// before loadRecord and loadDesign, which would otherwise show empty tables.
void Tbar_kart_F::opening()
{
    if (opened_)
        return;
    // Set before the work starts, so an opening that stops half-way or is asked for again while it
    // runs is not started a second time.
    opened_ = true;
    setWindowTitle(ui::programCaption());

    // Numbers below 1 mean that no particular record was asked for; the list then stays on the
    // record it is at.
    if (labelNo_ >= 1)
        list_.locate(QStringLiteral("AUTO_BARBILGI_NO"), {labelNo_});
    design_.first();
    fillDesignChooser();
    pages_->setCurrentIndex(1);
    showTextsPanel();
    number_->setFocus();

    // The sample record of an empty list (never while importing); its design only when the
    // company has none. The program's settings remember that the samples were offered.
    if (!importMode_) {
        db::Table& settings = data_.g_ayar();
        // Without a settings row the samples count as not offered, and there is nowhere to note
        // the offer.
        const bool hasSettings = settings.isActive() && !settings.isEmpty();
        const bool offered =
            hasSettings && settings.fieldByName(core::general_setting_fields::kLabelSamplesAdded).asBoolean();
        // An empty list gets the sample even when it was offered before. With records present and
        // no offer noted, nothing is added and only the note is written, so the offer is settled
        // from then on.
        if (!offered || list_.isEmpty()) {
            if (list_.isEmpty() && !list_.isEditing())
                ui::runReported([this] { addSampleRecord(data_); });
            // addSampleRecord may have added a design along with the record, and the chooser was
            // filled before that.
            fillDesignChooser();
            if (hasSettings)
                ui::runReported([&settings] {
                    if (!settings.isEditing())
                        settings.edit();
                    settings.fieldByName(core::general_setting_fields::kLabelSamplesAdded).setAsBoolean(true);
                    settings.post();
                });
        }
    }
    loadRecord();
    loadDesign();
    // The paper of the design writes its size ("Default" the size last applied, A4's at first).
    applyPaper();
    // showPagePreview inserts a design when there is none, so it is left out in that case and
    // merely opening the card does not create one.
    if (design_.isActive() && !design_.isEmpty())
        showPagePreview();
    checkValidity();
    // Comes last because it shows a message and moves the focus; by then loadDesign has written
    // the captions beside the column boxes.
    if (importMode_)
        enterImportMode();
}

// Refills the list of design names and selects the current design. Called after whatever may add,
// rename or remove a design.
void Tbar_kart_F::fillDesignChooser()
{
    const QString current = design_.isEmpty() ? QString() : design_.fieldByName("DIZAYN_ADI").asString();
    // A second table over the designs: walking through its rows leaves design_ on its own record,
    // which the card is showing.
    db::Table& all = data_.bar_dzyn2();
    all.refresh();
    designs_->clear();
    for (all.first(); !all.eof(); all.next())
        designs_->addItem(all.fieldByName("DIZAYN_ADI").asString());
    // The search is by exact name, so of two designs with the same name the first in the list is
    // selected.
    const int at = designs_->findText(current);
    // A name that is not found selects the first entry, and an empty list gives -1, no selection.
    designs_->setCurrentIndex(at >= 0 ? at : (designs_->count() > 0 ? 0 : -1));
}

// Stores one box of the record side in the current record, opening the edit when needed. It does
// nothing while loading_ is set, so filling the boxes cannot write. The preview is refreshed
// afterwards even when the text was already stored.
void Tbar_kart_F::writeField(const QString& field, const QString& text)
{
    if (loading_ || !list_.isActive())
        return;
    // The edit state changing must not put the stored values back into the boxes being typed in.
    loading_ = true;
    ui::runReported([&] {
        db::Field& f = list_.fieldByName(field);
        // An unchanged text must not open the edit, as saving, printing and closing send all ten
        // texts through here. The return leaves only the lambda, so loading_ is still cleared
        // below.
        if (f.asString() == text)
            return;
        if (!list_.isEditing())
            list_.edit();
        f.setAsString(text);
    });
    loading_ = false;
    refresh();
}

// n runs from 1 to 10. Besides the box's own signal, saveRecord, print, editItem and
// saveBeforeClose call this, so that a text whose box still has the focus is stored as well.
void Tbar_kart_F::writeTextOnExit(int n)
{
    writeField(QStringLiteral("YAZI_METNI_%1").arg(n), texts_[static_cast<size_t>(n - 1)]->text());
}

// Copies the current record into the boxes, or empties them when there is none, and then refreshes
// the preview. It leaves at once while loading_ is set: a state change caused by writeField must
// not replace what is being typed.
void Tbar_kart_F::loadRecord()
{
    if (loading_)
        return;
    loading_ = true;
    // A table without rows still has a current row while a new one is being entered, so the edit
    // state counts too. The same test decides about the design in loadDesign, refresh and
    // showPaperSize.
    const bool has = list_.isActive() && (!list_.isEmpty() || list_.isEditing());
    auto text = [&](const QString& name) { return has ? list_.fieldByName(name).asString() : QString(); };
    number_->setText(text(QStringLiteral("Numarasi")));
    symbology_->setCurrentText(text(QStringLiteral("Formati")));
    group_->setCurrentText(text(QStringLiteral("Grubu")));
    for (int n = 1; n <= 10; ++n)
        texts_[static_cast<size_t>(n - 1)]->setText(text(QStringLiteral("YAZI_METNI_%1").arg(n)));
    // Another record takes the labels off the page preview.
    const qint64 key = has ? list_.fieldByName("AUTO_BARBILGI_NO").asInteger() : -1;
    // -1 stands for no record. An equal key means the same record was loaded again, for instance
    // after a change of state, and the labels on the page preview may stay.
    if (key != shownKey_)
        pagePreview_->clearLabels();
    shownKey_ = key;
    loading_ = false;
    refresh();
}

// Shows the current design in its boxes, shows or hides the text rows by their ticks, and fills
// the captions of the import panel. With rebuildPreview false the label preview keeps its picture
// and only the paper group is brought up to date.
void Tbar_kart_F::loadDesign(bool rebuildPreview)
{
    if (loading_)
        return;
    loading_ = true;
    const bool has = design_.isActive() && (!design_.isEmpty() || design_.isEditing());
    // Without a design f is null: ticks are cleared and texts emptied. Numbers are written in
    // numberText's form, the one designEdited compares with.
    for (const auto& box : designBoxes_) {
        const db::Field* f = has ? &design_.fieldByName(box->field) : nullptr;
        if (box->tick)
            box->tick->setChecked(f && f->asBoolean());
        else
            box->setText(!f ? QString() : box->number ? numberText(*f) : f->asString());
    }
    numberFont_->setVisible(!(has && design_.fieldByName("Barkod_No_Yazsin").asBoolean()));
    // The record's text and the settings button of each row show while its item is switched on.
    for (int n = 1; n <= 10; ++n) {
        // Switching an item off hides its text box without emptying it. The record's text stays
        // stored and is there again when the item is switched on.
        const bool on = has && design_.fieldByName(QStringLiteral("Yazi_Ekle_%1").arg(n)).asBoolean();
        const QString caption =
            has ? design_.fieldByName(QStringLiteral("Yazi_%1_Tanim").arg(n)).asString() : QString();
        texts_[static_cast<size_t>(n - 1)]->setVisible(on);
        settingsButtons_[static_cast<size_t>(n - 1)]->setVisible(on);
        importCaptions_[static_cast<size_t>(n - 1)]->setText(caption);
    }
    loading_ = false;
    // refresh includes showPaperSize, so the paper group is brought up to date on both ways.
    if (rebuildPreview)
        refresh();
    else
        showPaperSize();
}

// Reloads the named text boxes alone and leaves the others, which may hold text not yet stored.
// applyPaper calls this in the middle of designEdited's loop, where a full loadDesign would
// overwrite boxes the loop has still to read.
void Tbar_kart_F::showDesignFields(const QStringList& fields)
{
    if (!design_.isActive())
        return;
    // The flag is put back as it was found, not cleared, so a call made during a load would not
    // end that load's protection.
    const bool wasLoading = loading_;
    loading_ = true;
    for (const auto& box : designBoxes_)
        if (!box->tick && fields.contains(box->field)) {
            const db::Field& f = design_.fieldByName(box->field);
            box->setText(box->number ? numberText(f) : f.asString());
        }
    loading_ = wasLoading;
}

// The common handler of the design boxes, also run before a dropped item is stored and before the
// design is saved. Box and field are compared and the edit is opened at the first difference. A
// single loadDesign at the end brings boxes, rows and preview in line with the table.
void Tbar_kart_F::designEdited()
{
    if (loading_ || !design_.isActive())
        return;
    bool changed = false;
    ui::runReported([&] {
        for (const auto& box : designBoxes_) {
            db::Field& f = design_.fieldByName(box->field);
            if (box->tick) {
                if (f.asBoolean() == box->tick->isChecked())
                    continue;
                if (!design_.isEditing())
                    design_.edit();
                f.setAsBoolean(box->tick->isChecked());
                changed = true;
                continue;
            }
            // Read before edit() is called further down: the change of state is connected to
            // loadDesign, which could reload the box first.
            const QString text = box->text().trimmed();
            // The comparison is between texts as shown. With 12.5 stored the box reads "12,5";
            // typing "12.5" counts as a change, stores the same number, and the reload shows the
            // comma again.
            const QString stored = box->number ? numberText(f) : f.asString();
            if (text == stored)
                continue;
            if (!design_.isEditing())
                design_.edit();
            if (box->number) {
                bool ok = false;
                // Comma and point both serve as the decimal mark: "12,5" is read as 12.5. A
                // thousands mark is not understood, since "1.234,5" becomes "1.234.5" and is
                // refused.
                const double value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
                // Asked before ok, because an empty text does not convert either. Here it means no
                // value, so the field becomes null and no warning appears.
                if (text.isEmpty())
                    f.clear();
                else if (!ok) {
                    ui::messages().warning(QStringLiteral("UYARI"),
                                           QStringLiteral("'%1' geçerli bir sayı değil.").arg(text));
                    // The refused text is replaced by the stored one, so the warning does not come
                    // back at the next pass; the loop then goes on with the remaining boxes.
                    box->setText(stored);
                    continue;
                } else
                    f.setAsFloat(value);
            } else {
                f.setAsString(text);
            }
            // The paper's name must already be in the field, as applyPaper works on design_. The
            // size boxes come later in designBoxes_, and applyPaper reloads them, so the loop does
            // not write their earlier text over the new size.
            if (box->field == QLatin1String("Kagit_Boyutu"))
                applyPaper();
            changed = true;
        }
    });
    if (changed)
        loadDesign();
}

// Rebuilds the label preview from the design table and the record's boxes, and the look of the
// paper group with it. The page preview is not rebuilt here; it is only cleared when there is no
// design to lay labels out by.
void Tbar_kart_F::refresh()
{
    const bool hasDesign = design_.isActive() && (!design_.isEmpty() || design_.isEditing());
    if (!hasDesign) {
        preview_->setContent(Design{}, LabelRecord{});
        pagePreview_->clearLabels();
        return;
    }
    showPaperSize();
    preview_->setContent(readPreviewDesign(design_), shownRecord());
}

void Tbar_kart_F::showPaperSize()
{
    const bool hasDesign = design_.isActive() && (!design_.isEmpty() || design_.isEditing());
    const QString paper = hasDesign ? design_.fieldByName("Kagit_Boyutu").asString() : QString();
    // The paper's own size can be typed only for a paper that is not one of the standard names:
    // then the group is light yellow with white boxes, otherwise locked in the buttons' colour.
    const bool ownSize = hasDesign && !isStandardPaper(paper);
    const QColor face = QApplication::palette().color(QPalette::Button);
    QPalette group = paperSizeGroup_->palette();
    group.setColor(QPalette::Window, ownSize ? platform::colors::fromTColor(kOwnPaperColor) : face);
    // Without this the group would not paint its background in the palette's window colour, and
    // the yellow would not show.
    paperSizeGroup_->setAutoFillBackground(true);
    paperSizeGroup_->setPalette(group);
    paperSizeGroup_->setEnabled(ownSize);
    paperName_->setText(paper);
    for (const auto& box : designBoxes_)
        if (box->field == QLatin1String("KAGIT_ENI") || box->field == QLatin1String("KAGIT_BOYU")) {
            QPalette edit = box->edit->palette();
            edit.setColor(QPalette::Base, ownSize ? QColor(Qt::white) : face);
            box->edit->setPalette(edit);
            box->edit->setEnabled(ownSize);
        }
}

// Carries out the choice of paper for the current design: applyPaperChoice works on the fields,
// then the size boxes and the group's look follow. lastPaper_ is handed along from one call to the
// next, for the paper "Default". Nothing happens without a current design row.
void Tbar_kart_F::applyPaper()
{
    if (!design_.isActive() || (design_.isEmpty() && !design_.isEditing()))
        return;
    applyPaperChoice(design_, lastPaper_);
    // The paper's size the choice wrote is what its boxes show now, never their earlier text
    // written back over it.
    showDesignFields({QStringLiteral("KAGIT_ENI"), QStringLiteral("KAGIT_BOYU")});
    showPaperSize();
}

// Takes the record from the boxes and not from the table, so the preview follows typing that has
// not been stored yet. print reads the table instead, after the texts have been written to it.
LabelRecord Tbar_kart_F::shownRecord() const
{
    LabelRecord r;
    r.number = number_->text();
    r.symbology = symbology_->currentText();
    for (int n = 1; n <= 10; ++n)
        r.texts[static_cast<size_t>(n - 1)] = texts_[static_cast<size_t>(n - 1)]->text();
    return r;
}

void Tbar_kart_F::showTextsPanel()
{
    // The tab buttons are checkable without being in a group, so a click on the open one unchecks
    // it. Setting both buttons here puts that right and unchecks the other one.
    panels_->setCurrentIndex(0);
    textsTab_->setChecked(true);
    designTab_->setChecked(false);
}

void Tbar_kart_F::showDesignPanel()
{
    panels_->setCurrentIndex(1);
    textsTab_->setChecked(false);
    designTab_->setChecked(true);
    // Starts the hints' sequence from its first tick; starting a running timer begins its interval
    // anew.
    hintTicks_ = 0;
    hintTimer_.start();
}

void Tbar_kart_F::previewRightClicked(int item)
{
    // Item 0 is the bar code, whose settings are on the third tab of the design panel. The other
    // items have a dialog of their own, which opens over the texts panel.
    if (item == 0) {
        showDesignPanel();
        pages_->setCurrentIndex(2);
        return;
    }
    showTextsPanel();
    editItem(item);
}

// One step of the hints, every 200 ms. Ticks 1 to 19 (3.8 s) slide the drag hint 3 pixels up and
// left each, from (70, 98) to (13, 41). Ticks 20 to 32 lower the click hint from y 3 to 42. Tick
// 33 hides both, puts them back to their starting places and stops the timer.
void Tbar_kart_F::hintTick()
{
    ++hintTicks_;
    if (hintTicks_ <= 19) {
        dragHint_->show();
        // The hints lie outside the layout, so they are raised to be drawn over the preview.
        dragHint_->raise();
        dragHint_->move(dragHint_->pos() - QPoint(3, 3));
    } else if (hintTicks_ <= 32) {
        dragHint_->hide();
        clickHint_->show();
        clickHint_->raise();
        clickHint_->move(clickHint_->pos() + QPoint(0, 3));
    } else {
        dragHint_->hide();
        clickHint_->hide();
        dragHint_->move(70, 98);
        clickHint_->move(83, 3);
        hintTimer_.stop();
    }
}

// Rests on the texts box being the first page added to panels_.
bool Tbar_kart_F::textsPanelShown() const
{
    return panels_->currentIndex() == 0;
}

// Lays the current label out on the page preview, which is filled nowhere else in this class;
// other handlers clear it when number, symbology or record changes, and it stays empty until this
// runs again.
void Tbar_kart_F::showPagePreview()
{
    // With no design at all, one is inserted and posted first, so there is a layout to show, and
    // the chooser and the boxes are filled from it.
    if (design_.isActive() && design_.isEmpty() && !design_.isEditing()) {
        design_.insert();
        design_.post();
        fillDesignChooser();
        loadDesign();
    }
    refresh();
    if (design_.isActive() && (!design_.isEmpty() || design_.isEditing()))
        pagePreview_->setContent(readPreviewDesign(design_), shownRecord());
}

// Starts or stops the blinking warning. The number is taken as it stands in its box and the
// symbology as it is stored. An empty list has nothing to judge and stops the warning.
void Tbar_kart_F::checkValidity()
{
    const bool has = list_.isActive() && !list_.isEmpty();
    const QString number = number_->text();
    const QString symbology = has ? list_.fieldByName("Formati").asString() : QString();
    if (has && !platform::barcode::isValid(symbology, number)) {
        // Starting a running timer would begin its interval again, so repeated checks of a bad
        // number would delay the next blink.
        if (!blink_.isActive())
            blink_.start();
        return;
    }
    blink_.stop();
    // Reset so that the next blinking begins by showing the text: blinkTick turns the flag round
    // before it uses it.
    warningShown_ = false;
    warning_->setVisible(false);
}

void Tbar_kart_F::blinkTick()
{
    // The last record may go while the timer is running; the text is then hidden until
    // checkValidity stops the timer.
    if (!list_.isActive() || list_.isEmpty()) {
        warning_->setVisible(false);
        return;
    }
    warningShown_ = !warningShown_;
    warning_->setVisible(warningShown_);
}

void Tbar_kart_F::newRecord()
{
    // The sample may bring a design with it, which is why the chooser is refilled as well. While
    // importing, an empty list gets a plain new row, as sample data has no place among imported
    // records.
    if (list_.isEmpty() && !list_.isEditing() && !importMode_) {
        // An empty list starts with the sample record.
        addSampleRecord(data_);
        fillDesignChooser();
        loadRecord();
        checkValidity();
        return;
    }
    list_.insert();
    loadRecord();
    number_->setFocus();
}

// The texts go first, because storing a changed one may open the edit that is then posted. When
// nothing differs from the record, no edit is open and nothing is posted.
void Tbar_kart_F::saveRecord()
{
    for (int n = 1; n <= 10; ++n)
        writeTextOnExit(n);
    if (list_.isEditing())
        list_.post();
    checkValidity();
}

void Tbar_kart_F::cancelRecord()
{
    if (list_.isEditing())
        list_.cancel();
    // Needed even when no edit was open: a text typed but not yet stored exists in its box alone,
    // and reloading is what removes it.
    loadRecord();
    checkValidity();
}

void Tbar_kart_F::deleteRecord()
{
    // A pending edit has to end before the delete. If it was the first row of an empty list, the
    // cancel leaves no record and the next test returns.
    if (list_.isEditing())
        list_.cancel();
    if (list_.isEmpty())
        return;
    list_.remove();
    loadRecord();
    checkValidity();
}

// Looks a record up in a dialog over a separate search table and then moves the card's list to it.
// Browsing in the dialog therefore does not scroll the card, and a cancelled search leaves the
// card on its record.
void Tbar_kart_F::findRecord()
{
    {
        // The inner block ends the dialog, and its data source on the search table with it, before
        // the card is reloaded.
        Tarama_F dialog(data_, this);
        db::Table& view = data_.bar_bilgi_arama();
        view.refresh();
        // Opens the search grid on the record the card is showing.
        if (!list_.isEmpty())
            view.locate(QStringLiteral("AUTO_BARBILGI_NO"), {list_.fieldByName("AUTO_BARBILGI_NO").value()});
        // When set, searchRunner takes the place of the modal loop and handles the dialog itself;
        // findDesign uses the same hook.
        if (searchRunner)
            searchRunner(dialog);
        else
            dialog.exec();
        if (dialog.chosen() && !view.isEmpty()) {
            // Typed changes are posted before the list leaves the record, so moving to the found
            // one does not lose them.
            if (list_.isEditing())
                list_.post();
            // The key carries the choice over, not the number, so records with the same number are
            // told apart.
            list_.locate(QStringLiteral("AUTO_BARBILGI_NO"), {view.fieldByName("AUTO_BARBILGI_NO").value()});
        }
    }
    loadRecord();
    checkValidity();
}

// The same course as findRecord, for designs. The search table is the one fillDesignChooser walks
// through, so it is refreshed and set on the current design before the dialog opens.
void Tbar_kart_F::findDesign()
{
    db::Table& view = data_.bar_dzyn2();
    view.refresh();
    if (!design_.isEmpty())
        view.locate(QStringLiteral("AUTO_BARDZYN_NO"), {design_.fieldByName("AUTO_BARDZYN_NO").value()});
    Tdzyn_ara_F dialog(data_, this);
    if (searchRunner)
        searchRunner(dialog);
    else
        dialog.exec();
    if (!dialog.chosen() || view.isEmpty())
        return;
    // The current design is stored before moving away. The return above comes first, so a
    // cancelled search leaves an open edit open.
    if (design_.isEditing())
        design_.post();
    design_.locate(QStringLiteral("AUTO_BARDZYN_NO"), {view.fieldByName("AUTO_BARDZYN_NO").value()});
    designs_->setCurrentText(design_.fieldByName("DIZAYN_ADI").asString());
    loadDesign();
}

// Moves to the design picked in the chooser. Pending changes of the former design are posted
// first, and the page preview is rebuilt at once with the new layout.
void Tbar_kart_F::chooseDesign(const QString& name)
{
    if (design_.isEditing())
        design_.post();
    locateDesignName(design_, name);
    loadDesign();
    showPagePreview();
}

// Changes of the design shown are stored before the new row is begun. The new one is not stored
// yet: it becomes a design with saveDesign or another step that posts it, and cancelDesign drops
// it.
void Tbar_kart_F::newDesign()
{
    if (design_.isEditing())
        design_.post();
    design_.insert();
    loadDesign();
}

void Tbar_kart_F::saveDesign()
{
    // Takes in a box that still has the focus; it may also be what opens the edit that is posted
    // next.
    designEdited();
    if (design_.isEditing())
        design_.post();
    // The name may have changed or be new, so the chooser is read again, after the post because it
    // lists stored rows.
    fillDesignChooser();
    loadDesign();
}

void Tbar_kart_F::cancelDesign()
{
    if (design_.isEditing())
        design_.cancel();
    loadDesign();
}

// A pending edit is cancelled first, and a table left without rows ends the work. After the
// delete, the chooser is refilled and the boxes show the row the table now stands on.
void Tbar_kart_F::deleteDesign()
{
    if (design_.isEditing())
        design_.cancel();
    if (design_.isEmpty())
        return;
    design_.remove();
    fillDesignChooser();
    loadDesign();
}

QString Tbar_kart_F::paperGuidance()
{
    return QStringLiteral(
        "Normal Kağıt Boyutu İçin: \"A4\" seçiniz..\rÖzel Kağıt Boyutu İçin: \"Custom\" seçiniz..\r"
        "Mevcut Kağıda Baskı İçin: \"Default\" seçiniz..\rEbadını Bildiğiniz farklı bir Kağıtsa "
        "listeden seçiniz..\rYazıcınızın desteklediği farklı isimde bir kağıtsa listeye yazabilirsiniz..");
}

// Lets the user choose the font of the text under the bar code. Values the design does not hold
// are taken from ItemFont's defaults for the dialog, and a confirmed choice is posted at once.
void Tbar_kart_F::editNumberFont()
{
    if (design_.isEmpty() && !design_.isEditing())
        return;
    // A design still being entered is stored and opened again, so its row exists while the dialog
    // is up.
    if (design_.state() == db::DataSetState::Insert) {
        design_.post();
        design_.edit();
    }
    ItemFont current;
    if (!design_.fieldByName("BAR_F_COLOR").asString().isEmpty()) {
        const QColor c = platform::colors::fromTColorText(design_.fieldByName("BAR_F_COLOR").asString());
        if (c.isValid())
            current.color = c;
    }
    if (!design_.fieldByName("BAR_F_NAME").asString().isEmpty())
        current.family = design_.fieldByName("BAR_F_NAME").asString();
    // The stored size may have a fraction and ItemFont takes whole ones: 9.5 is offered as 10.
    if (!design_.fieldByName("BAR_F_SIZE").isNull())
        current.size = int(std::lround(design_.fieldByName("BAR_F_SIZE").asFloat()));
    current.bold = design_.fieldByName("BAR_F_BOLD").asBoolean();
    current.italic = design_.fieldByName("BAR_F_ITALIC").asBoolean();
    current.underline = design_.fieldByName("BAR_F_UNDERLINE").asBoolean();
    current.strikeOut = design_.fieldByName("BAR_F_STRIKEOUT").asBoolean();
    std::optional<ItemFont> chosen;
    // When set, chooseFont answers instead of the dialog. Either way an empty result means
    // cancelled.
    if (chooseFont) {
        chosen = chooseFont(current);
    } else {
        chosen = askItemFont(current, this);
    }
    if (chosen) {
        if (!design_.isEditing())
            design_.edit();
        design_.fieldByName("BAR_F_COLOR").setAsString(QString::number(platform::colors::toTColor(chosen->color)));
        design_.fieldByName("BAR_F_NAME").setAsString(chosen->family);
        design_.fieldByName("BAR_F_SIZE").setAsFloat(chosen->size);
        design_.fieldByName("BAR_F_BOLD").setAsBoolean(chosen->bold);
        design_.fieldByName("BAR_F_ITALIC").setAsBoolean(chosen->italic);
        design_.fieldByName("BAR_F_UNDERLINE").setAsBoolean(chosen->underline);
        design_.fieldByName("BAR_F_STRIKEOUT").setAsBoolean(chosen->strikeOut);
        design_.post();
    }
    // Confirmed or not, the design is left in edit as changed.
    if (!design_.isEditing())
        design_.edit();
    // The margin gets its own value back, so no data differs. The row stays in edit afterwards,
    // and saveDesign, chooseDesign, print or closing will post it.
    db::Field& margin = design_.fieldByName("BARKOD_SOL_MARGIN");
    margin.setValue(margin.value());
    loadDesign();
}

// Puts the bar code's place, angle, size, margins and font back to fixed values after asking.
// Nothing is posted: the design stays in edit, so cancelling the design takes the values back and
// saving it keeps them. The ten texts and the page settings are not touched.
void Tbar_kart_F::restoreBarcodeDefaults()
{
    if (ui::messages().question(QStringLiteral("Onayla"),
                                QStringLiteral("Barkodun Default Dizayn Değerleri Yüklenecek. Devam Edilsin Mi?"),
                                ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    // With no current design there is no row to write the values to.
    if (design_.isEmpty() && !design_.isEditing())
        return;
    if (!design_.isEditing())
        design_.edit();
    const auto set = [this](const char* name, const QVariant& v) {
        design_.fieldByName(QLatin1String(name)).setValue(v);
    };
    set("BARKOD_UST_MESAFE", 0);
    set("BARKOD_SOL_MESAFE", 0);
    set("BARKOD_ACI", 0);
    set("BAR_BOYU", 45);
    set("BAR_KALINLIGI", 10);
    set("BAR_CIZGILERINI_GOSTERME", false);
    for (const char* m : {"BARKOD_SOL_MARGIN", "BARKOD_UST_MARGIN", "BARKOD_SAG_MARGIN", "BARKOD_ALT_MARGIN"})
        set(m, 5);
    set("BAR_F_COLOR", QStringLiteral("-16777208"));
    set("BAR_F_NAME", QStringLiteral("Tahoma"));
    set("BAR_F_SIZE", 8);
    for (const char* f : {"BAR_F_BOLD", "BAR_F_ITALIC", "BAR_F_UNDERLINE", "BAR_F_STRIKEOUT"})
        set(f, false);
    // The boxes show the defaults; the preview keeps the symbol as it was until it is rebuilt.
    loadDesign(false);
}

// Brings the tables up to date and opens the range dialog for the current record. The texts are
// written before the record is read, as readRecord takes them from the table. The design is posted
// before the dialog looks it up by name.
void Tbar_kart_F::print()
{
    for (int n = 1; n <= 10; ++n)
        writeTextOnExit(n);
    if (design_.isEditing())
        design_.post();
    // The dialog needs a design to lay the labels out by, so an empty table gets one first.
    if (design_.isEmpty()) {
        design_.insert();
        design_.post();
    }
    // Without a current record the dialog gets an empty one. A record still in edit is read with
    // its unsaved values and is not posted here.
    LabelRecord record;
    if (!list_.isEmpty() || list_.isEditing())
        record = readRecord(list_);
    Tkactan_kaca_F dialog(data_, {record}, false, this);
    const double ppi = preview_->ppi();
    // The width in pixels is divided by the pixels per inch and multiplied by the 25.4 mm of an
    // inch: 192 pixels at 96 per inch are 50.8 mm.
    dialog.setCardSymbolWidthMm(previewSymbolPx(readPreviewDesign(design_), record, ppi).width() * 25.4 / ppi);
    // The dialog's chooser is set to the card's design by name; a name it does not list leaves the
    // dialog's own selection.
    const int chosen = dialog.designChooser()->findText(design_.fieldByName("DIZAYN_ADI").asString());
    if (chosen >= 0)
        dialog.designChooser()->setCurrentIndex(chosen);
    // rangeRunner stands in for the modal loop in the way searchRunner does for the searches.
    if (rangeRunner)
        rangeRunner(dialog);
    else
        dialog.exec();
    pages_->setCurrentIndex(2);
}

void Tbar_kart_F::showHelp()
{
    Tdizayn_yardimi_F help(this);
    help.exec();
}

// Opens the settings dialog of text n. The dialog edits the same table rows as the card, so the
// card stores its own text beforehand and reloads both the record and the design afterwards.
void Tbar_kart_F::editItem(int n)
{
    // The dialog reads the text from the table, so what was just typed has to be there before it
    // opens.
    writeTextOnExit(n);
    // The row must exist before its text is edited in the dialog.
    if (list_.state() == db::DataSetState::Insert) {
        list_.post();
        list_.edit();
    }
    {
        Tbar_dzyn_detay_F dialog(data_, n, this);
        if (itemRunner)
            itemRunner(dialog);
        else
            dialog.exec();
    }
    loadRecord();
    loadDesign();
}

// Switches the card over to the import panel, from its button or at the end of opening. From here
// on newRecord adds no sample. The card has no step back to the working area: the panel is left by
// a finished import or by closing.
void Tbar_kart_F::enterImportMode()
{
    importMode_ = true;
    ui::messages().information(
        QStringLiteral("KISA BİR BİLGİLENDİRME !"),
        QStringLiteral(
            "Öncelikle, Bilgi Alınacak Excel Dosyasında Tek Sayfa (Sadece Sayfa1) Olmalıdır.\r\rExcelden bilgi "
            "aldırılabilmesi için, Başlangıç ve Bitiş satırları arası;\r\r-Satırlar (Kayıtlar) alt alta "
            "olmalıdır.\r-Satırlar arasında boş satırlar veya başlıklar olmamalıdır.)"));
    if (auto* stack = qobject_cast<QStackedWidget*>(importPanel_->property("stack").value<QObject*>()))
        stack->setCurrentWidget(importPanel_);
    commandBar_->setVisible(false);
    firstRow_->setFocus();
}

// Checks the row limits, lets the user pick the file, opens it, writes its rows as records and
// closes the card. Each stop before the import returns to the panel with the boxes as they were,
// so the user can correct them and start again.
void Tbar_kart_F::runImport()
{
    // Pending design changes are stored before the import starts adding records.
    if (design_.isEditing())
        design_.post();
    // Reads a row number. An empty box and a text that is not a whole number get different
    // messages, but both put the focus on the box and give nullopt, on which runImport returns.
    auto rowOf = [](QComboBox* box, const QString& missing) -> std::optional<int> {
        const QString text = box->currentText().trimmed();
        if (text.isEmpty()) {
            ui::messages().warning(QStringLiteral("UYARI"), missing);
            box->setFocus();
            return std::nullopt;
        }
        bool ok = false;
        const int row = text.toInt(&ok);
        if (!ok) {
            ui::messages().error(QStringLiteral("HATA"), QStringLiteral("'%1' geçerli bir tam sayı değil.").arg(text));
            box->setFocus();
            return std::nullopt;
        }
        return row;
    };
    const auto first =
        rowOf(firstRow_, QStringLiteral("Excel Dosyasındaki Kayıt Başlangıcı Satırını Belirtmeniz Gerekir!"));
    if (!first)
        return;
    const auto last = rowOf(lastRow_, QStringLiteral("Excel Dosyasındaki Kayıt Bitiş Satırını Belirtmeniz Gerekir!"));
    if (!last)
        return;
    ui::messages().information(QStringLiteral("Bilgi"),
                               QStringLiteral("Barkod Girişinin Yapılacağı Excel Dosyasını Seçiniz.."));
    // When set, chooseFile supplies the path without a dialog. An empty path means that no file
    // was chosen.
    const QString path = chooseFile ? chooseFile()
                                    : ui::chooseFileToOpen(this, QStringLiteral("ExceldenGiris"),
                                                           QStringLiteral("Excelden Giriş Yapılacak Dosyayı Seçiniz.."),
                                                           QStringLiteral("Excel dosyaları (*.xls *.xlsx *.csv)"));
    if (path.isEmpty())
        return;
    // Read through once here (a file that cannot be read is told before any row is written), then
    // row by row as the rows are written.
    std::unique_ptr<platform::SpreadsheetRowReader> sheet;
    try {
        // An unreadable file is reported with the exception's own text, and the return comes
        // before anything is written or the progress is shown.
        sheet = platform::openSpreadsheetRows(path);
    } catch (const platform::SpreadsheetError& e) {
        ui::messages().error(QStringLiteral("HATA"), QString::fromUtf8(e.what()));
        return;
    }
    LabelImport request;
    request.firstRow = *first;
    request.lastRow = *last;
    request.numberColumn = importColumns_[0]->currentText().trimmed();
    request.symbology = importSymbology_->currentText();
    // The first import box is the number's, so the texts are read one further on: textColumns[0]
    // comes from importColumns_[1] and textColumns[9] from importColumns_[10].
    for (size_t i = 0; i < 10; ++i)
        request.textColumns[i] = importColumns_[i + 1]->currentText().trimmed();

    // Both end rows count: from row 2 to row 11 there are 11 - 2 + 1 = 10 records. An end before
    // the start would give a negative count, which is shown as 0.
    const int total = std::max(0, importEndRow(*sheet, request) - *first + 1);
    progressTotal_->setText(QStringLiteral("Toplam %1 Kayıt Alınacak").arg(total));
    // A progress bar whose range is 0 to 0 shows an endless busy mark, so the upper end is at
    // least 1.
    progress_->setRange(0, std::max(1, total));
    progress_->setValue(0);
    progressRow_->setText(QStringLiteral("0. Kayıt İşleniyor.."));
    progressTotal_->setVisible(true);
    progress_->setVisible(true);
    progressRow_->setVisible(true);
    LabelImportNotes notes;
    try {
        importLabelRows(
            data_, *sheet, request,
            [this](int n) {
                progress_->setValue(n);
                progressRow_->setText(QStringLiteral("%1. Kayıt İşleniyor..").arg(n));
            },
            &notes);
    } catch (...) {
        progress_->setVisible(false);
        progressTotal_->setVisible(false);
        progressRow_->setVisible(false);
        throw;
    }
    progress_->setVisible(false);
    progressTotal_->setVisible(false);
    progressRow_->setVisible(false);
    // Notes do not undo the import: they are shown once the rows are in, and the card closes
    // afterwards as it does without them.
    if (!notes.isEmpty())
        ui::messages().warning(QStringLiteral("UYARI"), notes.text());
    accept();
}

// Stores the pending record and design on the way out, so leaving by Escape keeps changes as well.
// It has no path that returns false, so it does not hold the window open.
bool Tbar_kart_F::saveBeforeClose()
{
    // Closing keeps what was typed: the record, then the design.
    importMode_ = false;
    // No further blink is wanted while the posts below change the tables.
    blink_.stop();
    ui::runReported([this] {
        for (int n = 1; n <= 10; ++n)
            writeTextOnExit(n);
        if (list_.isEditing())
            list_.post();
        if (design_.isEditing())
            design_.post();
    });
    return true;
}

// --- search dialogs -------------------------------------------------------------------------

LabelSearchDialog::LabelSearchDialog(db::Table& view, const QString& field, const QString& header,
                                     const QString& prompt, const QString& okText, const QString& cancelText,
                                     QWidget* parent)
    : ui::Screen(parent), view_(view), field_(field), source_(std::make_unique<db::DataSource>(&view))
{
    // Shared frame of the two searches. Typing moves the view's cursor to the matching row; Enter,
    // a double click or the first button marks the search as chosen. The caller then reads the
    // result from the row the view stands on, so nothing may move the view in between.
    setWindowTitle(ui::programCaption());
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(header, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    v->addWidget(title);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(prompt, this));
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("Edit_ara"));
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& t) { typed(t); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { choose(); });
    row->addWidget(search_, 1);
    v->addLayout(row);
    grid_ = new ui::DbGrid(this);
    grid_->setEditable(false);
    grid_->setRowSelect(true);
    // The grid follows the view through this source, which is how a locate in typed shows up as
    // the selected row.
    grid_->setDataSource(source_.get());
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { choose(); });
    v->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = button(okText, QStringLiteral("Button_tamam"), this);
    connect(ok, &QPushButton::clicked, this, [this] { choose(); });
    auto* cancel = button(cancelText, QStringLiteral("Button_iptal"), this);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    resize(640, 420);
    search_->setFocus();
}

LabelSearchDialog::~LabelSearchDialog() = default;

void LabelSearchDialog::typed(const QString& text)
{
    // The whole typed text, exactly; the grid stays where it was when nothing matches.
    view_.locate(field_, {text});
    // Keeps the cursor in the search box, so the user can go on typing after the grid has moved.
    search_->setFocus();
}

// chosen_ is kept apart from the dialog's result because the callers do not look at what exec
// returns, and a searchRunner gives nothing back to them.
void LabelSearchDialog::choose()
{
    chosen_ = true;
    accept();
}

Tarama_F::Tarama_F(core::TData& data, QWidget* parent)
    : LabelSearchDialog(data.bar_bilgi_arama(), QStringLiteral("Numarasi"), QStringLiteral("Barkod Arama Formu"),
                        QStringLiteral("Aranacak Barkod No :"), QStringLiteral("TAMAM"), QStringLiteral("İ&PTAL"),
                        parent)
{
    setObjectName(QStringLiteral("Tarama_F"));
    // The base class has already bound the grid to the search table; the columns are what this
    // search adds. Numbers are searched in Numarasi, and the texts are shown to tell similar
    // records apart.
    grid()->setColumns({{QStringLiteral("Numarasi"), QStringLiteral("BARKOD NUMARASI"), 160},
                        {QStringLiteral("Grubu"), QStringLiteral("GRUBU"), 50},
                        {QStringLiteral("YAZI_METNI_1"), QStringLiteral("YAZI_1"), 110},
                        {QStringLiteral("YAZI_METNI_2"), QStringLiteral("YAZI_2"), 110},
                        {QStringLiteral("YAZI_METNI_3"), QStringLiteral("YAZI_3"), 90},
                        {QStringLiteral("Formati"), QStringLiteral("FORMATI"), 90}});
}

Tdzyn_ara_F::Tdzyn_ara_F(core::TData& data, QWidget* parent)
    : LabelSearchDialog(data.bar_dzyn2(), QStringLiteral("DIZAYN_ADI"), QStringLiteral("Dizayn Arama"),
                        QStringLiteral("Aranacak Dizayn Adı :"), QStringLiteral("&TAMAM"), QStringLiteral("İ&PTAL"),
                        parent)
{
    setObjectName(QStringLiteral("Tdzyn_ara_F"));
    // The label counts across and down are listed beside the name, so designs with similar names
    // can be told apart by their layout.
    grid()->setColumns({{QStringLiteral("DIZAYN_ADI"), QStringLiteral("DIZAYN ADI"), 220},
                        {QStringLiteral("Syf_Etiket_Sayisi_Yatayda"), QStringLiteral("E.SAYISI-YATAYDA"), 120},
                        {QStringLiteral("Syf_Etiket_Sayisi_Dikeyde"), QStringLiteral("E.SAYISI-DİKEYDE"), 120}});
}

// --- text item dialog ----------------------------------------------------------------------

Tbar_dzyn_detay_F::Tbar_dzyn_detay_F(core::TData& data, int item, QWidget* parent)
    : ui::Screen(parent), data_(data), item_(item)
{
    // Edits one text item across two tables: the text itself belongs to the record in bar_bilgi,
    // while place, overflow, alignment and font belong to the design in bar_dzyn. Changes go into
    // the tables' open edits as they are made; save posts both and cancel drops both.
    setObjectName(QStringLiteral("bar_dzyn_detay_F"));
    setWindowTitle(ui::programCaption());
    auto* v = new QVBoxLayout(this);
    auto* textGroup = new QGroupBox(QStringLiteral(" Yazı Bilgisi"), this);
    auto* tg = new QHBoxLayout(textGroup);
    text_ = new QLineEdit(textGroup);
    text_->setObjectName(QStringLiteral("DBEdit_yazi"));
    text_->setMaxLength(255);
    // The text is written with each keystroke, whereas the distances below wait until their box is
    // left, since half a number need not be a valid one.
    connect(text_, &QLineEdit::textEdited, this,
            [this](const QString& t) { write(data_.bar_bilgi(), QStringLiteral("YAZI_METNI_%1").arg(item_), t); });
    auto* font = button(QStringLiteral("Font"), QStringLiteral("oxButton16"), textGroup);
    connect(font, &QPushButton::clicked, this, [this] { ui::runReported([this] { editFont(); }); });
    tg->addWidget(new QLabel(QStringLiteral("Eklenecek Yazı :"), textGroup));
    tg->addWidget(text_, 1);
    tg->addWidget(font);
    v->addWidget(textGroup);

    auto* placeGroup = new QGroupBox(QStringLiteral("Yazının Barkod Etiketindeki Yeri"), this);
    auto* pg = new QGridLayout(placeGroup);
    auto numberEdit = [this, placeGroup](const QString& field) {
        auto* e = new QLineEdit(placeGroup);
        e->setObjectName(field);
        e->setMaximumWidth(80);
        // Three outcomes: an empty box passes an invalid QVariant, which write turns into null;
        // "12,5" is stored as 12.5; and a text that is not a number is replaced by the stored
        // value through load.
        connect(e, &QLineEdit::editingFinished, this, [this, e, field] {
            const QString text = e->text().trimmed();
            bool ok = false;
            const double mm = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (text.isEmpty())
                write(data_.bar_dzyn(), field, QVariant());
            else if (ok)
                write(data_.bar_dzyn(), field, mm);
            else
                load();
        });
        return e;
    };
    left_ = numberEdit(QStringLiteral("SOL_%1").arg(item));
    top_ = numberEdit(QStringLiteral("UST_%1").arg(item));
    pg->addWidget(new QLabel(QStringLiteral("Sol Mesafe:"), placeGroup), 0, 0);
    pg->addWidget(left_, 0, 1);
    pg->addWidget(new QLabel(QStringLiteral("mm."), placeGroup), 0, 2);
    pg->addWidget(new QLabel(QStringLiteral("Üst Mesafe:"), placeGroup), 1, 0);
    pg->addWidget(top_, 1, 1);
    pg->addWidget(new QLabel(QStringLiteral("mm."), placeGroup), 1, 2);
    overflow_ = new QComboBox(placeGroup);
    // The index of the entry is what gets stored, 0 to 2, so the order of the entries is part of
    // the data. Reordering them would change the meaning of saved designs, and a fourth would need
    // the limit in load raised.
    overflow_->addItems(
        {QStringLiteral("sığmayan kalsın"), QStringLiteral("alt satıra geç"), QStringLiteral("alanı genişlet")});
    connect(overflow_, &QComboBox::activated, this,
            [this](int index) { write(data_.bar_dzyn(), QStringLiteral("SIGMAYINCA_%1").arg(item_), index); });
    alignment_ = new QComboBox(placeGroup);
    // Stored by index in the same way: 0 left, 1 centre, 2 right.
    alignment_->addItems({QStringLiteral("Sola"), QStringLiteral("Ortaya"), QStringLiteral("Sağa")});
    connect(alignment_, &QComboBox::activated, this,
            [this](int index) { write(data_.bar_dzyn(), QStringLiteral("HIZALAMA_%1").arg(item_), index); });
    pg->addWidget(new QLabel(QStringLiteral("Sığmadığında"), placeGroup), 2, 0);
    pg->addWidget(overflow_, 2, 1, 1, 2);
    pg->addWidget(new QLabel(QStringLiteral("Hizalama"), placeGroup), 3, 0);
    pg->addWidget(alignment_, 3, 1, 1, 2);
    v->addWidget(placeGroup);

    auto* buttons = new QHBoxLayout;
    auto* saveButton = button(QStringLiteral("Kaydet (F2)"), QStringLiteral("Button_kaydet"), this);
    connect(saveButton, &QPushButton::clicked, this, [this] { ui::runReported([this] { save(); }); });
    auto* cancelButton = button(QStringLiteral("İptal Et (F3)"), QStringLiteral("Button_iptal"), this);
    connect(cancelButton, &QPushButton::clicked, this, [this] { ui::runReported([this] { cancel(); }); });
    auto* exit = button(QStringLiteral("Çıkış"), QStringLiteral("oxButton7"), this);
    // Leaves without calling save or cancel: a change still in edit stays so in the shared tables,
    // and the card can still store or drop it.
    connect(exit, &QPushButton::clicked, this, [this] { accept(); });
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);
    buttons->addWidget(exit);
    v->addLayout(buttons);
    bindKey(QKeySequence(Qt::Key_F2), [this] { save(); });
    bindKey(
        QKeySequence(Qt::Key_F3), [this] { cancel(); }, Commit::No);
    bindKey(
        QKeySequence(Qt::Key_Escape), [this] { accept(); }, Commit::No);
    load();
}

// Fills the dialog from the current record and design, also after a cancel or a refused number.
// Without a current row in a table, its boxes are emptied or set to the first entry.
void Tbar_dzyn_detay_F::load()
{
    db::Table& list = data_.bar_bilgi();
    db::Table& design = data_.bar_dzyn();
    const auto numberText = [](const db::Field& f) {
        return f.isNull() ? QString()
                          : QString::number(f.asFloat(), 'g', 12).replace(QLatin1Char('.'), QLatin1Char(','));
    };
    const QString k = QString::number(item_);
    // setText and setCurrentIndex do not fire textEdited and activated, so loading writes nothing
    // back and needs no guard such as the card's loading_.
    text_->setText(list.isActive() && (!list.isEmpty() || list.isEditing())
                       ? list.fieldByName(QStringLiteral("YAZI_METNI_") + k).asString()
                       : QString());
    const bool has = design.isActive() && (!design.isEmpty() || design.isEditing());
    left_->setText(has ? numberText(design.fieldByName(QStringLiteral("SOL_") + k)) : QString());
    top_->setText(has ? numberText(design.fieldByName(QStringLiteral("UST_") + k)) : QString());
    // Stored values outside 0 to 2 are drawn to the nearer end, 5 to 2 for example; an index
    // beyond the list would leave the box without a selection.
    overflow_->setCurrentIndex(
        has ? std::clamp(int(design.fieldByName(QStringLiteral("SIGMAYINCA_") + k).asInteger()), 0, 2) : 0);
    alignment_->setCurrentIndex(
        has ? std::clamp(int(design.fieldByName(QStringLiteral("HIZALAMA_") + k).asInteger()), 0, 2) : 0);
}

// Writes one value to the current row, opening the edit when needed; without a row it does
// nothing. The kind of value decides the way: an invalid one clears the field, a string is stored
// as text, and anything else is stored as a number, the indexes of the drop-downs included.
void Tbar_dzyn_detay_F::write(db::Table& table, const QString& field, const QVariant& value)
{
    ui::runReported([&] {
        if (!table.isActive() || (table.isEmpty() && !table.isEditing()))
            return;
        if (!table.isEditing())
            table.edit();
        db::Field& f = table.fieldByName(field);
        if (!value.isValid())
            f.clear();
        else if (value.typeId() == QMetaType::QString)
            f.setAsString(value.toString());
        else
            f.setAsFloat(value.toDouble());
    });
}

// Offers the item's font as the design holds it, through chooseFont when that is set and otherwise
// through the dialog. A cancelled choice returns before writing, so the design stays as it was.
void Tbar_dzyn_detay_F::editFont()
{
    db::Table& design = data_.bar_dzyn();
    if (!design.isActive() || (design.isEmpty() && !design.isEditing()))
        return;
    const ItemFont current = readItemFont(design, item_);
    std::optional<ItemFont> chosen;
    if (chooseFont) {
        chosen = chooseFont(current);
    } else {
        chosen = askItemFont(current, this);
    }
    if (!chosen)
        return;
    writeItemFont(design, item_, *chosen);
}

// Posts the record first and then the design, each only when it has an open edit.
void Tbar_dzyn_detay_F::save()
{
    for (db::Table* t : {&data_.bar_bilgi(), &data_.bar_dzyn()})
        if (t->isEditing())
            t->post();
}

// The open edits belong to the rows the card shows, so this also drops changes the card had
// pending in them, such as a number typed before the dialog was opened.
void Tbar_dzyn_detay_F::cancel()
{
    for (db::Table* t : {&data_.bar_bilgi(), &data_.bar_dzyn()})
        if (t->isEditing())
            t->cancel();
    load();
}

// --- help ------------------------------------------------------------------------------------

Tdizayn_yardimi_F::Tdizayn_yardimi_F(QWidget* parent) : ui::Screen(parent)
{
    // A fixed text in the order the work is done: page, labels on the page, content of a label.
    // Its quoted section names repeat the captions of the design panel's tabs, so renaming a tab
    // means changing them here too.
    setObjectName(QStringLiteral("Tdizayn_yardimi_F"));
    setWindowTitle(ui::programCaption());
    auto* v = new QVBoxLayout(this);
    auto heading = [this, v](const QString& text) {
        auto* l = new QLabel(text, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        v->addWidget(l);
    };
    auto para = [this, v](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setWordWrap(true);
        v->addWidget(l);
    };
    heading(QStringLiteral("Kısaca.. Etiketleri Dizaynı Nasıl Yapılır ?"));
    para(QStringLiteral("Barkod numarasını ve formatını yazarak başlayınız."));
    heading(QStringLiteral("Önce.. Sayfanın Dizaynı Yapılır."));
    para(QStringLiteral("\"Sayfanın Dizaynı\" bölümünde kağıdı, sol ve üst kenar boşluklarını belirtiniz."));
    heading(QStringLiteral("Sonra..  Sayfadaki Etiketlerin Özellikleri Belirtilir."));
    para(QStringLiteral("\"Sayfadaki Etiketlerin Dizaynı\" bölümünde yatay ve dikeydeki etiket sayısını, bir etiketin "
                        "genişliğini, yüksekliğini ve etiketler arası boşlukları giriniz."));
    heading(QStringLiteral("Son Olarak.. Etiketin İçeriği Dizayn Edilir."));
    para(QStringLiteral(
        "Barkod çizgilerini yerleştiriniz ve etikete en fazla on yazı ekleyiniz; yazıların yeri, soldan ve "
        "üstten milimetre olarak, her yazının yanındaki ayar düğmesiyle belirtilir."));
    para(QStringLiteral("İpucu: Önizlemedeki nesneleri farenin sol tuşuyla sürükleyip bırakabilir, sağ tuşuyla "
                        "ayarlarını açabilirsiniz."));
    auto* link =
        new QLabel(QStringLiteral("<a href=\"%1\">Profesyonel Video Eğitimi İçin Tıklayın</a>").arg(kHelpVideo), this);
    link->setObjectName(QStringLiteral("Label_video"));
    link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // The label does not open links by itself unless told to; it reports the click, and the
    // address is passed to the desktop here.
    connect(link, &QLabel::linkActivated, this, [](const QString& address) { ui::openWithDesktop(QUrl(address)); });
    v->addWidget(link);
    auto* close = button(QStringLiteral("Kapat"), QStringLiteral("Button_kapat"), this);
    connect(close, &QPushButton::clicked, this, [this] { accept(); });
    v->addWidget(close, 0, Qt::AlignRight);
}

// --- opener ----------------------------------------------------------------------------------

void showLabelCard(core::TData& data, QWidget* parent, LabelCardOpening opening)
{
    // The card lives on this call's stack and exec returns when it is closed, so the caller gets
    // control back only after the closing has gone through.
    Tbar_kart_F card(data, opening, parent);
    // The flag is added to the present state instead of replacing it, so other window flags are
    // kept.
    card.setWindowState(card.windowState() | Qt::WindowMaximized);
    card.exec();
}

} // namespace labels
