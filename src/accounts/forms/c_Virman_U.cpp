/*
 * Runs the screen that moves an amount from one account to another. The two sides, source
 * (credited) and target (debited), are built by the same code and filled from the account finder,
 * while amount, currency, dates, document and kind are shared. The widgets are the only store of
 * the input: transfer() copies them into one AccountTransfer, and complete() checks, confirms and
 * writes that copy. The screen closes as accepted only after a successful write, and the caller
 * then learns from transferMade() whether to go on to the movement report.
 */
#include "accounts/forms/c_Virman_U.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include "accounts/account_flags.h"
#include "accounts/forms/form_parts.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/forms/transfer_buttons.h"
#include "core/helpers/currency_symbols.h"
#include "db/field_format.h"
#include "db/table.h"
#include "core/helpers/currency_symbols.h"
#include "ui/errors.h"
#include "ui/heading.h"
#include "ui/messages.h"

namespace {

// Stands for "no due date" in due_, since a date edit can't be empty. It has to stay equal to the
// minimum date of due_, and transfer() leaves the due date unset when it finds it.
const QDate kNoDate(1900, 1, 1);

// The maximum length also cuts text set by code, not just typed text. Read-only edits are taken
// out of the focus order, so Tab goes straight to the fields that can be filled.
QLineEdit* textEdit(const QString& name, int maxLength, bool readOnly = false)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    edit->setReadOnly(readOnly);
    if (readOnly)
        edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QDateEdit* dateBox(const QString& name)
{
    auto* box = new QDateEdit;
    box->setObjectName(name);
    box->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    box->setCalendarPopup(true);
    return box;
}

// These are suggestions only: the combo is editable, so another kind can be typed. Entries must
// fit the 15 characters its line edit allows; the longest here, "Kredi Kartı", has 11.
QStringList transferKinds()
{
    return {QStringLiteral("Nakit"),  QStringLiteral("Çek"),     QStringLiteral("Senet"), QStringLiteral("Kredi Kartı"),
            QStringLiteral("Dekont"), QStringLiteral("Virman"),  QStringLiteral("Slip"),  QStringLiteral("Taksit"),
            QStringLiteral("Fatura"), QStringLiteral("Taahhüt"), QStringLiteral("Maaş"),  QStringLiteral("Evrak"),
            QStringLiteral("Mahsup")};
}

} // namespace

Tc_Virman_F::Tc_Virman_F(core::TData& data, std::function<bool()> finder, QWidget* parent)
    : ui::Screen(parent), data_(data), finder_(std::move(finder))
{
    setObjectName(QStringLiteral("c_Virman_F"));
    // The finder has to be stored before this call, because buildSide() enables the pick buttons
    // according to whether there is one.
    build();
}

Tc_Virman_F::~Tc_Virman_F() = default;

