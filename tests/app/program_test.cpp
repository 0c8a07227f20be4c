#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/external_tool.h"
#include "../support/program_folder_fixture.h"
#include "../support/recording_opener.h"
#include "program_start.h"
#include "../support/scripted_messages_scope.h"
#include "app/program/program.h"
#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "core/startup/globals.h"
#include "core/startup/startup.h"
#include "db/database.h"
#include "db/table.h"
#include "designs/design_kinds.h"
#include "maintenance/forms/hata_cozumu_U.h"
#include "maintenance/forms/help_screens.h"
#include "platform/file_opener.h"
#include "ui/screen.h"

// The program started through the same composition as its main, on a real program folder,
// offscreen, with every message box answered from a script.

namespace {

struct Modal {
    QString type;
    QString windowTitle;
    QString title;     // RxLabel_form_basligi of the help form
    QString errorText; // Label_hata_msg_eng of the help form
    bool errorShown = false;
};

// Inspects and closes the next modal screen once it shows.
void closeNextModal(Modal& seen)
{
    QTimer::singleShot(0, [&seen] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        seen.type = QString::fromLatin1(modal->metaObject()->className());
        seen.windowTitle = modal->windowTitle();
        if (dynamic_cast<Thata_cozumu_F*>(modal)) {
            seen.type = QStringLiteral("Thata_cozumu_F");
            if (auto* label = modal->findChild<QLabel*>(QStringLiteral("RxLabel_form_basligi")))
                seen.title = label->text();
            if (auto* label = modal->findChild<QLabel*>(QStringLiteral("Label_hata_msg_eng"))) {
                seen.errorText = label->text();
                seen.errorShown = !label->isHidden() && label->parentWidget() && !label->parentWidget()->isHidden();
            }
        }
        modal->close();
    });
}

const QString kCaption = QStringLiteral(" VORKANTIS KALVEROS PROGRAMI v5.01");

} // namespace

TEST(Program, StartsThroughTheCompositionWithEveryHookFilled)
{
    kvtest::ProgramFolderFixture folder;
    kvtest::settingsSaved(folder);
    kvtest::ScriptedMessagesScope boxes;
    app::Program program(folder.programFolder());
    Tmenu_F& menu = program.mainForm();
    EXPECT_EQ(menu.windowTitle(), kCaption) << "set once, before the start-up";
    ASSERT_EQ(menu.runStartup(), core::ShowEnd::Completed);
    kvtest::automaticBackupEnded();

    // Any empty hook is a service the program would skip.
    EXPECT_EQ(program.emptyHooks(), QStringList{});
    // The first activation took the automatic backup (on, every day, never taken) in its window.
    EXPECT_EQ(core::Data().g_ayar().fieldByName(QStringLiteral("SONYEDEKTARIHI")).asDate(), QDate::currentDate());
    const QDir backups(QDir(folder.programFolder()).filePath(QStringLiteral("backups")));
    EXPECT_TRUE(QFileInfo::exists(backups.filePath(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))
                                                   + QStringLiteral("/FIRMA1/tablolar.sqlite"))));
    EXPECT_TRUE(menu.action(QStringLiteral("YedeklemeAyarlari1"))->isEnabled());
    EXPECT_TRUE(menu.action(QStringLiteral("SistemBilgileri1"))->isEnabled());
    for (const char* import :
         {"StokKartnaOtomatikKaytEkle1", "CariKartnaOtomatikKaytEkle1", "CariHareketKaydnaOtomatikKaytEkle1"})
        EXPECT_TRUE(menu.action(QLatin1String(import))->isEnabled()) << import;

    EXPECT_EQ(menu.windowTitle(), kCaption);
    EXPECT_EQ(ui::programCaption(), kCaption) << "the caption every screen takes";
    EXPECT_EQ(menu.findChild<QLabel*>(QStringLiteral("SecretPanel1"))->text(), core::footerLine());
    EXPECT_EQ(menu.findChild<QLabel*>(QStringLiteral("DBText1"))->text(), QStringLiteral("Deneme İşyeri"));
    EXPECT_TRUE(core::Data().cari().isActive());
    EXPECT_TRUE(app::loadQtTranslations());
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Geri al"))
        << "Qt's own context menus in Turkish";
}

