/*
 * Lets the user send data to, or receive data from, a branch or the web shop, and runs the
 * transfer inside the button's click. A click gathers the criteria, starts the busy display, calls
 * the transfer with the callbacks from exchange() and ends the busy display. Through those
 * callbacks the transfer comes back here: stages drive four progress bars, merge steps go to
 * merge_, which exists during a receive, and the shop's invoices are handed to the sales invoice
 * screen. From showing to done(), running_ is held on the rule context's branchTransfer.
 */
#include "transfer/forms/webtransfer_U.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/rule_context.h"
#include "db/field_format.h"
#include "transfer/transfer_state.h"
#include "ui/criteria_edits.h"
#include "ui/messages.h"

namespace {

// The index is shared by kDoneTexts, bars_ and barLabels_: 0 writing and 1 uploading sit in the
// send group, 2 downloading and 3 merging in the receive group. A change of order has to be made
// in all of them and in atStage().
const char* const kBarTexts[4] = {"dosya oluşturuluyor..", "dosya gönderiliyor..", "dosya alınıyor..",
                                  "bilgiler çekiliyor.."};
const char* const kDoneTexts[4] = {"dosya oluşturuldu !", "dosya gönderildi !", "dosya alındı !", "bilgiler çekildi !"};

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

std::optional<QDate> dateOf(const QLineEdit* edit)
{
    return db::format::parseDate(edit->text());
}

} // namespace

transfer::Kinds Twebtransfer_F::Boxes::kinds() const
{
    transfer::Kinds k;
    k.cari = cari->isChecked();
    k.cariHareketi = cariHareketi->isChecked();
    k.stok = stok->isChecked();
    k.stokHareketi = stokHareketi->isChecked();
    k.fatura = fatura->isChecked();
    k.faturaHareketi = faturaHareketi->isChecked();
    return k;
}

Twebtransfer_F::Twebtransfer_F(core::TData& data, Environment environment, QWidget* parent)
    : QDialog(parent), data_(data), env_(std::move(environment))
{
    setObjectName(QStringLiteral("webtransfer_F"));
    setWindowTitle(QStringLiteral("Sanal Mağaza Veri Transferi"));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Sanal Mağaza Veri Transferi"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    title->setFont(big);
    top->addWidget(title, 1);
    QPushButton* settings = button(this, "btn_ftpbilgileri", QStringLiteral("Ftp Bilgileri"));
    QPushButton* close = button(this, "SpeedButton_cikis", QStringLiteral(" ÇIKIŞ "));
    top->addWidget(settings);
    top->addWidget(close);
    layout->addLayout(top);

    auto* groups = new QHBoxLayout;
    groups->addWidget(buildSendGroup(), 1);
    groups->addWidget(buildReceiveGroup(), 1);
    layout->addLayout(groups);

    busy_ = new QLabel(QStringLiteral("İŞLEM YAPILIYOR!  Lütfen Bekleyiniz.."), this);
    busy_->setObjectName(QStringLiteral("Label_islem_yapiliyor"));
    busy_->setAlignment(Qt::AlignCenter);
    QFont bold = busy_->font();
    bold.setBold(true);
    busy_->setFont(bold);
    busy_->setStyleSheet(QStringLiteral("color: #c00000;"));
    busy_->setVisible(false);
    layout->addWidget(busy_);

    blinkTimer_ = new QTimer(this);
    blinkTimer_->setObjectName(QStringLiteral("Timer_islem_yapiliyor"));
    blinkTimer_->setInterval(1000);
    connect(blinkTimer_, &QTimer::timeout, this, &Twebtransfer_F::blink);

    // Leads to done(), which ends the busy display and releases running_.
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(settings, &QPushButton::clicked, this, [this] {
        if (env_.openSettings)
            env_.openSettings(this);
    });
}

Twebtransfer_F::~Twebtransfer_F() = default;

