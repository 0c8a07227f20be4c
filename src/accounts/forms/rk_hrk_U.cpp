/*
 * Lists cash movements with three blocks of totals: what was carried over before the start, the
 * listed rows, and both together. A listing runs in a fixed order: criteria() builds the
 * conditions, computeCarryOver() works out the amounts before the start, and after filtering
 * computeTotals() builds on that result and refreshes the view so that calcFields() can show the
 * running balances. carryOver_, totals_ and the two start texts hold the state of the last
 * listing. Export and print read those texts and the total tables, not the date edits, so their
 * headings match the listing on screen. Edits and combos are found by object name throughout.
 */
#include "accounts/forms/rk_hrk_U.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accounts/account_flags.h"
#include "accounts/field_names.h"
#include "accounts/forms/account_report_criteria.h"
#include "accounts/forms/yk_hrkt_U.h"
#include "accounts/movement_entry.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/currency_symbols.h"
#include "core/helpers/report_settings.h"
#include "core/settings/company_settings.h"
#include "db/data_source.h"
#include "db/query.h"
#include "db/table.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "ui/criteria_builder.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"
#include "ui/sheet_export.h"

namespace fields = accounts::fields;

namespace {

using platform::appState;

// The title chosen by the mode heads the screen, the spreadsheet and the printout alike, so a
// change here shows in all three.
const QString kTitle = QStringLiteral("KASA HAREKET RAPORU");
const QString kTodayTitle = QStringLiteral("BUGÜNKÜ KASA HAREKETLERİ");
const QString kInformation = QStringLiteral(
    "Tahsil edilen evraklar, Vade Tarihi = İşlem Tarihi kabul edilerek ilgili vade tarihinde kasaya Nakit "
    "olarak yansıtılır.");

// One column set for the three total grids and for the total blocks of the spreadsheet, which
// keeps them aligned with each other. The field names must exist in devir_ch_tmp, ch_tmp and
// cb_tmp2.
std::vector<ui::GridColumn> totalColumns()
{
    return {
        {QString::fromLatin1(fields::kReportKind), QStringLiteral("İşlem Türü"), 90},
        {QStringLiteral("HESAP"), QStringLiteral("Hesap"), 60},
        {QStringLiteral("TOPLAMBORC"), QStringLiteral(" Toplam Borç"), 120},
        {QStringLiteral("TOPLAMALACAK"), QStringLiteral(" Toplam Alacak"), 120},
        {QStringLiteral("TOPLAMBAKIYE"), QStringLiteral(" Toplam Bakiye"), 120},
        {QStringLiteral("BAKIYETUR"), QStringLiteral("Bakiye Türü"), 80},
    };
}

// Empty, half typed and impossible dates all give no value: "05.03.2024" is 5 March 2024, while
// "31.02.2024" and "05.03." give nullopt. Callers read nullopt as an open end of the range.
std::optional<QDate> dateOf(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

// Needs hours, minutes and seconds: "14:30:00" is a time, "14:30" and "24:00:00" give nullopt.
std::optional<QTime> timeOf(const QString& text)
{
    const QTime t = QTime::fromString(text.trimmed(), QStringLiteral("hh:mm:ss"));
    return t.isValid() ? std::optional<QTime>(t) : std::nullopt;
}

// An input mask leaves its separators in the text, so isEmpty() would not find an untouched edit.
// One digit is enough to count as filled: "  .  .    " is blank, "1 .  .    " is not, although
// dateOf() gives no date for it.
bool blankMask(const QString& text)
{
    for (const QChar c : text)
        if (c.isDigit())
            return false;
    return true;
}

} // namespace

// The base class is built from the parameter `data`, since data_ is not set until the base is
// done. The same table, c_hrkt_2, becomes the view that the calculated fields and totals work on.
Trk_hrk_F::Trk_hrk_F(core::TData& data, Hooks hooks, Mode mode, QWidget* parent)
    : ui::ReportScreen(mode == Mode::Today ? kTodayTitle : kTitle, data.c_hrkt_2(),
                       data.source(QStringLiteral("c_hrkt_2_S")), core::reportScreenOptions(data), parent),
      data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("rk_hrk_F"));
    setShownName(accounts::rk_hrk_F_ekrani);
    setTooLongMessage(QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz."));
    today_ = mode == Mode::Today;

    // KASA_TUTAR_TUR and the Calc_ columns are filled by calcFields(). The four Calc_ columns get
    // values only while the settings ask for debit and credit apart.
    setColumns({
        {QStringLiteral("ISL_TRH"), QStringLiteral(" İşlem Tarihi "), 80, true, Qt::AlignCenter},
        {QStringLiteral("ISL_SAAT"), QStringLiteral(" İşlem Saati"), 66, true, Qt::AlignCenter},
        {QStringLiteral("CARITICUNVANI"), QStringLiteral("Ticari Ünvanı"), 150},
        {QStringLiteral("CARIADISOYADI"), QStringLiteral(" Adı - Soyadı"), 130},
        {QStringLiteral("TUTAR_TUR"), QStringLiteral(" Tutar Türü"), 66},
        {QStringLiteral("H_TUTAR"), QStringLiteral("İşlem Tutarı "), 100},
        {QStringLiteral("H_PARABIRIMI"), QStringLiteral("P.Birimi"), 50},
        {QStringLiteral("KASA_TUTAR_TUR"), QStringLiteral("Kasa Tutar Türü"), 90},
        {QStringLiteral("ISL_TUR"), QStringLiteral(" İşlem  Türü"), 80},
        {QStringLiteral("EVRAKNO"), QStringLiteral(" Evrak No"), 80},
        {QStringLiteral("VADE_TRH"), QStringLiteral(" Vade Tarihi"), 80, true, Qt::AlignCenter},
        {QStringLiteral("ACIKLAMA"), QStringLiteral(" Açıklama"), 180},
        {QStringLiteral("OZELKODU"), QStringLiteral(" Özel  Kodu"), 80},
        {QStringLiteral("CARIKODU"), QStringLiteral(" Cari Kodu"), 80},
        {QStringLiteral("CARIGRUBU"), QStringLiteral(" Cari Grubu"), 80},
        {QStringLiteral("CARIOZKOD1"), QStringLiteral(" Cari Özel Kod 1"), 90},
        {QStringLiteral("CARIOZKOD2"), QStringLiteral(" Cari Özel Kod 2"), 90},
        {QString::fromLatin1(fields::kBankName), QStringLiteral(" Banka"), 80},
        {QStringLiteral("HRKT_KODU"), QStringLiteral("CH.Kodu"), 70},
        {QStringLiteral("AUTO_CHAREKETNO"), QStringLiteral("CH.No"), 60},
        {QStringLiteral("Calc_borc_alani"), QStringLiteral(" Kasa Borcu"), 90},
        {QStringLiteral("Calc_alacak_alani"), QStringLiteral(" Kasa Alacağı"), 90},
        {QStringLiteral("Calc_devir"), QStringLiteral(" Devir"), 90},
        {QStringLiteral("Calc_devir_tur"), QStringLiteral(" D.T"), 30},
    });
    setSortItems(accounts::movementReportSortItems(), accounts::kMovementReportDefaultSort);
    // The widgets come before the hooks below, because the hooks look them up by object name or
    // use the member pointers set while building.
    buildCriteria();
    buildTotals();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    // The carry-over has to be ready before the totals: computeTotals() passes carryOver_ on as
    // the opening amounts of the running balances.
    setBeforeApply([this] { computeCarryOver(); });
    setAfterFilter([this] { computeTotals(); });
    // Waits until the first listing, so the combos take their items from the database then and not
    // while the screen is being built.
    setBeforeFirstList([this] {
        // Group names and currency symbols for the drop-downs.
        const db::Database& database = data_.c_grup().database();
        ui::refillCombo(combo(QStringLiteral("ComboBox_carigrubu")), accounts::groupNamesInPlainOrder(database));
        ui::refillCombo(combo(QStringLiteral("ComboBox_parabirimi")),
                        QStringList{accounts::ownCurrencySymbol()} + core::currencySymbols(database));
        // Today's mode sets both ends of the range to the same day and locks them, which leaves
        // the times and the other criteria open to the user.
        if (today_) {
            const QString now = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
            for (const char* name : {"DateEdit_isltrh1", "DateEdit_isltrh2"}) {
                edit(QLatin1String(name))->setText(now);
                edit(QLatin1String(name))->setReadOnly(true);
            }
        }
    });

    card_ = addActionButton(QStringLiteral("&Cari Kartını Aç"), QStringLiteral("oxButton_carikartini_ac"),
                            QStringLiteral("Cari Kartını Aç.."));
    movement_ = addActionButton(QStringLiteral("&Hrkt.Kartını Aç"), QStringLiteral("oxButton_hrktkartini_ac"),
                                QStringLiteral("Hareket Kartını Aç.."));
    connect(card_, &QPushButton::clicked, this, [this] { openAccount(); });
    connect(movement_, &QPushButton::clicked, this, [this] { openMovement(); });
    // A double click on a row goes through the movement button, so it follows the same enabled
    // rule as a click.
    setDoubleClickButton(movement_);
    // Both commands read the current row of the view, so they are off while the list is empty.
    // openAccount() and openMovement() test the same state, since they can also be called
    // directly.
    setButtonRule([this](bool hasRows) {
        card_->setEnabled(hasRows);
        movement_->setEnabled(hasRows);
    });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });

    // The callback is set on the table of the data module, not on something this screen owns, and
    // it captures `this`. The destructor has to take it off again.
    view().onCalcFields = [this](db::Table& t) { calcFields(t); };
}

