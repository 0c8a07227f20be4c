/*
 * Shows the barcode label records in a filtered, editable list and runs bulk work on them:
 * ticking, setting copies, printing, creating a numbered series, updating fields and deleting.
 * openLabelList opens the label tables, runs the list as a modal dialog and closes the tables
 * afterwards. The list and its three tool dialogs share one core::TData, so a tool works on the
 * same tables as the screen that opened it, and the list filters again once a tool has closed. The
 * current record of bar_dzyn, moved by the design box, supplies the captions of the ten text
 * fields wherever they appear.
 */
#include "labels/forms/rbc_lst_U.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/data/table_groups.h"
#include "core/helpers/report_settings.h"
#include "db/data_source.h"
#include "db/field_format.h"
#include "db/table.h"
#include "labels/forms/range_print.h"
#include "labels/label_state.h"
#include "platform/barcode.h"
#include "ui/criteria_builder.h"
#include "ui/db_grid.h"
#include "ui/errors.h"
#include "ui/layout_store.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"

namespace labels {

namespace {

using platform::appState;

// The 29 letters of the Turkish alphabet in their own order, after a blank entry that lets the
// group box start with nothing chosen.
const QStringList kLetters = {
    QString(),           QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("Ç"),
    QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F"), QStringLiteral("G"), QStringLiteral("Ğ"),
    QStringLiteral("H"), QStringLiteral("I"), QStringLiteral("İ"), QStringLiteral("J"), QStringLiteral("K"),
    QStringLiteral("L"), QStringLiteral("M"), QStringLiteral("N"), QStringLiteral("O"), QStringLiteral("Ö"),
    QStringLiteral("P"), QStringLiteral("R"), QStringLiteral("S"), QStringLiteral("Ş"), QStringLiteral("T"),
    QStringLiteral("U"), QStringLiteral("Ü"), QStringLiteral("V"), QStringLiteral("Y"), QStringLiteral("Z")};

const QString kTitle = QStringLiteral("TOPLU BARKOD İŞLEMLERİ");

// Called while the base class is being built, when no member of the screen exists yet, so the
// source has to come from the heap. It has no parent until the constructor body adopts it.
db::DataSource& listSource(core::TData& data)
{
    // Owned by the screen once it exists (see the constructor).
    return *new db::DataSource(&data.bar_bilgi());
}

// Accepts digits only, ten at most. The pattern also matches an empty text, so a criterion can be
// cleared. Ten digits can exceed a 32-bit integer (9999999999), so convert the text with a wider
// type.
QLineEdit* digitsEdit(const QString& name)
{
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setMaxLength(10);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

// Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit could
// then click one of them. Turning that off matters here because several of these buttons change or
// delete many rows at once.
QPushButton* plainButton(const QString& text, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The flag set for the length of a print; the button enabled again however it ends.
struct PrintGuard {
    QPushButton* button;
    // The button must outlive the guard, which keeps a bare pointer to it. Disabling it first
    // means the same print cannot be started again while the range dialog runs its own event loop.
    explicit PrintGuard(QPushButton* b) : button(b) { button->setEnabled(false); }
    ~PrintGuard() { button->setEnabled(true); }
    // A copy would enable the button as soon as it was destroyed, while the print was still
    // running.
    PrintGuard(const PrintGuard&) = delete;
    PrintGuard& operator=(const PrintGuard&) = delete;
};

} // namespace

Trbc_lst_F::Trbc_lst_F(core::TData& data, QWidget* parent)
    : ui::ReportScreen(kTitle, data.bar_bilgi(), listSource(data), core::reportScreenOptions(data), parent), data_(data)
{
    // From here Qt's parent-child ownership deletes the source made in listSource together with
    // the screen.
    source().setParent(this);
    setObjectName(QStringLiteral("rbc_lst_F"));
    // The view's record check (only the ticked rows while printing them) is the table's own rule.
    setKeepRecordCheckOnClose(true);
    setTwoGroups(true);
    setTooLongMessage(QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz."));

    // The order of these columns is relied on elsewhere: four fixed columns take indexes 0 to 3,
    // so text n stands at 3 + n, from 4 for YAZI_METNI_1 to 13 for YAZI_METNI_10. chooseDesign
    // sets titles and widths by that sum, so a column added before the texts must change it there
    // too.
    std::vector<ui::GridColumn> columns;
    columns.push_back({QStringLiteral("SECILDI"), QStringLiteral("Seç"), 40});
    columns.push_back({QStringLiteral("BASKI_ADEDI"), QStringLiteral("Baskı Adedi"), 70});
    columns.push_back({QStringLiteral("Formati"), QStringLiteral("Formati"), 90});
    columns.push_back({QStringLiteral("Numarasi"), QStringLiteral("Barkod Numarasi"), 130});
    for (int n = 1; n <= 10; ++n)
        columns.push_back({QStringLiteral("YAZI_METNI_%1").arg(n), QStringLiteral("YAZI_METNI_%1").arg(n), 110});
    columns.push_back({QStringLiteral("Grubu"), QStringLiteral("Grubu"), 60});
    columns.push_back({QStringLiteral("AUTO_BARBILGI_NO"), QStringLiteral("Kayıt No"), 110});
    setColumns(std::move(columns));
    grid()->setEditable(true);

    // Criteria: the conditions, then the texts.
    autoFrom_ = digitsEdit(QStringLiteral("Edit_autono1"));
    autoTo_ = digitsEdit(QStringLiteral("Edit_autono2"));
    addCriterion(0, QStringLiteral("Auto No Başlangıç "), autoFrom_, nullptr, 0, 0);
    addCriterion(0, QStringLiteral("Auto No Bitiş "), autoTo_, nullptr, 1, 0);
    symbology_ = new QComboBox;
    symbology_->setObjectName(QStringLiteral("ComboBox_format"));
    symbology_->addItems(QStringList{QString()} + platform::barcode::symbologyNames());
    addCriterion(0, QStringLiteral("Formatı"), symbology_, nullptr, 2, 0);
    group_ = new QComboBox;
    group_->setObjectName(QStringLiteral("ComboBox_grubu"));
    // Editable, so a group that is not a single letter can be typed as well. The serial tool, for
    // one, proposes a whole barcode number as the group of its records.
    group_->setEditable(true);
    group_->addItems(kLetters);
    addCriterion(0, QStringLiteral("Grubu"), group_, nullptr, 3, 0);
    number_ = new QLineEdit;
    number_->setObjectName(QStringLiteral("Edit_numarasi"));
    addCriterion(0, QStringLiteral("Barkod Numarası"), number_, nullptr, 0, 1);
    stock_ = digitsEdit(QStringLiteral("Edit_stokno"));
    auto* stockRow = new QWidget;
    auto* sr = new QHBoxLayout(stockRow);
    sr->setContentsMargins(0, 0, 0, 0);
    sr->addWidget(stock_, 1);
    auto* stockButton = plainButton(QStringLiteral(".."), QStringLiteral("BitBtn_stokbul"), stockRow);
    stockButton->setMaximumWidth(28);
    connect(stockButton, &QPushButton::clicked, this, [this] {
        // findStock returns true when a stock record was chosen and must leave stok_2 standing on
        // it, because the number is read from that table's current record. With no callback set,
        // or on a false result, the edit keeps its text.
        ui::runReported([this] {
            if (findStock && findStock())
                stock_->setText(QString::number(data_.stok_2().fieldByName("AUTO_STOKNO").asInteger()));
        });
    });
    sr->addWidget(stockButton);
    addCriterion(0, QStringLiteral("Stok Auto No"), stockRow, nullptr, 1, 1);
    selection_ = new QComboBox;
    selection_->setObjectName(QStringLiteral("ComboBox_secim"));
    // The position is what counts, not the text: criteria() passes the index on, 0 for no
    // condition, 1 for ticked and 2 for unticked. Reordering or translating into a different order
    // would change the filter.
    selection_->addItems({QString(), QStringLiteral("Seçilenler"), QStringLiteral("Seçilmeyenler")});
    addCriterion(0, QStringLiteral("Seçim Durumu"), selection_, nullptr, 2, 1);
    designs_ = new QComboBox;
    designs_->setObjectName(QStringLiteral("ComboBox_dizaynadi"));
    addCriterion(0, QStringLiteral("Aktif Dizayn"), designs_, nullptr, 3, 1);
    // The design stands among the criteria but criteria() does not read it. Choosing one changes
    // captions, not the rows listed, so Enter in this box has no reason to filter.
    setFiltersOnEnter(designs_, false);
    connect(designs_, &QComboBox::currentTextChanged, this, [this] { ui::runReported([this] { chooseDesign(); }); });

    // The ten texts fill two blocks of five rows, top to bottom and then to the right. Text 7
    // gives (7 - 1) % 5 = row 1 and (7 - 1) / 5 = block 1.
    QGridLayout* textGroup = criteriaGroup(1);
    for (int n = 1; n <= 10; ++n) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QStringLiteral("Edit_yazi%1").arg(n));
        texts_[static_cast<size_t>(n - 1)] = edit;
        addCriterion(1, QStringLiteral("Yazı Metni - %1").arg(n), edit, nullptr, (n - 1) % 5, (n - 1) / 5);
    }
    // The captions of the text criteria are the design's (set by the design choice).
    for (int n = 1; n <= 10; ++n) {
        // Each criterion takes three grid columns with its caption in the first, hence column * 3:
        // text 7 has its caption at row 1, grid column 3. This must follow the same row and block
        // sums as the loop above. An item that is not a QLabel gives a null pointer, which
        // chooseDesign tests for.
        const int row = (n - 1) % 5;
        const int column = (n - 1) / 5;
        if (QLayoutItem* item = textGroup->itemAtPosition(row, column * 3))
            textCaptions_[static_cast<size_t>(n - 1)] = qobject_cast<QLabel*>(item->widget());
    }

    // The widgets are read each time the filter is built, so the condition follows what is on the
    // screen at that moment.
    setCriteria([this](ui::CriteriaBuilder& b) { buildLabelFilter(b, criteria()); });
    // The designs are filled ahead of the first listing, so the columns already carry the captions
    // of the chosen design when rows appear.
    setBeforeFirstList([this] { fillDesigns(); });

    // The copies of every listed row, and the bulk commands, above the list.
    auto* tools = new QWidget;
    auto* tl = new QHBoxLayout(tools);
    tl->setContentsMargins(0, 0, 0, 0);
    auto* tickAllButton = plainButton(QStringLiteral("Tümünü Seç"), QStringLiteral("Button_tumunu_sec"), tools);
    connect(tickAllButton, &QPushButton::clicked, this, [this] { ui::runReported([this] { tickAll(true); }); });
    auto* untickButton =
        plainButton(QStringLiteral("Seçimleri Kaldır"), QStringLiteral("Button_secimleri_kaldir"), tools);
    connect(untickButton, &QPushButton::clicked, this, [this] { ui::runReported([this] { tickAll(false); }); });
    // The value waits here until the apply button is clicked; changing it alone touches no row. At
    // least 1, so this command cannot set a row to zero copies.
    copies_ = new QSpinBox(tools);
    copies_->setObjectName(QStringLiteral("SpinEdit_baski_adedi"));
    copies_->setRange(1, 200);
    copies_->setValue(1);
    auto* applyButton = plainButton(QStringLiteral("Aşağıdaki Listeye UYGULA.."), QStringLiteral("Button1"), tools);
    connect(applyButton, &QPushButton::clicked, this, [this] { ui::runReported([this] { applyCopies(); }); });
    auto* fillButton = plainButton(QStringLiteral("Baskı adedi 0 olanları 1 Yap"),
                                   QStringLiteral("baski_adedi_0_olanlari_1_yap"), tools);
    connect(fillButton, &QPushButton::clicked, this, [this] { ui::runReported([this] { fillEmptyCopies(); }); });
    tl->addWidget(tickAllButton);
    tl->addWidget(untickButton);
    tl->addSpacing(12);
    tl->addWidget(new QLabel(QStringLiteral("Tümünün Baskı Adedi :"), tools));
    tl->addWidget(copies_);
    tl->addWidget(applyButton);
    tl->addWidget(fillButton);
    tl->addStretch(1);
    insertAboveList(tools);

    card_ = addActionButton(QStringLiteral("&Barkod\nKartını Aç"), QStringLiteral("kartini_ac"),
                            QStringLiteral("Barkod Kartını Aç.. (F10)"));
    connect(card_, &QPushButton::clicked, this, [this] { ui::runReported([this] { openCard(); }); });
    // The key does not go through the button, so the button's enabled state has to be asked for
    // here. Otherwise F10 would open the card in a state where the button rule has switched it
    // off.
    bindKey(QKeySequence(Qt::Key_F10), [this] {
        if (card_->isEnabled())
            openCard();
    });
    printListed_ =
        addActionButton(QStringLiteral("Görüntülenen\nKayıtları\nYazdır"), QStringLiteral("goruntuleneni_yazdir"),
                        QStringLiteral("Listede görüntülenen kayıtların etiketleri"));
    connect(printListed_, &QPushButton::clicked, this, [this] { ui::runReported([this] { printListed(); }); });
    printTicked_ = addActionButton(QStringLiteral("Seçilen\nKayıtları\nYazdır"), QStringLiteral("secileni_yazdir"),
                                   QStringLiteral("Seçilen kayıtların etiketleri"));
    connect(printTicked_, &QPushButton::clicked, this, [this] { ui::runReported([this] { printTicked(); }); });
    auto* serial = addActionButton(QStringLiteral("Seri Barkod\nOluştur"), QStringLiteral("oxButton11"), QString());
    connect(serial, &QPushButton::clicked, this, [this] { ui::runReported([this] { openSerialTool(); }); });
    auto* update =
        addActionButton(QStringLiteral("Toplu\nGüncelle"), QStringLiteral("Button_detaylari_goster"), QString());
    connect(update, &QPushButton::clicked, this, [this] { ui::runReported([this] { openUpdateTool(); }); });
    deleteTool_ = addActionButton(QStringLiteral("Toplu\nBarkod Sil"), QStringLiteral("oxButton_barkodsil"), QString());
    connect(deleteTool_, &QPushButton::clicked, this, [this] { ui::runReported([this] { openDeleteTool(); }); });
    // Serial creation and bulk update are left out of this rule. The serial tool adds records, so
    // it has to stay reachable when the list is empty.
    setButtonRule([this](bool hasRows) {
        for (QPushButton* b : {card_, printListed_, printTicked_, deleteTool_})
            b->setEnabled(hasRows);
        exportButton()->setEnabled(hasRows);
    });
    setExport([this] { exportList(); });

    QMenu* menu = gridMenu();
    menu->addAction(QStringLiteral("Barkod Formunu Aç"), this, [this] {
        if (card_->isEnabled())
            ui::runReported([this] { openCard(); });
    });
    menu->addAction(QStringLiteral("Kayıt Ekle"), this, [this] { ui::runReported([this] { view().insert(); }); });
    menu->addAction(QStringLiteral("Kaydı Sil"), this, [this] {
        ui::runReported([this] {
            // A row still being inserted is not stored yet, so it is cancelled rather than
            // removed. Otherwise the current row is removed, and an empty list is left alone. The
            // buttons are refreshed because the last row may just have gone.
            db::Table& list = view();
            if (list.state() == db::DataSetState::Insert)
                list.cancel();
            else if (!list.isEmpty())
                list.remove();
            refreshButtons();
        });
    });
    resize(1000, 700);
}

Trbc_lst_F::~Trbc_lst_F() = default;

// Collects the filter inputs without touching the tables. The numbers are trimmed, but the barcode
// number and the ten texts are passed as typed, spaces included. A selection box with no current
// item (-1) counts as 0, the blank entry.
LabelListCriteria Trbc_lst_F::criteria() const
{
    LabelListCriteria c;
    c.autoFrom = autoFrom_->text().trimmed();
    c.autoTo = autoTo_->text().trimmed();
    c.symbology = symbology_->currentText();
    c.group = group_->currentText();
    c.number = number_->text();
    for (size_t i = 0; i < 10; ++i)
        c.texts[i] = texts_[i]->text();
    c.stockNo = stock_->text().trimmed();
    c.selection = selection_->currentIndex() < 0 ? 0 : selection_->currentIndex();
    return c;
}

// Rebuilds the design box and keeps the design that bar_dzyn stands on. The names are walked in
// bar_dzyn2, so the table that supplies the captions is not the one being moved through.
void Trbc_lst_F::fillDesigns()
{
    db::Table& designs = data_.bar_dzyn();
    const QString current = designs.isEmpty() ? QString() : designs.fieldByName("DIZAYN_ADI").asString();
    // Clearing and filling the box changes its current text, and each change would run
    // chooseDesign and move bar_dzyn while the list is half built. With the signals held back, the
    // explicit call at the end is what applies the result.
    const QSignalBlocker quiet(designs_);
    designs_->clear();
    db::Table& all = data_.bar_dzyn2();
    all.refresh();
    for (all.first(); !all.eof(); all.next())
        designs_->addItem(all.fieldByName("DIZAYN_ADI").asString());
    const int at = designs_->findText(current);
    // A design no longer found falls back to the first one; with no designs at all the index is -1
    // and the box stays blank.
    designs_->setCurrentIndex(at >= 0 ? at : (designs_->count() ? 0 : -1));
    chooseDesign();
}

// Builds the caption of text n from the current design, for example "3- " followed by the design's
// own words for Yazi_3_Tanim. With the design table closed or empty the number still stands,
// giving just "3- ". The criteria, the grid titles and both tool dialogs take their captions from
// here.
QString Trbc_lst_F::textCaptionText(int n) const
{
    db::Table& designs = data_.bar_dzyn();
    const QString caption = designs.isActive() && !designs.isEmpty()
        ? designs.fieldByName(QStringLiteral("Yazi_%1_Tanim").arg(n)).asString()
        : QString();
    return QStringLiteral("%1- %2").arg(n).arg(caption);
}

// Moves bar_dzyn to the design named in the box, then renews the ten captions beside the criteria
// and over the columns. It runs on each change of the box and once at the end of fillDesigns.
void Trbc_lst_F::chooseDesign()
{
    // Selecting item 0 can emit currentTextChanged and so run this method once inside itself. The
    // inner call finds its text in the box and goes no deeper; the outer one then repeats the same
    // work with the same result.
    if (designs_->count() > 0 && designs_->findText(designs_->currentText()) < 0)
        designs_->setCurrentIndex(0);
    db::Table& designs = data_.bar_dzyn();
    // A pending edit belongs to the design being left, so it is stored before locate moves the
    // table to another record.
    if (designs.isEditing())
        designs.post();
    designs.locate(QStringLiteral("DIZAYN_ADI"), {designs_->currentText()});
    for (int n = 1; n <= 10; ++n) {
        const QString caption = textCaptionText(n);
        if (QLabel* label = textCaptions_[static_cast<size_t>(n - 1)])
            label->setText(caption);
        grid()->setColumnTitle(3 + n, caption);
        // A design's caption may be longer than the column: the column widens to show it whole.
        QHeaderView* header = grid()->horizontalHeader();
        // The caption's width in the header font plus 24 pixels. The column is only ever widened:
        // one that is already wide enough, perhaps by the user's own hand, keeps its size when a
        // design with shorter captions is chosen.
        const int wanted = QFontMetrics(header->font()).horizontalAdvance(caption) + 24;
        if (header->sectionSize(3 + n) < wanted)
            header->resizeSection(3 + n, wanted);
    }
}

// The one way this screen opens its dialogs, so that a caller can put its own runDialog in place
// of exec(). The callers build the dialogs on their stack, so runDialog must be finished with the
// dialog by the time it returns.
void Trbc_lst_F::run(QDialog& dialog)
{
    if (runDialog)
        runDialog(dialog);
    else
        dialog.exec();
}

// Prints what the view holds at this moment, so the callers prepare it first: both fill the empty
// copies, and printTicked also narrows the rows. The records are gathered into a vector that is
// handed to the range dialog.
void Trbc_lst_F::printRows()
{
    std::vector<LabelRecord> records = listedLabels(view());
    // Counted before the records are moved into the dialog, because the vector must not be relied
    // on after that.
    const int total = labelTotal(records);
    if (total == 0) {
        ui::messages().warning(
            QStringLiteral("UYARI"),
            QStringLiteral("Listenizde yazdırılmak için seçilen etiket veya baskı adedi mevcut değil.."));
        return;
    }
    Tkactan_kaca_F dialog(data_, std::move(records), true, this);
    run(dialog);
}

void Trbc_lst_F::printListed()
{
    const PrintGuard guard(printListed_);
    // Done before the records are collected, so that rows without a number of copies are not left
    // out of the print. The namespace is named because the method of the same name would hide the
    // free function.
    labels::fillEmptyCopies(data_);
    printRows();
}

// Prints only the ticked rows by narrowing the view for the length of the print. The sequence
// matters: fill the copies, store the open edit, set the flag, refresh so that the flag takes
// effect, print, then undo it all.
void Trbc_lst_F::printTicked()
{
    const PrintGuard guard(printTicked_);
    labels::fillEmptyCopies(data_);
    // A tick just made in the grid may still be in an open edit; posting it lets that row count as
    // ticked when the view is refreshed.
    if (view().isEditing())
        view().post();
    // Declared before the flag is set, so the flag is cleared even if the refresh or the print
    // throws. Left set, it would keep the list narrowed to the ticked rows. Locals are destroyed
    // in reverse order, so this runs before the guard enables the button. An exception leaving a
    // destructor would end the program, hence runReported around the filtering.
    struct Again {
        Trbc_lst_F* screen;
        ~Again()
        {
            appState().setFlag(sadece_secilenler, false);
            ui::runReported([this] { screen->filtrele(); });
        }
    } again{this};
    appState().setFlag(sadece_secilenler, true);
    view().refresh();
    printRows();
}

void Trbc_lst_F::tickAll(bool ticked)
{
    tickListed(data_, ticked);
    refreshButtons();
}

void Trbc_lst_F::applyCopies()
{
    // Writes the spin box value, 1 to 200, to the listed rows, whatever number they had before.
    setListedCopies(data_, copies_->value());
}

void Trbc_lst_F::fillEmptyCopies()
{
    // Unqualified, the name would find this method itself, which takes no argument, and the call
    // would not compile.
    labels::fillEmptyCopies(data_);
}

void Trbc_lst_F::exportList()
{
    ui::ListSheetOptions options;
    options.title = kTitle;
    options.allText = true;
    // The columns come from the grid and the rows from the view, so the sheet follows the list as
    // shown, with the captions of the chosen design.
    ui::openListInSpreadsheet(kTitle, options, grid()->shownColumns(), view());
}

void Trbc_lst_F::openCard()
{
    // The open edit is stored first, so the card does not start from an older state of the record.
    if (view().isEditing())
        view().post();
    // Label number 0 tells the callback that there is no current record. The list is filtered
    // again after the card, as the record may have been changed there.
    if (showCard)
        showCard(view().isEmpty() ? 0 : view().fieldByName("AUTO_BARBILGI_NO").asInteger());
    filtrele();
}

void Trbc_lst_F::openSerialTool()
{
    // The captions are built as a copy for the dialog, text n at index n - 1, so the tool names
    // its fields as the list does.
    std::array<QString, 10> captions;
    for (int n = 1; n <= 10; ++n)
        captions[static_cast<size_t>(n - 1)] = textCaptionText(n);
    Tbc_toplu_ekle_F tool(data_, captions, this);
    run(tool);
    // Runs however the tool was closed, since the dialog's result is not looked at. After a cancel
    // it merely lists the same rows again.
    filtrele();
}

void Trbc_lst_F::openUpdateTool()
{
    std::array<QString, 10> captions;
    for (int n = 1; n <= 10; ++n)
        captions[static_cast<size_t>(n - 1)] = textCaptionText(n);
    Trbc_toplu_F tool(data_, captions, this);
    run(tool);
    filtrele();
}

void Trbc_lst_F::openDeleteTool()
{
    // Needs no captions, only the data. The filtering afterwards lists what is left and follows a
    // cancelled delete as well.
    Tbarkodsil_F tool(data_, this);
    run(tool);
    filtrele();
}

// --- serial creation -------------------------------------------------------------------------

Tbc_toplu_ekle_F::Tbc_toplu_ekle_F(core::TData& data, const std::array<QString, 10>& captions, QWidget* parent)
    : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("bc_toplu_ekle_F"));
    setWindowTitle(QStringLiteral("TOPLU SERİ BARKOD EKLEME EKRANI"));
    auto* outer = new QHBoxLayout(this);
    auto* left = new QFormLayout;
    prefix_ = new QLineEdit(QStringLiteral("C"));
    start_ = new QLineEdit(QStringLiteral("10001"));
    digits_ = new QSpinBox;
    digits_->setRange(1, 20);
    digits_->setValue(5);
    suffix_ = new QLineEdit;
    step_ = new QSpinBox;
    // A negative step counts the numbers down, and zero is accepted too.
    step_->setRange(-10000, 10000);
    step_->setValue(1);
    count_ = new QSpinBox;
    count_->setRange(1, 10000);
    count_->setValue(20);
    symbology_ = new QComboBox;
    symbology_->setEditable(true);
    symbology_->addItems(platform::barcode::symbologyNames());
    // Shown as a proposal, not as a choice. Setting the box from code does not emit activated, so
    // symbologyPicked_ becomes true only through the user's own pick, and until then serialRun
    // passes an empty symbology instead of the name on show.
    showSymbology(QStringLiteral("EAN 128"));
    connect(symbology_, &QComboBox::activated, this, [this] { symbologyPicked_ = true; });
    copies_ = new QSpinBox;
    copies_->setRange(1, 10000);
    copies_->setValue(1);
    copies_->setToolTip(QStringLiteral("Toplu Listedeki Baskı Adedi Alanıdır.."));
    batch_ = new QLineEdit;
    first_ = new QLabel;
    second_ = new QLabel;
    last_ = new QLabel;
    left->addRow(QStringLiteral("Kodun Başına Ekle"), prefix_);
    left->addRow(QStringLiteral("Verilmeye Hazır Numara"), start_);
    left->addRow(QStringLiteral("Belirtilen Basamağa Tamamla"), digits_);
    left->addRow(QStringLiteral("Kodun Sonuna Ekle"), suffix_);
    left->addRow(QStringLiteral("Artış"), step_);
    left->addRow(QStringLiteral("Etiket Sayısı"), count_);
    left->addRow(QStringLiteral("1. Barkod No : "), first_);
    left->addRow(QStringLiteral("2. Barkod No : "), second_);
    left->addRow(QStringLiteral("Son Barkod No : "), last_);
    left->addRow(QStringLiteral("Barkod Formatı :"), symbology_);
    left->addRow(QStringLiteral("Baskı Adedi : "), copies_);
    left->addRow(QStringLiteral("Toplu İşlem Grubu : "), batch_);
    auto* right = new QFormLayout;
    for (int n = 1; n <= 10; ++n) {
        auto* e = new QLineEdit;
        texts_[static_cast<size_t>(n - 1)] = e;
        right->addRow(captions[static_cast<size_t>(n - 1)] + QStringLiteral(" :"), e);
    }
    auto* buttons = new QHBoxLayout;
    auto* create = plainButton(QStringLiteral("SERİ BARKOD OLUŞTUR"), QStringLiteral("BitBtn1"), this);
    // The local button named create hides the method inside this lambda, so this-> is needed to
    // reach it.
    connect(create, &QPushButton::clicked, this, [this] { ui::runReported([this] { this->create(); }); });
    auto* cancel = plainButton(QStringLiteral("İPTAL"), QStringLiteral("BitBtn2"), this);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    buttons->addStretch(1);
    buttons->addWidget(create);
    buttons->addWidget(cancel);
    right->addRow(buttons);
    outer->addLayout(left);
    outer->addLayout(right);

