#pragma once

// The login prompt Tsifre_F ("ŞİFRENİZİ GİRİNİZ.."), also the administrator check in front of
// protected screens (user name fixed to "Yönetici"). TAMAM checks the name and password
// (core::checkLogin): "Kullanıcı Adı Geçersiz!" or "Parola Geçersiz!" titled "Uyarı" and the
// prompt is rejected, or it is accepted (its result is the answer). The forgotten-password button shows only while the
// name is "Yönetici".

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace core {
class TData;
}

class Tsifre_F : public QDialog {
    Q_OBJECT

public:
    explicit Tsifre_F(core::TData& data, QWidget* parent = nullptr);

    // The administrator check: the name is "Yönetici" and cannot be changed.
    void setAdministratorOnly();

    QComboBox* nameBox() const { return name_; }
    QLineEdit* passwordEdit() const { return password_; }
    QPushButton* forgottenButton() const { return forgotten_; }

    // "TAMAM " (Enter).
    void tamam();
    // "Yöneticiyim..Şifremi Unuttum..".
    void forgottenPassword();

    // After an accepted login: the name and the user's key (0 for the administrator).
    QString acceptedName() const { return acceptedName_; }
    qint64 acceptedKey() const { return acceptedKey_; }

    // Runs the prompt modally; true when it accepted. The administrator check with `adminOnly`.
    static bool run(core::TData& data, QWidget* parent, bool adminOnly, QString* name = nullptr, qint64* key = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void nameChanged();

    core::TData& data_;
    QComboBox* name_ = nullptr;
    QLineEdit* password_ = nullptr;
    QPushButton* forgotten_ = nullptr;
    QString acceptedName_;
    qint64 acceptedKey_ = 0;
};

namespace core {
// The administrator check of protected commands: Tsifre_F with "Yönetici"; true when accepted.
bool administratorCheck(TData& data, QWidget* parent);
} // namespace core