// Makes the six boxes of one group, all checked at first. The suffix ends the object names, as in
// "CheckBox_cari_ver", and also tells which set a click belongs to: "ver" is the send group,
// anything else the receive group.
Twebtransfer_F::Boxes Twebtransfer_F::buildBoxes(QWidget* parent, const char* suffix)
{
    Boxes b;
    auto box = [&](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, parent);
        c->setObjectName(QStringLiteral("CheckBox_%1_%2").arg(QLatin1String(name), QLatin1String(suffix)));
        c->setChecked(true);
        return c;
    };
    b.cari = box("cari", QStringLiteral("Cari"));
    b.cariHareketi = box("ch", QStringLiteral("Cari Hareketi"));
    b.stok = box("stok", QStringLiteral("Stok"));
    b.stokHareketi = box("sh", QStringLiteral("Stok Hareketi"));
    b.fatura = box("fatura", QStringLiteral("Fatura"));
    b.faturaHareketi = box("fh", QStringLiteral("Fatura Hareketi"));
    const bool sending = qstrcmp(suffix, "ver") == 0;
    // clicked comes from the user and is not emitted by setChecked(), so the boxes set in
    // applyDependencies() do not call it again. The lambda picks send_ or receive_ at the click,
    // because b is a local that the caller copies into the member after this returns.
    for (QCheckBox* c : {b.cari, b.cariHareketi, b.stok, b.stokHareketi, b.fatura, b.faturaHareketi})
        connect(c, &QCheckBox::clicked, this, [this, sending] { applyDependencies(sending ? send_ : receive_); });
    return b;
}

// Invoice lines need their invoice, and invoices need the accounts, the stock and the movements of
// both. The order matters: checking Fatura Hareketi alone first checks Fatura, which the second
// test then sees and checks the other four. Clearing Cari while Fatura is checked brings it
// straight back; clearing Fatura Hareketi leaves the rest as they are.
void Twebtransfer_F::applyDependencies(const Boxes& b)
{
    if (b.faturaHareketi->isChecked())
        b.fatura->setChecked(true);
    if (b.fatura->isChecked())
        for (QCheckBox* c : {b.cari, b.cariHareketi, b.stok, b.stokHareketi})
            c->setChecked(true);
}

QWidget* Twebtransfer_F::buildSendGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Bilgi Gönderim Kriterleri"), this);
    auto* grid = new QGridLayout(group);
    // No parent is given to the two date edits here; adding them to the group's grid makes them
    // children of the group, which then owns them.
    from_ = ui::dateCriterion(QStringLiteral("DateEdit_gon_baslangic"));
    to_ = ui::dateCriterion(QStringLiteral("DateEdit_gon_bitis"));
    from_->setText(db::format::dateText(QDate::currentDate()));
    to_->setText(db::format::dateText(QDate::currentDate()));
    grid->addWidget(new QLabel(QStringLiteral("Başlangıç Tarihi"), group), 0, 0);
    grid->addWidget(from_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Bitiş Tarihi"), group), 1, 0);
    grid->addWidget(to_, 1, 1);
    send_ = buildBoxes(group, "ver");
    grid->addWidget(send_.cari, 2, 0);
    grid->addWidget(send_.cariHareketi, 2, 1);
    grid->addWidget(send_.stok, 3, 0);
    grid->addWidget(send_.stokHareketi, 3, 1);
    grid->addWidget(send_.fatura, 4, 0);
    grid->addWidget(send_.faturaHareketi, 4, 1);
    QPushButton* branch = button(group, "Btn_GONDER", QStringLiteral("    Bilgileri Şubeye Gönder"));
    QPushButton* shop = button(group, "oxButton_sm_gonder", QStringLiteral("Sanal Mağazaya Gönder"));
    grid->addWidget(branch, 5, 0);
    grid->addWidget(shop, 5, 1);
    connect(branch, &QPushButton::clicked, this, [this] { Btn_GONDERClick(); });
    connect(shop, &QPushButton::clicked, this, [this] { oxButton_sm_gonderClick(); });
    // Bars 0 and 1 take rows 6 and 7, below the buttons, and stay hidden until their stage begins.
    // The stretch on row 8 keeps the rows above together at the top.
    for (int i = 0; i < 2; ++i) {
        barLabels_[i] = new QLabel(QString::fromUtf8(kBarTexts[i]), group);
        bars_[i] = new QProgressBar(group);
        bars_[i]->setRange(0, 100);
        grid->addWidget(barLabels_[i], 6 + i, 0);
        grid->addWidget(bars_[i], 6 + i, 1);
        barLabels_[i]->setVisible(false);
        bars_[i]->setVisible(false);
    }
    grid->setRowStretch(8, 1);
    return group;
}

