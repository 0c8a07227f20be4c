/*
 * Switches the program to the company on the highlighted `isyeri` row and decides whether the
 * chooser may close. A choice checks the company folder first, then reopens `aktif` and `isyeri`
 * at the data root, activates the company, runs the upgrade loop and only after that hands the
 * settings in `i_ayar` to the main form. The steps share the tables in TData, so the current row
 * of `isyeri` is an input to them as well as part of their result. Callbacks left empty in the
 * environment are skipped.
 */
#include "core/company/company_chooser.h"

#include <QDir>
#include <QFileInfo>

#include "core/company/company_rules.h"
#include "core/data/active_company.h"
#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/data/table_walk.h"
#include "core/settings/company_settings.h"
#include "core/settings/state_words_file.h"
#include "core/startup/globals.h"
#include "core/startup/startup.h"
#include "db/database.h"
#include "ui/messages.h"

namespace core {

namespace {

bool hasRow(db::Table& table)
{
    return table.isActive() && !table.isEmpty();
}

// The database can only be swapped between close and open, so the old row position cannot be
// relied on afterwards; the caller has to locate its row again.
void reopenAtDataRoot(db::Table& table, const db::Database& root)
{
    table.close();
    table.setDatabase(root);
    table.open();
}

void applyCompanySettingsToView(TData& data, const ChooserEnvironment& environment)
{
    db::Table& settings = data.i_ayar();
    if (!environment.view || !hasRow(settings))
        return;
    MenuPictures pictures;
    pictures.bigPicture = settings.fieldByName("MENU_RESIM_YOLU").asString();
    pictures.smallPicture = appearanceSettings(settings).sidePicture;
    pictures.stretch = settings.fieldByName("MENU_RESIM_ORTALA_UZAT").asBoolean();
    pictures.transparent = settings.fieldByName("MENU_RESIM_TRANSPARENT").asBoolean();
    environment.view->applyMenuPictures(pictures);
    environment.view->setQuickBarShown(appearanceSettings(settings).quickAccessBar);
}

} // namespace

void chooserShown(TData& data)
{
    db::Table& aktif = data.aktif();
    if (hasRow(aktif) && !aktif.fieldByName("AKTIFISYERINO").isNull())
        locateActiveCompany(data);
}

ChoiceResult chooseHighlightedCompany(TData& data, TData2& data2, const ChooserEnvironment& environment)
{
    ChoiceResult result;
    db::Table& isyeri = data.isyeri();
    if (!hasRow(isyeri))
        return result;
    const QString kodu = isyeri.fieldByName("KODU").asString();
    const QString folder = companyFolderOf(kodu);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        // companyFolderOf gives an empty string for an unsafe code. The message then builds the
        // path from the data root and the raw code, so that it still names a folder.
        const QString shown = folder.isEmpty() ? programFolders().data_klasoru + QLatin1Char('/') + kodu : folder;
        ui::messages().error(QStringLiteral("Hata"),
                             QStringLiteral("İşyeri Bilgileri İçin Gerekli ") + QDir::toNativeSeparators(shown)
                                 + QStringLiteral(" Dizini Bulunamıyor!"));
        result.end = ChoiceEnd::FolderMissing;
        return result;
    }

    // The key is read before any table closes, because it is what finds the same row again once
    // `isyeri` has been reopened. A null key becomes 0.
    const db::Field& keyField = isyeri.fieldByName("AUTO_ISYERINO");
    const qint64 key = keyField.isNull() ? 0 : keyField.asInteger();
    if (!platform::appState().flag(acilis_devam_ediyor))
        tum_tablolari_kapat(data, data2);

    const db::Database root = db::Database::open(programFolders().data_klasoru);
    reopenAtDataRoot(data.aktif(), root);
    reopenAtDataRoot(data.isyeri(), root);
    // isyerini_aktif_yap receives no key, only the data module, so the chosen row must be current
    // before it is called.
    data.isyeri().locate(QStringLiteral("AUTO_ISYERINO"), {key});
    isyerini_aktif_yap(data);

    if (environment.runLoop) {
        result.loop = environment.runLoop();
        // An aborted loop leaves before the ini and settings steps, but the company has already
        // been made active by then.
        if (result.loop.end == LoopEnd::Aborted) {
            result.end = ChoiceEnd::LoopAborted;
            return result;
        }
    }

    fatstate_ini_yaz();
    fatstate_ini_oku(data);
    applyCompanySettingsToView(data, environment);

    db::Table& settings = data.i_ayar();
    // A missing settings row counts as missing symbols. That test stands first, so the two fields
    // are read only when there is a row.
    const bool symbolsMissing = !hasRow(settings) || settings.fieldByName("KPBSIMGE").asString().isEmpty()
        || settings.fieldByName(company_fields::kSmallCurrencySymbol).asString().isEmpty();
    if (symbolsMissing && environment.companySettings) {
        // The guard lives until the end of this block, which ties the flag to this one opening of
        // the settings.
        platform::FlagGuard firstSetup(isyeri_ayarlari_zorunlu);
        environment.companySettings();
    }
    result.end = ChoiceEnd::Chosen;
    return result;
}

bool chooserMayClose(TData& data, TData2& data2, const ChooserEnvironment& environment)
{
    db::Table& isyeri = data.isyeri();
    if (!isyeri.isActive())
        return true;
    if (isyeri.recordCount() > 0) {
        if (!locateActiveCompany(data)) {
            ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("İşyeri Seçiminizi Yapmadınız!"));
            return false;
        }
        return true;
    }

    ui::messages().information(QStringLiteral("Bilgi"),
                               QStringLiteral("İşyeri Kaydınız Yok.Lütfen İşyeri Kaydınızı Yapınız!"));
    isyeri.insert();
    if (environment.companyCard)
        environment.companyCard();
    if (isyeri.isEditing())
        isyeri.cancel(); // the card was left without saving: no half-made row stays behind
    // A single row leaves nothing to choose, so it is activated directly. With no row, or with
    // several, the chooser closes only if an active company can be located.
    if (isyeri.recordCount() == 1) {
        isyeri.first();
        isyerini_aktif_yap(data);
        if (!platform::appState().flag(acilis_devam_ediyor))
            tablolari_isyerine_gore_ac(data, data2);
    } else if (!locateActiveCompany(data)) {
        ui::messages().warning(QStringLiteral("Uyarı"), QStringLiteral("Çalışmak İstediğiniz İşyerini Seçiniz!"));
        return false;
    }
    locateActiveCompany(data);
    return true;
}

} // namespace core
