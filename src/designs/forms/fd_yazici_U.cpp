/*
 * Builds a dialog of data-bound controls over the current f_dzyn record and refuses to close it
 * while the paper does not suit the chosen engine. The constructor binds the controls to f_dzyn_S
 * and sets their first visibility; from then on applyEngineState and applyPaper follow the user's
 * changes. Both paper lists are bound to the same field, so the engine box only decides which one
 * is seen. Closing goes through done, which commits typed values and asks paperRefusal before
 * ui::Screen::done may run.
 */
#include "designs/forms/fd_yazici_U.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "db/table.h"
#include "designs/design_objects.h"
#include "designs/field_names.h"
#include "ui/db_check_box.h"
#include "ui/db_combo_box.h"
#include "ui/db_line_edit.h"
#include "ui/db_navigation.h"
#include "ui/db_screen.h"
#include "ui/field_binder.h"
#include "ui/navigator.h"
#include "ui/navigator_bar.h"
#include "ui/pending_value.h"

namespace designs {

namespace {

// Reads the names as Latin-1, unlike the UTF-8 captions below, so a name with Turkish letters in
// these lists would come out garbled.
QStringList names(std::span<const char* const> list)
{
    QStringList out;
    for (const char* n : list)
        out << QLatin1String(n);
    return out;
}

// Compares the whole name: "custom" and "CUSTOM" match, "Custom " with a trailing space does not.
bool isCustom(const QString& paper)
{
    return paper.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0;
}

} // namespace

Tfd_yazici_F::Tfd_yazici_F(core::TData& data, QWidget* parent) : ui::Screen(parent), data_(data)
{
    setObjectName(QStringLiteral("Tfd_yazici_F"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    db::DataSource* source = &data_.source(QStringLiteral("f_dzyn_S"));
    QHash<QString, QWidget*> controls;
    ui::FieldBinder binder(source, controls);

    auto* main = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("BU DİZAYNA ÖZEL YAZICI AYARLARI"));
    heading->setObjectName(QStringLiteral("Panel_baslik"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("background: #000080; color: white; font-weight: bold; padding: 6px;"));
    main->addWidget(heading);

    auto* grid = new QGridLayout;
    int row = 0;
    // Captures row by reference and labels the current row, so it must run before the row++ that
    // ends each row. The rows come out as top margin 0, left margin 1, paper 2, custom size 3, bin
    // 4, orientation 5.
    auto caption = [&](const QString& text, QWidget* control) {
        auto* label = new QLabel(text);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
    };
    top_ = binder.make<ui::DbLineEdit>(fields::kTopMargin);
    caption(QStringLiteral("Üst Boşluk "), top_);
    grid->addWidget(top_, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Milimetre")), row++, 2);
    auto* left = binder.make<ui::DbLineEdit>(fields::kLeftMargin);
    caption(QStringLiteral("Sol Boşluk "), left);
    grid->addWidget(left, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Milimetre")), row++, 2);

    // Both lists edit the paper name; the engine shows one of them.
    runtimePapers_ = new ui::DbComboBox;
    runtimePapers_->setObjectName(QStringLiteral("DBComboBox_qr_kagit"));
    runtimePapers_->setItems(names(runtimePaperNames()));
    runtimePapers_->bind(source, QString::fromLatin1(fields::kPaperSize));
    layoutFilePapers_ = new ui::DbComboBox;
    layoutFilePapers_->setObjectName(QStringLiteral("DBComboBox_fr_kagit"));
    layoutFilePapers_->setItems(names(layoutFilePaperNames()));
    layoutFilePapers_->bind(source, QString::fromLatin1(fields::kPaperSize));
    // A hidden widget takes no room in a layout, so whichever list is shown fills the cell alone.
    auto* papers = new QHBoxLayout;
    papers->setContentsMargins(0, 0, 0, 0);
    papers->addWidget(runtimePapers_);
    papers->addWidget(layoutFilePapers_);
    caption(QStringLiteral("Kağıt Boyutu"), runtimePapers_);
    grid->addLayout(papers, row++, 1, 1, 2);
    // Connected only after both lists are filled and bound, because applyPaper uses customSize_,
    // which is still null here. One change may raise both signals; applyPaper just sets
    // visibility, so a second run does no harm.
    for (ui::DbComboBox* list : {runtimePapers_, layoutFilePapers_}) {
        connect(list, &QComboBox::currentTextChanged, this, [this](const QString& text) { applyPaper(text); });
        connect(list, &QComboBox::editTextChanged, this, [this](const QString& text) { applyPaper(text); });
    }

    // One container for both measures, so that a single setVisible hides the edits together with
    // their captions.
    customSize_ = new QWidget;
    customSize_->setObjectName(QStringLiteral("Panel_ozel_kagit"));
    auto* custom = new QGridLayout(customSize_);
    custom->setContentsMargins(0, 0, 0, 0);
    auto* height = binder.make<ui::DbLineEdit>("KAGIT_BOYU");
    auto* width = binder.make<ui::DbLineEdit>("KAGIT_ENI");
    custom->addWidget(new QLabel(QStringLiteral("Kağıt Yüksekliği  ")), 0, 0);
    custom->addWidget(height, 0, 1);
    custom->addWidget(new QLabel(QStringLiteral("milimetre")), 0, 2);
    custom->addWidget(new QLabel(QStringLiteral("Kağıt Genişliği  ")), 1, 0);
    custom->addWidget(width, 1, 1);
    custom->addWidget(new QLabel(QStringLiteral("milimetre")), 1, 2);
    grid->addWidget(customSize_, row++, 0, 1, 3);

    auto* bin = new ui::DbComboBox;
    bin->setObjectName(QStringLiteral("DBComboBox_cikis_birimi"));
    bin->setItems(names(outputBinNames()));
    bin->bind(source, QString::fromLatin1(fields::kOutputBin));
    caption(QStringLiteral("Çıkış Birimi"), bin);
    grid->addWidget(bin, row++, 1, 1, 2);
    auto* orientation = new ui::DbComboBox;
    orientation->setObjectName(QStringLiteral("DBComboBox_kagit_yonu"));
    orientation->setItems({QStringLiteral("Dikey"), QStringLiteral("Yatay")});
    orientation->bind(source, QString::fromLatin1(fields::kOrientation));
    caption(QStringLiteral("Kağıt Yönü"), orientation);
    grid->addWidget(orientation, row++, 1, 1, 2);
    main->addLayout(grid);

    engine_ = binder.make<ui::DbCheckBox>(fields::kUsesLayoutFile,
                                          QStringLiteral("Fast Report Kullanarak Çıktı Al   ( Önerilen )"));
    main->addWidget(engine_);
    // clicked comes only from the user, toggled also when code changes the state; a click that
    // raises both just repeats the same visibility. switches_ is created further down, so nothing
    // may change the box before then.
    connect(engine_, &QCheckBox::clicked, this, [this] { applyEngineState(); });
    connect(engine_, &QCheckBox::toggled, this, [this] { applyEngineState(); });

    switches_ = new QGroupBox;
    switches_->setObjectName(QStringLiteral("GroupBox_qr"));
    auto* switchList = new QVBoxLayout(switches_);
    const struct {
        const char* field;
        const char* caption;
    } switchFields[] = {
        {fields::kSummaryFollowsLines, "Alt Toplam Bilgileri, Ürün Bilgileri Satırına Bitişik Olsun"},
        {fields::kPageEndBar, "Sayfa Sonu Çubuğunu Göster"},
        {fields::kUnusedBandSwitch, "Sayfa Sonu Çubuğu, Sayfa Sonunda Olsun"},
        {fields::kGroupEndBar, "Grup Sonu Çubuğunu Göster"},
        {fields::kGroupEndBarAtFoot, "Grup Çubuğu, Sayfa Sonunda Olsun"},
    };
    for (const auto& s : switchFields)
        switchList->addWidget(binder.make<ui::DbCheckBox>(s.field, QString::fromUtf8(s.caption)));
    main->addWidget(switches_);

    navigator_ = ui::newSaveCancelNavigator();
    ui::bindNavigator(*navigator_, source);
    navigator_->bindKeys(this);
    QPushButton* exit = ui::addNavigatorBar(*main, *this, navigator_, QStringLiteral("Çıkış"));
    if (exit)
        exit->setToolTip(QStringLiteral("Çıkış..         (Esc)"));
    addEditedSource(ui::editedSource(*source));

    // Sets the starting state without waiting for a signal, and stands this late because it needs
    // both lists, the box and the switches to exist.
    applyEngineState();
    // At opening only the exact name shows the custom size; a change compares without case.
    customSize_->setVisible(data_.f_dzyn().fieldByName(fields::kPaperSize).asString() == QLatin1String("Custom"));
    top_->setFocus();
}

// Goes by the box and not the field, so the view follows a tick that is not yet posted. Ticked
// shows the layout-file papers and hides the run-time papers and switches; unticked does the
// reverse.
void Tfd_yazici_F::applyEngineState()
{
    const bool layoutFile = engine_->isChecked();
    layoutFilePapers_->setVisible(layoutFile);
    runtimePapers_->setVisible(!layoutFile);
    switches_->setVisible(!layoutFile);
}

// Only shows or hides the edits; KAGIT_BOYU and KAGIT_ENI are not cleared when another paper is
// chosen.
void Tfd_yazici_F::applyPaper(const QString& paper)
{
    customSize_->setVisible(isCustom(paper));
}

// Does not look at the result, so a cancelled close meets the same checks as an accepted one. Both
// early returns skip the base call and leave the dialog open.
void Tfd_yazici_F::done(int result)
{
    // A value still being typed reaches its field first.
    top_->setFocus();
    // Without this, paperRefusal below would judge the record's old paper instead of the one just
    // typed.
    if (!ui::commitPendingValues())
        return;
    const db::Table& design = data_.f_dzyn();
    const QString refusal = paperRefusal(design.fieldByName(fields::kUsesLayoutFile).asBoolean(),
                                         design.fieldByName(fields::kPaperSize).asString());
    if (!refusal.isEmpty()) {
        // The list has to be visible before it can take the focus, so the user lands on the value
        // to correct.
        layoutFilePapers_->show();
        runtimePapers_->hide();
        layoutFilePapers_->setFocus();
        ui::messages().plain(refusal);
        return;
    }
    ui::Screen::done(result);
}

} // namespace designs