// A missing field met when a view is opened while the program runs goes to the application-wide
// handler, which runs its upgrade step on the company's folder with its notices; the program
// stays open and the view opens afterwards.
TEST(Program, AMissingFieldMetWhileRunningRunsItsUpgradeStep)
{
    kvtest::ProgramFolderFixture folder;
    kvtest::settingsSaved(folder);
    kvtest::ScriptedMessagesScope boxes;
    app::Program program(folder.programFolder());
    Tmenu_F& menu = program.mainForm();
    ASSERT_EQ(menu.runStartup(), core::ShowEnd::Completed);

    core::Data().cari().close();
    kvtest::ProgramFolderFixture::removeColumn(folder.companyDatabase(), QStringLiteral("cari"),
                                               QStringLiteral("E_ULKE"));
    menu.setCommand(QStringLiteral("CariKartKaydi1"), [] { core::Data().cari().open(); });

    boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("KALVEROS PROGRAMI"),
         .text = QStringLiteral("\"cari\" tablosunda \"E_ULKE\" alanı bulunamadı: veri klasörü programın bu sürümüne "
                                "göre henüz güncellenmemiş. Program gereken güncellemeyi yapar; yapamazsa programı "
                                "kapatıp yeniden açınız.")});
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("YENİ ALANLAR EKLENECEK")});
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Çalışılan İşyerine Yeni Alanlar EKLENDİ")});
    menu.runItem(QStringLiteral("CariKartKaydi1"));

    const db::TableDef def = folder.companyDatabase().tableDef(QStringLiteral("cari"));
    EXPECT_TRUE(std::any_of(def.columns.begin(), def.columns.end(),
                            [](const db::ColumnDef& c) { return c.name == QLatin1String("E_ULKE"); }));
    EXPECT_FALSE(platform::appState().flag(core::programdan_cikis_onaylandi)) << "this step leaves the program open";
    core::Data().cari().open();
    EXPECT_TRUE(core::Data().cari().isActive());
}

// A company database that cannot be read stops the start-up at the database-error help form,
// which explains in Turkish what happened above the engine's own text.
TEST(Program, ADamagedCompanyDatabaseOpensTheHelpFormWithAnExplanation)
{
    kvtest::ProgramFolderFixture folder({.openTables = false});
    const QString file = QDir(folder.companyFolder()).filePath(QLatin1String(db::Database::kFileName));
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        damaged.seek(0);
        damaged.write(QByteArray(4096, 'x'));
    }
    kvtest::ScriptedMessagesScope boxes;
    app::Program program(folder.programFolder());
    Modal seen;
    closeNextModal(seen);
    EXPECT_EQ(program.mainForm().runStartup(), core::ShowEnd::LoopAborted);
    EXPECT_EQ(seen.type, QStringLiteral("Thata_cozumu_F"));
    EXPECT_EQ(seen.windowTitle, kCaption);
    EXPECT_TRUE(seen.errorText.startsWith(QStringLiteral("Çalışılan işyerinin veritabanı dosyası hasar görmüş")))
        << seen.errorText.toStdString();
    EXPECT_TRUE(seen.errorText.contains(QStringLiteral("Hata Mesajı : "))) << "the engine's text stays below";
    EXPECT_FALSE(core::Data().cari().isActive()) << "all tables closed";
}

TEST(Program, RestoreFromBackupOpensTheHelpFormInRestoreMode)
{
    kvtest::ProgramFolderFixture folder;
    kvtest::settingsSaved(folder);
    kvtest::ScriptedMessagesScope boxes;
    app::Program program(folder.programFolder());
    Tmenu_F& menu = program.mainForm();
    ASSERT_EQ(menu.runStartup(), core::ShowEnd::Completed);
    for (const char* item : {"YedektenAl1", "YedektenGeriYkle1"}) {
        SCOPED_TRACE(item);
        ASSERT_TRUE(menu.action(QString::fromLatin1(item))->isEnabled());
        Modal seen;
        closeNextModal(seen);
        menu.runItem(QString::fromLatin1(item));
        EXPECT_EQ(seen.type, QStringLiteral("Thata_cozumu_F"));
        EXPECT_EQ(seen.title, QStringLiteral("BİLGİLERİN YEDEKTEN GERİ ALINMASI"));
        EXPECT_FALSE(seen.errorShown);
    }
}

