/*
 * Shows the rows of `kontrol` as a filtered list, opens the user record behind the current row,
 * and deletes, exports or prints the list. The constructor hands the base screen its columns, sort
 * items, criteria and callbacks. The methods share state through two tables of TData: the current
 * row of `kontrol` selects the user, and the lookup leaves `kullanici` standing on that user for
 * the card. `wasOpen_` records whether the log has to be closed again, and `scrollRuleRests_`
 * silences the scroll handler during deletion and printing.
 */
#include "core/forms/r_kull_U.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include "core/data/data_modules.h"
#include "core/forms/y_kull_U.h"
#include "core/helpers/report_settings.h"
#include "core/rights/rights.h"
#include "core/users/login_log.h"
#include "core/users/users_globals.h"
#include "db/data_source.h"
#include "db/table.h"
#include "platform/scoped_value.h"
#include "platform/xlsx_writer.h"
#include "report/output.h"
#include "report/report.h"
#include "ui/criteria_edits.h"
#include "ui/db_grid.h"
#include "ui/errors.h"
#include "ui/messages.h"

namespace {

const QString kTitle = QStringLiteral("KULLANICI KONTROL PANELİ");

} // namespace

Tr_kull_F::Tr_kull_F(core::TData& data, Hooks hooks, QWidget* parent)
    : ui::ReportScreen(kTitle, data.kontrol(), data.source(QStringLiteral("kontrol_S")),
                       core::reportScreenOptions(data), parent),
      data_(data), hooks_(std::move(hooks))
{
    setObjectName(QStringLiteral("r_kull_F"));
    setTooLongMessage(QStringLiteral("İşlem Başarısız! Çok Fazla Filtre Şartı Girdiniz."));
    setKeepIndexOnClose(true);
    setTwoGroups(true);

    // The table is kept closed but while a login is written or this screen is open.
    wasOpen_ = data_.kontrol().isActive();
    // `wasOpen_` is read before the opening. Taken afterwards it would be true every time, and
    // neither hideEvent() nor the destructor would close the log again.
    if (!wasOpen_)
        data_.kontrol().open();

    setColumns({
        {QStringLiteral("KULLKODU"), QStringLiteral(" Kull.Kodu"), 110},
        {QStringLiteral("TARIH"), QStringLiteral("Sisteme Giriş Tarihi"), 130},
        {QStringLiteral("SAAT"), QStringLiteral("Sisteme Giriş Saati"), 120},
        {QStringLiteral("ADI"), QStringLiteral(" Adı"), 140},
        {QStringLiteral("SOYADI"), QStringLiteral(" Soyadı"), 140},
        {QStringLiteral("KAYITTARIHI"), QStringLiteral(" Kayıt Tarihi"), 100},
        {QStringLiteral("OZELKODU"), QStringLiteral(" Özel Kodu"), 110},
        {QStringLiteral("KLLNCNO"), QStringLiteral(" Auto.Kllnc.No"), 100},
    });
    setSortItems({{QStringLiteral("Bilg. Kodu"), QStringLiteral("i_kllncno")},
                  {QStringLiteral("Adı"), QStringLiteral("i_adi")},
                  {QStringLiteral("Soyadı"), QStringLiteral("i_soyadi")},
                  {QStringLiteral("Kull. Kodu"), QStringLiteral("i_kullkodu")},
                  {QStringLiteral("Özel Kodu"), QStringLiteral("i_ozelkodu")},
                  {QStringLiteral("Sisteme Giriş Tarihi"), QStringLiteral("i_tarih")},
                  {QStringLiteral("Sisteme Giriş Saati"), QStringLiteral("i_saat")}},
                 5);
    buildCriteria();
    setCriteria([this](ui::CriteriaBuilder& b) { criteria(b); });

    card_ = addActionButton(QStringLiteral("&K.Kartını Aç"), QStringLiteral("oxButton_kartini_ac"),
                            QStringLiteral("Kullanıcı Kart Kaydını Aç..  (Alt+ K)"));
    delete_ = addActionButton(QStringLiteral("Si&l"), QStringLiteral("oxButton_sil"),
                              QStringLiteral("Görüntülenen Kayıtları Sil..         (Alt+ L)"));
    connect(card_, &QPushButton::clicked, this, [this] { openUserCard(); });
    connect(delete_, &QPushButton::clicked, this, [this] { deleteListed(); });
    bindKey(QKeySequence(Qt::Key_F6), [this] { deleteListed(); });
    setDoubleClickButton(card_);
    // The flag passed in is ignored, because the card button depends on more than rows being
    // there: the user of the current row must still exist.
    setButtonRule([this](bool) { buton_gorunurlukleri(); });
    setExport([this] { exportList(); });
    setPrint([this] { printList(); });

    // The card button follows the current row.
    connect(&source(), &db::DataSource::scrolled, this, [this] {
        // The rule runs a locate in `kullanici` for each scroll, so it is skipped while the screen
        // is hidden or a longer operation is moving through the log. Without the rest, a walk over
        // 300 rows could mean 300 user lookups.
        if (isVisible() && !scrollRuleRests_)
            buton_gorunurlukleri();
    });
}

