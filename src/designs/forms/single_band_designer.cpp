/*
 * Runs the modal window in which designs of one band are drawn, whichever of the four kinds it is
 * opened for. The current record of f_dzyn is the state shared by its parts: the canvas, the file
 * line, the preview and the printer step each read it. After the first showing, formShow stands on
 * a design and draws it; from then on the table's events drive the window, redrawing the canvas
 * when another record becomes current and otherwise refreshing only the layout file controls.
 * shownDesign_ remembers which design is on the canvas, so any code that draws a design must set
 * it too.
 */
#include "designs/forms/single_band_designer.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

#include "accounts/account_flags.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "designs/design_kinds.h"
#include "designs/design_objects.h"
#include "designs/design_state.h"
#include "designs/document_renderer.h"
#include "designs/field_names.h"
#include "designs/forms/design_canvas.h"
#include "designs/forms/design_editing.h"
#include "designs/forms/design_panels.h"
#include "designs/forms/designer_shell.h"
#include "designs/forms/fd_yazici_U.h"
#include "designs/forms/layout_editor_U.h"
#include "designs/layout_generation.h"
#include "designs/layout_update.h"
#include "report/output.h"
#include "stock/stock_state.h"
#include "ui/db_check_box.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/errors.h"
#include "ui/field_binder.h"
#include "ui/messages.h"
#include "ui/navigator.h"
#include "ui/pending_value.h"