// The very first start can be left: closing the company card without a company asks the exit
// question, and Yes ends the program (the main form closes without asking again).
TEST(Program, TheFirstStartCanBeLeftThroughTheExitQuestion)
{
    kvtest::ProgramFolderFixture folder({.dataRoot = false, .company = false, .openTables = false});
    kvtest::ScriptedMessagesScope boxes;
    app::Program program(folder.programFolder());
    Tmenu_F& menu = program.mainForm();
    menu.show();
    Modal card;
    closeNextModal(card);
    boxes->expectMessage(
        ui::Answer::Yes,
        {.title = QStringLiteral("Onayla"), .text = QStringLiteral("Programdan Çıkmak İstiyor Musunuz?")});
    EXPECT_EQ(menu.runStartup(), core::ShowEnd::NoCompany);
    EXPECT_EQ(card.type, QStringLiteral("Tisyeri_F"));
    QApplication::processEvents();
    EXPECT_FALSE(menu.isVisible()) << "the program ends";
    EXPECT_TRUE(platform::appState().flag(core::programdan_cikis_onaylandi));
}

// A start without the template folder stops at the database-error help form with its Turkish
// explanation; afterwards no menu command runs on the tables that were never opened (it is refused
// with a message), while the commands that need no table (about, help) still run.
TEST(Program, AStartWithoutTheTemplateStopsAtTheHelpFormAndRunsNoTableCommand)
{
    kvtest::ProgramFolderFixture folder({.dataRoot = false, .company = false, .openTables = false});
    ASSERT_TRUE(QDir(folder.templateFolder()).removeRecursively());
    kvtest::ScriptedMessagesScope boxes;
    app::Program program(folder.programFolder());
    Tmenu_F& menu = program.mainForm();
    Modal seen;
    closeNextModal(seen);
    EXPECT_EQ(menu.runStartup(), core::ShowEnd::TemplateMissing);
    EXPECT_EQ(seen.type, QStringLiteral("Thata_cozumu_F"));
    EXPECT_TRUE(seen.errorText.startsWith(QStringLiteral("Programın şablon veritabanı klasörü (freedb) bulunamadı")))
        << seen.errorText.toStdString();
    EXPECT_TRUE(seen.errorText.contains(QDir::toNativeSeparators(folder.templateFolder())));
    EXPECT_FALSE(QFileInfo::exists(QDir(folder.programFolder()).filePath(QStringLiteral("DATA"))))
        << "no data root made from nothing";

    bool ran = false;
    menu.setCommand(QStringLiteral("StokBirimleri1"), [&ran] { ran = true; });
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .icon = ui::Icon::Warning});
    menu.runItem(QStringLiteral("StokBirimleri1"));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(boxes->shown().back().message.text.startsWith(QStringLiteral("Program açılışı tamamlanamadığı için")));

    Modal about;
    closeNextModal(about);
    menu.runItem(QStringLiteral("ProgramHakkinda1"));
    EXPECT_EQ(about.type, QStringLiteral("Tabout_F"));
    Modal restore;
    closeNextModal(restore);
    menu.runItem(QStringLiteral("YedektenAl1"));
    EXPECT_EQ(restore.title, QStringLiteral("BİLGİLERİN YEDEKTEN GERİ ALINMASI"));
}

