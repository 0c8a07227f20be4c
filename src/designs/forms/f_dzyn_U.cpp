/*
 * Lets the user lay out a document on a canvas of three bands, over the design that f_dzyn stands
 * on. The constructor builds the strips, canvas, navigator and panels, then listens to the table:
 * a changed height or paper field resizes the canvas, and a scroll to another design redraws it
 * through designShown. shownDesign_ remembers the design on the canvas, so repeated events do not
 * redraw it. Object work goes to DesignEditing, layout file work to functions that take the data
 * module. openDocumentDesigner selects the kind before it makes the window, because the title and
 * the opening design follow the table's tag.
 */
#include "designs/forms/f_dzyn_U.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "designs/default_designs.h"
#include "designs/design_kinds.h"
#include "designs/design_objects.h"
#include "designs/design_state.h"
#include "designs/document_renderer.h"
#include "designs/field_names.h"
#include "designs/forms/design_canvas.h"
#include "designs/forms/design_editing.h"
#include "designs/forms/designer_shell.h"
#include "designs/forms/fat_ayar_yardimi_U.h"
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
#include "ui/navigator.h"
#include "ui/pending_value.h"

namespace designs {

namespace {

constexpr int kWidth = 915;
constexpr int kHeight = 720;
constexpr int kAreaWidth = 860;

const char* const kHeightFields[] = {"USTPANEL_YUKSEKLIK", "SATIR_YUKSEKLIK", "ALTPANEL_YUKSEKLIK"};

// An empty result means that the field is no band height; the table listener calls this for each
// changed field and relies on that to leave the bands alone.
QString bandOfHeightField(const QString& field)
{
    if (field == QLatin1String("USTPANEL_YUKSEKLIK"))
        return kHeaderBand;
    if (field == QLatin1String("SATIR_YUKSEKLIK"))
        return kLineBand;
    if (field == QLatin1String("ALTPANEL_YUKSEKLIK"))
        return kFooterBand;
    return QString();
}

QString titleOfKind(int tag)
{
    switch (tag) {
    case kWaybill: return QStringLiteral("İRSALİYE DİZAYNI");
    case kQuote: return QStringLiteral("TEKLİF FORMU DİZAYNI");
    case kInfoSheet: return QStringLiteral("BİLGİ FİŞİ DİZAYNI");
    default: return QStringLiteral("FATURA DİZAYNI");
    }
}

// The 190, 35 and 200 are the numbers addDefaultObjects gives the bands of a new design, so change
// them in both places.
std::vector<BandLayout> documentBands()
{
    const QColor red(0xd0, 0, 0);
    const QColor navy(0, 0, 0x80);
    BandLayout header{
        kHeaderBand,
        QStringLiteral("ÜSTBÖLÜM"),
        red,
        4,
        5,
        QStringLiteral(
            "En üstte bulunan (bu bölüm), \nyatay iki kırmızı renkli çizgi arası -> kağıdın üstünü temsil eder."),
        190,
        QString()};
    BandLayout line{
        kLineBand,
        QStringLiteral("SATIR"),
        navy,
        2,
        2,
        QStringLiteral(
            "Ortada bulunan (bu bölüm), \nyatay iki lacivert renkli çizgi arası -> satır bilgisini temsil eder."),
        35,
        QStringLiteral("Panel_hareketler")};
    BandLayout footer{
        kFooterBand,
        QStringLiteral("ALTBÖLÜM"),
        red,
        4,
        4,
        QStringLiteral(
            "En altta bulunan (bu bölüm), \nyatay iki kırmızı renkli çizgi arası -> kağıdın alt kısmını temsil eder."),
        200,
        QString()};
    return {header, line, footer};
}

} // namespace

Tf_dzyn_F::Tf_dzyn_F(core::TData& data, QWidget* parent) : ui::DesignerWindow(parent), data_(data)
{
    setObjectName(QStringLiteral("Tf_dzyn_F"));
    QVBoxLayout* main = newFixedFrame(QSize(kWidth, kHeight));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setToolTip(QStringLiteral("Foksiyonları İçin Sağ Tıklayın"));

    main->addWidget(buildTitleStrip());
    main->addWidget(buildEngineStrip());
    main->addWidget(buildToolStrip());

    canvas_ = new DesignCanvas(documentBands(), kAreaWidth);
    area_ = newDesignArea(canvas_);
    main->addWidget(area_, 1);

    navigator_ = addDesignNavigator(main, &data_.source(QStringLiteral("f_dzyn_S")), *this);

    panels_[0] = new ObjectPanel(data_, ObjectPanel::Kind::HeaderField, documentHeaderFields(), this);
    panels_[1] = new ObjectPanel(data_, ObjectPanel::Kind::LineField, documentLineFields(), this);
    panels_[2] = new ObjectPanel(data_, ObjectPanel::Kind::Text, {}, this);
    heights_ = new HeightsPanel(data_, this);
    editing_ =
        new DesignEditing(data_, *canvas_, *this, {panels_[0], panels_[1], panels_[2]}, QStringLiteral("F_HRKT"));
    connect(heights_, &HeightsPanel::closeRequested, this, [this] { ui::runReported([this] { closeHeights(); }); });

    // bandMenu makes the menu a child of the window, so without deleteLater each right click would
    // leave one behind until the window is destroyed.
    connect(canvas_, &DesignCanvas::bandMenuRequested, this, [this](const QString& band, const QPoint& at) {
        QMenu* menu = bandMenu(band);
        menu->exec(at);
        menu->deleteLater();
    });
    connect(canvas_, &DesignCanvas::holderMenuRequested, this, [this](const QString&, const QPoint& at) {
        QMenu menu;
        menu.addAction(QStringLiteral("Fatura Sayfası Yüksekliği"), this, [this] { showHeights(0); });
        menu.addAction(QStringLiteral("Fatura Sayfası Genişliği"), this, [this] { showHeights(1); });
        menu.exec(at);
    });

    // The bands follow their heights, the controls the design shown.
    db::Table& designs = data_.f_dzyn();
    // The window as context object ends the connection when the window goes, while the table
    // belongs to the data module and can go on sending events.
    connect(&designs, &db::DataSet::dataEvent, this, [this](db::DataEvent event, db::Field* field) {
        db::Table& t = data_.f_dzyn();
        switch (event) {
        case db::DataEvent::FieldChanged:
            if (field) {
                const QString band = bandOfHeightField(field->name());
                // The band follows the field while it is being edited: 35.6 is rounded to 36, and
                // a cleared field gives 0.
                if (!band.isEmpty())
                    canvas_->setBandHeight(band, field->isNull() ? 0 : int(std::lround(field->asFloat())));
                if (field->name() == QLatin1String(fields::kUsesLayoutFile))
                    showEngine();
                static const QStringList paperFields = {
                    QString::fromLatin1(fields::kPaperSize), QString::fromLatin1(fields::kOrientation),
                    QStringLiteral("KAGIT_ENI"), QString::fromLatin1(fields::kLeftMargin)};
                if (paperFields.contains(field->name()))
                    canvas_->setPrintableWidth(printableWidthPx(t));
            }
            break;
        case db::DataEvent::Scrolled:
        case db::DataEvent::DataSetChanged:
            // Redraws only for a record not in edit, when another design is current and the window
            // is visible. A design being inserted or edited is left alone, since designShown would
            // clear and reload the objects in the middle of it; before the window is up, formShow
            // is still to come and draws it.
            if (!t.isEditing() && numberOf(t) != shownDesign_ && isVisible())
                designShown();
            if (!t.isEmpty())
                canvas_->setPrintableWidth(printableWidthPx(t));
            showEngine();
            break;
        default: showEngine(); break;
        }
    });
}

Tf_dzyn_F::~Tf_dzyn_F() = default;

QWidget* Tf_dzyn_F::buildTitleStrip()
{
    const DesignerTitleStrip strip =
        newDesignerTitleStrip(&data_.source(QStringLiteral("f_dzyn_S")), 73, QStringLiteral("FATURA DİZAYNI"),
                              "Button_onizleme");
    activate_ = strip.activate;
    preview_ = strip.preview;
    activeLabel_ = strip.activeLabel;
    name_ = strip.name;
    title_ = strip.title;
    connect(activate_, &QPushButton::clicked, this, [this] { ui::runReported([this] { makeActive(); }); });
    connect(preview_, &QPushButton::clicked, this, [this] { ui::runReported([this] { preview(); }); });
    QHBoxLayout* layout = strip.layout;

    const LayoutFileGroup fileGroup = newLayoutFileGroup();
    update_ = fileGroup.update;
    editFile_ = fileGroup.editFile;
    fileGroup_ = fileGroup.group;
    layout->addWidget(fileGroup_);
    connect(update_, &QPushButton::clicked, this, [this] { ui::runReported([this] { updateLayoutFile(); }); });
    connect(editFile_, &QPushButton::clicked, this, [this] { ui::runReported([this] { editLayoutFile(); }); });
    return strip.strip;
}

QWidget* Tf_dzyn_F::buildEngineStrip()
{
    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("Panel_motor"));
    strip->setFixedHeight(19);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(6, 0, 6, 0);
    QHash<QString, QWidget*> controls;
    ui::FieldBinder binder(&data_.source(QStringLiteral("f_dzyn_S")), controls);
    engine_ = binder.make<ui::DbCheckBox>(fields::kUsesLayoutFile, QStringLiteral("Fast Report Kullanarak Çıktı Al"));
    fileLine_ = new QLabel;
    fileLine_->setObjectName(QStringLiteral("Label_dosya"));
    layout->addWidget(engine_);
    layout->addWidget(fileLine_, 1);
    connect(engine_, &QCheckBox::clicked, this, [this](bool on) {
        // The switch is written at once (posted later); nothing else of the design changes.
        if (engine_->hasPendingValue() && !engine_->commitValue())
            return;
        // A refused value returns before this, so the file line and its buttons change only after
        // the switch has reached the record.
        showEngine();
        if (on)
            update_->setFocus();
    });
    return strip;
}