Trk_hrk_F::~Trk_hrk_F()
{
    // The table can outlive the screen; a callback left behind would run calcFields() on a
    // destroyed object at the next record read.
    view().onCalcFields = nullptr;
}

// The object names given here are the keys for window(), criteria(), updateRangeLabel() and the
// finders, so renaming one means changing each lookup. Group 0 holds the conditions, group 1 the
// dates and times, group 2 the amounts and the two-way choices.
void Trk_hrk_F::buildCriteria()
{
    auto text = [this](int row, int column, const QString& caption, const char* name, int length) {
        QLineEdit* e = ui::textCriterion(QLatin1String(name), length);
        addCriterion(0, caption, e, nullptr, row, column);
        return e;
    };
    auto choice = [this](int row, int column, const QString& caption, const char* name, const QStringList& items,
                         int length, int group = 0) {
        QComboBox* c = ui::comboCriterion(QLatin1String(name), true, length, items);
        addCriterion(group, caption, c, nullptr, row, column);
        return c;
    };
    QLineEdit* code = text(0, 0, QStringLiteral("Cari Kodu"), "Edit_carikodu", 20);
    // Starts without items; the hook before the first listing fills in the group names.
    choice(1, 0, QStringLiteral("Cari Grubu"), "ComboBox_carigrubu", {}, 20);
    QLineEdit* movementNo = ui::digitsCriterion(QStringLiteral("Edit_chno"), 10);
    addCriterion(0, QStringLiteral("C.Hrkt.No"), movementNo, nullptr, 2, 0);
    QLineEdit* accountNo = ui::digitsCriterion(QStringLiteral("Edit_carino"), 10);
    addCriterion(0, QStringLiteral("Auto.Cari No"), accountNo, nullptr, 3, 0);
    text(0, 1, QStringLiteral("C.Hrkt.Kodu"), "Edit_hrktkodu", 15);
    text(1, 1, QStringLiteral("Özel Kodu"), "Edit_ozelkodu", 20);
    text(2, 1, QStringLiteral("Evrak No"), "Edit_evrakno", 20);
    text(3, 1, QStringLiteral("Banka Adı"), "Edit_banka", 20);
    choice(0, 2, QStringLiteral("İşlem Türü"), "ComboBox_islemturu", accounts::movementKinds(), 15);
    choice(1, 2, QStringLiteral("Tutar.Türü"), "ComboBox_tutartur", {QStringLiteral("Borç"), QStringLiteral("Alacak")},
           6);
    // Starts without items too; the own currency is put first and the other symbols follow before
    // the first listing.
    choice(2, 2, QStringLiteral("Para Birimi"), "ComboBox_parabirimi", {}, 4);
    // The Boolean choices share the second range group with the amounts (the condition group
    // stays within 1024 pixels).
    choice(0, 1, QStringLiteral("İşlem"), "ComboBox_islem", {QStringLiteral("Kpb."), QStringLiteral("Döviz")}, 5, 2);
    choice(1, 1, QStringLiteral("Hesap"), "ComboBox_hesap", {QStringLiteral("Kpb."), QStringLiteral("Döviz")}, 5, 2);
    choice(2, 1, QStringLiteral("Evrak Tahsilatı"), "ComboBox_tahsilat",
           {QStringLiteral("Yapılanlar"), QStringLiteral("Yapılmayanlar")}, 13, 2);

    // Finder buttons beside the two account criteria (F9 at "Auto.Cari No").
    auto finderButton = [this](QLineEdit* beside, const char* name, std::function<void()> run) {
        auto* b = new QPushButton(QStringLiteral(".."));
        b->setObjectName(QLatin1String(name));
        b->setFixedWidth(24);
        // Keeps Enter in a criterion from pressing this button when the screen is used as a
        // dialog.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, std::move(run));
        QGridLayout* g = criteriaGroup(0);
        int row = 0, column = 0, rs = 0, cs = 0;
        // The cell has to be read before removeWidget(), which makes the grid forget it. The box
        // with edit and button then takes over the same cell and span, so the caption beside it
        // stays in line.
        g->getItemPosition(g->indexOf(beside), &row, &column, &rs, &cs);
        auto* box = new QWidget;
        auto* h = new QHBoxLayout(box);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(1);
        g->removeWidget(beside);
        // The stretch of 1 gives the edit the width left over by the fixed 24 pixels of the
        // button.
        h->addWidget(beside, 1);
        h->addWidget(b);
        g->addWidget(box, row, column, rs, cs);
    };
    finderButton(code, "oxButton_carikodu_bul", [this] { findAccountCode(); });
    finderButton(accountNo, "oxButton_carino_bul", [this] { findAccountNumber(); });
    bindKey(QKeySequence(Qt::Key_F9), [this] { findAccountNumber(); });

    auto date = [](const char* name, const QString& hint) {
        QLineEdit* e = ui::dateCriterion(QLatin1String(name));
        e->setToolTip(hint);
        return e;
    };
    const QString fromHint = QStringLiteral("Belirtilen Tarihten İtibaren..");
    const QString toHint = QStringLiteral("Belirtilen Tarihe Kadar..");
    addCriterion(1, QStringLiteral("İşlem Tarihi Aralığı"), date("DateEdit_isltrh1", fromHint),
                 date("DateEdit_isltrh2", toHint));
    addCriterion(1, QStringLiteral("İşlem Saati Aralığı"), ui::timeCriterion(QStringLiteral("MaskEdit_saat1")),
                 ui::timeCriterion(QStringLiteral("MaskEdit_saat2")));
    addCriterion(1, QStringLiteral("Vade Tarihi Aralığı"), date("DateEdit_vade1", fromHint),
                 date("DateEdit_vade2", toHint));
    // Ticked, date and time together form one moment at each end; unticked, they are two separate
    // ranges. From 01.03. 14:00 to 03.03. 10:00, a movement on 02.03. at 12:00 lies inside the
    // linked span, while separate ranges would test its time on its own.
    linked_ = new QCheckBox(QStringLiteral("İşlem Tarihi ve İşlem Saati Kriterlerini Bağlantılı Yap"));
    linked_->setObjectName(QStringLiteral("CheckBox_baglantili"));
    linked_->setChecked(true);
    linked_->setProperty("kvKeptByShowAll", true); // "TÜMÜ" leaves the mode as chosen
    // rowCount() is read after the three ranges were added, so the box lands below them.
    criteriaGroup(1)->addWidget(linked_, criteriaGroup(1)->rowCount(), 0, 1, 3);
    criteriaGroup(1)->setColumnStretch(3, 1);

    addCriterion(2, QStringLiteral("İşlem Tutarı Aralığı"),
                 ui::amountCriterion(QStringLiteral("Edit_tutar1"), QStringLiteral("Belirtilen Tutardan İtibaren..")),
                 ui::amountCriterion(QStringLiteral("Edit_tutar2"), QStringLiteral("Belirtilen Tutara Kadar..")), 0, 0);
    rangeLabel_ = new QLabel;
    rangeLabel_->setObjectName(QStringLiteral("Label_aralik"));
    rangeLabel_->setWordWrap(true);
    criteriaGroup(2)->addWidget(rangeLabel_, 1, 0, 1, 3);
    auto* info = new QPushButton(QStringLiteral("Bilgilendirme.."));
    info->setObjectName(QStringLiteral("Button_bilgi"));
    info->setAutoDefault(false);
    connect(info, &QPushButton::clicked, this, [this] { showInformation(); });
    criteriaGroup(2)->addWidget(info, 2, 0, 1, 2);
    criteriaGroup(2)->setColumnStretch(6, 1);

    // textEdited comes from typing only. The setText() and clear() calls in this class do not
    // raise it, so updateRangeLabel() can empty a time edit without calling itself again.
    for (const char* name : {"DateEdit_isltrh1", "DateEdit_isltrh2", "MaskEdit_saat1", "MaskEdit_saat2"})
        connect(edit(QLatin1String(name)), &QLineEdit::textEdited, this, [this] { updateRangeLabel(); });
    // Connected at the end, when rangeLabel_ exists; the setChecked() above would otherwise reach
    // updateRangeLabel() with a null label.
    connect(linked_, &QCheckBox::toggled, this, [this] { updateRangeLabel(); });
}

