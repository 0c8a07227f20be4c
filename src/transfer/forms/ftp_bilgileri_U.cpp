/*
 * Builds the FTP settings dialog in code, fills it from the stored transfer settings and the
 * active company's row, and writes both back. loaded_ is the snapshot the fields are compared
 * with: load() and a successful save replace it, and cancel displays it again. That comparison
 * enables the save and cancel buttons and decides whether closing asks a question. The test
 * buttons work on what the fields hold at that moment, saved or not.
 */
#include "transfer/forms/ftp_bilgileri_U.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "db/table.h"
#include "transfer/field_names.h"
#include "ui/messages.h"

namespace fields = transfer::fields;

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // QPushButtons inside a QDialog are auto-default unless told otherwise, so Enter in an edit
    // would press one of them, for example start a connection test.
    b->setAutoDefault(false);
    return b;
}

QLineEdit* edit(QWidget* parent, const char* name, const QString& hint = {})
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setPlaceholderText(hint);
    e->setMinimumWidth(300);
    return e;
}

} // namespace

Tftp_bilgileri_F::Tftp_bilgileri_F(core::TData& data, Environment environment, QWidget* parent)
    : QDialog(parent), data_(data), env_(std::move(environment))
{
    setObjectName(QStringLiteral("ftp_bilgileri_F"));
    setWindowTitle(QStringLiteral("Ftp Bağlantı Ayarları"));
    auto* layout = new QVBoxLayout(this);

    auto* account = new QGroupBox(QStringLiteral("Ftp Bağlantı Bilgileri"), this);
    auto* form = new QFormLayout(account);
    host_ = edit(account, "Edit_host", QStringLiteral("ftp.siteniz.com"));
    port_ = edit(account, "Edit_port");
    user_ = edit(account, "Edit_username");
    password_ = edit(account, "Edit_password");
    password_->setEchoMode(QLineEdit::Password);
    passive_ = new QComboBox(account);
    passive_->setObjectName(QStringLiteral("ComboBox_passive"));
    passive_->addItems({QStringLiteral("True"), QStringLiteral("False")});
    secure_ = new QCheckBox(QStringLiteral("FTPS (şifreli bağlantı)"), account);
    secure_->setObjectName(QStringLiteral("CheckBox_ftps"));
    form->addRow(QStringLiteral("Host"), host_);
    form->addRow(QStringLiteral("Port"), port_);
    form->addRow(QStringLiteral("Username"), user_);
    form->addRow(QStringLiteral("Password"), password_);
    form->addRow(QStringLiteral("Passive Mod"), passive_);
    form->addRow(QString(), secure_);
    QPushButton* testAccount = button(account, "Button1", QStringLiteral("Bağlantıyı Test Et "));
    form->addRow(QString(), testAccount);
    layout->addWidget(account);

    // The group has no caption of its own: the bold label below stands in for it, because its text
    // holds the active company's name, which load() fills in.
    auto* branch = new QGroupBox(this);
    auto* branchForm = new QFormLayout(branch);
    branchTitle_ = new QLabel(branch);
    branchTitle_->setObjectName(QStringLiteral("Label_sube"));
    QFont bold = branchTitle_->font();
    bold.setBold(true);
    branchTitle_->setFont(bold);
    branchForm->addRow(branchTitle_);
    branchSend_ = edit(branch, "DBEdit_alpha14", QStringLiteral("Örn: www/TRANSFER/A"));
    branchReceive_ = edit(branch, "DBEdit_alpha15", QStringLiteral("Örn: https://www.siteniz.com/TRANSFER/A"));
    branchForm->addRow(QStringLiteral("Bilgilerin Gönderileceği URL Adresi"), branchSend_);
    branchForm->addRow(QStringLiteral("Bilgilerin Alınacağı URL Adresi"), branchReceive_);
    QPushButton* testBranch = button(branch, "oxButton2", QStringLiteral("Bağlantıyı Test Et "));
    branchForm->addRow(QString(), testBranch);
    layout->addWidget(branch);

    auto* shop = new QGroupBox(QStringLiteral("Sanal Mağaza Bilgilerinin ;"), this);
    auto* shopForm = new QFormLayout(shop);
    shopSend_ = edit(shop, "Edit_SM_Gon_Yolu", QStringLiteral("Örn: www/TRANSFER/B2C"));
    shopReceive_ = edit(shop, "Edit_SM_Al_Yolu", QStringLiteral("Örn: https://www.siteniz.com/TRANSFER/B2C"));
    shopForm->addRow(QStringLiteral("Bilgilerin Gönderileceği URL Adresi"), shopSend_);
    shopForm->addRow(QStringLiteral("Bilgilerin Alınacağı URL Adresi"), shopReceive_);
    QPushButton* testShop = button(shop, "oxButton3", QStringLiteral("Bağlantıyı Test Et "));
    shopForm->addRow(QString(), testShop);
    layout->addWidget(shop);

    auto* limits = new QFormLayout;
    maxFile_ = new QSpinBox(this);
    maxFile_->setObjectName(QStringLiteral("SpinEdit_azami_dosya"));
    maxFile_->setRange(1, 4096);
    maxFile_->setSuffix(QStringLiteral(" MB"));
    limits->addRow(QStringLiteral("Alınacak dosya en çok"), maxFile_);
    layout->addLayout(limits);

    auto* bottom = new QHBoxLayout;
    save_ = button(this, "btn_kaydet", QStringLiteral("Kaydet"));
    cancel_ = button(this, "btn_iptal", QStringLiteral("İptal"));
    QPushButton* close = button(this, "oxGraphicButton1", QStringLiteral(" ÇIKIŞ "));
    bottom->addStretch(1);
    bottom->addWidget(save_);
    bottom->addWidget(cancel_);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    load();

    // Connected after load(), so that filling the fields does not rerun the comparison field by
    // field; the call at the end of the constructor gives the two buttons their first state.
    for (QLineEdit* e : {host_, port_, user_, password_, shopSend_, shopReceive_, branchSend_, branchReceive_})
        connect(e, &QLineEdit::textChanged, this, &Tftp_bilgileri_F::alt_buton_durumlari);
    connect(passive_, &QComboBox::currentTextChanged, this, &Tftp_bilgileri_F::alt_buton_durumlari);
    connect(secure_, &QCheckBox::toggled, this, &Tftp_bilgileri_F::alt_buton_durumlari);
    connect(maxFile_, &QSpinBox::valueChanged, this, &Tftp_bilgileri_F::alt_buton_durumlari);
    connect(save_, &QPushButton::clicked, this, [this] { btn_kaydetClick(); });
    connect(cancel_, &QPushButton::clicked, this, [this] { btn_iptalClick(); });
    // Goes through close() rather than reject() or accept(), so that closeEvent() can ask about
    // unsaved changes.
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(testAccount, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(testBranch, &QPushButton::clicked, this, [this] { oxButton2Click(); });
    connect(testShop, &QPushButton::clicked, this, [this] { oxButton3Click(); });
    alt_buton_durumlari();
}

// Collects the stored values in a local Values, keeps it as the snapshot and then shows it.
// Without an active company the branch title and the two branch values stay empty, and saving
// skips the company row as well.
void Tftp_bilgileri_F::load()
{
    Values v;
    // Holds just when readSettings() returns nothing: a result replaces the whole settings struct,
    // this default included.
    v.settings.account.passive = QStringLiteral("False");
    if (const std::optional<transfer::FtpSettings> s = transfer::readSettings(env_.dataRoot))
        v.settings = *s;
    if (core::locateActiveCompany(data_)) {
        const db::Table& isyeri = data_.isyeri();
        branchTitle_->setText(QStringLiteral(" ") + isyeri.fieldByName("ADI").asString()
                              + QStringLiteral(" - Şubesi Bilgilerinin ;"));
        v.branchSendFolder = isyeri.fieldByName(fields::kBranchSendFolder).asString();
        v.branchReceiveUrl = isyeri.fieldByName(fields::kBranchReceiveAddress).asString();
    }
    loaded_ = v;
    display(v);
}

void Tftp_bilgileri_F::display(const Values& v)
{
    host_->setText(v.settings.account.host);
    port_->setText(v.settings.account.port);
    user_->setText(v.settings.account.user);
    password_->setText(v.settings.account.password);
    // MatchFixedString compares without regard to case, so " true" is trimmed and finds "True" at
    // index 0. An empty or unknown text gives -1 and falls back to index 1, "False"; the order of
    // the two items in the constructor therefore matters here.
    const int passive = passive_->findText(v.settings.account.passive.trimmed(), Qt::MatchFixedString);
    passive_->setCurrentIndex(passive >= 0 ? passive : 1);
    secure_->setChecked(v.settings.account.secure);
    // The spin box clamps to the range given in the constructor: 0 would show as 1, 5000 as 4096.
    maxFile_->setValue(v.settings.maxFileMegabytes);
    shopSend_->setText(v.settings.shopSendFolder);
    shopReceive_->setText(v.settings.shopReceiveUrl);
    branchSend_->setText(v.branchSendFolder);
    branchReceive_->setText(v.branchReceiveUrl);
}

// The counterpart of display(): a value added to Values has to be handled in both, and in the
// comparison, or changes to it go unnoticed. Texts are taken as typed, so a trailing blank in a
// branch field already counts as a change.
Tftp_bilgileri_F::Values Tftp_bilgileri_F::current() const
{
    Values v;
    v.settings.account.host = host_->text();
    v.settings.account.port = port_->text();
    v.settings.account.user = user_->text();
    v.settings.account.password = password_->text();
    v.settings.account.passive = passive_->currentText();
    v.settings.maxFileMegabytes = maxFile_->value();
    v.settings.account.secure = secure_->isChecked();
    v.settings.shopSendFolder = shopSend_->text();
    v.settings.shopReceiveUrl = shopReceive_->text();
    v.branchSendFolder = branchSend_->text();
    v.branchReceiveUrl = branchReceive_->text();
    return v;
}

// Runs on each edit and compares values instead of keeping a dirty flag, so typing the old text
// back disables both buttons again.
void Tftp_bilgileri_F::alt_buton_durumlari()
{
    const bool differs = changed();
    save_->setEnabled(differs);
    cancel_->setEnabled(differs);
}

// Checks the folders and addresses before the first write, so a refused value leaves the settings
// and the company row as they were. True means everything was written; closeEvent() relies on
// false to keep the dialog open.
bool Tftp_bilgileri_F::btn_kaydetClick()
{
    const Values v = current();
    // An empty folder is accepted and means that the exchange is not set up. The first refusal
    // ends the save, with the shop's value checked before the branch's; the addresses below follow
    // the same pattern.
    for (const QString& folder : {v.settings.shopSendFolder, v.branchSendFolder}) {
        if (folder.trimmed().isEmpty())
            continue;
        if (const std::optional<QString> refusal = transfer::folderRefusal(folder)) {
            ui::messages().show({QStringLiteral("HATA"), *refusal, ui::Icon::Warning, ui::Buttons::Ok});
            return false;
        }
    }
    for (const QString& address : {v.settings.shopReceiveUrl, v.branchReceiveUrl}) {
        if (address.trimmed().isEmpty())
            continue;
        if (const std::optional<QString> refusal = transfer::addressRefusal(address)) {
            ui::messages().show({QStringLiteral("HATA"), *refusal, ui::Icon::Warning, ui::Buttons::Ok});
            return false;
        }
    }
    QString error;
    // A failed write returns before the company row is touched and before loaded_ is replaced, so
    // the fields still count as changed and the user can try again.
    if (!transfer::writeSettings(env_.dataRoot, v.settings, &error)) {
        ui::messages().show({QStringLiteral("HATA"), error, ui::Icon::Error, ui::Buttons::Ok});
        return false;
    }
    // The company row is located again because edit() works on the table's current row, which may
    // have moved since load().
    if (core::locateActiveCompany(data_)) {
        db::Table& isyeri = data_.isyeri();
        isyeri.edit();
        isyeri.fieldByName(fields::kBranchSendFolder).setAsString(v.branchSendFolder.trimmed());
        isyeri.fieldByName(fields::kBranchReceiveAddress).setAsString(v.branchReceiveUrl.trimmed());
        isyeri.post();
    }
    // The snapshot takes the texts as typed, although the row got them trimmed: for " www/A " the
    // row holds "www/A" while loaded_ keeps the blanks. It thus equals what the fields show, and
    // the buttons go off.
    loaded_ = v;
    alt_buton_durumlari();
    return true;
}

// Reads nothing again: the fields go back to the last load or the last successful save, whichever
// came later.
void Tftp_bilgileri_F::btn_iptalClick()
{
    display(loaded_);
    alt_buton_durumlari();
}

transfer::ExchangeEnvironment Tftp_bilgileri_F::exchange() const
{
    transfer::ExchangeEnvironment e;
    e.data = &data_;
    e.programFolder = env_.programFolder;
    e.dataRoot = env_.dataRoot;
    // Assigned when the caller supplied a function; otherwise the member keeps the value
    // ExchangeEnvironment starts with, instead of being overwritten by an empty function.
    if (env_.online)
        e.online = env_.online;
    e.limits = env_.limits;
    return e;
}

bool Tftp_bilgileri_F::Button1Click()
{
    return transfer::testConnection(exchange(), current().settings.account);
}

bool Tftp_bilgileri_F::oxButton2Click()
{
    const Values v = current();
    // A caller can fix the moment through env_.now; without it the system clock is used. The shop
    // test below does the same.
    const QDateTime now = env_.now ? env_.now() : QDateTime::currentDateTime();
    const bool ok = transfer::testFolders(exchange(), v.settings.account, v.branchSendFolder, v.branchReceiveUrl,
                                          transfer::Mode::Branch, now);
    // Runs whatever the test's result was and puts the cursor in the first empty field. With both
    // empty the send folder gets it, as the address is looked at in the else branch.
    if (v.branchSendFolder.trimmed().isEmpty())
        branchSend_->setFocus();
    else if (v.branchReceiveUrl.trimmed().isEmpty())
        branchReceive_->setFocus();
    return ok;
}

bool Tftp_bilgileri_F::oxButton3Click()
{
    const Values v = current();
    const QDateTime now = env_.now ? env_.now() : QDateTime::currentDateTime();
    return transfer::testFolders(exchange(), v.settings.account, v.settings.shopSendFolder, v.settings.shopReceiveUrl,
                                 transfer::Mode::Shop, now);
}

// QDialog calls reject() on Escape and would hide the dialog without a close event. Sending it
// through close() makes Escape ask the same question as the window's close button.
void Tftp_bilgileri_F::reject()
{
    close();
}

// Without changes the dialog simply closes. With changes, Cancel keeps it open, and so does Yes
// when the save is refused or fails; No closes and drops the edits.
void Tftp_bilgileri_F::closeEvent(QCloseEvent* event)
{
    if (changed()) {
        const ui::Answer a =
            ui::messages().question(QStringLiteral("Soru"), QStringLiteral("Değişiklikleri Kaydetmek İster Misiniz?"),
                                    ui::Buttons::YesNoCancel);
        if (a == ui::Answer::Cancel || (a == ui::Answer::Yes && !btn_kaydetClick())) {
            event->ignore();
            return;
        }
    }
    event->accept();
    // Ends exec() with Rejected, after a save too. The call must stay qualified: a plain reject()
    // would reach the override above, which calls close() again.
    QDialog::reject();
}