QWidget* Tf_dzyn_F::buildToolStrip()
{
    auto* paper = designToolButton("Button_kagit", QStringLiteral("Kağıt Ayarı"));
    auto* heights = designToolButton("Button_yukseklik", QStringLiteral("Yükseklik Ayarı"));
    auto* text = designToolButton("Button_etiket_ekle", QStringLiteral("Sabit Yazı (Etiket) Alanı EKLE"));
    auto* field = designToolButton("Button_veri_ekle", QStringLiteral("Dinamik Bilgi (Veri) Alanı EKLE"));
    auto* edit = designToolButton("Button_duzenle", QStringLiteral("Alanı Düzenle"));
    auto* remove = designToolButton("Button_sil", QStringLiteral("Alanı SİL"));
    auto* help = designToolButton("Button_yardim", QStringLiteral("Yardım"));
    QWidget* strip = newDesignToolStrip({paper, heights, text, field, edit, remove, help});
    connect(paper, &QPushButton::clicked, this, [this] { ui::runReported([this] { printerDialog(); }); });
    // 3 is the line height's index in the heights panel, the same that bandMenu uses for the line
    // band.
    connect(heights, &QPushButton::clicked, this, [this] { showHeights(3); });
    connect(text, &QPushButton::clicked, this, [this, text] { placementMenu(text, kTextObject); });
    connect(field, &QPushButton::clicked, this, [this, field] { placementMenu(field, kDataObject); });
    explainEditButton(edit);
    explainRemoveButton(remove);
    connect(help, &QPushButton::clicked, this, [this] { helpForm(); });
    return strip;
}