QWidget* Twebtransfer_F::buildReceiveGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Bilgi Alım Kriterleri"), this);
    auto* grid = new QGridLayout(group);
    receive_ = buildBoxes(group, "al");
    grid->addWidget(receive_.cari, 0, 0);
    grid->addWidget(receive_.cariHareketi, 0, 1);
    grid->addWidget(receive_.stok, 1, 0);
    grid->addWidget(receive_.stokHareketi, 1, 1);
    grid->addWidget(receive_.fatura, 2, 0);
    grid->addWidget(receive_.faturaHareketi, 2, 1);
    QPushButton* branch = button(group, "Btn_AL", QStringLiteral("Şubeden Bilgileri İndir"));
    QPushButton* shop = button(group, "oxButton_sm_al", QStringLiteral("Sanal Mağazadan İndir"));
    grid->addWidget(branch, 3, 0);
    grid->addWidget(shop, 3, 1);
    connect(branch, &QPushButton::clicked, this, [this] { Btn_ALClick(); });
    connect(shop, &QPushButton::clicked, this, [this] { oxButton_sm_alClick(); });
    // The bars' index goes on from the send group, so 2 is subtracted for the grid: bars 2 and 3
    // land in rows 4 and 5, and row 6 takes the stretch.
    for (int i = 2; i < 4; ++i) {
        barLabels_[i] = new QLabel(QString::fromUtf8(kBarTexts[i]), group);
        bars_[i] = new QProgressBar(group);
        bars_[i]->setRange(0, 100);
        grid->addWidget(barLabels_[i], 4 + i - 2, 0);
        grid->addWidget(bars_[i], 4 + i - 2, 1);
        barLabels_[i]->setVisible(false);
        bars_[i]->setVisible(false);
    }
    grid->setRowStretch(6, 1);
    return group;
}

// A show event can come more than once for the same dialog, so running_ is built when it is empty
// and otherwise left alone.
void Twebtransfer_F::showEvent(QShowEvent* event)
{
    if (!running_)
        running_.emplace(core::ruleContext().branchTransfer, true);
    QDialog::showEvent(event);
}

// accept() and reject() both end here, so running_ is released however the dialog is closed, and
// the next showing builds it anew. It goes before QDialog::done(), which hides the screen and ends
// exec().
void Twebtransfer_F::done(int result)
{
    endBusy();
    running_.reset();
    QDialog::done(result);
}

// Built afresh for each transfer. The callbacks hold this, so the returned environment must not
// outlive the screen.
transfer::ExchangeEnvironment Twebtransfer_F::exchange()
{
    transfer::ExchangeEnvironment e;
    e.data = &data_;
    e.programFolder = env_.programFolder;
    e.dataRoot = env_.dataRoot;
    e.openSettings = [this] {
        if (env_.openSettings)
            env_.openSettings(this);
    };
    if (env_.online)
        e.online = env_.online;
    e.limits = env_.limits;
    e.stage = [this](transfer::Stage s) { atStage(s); };
    // merge_ is looked up when the callback runs, not when it is made. Without one the reading
    // runs directly on the calling thread, with an empty stop function, and counts as not
    // cancelled.
    e.mergeReading = [this](const transfer::ReadingWork& read) {
        if (merge_)
            return merge_->runReading(read);
        read({});
        return true;
    };
    // False asks the merge to stop; without a progress window there is nothing to cancel with, so
    // the answer is true.
    e.mergeStep = [this](int done, int total) { return !merge_ || merge_->step(done, total); };
    // The shop's invoices: the sales invoice screen makes them in its automatic mode.
    e.makeShopInvoices = [this](const pugi::xml_node& first) {
        // The queue is a shared object that carries the invoices to the sales invoice screen, so
        // it must be filled before that screen opens. It is emptied once the call returns, lest a
        // later opening find this file's invoices; with no opener set it is filled and emptied
        // with no other effect.
        invoices::AutomaticInvoiceQueue& queue = invoices::automaticInvoices();
        queue.invoices = transfer::shopInvoicesOf(first);
        queue.withLines = receive_.faturaHareketi->isChecked();
        if (env_.openSalesInvoices)
            env_.openSalesInvoices(documents::Purpose::Automatic);
        queue.invoices.clear();
    };
    return e;
}

