#pragma once

// The transfer screen Twebtransfer_F ("Sanal Mağaza Veri Transferi"): sends the records of a date
// range to a branch or the web shop and receives theirs (transfer::sendTransfer /
// receiveTransfer), with the two groups of kinds to send and to take, their bars and the blinking
// busy label. While it is shown the rules and the invoice screens work the transfer's way
// (core::ruleContext().branchTransfer).

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

#include "documents/document_session.h"
#include "platform/app_state.h"
#include "platform/scoped_value.h"
#include "transfer/forms/merge_progress.h"
#include "transfer/transfer_exchange.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace core {
class TData;
}

class Twebtransfer_F : public QDialog {
    Q_OBJECT

public:
    struct Environment {
        QString programFolder;
        QString dataRoot;
        std::function<void(QWidget*)> openSettings; // the settings form, after the password when asked
        std::function<bool()> online;               // the network check (the platform's when empty)
        // The sales invoice screen as the main menu's entry opens it, for the purpose (returns when
        // the screen closed): opened for a shop file's invoices, it makes them.
        std::function<void(documents::Purpose)> openSalesInvoices;
        platform::TransferLimits limits;
    };

    Twebtransfer_F(core::TData& data, Environment environment, QWidget* parent = nullptr);
    ~Twebtransfer_F() override;

    // One group of six boxes ("ver" or "al").
    struct Boxes {
        QCheckBox* cari = nullptr;
        QCheckBox* cariHareketi = nullptr;
        QCheckBox* stok = nullptr;
        QCheckBox* stokHareketi = nullptr;
        QCheckBox* fatura = nullptr;
        QCheckBox* faturaHareketi = nullptr;
        transfer::Kinds kinds() const;
    };
    const Boxes& sendBoxes() const { return send_; }
    const Boxes& receiveBoxes() const { return receive_; }

    // The button commands (the buttons run them).
    bool Btn_GONDERClick() { return sendIn(transfer::Mode::Branch); }
    bool oxButton_sm_gonderClick() { return sendIn(transfer::Mode::Shop); }
    bool Btn_ALClick() { return receiveIn(transfer::Mode::Branch); }
    bool oxButton_sm_alClick() { return receiveIn(transfer::Mode::Shop); }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QWidget* buildSendGroup();
    QWidget* buildReceiveGroup();
    Boxes buildBoxes(QWidget* parent, const char* suffix);
    void applyDependencies(const Boxes& boxes);
    bool sendIn(transfer::Mode mode);
    bool receiveIn(transfer::Mode mode);
    transfer::ExchangeEnvironment exchange();
    void atStage(transfer::Stage stage);
    void startBusy();
    void endBusy();
    void blink();

    core::TData& data_;
    Environment env_;
    std::optional<platform::ScopedValue<bool>> running_; // core::ruleContext().branchTransfer
    QLineEdit* from_ = nullptr;
    QLineEdit* to_ = nullptr;
    Boxes send_, receive_;
    QProgressBar* bars_[4] = {};
    // The window of a receipt's merge: the file read on a thread of its own, the merge's steps
    // shown, its "İptal" rolls the merge back.
    std::unique_ptr<transfer::MergeProgress> merge_;
    QLabel* barLabels_[4] = {};
    QLabel* busy_ = nullptr;
    QTimer* blinkTimer_ = nullptr;
};