void Tf_dzyn_F::firstShown()
{
    // The designer stands in the middle of the desktop, not of the main window (its top-left
    // corner kept on the desktop when the desktop is smaller).
    if (const QScreen* desktop = screen()) {
        const QRect room = desktop->availableGeometry();
        // The frame with its title bar is centred, not just the client area. A frame 750 high on a
        // desktop 600 high that starts at 0 would get a top of about -75; the max below brings it
        // back to 0, so the title bar can be reached.
        QRect frame = frameGeometry();
        frame.moveCenter(room.center());
        move(std::max(frame.left(), room.left()), std::max(frame.top(), room.top()));
    }
    // Left empty when the printer settings did not open the designer; runDesignerOpening then has
    // no dialog to show.
    std::function<void()> printer;
    if (printerDialogAtOpening_)
        printer = [this] { printerDialog(); };
    runDesignerOpening(
        this, [this] { formShow(); }, std::move(printer));
}

void Tf_dzyn_F::formShow()
{
    // Set before standOnOpeningDesign, which may create a design, and held until releaseOnClose.
    scope_.emplace(*this);
    db::Table& designs = data_.f_dzyn();
    title_->setText(titleOfKind(designs.tag()));
    name_->setFocus();
    standOnOpeningDesign(data_, documentKindOfSelector(designs.tag()));
    // A locate that moved to the active design has shown it, and asked its reminder, by its scroll;
    // the design is shown here only when that did not happen.
    if (designs.isEmpty() || numberOf(designs) != shownDesign_)
        designShown();
}