// The repair from the menu closes every table first; when it stops there (the template folder is
// gone) the company's tables stay closed, and a report screen opened now is refused at once with a
// message instead of opening empty and failing on its close. The repair's own command, help and
// about still run; once a repair reopens the tables, the screen opens again.
TEST(Program, ARepairThatStoppedLeavesNoScreenOpeningOnClosedTables)
{
    kvtest::ProgramFolderFixture folder;
    kvtest::settingsSaved(folder);
    kvtest::ScriptedMessagesScope boxes;
    app::Program program(folder.programFolder());
    Tmenu_F& menu = program.mainForm();
    ASSERT_EQ(menu.runStartup(), core::ShowEnd::Completed);
    kvtest::automaticBackupEnded();

    const QString kept = folder.templateFolder() + QStringLiteral(".kept");
    ASSERT_TRUE(QDir().rename(folder.templateFolder(), kept));
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("UYARI")});
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("freedb isimli Klasör Bulunamadı!")});
    menu.runItem(QStringLiteral("OtomatikHataDzelt1"));
    ASSERT_FALSE(core::Data().i_ayar().isActive()) << "the stopped repair left the tables closed";

    for (const char* item : {"aksitListesi1", "FaturaListesi1", "Stoklistesi1", "retimListesi1"}) {
        SCOPED_TRACE(item);
        bool ran = false;
        menu.setCommand(QLatin1String(item), [&ran] { ran = true; });
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .icon = ui::Icon::Warning});
        menu.runItem(QLatin1String(item));
        EXPECT_FALSE(ran);
        EXPECT_TRUE(boxes->shown().back().message.text.startsWith(QStringLiteral("Gereken tablo açık değil")));
    }
    Modal about;
    closeNextModal(about);
    menu.runItem(QStringLiteral("ProgramHakkinda1"));
    EXPECT_EQ(about.type, QStringLiteral("Tabout_F"));

    ASSERT_TRUE(QDir().rename(kept, folder.templateFolder()));
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("UYARI")});
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")});
    menu.runItem(QStringLiteral("OtomatikHataDzelt1"));
    EXPECT_TRUE(core::Data().i_ayar().isActive());
    bool ran = false;
    menu.setCommand(QStringLiteral("aksitListesi1"), [&ran] { ran = true; });
    menu.runItem(QStringLiteral("aksitListesi1"));
    EXPECT_TRUE(ran);
}

// The program's install holds the Help folder with the user guide (HTML, and the PDF and .doc names
// the menu's "Kullanım Klavuzu" entries open), and the menu's entry opens the installed file.
TEST(Program, TheHelpFolderIsInstalledWithTheUserGuideTheMenuOpens)
{
    QTemporaryDir prefix;
    QProcess install;
    install.start(QStringLiteral(KALVEROS_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(KALVEROS_BUILD_ROOT), QStringLiteral("--prefix"),
                   prefix.path(), QStringLiteral("--component"), QStringLiteral("help")});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    const QDir help(QDir(prefix.path()).filePath(QStringLiteral("Help")));
    const QString pdf = help.filePath(QString::fromLatin1(maintenance::kManualPdfFile));
    const QString doc = help.filePath(QString::fromLatin1(maintenance::kManualDocFile));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    ASSERT_TRUE(QFileInfo::exists(doc));
    ASSERT_TRUE(QFileInfo::exists(help.filePath(QStringLiteral("kullanim_kilavuzu.html"))));
    const testsupport::ToolResult text = testsupport::pdfText(pdf);
    ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
    const QString shown = QString::fromUtf8(text.out);
    for (const char* heading : {"Kullanım Kılavuzu", "İlk Açılış", "Kartlar", "Faturalar", "Tahsilat, Ödeme ve Kasa",
                                "Raporlar ve Listeler", "Yedekler", "Yazdırma ve Tasarımlar", "Etiketler ve Barkodlar",
                                "Taksitler", "Üretim", "Şubeler Arası Aktarım", "Yardım"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(heading))) << heading;
    EXPECT_FALSE(shown.contains(QStringLiteral("Henüz Bulunmayanlar"))) << "the guide describes the program as it is";

    kvtest::ScriptedMessagesScope boxes;
    kvtest::RecordingOpener opener;
    platform::ScopedFileOpener useOpener(opener);
    app::Program program(prefix.path());
    const QString guide = help.filePath(QStringLiteral("kullanim_kilavuzu.html"));
    for (const auto& [item, file] :
         {std::pair{"KullanimKlavuzuPdf1", pdf}, std::pair{"KullanimKlavuzuDoc1", doc},
          std::pair{"PratikKullanimKlavuzu1", guide}, std::pair{"PratikKullanimKlavuzu2", guide}}) {
        ASSERT_TRUE(program.mainForm().action(QLatin1String(item))->isEnabled()) << item;
        program.mainForm().runItem(QLatin1String(item));
        ASSERT_FALSE(opener.opened.empty()) << item;
        EXPECT_EQ(opener.opened.back(), QUrl::fromLocalFile(file)) << item;
    }
}