Tr_kull_F::~Tr_kull_F()
{
    // Covers a screen destroyed without having been shown, for which hideEvent() never ran. After
    // a hide the log is already closed and isActive() skips the second closing.
    db::Table& log = data_.kontrol();
    if (!wasOpen_ && log.isActive())
        log.close();
}

void Tr_kull_F::hideEvent(QHideEvent* event)
{
    // The base handles the hide first, while the log is still open.
    ui::ReportScreen::hideEvent(event);
    // Closed again as it was: the log is kept closed but while a login is written or it is listed.
    db::Table& log = data_.kontrol();
    if (!wasOpen_ && log.isActive())
        log.close();
}

// The object names given here are the keys by which criteria() finds the edits again, so a name
// must change in both places.
void Tr_kull_F::buildCriteria()
{
    addCriterion(0, QStringLiteral("Adı"), ui::textCriterion(QStringLiteral("Edit_adi"), 25));
    addCriterion(0, QStringLiteral("Soyadı"), ui::textCriterion(QStringLiteral("Edit_soyadi"), 25));
    addCriterion(0, QStringLiteral("Kull. Kodu"), ui::textCriterion(QStringLiteral("Edit_kullkodu"), 20));
    addCriterion(0, QStringLiteral("Özel Kodu"), ui::textCriterion(QStringLiteral("Edit_ozelkodu"), 20));
    addCriterion(1, QStringLiteral("Kayıt Tarihi Aralığı"), ui::dateCriterion(QStringLiteral("DateEdit_kayit1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_kayit2")));
    addCriterion(1, QStringLiteral("Sisteme Giriş Tarihi"), ui::dateCriterion(QStringLiteral("DateEdit_giris1")),
                 ui::dateCriterion(QStringLiteral("DateEdit_giris2")));
    addCriterion(1, QStringLiteral("Sisteme Giriş Saati"), ui::timeCriterion(QStringLiteral("MaskEdit_saat1")),
                 ui::timeCriterion(QStringLiteral("MaskEdit_saat2")));
    criteriaGroup(0)->setColumnStretch(1, 1);
    criteriaGroup(1)->setColumnStretch(3, 1);
}

void Tr_kull_F::criteria(ui::CriteriaBuilder& b) const
{
    b.prefix(QStringLiteral("ADI"), edit(QStringLiteral("Edit_adi"))->text());
    b.prefix(QStringLiteral("SOYADI"), edit(QStringLiteral("Edit_soyadi"))->text());
    b.prefix(QStringLiteral("KULLKODU"), edit(QStringLiteral("Edit_kullkodu"))->text());
    b.prefix(QStringLiteral("OZELKODU"), edit(QStringLiteral("Edit_ozelkodu"))->text());
    b.dateRange(QStringLiteral("KAYITTARIHI"), edit(QStringLiteral("DateEdit_kayit1"))->text(),
                edit(QStringLiteral("DateEdit_kayit2"))->text());
    b.dateRange(QStringLiteral("TARIH"), edit(QStringLiteral("DateEdit_giris1"))->text(),
                edit(QStringLiteral("DateEdit_giris2"))->text());
    b.timeRange(QStringLiteral("SAAT"), edit(QStringLiteral("MaskEdit_saat1"))->text(),
                edit(QStringLiteral("MaskEdit_saat2"))->text());
}