void Tf_dzyn_F::designShown()
{
    db::Table& designs = data_.f_dzyn();
    // Written first: a table event raised by a later step then finds this design already shown and
    // does not start the method again. Panels are hidden and old objects cleared even when no
    // design is left; the reminder comes last, when the window already shows the design.
    shownDesign_ = numberOf(designs);
    editing_->hidePanels();
    applyBandHeights();
    fazlaliklari_temizle();
    if (!designs.isEmpty())
        alanlari_formda_goster();
    showActive(isCurrentDesignActive(data_));
    showEngine();
    fr3_olustur_veya_guncelleme_hatirlatmasi_yap();
}

void Tf_dzyn_F::applyBandHeights()
{
    db::Table& designs = data_.f_dzyn();
    if (designs.isEmpty())
        return;
    canvas_->setPrintableWidth(printableWidthPx(designs));
    for (const char* name : kHeightFields) {
        // A null height leaves the band as it stands, unlike in the table listener, where null
        // counts as 0. addDefaultObjects builds on this: it sets 190, 35 and 200 first, and only
        // stored heights replace them.
        const db::Field& f = designs.fieldByName(name);
        if (!f.isNull())
            canvas_->setBandHeight(bandOfHeightField(QLatin1String(name)), int(std::lround(f.asFloat())));
    }
}

void Tf_dzyn_F::showEngine()
{
    db::Table& designs = data_.f_dzyn();
    const bool layoutFile = !designs.isEmpty() && designs.fieldByName(fields::kUsesLayoutFile).asBoolean();
    fileLine_->setVisible(layoutFile);
    fileGroup_->setVisible(layoutFile);
    if (layoutFile) {
        const db::Field& date = designs.fieldByName(fields::kLayoutFileMadeOn);
        const db::Field& time = designs.fieldByName(fields::kLayoutFileMadeAt);
        // The design number fills %1 first; the other three are then replaced in one pass, so a
        // file name that itself contains "%3" is shown unchanged. A missing date or time becomes
        // empty text.
        fileLine_->setText(QStringLiteral("%1   ( Dosya Adı: %2 )   ( Son Güncelleme : %3 %4 )")
                               .arg(numberOf(designs))
                               .arg(designs.fieldByName(fields::kLayoutFile).asString(),
                                    date.isNull() ? QString() : date.asDate().toString(QStringLiteral("dd.MM.yyyy")),
                                    time.isNull() ? QString() : time.asTime().toString(QStringLiteral("hh:mm:ss"))));
    }
}

void Tf_dzyn_F::showActive(bool active)
{
    // The button's parent is the stack of the design box: page 0 offers the button, page 1 the
    // preview with the "Bu Dizayn Aktif" label. Under any other parent the call does nothing.
    auto* stack = qobject_cast<QStackedWidget*>(activate_->parentWidget());
    if (stack)
        stack->setCurrentIndex(active ? 1 : 0);
}