    // Just the inputs that shape the numbers renew the preview. Symbology, copies and texts do not
    // appear in it.
    for (QLineEdit* e : {prefix_, start_, suffix_})
        connect(e, &QLineEdit::textChanged, this, [this] { preview(); });
    for (QSpinBox* s : {digits_, step_, count_})
        connect(s, &QSpinBox::valueChanged, this, [this] { preview(); });

    // The inputs of the last run, per user.
    addLayoutPart(
        [this](ui::LayoutStore& store) {
            // Each value falls back to what the widget already holds, so the defaults set above
            // survive when nothing has been stored. The keys must match those in the saving half
            // below. Copies, group and the ten texts are not kept between runs.
            prefix_->setText(store.value(QStringLiteral("onek"), prefix_->text()).toString());
            start_->setText(store.value(QStringLiteral("baslangic"), start_->text()).toString());
            digits_->setValue(store.value(QStringLiteral("basamak"), digits_->value()).toInt());
            suffix_->setText(store.value(QStringLiteral("sonek"), suffix_->text()).toString());
            step_->setValue(store.value(QStringLiteral("artis"), step_->value()).toInt());
            count_->setValue(store.value(QStringLiteral("adet"), count_->value()).toInt());
            // Shows the remembered name without counting it as a pick, the same as the default
            // above.
            showSymbology(store.value(QStringLiteral("format"), symbology_->currentText()).toString());
        },
        [this](ui::LayoutStore& store) {
            store.setValue(QStringLiteral("onek"), prefix_->text());
            store.setValue(QStringLiteral("baslangic"), start_->text());
            store.setValue(QStringLiteral("basamak"), digits_->value());
            store.setValue(QStringLiteral("sonek"), suffix_->text());
            store.setValue(QStringLiteral("artis"), step_->value());
            store.setValue(QStringLiteral("adet"), count_->value());
            store.setValue(QStringLiteral("format"), symbology_->currentText());
        });
    // The starting texts were set before the signals were connected, so the first preview has to
    // be asked for.
    preview();
}