// Each step's pair of stages first shows its bar at 0 with the running text, then sets it to 100
// with the done text. Finished touches no bar: they stay on view until endBusy() hides them.
void Twebtransfer_F::atStage(transfer::Stage s)
{
    auto show = [this](int i) {
        bars_[i]->setValue(0);
        barLabels_[i]->setText(QString::fromUtf8(kBarTexts[i]));
        bars_[i]->setVisible(true);
        barLabels_[i]->setVisible(true);
    };
    auto finish = [this](int i) {
        bars_[i]->setValue(100);
        barLabels_[i]->setText(QString::fromUtf8(kDoneTexts[i]));
    };
    switch (s) {
    case transfer::Stage::Writing: show(0); break;
    case transfer::Stage::Written: finish(0); break;
    case transfer::Stage::Uploading: show(1); break;
    case transfer::Stage::Uploaded: finish(1); break;
    case transfer::Stage::Downloading: show(2); break;
    case transfer::Stage::Downloaded: finish(2); break;
    case transfer::Stage::Merging: show(3); break;
    case transfer::Stage::Merged: finish(3); break;
    case transfer::Stage::Finished:
        // The success is said with the busy label gone.
        blinkTimer_->stop();
        busy_->setVisible(false);
        break;
    }
    // Paints at once; update() would wait for the event loop, which may not get a turn while the
    // transfer works inside the click.
    repaint();
}

bool Twebtransfer_F::sendIn(transfer::Mode mode)
{
    transfer::SendRequest request;
    request.mode = mode;
    // A text that gives no date is passed on as a null QDate; this method does not check it.
    request.from = dateOf(from_).value_or(QDate());
    request.to = dateOf(to_).value_or(QDate());
    request.kinds = send_.kinds();
    startBusy();
    const bool ok = transfer::sendTransfer(exchange(), request);
    endBusy();
    return ok;
}

// merge_ has to exist before receiveTransfer() starts, since the callbacks of exchange() use it
// for the reading thread and the progress window. Its percentage moves bar 3, the merging one:
// step(50, 200) reports 50 * 100 / 200 = 25. endBusy() destroys it, which closes the window.
bool Twebtransfer_F::receiveIn(transfer::Mode mode)
{
    startBusy();
    merge_ = std::make_unique<transfer::MergeProgress>(this, [this](int percent) { bars_[3]->setValue(percent); });
    const bool ok = transfer::receiveTransfer(exchange(), mode, receive_.kinds());
    endBusy();
    return ok;
}

// The text is set again because the last run may have stopped on the other one. The label is shown
// here at once, as the timer's first tick comes a second later.
void Twebtransfer_F::startBusy()
{
    busy_->setText(QStringLiteral("İŞLEM YAPILIYOR!"));
    busy_->setVisible(true);
    blinkTimer_->start();
}

// Runs after each transfer and again from done(), when there may be nothing left to end, so its
// steps can be repeated. The done texts left in the labels do no harm: atStage() writes the
// running text before showing a bar again.
void Twebtransfer_F::endBusy()
{
    merge_.reset();
    blinkTimer_->stop();
    busy_->setVisible(false);
    for (int i = 0; i < 4; ++i) {
        if (bars_[i]) {
            bars_[i]->setVisible(false);
            barLabels_[i]->setVisible(false);
        }
    }
}

// One tick hides the label, the next shows it with the other text. At one tick a second, each text
// is seen for a second with a second's gap after it, so the full round takes four seconds.
void Twebtransfer_F::blink()
{
    if (busy_->isVisible()) {
        busy_->setVisible(false);
        return;
    }
    busy_->setVisible(true);
    busy_->setText(busy_->text() == QStringLiteral("İŞLEM YAPILIYOR!") ? QStringLiteral("Lütfen Bekleyiniz..")
                                                                       : QStringLiteral("İŞLEM YAPILIYOR!"));
}