// Gives null when no button on the screen has this name.
QPushButton* Tc_Virman_F::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void Tc_Virman_F::build()
{
    auto* main = new QVBoxLayout(this);
    main->addWidget(ui::newHeading(QStringLiteral("CARİLER ARASI VİRMAN İŞLEMİ"), QStringLiteral("Label_baslik")));

    auto* sides = new QHBoxLayout;
    sides->addWidget(buildSide(source_, true));
    sides->addWidget(buildSide(target_, false));
    main->addLayout(sides);

    auto* common = new QGroupBox;
    auto* grid = new QGridLayout(common);
    amount_ = new QLineEdit(db::format::formatFloat(QStringLiteral(",0.00;-,0.00"), 0.0));
    amount_->setObjectName(QStringLiteral("CurrencyEdit_tutar"));
    amount_->setAlignment(Qt::AlignRight);
    // Lets eventFilter() reformat the amount when the edit loses focus.
    amount_->installEventFilter(this);
    currency_ = new QComboBox;
    currency_->setObjectName(QStringLiteral("ComboBox_parabirimi"));
    currency_->setEditable(true);
    currency_->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(new QLabel(QStringLiteral("İşlem Tutarı")), 0, 0);
    grid->addWidget(amount_, 0, 1);
    grid->addWidget(currency_, 0, 2);
    date_ = dateBox(QStringLiteral("DateEdit_tarih"));
    time_ = new QLineEdit;
    time_->setObjectName(QStringLiteral("MaskEdit_saat"));
    // The mask requires the first hour digit and leaves the other digits optional, so an
    // incomplete time can reach transfer(), which hands the text on unparsed.
    time_->setInputMask(QStringLiteral("90:00:00;_"));
    grid->addWidget(new QLabel(QStringLiteral("İşlem Tarihi  ")), 1, 0);
    grid->addWidget(date_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("İşlem Saati  ")), 1, 3);
    grid->addWidget(time_, 1, 4);
    due_ = dateBox(QStringLiteral("DateEdit_vade"));
    // Qt shows the special text in place of the date only when the date equals the minimum, so the
    // minimum, the text and the initial date work together to make the field look blank. The text
    // is a space because Qt treats an empty one as no special text at all.
    due_->setMinimumDate(kNoDate);
    due_->setSpecialValueText(QStringLiteral(" "));
    due_->setDate(kNoDate);
    grid->addWidget(new QLabel(QStringLiteral("Vade Tarihi  ")), 2, 0);
    grid->addWidget(due_, 2, 1);
    document_ = textEdit(QStringLiteral("Edit_evrakno"), 25);
    grid->addWidget(new QLabel(QStringLiteral("Evrak No ")), 2, 3);
    grid->addWidget(document_, 2, 4);
    kind_ = new QComboBox;
    kind_->setObjectName(QStringLiteral("ComboBox_islemturu"));
    kind_->setEditable(true);
    kind_->setInsertPolicy(QComboBox::NoInsert);
    // The line edit exists only once the combo is editable, so this must come after setEditable().
    kind_->lineEdit()->setMaxLength(15);
    kind_->addItems(transferKinds());
    kind_->setCurrentText(QStringLiteral("Virman"));
    grid->addWidget(new QLabel(QStringLiteral("İşlem Türü ")), 3, 0);
    grid->addWidget(kind_, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    main->addWidget(common);

    main->addLayout(core::newTransferButtonRow(this, QStringLiteral("SpeedButton_Virmani_Tamamla"),
                                               QStringLiteral("SpeedButtonIPTAL"), [this] { complete(); }));
    main->addStretch();
    resize(900, 560);
}