Tbc_toplu_ekle_F::~Tbc_toplu_ekle_F() = default;

void Tbc_toplu_ekle_F::showSymbology(const QString& name)
{
    // The name as the box's current item, not only as its text: an edit text that differs from the
    // current item is taken as a pick when the focus leaves the box, and passing through the box
    // picks nothing.
    const int index = symbology_->findText(name);
    // The box is editable and its text is saved as typed, so a remembered name may be missing from
    // the list. Such a name can be shown only as edit text.
    if (index >= 0)
        symbology_->setCurrentIndex(index);
    else
        symbology_->setEditText(name);
}

void Tbc_toplu_ekle_F::hideEvent(QHideEvent* event)
{
    // The inputs of this run are shown again at the next opening.
    saveLayout();
    ui::Screen::hideEvent(event);
}

QString Tbc_toplu_ekle_F::firstText() const
{
    // Reads back the label, so the three getters give exactly what the last preview showed,
    // including a blank second or last number.
    return first_->text();
}
QString Tbc_toplu_ekle_F::secondText() const
{
    return second_->text();
}
QString Tbc_toplu_ekle_F::lastText() const
{
    return last_->text();
}

// Turns the inputs into one run, or returns nothing when the start is not a number. The preview
// calls it with report false, because a half-typed number is normal there; create passes true to
// have the message shown.
std::optional<SerialRun> Tbc_toplu_ekle_F::serialRun(bool report)
{
    // The program's one number rule: the dot groups thousands, the comma is the decimal sign.
    const std::optional<double> start = db::format::parseNumber(start_->text());
    if (!start) {
        if (report)
            ui::messages().error(QStringLiteral("HATA"),
                                 QStringLiteral("'%1' geçerli bir sayı değil.").arg(start_->text()));
        return std::nullopt;
    }
    SerialRun s;
    s.prefix = prefix_->text();
    s.start = *start;
    s.digits = digits_->value();
    s.suffix = suffix_->text();
    s.step = step_->value();
    s.count = count_->value();
    // Empty until the user has picked from the box, even though the box shows a name.
    s.symbology = symbologyPicked_ ? symbology_->currentText() : QString();
    for (size_t i = 0; i < 10; ++i)
        s.texts[i] = texts_[i]->text();
    s.copies = copies_->value();
    s.batch = batch_->text();
    return s;
}

