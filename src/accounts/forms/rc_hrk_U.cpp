/*
 * Lists account movements from `c_hrkt_2` by the user's criteria and keeps their totals per
 * listing in `ch_tmp`. The constructor only wires the screen: it creates the edits and hands
 * callbacks to ReportScreen, which runs them later, so criteria() finds the edits by object name
 * when a listing is made. After a filter the totals are computed again from the listed rows, and
 * the export uses those same totals. Opening a card or a movement first moves the shared tables of
 * `data_` to the selected row's record, because the hooks take no arguments. With an account given
 * for old movements, the screen stays fixed on that account.
 */
#include "accounts/forms/rc_hrk_U.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "accounts/account_flags.h"
#include "accounts/field_names.h"
#include "accounts/forms/account_report_criteria.h"
#include "accounts/forms/yc_hrkt_U.h"
#include "accounts/movement_entry.h"
#include "accounts/movement_totals.h"
#include "accounts/report_flags.h"
#include "accounts/store.h"
#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/data_source.h"
#include "db/table.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"

namespace fields = accounts::fields;

namespace {

using platform::appState;

// Both titles serve twice: as the window title and as the heading of the exported sheet.
const QString kTitle = QStringLiteral("CARİ HAREKET RAPORU");
const QString kOldTitle = QStringLiteral("Cari Eski Hareketleri");

} // namespace