void Trk_hrk_F::buildTotals()
{
    // The general total is the report screen's subtotal grid; the carry-over goes above it and
    // the list total below.
    enableSubtotals(data_.source(QStringLiteral("ch_tmp_S")), totalColumns(), [this] { computeTotals(); });
    // Looked up after enableSubtotals(), because the panel and its vertical layout must exist by
    // now: both pointers are used directly below.
    auto* panel = findChild<QWidget*>(QStringLiteral("Panel_alttoplam"));
    auto* layout = qobject_cast<QVBoxLayout*>(panel->layout());
    auto caption = [](const QString& text) {
        auto* l = new QLabel(text);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    carryPanel_ = new QWidget;
    carryPanel_->setObjectName(QStringLiteral("Panel_devir"));
    auto* carry = new QVBoxLayout(carryPanel_);
    carry->setContentsMargins(0, 0, 0, 0);
    carry->setSpacing(1);
    carry->addWidget(caption(QStringLiteral("DEVREDEN MİKTAR")));
    carryGrid_ = new ui::DbGrid;
    carryGrid_->setObjectName(QStringLiteral("DBGrid_devir"));
    carryGrid_->setRowSelect(true);
    // Each total grid shows every currency's row without scrolling.
    carryGrid_->fitHeightToRows(1, 8);
    carryGrid_->setDataSource(&data_.source(QStringLiteral("devir_ch_tmp_S")));
    carryGrid_->setColumns(totalColumns());
    carry->addWidget(carryGrid_);
    // Stays hidden until computeCarryOver() finds at least one group to show.
    carryPanel_->hide();
    // With the general grid at index 0, these two inserts push it to index 2: carry-over panel,
    // general caption, general grid. The addWidget() calls then put the list's caption and grid at
    // the end.
    layout->insertWidget(0, carryPanel_);
    layout->insertWidget(1, caption(QStringLiteral("GENEL TOPLAM")));
    layout->addWidget(caption(QStringLiteral("GÖRÜNTÜLENEN LİSTENİN TOPLAMI")));
    listGrid_ = new ui::DbGrid;
    listGrid_->setObjectName(QStringLiteral("DBGrid_liste"));
    listGrid_->setRowSelect(true);
    listGrid_->fitHeightToRows(1, 8);
    listGrid_->setDataSource(&data_.source(QStringLiteral("cb_tmp2_S")));
    listGrid_->setColumns(totalColumns());
    layout->addWidget(listGrid_);
    subtotalGrid()->fitHeightToRows(1, 8);
}

// Reads the four edits as they stand now, in linked and unlinked mode alike; the callers pass the
// mode on separately. An end left blank or incomplete stays empty in the result.
accounts::CashWindow Trk_hrk_F::window() const
{
    accounts::CashWindow w;
    w.startDate = dateOf(edit(QStringLiteral("DateEdit_isltrh1"))->text());
    w.endDate = dateOf(edit(QStringLiteral("DateEdit_isltrh2"))->text());
    w.startTime = timeOf(edit(QStringLiteral("MaskEdit_saat1"))->text());
    w.endTime = timeOf(edit(QStringLiteral("MaskEdit_saat2"))->text());
    return w;
}

void Trk_hrk_F::criteria(ui::CriteriaBuilder& b) const
{
    // Today's cash keeps its two dates, also through "TÜMÜ".
    if (today_) {
        const QString now = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        // Only blank edits are filled, so dates already set are left alone. The locked edits
        // cannot be filled by hand, and without this a cleared today's book would list all days.
        for (const char* name : {"DateEdit_isltrh1", "DateEdit_isltrh2"})
            if (blankMask(edit(QLatin1String(name))->text()))
                edit(QLatin1String(name))->setText(now);
    }
    // The three names must match the object names given in buildCriteria().
    accounts::addMovementClauses(
        b, *this, {.movementNo = "Edit_chno", .amountSide = "ComboBox_tutartur", .collection = "ComboBox_tahsilat"});
    // Separate ranges are added in unlinked mode only. In linked mode they would also cut out rows
    // by time of day within the span, so the window condition at the end takes their place.
    if (!linked_->isChecked()) {
        b.dateRange(QStringLiteral("ISL_TRH"), edit(QStringLiteral("DateEdit_isltrh1"))->text(),
                    edit(QStringLiteral("DateEdit_isltrh2"))->text());
        b.timeRange(QStringLiteral("ISL_SAAT"), edit(QStringLiteral("MaskEdit_saat1"))->text(),
                    edit(QStringLiteral("MaskEdit_saat2"))->text());
    }
    // The due date is a range of its own in both modes; the check box does not concern it.
    b.dateRange(QStringLiteral("VADE_TRH"), edit(QStringLiteral("DateEdit_vade1"))->text(),
                edit(QStringLiteral("DateEdit_vade2"))->text());
    b.amountRange(QStringLiteral("H_TUTAR"), amountValue(edit(QStringLiteral("Edit_tutar1"))),
                  amountValue(edit(QStringLiteral("Edit_tutar2"))));
    // Not typed text: the posting rows left out, and in linked mode the cash moment's window.
    b.checkedCondition(accounts::cashBookCountedRows());
    // Takes the same window() that computeCarryOver() reads, so the list starts where the
    // carry-over ends.
    if (linked_->isChecked())
        b.checkedCondition(accounts::cashBookLinkedWindow(window()));
}

// Runs once the criteria passed the length check: a refused listing keeps the last carry-over.
void Trk_hrk_F::computeCarryOver()
{
    const accounts::CashWindow w = window();
    // The user's currency choice for the subtotals decides which amounts are summed;
    // computeTotals() makes the same choice for the list.
    const accounts::CashAmounts amounts =
        subtotalsInOwnCurrency() ? accounts::CashAmounts::OwnCurrency : accounts::CashAmounts::AccountCurrency;
    carryOver_ = accounts::cashCarryOver(view(), accounts::cashBookCarryOver(w, linked_->isChecked()), amounts,
                                         accounts::ownCurrencySymbol());
    // Kept as text for the export and print headings. A date typed later without a new listing
    // does not change them.
    startDateText_ = w.startDate ? w.startDate->toString(QStringLiteral("dd.MM.yyyy")) : QString();
    // A start time counts only together with a start date: 14:00:00 alone names no moment to carry
    // over to, so the text stays empty.
    startTimeText_ = w.startDate && w.startTime ? w.startTime->toString(QStringLiteral("hh:mm:ss")) : QString();
    // The table feeds both the carry-over grid and the upper block of the spreadsheet.
    accounts::writeCashGroups(data_.devir_ch_tmp(), carryOver_);
    carryPanel_->setVisible(!carryOver_.empty());
}

void Trk_hrk_F::computeTotals()
{
    const accounts::CashAmounts amounts =
        subtotalsInOwnCurrency() ? accounts::CashAmounts::OwnCurrency : accounts::CashAmounts::AccountCurrency;
    // Needs the carry-over of the same listing. The result has three parts: the general groups,
    // the list groups and a running balance for each movement number, which calcFields() looks up.
    totals_ = accounts::cashBookTotals(view(), carryOver_, amounts, accounts::ownCurrencySymbol());
    accounts::writeCashGroups(data_.ch_tmp(), totals_.general);
    // The "Liste" mark belongs to the filter set in showEvent(), which shows only rows with that
    // text; change both together.
    accounts::writeCashGroups(data_.cb_tmp2(), totals_.list, QStringLiteral("Liste"));
    // The running balances are shown by the calculated fields.
    if (view().isActive())
        view().refresh();
}

// False when the settings table is closed or empty. The test order matters: the field is read only
// once a record is known to be there.
bool Trk_hrk_F::debitCreditApart() const
{
    db::Table& settings = data_.i_ayar();
    return settings.isActive() && !settings.isEmpty()
        && settings.fieldByName(core::company_fields::kSeparateDebitCredit).asBoolean();
}

// Turns the account's side into the cash side: what is debit for the account is credit for the
// cash. With H_TUTAR 100 and TUTAR_TUR true, KASA_TUTAR_TUR becomes false, Calc_borc_alani 0 and
// Calc_alacak_alani 100.
void Trk_hrk_F::calcFields(db::Table& t) const
{
    const db::Field& side = t.fieldByName("TUTAR_TUR");
    // A row without a side gets no cash side either, instead of a made-up one.
    if (!side.isNull())
        t.fieldByName("KASA_TUTAR_TUR").setValue(!side.asBoolean());
    // The amounts and running balance below belong to the separate debit and credit view; without
    // that setting they are not filled.
    if (!debitCreditApart())
        return;
    const double amount = t.fieldByName("H_TUTAR").asFloat();
    const bool accountDebit = side.asBoolean();
    t.fieldByName("Calc_borc_alani").setValue(accountDebit ? 0.0 : amount);
    t.fieldByName("Calc_alacak_alani").setValue(accountDebit ? amount : 0.0);
    // Before the first totals the map is empty, and a movement missing from it keeps its two
    // running balance fields unset. The refresh in computeTotals() brings the row here again.
    const auto it = totals_.running.constFind(t.fieldByName("AUTO_CHAREKETNO").value().toLongLong());
    if (it != totals_.running.constEnd()) {
        t.fieldByName("Calc_devir").setValue(it->amount);
        t.fieldByName("Calc_devir_tur").setValue(it->letter);
    }
}

void Trk_hrk_F::showEvent(QShowEvent* event)
{
    // Opened before the base class handles the event, so the total tables are ready for a listing
    // that starts with the showing. A table already open is left as it is.
    for (const char* name : {"devir_ch_tmp", "cb_tmp2", "ch_tmp"}) {
        db::Table& t = data_.table(QLatin1String(name));
        if (!t.isActive())
            t.open();
    }
    // Limits the list total grid to the rows computeTotals() wrote with the mark "Liste".
    data_.cb_tmp2().setFilter(QStringLiteral("ALPHA1='Liste'"));
    data_.cb_tmp2().setFiltered(true);
    ReportScreen::showEvent(event);
}

void Trk_hrk_F::hideEvent(QHideEvent* event)
{
    // The base class goes first, while the total tables are still open; the two closed below are
    // opened again at the next showing.
    ReportScreen::hideEvent(event);
    for (const char* name : {"devir_ch_tmp", "cb_tmp2"}) {
        db::Table& t = data_.table(QLatin1String(name));
        if (t.isActive())
            t.close();
    }
}

// The range label: how the dates and times will be read.
void Trk_hrk_F::updateRangeLabel()
{
    QLineEdit* startDate = edit(QStringLiteral("DateEdit_isltrh1"));
    QLineEdit* endDate = edit(QStringLiteral("DateEdit_isltrh2"));
    QLineEdit* startTime = edit(QStringLiteral("MaskEdit_saat1"));
    QLineEdit* endTime = edit(QStringLiteral("MaskEdit_saat2"));
    // Filled here means that some digit was typed, so the label follows the typing before the date
    // is complete.
    const bool s = !blankMask(startDate->text());
    const bool e = !blankMask(endDate->text());
    // The start time edit changes colour with the start date, as a hint that a time can now be
    // joined to it.
    startTime->setStyleSheet(s ? QStringLiteral("background-color: #B0FFFF;")
                               : QStringLiteral("background-color: #FFFBFF;"));
    QString text;
    if (linked_->isChecked()) {
        // In linked mode a time has no meaning without its date. It is refused with a message and
        // emptied, also when the user ticks the box while a time stands alone.
        if (!s && !blankMask(startTime->text())) {
            ui::messages().information(
                QStringLiteral("Bilgi"),
                QStringLiteral("İşlem Tarihi ve İşlem Saati Bağlantılı Olsun işaretli olduğundan, "
                               "önce başlangıç tarihini girmeniz gerekir"));
            startTime->clear();
        }
        if (!e && !blankMask(endTime->text())) {
            ui::messages().information(
                QStringLiteral("Bilgi"),
                QStringLiteral("İşlem Tarihi ve İşlem Saati Bağlantılı Olsun işaretli olduğundan, "
                               "önce bitiş tarihini girmeniz gerekir"));
            endTime->clear();
        }
        // Read after the clearing above, so a refused time no longer appears in the label.
        const bool st = !blankMask(startTime->text());
        const bool et = !blankMask(endTime->text());
        // With 01.03.2024 and 14:00:00 the label begins "01.03.2024 tarihinde saat 14:00:00
        // itibaren "; with the date alone it names the day, and with neither it says from the
        // beginning.
        if (s && st)
            text = startDate->text() + QStringLiteral(" tarihinde saat ") + startTime->text()
                + QStringLiteral(" itibaren ");
        else if (s)
            text = startDate->text() + QStringLiteral(" tarihinden itibaren ");
        else
            text = QStringLiteral("başlangıçtan itibaren ");
        if (e && et)
            text += QStringLiteral("> ") + endDate->text() + QStringLiteral(" tarihine saat ") + endTime->text()
                + QStringLiteral(" kadar.. ");
        else if (e)
            text += QStringLiteral("> ") + endDate->text() + QStringLiteral(" tarihinde kadar.. ");
    } else {
        if (s)
            text += startDate->text() + QStringLiteral(" tarihinden itibaren ");
        if (e)
            text += endDate->text() + QStringLiteral(" tarihine kadar ");
        const bool st = !blankMask(startTime->text());
        const bool et = !blankMask(endTime->text());
        // Unlinked times need no date. They go in brackets after the dates, to show that they
        // limit the hours separately and do not belong to the first or last day.
        if (st || et) {
            text += QStringLiteral("( sadece ");
            if (st)
                text += QStringLiteral(" saat ") + startTime->text() + QStringLiteral(" den sonra ");
            if (et)
                text += QStringLiteral(" saat ") + endTime->text() + QStringLiteral(" e kadar.. ");
            text += QStringLiteral(" )");
        }
    }
    rangeLabel_->setText(text);
}

void Trk_hrk_F::showInformation()
{
    ui::messages().information(QStringLiteral("Bilgi"), kInformation);
}

// Runs after the card or form hook has returned, since the user may have changed amounts there.
// Yes lists again with the current criteria; No and Cancel both keep the list and just bring the
// buttons up to date.
void Trk_hrk_F::askRelist()
{
    if (ui::messages().question(QStringLiteral("Soru"), QStringLiteral("Alt Toplam Yenilensin Mi?"),
                                ui::Buttons::YesNoCancel)
        == ui::Answer::Yes)
        filtrele();
    refreshButtons();
}

void Trk_hrk_F::openAccount()
{
    if (!card_->isEnabled())
        return;
    const QVariant account = view().fieldByName("CARINO").value();
    // Moves the shared account table to the row's account; the card works on that current record,
    // so this must come before the hook or the close.
    data_.cari().locate(QStringLiteral("AUTO_CARINO"), {account});
    // Opened from the account card: back to it.
    if (ui::isShown(accounts::c_kart_F_ekrani)) {
        close();
        return;
    }
    if (hooks_.accountCard)
        hooks_.accountCard();
    askRelist();
}

void Trk_hrk_F::openMovement()
{
    if (!movement_->isEnabled())
        return;
    const QVariant account = view().fieldByName("CARINO").value();
    const QVariant movement = view().fieldByName("AUTO_CHAREKETNO").value();
    // The account and its movement are both positioned, since the form works on the current record
    // of c_hrkt and the account it belongs to.
    data_.cari().locate(QStringLiteral("AUTO_CARINO"), {account});
    data_.c_hrkt().locate(QStringLiteral("AUTO_CHAREKETNO"), {movement});
    // The movement form is already open below this screen: closing returns to it, now on the
    // movement just located, instead of opening a second one.
    if (ui::isShown(accounts::c_hrkt_F_ekrani)) {
        close();
        return;
    }
    if (hooks_.movementForm)
        hooks_.movementForm();
    askRelist();
}

void Trk_hrk_F::findAccountCode()
{
    // Without a finder, or when the user cancels it, the criterion keeps its text. On success the
    // chosen account is the current record of cari_2.
    if (!hooks_.finder || !hooks_.finder())
        return;
    edit(QStringLiteral("Edit_carikodu"))->setText(data_.cari_2().fieldByName("CARIKODU").asString());
}

void Trk_hrk_F::findAccountNumber()
{
    if (!hooks_.finder || !hooks_.finder())
        return;
    edit(QStringLiteral("Edit_carino"))
        ->setText(QString::number(data_.cari_2().fieldByName("AUTO_CARINO").value().toLongLong()));
}

ui::ListSheetOptions Trk_hrk_F::exportOptions()
{
    ui::ListSheetOptions options = core::reportSheetOptions(today_ ? kTodayTitle : kTitle);
    db::Table& carried = data_.devir_ch_tmp();
    // A start date in the last listing decides on the upper block, even when there were no amounts
    // to carry over; the block then has its titles but no rows.
    const bool withCarry = !startDateText_.isEmpty();
    const int carriedRows = withCarry && carried.isActive() ? carried.recordCount() : 0;
    // Heading in row 4, the carry-over's titles and rows below it, two empty rows, the heading of
    // the list, then the list's titles.
    options.headerRow = withCarry ? 4 + 1 + carriedRows + 3 + 1 : 4;
    return options;
}

namespace {

// A bold 12-point heading, merged over the first `lastColumn` columns of its row.
void writeHeading(platform::Sheet& sheet, int row, const QString& text, int lastColumn)
{
    platform::CellStyle heading;
    heading.bold = true;
    heading.fontSize = 12;
    // A heading of one column is a single cell and needs no merge; its text can run over the empty
    // cells to the right.
    if (lastColumn > 1)
        sheet.merge({row, 1, row, lastColumn});
    sheet.setText(row, 1, text);
    sheet.setStyle(row, 1, heading);
}

} // namespace

ui::ListSheetExtras Trk_hrk_F::exportExtras(const ui::ListSheetOptions& options)
{
    const bool withCarry = !startDateText_.isEmpty();
    ui::ListSheetExtras extras;
    if (withCarry)
        extras.above = [this, options](platform::Sheet& sheet) {
            // Without a start time the heading names the day alone; with one it names the day and
            // the hour.
            const QString text = startTimeText_.isEmpty() ? startDateText_ + QStringLiteral(" TARİHİNE DEVREDEN;")
                                                          : startDateText_ + QStringLiteral(" TARİHİNE; SAAT ")
                    + startTimeText_ + QStringLiteral(" İTİBARIYLA DEVREDEN;");
            writeHeading(sheet, 4, text, 5);
            ui::writeTotalsBlock(sheet, 5, totalColumns(), data_.devir_ch_tmp(), options, ui::subtotalCaptionFill());
            writeHeading(sheet, options.headerRow - 1, QStringLiteral("DEVİR SONRASI LİSTELENEN HAREKETLER"), 1);
            // Its texts count in the widths before a long list's first rows go to the file.
            sheet.autofitColumns({1, 1, 100, 26});
        };
    extras.below = [this, options, withCarry](platform::Sheet& sheet) {
        // Each block starts two rows after the position returned for the one before. If the list
        // gives 30, the heading goes to 32 and the block to 33.
        int row = ui::rowAfterList(options, view()) + 2;
        writeHeading(sheet, row,
                     withCarry ? QStringLiteral("DEVİR SONRASI LİSTENİN TOPLAMI")
                               : QStringLiteral("GÖRÜNTÜLENEN LİSTENİN TOPLAMI"),
                     1);
        // The list's own totals come first and the general totals after them, so the reader sees
        // the list added to the carry-over in the last block.
        row = ui::writeTotalsBlock(sheet, row + 1, totalColumns(), data_.cb_tmp2(), options, ui::subtotalCaptionFill())
            + 2;
        writeHeading(sheet, row,
                     withCarry ? QStringLiteral("GENEL TOPLAM ( DEVİR + LİSTE )") : QStringLiteral("GENEL TOPLAM"), 1);
        ui::writeTotalsBlock(sheet, row + 1, totalColumns(), data_.ch_tmp(), options, ui::subtotalCaptionFill());
        sheet.autofitColumns({1, 1, 100, 26});
    };
    return extras;
}

platform::Sheet Trk_hrk_F::exportSheet()
{
    // Computed once and handed to both the list and the extras, so the list's titles and the
    // blocks above them count from the same header row.
    const ui::ListSheetOptions options = exportOptions();
    return ui::listSheet(options, grid()->shownColumns(), view(), nullptr, {}, exportExtras(options));
}

void Trk_hrk_F::writeExport(const QString& path)
{
    // Uses one set of options for the list and the extras, as exportSheet() does; the carried rows
    // are counted at this moment.
    const ui::ListSheetOptions options = exportOptions();
    ui::writeListSheet(path, options, grid()->columns(), view(), nullptr, {}, exportExtras(options));
}

void Trk_hrk_F::exportList()
{
    ui::exportSpreadsheet(today_ ? kTodayTitle : kTitle, [this](const QString& path) { writeExport(path); });
}

void Trk_hrk_F::printList()
{
    // Gets the start texts of the last listing, and the same debit and credit setting as the
    // calculated fields, so the printout has the columns the list has filled.
    Tyk_hrkt_F layout(data_, today_ ? kTodayTitle : kTitle, startDateText_, startTimeText_,
                      debitCreditApart() ? Tyk_hrkt_F::CashColumns::DebitCreditApart
                                         : Tyk_hrkt_F::CashColumns::AmountAndSide);
    report::preview(layout.report(), this);
}