// The lookup has a side effect the callers rely on: when it returns true, `kullanici` is
// positioned on the user found. A log row with KLLNCNO 12 looks for AUTO_KLLNCNO 12. A closed or
// empty log, a null key or a closed user table gives false before any locate.
bool Tr_kull_F::userOfRowExists()
{
    db::Table& log = data_.kontrol();
    if (!log.isActive() || log.isEmpty())
        return false;
    const db::Field& key = log.fieldByName("KLLNCNO");
    // A null key names no user; without this test its integer value would be looked up as if it
    // were one.
    if (key.isNull())
        return false;
    db::Table& users = data_.kullanici();
    return users.isActive() && users.locate(QStringLiteral("AUTO_KLLNCNO"), {key.asInteger()});
}

void Tr_kull_F::buton_gorunurlukleri()
{
    const bool rows = hasRows();
    delete_->setEnabled(rows);
    // With no rows the && skips the lookup, so `kullanici` is not moved. Deleting needs rows only,
    // as log rows of a removed user can still be deleted.
    card_->setEnabled(rows && userOfRowExists());
}

void Tr_kull_F::openUserCard()
{
    // Looked up again although the button was enabled: the user may have been removed since, and
    // the hook takes no argument, so `kullanici` must stand on the right record before it is
    // called.
    if (!userOfRowExists()) {
        ui::messages().information(QStringLiteral("Bilgi"),
                                   QStringLiteral("Kullanıcı Kaydı Bulunamadı,Silinmiş Olabilir!"));
        return;
    }
    if (hooks_.userCard)
        hooks_.userCard();
    // The user may have been changed or deleted while the card was open, so the buttons are worked
    // out anew.
    buton_gorunurlukleri();
}

void Tr_kull_F::deleteListed()
{
    // F6 calls this method directly and so bypasses the disabled button; the test makes the key
    // follow the same rule.
    if (!delete_->isEnabled())
        return;
    // Granted goes on to the question. NeedsAdministratorCheck goes on only when the hook is set
    // and returns true; a missing hook or a failed check falls through to the refusal.
    switch (core::loginLogDeleteRight(platform::appState().value(core::kullanici_adi))) {
    case core::LogDeleteRight::Granted: break;
    case core::LogDeleteRight::NeedsAdministratorCheck:
        if (hooks_.administratorCheck && hooks_.administratorCheck())
            break;
        [[fallthrough]];
    case core::LogDeleteRight::Refused:
        ui::messages().warning(QStringLiteral("YETKİNİZ YOK!"), core::kLoginLogDeleteRefused);
        return;
    }
    // The scroll rule rests while the rows go.
    const platform::ScopedValue quiet(scrollRuleRests_, true);
    if (ui::messages().question(QStringLiteral("Soru"),
                                QStringLiteral("Görüntülenen Kayıtları Silmek İstediğinizden Emin Misiniz?"),
                                ui::Buttons::YesNo)
        != ui::Answer::Yes)
        return;
    // A failure is reported here and goes no further, so the buttons are refreshed after it too.
    try {
        core::deleteListedLogRows(data_.kontrol());
    } catch (const std::exception& e) {
        ui::reportError(e);
    }
    // The scroll rule is still resting at this point, so the buttons have to be brought up to date
    // explicitly, whether all, some or none of the rows went.
    refreshButtons();
}

void Tr_kull_F::exportList()
{
    ui::ListSheetOptions options;
    options.title = kTitle;
    options.allText = true;
    options.hiddenColumnsToo = true;
    ui::openListInSpreadsheet(kTitle, options, grid()->shownColumns(), data_.kontrol());
}

void Tr_kull_F::printList()
{
    // Declared before the layout and therefore destroyed after it: scrolling caused by building,
    // previewing or taking down the layout stays silent.
    const platform::ScopedValue quiet(scrollRuleRests_, true);
    Ty_kull_F layout(data_);
    report::preview(layout.report(), this);
}
