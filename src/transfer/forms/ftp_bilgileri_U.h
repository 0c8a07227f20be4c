#pragma once

// The FTP settings form Tftp_bilgileri_F: the FTP account (host, port, user name, password
// masked, passive mode, FTPS), the web shop's send folder and receive address (fns.xml, the
// password in the secret store), and the active company's branch send folder (ALPHA14) and receive
// address (ALPHA15). "Kaydet" and "İptal" are enabled while a value differs from the one loaded;
// closing with changes asks "Değişiklikleri Kaydetmek İster Misiniz?". The three
// "Bağlantıyı Test Et " buttons test the account, the branch folders and the shop folders.

#include <QDialog>
#include <functional>

#include "transfer/transfer_exchange.h"
#include "transfer/transfer_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace core {
class TData;
}

class Tftp_bilgileri_F : public QDialog {
    Q_OBJECT

public:
    struct Environment {
        QString programFolder;
        QString dataRoot;
        std::function<bool()> online;
        platform::TransferLimits limits;
        std::function<QDateTime()> now; // the test names' moment (the clock when empty)
    };

    Tftp_bilgileri_F(core::TData& data, Environment environment, QWidget* parent = nullptr);

    // The nine values (and FTPS) as the fields hold them.
    struct Values {
        transfer::FtpSettings settings;
        QString branchSendFolder; // ALPHA14
        QString branchReceiveUrl; // ALPHA15
        bool operator==(const Values& o) const
        {
            return settings == o.settings && branchSendFolder == o.branchSendFolder
                && branchReceiveUrl == o.branchReceiveUrl;
        }
    };
    Values current() const;
    bool changed() const { return !(current() == loaded_); }

    // "Kaydet": checks the folders and addresses, writes fns.xml, the password and the company row.
    bool btn_kaydetClick();
    void btn_iptalClick();
    bool Button1Click();
    bool oxButton2Click();
    bool oxButton3Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void load();
    void display(const Values& v);
    void alt_buton_durumlari();
    transfer::ExchangeEnvironment exchange() const;

    core::TData& data_;
    Environment env_;
    Values loaded_;
    QLabel* branchTitle_ = nullptr;
    QLineEdit* host_ = nullptr;
    QLineEdit* port_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QComboBox* passive_ = nullptr;
    QCheckBox* secure_ = nullptr;
    QSpinBox* maxFile_ = nullptr;
    QLineEdit* shopSend_ = nullptr;
    QLineEdit* shopReceive_ = nullptr;
    QLineEdit* branchSend_ = nullptr;
    QLineEdit* branchReceive_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