// The value of `oldMovementsOf` picks the title: 0 gives the general report, 57 gives the old
// movements of account 57. The same number is kept in `oldAccount_` and later written into the
// account number criterion.
Trc_hrk_F::Trc_hrk_F(core::TData& data, Hooks hooks, double oldMovementsOf, QWidget* parent)
    : ui::ReportScreen(oldMovementsOf > 0 ? kOldTitle : kTitle, data.c_hrkt_2(),
                       data.source(QStringLiteral("c_hrkt_2_S")), core::reportScreenOptions(data), parent),
      data_(data), hooks_(std::move(hooks)), oldAccount_(oldMovementsOf)
{
    setObjectName(QStringLiteral("rc_hrk_F"));
    setShownName(accounts::rc_hrk_F_ekrani);
    setTooLongMessage(QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz."));
    // Each entry starts with the field name, which has to match a field of the listed table; the
    // caption and the width follow.
    setColumns({
        {QStringLiteral("ISL_TRH"), QStringLiteral(" İşlem Tarihi "), 80, true, Qt::AlignCenter},
        {QStringLiteral("ISL_SAAT"), QStringLiteral(" İşlem Saati"), 70, true, Qt::AlignCenter},
        {QStringLiteral("CARITICUNVANI"), QStringLiteral("Ticari Ünvanı"), 160},
        {QStringLiteral("CARIADISOYADI"), QStringLiteral(" Cari Adı - Soyadı"), 140},
        {QStringLiteral("H_TUTAR"), QStringLiteral("İşlem Tutarı "), 100},
        {QStringLiteral("H_PARABIRIMI"), QStringLiteral("P.Birimi"), 55},
        {QStringLiteral("TUTAR_TUR"), QStringLiteral(" Tutar Türü"), 65},
        {QStringLiteral("ISL_TUR"), QStringLiteral(" İşlem  Türü"), 75},
        {QStringLiteral("EVRAKNO"), QStringLiteral(" Evrak No"), 80},
        {QStringLiteral("ACIKLAMA"), QStringLiteral(" Açıklama"), 180},
        {QStringLiteral("VADE_TRH"), QStringLiteral(" Vade Tarihi"), 80, true, Qt::AlignCenter},
        {QStringLiteral("OZELKODU"), QStringLiteral(" Özel  Kodu"), 80},
        {QStringLiteral("CARIKODU"), QStringLiteral(" Cari Kodu"), 80},
        {QStringLiteral("CARIGRUBU"), QStringLiteral(" Cari Grubu"), 90},
        {QStringLiteral("CARIOZKOD1"), QStringLiteral(" Cari Özel Kod 1"), 90},
        {QStringLiteral("CARIOZKOD2"), QStringLiteral(" Cari Özel Kod 2"), 90},
        {QString::fromLatin1(fields::kBankName), QStringLiteral("Banka"), 90},
        {QStringLiteral("HRKT_KODU"), QStringLiteral("CH.Kodu"), 80},
        {QString::fromLatin1(fields::kMovementImportBatch), QStringLiteral("Toplu İşlem No"), 80},
        {QStringLiteral("AUTO_CHAREKETNO"), QStringLiteral("CH.No"), 60},
    });
    setSortItems(accounts::movementReportSortItems(), accounts::kMovementReportDefaultSort);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    // The account group and currency combos are created without items in buildCriteria(), so their
    // lists are loaded just before the first listing instead of while the screen is being built.
    setBeforeFirstList([this] { fillCombos(); });
    // The subtotals and the after-filter callback below share one function, so `ch_tmp` is filled
    // in a single place whichever of them asks for it.
    enableSubtotals(data.source(QStringLiteral("ch_tmp_S")), accounts::movementTotalColumns(),
                    [this] { alt_toplami_hesapla(); });
    setAfterFilter([this] { alt_toplami_hesapla(); });

    account_ = addActionButton(QStringLiteral("&Cari Kartını Aç"), QStringLiteral("oxButton_carikartini_ac"),
                               QStringLiteral("Cari Kart Kaydını Aç.."));
    movement_ = addActionButton(QStringLiteral("&Hrkt.Kartını Aç"), QStringLiteral("oxButton_hrktkartini_ac"),
                                QStringLiteral("Cari Hareket Kaydını Aç.."));
    connect(account_, &QPushButton::clicked, this, [this] { openAccountCard(); });
    connect(movement_, &QPushButton::clicked, this, [this] { openMovement(); });
    setDoubleClickButton(movement_);
    bindKey(QKeySequence(Qt::Key_F9), [this] { pickAccountNumber(); });
    // Both actions work on the current row, so they are enabled only while the list has rows.
    setButtonRule([this](bool hasRows) {
        account_->setEnabled(hasRows);
        movement_->setEnabled(hasRows);
    });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
}

Trc_hrk_F::~Trc_hrk_F() = default;

// The old movements are listed when the screen comes up, also when report screens open empty.
void Trc_hrk_F::showEvent(QShowEvent* event)
{
    // Qt sends a show event each time the window is shown again, not just the first time;
    // `listedOnce_` keeps later ones from repeating the listing and losing the user's place.
    ReportScreen::showEvent(event);
    if (listedOnce_)
        return;
    // Set before the listing starts, so that a show event arriving while filterClicked() runs
    // returns above instead of starting a second one.
    listedOnce_ = true;
    if (oldMovementMode() && !source().isEnabled())
        filterClicked();
}

void Trc_hrk_F::buildCriteria()
{
    // Three columns of criteria within a 1024-wide screen.
    criteriaGroup(0)->setHorizontalSpacing(1);
    // Conditions: three columns.
    auto* code = ui::textCriterion(QStringLiteral("Edit_carikodu"), 20);
    // The last two arguments are the row and the column of the criterion. The pick button is put
    // into the group's grid directly, so its row has to be changed together with this one.
    addCriterion(0, QStringLiteral("Cari Kodu"), code, nullptr, 0, 0);
    auto* codePick = accounts::criterionPickButton(QStringLiteral("SpeedButton_carikodu"));
    criteriaGroup(0)->addWidget(codePick, 0, 2);
    connect(codePick, &QPushButton::clicked, this, [this] { pickAccountCode(); });
    addCriterion(0, QStringLiteral("Cari Grubu"), ui::comboCriterion(QStringLiteral("ComboBox_carigrubu"), true, 30),
                 nullptr, 1, 0);
    addCriterion(0, QStringLiteral("C.Hrkt.No"), ui::digitsCriterion(QStringLiteral("Edit_chrktno"), 10), nullptr, 2,
                 0);
    auto* number = ui::digitsCriterion(QStringLiteral("Edit_carino"), 10);
    addCriterion(0, QStringLiteral("Auto.Cari No"), number, nullptr, 3, 0);
    auto* numberPick =
        accounts::criterionPickButton(QStringLiteral("SpeedButton_carino"), QStringLiteral("Cari Bul..  (F9)"));
    criteriaGroup(0)->addWidget(numberPick, 3, 2);
    connect(numberPick, &QPushButton::clicked, this, [this] { pickAccountNumber(); });
    addCriterion(0, QStringLiteral("C.Hrkt.Kodu"), ui::textCriterion(QStringLiteral("Edit_hrktkodu"), 20), nullptr, 4,
                 0);

    addCriterion(0, QStringLiteral("Özel Kodu"), ui::textCriterion(QStringLiteral("Edit_ozelkodu"), 20), nullptr, 0, 1);
    addCriterion(0, QStringLiteral("Evrak No"), ui::textCriterion(QStringLiteral("Edit_evrakno"), 20), nullptr, 1, 1);
    addCriterion(0, QStringLiteral("Banka Adı"), ui::textCriterion(QStringLiteral("Edit_banka"), 100), nullptr, 2, 1);
    addCriterion(0, QStringLiteral("İşlem Türü"),
                 ui::comboCriterion(QStringLiteral("ComboBox_islemturu"), true, 15, accounts::movementKinds()), nullptr,
                 3, 1);
    addCriterion(0, QStringLiteral("Toplu İşlem No"), ui::digitsCriterion(QStringLiteral("Edit_toplu"), 10), nullptr, 4,
                 1);

    // Helper for the combos with a fixed list of words; all of them go into the third column, so
    // only the row varies.
    auto words = [this](const char* name, const QString& caption, const QStringList& items, int row) {
        addCriterion(0, caption, ui::comboCriterion(QLatin1String(name), true, 15, items), nullptr, row, 2);
    };
    words("ComboBox_tutarturu", QStringLiteral("Tutar.Türü"), {QStringLiteral("Borç"), QStringLiteral("Alacak")}, 0);
    addCriterion(0, QStringLiteral("Para Birimi"), ui::comboCriterion(QStringLiteral("ComboBox_parabirimi"), true, 4),
                 nullptr, 1, 2);
    words("ComboBox_islem", QStringLiteral("İşlem"), {QStringLiteral("Kpb."), QStringLiteral("Döviz")}, 2);
    words("ComboBox_hesap", QStringLiteral("Hesap"), {QStringLiteral("Kpb."), QStringLiteral("Döviz")}, 3);
    words("ComboBox_evraktahsilati", QStringLiteral("Evrak Tahsilatı"),
          {QStringLiteral("Yapılanlar"), QStringLiteral("Yapılmayanlar")}, 4);

    // Ranges 1: dates and times; ranges 2: due dates and amounts.
    addCriterion(1, QStringLiteral("İşlem Tarihi Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_tarih1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_tarih2")));
    addCriterion(1, QStringLiteral("İşlem Saati Aralığı"), ui::timeCriterion(QStringLiteral("MaskEdit_saat1")),
                 ui::timeCriterion(QStringLiteral("MaskEdit_saat2")));
    addCriterion(2, QStringLiteral("Vade Tarihi Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_vade1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_vade2")));
    addCriterion(
        2, QStringLiteral("İşlem Tutarı Aralığı"),
        ui::amountCriterion(QStringLiteral("CurrencyEdit_tutar1"), QStringLiteral("Belirtilen Tutardan İtibaren..")),
        ui::amountCriterion(QStringLiteral("CurrencyEdit_tutar2"), QStringLiteral("Belirtilen Tutara Kadar..")));
    if (oldMovementMode()) {
        number->setReadOnly(true);
        // The cast matters: QString::number() on a double keeps six significant digits, so account
        // 1234567 would appear as 1.23457e+06 and no longer be a usable number. As qint64 it is
        // written 1234567.
        number->setText(QString::number(qint64(oldAccount_)));
        numberPick->setEnabled(false);
    }
}

