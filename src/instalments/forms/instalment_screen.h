#pragma once

// The instalment sale screen Tt_sts_F ("TAKSİTLİ SATIŞ") and its twin, the instalment purchase
// screen Tt_als_F ("TAKSİTLİ ALIŞ"): one plan of Data.taksit at a time with its customer (or
// supplier) and guarantor, its general fields, its parameters and the generation through the
// engine (generation.h), the instalment rows and the payments in two grids, the plan's totals and
// the plan navigator. The two differ only by their side (the plans listed, the kind of a new plan,
// the title, the texts of "Bilgi.."). Every rule runs in the engine behind the views; the screen
// only binds controls and starts the engine's operations.
//
// A plan made from an invoice shows the "STOK" panel: the invoice's lines, the delivery fields and
// "Fatura", which hands the invoice back to its invoice screen. "Taksit &Listesi" hands the plan to
// the instalment list, "&Yazdır" previews the plan's tracking chart (tracking_charts.h).
//
// Keys: F4, F2, F3, Ctrl+F3 the plan; F5, F7, F8, Ctrl+F8 a row of the grid shown; F6 the account
// movement of that row; F9 the account finder; F10 the account card; Ctrl+Left/Right the upper
// panels; Alt+Left/Right the two grids; Alt+G the parameter panel; Esc closes. Closing asks for the
// plan, then the instalment row, then the payment row being edited (Yes posts, No cancels, Cancel
// keeps the screen).

#include <QHash>
#include <QList>
#include <functional>

#include "core/startup/hand_off.h"
#include "documents/forms/document_screen.h"

class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QWidget;

namespace core {
class TData;
}

namespace db {
class Table;
}

namespace ui {
class DbGrid;
} // namespace ui

namespace instalments {

class InstalmentScreen : public documents::DocumentScreen {
    Q_OBJECT

public:
    enum class Side { Sale, Purchase };

    struct Hooks {
        // The account finder; true when an account was chosen (the current row of Data.cari_2).
        std::function<bool()> accountFinder;
        // The account card on the current row of Data.cari.
        std::function<void()> accountCard;
        // The account movement screen on the current account and movement.
        std::function<void()> accountMovement;
        // The hand-off to the instalment list is served.
        bool instalmentList = false;
    };

    // `request`: what the screen that closed before it handed over. Once shown the screen stands on
    // the plan made from its invoice (`invoice`, an invoice screen's "&Taksit Bilgisi"), or starts
    // one from that invoice, or else stands on its plan (`plan`, AUTO_TAKSIT_NO).
    InstalmentScreen(core::TData& data, Side side, Hooks hooks, QWidget* parent = nullptr,
                     const core::OpenRequest& request = {});
    ~InstalmentScreen() override;

    bool sales() const { return side_ == Side::Sale; }

    // control(field): a data-aware control by its field ("TAKSIT_ADEDI", …); grid columns are not
    // controls.
    ui::DbGrid* rowsGrid() const { return rowsGrid_; }
    ui::DbGrid* paymentsGrid() const { return paymentsGrid_; }

    // The upper area: 0 "CARİ", 1 "GENEL", 2 "STOK" (a plan made from an invoice).
    int upperPanel() const;
    void showUpperPanel(int index);
    // The rows area: the payments grid in front, or the instalment grid.
    bool paymentsShown() const;
    void showPayments(bool payments);

    bool stockPanelOffered() const;

    bool parametersShown() const { return parametersOpen_; }
    void setParametersShown(bool shown);
    bool choiceShown() const;

    // "&Taksitlendir": the re-planning at once when the plan has no rows, else the choice panel.
    void startGeneration();
    // "Yeniden &Taksitlendir" and "Ü&zerine Taksitlendir".
    void regenerate();
    void addOn();

    // "Cari Bul..(F9)" and "Kefil Bul..": the chosen account copied into the plan, then the risk check.
    void pickAccount();
    void pickGuarantor();
    bool riskPanelShown() const;

    // The row commands on the grid shown.
    void newRow();
    void postRow();
    void cancelRow();
    void deleteRow();
    void openRowMovement();

    // The guard of the buttons that leave the screen: true (after the warning) while the plan or an
    // instalment row is being edited.
    bool refusedWhileEditing();
    // "Fatura": the plan's invoice handed back to its invoice screen; "Taksit &Listesi": the plan
    // handed to the instalment list; "&Yazdır": the tracking chart previewed.
    void openInvoice();
    void openList();
    // The screen's result: the screen to open next with the record it stands on (the plan's invoice,
    // the plan for the instalment list).
    const core::HandOff<core::InstalmentHandOff>& handOff() const { return handOff_; }
    void printChart();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    QWidget* buildUpper();
    QWidget* buildAccountPanel();
    QWidget* buildGeneralPanel();
    QWidget* buildStockPanel();
    QWidget* buildParameters();
    QWidget* buildRows();
    QWidget* buildTotals();
    QWidget* buildCommands();
    void buildRiskPanel();
    void bindKeys();
    void prepare();
    void fillLists();
    void fillRemainderList();
    void followPlan();
    void openForAccount(double carino);
    void openForInvoice(double fatno);
    double planInvoice() const;
    void runRiskCheck();
    void copyAccount(bool guarantor);
    void afterGeneration(bool generated, int focus);
    db::Table& plan() const;
    db::Table& shownRows() const;
    void openAccountCardOf(const char* field);

    core::TData& data_;
    Side side_;
    Hooks hooks_;
    std::function<bool()> untouchedPlan_; // the plan is the new one F4 made, nothing typed yet
    core::OpenRequest request_;
    core::HandOff<core::InstalmentHandOff> handOff_;
    QStackedWidget* upper_ = nullptr;
    QStackedWidget* rows_ = nullptr;
    QFrame* parameters_ = nullptr;
    QWidget* parameterFields_ = nullptr;
    QPushButton* parameterButton_ = nullptr;
    QFrame* choice_ = nullptr;
    QPushButton* mainButton_ = nullptr;
    QPushButton* addOnButton_ = nullptr;
    ui::DbGrid* rowsGrid_ = nullptr;
    ui::DbGrid* paymentsGrid_ = nullptr;
    QFrame* risk_ = nullptr;
    QHash<QString, QWidget*> riskParts_;
    QLabel* rowsStrip_ = nullptr;
    QList<QWidget*> stockStrips_;
    ui::DbGrid* linesGrid_ = nullptr;
    bool parametersOpen_ = false;
    bool prepared_ = false;
};

} // namespace instalments
