/*
 * Lists exchange rates from `dvz_dty_2`, narrowed by symbol, name, date and time, and opens the
 * rate form on a chosen row. ReportScreen drives the listing through the callbacks set in the
 * constructor. The report's table is separate from `dvz_brm` and `dvz_dty`, which the rate form
 * works on, so positionRate() carries the row's keys over to them before the form is shown. The
 * symbol choices come from a further table, `dvz_brm_2`.
 */
#include "accounts/forms/rd_kur_U.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "accounts/account_flags.h"
#include "accounts/forms/yd_kur_U.h"
#include "core/data/data_modules.h"
#include "core/helpers/report_settings.h"
#include "db/data_source.h"
#include "db/table.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "ui/criteria_builder.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/messages.h"
#include "ui/report_sheet.h"

namespace {

const QString kTitle = QStringLiteral("DÖVİZ KUR RAPORU");

} // namespace

Trd_kur_F::Trd_kur_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::ReportScreen(kTitle, data.dvz_dty_2(), data.source(QStringLiteral("dvz_dty_2_S")),
                       core::reportScreenOptions(data), parent),
      data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("rd_kur_F"));
    setShownName(accounts::rd_kur_F_ekrani);
    setTooLongMessage(QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz."));
    setTwoGroups(true);

    setColumns({
        {QStringLiteral("TARIH"), QStringLiteral("Tarih"), 80, true, Qt::AlignCenter},
        {QStringLiteral("SAAT"), QStringLiteral("Saat"), 70, true, Qt::AlignCenter},
        {QStringLiteral("ADI"), QStringLiteral(" Döviz Cinsi"), 170},
        {QStringLiteral("SIMGESI"), QStringLiteral(" Simgesi"), 70},
        {QStringLiteral("ALISKURU"), QStringLiteral(" Alış Kuru"), 100, true, Qt::AlignCenter},
        {QStringLiteral("SATISKURU"), QStringLiteral(" Satış Kuru"), 100, true, Qt::AlignCenter},
        {QStringLiteral("ACIKLAMA"), QStringLiteral(" Açıklama"), 260},
    });
    setSortItems({{QStringLiteral("Simgesi"), QStringLiteral("i_simgesi")},
                  {QStringLiteral("Adı"), QStringLiteral("i_adi")},
                  {QStringLiteral("Tarih"), QStringLiteral("i_tarih")},
                  {QStringLiteral("Saat"), QStringLiteral("i_saat")},
                  {QStringLiteral("Alış Kuru"), QStringLiteral("i_aliskuru")},
                  {QStringLiteral("Satış Kuru"), QStringLiteral("i_satiskuru")}},
                 2);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });
    setBeforeFirstList([this] { fillSymbols(); });

    card_ = addActionButton(QStringLiteral("&Dvz.Kartını Aç"), QStringLiteral("oxButton_kartini_ac"),
                            QStringLiteral("Döviz Kur Kaydını Aç..  (Alt+ D)"));
    connect(card_, &QPushButton::clicked, this, [this] { openRate(); });
    setDoubleClickButton(card_);
    // Only the rows count here, not the hook, because openRate() also has a path that just closes
    // the report and needs no hook.
    setButtonRule([this](bool hasRows) { card_->setEnabled(hasRows); });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });
}

Trd_kur_F::~Trd_kur_F() = default;

void Trd_kur_F::buildCriteria()
{
    symbol_ = ui::comboCriterion(QStringLiteral("ComboBox_simgesi"), true, 4);
    addCriterion(0, QStringLiteral("Döviz Simgesi"), symbol_);
    addCriterion(0, QStringLiteral("Döviz Adı"), ui::textCriterion(QStringLiteral("Edit_adi"), 30));
    addCriterion(1, QStringLiteral("Tarihi Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_tarih1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_tarih2")));
    addCriterion(1, QStringLiteral("Saat Aralığı"), ui::timeCriterion(QStringLiteral("MaskEdit_saat1")),
                 ui::timeCriterion(QStringLiteral("MaskEdit_saat2")));
    edit(QStringLiteral("DateEdit_tarih1"))->setToolTip(QStringLiteral("Belirtilen Tarihten İtibaren.."));
    edit(QStringLiteral("DateEdit_tarih2"))->setToolTip(QStringLiteral("Belirtilen Tarihe Kadar.."));
    edit(QStringLiteral("MaskEdit_saat1"))->setToolTip(QStringLiteral("Belirtilen Saatten İtibaren.."));
    edit(QStringLiteral("MaskEdit_saat2"))->setToolTip(QStringLiteral("Belirtilen Saate Kadar.."));
    criteriaGroup(0)->setColumnStretch(1, 1);
    criteriaGroup(1)->setColumnStretch(3, 1);
}