void Trc_hrk_F::fillCombos()
{
    accounts::fillMovementLists(*this);
}

void Trc_hrk_F::criteria(ui::CriteriaBuilder& b)
{
    auto text = [this](const char* name) { return edit(QLatin1String(name))->text(); };
    // The account of the old movements stays whatever the other criteria do.
    if (oldMovementMode())
        edit(QStringLiteral("Edit_carino"))->setText(QString::number(qint64(oldAccount_)));
    // The helper receives the whole screen instead of values, so it depends on the object names
    // given in buildCriteria(); renaming an edit there means checking the helper too. The account
    // number is restored before this call so that the clauses are built from the fixed account.
    accounts::addMovementClauses(b, *this);
    b.exact(QString::fromLatin1(fields::kMovementImportBatch), text("Edit_toplu"));
    b.dateRange(QStringLiteral("ISL_TRH"), text("DateEdit_tarih1"), text("DateEdit_tarih2"));
    b.timeRange(QStringLiteral("ISL_SAAT"), text("MaskEdit_saat1"), text("MaskEdit_saat2"));
    b.dateRange(QStringLiteral("VADE_TRH"), text("DateEdit_vade1"), text("DateEdit_vade2"));
    // Amounts are passed as numbers through amountValue(), unlike the dates and times, which are
    // passed as the text of their edits.
    b.amountRange(QStringLiteral("H_TUTAR"), amountValue(edit(QStringLiteral("CurrencyEdit_tutar1"))),
                  amountValue(edit(QStringLiteral("CurrencyEdit_tutar2"))));
}

