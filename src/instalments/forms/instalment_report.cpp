/*
 * Builds the filter form of an instalment report from a table of criteria and turns the entered
 * values into conditions on the report's view. The constructor creates the action buttons and
 * registers callbacks; setCriteriaTable then supplies the table and creates the edits, which the
 * list filling and the condition building find again by object name. The buttons either close the
 * screen with a hand-off naming the plan, or stand the account table on the row's account and call
 * a hook. Pickers go the other way and copy an account found into an edit.
 */
#include "instalments/forms/instalment_report.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "core/rights/rights.h"
#include "core/startup/globals.h"
#include "db/data_source.h"
#include "db/table.h"
#include "instalments/report_totals.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/messages.h"

namespace instalments {

namespace {

// The non-empty texts of a column, in the table's order (the table need not be open).
QStringList texts(db::Table& table, const char* field)
{
    QStringList out;
    // The open state is remembered so that a table another screen is using stays open. Its
    // position is not restored: after the loop it stands past the last row.
    const bool wasOpen = table.isActive();
    if (!wasOpen)
        table.open();
    for (table.first(); !table.eof(); table.next()) {
        const QString t = table.fieldByName(QLatin1String(field)).asString();
        if (!t.isEmpty())
            out << t;
    }
    if (!wasOpen)
        table.close();
    return out;
}

// Names the second edit of a range, so "Edit_x" gets the partner "Edit_x_2". buildCriteria creates
// the edit under this name and rangeEnd looks it up by the same function, which keeps the two in
// step.
QString toName(const char* objectName)
{
    return QLatin1String(objectName) + QStringLiteral("_2");
}

} // namespace

std::vector<ui::ReportScreen::SortItem> planSortItems()
{
    return {{QStringLiteral("Taksit No"), QString()},
            {QStringLiteral("Taksit Kodu"), QStringLiteral("i_taksitkodu")},
            {QStringLiteral("Taksit Grubu"), QStringLiteral("i_grubu")},
            {QStringLiteral("Özel Kod 1"), QStringLiteral("i_ozkod1")},
            {QStringLiteral("Özel Kod 2"), QStringLiteral("i_ozkod2")},
            {QStringLiteral("Cari Adı-Soyadı"), QStringLiteral("i_cariadisoyadi")},
            {QStringLiteral("Kefil Adı-Soyadı"), QStringLiteral("i_kefiladisoyadi")},
            {QStringLiteral("İşlem Tarihi"), QStringLiteral("i_isl_trh")},
            {QStringLiteral("İşlem Saati"), QStringLiteral("i_isl_saat")},
            {QStringLiteral("Teslimat Durumu"), QStringLiteral("i_teslimatdurumu")},
            {QStringLiteral("Teslimat Tarihi"), QStringLiteral("i_teslimattarihi")}};
}

QStringList planSettlementKinds()
{
    return {QStringLiteral("Çek"),  QStringLiteral("Senet"),  QStringLiteral("Kredi Kartı"), QStringLiteral("Dekont"),
            QStringLiteral("Slip"), QStringLiteral("Taksit"), QStringLiteral("Fatura"),      QStringLiteral("Taahhüt"),
            QStringLiteral("Maaş"), QStringLiteral("Evrak"),  QStringLiteral("Mahsup")};
}

// A free function because the base class takes its options before the members of InstalmentReport
// exist. Below 1, openEmpty keeps the value that reportScreenOptions gave it.
ui::ReportScreen::Options instalmentReportOptions(core::TData& data, double planToStandOn)
{
    ui::ReportScreen::Options options = core::reportScreenOptions(data);
    // A plan handed over is shown in a filled list.
    if (planToStandOn >= 1)
        options.openEmpty = false;
    return options;
}

InstalmentReport::InstalmentReport(const QString& title, core::TData& data, db::Table& view, const QString& sourceName,
                                   Hooks hooks, double planToStandOn, QWidget* parent)
    : ui::ReportScreen(title, view, data.source(sourceName), instalmentReportOptions(data, planToStandOn), parent),
      data_(data), hooks_(std::move(hooks)), ownSymbol_(accounts::ownCurrencySymbol()), planToStandOn_(planToStandOn)
{
    setTooLongMessage(QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz."));
    // criteria_ is still empty here, so the conditions and the lists are reached through callbacks
    // that read it later, once setCriteriaTable has filled it.
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    setBeforeFirstList([this] { fillLists(); });

    plan_ = addActionButton(QStringLiteral("T&aksit"), QStringLiteral("SpeedButton_taksit"),
                            QStringLiteral("Taksit Bilgilerini Görüntüle.. (Alt+A)"));
    account_ = addActionButton(QStringLiteral("&Cari Kartı"), QStringLiteral("SpeedButton_crkarti"),
                               QStringLiteral("Cari Kartını Aç (F10)"));
    guarantor_ = addActionButton(QStringLiteral("&Kefil Kartı"), QStringLiteral("SpeedButton_kefilkarti"),
                                 QStringLiteral("Kefil Kartını Aç (Alt+K)"));
    connect(plan_, &QPushButton::clicked, this, [this] { taksidi_ac(); });
    connect(account_, &QPushButton::clicked, this, [this] { cariKartiniAc("CARINO"); });
    connect(guarantor_, &QPushButton::clicked, this, [this] { cariKartiniAc("KEFILNO"); });
    setDoubleClickButton(plan_);
    // A key does not pass through the button, so its enabled state is tested here.
    bindKey(QKeySequence(Qt::Key_F10), [this] {
        if (account_->isEnabled())
            cariKartiniAc("CARINO");
    });
    // F9 fills the edit named Edit_carino with the account number; hesapBul returns at once when
    // the screen has no such edit.
    bindKey(QKeySequence(Qt::Key_F9), [this] { hesapBul("Edit_carino", false); });
    // All three actions read the current row of the view, so they are off while the list has no
    // rows. The methods behind them test this again, since they can also be reached without a
    // click.
    setButtonRule([this](bool hasRows) {
        plan_->setEnabled(hasRows);
        account_->setEnabled(hasRows);
        guarantor_->setEnabled(hasRows);
    });
}

// Call this once, before the first listing: buildCriteria adds edits and removes none. The table
// is kept as a member because fillLists and criteria walk it again later.
void InstalmentReport::setCriteriaTable(std::vector<Criterion> criteria)
{
    criteria_ = std::move(criteria);
    buildCriteria();
}

void InstalmentReport::buildCriteria()
{
    const QString name;
    // Single conditions and ranges are counted apart, so a range standing between two conditions
    // leaves no gap in either layout.
    int condition = 0;
    int range = 0;
    for (const Criterion& c : criteria_) {
        const QString objectName = QLatin1String(c.objectName);
        const QString caption = QString::fromUtf8(c.caption);
        QWidget* first = nullptr;
        QWidget* second = nullptr;
        switch (c.kind) {
        case Kind::Number: first = ui::digitsCriterion(objectName, c.length); break;
        case Kind::Account:
        case Kind::Name: {
            const bool isName = c.kind == Kind::Name;
            QLineEdit* e = isName ? ui::textCriterion(objectName, c.length) : ui::digitsCriterion(objectName, c.length);
            // The lambda keeps the pointer, not a copy of the text, so the object name must live
            // as long as the screen, as a string literal does.
            const char* target = c.objectName;
            first = ui::withPickButton(e, objectName + QStringLiteral("_bul"), QStringLiteral("Cari Bul"), this,
                                       [this, target, isName] { hesapBul(target, isName); });
            break;
        }
        case Kind::Text: first = ui::textCriterion(objectName, c.length); break;
        case Kind::Combo:
        case Kind::Side:
        case Kind::PaymentState: first = ui::comboCriterion(objectName, true, c.length, c.items); break;
        case Kind::AmountRange:
            first = ui::amountCriterion(objectName, QStringLiteral("Belirtilen Tutardan İtibaren.."));
            second = ui::amountCriterion(toName(c.objectName), QStringLiteral("Belirtilen Tutara Kadar.."));
            break;
        case Kind::DateRange:
            first = ui::dateCriterion(objectName);
            second = ui::dateCriterion(toName(c.objectName));
            break;
        case Kind::TimeRange:
            first = ui::timeCriterion(objectName);
            second = ui::timeCriterion(toName(c.objectName));
            break;
        }
        if (second) {
            // Ranges share group 2, one to a row with both edits side by side.
            addCriterion(2, caption, first, second, range, 0);
            ++range;
        } else {
            // Ten conditions to a group, in two columns of five.
            addCriterion(condition / 10, caption, first, nullptr, condition % 5, (condition % 10) / 5);
            // The count starts at 0: condition 7 lands in group 0, row 2, column 1, and condition
            // 13 in group 1, row 3, column 0. Twenty conditions fill groups 0 and 1; a further one
            // would fall into group 2, where the ranges are.
            ++condition;
        }
    }
}

QLineEdit* InstalmentReport::rangeEnd(const char* objectName) const
{
    return edit(toName(objectName));
}

void InstalmentReport::fillLists()
{
    QStringList groups, accountGroups, currencies;
    // First finds which lists the criteria ask for, so that each source table is read at most
    // once, however many combos share it, and not at all when no combo needs it.
    bool needGroups = false, needAccountGroups = false, needCurrencies = false;
    for (const Criterion& c : criteria_) {
        needGroups |= c.list == List::InstalmentGroups;
        needAccountGroups |= c.list == List::AccountGroups;
        needCurrencies |= c.list == List::Currencies;
    }
    if (needGroups)
        groups = texts(data_.t_grup(), "GRUPADI");
    if (needAccountGroups)
        accountGroups = texts(data_.c_grup(), "GRUPADI");
    // The own currency heads the list; the symbols of the currency table follow in table order.
    if (needCurrencies)
        currencies = QStringList{ownSymbol_} + texts(data_.dvz_brm_2(), "SIMGESI");
    for (const Criterion& c : criteria_) {
        QComboBox* box = combo(QLatin1String(c.objectName));
        if (!box)
            continue;
        switch (c.list) {
        case List::InstalmentGroups: ui::refillCombo(box, groups); break;
        case List::AccountGroups: ui::refillCombo(box, accountGroups); break;
        case List::Currencies: ui::refillCombo(box, currencies); break;
        // These combos keep the fixed items they were given in buildCriteria.
        case List::None: break;
        }
    }
}

// Turns each criterion into a condition by its kind: numbers and accounts must match exactly,
// while texts, names and plain combos match by their beginning. Edits are found by the object
// names buildCriteria gave them, so a name in the table must be unique.
void InstalmentReport::criteria(ui::CriteriaBuilder& b)
{
    for (const Criterion& c : criteria_) {
        const QString field = QLatin1String(c.field);
        const QString objectName = QLatin1String(c.objectName);
        switch (c.kind) {
        case Kind::Number:
        case Kind::Account: b.exact(field, edit(objectName)->text()); break;
        case Kind::Text:
        case Kind::Name: b.prefix(field, edit(objectName)->text()); break;
        case Kind::Combo: b.prefix(field, combo(objectName)->currentText()); break;
        case Kind::Side:
            b.boolean(field, ui::shownComboWord(combo(objectName), QStringLiteral("Satış"), QStringLiteral("Alış")));
            break;
        case Kind::PaymentState: {
            QComboBox* box = combo(objectName);
            const std::optional<QString> item = paymentStateItem(box->currentText());
            // The typed text is first resolved to one of the known states. Without a match the box
            // is cleared and no condition is added, so the form does not show a state that the
            // list is not filtered by.
            if (!item) {
                box->setCurrentIndex(-1);
                box->setEditText(QString());
                break;
            }
            // The box shows the resolved item instead of what was typed, so the text and the
            // condition below agree.
            if (*item != box->currentText())
                box->setEditText(*item);
            b.condition(paymentStateCondition(*item));
            break;
        }
        case Kind::AmountRange:
            b.amountRange(field, amountValue(edit(objectName)), amountValue(rangeEnd(c.objectName)));
            break;
        case Kind::DateRange: b.dateRange(field, edit(objectName)->text(), rangeEnd(c.objectName)->text()); break;
        case Kind::TimeRange: b.timeRange(field, edit(objectName)->text(), rangeEnd(c.objectName)->text()); break;
        }
    }
}

void InstalmentReport::taksidi_ac()
{
    if (!plan_->isEnabled() || view().isEmpty())
        return;
    const bool sale = view().fieldByName("TAKSIT_TURU").asBoolean();
    // The hand-off is filled before accept() closes the screen, while the view still stands on the
    // chosen row. A true TAKSIT_TURU gives InstalmentSale, a false one InstalmentPurchase.
    handOff_ = {sale ? core::InstalmentHandOff::InstalmentSale : core::InstalmentHandOff::InstalmentPurchase,
                {.plan = view().fieldByName(planNumberField_).asFloat()}};
    accept();
}

// The field name also selects the button whose state is tested: KEFILNO stands for the
// guarantor's, any other name for the account's.
void InstalmentReport::cariKartiniAc(const char* numberField)
{
    QPushButton* button = QLatin1String(numberField) == QLatin1String("KEFILNO") ? guarantor_ : account_;
    if (!button->isEnabled() || view().isEmpty())
        return;
    const QVariant number = view().fieldByName(QLatin1String(numberField)).value();
    // A row without such an account, null or zero, ends here silently, before the rights check, so
    // the warning appears only when there is a number to open.
    if (number.isNull() || number.toDouble() <= 0)
        return;
    if (!core::hasRight(QStringLiteral("C_G"))) {
        ui::messages().warning(QStringLiteral("YETKİNİZ YOK!"),
                               QStringLiteral("Cari Menüsünü Görme İşlemi İçin Yetkilendirilmemişsiniz."));
        return;
    }
    // The locate comes first because it stands `cari` on the account before the hook runs; when
    // the account is not found, the hook is not called.
    if (data_.cari().locate(QStringLiteral("AUTO_CARINO"), {number}) && hooks_.accountCard)
        hooks_.accountCard();
    refreshButtons();
}

// Lets the user pick an account and writes it into the given edit, as a name or as a number. A
// missing edit, an unset finder or a finder returning false leaves everything as it was; otherwise
// the current row of cari_2 is taken as the choice.
void InstalmentReport::hesapBul(const char* objectName, bool name)
{
    QLineEdit* target = edit(QLatin1String(objectName));
    if (!target || !hooks_.accountFinder || !hooks_.accountFinder())
        return;
    db::Table& found = data_.cari_2();
    // Forename and surname are joined by one blank, so "Ali" and "Kaya" become "Ali Kaya".
    if (name)
        target->setText(found.fieldByName("ADI").asString() + QLatin1Char(' ')
                        + found.fieldByName("SOYADI").asString());
    else
        target->setText(QString::number(found.fieldByName("AUTO_CARINO").asInteger()));
}

void InstalmentReport::showOneSubtotalMode()
{
    // The totals are always as recorded, each in its currency: no choice of mode.
    for (const char* name : {"RadioButton_orjinal", "RadioButton_kpb"})
        if (auto* radio = findChild<QRadioButton*>(QLatin1String(name)))
            radio->hide();
}

// Gives columns 1 to 6 an equal width and leaves column 0 alone. A grid 690 wide yields (690 - 90)
// / 3 = 200 for each.
void InstalmentReport::fitSubtotalColumns()
{
    ui::DbGrid* g = subtotalGrid();
    if (!g)
        return;
    // About three amount columns show at once; halves go to the even pixel.
    const int width = int(std::nearbyint(double(g->width() - 90) / 3));
    for (int c = 1; c <= 6; ++c)
        g->setColumnWidth(c, width);
}

// Stands the list on the plan handed to the constructor; 0 means none was given. It needs an open,
// filled view, which is why instalmentReportOptions turns off the empty opening for such a plan.
void InstalmentReport::locateHandedOverPlan()
{
    if (planToStandOn_ > 0 && view().isActive() && !view().isEmpty())
        view().locate(planNumberField_, {planToStandOn_});
}

} // namespace instalments