// Symbol and name match from the start, so typing U is enough to list USD. Date and time are
// separate conditions on separate fields: the 1st to the 3rd with 09:00 to 12:00 gives the
// mornings of all three days, not one span from the 1st at 09:00 to the 3rd at 12:00.
void Trd_kur_F::criteria(ui::CriteriaBuilder& b) const
{
    b.prefix(QStringLiteral("SIMGESI"), symbol_->currentText());
    b.prefix(QStringLiteral("ADI"), edit(QStringLiteral("Edit_adi"))->text());
    b.dateRange(QStringLiteral("TARIH"), edit(QStringLiteral("DateEdit_tarih1"))->text(),
                edit(QStringLiteral("DateEdit_tarih2"))->text());
    b.timeRange(QStringLiteral("SAAT"), edit(QStringLiteral("MaskEdit_saat1"))->text(),
                edit(QStringLiteral("MaskEdit_saat2"))->text());
}

// Every currency symbol, in the currencies' own order.
void Trd_kur_F::fillSymbols()
{
    symbol_->clear();
    db::Table& currencies = data_.dvz_brm_2();
    // If the currency table is closed the box simply stays empty, and a symbol can still be typed.
    if (currencies.isActive()) {
        const int field = currencies.fieldByName("SIMGESI").index();
        const int rows = currencies.recordCount();
        // Row numbers start at 1, so the last row equals the record count: three currencies are
        // read as rows 1, 2 and 3. The field index is looked up once, before the loop.
        for (int row = 1; row <= rows; ++row) {
            const QString symbol = currencies.valueAt(row, field).toString();
            if (!symbol.isEmpty())
                symbol_->addItem(symbol);
        }
    }
    // Qt selects the first item added to an empty combo box; without this reset the first symbol
    // would narrow the list unasked.
    symbol_->setCurrentIndex(-1);
}

// The currency card and the rate of the current row, positioned for the rate form.
bool Trd_kur_F::positionRate()
{
    // Returns false for a closed or empty list, and when either record is no longer found. The
    // currency is located first, so if only the rate is missing, `dvz_brm` has already moved to
    // the row's currency when false comes back.
    db::Table& rates = view();
    if (!rates.isActive() || rates.isEmpty())
        return false;
    const QVariant currency = rates.fieldByName("DVZ_BRMNO").value();
    const QVariant rate = rates.fieldByName("AUTO_DVZ_DTY_NO").value();
    if (!data_.dvz_brm().locate(QStringLiteral("AUTO_DVZ_BRMNO"), {currency}))
        return false;
    return data_.dvz_dty().locate(QStringLiteral("AUTO_DVZ_DTY_NO"), {rate});
}

void Trd_kur_F::openRate()
{
    // The method can be called from outside as well as by a click, so it checks the button's state
    // before acting.
    if (!card_->isEnabled())
        return;
    // The tables are positioned before it is decided how the rate is shown, because both ways rely
    // on it: the waiting form finds the chosen rate when this report closes, and a newly opened
    // one starts on it. A row deleted since the listing ends here with a message, and the report
    // stays open.
    if (!positionRate()) {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Döviz Kaydı Bulunamadı,Silinmiş Olabilir!"));
        return;
    }
    // Opened from the rate form: back to it, now on the chosen rate.
    if (ui::isShown(accounts::d_kur_F_ekrani)) {
        close();
        return;
    }
    if (hooks_.rateForm)
        hooks_.rateForm();
    refreshButtons();
}

void Trd_kur_F::exportList()
{
    ui::ListSheetOptions options;
    options.title = kTitle;
    // Columns come from the grid and rows from the filtered view, so the sheet matches the current
    // list.
    ui::openListInSpreadsheet(kTitle, options, grid()->shownColumns(), view());
}

void Trd_kur_F::printList()
{
    // The layout is a local object that lives until the preview call has returned.
    Tyd_kur_F layout(data_);
    report::preview(layout.report(), this);
}