namespace designs {

namespace {

// The window of a design that exists: the address label's is 879 x 634, the others' 900 x 580.
QSize openingSize(int kind)
{
    return kind == kAddressLabel ? QSize(879, 634) : QSize(900, 580);
}
// A new design gives the window room below the band for the default objects.
constexpr QSize kNewDesignSize(900, 680);
constexpr int kAreaWidth = 860;
// The band is shown at least this tall, so that it fills the design area.
constexpr int kShownBandHeight = 400;

// A kind that singleBandKind does not know falls back to the receipt's configuration, so kind_ is
// filled for any number passed in. The fallback is dereferenced without a test, so the receipt
// must stay among the known kinds.
SingleBandKind configurationOf(int kind)
{
    const std::optional<SingleBandKind> k = singleBandKind(kind);
    return k ? *k : *singleBandKind(kReceipt);
}

// The height is for display only and is not written back to the record. A stored 250 is shown as
// 400, a stored 520.4 as 520, and an empty table or a null height counts as 0 and so also gives
// 400.
int shownBandHeight(db::Table& designs)
{
    const db::Field& height = designs.fieldByName("USTPANEL_YUKSEKLIK");
    const int stored = designs.isEmpty() || height.isNull() ? 0 : int(std::lround(height.asFloat()));
    return std::max(stored, kShownBandHeight);
}

} // namespace

// The order of construction matters: the editing object takes the canvas and the panels, so these
// must exist before it, and the table's events are connected last, when each widget that
// showEngine touches has been made.
SingleBandDesigner::SingleBandDesigner(core::TData& data, int kind, QWidget* parent)
    : ui::DesignerWindow(parent), data_(data), kind_(configurationOf(kind))
{
    QVBoxLayout* main = newFixedFrame(openingSize(kind_.kind));
    setToolTip(QStringLiteral("Foksiyonları İçin Sağ Tıklayın"));

    main->addWidget(buildTitleStrip());
    main->addWidget(buildToolStrip());

    // The band starts at the minimum height because no design is chosen yet; designShown sets the
    // real height once a record is current.
    BandLayout band{
        kHeaderBand,      QString(), QColor(0xd0, 0, 0), 4, 4, QStringLiteral("Foksiyonları İçin Sağ Tıklayın"),
        kShownBandHeight, QString()};
    canvas_ = new DesignCanvas({band}, kAreaWidth);
    auto* area = newDesignArea(canvas_);
    main->addWidget(area, 1);

    navigator_ = addDesignNavigator(main, &data_.source(QStringLiteral("f_dzyn_S")), *this);

    fieldPanel_ = new ObjectPanel(data_, ObjectPanel::Kind::HeaderField, kind_.fields, this);
    textPanel_ = new ObjectPanel(data_, ObjectPanel::Kind::Text, {}, this);
    // The middle panel is null because this window makes only two, one for data fields and one for
    // fixed text.
    editing_ = new DesignEditing(data_, *canvas_, *this, {fieldPanel_, nullptr, textPanel_});
    editing_->setNewObjectOptions({QLatin1String(kind_.table), kind_.boldNewObjects});

    // The menu lives on the stack, which is enough because exec blocks until a choice is made or
    // the menu closes. Its entries go through the same addObject as the tool buttons, so a design
    // record is ensured in both ways.
    connect(canvas_, &DesignCanvas::bandMenuRequested, this, [this](const QString&, const QPoint& at) {
        QMenu menu;
        QMenu* add = menu.addMenu(QStringLiteral("Yeni"));
        add->addAction(QStringLiteral("Veri Alanı"), this,
                       [this] { ui::runReported([this] { addObject(kDataObject); }); });
        add->addAction(QStringLiteral("Etiket"), this, [this] { ui::runReported([this] { addObject(kTextObject); }); });
        add->addAction(QStringLiteral("Resim"), this,
                       [this] { ui::runReported([this] { addObject(kPictureObject); }); });
        menu.exec(at);
    });

    db::Table& designs = data_.f_dzyn();
    // The table belongs to the data module and outlives this window. Giving the window as the
    // connection's context ends the connection when the window is destroyed, so the handler cannot
    // run on a dead object.
    connect(&designs, &db::DataSet::dataEvent, this, [this](db::DataEvent event, db::Field* field) {
        db::Table& t = data_.f_dzyn();
        switch (event) {
        case db::DataEvent::FieldChanged:
            // The event may come without a field, hence the null test. Only the field that chooses
            // printing through the layout file changes what showEngine shows, so typing in other
            // fields refreshes nothing.
            if (field && field->name() == QLatin1String(fields::kUsesLayoutFile))
                showEngine();
            break;
        case db::DataEvent::Scrolled:
        case db::DataEvent::DataSetChanged:
            // The canvas is redrawn only when a different design is current. With design 4 shown,
            // a scroll to 7 redraws, while a change event still on 4 only refreshes the file
            // controls and leaves the objects on the canvas alone. A record being edited is not
            // redrawn, and before the window is visible the first drawing is left to formShow.
            if (!t.isEditing() && numberOf(t) != shownDesign_ && isVisible())
                designShown();
            showEngine();
            break;
        default: showEngine(); break;
        }
    });
}

SingleBandDesigner::~SingleBandDesigner() = default;

// Kinds without a case of their own report the receipt, the same fallback that configurationOf
// uses.
DesignerHost::Designer SingleBandDesigner::designer() const
{
    switch (kind_.kind) {
    case kVoucher: return Designer::Voucher;
    case kAddressLabel: return Designer::AddressLabel;
    case kShelfLabel: return Designer::ShelfLabel;
    default: return Designer::Receipt;
    }
}

QWidget* SingleBandDesigner::buildTitleStrip()
{
    // The strip's widgets are kept in members because later steps need them: formShow gives the
    // name box the focus, and showActive finds its stack through the activate button's parent.
    const DesignerTitleStrip strip = newDesignerTitleStrip(&data_.source(QStringLiteral("f_dzyn_S")), 92,
                                                           QString::fromUtf8(kind_.title), "BitBtn1");
    activate_ = strip.activate;
    preview_ = strip.preview;
    activeLabel_ = strip.activeLabel;
    name_ = strip.name;
    title_ = strip.title;
    connect(activate_, &QPushButton::clicked, this, [this] { ui::runReported([this] { makeActive(); }); });
    connect(preview_, &QPushButton::clicked, this, [this] { ui::runReported([this] { preview(); }); });
    QHash<QString, QWidget*> controls;
    ui::FieldBinder binder(&data_.source(QStringLiteral("f_dzyn_S")), controls);
    // A change of this field reaches showEngine through the FieldChanged branch of the
    // constructor's handler, so the check box needs no connection of its own here.
    engine_ = binder.make<ui::DbCheckBox>(fields::kUsesLayoutFile, QStringLiteral("Fast Report Kullanarak Çıktı Al"));
    fileLine_ = new QLabel;
    fileLine_->setObjectName(QStringLiteral("Label_dosya"));
    auto* engineRow = new QHBoxLayout;
    engineRow->addWidget(engine_);
    engineRow->addWidget(fileLine_, 1);
    strip.banner->addLayout(engineRow);

    // The layout file's two commands, shown for a design printed through its file.
    const LayoutFileGroup fileGroup = newLayoutFileGroup();
    update_ = fileGroup.update;
    editFile_ = fileGroup.editFile;
    fileGroup_ = fileGroup.group;
    strip.layout->addWidget(fileGroup_);
    connect(update_, &QPushButton::clicked, this, [this] { ui::runReported([this] { updateLayoutFile(); }); });
    connect(editFile_, &QPushButton::clicked, this, [this] { ui::runReported([this] { editLayoutFile(); }); });
    return strip.strip;
}

void SingleBandDesigner::updateLayoutFile()
{
    updateCurrentLayoutFile(data_);
    // The file line and the buttons are read again from the record whatever came of the update.
    showEngine();
}

void SingleBandDesigner::editLayoutFile()
{
    // The reminder is handed over as a callback, so the check of the layout file stays in one
    // place and showEngine runs after it.
    editCurrentLayoutFile(data_, [this] { remindLayoutFile(); }, this);
}

QWidget* SingleBandDesigner::buildToolStrip()
{
    auto* remove = designToolButton("oxButton8", QStringLiteral("Mevcut Alanı SİL"));
    auto* edit = designToolButton("oxButton7", QStringLiteral("Alan Özelliği Düzenle"));
    auto* paper = designToolButton("oxButton_kagit_ayari", QStringLiteral("Yazıcı Kağıt Ayarı"));
    auto* text = designToolButton("oxButton3", QStringLiteral("Sabit Yazı (Etiket) Alanı EKLE"));
    auto* field = designToolButton("oxButton4", QStringLiteral("Dinamik Bilgi (Veri) Alanı EKLE"));
    QWidget* strip = newDesignToolStrip({remove, edit, paper, text, field});
    // The remove and edit buttons are only passed to their explaining helpers; the three buttons
    // below are the ones connected to this window's own methods.
    explainRemoveButton(remove);
    explainEditButton(edit);
    connect(paper, &QPushButton::clicked, this, [this] { ui::runReported([this] { printerDialog(); }); });
    connect(text, &QPushButton::clicked, this, [this] { ui::runReported([this] { addObject(kTextObject); }); });
    connect(field, &QPushButton::clicked, this, [this] { ui::runReported([this] { addObject(kDataObject); }); });
    return strip;
}

// The printer step stays an empty function unless it was asked for, so showPrinterDialogAtOpening
// must be called before the window is shown. Setting it later has no effect on this opening.
void SingleBandDesigner::firstShown()
{
    std::function<void()> printer;
    if (printerDialogAtOpening_)
        printer = [this] { printerDialog(); };
    runDesignerOpening(
        this, [this] { formShow(); }, std::move(printer));
}

// The scope is opened before a design is chosen or drawn and is held until releaseOnClose.
void SingleBandDesigner::formShow()
{
    scope_.emplace(*this);
    db::Table& designs = data_.f_dzyn();
    name_->setFocus();
    standOnOpeningDesign(data_, kind_.kind);
    // Called directly and not left to the scroll event, which would draw nothing if the record did
    // not move or the window is not yet visible.
    designShown();
    // A numbered design without a layout file name is given the name derived from its kind and
    // number, and posted at once. designShown has already set shownDesign_, so the events of this
    // post do not redraw the canvas.
    if (!designs.isEmpty() && designs.fieldByName(fields::kLayoutFile).asString().isEmpty() && numberOf(designs) > 0) {
        designs.edit();
        designs.fieldByName(fields::kLayoutFile).setAsString(dizayn_dosya_adi(kind_.kind, numberOf(designs)));
        designs.post();
    }
}

void SingleBandDesigner::designShown()
{
    db::Table& designs = data_.f_dzyn();
    // Set before anything else, so that an event raised during the steps below finds the number
    // unchanged and does not start a second drawing.
    shownDesign_ = numberOf(designs);
    editing_->hidePanels();
    canvas_->setBandHeight(kHeaderBand, shownBandHeight(designs));
    // The old objects are cleared even when the table is empty; otherwise the last design would
    // stay on the canvas after its record is gone.
    editing_->clearObjects();
    if (!designs.isEmpty())
        editing_->showObjects();
    showActive(isShownDesignActive());
    showEngine();
}

// Can be called at any time, also on an empty table, which counts as not using a layout file. The
// file name is written only while the line is visible; a hidden line keeps its old text until it
// is shown again.
void SingleBandDesigner::showEngine()
{
    db::Table& designs = data_.f_dzyn();
    const bool layoutFile = !designs.isEmpty() && designs.fieldByName(fields::kUsesLayoutFile).asBoolean();
    fileLine_->setVisible(layoutFile);
    fileGroup_->setVisible(layoutFile);
    if (layoutFile)
        fileLine_->setText(
            QStringLiteral("( Dosya Adı: %1 )").arg(designs.fieldByName(fields::kLayoutFile).asString()));
}

void SingleBandDesigner::showActive(bool active)
{
    // A widget added to a QStackedWidget becomes its child, so the button's parent is the stack.
    // Page 1 stands for an active design and page 0 for any other; if the button is ever moved out
    // of the stack, nothing is switched.
    if (auto* stack = qobject_cast<QStackedWidget*>(activate_->parentWidget()))
        stack->setCurrentIndex(active ? 1 : 0);
}

void SingleBandDesigner::addDefaultObjects()
{
    setFixedSize(kNewDesignSize);
    editing_->clearObjects();
    addDefaultSingleBandObjects(data_, kind_.kind);
    // Set by hand because the objects are drawn right here. Without it the next scroll or change
    // event would see a different number and draw the new design again.
    shownDesign_ = numberOf(data_.f_dzyn());
    canvas_->setBandHeight(kHeaderBand, shownBandHeight(data_.f_dzyn()));
    editing_->showObjects();
}

qint64 SingleBandDesigner::addObject(const QString& type)
{
    // An object has to belong to a design, so the design record is ensured before the object is
    // added.
    ensureDesign(data_.f_dzyn());
    return editing_->addObject(kHeaderBand, type);
}

void SingleBandDesigner::openPanelFor(qint64 number)
{
    editing_->openPanelFor(number);
}

bool SingleBandDesigner::closeOpenPanel()
{
    return editing_->closeOpenPanel();
}

void SingleBandDesigner::deleteSelected()
{
    editing_->deleteSelected();
}

qint64 SingleBandDesigner::selectedObject() const
{
    return editing_->selected();
}

// Number 0 means no design, so it is ruled out before the comparison. If the setting also holds 0,
// a record numbered 0 would otherwise pass as active; with the setting at 5, only design 5 does.
bool SingleBandDesigner::isShownDesignActive() const
{
    db::Table& designs = data_.f_dzyn();
    return !designs.isEmpty() && numberOf(designs) > 0 && numberOf(designs) == activeDesign(data_, kind_.kind);
}

void SingleBandDesigner::makeActive()
{
    db::Table& designs = data_.f_dzyn();
    if (designs.isEmpty() || numberOf(designs) == 0)
        return;
    setActiveDesign(data_, kind_.kind, numberOf(designs), designs.fieldByName("DIZAYN_ADI").asString());
    // The page is switched directly, since the active design is kept outside the f_dzyn record and
    // no event of that table can be counted on to do it.
    showActive(true);
}

void SingleBandDesigner::remindLayoutFile()
{
    remindDesignLayoutFile(data_);
    // The reminder may have made the file again and filled in its name, so the file line is read
    // once more.
    showEngine();
}

// Moves the kind's own table to its last record, so that the preview has something to print. If
// the screen that edits those records is open, the position is left alone and the preview uses the
// record the user is on. An empty table only brings a message; the preview still goes on.
void SingleBandDesigner::chooseSample()
{
    // Any failure while choosing the sample leaves the current record as it is.
    try {
        switch (kind_.kind) {
        case kAddressLabel: {
            db::Table& accounts = data_.cari();
            if (accounts.isEmpty())
                ui::messages().information(
                    QStringLiteral("Bilgi"),
                    QStringLiteral("Programda kayıtlı bir Cari Kart Kaydı (müşteri, tedarikçi vb.) henüz yok. Bir "
                                   "Cari Kart Kaydı yaparak, önizleme ekranını daha etkin görüntüleyebilirsiniz."));
            else if (!ui::isShown(accounts::c_kart_F_ekrani))
                accounts.last();
            break;
        }
        case kShelfLabel: {
            db::Table& cards = data_.stok();
            if (cards.isEmpty())
                ui::messages().information(
                    QStringLiteral("Bilgi"),
                    QStringLiteral("Programda kayıtlı bir Stok Kaydı henüz yok. Bir Stok Kaydı yaparak, önizleme "
                                   "ekranını daha etkin görüntüleyebilirsiniz."));
            else if (!ui::isShown(stock::stok_karti_ekrani))
                cards.last();
            break;
        }
        default: {
            db::Table& all = data_.c_hrkt_2();
            if (all.isEmpty()) {
                ui::messages().information(
                    QStringLiteral("Bilgi"),
                    QStringLiteral("Programda kayıtlı bir Cari Hareket Kaydı henüz yok. Bir Cari Hareket Kaydı "
                                   "yaparak, önizleme ekranını daha etkin görüntüleyebilirsiniz."));
            } else if (!ui::isShown(accounts::c_hrkt_F_ekrani)) {
                all.last();
                // Both numbers are taken from the last movement before the other tables move. The
                // account is located first and then its movement, so that the receipt or voucher
                // prints the two records that belong together.
                const QVariant account = all.fieldByName("CARINO").value();
                const QVariant movement = all.fieldByName("AUTO_CHAREKETNO").value();
                data_.cari().locate(QStringLiteral("AUTO_CARINO"), {account});
                data_.c_hrkt().locate(QStringLiteral("AUTO_CHAREKETNO"), {movement});
            }
            break;
        }
        }
    } catch (...) {
    }
}

void SingleBandDesigner::preview()
{
    db::Table& designs = data_.f_dzyn();
    // The steps depend on their order: the edit is posted first, so the reminder judges and
    // regenerates from saved values, and the report is made only after the file is up to date and
    // the sample is chosen.
    if (designs.isEditing())
        designs.post();
    remindLayoutFile();
    chooseSample();
    std::unique_ptr<DocumentReport> document = singleBandReport(data_, kind_.kind);
    // No document means there is nothing to show, and the preview is left out. The document owns
    // what its report reads from, so it has to live until the preview returns.
    if (document)
        report::preview(document->report, this);
}

void SingleBandDesigner::printerDialog()
{
    {
        Tfd_yazici_F dialog(data_, this);
        // The dialog's result is not looked at, so the steps below run however it was closed. The
        // inner block destroys the dialog before the layout file is written.
        dialog.exec();
    }
    showEngine();
    // The paper settings are part of the layout file, so a design printed through its file has the
    // file made again, without a question. The second showEngine then picks up a file name that
    // the update may have filled in.
    if (!data_.f_dzyn().isEmpty() && data_.f_dzyn().fieldByName(fields::kUsesLayoutFile).asBoolean())
        updateDesignLayoutFile(data_, false);
    showEngine();
}

bool SingleBandDesigner::saveBeforeClose()
{
    return postOpenDesign(data_);
}

void SingleBandDesigner::askOnClose()
{
    remindLayoutFile();
}

void SingleBandDesigner::releaseOnClose()
{
    // Ends the scope that formShow opened. Resetting an empty optional does nothing, so closing
    // before formShow has run is fine.
    scope_.reset();
}

// The four window classes differ only in the kind they pass on and in their object name;
// everything else follows from kind_.
Tt_dzyn_F::Tt_dzyn_F(core::TData& data, QWidget* parent) : SingleBandDesigner(data, kReceipt, parent)
{
    setObjectName(QStringLiteral("Tt_dzyn_F"));
}
Ttd_dzyn_F::Ttd_dzyn_F(core::TData& data, QWidget* parent) : SingleBandDesigner(data, kVoucher, parent)
{
    setObjectName(QStringLiteral("Ttd_dzyn_F"));
}
Tae_dzyn_F::Tae_dzyn_F(core::TData& data, QWidget* parent) : SingleBandDesigner(data, kAddressLabel, parent)
{
    setObjectName(QStringLiteral("Tae_dzyn_F"));
}
Turun_dzyn_F::Turun_dzyn_F(core::TData& data, QWidget* parent) : SingleBandDesigner(data, kShelfLabel, parent)
{
    setObjectName(QStringLiteral("Turun_dzyn_F"));
}

void openSingleBandDesigner(core::TData& data, int kind, QWidget* parent, bool withPrinterDialog)
{
    // Declared before the designers, so it is destroyed after them: the table stays limited to
    // this kind until the window is completely gone. The receipt has no case of its own and is
    // opened by the default branch, as is any other number.
    KindSelection selection(data.f_dzyn(), kind);
    switch (kind) {
    case kVoucher: {
        Ttd_dzyn_F designer(data, parent);
        designer.showPrinterDialogAtOpening(withPrinterDialog);
        designer.exec();
        break;
    }
    case kAddressLabel: {
        Tae_dzyn_F designer(data, parent);
        designer.showPrinterDialogAtOpening(withPrinterDialog);
        designer.exec();
        break;
    }
    case kShelfLabel: {
        Turun_dzyn_F designer(data, parent);
        designer.showPrinterDialogAtOpening(withPrinterDialog);
        designer.exec();
        break;
    }
    default: {
        Tt_dzyn_F designer(data, parent);
        designer.showPrinterDialogAtOpening(withPrinterDialog);
        designer.exec();
        break;
    }
    }
}

} // namespace designs
