#pragma once

// The batch invoice form Tf_toplu_yazdir_F ("Fatura → Toplu Fatura Yazdır"): an account (the
// account finder opens when the form is shown and at every return to it from another window of the
// program but its own finder, the sales screen of a batch among them), a date range, the
// accounted and state filters; "FİLTRELE" finds the documents and shows their lines summed per
// product or per product group; "TOPLU FATURAYI OLUŞTUR" remembers the form's values, has the
// sales screen build and save one invoice of the sums, marks the gathered documents accounted when
// that is asked for and an invoice was saved, and shows the new invoice. The form stays open for
// the next batch. The work is done by the batch engine (invoices/batch_invoice.h).

#include <functional>

#include "documents/document_session.h"
#include "invoices/batch_invoice.h"
#include "ui/screen.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace core {
class TData;
}
namespace ui {
class DbGrid;
}

namespace invoices {

class Tf_toplu_yazdir_F : public ui::Screen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> accountFinder; // true when an account was chosen (Data.cari_2)
        // The sales invoice screen as the main menu's command opens it, for the purpose (the batch
        // invoice's build, then the saved invoice shown as usual), standing on `invoiceToShow`
        // (AUTO_FATNO; 0 for none); the invoice the build saved (the screen's result), -1 when
        // none was.
        std::function<double(documents::Purpose purpose, double invoiceToShow)> salesScreen;
    };

    Tf_toplu_yazdir_F(core::TData& data, Hooks hooks, QWidget* parent = nullptr);
    ~Tf_toplu_yazdir_F() override;

    void buton_caribulClick();        // "CARİ SEÇ (F9)"
    void Button_FiltreleClick();      // "FİLTRELE"
    void Button_FaturaOlusturClick(); // "TOPLU FATURAYI OLUŞTUR"

    double accountKey() const { return accountKey_; }
    int matchedCount() const { return matched_; }
    QString waybills() const { return waybills_; }

    QLineEdit* startDate() const { return start_; }
    QLineEdit* endDate() const { return end_; }
    QComboBox* accountedBox() const { return accounted_; }
    QComboBox* stateBox() const { return state_; }
    QComboBox* newStateBox() const { return newState_; }
    QRadioButton* perGroup() const { return perGroup_; }
    QCheckBox* option(int logical) const; // 4 to 7: the prg_ayar switch it stands for
    QPushButton* createButton() const { return create_; }
    QLineEdit* tradeTitle() const { return tradeTitle_; }
    QLineEdit* personName() const { return name_; }
    ui::DbGrid* grid() const { return grid_; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void askForAccountSoon();
    void build();
    void restoreValues();
    BatchFormValues formValues() const;
    void showLineColumns(BatchGrouping grouping);
    void toplu_irsaliye_varsa_muhasebelensin_mi();
    void closeBatchQuery();

    core::TData& data_;
    Hooks hooks_;
    double accountKey_ = -1;
    BatchCondition lastCondition_;
    int matched_ = 0;
    QString waybills_;
    bool shown_ = false;
    bool askingAccount_ = false; // the account finder is open
    bool askAtReturn_ = false;   // another window of the program is active over the form

    QLineEdit* tradeTitle_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* start_ = nullptr;
    QLineEdit* end_ = nullptr;
    QComboBox* accounted_ = nullptr;
    QComboBox* state_ = nullptr;
    QComboBox* newState_ = nullptr;
    QRadioButton* perProduct_ = nullptr;
    QRadioButton* perGroup_ = nullptr;
    QCheckBox* nextInvoice_ = nullptr;
    QCheckBox* nextWaybill_ = nullptr;
    QCheckBox* markInvoice_ = nullptr;
    QCheckBox* markDocuments_ = nullptr;
    QPushButton* create_ = nullptr;
    ui::DbGrid* grid_ = nullptr;
};

} // namespace invoices