void Tf_dzyn_F::addDefaultObjects()
{
    // A new design: the bands of a new design, no controls of the one shown before, then the
    // kind's default objects on screen.
    canvas_->setBandHeight(kHeaderBand, 190);
    canvas_->setBandHeight(kLineBand, 35);
    canvas_->setBandHeight(kFooterBand, 200);
    fazlaliklari_temizle();
    addDefaultDocumentObjects(data_, kindOf(data_.f_dzyn()));
    // Marks the new design as shown, so that neither a later table event nor formShow draws it a
    // second time.
    shownDesign_ = numberOf(data_.f_dzyn());
    applyBandHeights();
    alanlari_formda_goster();
}

void Tf_dzyn_F::fazlaliklari_temizle()
{
    editing_->clearObjects();
}

void Tf_dzyn_F::alanlari_formda_goster()
{
    editing_->showObjects();
}

qint64 Tf_dzyn_F::addObject(const QString& band, const QString& type)
{
    // An object needs a design to belong to. When the kind has none, one is made first, and the
    // object is then added to that one. The result is the number DesignEditing returns.
    ensureDesign(data_.f_dzyn());
    return editing_->addObject(band, type);
}

void Tf_dzyn_F::openPanelFor(qint64 number)
{
    editing_->openPanelFor(number);
}

void Tf_dzyn_F::deleteSelected()
{
    editing_->deleteSelected();
}

qint64 Tf_dzyn_F::selectedObject() const
{
    return editing_->selected();
}

QMenu* Tf_dzyn_F::bandMenu(const QString& band)
{
    auto* menu = new QMenu(this);
    QMenu* add = menu->addMenu(QStringLiteral("Yeni"));
    const struct {
        const char* caption;
        QString type;
    } items[] = {{"Veri Alanı", kDataObject}, {"Etiket", kTextObject}, {"Resim", kPictureObject}};
    for (const auto& item : items) {
        // Copied for the lambda, which captures by value because the menu is run only after this
        // method has returned and its locals are gone.
        const QString type = item.type;
        add->addAction(QString::fromUtf8(item.caption), this,
                       [this, band, type] { ui::runReported([&] { addObject(band, type); }); });
    }
    const bool line = band == kLineBand;
    menu->addAction(line ? QStringLiteral("Satır Yükseliği") : QStringLiteral("Yükseklik"), this, [this, band, line] {
        showHeights(line ? 3 : band == kHeaderBand ? 2 : 4);
    });
    return menu;
}

void Tf_dzyn_F::placementMenu(QPushButton* button, const QString& type)
{
    QMenu menu;
    // Captures by reference are enough here, unlike in bandMenu: exec does not return until the
    // menu closes, so `type` is still alive when an action runs.
    menu.addAction(QStringLiteral("Faturanın Üst Bölümüne"), this,
                   [&] { ui::runReported([&] { addObject(kHeaderBand, type); }); });
    menu.addAction(QStringLiteral("Faturanın Satırına"), this,
                   [&] { ui::runReported([&] { addObject(kLineBand, type); }); });
    menu.addAction(QStringLiteral("Faturanın Alt Bölümüne"), this,
                   [&] { ui::runReported([&] { addObject(kFooterBand, type); }); });
    menu.exec(button->mapToGlobal(QPoint(0, button->height())));
}

void Tf_dzyn_F::showHeights(int focus)
{
    // Sized before it is moved, as the centring uses its width: a panel 315 wide in a window 915
    // wide stands at x = 300.
    heights_->adjustSize();
    heights_->move((width() - heights_->width()) / 2, 140);
    heights_->show();
    heights_->raise();
    // An index outside the five edits is pulled to the nearest one, so 7 gives edit 4.
    heights_->edit(std::clamp(focus, 0, 4))->setFocus();
}

void Tf_dzyn_F::closeHeights()
{
    // A value that cannot be written keeps the panel open and nothing is posted. Otherwise the
    // typed text reaches the record before the post; the reverse order would post without it.
    if (!ui::commitPendingValues())
        return;
    heights_->hide();
    db::Table& designs = data_.f_dzyn();
    if (designs.isEditing())
        designs.post();
}