// Builds one side and stores its widgets in `side`. The object names differ only by suffix, for
// example Edit_Aciklama_Cikis on the source and Edit_Aciklama_Giris on the target, which keeps
// lookups by name unambiguous.
QWidget* Tc_Virman_F::buildSide(Side& side, bool source)
{
    auto* box = new QGroupBox(source ? QStringLiteral("ALACAKLANDIRILAN HESAP (ÇIKIŞ)")
                                     : QStringLiteral("BORÇLANDIRILAN HESAP (GİRİŞ)"));
    const QString suffix = source ? QStringLiteral("_Cikis") : QStringLiteral("_Giris");
    box->setObjectName(QStringLiteral("GroupBox") + suffix);
    auto* form = new QFormLayout(box);
    // This hidden label is where the chosen account number is kept. It stays "0" until
    // takeAccount() sets it, and transfer() reads it back as a number.
    side.accountNo = new QLabel(QStringLiteral("0"));
    side.accountNo->setObjectName(QStringLiteral("Label_carino") + suffix);
    side.accountNo->hide();
    auto* chooseLine = new QHBoxLayout;
    side.choose = new QLabel(QStringLiteral("Cariyi Seçiniz.."));
    side.choose->setObjectName(QStringLiteral("Label_cari_sec") + suffix);
    side.choose->setStyleSheet(QStringLiteral("color: maroon; font-weight: bold; text-decoration: underline"));
    side.choose->setCursor(Qt::PointingHandCursor);
    // A label has no clicked signal, so its clicks are caught in eventFilter().
    side.choose->installEventFilter(this);
    // The mnemonics differ, Alt+C for the source and Alt+S for the target, because a shortcut
    // shared by both buttons would be ambiguous.
    side.pick = new QPushButton(source ? QStringLiteral("&Cari Seç") : QStringLiteral("Cari &Seç"));
    side.pick->setObjectName(QStringLiteral("ToolButtonCARIBUL") + suffix);
    side.pick->setToolTip(source ? QStringLiteral("Alacaklandırılacak Cariyi Seçiniz..")
                                 : QStringLiteral("Borçlandırılacak Cariyi Seçiniz.."));
    // Keeps Enter in one of the edits from pressing this button and opening the finder.
    side.pick->setAutoDefault(false);
    side.pick->setFocusPolicy(Qt::NoFocus);
    side.pick->setEnabled(bool(finder_));
    // `source` is captured by value, since the parameter is gone by the time the button is
    // clicked.
    connect(side.pick, &QPushButton::clicked, this,
            [this, source] { ui::runReported([this, source] { chooseAccount(source); }); });
    chooseLine->addWidget(side.pick);
    chooseLine->addWidget(side.choose, 1);
    chooseLine->addWidget(side.accountNo);
    form->addRow(chooseLine);
    side.title = textEdit(QStringLiteral("Edit_ticunvan") + suffix, 25, true);
    side.name = textEdit(QStringLiteral("Edit_adisoyadi") + suffix, 25, true);
    side.hrktKodu = textEdit(QStringLiteral("Edit_HrktKodu") + suffix, 25);
    side.ozelKodu = textEdit(QStringLiteral("Edit_OzelKodu") + suffix, 25);
    side.islemKodu = textEdit(QStringLiteral("Edit_IslemKodu") + suffix, 25);
    side.aciklama = textEdit(QStringLiteral("Edit_Aciklama") + suffix, 253);
    form->addRow(QStringLiteral("Ticari Ünvanı "), side.title);
    form->addRow(QStringLiteral("Adı Soyadı "), side.name);
    form->addRow(QStringLiteral("Hrkt.Kodu  "), side.hrktKodu);
    form->addRow(QStringLiteral("Özel Kodu  "), side.ozelKodu);
    form->addRow(QStringLiteral("İşlem Kodu  "), side.islemKodu);
    form->addRow(QStringLiteral("Açıklama "), side.aciklama);
    return box;
}

void Tc_Virman_F::showEvent(QShowEvent* event)
{
    ui::Screen::showEvent(event);
    if (prepared_)
        return;
    // Set before the loading, so a later show neither repeats it nor overwrites what the user has
    // entered, whatever the loading's outcome.
    prepared_ = true;
    ui::runReported([this] {
        const QString own = accounts::ownCurrencySymbol();
        currency_->clear();
        currency_->addItem(own);
        currency_->addItems(core::currencySymbols(data_));
        currency_->setCurrentText(own);
        date_->setDate(QDate::currentDate());
        time_->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
    });
    // The focus is set from the event loop, after the show event has been handled. Passing `this`
    // as context drops the call if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] {
        amount_->setFocus();
        amount_->selectAll();
    });
}

bool Tc_Virman_F::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == source_.choose || watched == target_.choose)) {
        const bool source = watched == source_.choose;
        ui::runReported([this, source] { chooseAccount(source); });
        // The release is consumed here. The focus-out case below falls through instead, because
        // the edit must still process its own loss of focus. An amount that can't be parsed is
        // left as typed.
        return true;
    }
    if (watched == amount_ && event->type() == QEvent::FocusOut) {
        // Shown as the currency edit shows it once the typing is done.
        if (const std::optional<double> value = db::format::parseNumber(amount_->text()))
            amount_->setText(db::format::formatFloat(QStringLiteral(",0.00;-,0.00"), *value));
    }
    return ui::Screen::eventFilter(watched, event);
}