// Shows the first, second and last number of the run. The first is built from the start text as
// typed, so it appears even when that text is not a valid number; the other two need the parsed
// value and go blank without it.
void Tbc_toplu_ekle_F::preview()
{
    if (count_->value() <= 0)
        return;
    const QString first =
        firstSerialNumber(prefix_->text(), start_->text().trimmed(), digits_->value(), suffix_->text());
    first_->setText(first);
    // The first number is also proposed as the batch group. Every preview writes it again, so a
    // group typed by hand holds only until one of the number inputs changes.
    batch_->setText(first);
    const auto s = serialRun(false);
    if (!s) {
        second_->clear();
        last_->clear();
        return;
    }
    // Positions count from 0: a run of 20 asks for position 1 as its second number and 19 as its
    // last. A run of 1 has no second number, and its last is position 0, the first.
    second_->setText(s->count >= 2 ? serialNumber(*s, 1) : QString());
    last_->setText(serialNumber(*s, s->count - 1));
}

void Tbc_toplu_ekle_F::create()
{
    // Closes the dialog on each way out: after the records are made, after an invalid start, after
    // an answer other than yes, and on an exception. The inputs saved on hiding bring the user
    // back to the same state at the next opening.
    struct Close {
        Tbc_toplu_ekle_F* dialog;
        ~Close() { dialog->accept(); }
    } close{this};
    const auto s = serialRun(true);
    if (!s)
        return;
    if (ui::messages().question(
            QStringLiteral("Onayla"),
            QStringLiteral("%1 Adet Barkod Kaydı Otomatik Oluşturulacaktır.\r\rDevam Edilsin Mi?").arg(s->count),
            ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    // Works on the run read before the question, so the count that was confirmed is the count that
    // is created.
    createSerialLabels(data_, *s);
    ui::messages().information(QStringLiteral("Bilgi"), QStringLiteral(" Seri Barkod Oluşturma İşlemi Tamamlandı."));
}

// --- bulk update -----------------------------------------------------------------------------

Trbc_toplu_F::Trbc_toplu_F(core::TData& data, const std::array<QString, 10>& captions, QWidget* parent)
    : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("rbc_toplu_F"));
    setWindowTitle(QStringLiteral("KAYITLARI TOPLU GÜNCELLEME EKRANI"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Listedeki Kayıtların, Toplu Güncellenecek Alanına ; \n\nYeni Değeri Girip, "
                                           "Sağındaki Butona Tıklayınız.."),
                            this));
    auto* grid = new QGridLayout;
    symbology_ = new QComboBox(this);
    symbology_->addItems(QStringList{QString()} + platform::barcode::symbologyNames());
    // Records that the user chose a format; applySymbology does nothing before that.
    connect(symbology_, &QComboBox::activated, this, [this] { symbologyPicked_ = true; });
    auto* applySymbology = plainButton(QStringLiteral(">"), QStringLiteral("Button2"), this);
    applySymbology->setToolTip(QStringLiteral("Bu Alanı Toplu Güncelle.."));
    // The local button of the same name hides the method, so this-> is needed in the lambda.
    connect(applySymbology, &QPushButton::clicked, this,
            [this] { ui::runReported([this] { this->applySymbology(); }); });
    grid->addWidget(new QLabel(QStringLiteral("Barkod Formatı :"), this), 0, 0);
    grid->addWidget(symbology_, 0, 1);
    grid->addWidget(applySymbology, 0, 2);
    for (int n = 1; n <= 10; ++n) {
        auto* e = new QLineEdit(this);
        texts_[static_cast<size_t>(n - 1)] = e;
        auto* apply = plainButton(QStringLiteral(">"), QStringLiteral("oxButton%1").arg(n), this);
        apply->setToolTip(QStringLiteral("Bu Alanı Toplu Güncelle.."));
        // n is captured by value because the loop variable is gone by the time a button is
        // clicked. Row 0 holds the symbology, so text n sits in grid row n.
        connect(apply, &QPushButton::clicked, this, [this, n] { ui::runReported([this, n] { applyText(n); }); });
        grid->addWidget(new QLabel(captions[static_cast<size_t>(n - 1)] + QStringLiteral(" :"), this), n, 0);
        grid->addWidget(e, n, 1);
        grid->addWidget(apply, n, 2);
    }
    v->addLayout(grid);
    auto* fromStock = plainButton(QStringLiteral("Stok Kartından Otomatik Güncelle"), QStringLiteral("Button1"), this);
    connect(fromStock, &QPushButton::clicked, this, [this] { ui::runReported([this] { refreshFromStock(); }); });
    v->addWidget(fromStock);
    auto* close = plainButton(QStringLiteral("Çıkış"), QStringLiteral("Button_cikis"), this);
    connect(close, &QPushButton::clicked, this, [this] { accept(); });
    v->addWidget(close, 0, Qt::AlignRight);
    if (!texts_.empty())
        texts_[0]->setFocus();
}