bool Tf_dzyn_F::closeOpenPanel()
{
    // The heights panel is tried only when no object panel was closed. The result is true even
    // when closeHeights keeps its panel open over a refused value, so the caller learns that a
    // panel was there, not that it is gone.
    if (editing_->closeOpenPanel())
        return true;
    if (heights_->isVisible()) {
        closeHeights();
        return true;
    }
    return false;
}

void Tf_dzyn_F::makeActive()
{
    if (makeCurrentDesignActive(data_))
        showActive(true);
}

void Tf_dzyn_F::preview()
{
    db::Table& designs = data_.f_dzyn();
    // Changes still in edit are posted before the reminder and the report, which both work from
    // the data module.
    if (designs.isEditing())
        designs.post();
    fr3_olustur_veya_guncelleme_hatirlatmasi_yap();
    db::Table& invoices = data_.fatura();
    // An empty invoice table brings only the hint, and the preview still follows. With invoices
    // and neither invoice screen open, the last record becomes the sample; a closed table skips
    // both.
    if (invoices.isActive() && invoices.isEmpty()) {
        ui::messages().information(
            QStringLiteral("Bilgi"),
            QStringLiteral("Programda kayıtlı bir faturanız henüz yok. Bir fatura kaydı yaparak, önizleme "
                           "ekranını daha etkin görüntüleyebilirsiniz."));
    } else if (invoices.isActive()) {
        // An open invoice screen previews its own invoice.
        if (!ui::isShown(stock::satis_faturasi_ekrani) && !ui::isShown(stock::alis_faturasi_ekrani))
            invoices.last();
    }
    std::unique_ptr<DocumentReport> document = designs.fieldByName(fields::kUsesLayoutFile).asBoolean()
        ? loadDocumentReport(data_)
        : buildDocumentReport(data_);
    // Without a report no window opens. The report is owned here and lives until preview returns.
    if (document)
        report::preview(document->report, this);
}

void Tf_dzyn_F::printerDialog()
{
    {
        // The inner block destroys the dialog before the engine strip and the layout file are
        // brought up to date.
        Tfd_yazici_F dialog(data_, this);
        dialog.exec();
    }
    showEngine();
    // The paper reaches the layout file.
    if (!data_.f_dzyn().isEmpty() && data_.f_dzyn().fieldByName(fields::kUsesLayoutFile).asBoolean())
        updateLayoutFile();
}

void Tf_dzyn_F::fr3_olustur_veya_guncelleme_hatirlatmasi_yap()
{
    if (remindDesignLayoutFile(data_))
        showEngine();
}

void Tf_dzyn_F::updateLayoutFile()
{
    updateCurrentLayoutFile(data_);
    showEngine();
}

void Tf_dzyn_F::editLayoutFile()
{
    editCurrentLayoutFile(data_, [this] { fr3_olustur_veya_guncelleme_hatirlatmasi_yap(); }, this);
}

void Tf_dzyn_F::helpForm()
{
    Tfat_ayar_yardimi_F help(this);
    help.exec();
}

bool Tf_dzyn_F::saveBeforeClose()
{
    return postOpenDesign(data_);
}

void Tf_dzyn_F::askOnClose()
{
    fr3_olustur_veya_guncelleme_hatirlatmasi_yap();
}

void Tf_dzyn_F::releaseOnClose()
{
    // Ends at closing what formShow set up, without waiting for the destructor.
    scope_.reset();
}

void openDocumentDesigner(core::TData& data, int kind, QWidget* parent, bool withPrinterDialog)
{
    // The locals are destroyed in reverse order, the designer before the selection, so f_dzyn
    // stays on the kind for the designer's whole life. The printer flag must be set before exec,
    // which blocks until the window closes, because firstShown reads it.
    KindSelection selection(data.f_dzyn(), kind);
    Tf_dzyn_F designer(data, parent);
    designer.showPrinterDialogAtOpening(withPrinterDialog);
    designer.exec();
}

} // namespace designs
