/*
 * Takes label records through the choice of slots and design to printed sheets. The range dialog
 * turns its records into a PrintRun and either previews the single sheet or hands the run to the
 * series printer, which builds it sheet by sheet. Both send their output through the functions in
 * sheetOutput(). The chosen design is the current row of the shared bar_dzyn table, so whatever
 * moves that table also changes what gets printed.
 */
#include "labels/forms/range_print.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "core/data/data_modules.h"
#include "core/data/table_groups.h"
#include "db/table.h"
#include "labels/label_state.h"
#include "report/output.h"
#include "report/report.h"
#include "ui/errors.h"
#include "ui/layout_store.h"
#include "ui/messages.h"

namespace labels {


// One set of functions for the whole process, returned by reference: an assignment to a member
// stays in force for later prints.
SheetOutput& sheetOutput()
{
    static SheetOutput output{
        [](report::Report& r, QWidget* parent) { report::preview(r, parent); },
        [](report::Report& r) { report::printOn(r); },
        [](Tseri_baski_F& series) { series.exec(); },
    };
    return output;
}

namespace {

// Designs of the chooser: every DIZAYN_ADI of bar_dzyn in table order.
QStringList designNames(db::Table& designs)
{
    // The walk leaves the table past its last row, so the caller has to position it again before
    // reading a design.
    QStringList names;
    designs.first();
    while (!designs.eof()) {
        names << designs.fieldByName("DIZAYN_ADI").asString();
        designs.next();
    }
    return names;
}

// Reads the table's current row. Without designs the sheet counts as 24 labels, and a design whose
// grid gives less than 1 counts as 1, so a slot range always has at least one place.
int capacityOf(db::Table& designs)
{
    if (designs.isEmpty())
        return 24;
    const Design d = readDesign(designs);
    return std::max(1, d.grid.capacity());
}

QLabel* figure(const QString& text)
{
    auto* l = new QLabel(text);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(60);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

Tkactan_kaca_F::Tkactan_kaca_F(core::TData& data, std::vector<LabelRecord> records, bool listPrint, QWidget* parent)
    : ui::Screen(parent), data_(data), records_(std::move(records)), listPrint_(listPrint)
{
    setObjectName(QStringLiteral("kactan_kaca_F"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    first_ = new QSpinBox;
    first_->setObjectName(QStringLiteral("SpinEdit1"));
    last_ = new QSpinBox;
    last_->setObjectName(QStringLiteral("SpinEdit2"));
    for (QSpinBox* s : {first_, last_}) {
        s->setRange(1, 200);
        s->setValue(1);
        // The slot follows what is typed once the field is left or Enter pressed, not at every
        // digit: "12" typed into the last slot is never a 1 that drags the first slot down.
        s->setKeyboardTracking(false);
    }
    grid->addWidget(first_, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral(". Etiketten İtibaren")), 0, 1);
    grid->addWidget(last_, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral(". Etikete Kadar")), 1, 1);
    layout->addLayout(grid);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Toplam :")));
    count_ = new QLabel;
    count_->setObjectName(QStringLiteral("Label_toplam"));
    countRow->addWidget(count_);
    countRow->addWidget(new QLabel(QStringLiteral("Adet Etiket Yazdırılacak")));
    countRow->addStretch();
    layout->addLayout(countRow);

    auto* designRow = new QHBoxLayout;
    designRow->addWidget(new QLabel(QStringLiteral("Dizayn Adı :")));
    designs_ = new QComboBox;
    designs_->setObjectName(QStringLiteral("ComboBox_dizaynadi"));
    designs_->setMinimumWidth(180);
    designRow->addWidget(designs_, 1);
    layout->addLayout(designRow);

    frames_ = new QCheckBox(QStringLiteral("Çizgi Yazdır"));
    frames_->setObjectName(QStringLiteral("CheckBox_cizgi"));
    frames_->setChecked(true);
    layout->addWidget(frames_);

    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("TAMAM"));
    ok_->setObjectName(QStringLiteral("BitBtn1"));
    ok_->setDefault(true);
    // "TAMAM" is the default button: Enter on any field prints.
    setEnterRunsDefaultButton(true);
    auto* cancel = new QPushButton(QStringLiteral("İPTAL"));
    cancel->setObjectName(QStringLiteral("oxButton1"));
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // The frame choice is kept in the layout store between uses and starts ticked when nothing has
    // been stored.
    addLayoutPart(
        [this](ui::LayoutStore& s) { frames_->setChecked(s.value(QStringLiteral("CizgiYazdir"), true).toBool()); },
        [this](ui::LayoutStore& s) { s.setValue(QStringLiteral("CizgiYazdir"), frames_->isChecked()); });

    // The designs: every name, the last one current.
    db::Table& designs = data_.bar_dzyn();
    const QStringList names = designNames(designs);
    designs_->addItems(names);
    if (!names.isEmpty()) {
        // Puts the table on the row that matches the last name in the chooser; capacityOf below
        // and print() later read that row.
        designs.last();
        designs_->setCurrentIndex(static_cast<int>(names.size()) - 1);
    }
    capacity_ = capacityOf(designs);

    // The caller's maxima: a single record the sheet, a list the larger of its labels and the sheet.
    const int total = totalLabels();
    // For a list of 10 labels on a sheet of 24 the maximum is 24 and the range opens as 1 to 10;
    // for a list of 30 both the maximum and the last slot are 30. A single record opens with the
    // whole sheet, 1 to 24.
    const int maximum = listPrint_ ? std::max(total, capacity_) : capacity_;
    first_->setMaximum(maximum);
    last_->setMaximum(maximum);
    last_->setValue(listPrint_ && total < maximum ? first_->value() + total - 1 : maximum);

    // Connected after the starting values are set, so that filling the fields does not run the
    // handlers that move one slot after the other; showCount() at the end writes the first count.
    connect(first_, &QSpinBox::valueChanged, this, [this] { firstChanged(); });
    connect(last_, &QSpinBox::valueChanged, this, [this] { lastChanged(); });
    connect(designs_, &QComboBox::activated, this, [this] { designChosen(); });
    connect(ok_, &QPushButton::clicked, this, [this] {
        // Enter on a slot runs "TAMAM" before the slot has read its text: it prints what the fields
        // say.
        first_->interpretText();
        last_->interpretText();
        try {
            print();
        } catch (const std::exception& e) {
            ui::reportError(e);
        }
        // Reached after a normal return from print(), an early one and a reported exception alike,
        // so the dialog closes in each of these cases.
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    showCount();
}

void Tkactan_kaca_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    // Events from the window system, such as a restore after minimising, and later showings leave
    // the focus and the typed numbers alone.
    if (event->spontaneous() || shown_)
        return;
    shown_ = true;
    // The dialog opens in the first slot with its number selected: typing replaces it.
    first_->setFocus(Qt::OtherFocusReason);
    first_->selectAll();
    // Selects once more when control is back in the event loop, in case the handling of the
    // showing has dropped the selection. With first_ as context object the call is dropped if the
    // field is gone by then.
    QTimer::singleShot(0, first_, [first = first_] {
        if (first->hasFocus())
            first->selectAll();
    });
}

bool Tkactan_kaca_F::eventFilter(QObject* watched, QEvent* event)
{
    // A slot entered by a key or a command selects its number, as a number field does, so that what
    // is typed replaces it; a click places the caret, a return from another window keeps it.
    if (event->type() == QEvent::FocusIn && (watched == first_ || watched == last_)) {
        // The selection is queued so that it comes after the field's own focus handling, and the
        // event itself still goes on to the base class.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, static_cast<QSpinBox*>(watched), &QSpinBox::selectAll);
    }
    return ui::Screen::eventFilter(watched, event);
}

// A single print counts the slots in the range; a list adds up the copies of its records, whatever
// the range says. The sum is kept in 64 bits and capped at INT_MAX, so large copy counts cannot
// overflow the int returned.
int Tkactan_kaca_F::totalLabels() const
{
    if (!listPrint_)
        return last_ ? last_->value() - first_->value() + 1 : 0;
    qint64 total = 0;
    for (const LabelRecord& r : records_)
        total += copiesOf(r.copies);
    return static_cast<int>(std::min<qint64>(total, INT_MAX));
}

QString Tkactan_kaca_F::countText() const
{
    return count_->text();
}

void Tkactan_kaca_F::showCount()
{
    // Both ends count: slots 5 to 12 are 8 labels.
    count_->setText(QString::number(last_->value() - first_->value() + 1));
}

void Tkactan_kaca_F::firstChanged()
{
    if (listPrint_) {
        const int total = totalLabels();
        // The range keeps the list's length as it moves: with 10 labels, a first slot of 3 gives a
        // last slot of 12. A result beyond the maximum is cut by the spin box, so a first slot of
        // 20 on a sheet of 24 gives 24.
        last_->setValue(total < last_->maximum() ? first_->value() + total - 1 : last_->maximum());
    }
    // The range never ends before it starts: raising the first slot to 8 while the last is 5 pulls
    // the last up to 8.
    if (last_->value() < first_->value())
        last_->setValue(first_->value());
    showCount();
}

void Tkactan_kaca_F::lastChanged()
{
    // The counterpart of firstChanged: the slot just edited wins and the other follows. Setting
    // the first slot runs firstChanged in turn.
    if (last_->value() < first_->value())
        first_->setValue(last_->value());
    showCount();
}

void Tkactan_kaca_F::designChosen()
{
    if (designs_->count() == 0)
        return;
    if (designs_->currentIndex() < 0)
        designs_->setCurrentIndex(0);
    db::Table& designs = data_.bar_dzyn();
    // Moving the table is what makes the choice count, since print() reads the design from the
    // current row and not from the chooser.
    designs.locate(QStringLiteral("DIZAYN_ADI"), {designs_->currentText()});
    capacity_ = capacityOf(designs);
    // Lowering a maximum also cuts a value above it: going from a sheet of 24 to one of 10 turns a
    // first slot of 15 into 10. The range then runs to the end of the new sheet.
    first_->setMaximum(capacity_);
    last_->setMaximum(capacity_);
    last_->setValue(capacity_);
    showCount();
}

// Checks first, then output: nothing is sent when there is no design or record, when a symbol
// cannot be drawn, or when the run has no sheets.
void Tkactan_kaca_F::print()
{
    const int first = first_->value();
    const int last = last_->value();

    db::Table& designs = data_.bar_dzyn();
    if (designs.isEmpty() || records_.empty())
        return;
    const Design design = readDesign(designs);
    // A label never leaves without its symbol unsaid: the rows whose number cannot be drawn are
    // named before anything prints.
    if (!design.hideBars) {
        const QStringList unprintable = unprintableSymbolRows(records_, listPrint_);
        if (!unprintable.isEmpty()) {
            ui::messages().warning(QStringLiteral("Uyarı"), unprintableSymbolsText(unprintable));
            return;
        }
    }
    const int capacity = std::max(1, design.grid.capacity());

    PrintRun run;
    // A list passes on just the first slot; how far it runs follows from its copies, not from the
    // last slot.
    if (listPrint_) {
        // Every label of the list from the first slot on; a print past the sheet's end runs on to
        // the next sheets rather than dropping the labels that do not fit.
        run = listRun(records_, first, capacity);
    } else {
        // The one record is repeated over the range: slots 3 to 10 make 8 labels starting at slot
        // 3.
        run = singleRun(records_.front(), first, last - first + 1, capacity);
    }
    run.frames = frames_->isChecked();
    // Must come before the fit check, which reads label 0 of the run.
    if (run.sheetCount() == 0)
        return;
    // The fit check only warns; the labels print as laid out.
    for (const QString& warning : fitWarnings(design, run.label(0), cardSymbolWidthMm_))
        ui::messages().warning(QStringLiteral("Bilgi"), warning);
    if (run.sheetCount() > 1 || needsManySheets(first, last, capacity)) {
        // The series printer lives on this stack frame, so showSeries must not return before that
        // window is finished with; the default runs it with exec().
        Tseri_baski_F series(design, run, SheetSlots{first, last}, this);
        sheetOutput().showSeries(series);
        return;
    }
    // Noted before the preview opens, and only on this path, so it describes the last run that
    // fitted one sheet.
    printed_ = run.sheet(0);
    // The report is owned here and released when preview returns, so the preview function must not
    // keep the reference.
    auto sheet = buildSheets(design, run);
    sheetOutput().preview(*sheet, this);
}

// ---- the many-sheet printer ------------------------------------------------------------------

Tseri_baski_F::Tseri_baski_F(Design design, PrintRun run, SheetSlots range, QWidget* parent)
    : ui::Screen(parent), design_(std::move(design)), run_(std::move(run))
{
    setObjectName(QStringLiteral("seri_baski_F"));
    auto* layout = new QVBoxLayout(this);
    auto* note = new QLabel(QStringLiteral(
        "      Oluşturulacak Barkodlar Tek Sayfaya Sığmıyor. Seri Barkod Bastırma İşlemleri Uyglanacak..      "));
    note->setWordWrap(true);
    layout->addWidget(note);

    const qint64 total = run_.labelCount();
    const qint64 sheets = run_.sheetCount();
    auto* figures = new QGridLayout;
    const std::pair<QString, qint64> rows[] = {
        // The range as the dialog left it.
        {QStringLiteral("Başlangıç Etiketi :"), range.first},
        {QStringLiteral("Bitiş Etiketi :"), range.last},
        {QStringLiteral("Aktif Dizayn Kağıdındaki Etiket Sayısı :"), design_.grid.capacity()},
        {QStringLiteral("Oluşacak Toplam Etiket Sayısı :"), total},
        {QStringLiteral("Yazdırılacak Toplam Sayfa Sayısı :"), sheets},
    };
    int r = 0;
    for (const auto& [caption, value] : rows) {
        figures->addWidget(new QLabel(caption), r, 0, Qt::AlignRight);
        figures->addWidget(figure(QString::number(value)), r, 1);
        ++r;
    }
    layout->addLayout(figures);

    previewed_ = new QPushButton(QStringLiteral("Önizleme Yaparak Sırasıyla Yazdır"));
    layout->addWidget(previewed_);
    auto* timedBox = new QGroupBox;
    auto* timedRow = new QHBoxLayout(timedBox);
    timed_ = new QPushButton(QStringLiteral("Önizleme Yapmadan Kontrollü Yazdır"));
    seconds_ = new QSpinBox;
    seconds_->setRange(1, 20);
    seconds_->setValue(4);
    timedRow->addWidget(timed_);
    timedRow->addWidget(seconds_);
    timedRow->addWidget(new QLabel(QStringLiteral("saniye aralıklarla yazıcıya gönder")));
    layout->addWidget(timedBox);
    cancel_ = new QPushButton(QStringLiteral("Yazdırmayı İptal Et - Formu Kapat"));
    // Hidden until a timed series starts, as it has nothing to stop before that.
    cancel_->setVisible(false);
    layout->addWidget(cancel_);
    direct_ = new QPushButton(QStringLiteral("Önizleme Yapmadan Hemen Yazdır"));
    layout->addWidget(direct_);

    // Matches the 4 seconds the field starts with: that value was set before the connection below,
    // so no signal carries it to the timer. Later changes reach the timer even while a series
    // runs.
    timer_.setInterval(4000);
    connect(seconds_, &QSpinBox::valueChanged, this, [this](int s) { timer_.setInterval(s * 1000); });
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    connect(previewed_, &QPushButton::clicked, this, [this] { printPreviewed(); });
    connect(timed_, &QPushButton::clicked, this, [this] { startTimed(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { cancelSeries(); });
    connect(direct_, &QPushButton::clicked, this, [this] {
        try {
            printDirect();
        } catch (const std::exception& e) {
            ui::reportError(e); // the printer stays open
        }
    });
    // However the window is finished, no further sheet goes out on a tick.
    connect(this, &QDialog::finished, this, [this] { timer_.stop(); });
}

// Each sheet has its own try block: one that fails brings up a message and the loop goes on with
// the next. sent_ counts the previews that returned, whether or not the user printed from them.
void Tseri_baski_F::printPreviewed()
{
    for (qint64 k = 0; k < run_.sheetCount(); ++k) {
        try {
            auto sheet = buildSheets(design_, sheetOf(run_, k));
            sheetOutput().preview(*sheet, this);
            ++sent_;
        } catch (const std::exception&) {
            ui::messages().information(
                QStringLiteral("Bilgilendirme"),
                QStringLiteral("Etiketteki bilgi alana sığmıyor olabilir\r\rLütfen, son yaptığınız "
                               "ayarları kontrol ediniz.."));
        }
    }
    accept();
}

// Exceptions are not caught here. One ends the loop and skips accept(), and the button's handler
// reports it with the window still open; sent_ keeps the number of sheets that went out before.
void Tseri_baski_F::printDirect()
{
    // One sheet at a time is built, sent and let go.
    for (qint64 k = 0; k < run_.sheetCount(); ++k) {
        auto sheet = buildSheets(design_, sheetOf(run_, k));
        sheetOutput().print(*sheet);
        ++sent_;
    }
    accept();
}

void Tseri_baski_F::startTimed()
{
    cancel_->setVisible(true);
    // A second press would set the counter back to 0 and send the first sheets again.
    timed_->setEnabled(false);
    counter_ = 0;
    // The first sheet goes out after one full interval, not at once.
    timer_.start();
}

void Tseri_baski_F::tick()
{
    const int k = counter_;
    // The counter moves on before the sheet is built, so a sheet that throws is not tried again,
    // and a tick arriving while this one is still printing takes the next sheet.
    counter_ = k + 1;
    // The end is noticed one tick after the last sheet: with 3 sheets, ticks 1 to 3 print sheets 0
    // to 2 and the fourth closes the window.
    if (k + 1 > run_.sheetCount()) {
        // Stopped before the message, because a message box running its own event loop would let
        // more ticks in.
        timer_.stop();
        ui::messages().information(QStringLiteral("Bilgi"), QStringLiteral("Yazıcıya Gönderim İşlemi Tamamlandı."));
        accept();
        return;
    }
    try {
        auto sheet = buildSheets(design_, sheetOf(run_, k));
        sheetOutput().print(*sheet);
        ++sent_;
    } catch (const std::exception& e) {
        ui::reportError(e); // the next tick goes on with the next sheet
    }
}

// Stopping the timer keeps the remaining sheets from going out; those already handed to the
// printer are not called back.
void Tseri_baski_F::cancelSeries()
{
    timer_.stop();
    reject();
}

void printLabelList(core::TData& data, QWidget* parent)
{
    // Declared before the group is opened, so the tables are closed even if opening them throws.
    // The dialog below is declared later and so destroyed first, while the tables are still open.
    struct GroupCloser {
        core::TData& data;
        ~GroupCloser() { core::barkod_tablolarini_kapat(data); }
    } closer{data};
    core::modul_tablolarini_ac(data, QString::fromUtf8(core::kGroupLabels));
    db::Table& list = data.bar_bilgi();
    std::vector<LabelRecord> records;
    list.first();
    while (!list.eof()) {
        LabelRecord r = readRecord(list);
        if (!r.copies.isValid())
            r.copies = 1; // a row whose count was never set prints once
        records.push_back(std::move(r));
        list.next();
    }
    // The same 64-bit sum as in totalLabels(), needed here before a dialog exists. Rows with an
    // explicit count of 0 add nothing, so a list made up of such rows ends with the warning, as an
    // empty one does.
    qint64 total = 0;
    for (const LabelRecord& r : records)
        total += copiesOf(r.copies);
    if (total == 0) {
        ui::messages().warning(
            QStringLiteral("UYARI"),
            QStringLiteral("Listenizde yazdırılmak için seçilen etiket veya baskı adedi mevcut değil.."));
        return;
    }
    // The records are moved into the dialog, so the local vector must not be used after this
    // point.
    Tkactan_kaca_F dialog(data, std::move(records), true, parent);
    dialog.exec();
}

} // namespace labels