// Without a finder, or when it is left without a choice, the side keeps what it had. Otherwise the
// account is the current row of cari_2, so it must be read before anything else moves that table.
void Tc_Virman_F::chooseAccount(bool source)
{
    if (!finder_ || !finder_())
        return;
    const db::Table& found = data_.cari_2();
    takeAccount(source, found.fieldByName("AUTO_CARINO").asFloat(), found.fieldByName("TICARIUNVANI").asString(),
                found.fieldByName("ADI").asString() + QLatin1Char(' ') + found.fieldByName("SOYADI").asString());
}

void Tc_Virman_F::takeAccount(bool source, double accountNo, const QString& title, const QString& name)
{
    Side& side = source ? source_ : target_;
    Side& other = source ? target_ : source_;
    // Fixed notation without decimals keeps every digit: 1234567 stays "1234567", while the
    // default format would give "1.23457e+06" and transfer() would read back 1234570.
    side.accountNo->setText(QString::number(accountNo, 'f', 0));
    side.title->setText(title);
    side.name->setText(name);
    side.choose->hide();
    // Each row's description names the account on the other side; a typed one stays.
    if (other.aciklama->text().isEmpty())
        other.aciklama->setText(accounts::transferDescriptionOf(title, name));
}

// Takes a snapshot of the widgets without checking it. An unreadable amount becomes 0 and a side
// not yet chosen has account number 0, which leaves the judgement to checkAccountTransferInputs().
accounts::AccountTransfer Tc_Virman_F::transfer() const
{
    accounts::AccountTransfer t;
    t.amount = db::format::parseNumber(amount_->text()).value_or(0.0);
    t.currency = currency_->currentText().trimmed();
    t.date = date_->date();
    t.timeText = time_->text();
    if (due_->date() != kNoDate)
        t.due = due_->date();
    t.documentNo = document_->text();
    t.kind = kind_->currentText();
    const auto sideOf = [](const Side& s) {
        accounts::AccountTransferSide side;
        side.accountNo = s.accountNo->text().toDouble();
        side.title = s.title->text();
        side.name = s.name->text();
        side.hrktKodu = s.hrktKodu->text();
        side.ozelKodu = s.ozelKodu->text();
        side.islemKodu = s.islemKodu->text();
        side.aciklama = s.aciklama->text();
        return side;
    };
    t.source = sideOf(source_);
    t.target = sideOf(target_);
    return t;
}

// One refusal is handled per press: its message is shown, then the cursor goes to the amount or
// the finder opens for the absent side. The method returns even if an account was then chosen,
// because `t` was copied earlier; the user presses the button again.
void Tc_Virman_F::complete()
{
    accounts::AccountTransfer t = transfer();
    if (const auto refusal = accounts::checkAccountTransferInputs(t)) {
        accounts::tellAccountTransferRefusal(*refusal, t);
        switch (*refusal) {
        case accounts::AccountTransferRefusal::NoAmount: amount_->setFocus(); break;
        case accounts::AccountTransferRefusal::NoSource: chooseAccount(true); break;
        case accounts::AccountTransferRefusal::NoTarget: chooseAccount(false); break;
        default: break;
        }
        return;
    }
    // Comparing doubles with == works because both come from whole-number text. The question
    // appears only for equal accounts, and any answer but Yes returns with nothing written and the
    // input intact.
    if (t.source.accountNo == t.target.accountNo
        && ui::messages().show({QStringLiteral("Uyarı"),
                                QStringLiteral("Borçlandırılacak ve Alacaklandırılacak Cari Aynı..\r\rDevam Etmek "
                                               "İstediğinizden Emin Misiniz?"),
                                ui::Icon::Warning, ui::Buttons::YesNoCancel})
            != ui::Answer::Yes)
        return;
    // After a failed write the screen stays open with its fields unchanged, and made_ isn't set.
    if (!accounts::writeAccountTransfer(data_, t))
        return;
    // Must be set before accept() ends the dialog, as the caller reads it once exec() returns.
    made_ = true;
    accounts::tellAccountTransferDone(t);
    accept();
}
