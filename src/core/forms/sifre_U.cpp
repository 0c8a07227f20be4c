/*
 * Asks for a name and a password, has them checked once by core::checkLogin and ends as accepted
 * or rejected. Any failed check closes the prompt, so a new attempt needs a new prompt; the failed
 * name travels to it through the application state. run() wraps this life cycle and copies the
 * name and key out before the prompt is destroyed. The recovery path goes through a second dialog
 * and returns to the password edit only when that one is accepted.
 */
#include "core/forms/sifre_U.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/data_modules.h"
#include "core/users/login_check.h"
#include "core/forms/p_soru_U.h"
#include "core/users/users_globals.h"
#include "db/table.h"
#include "platform/password_hash.h"
#include "ui/messages.h"

namespace {
constexpr int kNameLength = 10; // the width of KLLNCADI

// The name typed at the last login that failed: the next prompt offers it again.
KV_VALUE(QString, son_hatali_kullanici_adi);
} // namespace

Tsifre_F::Tsifre_F(core::TData& data, QWidget* parent) : QDialog(parent), data_(data)
{
    setObjectName(QStringLiteral("sifre_F"));
    setWindowTitle(QStringLiteral("ŞİFRENİZİ GİRİNİZ.."));
    name_ = new QComboBox;
    name_->setEditable(true);
    name_->addItem(core::kAdministratorName);
    // Adding the first item may select it, so the selection is cleared before the remembered name
    // is filled in; otherwise a first prompt could open with the administrator's name.
    name_->setCurrentIndex(-1);
    name_->lineEdit()->setMaxLength(kNameLength);
    name_->setCurrentText(platform::appState().value(son_hatali_kullanici_adi));
    password_ = new QLineEdit;
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(platform::kMaxPasswordLength); // as the screens accept
    forgotten_ = new QPushButton(QStringLiteral("Yöneticiyim..Şifremi Unuttum.."));
    auto* ok = new QPushButton(QStringLiteral("TAMAM "));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("İPTAL "));
    connect(ok, &QPushButton::clicked, this, &Tsifre_F::tamam);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(forgotten_, &QPushButton::clicked, this, &Tsifre_F::forgottenPassword);
    connect(name_, &QComboBox::currentTextChanged, this, &Tsifre_F::nameChanged);

    auto* main = new QVBoxLayout(this);
    main->addWidget(new QLabel(QStringLiteral("Kullanıcı Adı")));
    main->addWidget(name_);
    main->addWidget(new QLabel(QStringLiteral("Parola")));
    main->addWidget(password_);
    main->addWidget(new QLabel(QStringLiteral(" Büyük küçük harf duyarlılığı vardır.")));
    main->addWidget(forgotten_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    // The remembered name was set before the signal was connected, so the button's visibility has
    // to be worked out once by hand.
    nameChanged();
}

// Disabling the box also tells tamam() not to remember the name of a failed check.
void Tsifre_F::setAdministratorOnly()
{
    name_->setCurrentText(core::kAdministratorName);
    name_->setEnabled(false);
    nameChanged();
}

void Tsifre_F::nameChanged()
{
    forgotten_->setVisible(name_->currentText() == core::kAdministratorName);
}

// With a name already filled in, by memory or by setAdministratorOnly, only the password is left
// to type, so the focus goes there.
void Tsifre_F::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    nameChanged();
    if (name_->currentText().isEmpty())
        name_->setFocus();
    else
        password_->setFocus();
}

// The password edit is emptied right after the check, before any message box opens. The three
// failures leave the switch by break and share the ending below it; Accepted stores the name and
// key before accept(), because run() reads them once exec() has returned.
void Tsifre_F::tamam()
{
    const QString name = name_->currentText();
    const core::LoginOutcome outcome = core::checkLogin(data_, name, password_->text());
    password_->clear();
    switch (outcome.result) {
    case core::LoginResult::UnknownUser:
        ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("Kullanıcı Adı Geçersiz!"));
        break;
    case core::LoginResult::WrongPassword:
        ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("Parola Geçersiz!"));
        break;
    case core::LoginResult::SharedName:
        ui::messages().warning(QStringLiteral("Uyarı"),
                               QStringLiteral("Bu Kullanıcı Adı Birden Fazla Kullanıcı Kaydında Kullanılıyor!\r"
                                              "Oturum Açabilmeniz İçin Yöneticinizin Kullanıcı Adlarını "
                                              "Düzeltmesi Gerekiyor."));
        break;
    case core::LoginResult::Accepted:
        platform::appState().clearValue(son_hatali_kullanici_adi);
        acceptedName_ = name;
        acceptedKey_ = outcome.userKey;
        accept();
        return;
    }
    // A disabled box means the administrator check, whose fixed name must not replace the one
    // remembered from an ordinary login.
    if (name_->isEnabled())
        platform::appState().setValue(son_hatali_kullanici_adi, name);
    reject();
}

void Tsifre_F::forgottenPassword()
{
    db::Table& settings = data_.g_ayar();
    // The order matters: the field is read only when the table is open and has a row. A closed
    // table, an empty one and an empty PWD all count as no password set.
    const bool noPassword =
        !settings.isActive() || settings.isEmpty() || settings.fieldByName("PWD").asString().isEmpty();
    if (noPassword) {
        ui::messages().information(
            QStringLiteral("Bilgi"),
            QStringLiteral("Henüz Yönetici Şifrenizi Girmediniz! Tamam Butonuna Tıklatıp İşleminize Devam "
                           "Edebilirsiniz.\rYönetici Şifrenizi;  Ayarlar ->Şifreleme Ayarları Bölümünden "
                           "Girebilirsiniz."));
        reject();
        return;
    }
    bool answered = false;
    {
        // The inner block destroys the question dialog before the prompt closes or takes the focus
        // back.
        Tp_soru_F dialog(data_, this);
        answered = dialog.exec() == QDialog::Accepted;
    }
    // The prompt stays open only when the question was answered; the new password is typed here.
    if (!answered)
        reject();
    else
        password_->setFocus();
}

// `name` and `key` may be null, and they are written only after an accepted login; after a
// rejected one they keep the caller's values.
bool Tsifre_F::run(core::TData& data, QWidget* parent, bool adminOnly, QString* name, qint64* key)
{
    Tsifre_F prompt(data, parent);
    if (adminOnly)
        prompt.setAdministratorOnly();
    const bool accepted = prompt.exec() == QDialog::Accepted;
    if (accepted && name)
        *name = prompt.acceptedName();
    if (accepted && key)
        *key = prompt.acceptedKey();
    return accepted;
}

namespace core {

bool administratorCheck(TData& data, QWidget* parent)
{
    return Tsifre_F::run(data, parent, true);
}

} // namespace core
