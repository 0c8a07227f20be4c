#pragma once

// What the three instalment reports share on the report screen: the instalment list Trt_lst_F,
// the instalment movement report Trt_hrk_F and the guarantor report Trt_kfl_F. Each gives its
// criteria as a table (caption, kind, field) that is laid out in the conditions and ranges groups
// and turned into typed terms in the table's order; the lists of the combos (instalment groups,
// account groups, currencies); the buttons "T&aksit" (also a double click), "&Cari Kartı" (F10)
// and "&Kefil Kartı" (Alt+K) on the current listed record; F9 the account finder of
// "Cari Auto.No".
//
// "T&aksit" hands the record's plan over: handOff() InstalmentSale for a sale plan, InstalmentPurchase
// for a purchase plan, with the plan's number as its request, and the screen closes; its opener's
// router then opens the instalment screen on that plan.

#include <QStringList>
#include <functional>
#include <vector>

#include "core/startup/hand_off.h"
#include "ui/report_screen.h"

class QPushButton;

namespace core {
class TData;
}

namespace instalments {

class InstalmentReport : public ui::ReportScreen {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> accountCard;   // the account card on the current Data.cari row
        std::function<bool()> accountFinder; // true when an account was chosen (Data.cari_2)
    };

    enum class Kind {
        Number,       // digits; FIELD='n'
        Account,      // digits with ".." (the account finder, its number); FIELD='n'
        Text,         // FIELD='text*'
        Name,         // text with ".." (the account finder, "ADI SOYADI"); FIELD='text*'
        Combo,        // typed or picked; FIELD='text*'
        Side,         // "Satış" / "Alış"; FIELD=True / FIELD=False
        PaymentState, // the payment-state groups of ODEME_DURUMU
        AmountRange,  // FIELD>='a' AND FIELD<='b'
        DateRange,
        TimeRange,
    };
    enum class List { None, InstalmentGroups, AccountGroups, Currencies };
    struct Criterion {
        const char* caption;
        Kind kind;
        const char* field;
        const char* objectName; // of the edit or combo (the "from" edit of a range)
        int length = 20;
        QStringList items = {};
        List list = List::None;
    };

    // `planToStandOn`: the plan (AUTO_TAKSIT_NO) a closing instalment screen handed over, which the
    // list stands on once shown, also with the "open empty" setting; 0 for none.
    InstalmentReport(const QString& title, core::TData& data, db::Table& view, const QString& sourceName, Hooks hooks,
                     double planToStandOn, QWidget* parent);

    QPushButton* planButton() const { return plan_; }
    QPushButton* accountButton() const { return account_; }
    QPushButton* guarantorButton() const { return guarantor_; }

    void taksidi_ac();                           // "T&aksit"
    // The screen's result: the instalment screen to open next and the plan it stands on (None when
    // nothing was handed over).
    const core::HandOff<core::InstalmentHandOff>& handOff() const { return handOff_; }
    void cariKartiniAc(const char* numberField); // "&Cari Kartı" (CARINO), "&Kefil Kartı" (KEFILNO)
    // The account finder into a criterion: its number, or for a name its "ADI SOYADI".
    void hesapBul(const char* objectName, bool name);

    // The "to" edit of a range criterion.
    QLineEdit* rangeEnd(const char* objectName) const;

protected:
    // The report's criteria; the conditions are laid out ten to a group (two columns of five),
    // the ranges in the last group.
    void setCriteriaTable(std::vector<Criterion> criteria);
    // The record field of the plan's number and of its side.
    void setPlanFields(const QString& planNumber) { planNumberField_ = planNumber; }
    // Hides the report screen's choice between the recorded and the own-currency totals.
    void showOneSubtotalMode();
    // The subtotal grid's six amount columns (1..6): (grid width − 90) / 3 each.
    void fitSubtotalColumns();
    // Positions the list on the plan handed over, when one was (above 0).
    void locateHandedOverPlan();

    // The report's criteria as the filter run builds them.
    void criteria(ui::CriteriaBuilder& b);

    core::TData& data_;
    Hooks hooks_;
    QString ownSymbol_;

private:
    void buildCriteria();
    void fillLists();

    std::vector<Criterion> criteria_;
    QString planNumberField_ = QStringLiteral("AUTO_TAKSIT_NO");
    QPushButton* plan_ = nullptr;
    double planToStandOn_ = 0;
    core::HandOff<core::InstalmentHandOff> handOff_;
    QPushButton* account_ = nullptr;
    QPushButton* guarantor_ = nullptr;
};

// The eleven sort orders of the plan lists (the instalment list and the guarantor report); the
// eighth, "İşlem Tarihi", is the one they open with.
std::vector<ui::ReportScreen::SortItem> planSortItems();
// The items of "İşlem Türü" of the plan lists.
QStringList planSettlementKinds();

// Report screen options with the "open empty" setting waived when a plan is handed over (above 0).
ui::ReportScreen::Options instalmentReportOptions(core::TData& data, double planToStandOn);

} // namespace instalments
