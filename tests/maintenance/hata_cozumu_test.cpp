/*
 * Exercises the help form shown for a database that fails to open: its error and restore modes,
 * its outside tools, its help texts and its exit button. The fixture gives the form a temporary
 * program folder and callbacks that write to one list, while a recording launcher takes the place
 * of real process starts. Tests build the form from that environment, press buttons by object
 * name, then compare widgets, files and the recorded order of calls. The application state is
 * shared by the whole process, so it is cleared around each fixture test. The last test needs no
 * form and checks the explanation function directly.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/scripted_messages_scope.h"
#include "core/catalogue/catalogue.h"
#include "db/database.h"
#include "db/query.h"
#include "maintenance/advice/exception_advice.h"
#include "maintenance/forms/hata_cozumu_U.h"
#include "maintenance/help/database_help.h"
#include "maintenance/help/outside_launcher.h"

namespace {

// Records what would be started or opened; nothing runs.
class RecordingLauncher : public maintenance::OutsideLauncher {
public:
    // Joins path, arguments and working folder into one string, so a single comparison checks all
    // three. An empty argument list shows as "[]", for example "/tmp/x/program/TRASKEL.exe [] in
    // /tmp/x/program". The attempt is recorded even when the answer is false.
    bool startDetached(const QString& program, const QStringList& arguments, const QString& workingFolder) override
    {
        started << QStringLiteral("%1 [%2] in %3").arg(program, arguments.join(QLatin1Char(',')), workingFolder);
        return starts;
    }
    bool openDocument(const QString& filePath) override
    {
        opened << filePath;
        return true;
    }
    // The answer startDetached gives; a test sets it to false to play a tool that is found but
    // does not start.
    bool starts = true;
    QStringList started, opened;
};

// The environment's callbacks capture the fixture and its launcher by address, so a form must not
// outlive the test body that made it.
class HelpForm : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The exit flag lives in process-wide state; one left by an earlier test would make the
        // main form's closing look silent here.
        platform::appState().clear();
        programFolder = dir.filePath(QStringLiteral("program"));
        dataRoot = dir.filePath(QStringLiteral("program/DATA"));
        // Makes the program folder too, as the parent of DATA. No Help folder is made, so a test
        // that finds one knows that putFile or the form created it.
        QDir().mkpath(dataRoot);
    }
    void TearDown() override { platform::appState().clear(); }

    maintenance::HelpFormEnvironment environment()
    {
        maintenance::HelpFormEnvironment env;
        env.programFolder = programFolder;
        env.dataRoot = dataRoot;
        env.launcher = &launcher;
        env.closeAllTables = [this] { calls << "close tables"; };
        // Reads the exit flag at the moment of the call, not afterwards. The " silently" ending
        // therefore proves that the form set the flag before it asked the main form to close.
        env.closeMainForm = [this] {
            calls << QStringLiteral("close main form%1")
                         .arg(platform::appState().flag(core::programdan_cikis_onaylandi) ? " silently" : "");
        };
        env.openAbout = [this] { calls << "about"; };
        // A fixed day whose month and day are both single digits, so that missing zero padding
        // would show: 202403 and 20240305, not 20243 or 202435.
        env.today = [] { return QDate(2024, 3, 5); };
        return env;
    }

    // Creates an empty file, with its folders, below the program folder. A failed ASSERT leaves
    // only this helper; the calling test runs on with the failure recorded.
    void putFile(const QString& relative)
    {
        const QString path = QDir(programFolder).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // A wrong name is recorded as a failure but null is still returned, so a test that
    // dereferences the result directly would crash after the message. click checks for null first.
    template <class T> static T* child(QWidget& form, const char* name)
    {
        T* w = form.findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    static void click(QWidget& form, const char* name)
    {
        if (auto* b = child<QPushButton>(form, name))
            b->click();
    }

    // Declared before the paths derived from it; the folder and all that the tests put in it are
    // removed when the fixture is destroyed.
    QTemporaryDir dir;
    QString programFolder, dataRoot;
    RecordingLauncher launcher;
    QStringList calls;
};

TEST_F(HelpForm, ErrorModeShowsTheErrorAndEveryStep)
{
    Thata_cozumu_F form(environment());
    // This reason has no Turkish explanation, so the label holds just the message and the error
    // class, with a blank line between them.
    form.setError(QStringLiteral("stok: Index does not exist. Index: i_cinsi"), QStringLiteral("db::Error"));
    EXPECT_EQ(child<QLabel>(form, "Label_hata_msg_eng")->text(),
              QStringLiteral("Hata Mesajı : stok: Index does not exist. Index: i_cinsi\n\nHata Sınıfı : db::Error"));
    EXPECT_EQ(child<QLabel>(form, "RxLabel_form_basligi")->text(),
              QStringLiteral("VERİTABANINIZ AÇILIRKEN HATA OLUŞTU"));
    // isHidden tells whether a widget itself was hidden. isVisible would be false for every panel
    // here, because the form is never shown.
    for (const char* name :
         {"Panel_baslik", "Panel_1", "Panel_sira", "Panel_DBONAR", "Panel_2", "Panel_3", "Label_numara2"})
        EXPECT_FALSE(child<QWidget>(form, name)->isHidden()) << name;
    EXPECT_TRUE(child<QWidget>(form, "Panel_yardim")->isHidden());
    EXPECT_EQ(child<QPushButton>(form, "Button_dbonar")->text(),
              QStringLiteral("TRASKEL Veritabanı Onarım Programı\n \n( çalıştırmak için tıklayın )"));
}

// Restore mode: only the backups step, whose four buttons work as in error mode.
TEST_F(HelpForm, RestoreModeShowsOnlyTheBackupsStep)
{
    // Placed in the program folder and not in Help, so the restore button has to fall back to the
    // second place it looks.
    putFile(QStringLiteral("Yedekten_AL.exe"));
    Thata_cozumu_F form(environment());
    form.setRestoreMode();
    EXPECT_EQ(child<QLabel>(form, "RxLabel_form_basligi")->text(), QStringLiteral("BİLGİLERİN YEDEKTEN GERİ ALINMASI"));
    for (const char* name : {"Panel_baslik", "Panel_1", "Panel_sira", "Panel_DBONAR", "Panel_3", "Label_numara2"})
        EXPECT_TRUE(child<QWidget>(form, name)->isHidden()) << name;
    EXPECT_FALSE(child<QWidget>(form, "Panel_2")->isHidden());

    click(form, "Button_yedeklerim_nerede");
    // Compared before the restore button is pressed, since a successful tool start adds its own
    // entries to the same list.
    EXPECT_EQ(calls, (QStringList{"close tables", "close tables"})); // the tables stay closed
    click(form, "Button_yedekten_al");
    EXPECT_EQ(launcher.started.size(), 1);
}

// The outside tools: the Help folder first, then the program folder, started with an empty
// argument list in the program folder; then the program ends without the exit question. A missing
// tool, or one that does not start, is reported and the form stays open.
TEST_F(HelpForm, OutsideToolsStartFromTheirFolderOrAreReported)
{
    struct Case {
        const char* name;
        const char* button;
        const char* tool;
        const char* placedAt; // nullptr: nowhere
        bool starts;
    };
    const Case cases[] = {
        {"repair tool in Help", "Button_dbonar", "TRASKEL.exe", "Help/TRASKEL.exe", true},
        {"repair tool in the program folder", "Button_dbonar", "TRASKEL.exe", "TRASKEL.exe", true},
        {"restore tool in Help", "Button_yedekten_al", "Yedekten_AL.exe", "Help/Yedekten_AL.exe", true},
        {"restore tool missing", "Button_yedekten_al", "Yedekten_AL.exe", nullptr, true},
        {"repair tool missing", "Button_dbonar", "TRASKEL.exe", nullptr, true},
        {"repair tool does not start", "Button_dbonar", "TRASKEL.exe", "Help/TRASKEL.exe", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty program folder, so a tool placed for the previous case
        // cannot be found. DATA goes with it and is not made again, as these buttons do not need
        // it.
        QDir(programFolder).removeRecursively();
        QDir().mkpath(programFolder);
        if (c.placedAt)
            putFile(QString::fromLatin1(c.placedAt));
        // A file of the same name in the other folder must not be preferred over Help.
        if (c.placedAt && QString::fromLatin1(c.placedAt).startsWith(QLatin1String("Help/")))
            putFile(QString::fromLatin1(c.tool));
        launcher.started.clear();
        launcher.starts = c.starts;
        calls.clear();
        // A successful case leaves the exit flag set; without this, the check for a tool that does
        // not start would see the flag of an earlier case.
        platform::appState().clear();

        kvtest::ScriptedMessagesScope boxes;
        const QString toolPath = c.placedAt ? QDir(programFolder).filePath(QString::fromLatin1(c.placedAt)) : QString();
        if (!c.placedAt) {
            // The expected box has to be scripted before the click that raises it. Its text names
            // the Help path although the program folder is searched as well.
            boxes->expectMessage(ui::Answer::Ok,
                                 {.title = QStringLiteral("Hata"),
                                  .text = QDir::toNativeSeparators(programFolder + QStringLiteral("/Help/")
                                                                   + QString::fromLatin1(c.tool))
                                      + QStringLiteral(" Dosyası Bulunamadı..\r\r\rDilerseniz, VORKANTIS "
                                                       "KALVEROS PROGRAMI programını;\r\rDenetim Masası > Program "
                                                       "Ekle-Kaldır bölümünden Kaldırıp - \rwww.vorkantis.com.tr "
                                                       "> Programlar bölümünden indirip kurabilirsiniz."),
                                  .icon = ui::Icon::Warning});
        } else if (!c.starts) {
            boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Hata"), .icon = ui::Icon::Warning});
        }

        Thata_cozumu_F form(environment());
        // Needed for the isVisible checks below: a form never shown would count as closed in every
        // case.
        form.show();
        click(form, c.button);

        if (!c.placedAt) {
            EXPECT_TRUE(launcher.started.isEmpty());
            EXPECT_TRUE(calls.isEmpty());
            EXPECT_TRUE(form.isVisible());
        } else if (!c.starts) {
            // The tables are closed before the start is tried, so they stay closed after a
            // failure, while the main form is left alone and the exit flag unset.
            EXPECT_EQ(calls, QStringList{"close tables"});
            EXPECT_FALSE(platform::appState().flag(core::programdan_cikis_onaylandi));
            EXPECT_TRUE(form.isVisible());
        } else {
            // With a copy in both folders the recorded path must be the one in Help, and the
            // single entry shows that the second copy was not started too.
            EXPECT_EQ(launcher.started, QStringList{toolPath + QStringLiteral(" [] in ") + programFolder});
            EXPECT_EQ(calls, (QStringList{"close tables", "close main form silently"}));
            EXPECT_FALSE(form.isVisible());
        }
    }
}

// "Yedeklerim Nerede Bulunur?": the folder of the program settings, or a hint when it is empty or
// the settings cannot be read; examples from today's date with two-digit month and day.
TEST_F(HelpForm, BackupLocationFromTheProgramSettings)
{
    struct Case {
        const char* name;
        // Three states: a path, an empty string for a settings row without a folder, and nullopt
        // for a database that has no g_ayar table at all.
        std::optional<QString> folder; // nullopt: no settings table
        QString line;                  // the line after the heading
    };
    const Case cases[] = {
        {"folder set", QStringLiteral("/yedekler"), QStringLiteral("  Verilerin Yedeklendiği Yer:")},
        {"folder empty", QString(),
         QStringLiteral("  Yedeklerin bulunduğu yeri aşağıdaki ipuçlarını kullanarak "
                        "bulmayı deneyiniz.")},
        {"settings unreadable", std::nullopt,
         QStringLiteral("  Ayar Tablosu Zarar Görmüş Açılamıyor, Dolayısıyla Verilerin Yedeklendiği Yere Otomatik "
                        "Bakılamıyor!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dataRoot).removeRecursively();
        QDir().mkpath(dataRoot);
        {
            // The inner block ends the test's own use of the database before the form reads the
            // settings from the same folder.
            db::Database root = db::Database::create(dataRoot);
            if (c.folder) {
                root.createTable(*core::catalogue::findTable(QStringLiteral("g_ayar")));
                db::Query insert(root, QStringLiteral("INSERT INTO g_ayar (YEDEKLENECEKDIZIN) VALUES (?)"));
                insert.addBindValue(*c.folder);
                insert.exec();
            }
        }
        Thata_cozumu_F form(environment());
        click(form, "Button_yedeklerim_nerede");
        const QStringList lines =
            child<QPlainTextEdit>(form, "Memo_yedek_yeri")->toPlainText().split(QLatin1Char('\n'));
        // Stops the test before lines[0] and lines[2] are read from a list that is too short.
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], QStringLiteral("  PROGRAMA AİT YEDEKLER NEREDE BULUNUYOR?"));
        EXPECT_EQ(lines[2], c.line);
        if (c.folder && !c.folder->isEmpty()) {
            EXPECT_TRUE(lines.contains(QStringLiteral("  ") + QDir::toNativeSeparators(*c.folder)));
        }
        EXPECT_TRUE(lines.contains(QStringLiteral("                      Örnek:  202403        =>     (2024 yılı   03. "
                                                  "ayına   ait yedeği arar)")));
        EXPECT_TRUE(lines.contains(QStringLiteral("                      Örnek:  20240305     =>     (2024 yılı   03. "
                                                  "ayı   05. gününe   ait yedeği arar)")));
        EXPECT_FALSE(child<QWidget>(form, "Panel_yardim")->isHidden());
        EXPECT_TRUE(child<QWidget>(form, "Memo_kisa_bilgi")->isHidden());
    }
}

TEST_F(HelpForm, PasteInstructionsAreShownSavedAndOpened)
{
    Thata_cozumu_F form(environment());
    click(form, "Button_yedek_nereye");
    // Nothing has made the Help folder at this point, so the file can be opened below only if the
    // form created the folder as well.
    const QString path = QDir(programFolder).filePath(QStringLiteral("Help/yedekten_alma_islemi.txt"));
    EXPECT_EQ(launcher.opened, QStringList{path});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Twelve texts and eleven blank lines between them give 23, so texts sit at even indexes and
    // lines[8] is the fifth. A line break at the end of the file would make it 24.
    ASSERT_EQ(lines.size(), 23); // twelve lines with blank lines between them
    EXPECT_EQ(lines.first(), QStringLiteral("YEDEK, NEREYE YAPIŞTIRILIR?"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[8],
              QStringLiteral("  ( Örneğin;    Bilgisayarım -> ") + QDir::toNativeSeparators(programFolder)
                  + QStringLiteral(" )"));
    EXPECT_EQ(lines.last(), QStringLiteral("  VORKANTIS Programınızı çalıştırabilirsiniz."));
    EXPECT_EQ(child<QPlainTextEdit>(form, "Memo_yapistir")->toPlainText(), lines.join(QLatin1Char('\n')));

    // One help text at a time; "&TAMAM" hides them.
    click(form, "Button_kisa_bilgi");
    EXPECT_FALSE(child<QWidget>(form, "Memo_kisa_bilgi")->isHidden());
    EXPECT_TRUE(child<QWidget>(form, "Memo_yapistir")->isHidden());
    EXPECT_TRUE(
        child<QPlainTextEdit>(form, "Memo_kisa_bilgi")->toPlainText().startsWith(QStringLiteral("LÜTFEN DİKKAT !")));
    click(form, "Button_tamam");
    EXPECT_TRUE(child<QWidget>(form, "Panel_yardim")->isHidden());

    click(form, "Button_irtibat");
    // The list was never cleared, so the single entry also shows that none of the help text
    // buttons pressed before closed the tables.
    EXPECT_EQ(calls, QStringList{"about"});
}

TEST_F(HelpForm, ExitButtonClosesTheForm)
{
    Thata_cozumu_F form(environment());
    form.show();
    click(form, "BitBtn_cikis");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(child<QPushButton>(form, "BitBtn_cikis")->toolTip(), QStringLiteral("Formu Kapat..          (Esc)"));
}

} // namespace

// The table store's own texts get a Turkish explanation above them; any other text is shown as
// it is.
TEST(OpeningErrorExplanation, EngineTextsAreExplainedOthersLeftAlone)
{
    // Some texts carry a prefix such as "Hata Mesajı : " or an ending such as "(in: ...)", so the
    // engine's words must be recognised anywhere in the text. The missing table case also expects
    // the table's name to be taken from the message into the explanation.
    const struct {
        const char* text;
        const char* begins; // empty: no explanation
    } cases[] = {
        {"Hata Mesajı : database disk image is malformed", "Çalışılan işyerinin veritabanı dosyası hasar görmüş"},
        {"SQLite: file is not a database (in: PRAGMA journal_mode)", "Çalışılan işyerinin veritabanı dosyası hasar"},
        {"attempt to write a readonly database", "Veritabanı dosyasına yazılamıyor"},
        {"database or disk is full", "Diskte yer kalmadığı için"},
        {"database is locked", "Veritabanı başka bir program tarafından kullanılıyor"},
        {"unable to open database file", "Veritabanı dosyası açılamadı"},
        {"Hata Mesajı : s_birim: Table 's_birim' does not exist in folder '/veri/DATA/corrupt'",
         "Çalışılan işyerinin veri klasöründe \"s_birim\" tablosu bulunamadı."},
        {"stok: Index does not exist. Index: i_cinsi", ""},
        {"c_hrkt: Field 'YENI_ALAN' not found", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString explanation = maintenance::openingErrorExplanation(QString::fromUtf8(c.text));
        // An empty beginning needs its own branch: startsWith with an empty string is true for any
        // text, so an unwanted explanation would pass unnoticed.
        if (*c.begins == '\0')
            EXPECT_TRUE(explanation.isEmpty());
        else
            EXPECT_TRUE(explanation.startsWith(QString::fromUtf8(c.begins))) << explanation.toStdString();
    }
}