// The e-document set-up notes open from "Hakkında" and from the company card; the account card's
// e-document queries are enabled, their opener installed by the composition.
TEST(Program, TheEDocumentNotesAndTheAccountCardQueriesAreReachable)
{
    kvtest::ProgramFolderFixture folder;
    kvtest::settingsSaved(folder);
    kvtest::ScriptedMessagesScope boxes;
    app::Program program(folder.programFolder());
    Tmenu_F& menu = program.mainForm();
    ASSERT_EQ(menu.runStartup(), core::ShowEnd::Completed);

    ASSERT_TRUE(menu.action(QStringLiteral("E_islemler_Bilgilendirme"))->isEnabled());
    Modal seen;
    closeNextModal(seen);
    menu.runItem(QStringLiteral("E_islemler_Bilgilendirme"));
    EXPECT_EQ(seen.type, QStringLiteral("edocs::Te_fatura_bilgilendirme_F"));
    EXPECT_EQ(seen.windowTitle, kCaption);

    // The company card's button opens the same notes over the card.
    QStringList opened;
    QTimer::singleShot(0, [&opened] {
        QWidget* card = QApplication::activeModalWidget();
        if (!card)
            return;
        auto* info = card->findChild<QPushButton*>(QStringLiteral("SpeedButton4"));
        if (info && !info->isHidden()) {
            QTimer::singleShot(0, [&opened] {
                if (QWidget* notes = QApplication::activeModalWidget()) {
                    opened << QString::fromLatin1(notes->metaObject()->className());
                    notes->close();
                }
            });
            info->click();
        }
        card->close();
    });
    menu.runItem(QStringLiteral("IsyeriKaydi1"));
    EXPECT_EQ(opened, QStringList{QStringLiteral("edocs::Te_fatura_bilgilendirme_F")});

    QStringList enabled;
    QTimer::singleShot(0, [&enabled] {
        QWidget* card = QApplication::activeModalWidget();
        if (!card)
            return;
        for (const char* name : {"Button_Sor_efatura_kullancisi_Mi", "Button_ebilgi"})
            if (auto* b = card->findChild<QPushButton*>(QLatin1String(name)); b && b->isEnabled())
                enabled << QLatin1String(name);
        card->close();
    });
    menu.runItem(QStringLiteral("CariKartKaydi1"));
    EXPECT_EQ(enabled,
              (QStringList{QStringLiteral("Button_Sor_efatura_kullancisi_Mi"), QStringLiteral("Button_ebilgi")}));
}

// The receipt, voucher and label designers and the printer settings are reached from the main menu
// and open their own screens; each designer opens on a new design of its kind, made active.
TEST(Program, TheSingleBandDesignersAndThePrinterSettingsOpenFromTheMenu)
{
    kvtest::ProgramFolderFixture folder;
    kvtest::settingsSaved(folder);
    kvtest::ScriptedMessagesScope boxes;
    app::Program program(folder.programFolder());
    Tmenu_F& menu = program.mainForm();
    ASSERT_EQ(menu.runStartup(), core::ShowEnd::Completed);
    kvtest::automaticBackupEnded();
    const struct {
        const char* item;
        const char* screen;
        int kind;
    } items[] = {
        {"MakbuzDizayn1", "designs::Tt_dzyn_F", 10},       {"ediyeFiiDizayn1", "designs::Ttd_dzyn_F", 20},
        {"AdresEtiketDizayn1", "designs::Tae_dzyn_F", 50}, {"rnRafEtiketDizayn1", "designs::Turun_dzyn_F", 70},
        {"YaziciAyarlari1", "designs::Tp_ayar_F", -1},
    };
    for (const auto& i : items) {
        SCOPED_TRACE(i.item);
        ASSERT_TRUE(menu.action(QLatin1String(i.item))->isEnabled());
        Modal seen;
        closeNextModal(seen);
        menu.runItem(QLatin1String(i.item));
        EXPECT_EQ(seen.type, QLatin1String(i.screen));
        if (i.kind > 0) {
            EXPECT_GT(designs::activeDesign(core::Data(), i.kind), 0);
        }
    }
    EXPECT_FALSE(core::Data().f_dzyn().isFiltered()) << "the kind selection is put back";
}