// Applies at once, with no question, unlike the texts. The blank entry is refused, so this command
// cannot clear the format of the listed rows.
void Trbc_toplu_F::applySymbology()
{
    if (!symbologyPicked_ || symbology_->currentText().isEmpty())
        return;
    setListedSymbology(data_, symbology_->currentText());
}

// An empty value is not refused: the question shows it as "" and a yes passes it on for the listed
// rows. The dialog stays open afterwards, so several fields can be updated one after another.
void Trbc_toplu_F::applyText(int n)
{
    const QString value = texts_[static_cast<size_t>(n - 1)]->text();
    if (ui::messages().question(
            QStringLiteral("Onayla"),
            QStringLiteral("Aşağıdaki Tüm Kayıtların, YAZI-%1 alanı : \"%2\" Olarak  Güncellensin Mi ?")
                .arg(n)
                .arg(value),
            ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    setListedText(data_, n, value);
}

void Trbc_toplu_F::refreshFromStock()
{
    // The dialog closes when the work ends, also by an exception. The list then filters again and
    // shows the new texts.
    struct Close {
        Trbc_toplu_F* dialog;
        ~Close() { dialog->accept(); }
    } close{this};
    refreshListedFromStock(data_);
}

// --- bulk delete -----------------------------------------------------------------------------

Tbarkodsil_F::Tbarkodsil_F(core::TData& data, QWidget* parent) : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("barkodsil_F"));
    setWindowTitle(ui::programCaption());
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("HANGİ HAYITLAR SİLİNSİN ?"), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    v->addWidget(title);
    auto* row = new QHBoxLayout;
    auto* all =
        plainButton(QStringLiteral("GÖRÜNTÜLENEN\nTÜM KAYITLARI\nSİL"), QStringLiteral("goruntuleneni_yazdir"), this);
    connect(all, &QPushButton::clicked, this, [this] { ui::runReported([this] { deleteListed(); }); });
    auto* ticked =
        plainButton(QStringLiteral("SADECE\nSEÇİLEN KAYITLARI\nSİL"), QStringLiteral("secileni_yazdir"), this);
    connect(ticked, &QPushButton::clicked, this, [this] { ui::runReported([this] { deleteTicked(); }); });
    for (QPushButton* b : {all, ticked})
        b->setMinimumSize(150, 70);
    row->addWidget(all);
    row->addWidget(ticked);
    v->addLayout(row);
}

