#include "maintenance/forms/backup_screens.h"

#include <QPointer>
#include <QTimer>
#include <memory>

#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "core/settings/program_options.h"
#include "db/table.h"
#include "maintenance/backup/backup_engine.h"
#include "maintenance/backup/full_disk.h"
#include "maintenance/backup/staged_folder.h"
#include "maintenance/forms/oto_ydk_U.h"
#include "maintenance/forms/sistem_U.h"
#include "maintenance/forms/y_ayar_U.h"
#include "maintenance/forms/yedek_sil_U.h"
#include "ui/messages.h"

namespace maintenance {

BackupHooks programBackupHooks(Tmenu_F* menu)
{
    BackupHooks hooks;
    hooks.openThinningAdvice = [menu] {
        Tyedek_sil_F advice(core::Data(), {}, menu);
        advice.exec();
    };
    return hooks;
}

void installBackupScreens(Tmenu_F& menu)
{
    Tmenu_F* form = &menu;
    menu.setCommand(QStringLiteral("YedeklemeAyarlari1"), [form] {
        Ty_ayar_F::Hooks hooks;
        hooks.backup = programBackupHooks(form);
        Ty_ayar_F screen(core::Data(), hooks, form);
        screen.exec();
    });
    menu.setCommand(QStringLiteral("SistemBilgileri1"), [form] {
        Tsistem_F::Hooks hooks;
        hooks.repair = [form] { form->runItem(QStringLiteral("OtomatikHataDzelt1")); };
        hooks.databaseRepair = [form] { form->runItem(QStringLiteral("VeritabanOnarmYap1")); };
        hooks.onlineSupport = [form] { form->runItem(QStringLiteral("OnlineDestekPaneli1")); };
        Tsistem_F screen(core::Data(), hooks, form);
        screen.setWindowState(Qt::WindowMaximized);
        screen.exec();
    });
    // The automatic backup runs beside the user: its window comes once the main form is idle (the
    // events waiting now handled first), stays beside the main form without holding it, and goes
    // away by itself. One run at a time.
    // A backup that never finished (the program died while it copied) is no backup: its staging
    // folder goes at the next start, before today's folder is looked at.
    menu.startup().services().settleBackupFolders = [] {
        db::Table& settings = core::Data().g_ayar();
        if (!settings.isActive() || settings.isEmpty())
            return;
        settleBackupFolder(settings.fieldByName("YEDEKLENECEKDIZIN").asString());
        settleBackupFolder(settings.fieldByName(core::general_setting_fields::kExternalBackupFolder).asString());
    };
    // A disk with next to no room is told at the start, before its first save fails on it.
    menu.startup().services().lowRoomWarning = [](const QString& folder) {
        if (const std::optional<QString> text =
                nextToNoRoomStartText(folder, [folder] { return backupFolderReadOnly(folder); }))
            ui::messages().warning(QStringLiteral("Uyarı"), *text);
    };
    auto running = std::make_shared<QPointer<Toto_ydk_F>>();
    menu.startup().services().automaticBackup = [form, running] {
        if (*running)
            return;
        auto* window = new Toto_ydk_F(core::Data(), programBackupHooks(form), form);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setModal(false);
        *running = window;
        QTimer::singleShot(0, window, [window] { window->show(); });
    };
    // Closing the program while the automatic backup runs waits for it, the window saying so: the
    // day's backup is put in place and its date stored, instead of a staging folder left behind.
    menu.startup().services().beforeExit = [running] {
        if (*running)
            (*running)->finishBeforeExit();
    };
}

} // namespace maintenance