// Adds up the rows of view(), so the totals cover what is listed and not the whole table. The
// user's choice of own currency is read anew on each call. The result goes into a table of the
// data module, not of this screen, and exportList() reads it from there.
void Trc_hrk_F::alt_toplami_hesapla()
{
    const QString own = accounts::ownCurrencySymbol();
    accounts::writeTotals(data_.ch_tmp(), accounts::listedMovementTotals(view(), own, subtotalsInOwnCurrency()));
}

// Moves `cari` to the account of the current row: a row with CARINO 57 puts it on the record whose
// AUTO_CARINO is 57. An empty list returns false before any field is read, leaving `cari` where it
// was; false also means the account was not found.
bool Trc_hrk_F::locateRowAccount()
{
    if (!hasRows())
        return false;
    return data_.cari().locate(QStringLiteral("AUTO_CARINO"), {view().fieldByName("CARINO").value()});
}

// Yes lists again with the criteria as they stand, and the totals follow through the after-filter
// callback. No and Cancel both leave the list as it is.
void Trc_hrk_F::askToRefresh()
{
    if (ui::messages().question(QStringLiteral("Soru"), QStringLiteral("Alt Toplam Yenilensin Mi?"),
                                ui::Buttons::YesNoCancel)
        == ui::Answer::Yes)
        filtrele();
}

void Trc_hrk_F::openAccountCard()
{
    // Locating comes first because both ways on rely on it: the card already on screen and the one
    // opened by the hook work on the current record of `cari`.
    if (locateRowAccount()) {
        if (ui::isShown(accounts::c_kart_F_ekrani)) {
            close(); // back to the card this report was opened from, now on the row's account
            return;
        }
        if (hooks_.accountCard) {
            hooks_.accountCard();
            askToRefresh();
        }
    }
    refreshButtons();
}

void Trc_hrk_F::openMovement()
{
    // The list runs on `c_hrkt_2` while the movement form works on `c_hrkt`, so the movement has
    // to be located there by its own number. The account is located first; if the movement is then
    // not found, nothing opens, but `cari` has already moved.
    if (locateRowAccount()
        && data_.c_hrkt().locate(QStringLiteral("AUTO_CHAREKETNO"), {view().fieldByName("AUTO_CHAREKETNO").value()})) {
        if (ui::isShown(accounts::c_hrkt_F_ekrani)) {
            close();
            return;
        }
        if (hooks_.movementForm) {
            hooks_.movementForm();
            askToRefresh();
        }
    }
    refreshButtons();
}

void Trc_hrk_F::pickAccountCode()
{
    // An empty hook is tested first, since calling an empty std::function throws. The confirmed
    // account is the current record of `cari_2`; a cancelled finder leaves the edit unchanged.
    if (hooks_.finder && hooks_.finder())
        edit(QStringLiteral("Edit_carikodu"))->setText(data_.cari_2().fieldByName("CARIKODU").asString());
}

void Trc_hrk_F::pickAccountNumber()
{
    // The pick button is disabled for old movements, but F9 calls this function directly, so the
    // fixed account has to be protected here as well.
    if (oldMovementMode())
        return;
    if (hooks_.finder && hooks_.finder())
        edit(QStringLiteral("Edit_carino"))
            ->setText(QString::number(qint64(data_.cari_2().fieldByName("AUTO_CARINO").asFloat())));
}

void Trc_hrk_F::exportList()
{
    // The sheet follows the grid's shown columns and the current view, with the totals last
    // computed into `ch_tmp` passed along.
    const QString heading = oldMovementMode() ? kOldTitle : kTitle;
    ui::openListInSpreadsheet(heading, core::reportSheetOptions(heading), grid()->shownColumns(), view(),
                              &data_.ch_tmp(), accounts::movementTotalColumns());
}

void Trc_hrk_F::printList()
{
    // The layout is a local object and is destroyed when this function ends, so its report must
    // not be kept for use after preview() returns.
    Tyc_hrkt_F layout(data_, oldMovementMode());
    report::preview(layout.report(), this);
}