// Asks twice because the whole listing goes, ticked or not. An answer other than yes to either
// question deletes nothing and leaves the dialog open.
void Tbarkodsil_F::deleteListed()
{
    auto& m = ui::messages();
    if (m.question(QStringLiteral("Onayla"),
                   QStringLiteral("Listede görüntülenen tüm barkodlar silinecek. Devam Edilsin Mi"),
                   ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    if (m.question(QStringLiteral("Onayla"), QStringLiteral("Toplu kayıt silme işlemini onaylıyor musunuz?"),
                   ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    // The second argument limits the deletion to ticked rows; false takes all that are listed. The
    // namespace is named because the method hides the free function.
    labels::deleteListed(data_, false);
    m.information(QStringLiteral("Bilgi"), QStringLiteral("Toplu kayıt silme işlemi gerçekleştirildi."));
    accept();
}

void Tbarkodsil_F::deleteTicked()
{
    auto& m = ui::messages();
    if (m.question(QStringLiteral("Onayla"),
                   QStringLiteral("Listedeki SEÇİLEN tüm barkodlar silinecek. Devam Edilsin Mi"),
                   ui::Buttons::YesNoCancel)
        != ui::Answer::Yes)
        return;
    // The count decides the message: 0 means that no ticked row was found, which is reported as
    // such rather than as a finished deletion. The dialog closes in both cases.
    const int deleted = labels::deleteListed(data_, true);
    m.information(QStringLiteral("Bilgi"),
                  deleted > 0 ? QStringLiteral("Seçilen kayıtların silme işlemi gerçekleştirildi.")
                              : QStringLiteral("Seçilen kayıt olmadığından, silme işlemi yapılmadı."));
    accept();
}

// --- opener ----------------------------------------------------------------------------------

void openLabelList(core::TData& data, QWidget* parent, std::function<void(qint64 labelNo)> showCard,
                   std::function<bool()> findStock)
{
    // Ties the label tables to this call: opened before the list is built, since its constructor
    // already uses them, and closed after the list is destroyed, since locals go in reverse order.
    // Keep it declared ahead of the list. It also closes them if the list ends by an exception.
    struct Group {
        core::TData& data;
        explicit Group(core::TData& d) : data(d)
        {
            core::modul_tablolarini_ac(data, QString::fromUtf8(core::kGroupLabels));
        }
        ~Group() { core::barkod_tablolarini_kapat(data); }
    } group(data);
    Trbc_lst_F list(data, parent);
    // Both callbacks may be empty, and the list tests each before calling it. They are set before
    // exec(), as nothing can be clicked until then.
    list.showCard = std::move(showCard);
    list.findStock = std::move(findStock);
    list.exec();
}

} // namespace labels
