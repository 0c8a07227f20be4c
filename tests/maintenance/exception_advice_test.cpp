/*
 * Checks how an error's text is turned into advice and what the program-wide handler does with
 * that advice. The first tests only call adviseException and its helpers and compare the returned
 * rule, boxes, upgrade step and closing flags. The Handler tests pass errors through
 * handleApplicationException, deliverGuarded or ui::reportError, with hooks that record the
 * requests and scripted answers for the boxes. Hooks and expected boxes must be in place
 * beforehand, because the handler does its work before the call returns. Hooks and application
 * state are shared by the whole process, so the fixture resets them around each test.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

#include "../support/scripted_messages_scope.h"
#include "core/forms/Menu_U.h"
#include "db/errors.h"
#include "db/filter.h"
#include "db/user_text.h"
#include "maintenance/advice/exception_advice.h"
#include "maintenance/advice/guarded_application.h"
#include "core/startup/upgrade_dispatch.h"
#include "ui/errors.h"
#include "../support/temp_database.h"
#include "db/table.h"
#include "upgrade_fixture.h"

using maintenance::AdviceRule;
using maintenance::UpgradeStep;

namespace {

// Returns the parser's own wording for a broken filter, so the cases below follow db::Filter if
// its texts change. A text that parses without an error gives an empty message instead.
QString filterError(const QString& text)
{
    try {
        db::Filter::parse(text);
    } catch (const db::FilterError& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

// Joins the titles in order with a bar, so one string states both how many boxes are expected and
// their sequence: HATA followed by AŞAĞIDAKİ İŞLEMLERİ YAPINIZ.. for the network rule. No boxes
// give an empty string.
QString titles(const std::vector<ui::Message>& boxes)
{
    QStringList out;
    for (const ui::Message& m : boxes)
        out << m.title;
    return out.join(QLatin1Char('|'));
}

// The advice for every message the handler knows, and for the near misses it must not take.
TEST(ExceptionAdvice, KnownMessagesAndTheirAdvice)
{
    // The defaults mean that nothing happens: no step, no view made inactive, no later box, no
    // closing. A row that stops after the first three values therefore also checks that none of
    // these is requested.
    struct Case {
        QString message;
        AdviceRule rule;
        QString before; // titles of the boxes after the standard one
        std::optional<UpgradeStep> step = std::nullopt;
        QString inactive = {};
        QString after = {};
        bool closeWithoutQuestion = false;
        bool closeMainForm = false;
    };
    const QString fieldSuffix;
    const QString newColumns = QStringLiteral("YENİ ALANLAR EKLENECEK");
    // Matches and near misses stand side by side to mark the limits of a rule. Key violation. is
    // taken in capitals too, but not without its full stop or behind other text, whereas a UNIQUE
    // constraint error is taken with or without the statement appended in brackets.
    const std::vector<Case> cases{
        {"Key violation.", AdviceRule::KeyViolation, "Bilgi"},
        {"KEY VIOLATION.", AdviceRule::KeyViolation, "Bilgi"},
        {"Key violation", AdviceRule::None, ""},
        {"Kayıt yazılamadı: Key violation.", AdviceRule::None, ""},
        {"SQLite: UNIQUE constraint failed: s_grup.ADI", AdviceRule::KeyViolation, "Bilgi"},
        {"SQLite: UNIQUE constraint failed: s_grup.ADI (in: INSERT INTO s_grup VALUES (1))", AdviceRule::KeyViolation,
         "Bilgi"},
        {"SQLite: NOT NULL constraint failed: s_grup.ADI", AdviceRule::None, ""},
        // The old engine's start-up rules have no counterpart in our store: "2108" is data here.
        {"Cannot initialize the Borland Database Engine", AdviceRule::None, ""},
        {"Fatura 421080 bulunamadı", AdviceRule::None, ""},
        {"Network initialization failed (PDOXUSRS.NET)",
         AdviceRule::NetworkInitialization,
         "HATA|AŞAĞIDAKİ İŞLEMLERİ YAPINIZ..",
         std::nullopt,
         {},
         {},
         false,
         true},
        {"BDE is currently running",
         AdviceRule::EngineLocked,
         "TEKNİK BİR SORUN VAR",
         std::nullopt,
         {},
         {},
         false,
         true},
        {"SQLite: database is locked",
         AdviceRule::EngineLocked,
         "TEKNİK BİR SORUN VAR",
         std::nullopt,
         {},
         {},
         false,
         true},
        {"There is no default printer currently selected", AdviceRule::NoDefaultPrinter,
         "VARSAYILAN YAZICI SEÇİLMEMİŞ"},
        {"Rapor yazdırılamadı: varsayılan bir yazıcı tanımlı değil.", AdviceRule::NoDefaultPrinter,
         "VARSAYILAN YAZICI SEÇİLMEMİŞ"},
        {filterError("CARIKODU='abc"), AdviceRule::SpecialCharacter, "ÖZEL KARAKTER HATASI"},
        {filterError("CARIKODU='a' AND"), AdviceRule::SpecialCharacter, "ÖZEL KARAKTER HATASI"},
        {filterError("MIKTAR=1+2"), AdviceRule::SpecialCharacter, "ÖZEL KARAKTER HATASI"},
        {"Filter: unknown field 'XYZ'", AdviceRule::None, ""},
        // Missing fields: the whole text, letter case aside.
        {QString::fromUtf8(db::FieldNotFoundError("c_hrkt", "CEKSENETNO").what()), AdviceRule::MissingField, "",
         UpgradeStep::CHrkt305, "c_hrkt"},
        {"C_HRKT: FIELD 'ceksenetno' NOT FOUND", AdviceRule::MissingField, "", UpgradeStep::CHrkt305, "c_hrkt"},
        {"c_hrkt: Field 'CEKSENETNO' not found.", AdviceRule::None, ""},
        {"Hata: c_hrkt: Field 'CEKSENETNO' not found", AdviceRule::None, ""},
        {"c_hrkt: Field 'ALPHA1' not found", AdviceRule::None, ""},
        {"ur_plan: Field 'MIKTAR_BRUT' not found", AdviceRule::MissingField, "", UpgradeStep::UrPlan305, "ur_plan"},
        {"f_tmp: Field 'GIRIS_TURU' not found", AdviceRule::MissingField, "", UpgradeStep::FTmp307, "f_tmp",
         "Programı Kapatıp - Tekrar Açınız", true, true},
        {"fatura: Field 'GIRIS_TURU' not found", AdviceRule::MissingField, "", UpgradeStep::Fatura307, "fatura",
         "Programı Kapatıp - Tekrar Açınız", true, true},
        {"isyeri: Field 'E_FATURA_KULLAN' not found", AdviceRule::MissingField, newColumns, UpgradeStep::EIslemler1_309,
         "isyeri", "Yeni Alanlar EKLENDİ", true, true},
        {"cari: Field 'E_ULKE' not found", AdviceRule::MissingField, newColumns, UpgradeStep::EIslemCalIsyeri1_309,
         "cari", "Çalışılan İşyerine Yeni Alanlar EKLENDİ"},
        {"fatura: Field 'HESAP_PRM' not found", AdviceRule::MissingField, newColumns,
         UpgradeStep::HesapAlaniniGuncelle},
        {"f_hrkt: Field 'HESAP_PRM' not found", AdviceRule::MissingField, newColumns,
         UpgradeStep::HesapPrmAlanlariniEkle},
        // Index errors: only about the name indexes of the code tables, the text as it is.
        {"s_grup: Index does not exist. Index: i_sgrup_adi", AdviceRule::GroupNameIndex, "", UpgradeStep::NameIndexes},
        {"s_birim: Index is out of date. Index: i_sbirim_adi", AdviceRule::GroupNameIndex, "",
         UpgradeStep::NameIndexes},
        {"stok: Index does not exist. Index: i_cinsi", AdviceRule::None, ""},
        {"s_grup: index does not exist. Index: i_sgrup_adi", AdviceRule::None, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // The class name is the same plain db::Error for each case, so the outcome depends on the
        // message alone.
        const maintenance::ExceptionAdvice advice =
            maintenance::adviseException(c.message, QStringLiteral("db::Error"));
        EXPECT_EQ(advice.rule, c.rule);
        // Even a message without a rule keeps its standard error box; the advice only adds to it.
        ASSERT_TRUE(advice.errorBox.has_value());
        EXPECT_EQ(titles(advice.before), c.before);
        EXPECT_EQ(advice.step, c.step);
        EXPECT_EQ(advice.inactiveDataSet, c.inactive);
        EXPECT_EQ(titles(advice.after), c.after);
        EXPECT_EQ(advice.closeWithoutQuestion, c.closeWithoutQuestion);
        EXPECT_EQ(advice.closeMainForm, c.closeMainForm);
    }
}

// The store's own errors take the rules they stand for: a duplicate key on post, a missing index.
TEST(ExceptionAdvice, RealStoreErrorsTakeTheirRules)
{
    db::TableDef def;
    def.fileName = QStringLiteral("s_grup.db");
    def.columns = {testsupport::alpha(QStringLiteral("ADI"), 30)};
    // i_ad is the only index of this table. It makes the second GIDA a duplicate, and it leaves
    // i_sgrup_adi undefined for the second half of the test.
    db::IndexDef unique = testsupport::index(QStringLiteral("i_ad"), {QStringLiteral("ADI")});
    unique.unique = true;
    def.indexes = {unique};
    testsupport::TempDatabase folder({def});

    db::Table groups(folder.database(), QStringLiteral("s_grup"), QStringLiteral("s_grup"));
    groups.open();
    for (int i = 0; i < 2; ++i) {
        groups.append();
        groups.fieldByName(QStringLiteral("ADI")).setValue(QStringLiteral("GIDA"));
        // The first pass stores GIDA and goes on; the second appends the same value and its post
        // has to throw.
        if (i == 0) {
            groups.post();
            continue;
        }
        try {
            groups.post();
            ADD_FAILURE() << "a duplicate key was posted";
        } catch (const db::Error& error) {
            EXPECT_EQ(maintenance::adviseException(error.message(), maintenance::exceptionClassName(error)).rule,
                      AdviceRule::KeyViolation)
                << error.what();
        }
    }
    groups.cancel();
    groups.close();

    db::Table byName(folder.database(), QStringLiteral("s_grup"), QStringLiteral("s_grup"));
    byName.setIndexName(QStringLiteral("i_sgrup_adi"));
    try {
        byName.open();
        ADD_FAILURE() << "a missing index opened";
    } catch (const db::Error& error) {
        const auto advice = maintenance::adviseException(error.message(), maintenance::exceptionClassName(error));
        EXPECT_EQ(advice.rule, AdviceRule::GroupNameIndex) << error.what();
    }
}

// Rows 1 to 12 run their step on the failing view and nothing else.
TEST(ExceptionAdvice, EveryPlainMissingFieldRowRunsItsStep)
{
    for (const core::UpgradeDispatchRow& row : core::upgradeDispatchRows()) {
        // Leaves at the first number above 12, which relies on the rows being sorted by number.
        if (row.number > 12)
            break;
        // The message is built from the row itself, so the rules of the advice are held against
        // the dispatch table and not against texts copied into the test.
        const auto advice = maintenance::adviseException(core::missingFieldText(row), QStringLiteral("db::Error"));
        EXPECT_EQ(advice.step, row.step) << row.number;
        EXPECT_EQ(advice.inactiveDataSet, row.dataSet) << row.number;
        EXPECT_TRUE(advice.before.empty() && advice.after.empty() && !advice.closeMainForm) << row.number;
    }
}

TEST(ExceptionAdvice, TextsOfTheBoxes)
{
    const auto network = maintenance::adviseException(QStringLiteral("Network Initialization Failed"), {});
    ASSERT_EQ(network.before.size(), 2u);
    EXPECT_EQ(network.before[0].text, QStringLiteral("network initialization failed")); // the message lower-cased
    // Only the beginning and the end of the long instructions are compared. Lines in a box are
    // separated by carriage returns, unlike the line feeds in the advice file checked further
    // down.
    EXPECT_TRUE(network.before[1].text.startsWith(
        QStringLiteral("Network Initialization Failed.. HATASINI GİDERMEK İÇİN;\r\r- Öncelikle VORKANTIS programını "
                       "kapatın.. \r\r- Programı")));
    EXPECT_TRUE(
        network.before[1].text.endsWith(QStringLiteral("\r\r-  İŞLEM TAMAM.. Programı Sorunsuz Başlatabilirsiniz.. ")));

    const auto key = maintenance::adviseException(QStringLiteral("Key violation."), {});
    EXPECT_EQ(key.before.at(0).text,
              QStringLiteral("Key violation hatasını gidermek için;\r\rprogramın ana menüsünden Hakkında > Yardım > "
                             "\"Otomatik Hata Düzelt\" yapmalısınız..\r\r Gelecek sorulara ise sırasıyla Evet ve Tamam "
                             "tıklayınız.."));
    EXPECT_EQ(key.before.at(0).icon, ui::Icon::Information);

    const auto fields = maintenance::adviseException(QStringLiteral("f_tmp: Field 'GIRIS_TURU' not found"), {});
    EXPECT_EQ(fields.after.at(0).text,
              QStringLiteral("KDV Oranları Alanları Güncellendi.\r\rGüncellemeye devam etmek "
                             "için PROGRAMI KAPATIP - TEKRAR AÇINIZ."));

    // The standard box: the program title, the message with a full stop where its last character
    // sorts after ".".
    struct Stop {
        const char* message;
        const char* shown;
    };
    // The last character is compared with the full stop, code 46. The exclamation mark (33) and
    // the closing bracket (41) sort before it and get nothing, while the slash (47), the digit 5
    // (53) and the letter ı (305) sort after it and get a stop. An empty text has no last
    // character and stays empty.
    for (const Stop& s :
         {Stop{"Kayıt bulunamadı", "Kayıt bulunamadı."}, Stop{"Bitti.", "Bitti."}, Stop{"Dikkat!", "Dikkat!"},
          Stop{"(tablo)", "(tablo)"}, Stop{"Sayı 5", "Sayı 5."}, Stop{"Yol /", "Yol /."}, Stop{"", ""}}) {
        const ui::Message box = maintenance::standardErrorBox(QString::fromUtf8(s.message));
        EXPECT_EQ(box.text, QString::fromUtf8(s.shown));
        EXPECT_EQ(box.title, Tmenu_F::programTitle());
        EXPECT_EQ(box.icon, ui::Icon::Error);
    }

    EXPECT_EQ(maintenance::adviseException(QStringLiteral("Operation aborted"), QStringLiteral("db::Abort")).rule,
              AdviceRule::Silent);
    // The name comes with its namespace, the form in which adviseException is given class names
    // above.
    EXPECT_EQ(maintenance::exceptionClassName(db::FieldNotFoundError("cari", "E_ULKE")),
              QStringLiteral("db::FieldNotFoundError"));
}

// Resets the handler's hooks and the program-wide flag around a test.
class Handler : public testing::Test {
protected:
    // A leftover programdan_cikis_onaylandi flag would make the recording hook note a plain close
    // as a silent one, so the state starts empty.
    void SetUp() override
    {
        platform::appState().clear();
        ASSERT_TRUE(programFolder.isValid());
    }
    void TearDown() override
    {
        // The recording hooks hold a pointer to this fixture, so they must be gone before it is
        // destroyed.
        maintenance::setExceptionHandlerHooks({});
        platform::appState().clear();
    }

    // Hooks that record what the handler asks of the program.
    maintenance::ExceptionHandlerHooks recordingHooks(const maintenance::UpgradeFolders& folders)
    {
        // runStep is not set here. A test that leaves it so gets the real upgrade step on its
        // folders; the tests that only watch the flow put in their own function.
        maintenance::ExceptionHandlerHooks hooks;
        hooks.folders = [folders] { return std::optional(folders); };
        hooks.deactivateDataSet = [this](const QString& name) { calls << "inactive " + name; };
        hooks.closeMainForm = [this] {
            // The flag is read at the moment of closing, so the entry shows whether the question
            // had been switched off by then: close silently if it was, close if not.
            calls << QStringLiteral("close%1").arg(
                platform::appState().flag(core::programdan_cikis_onaylandi) ? " silently" : "");
        };
        hooks.openFile = [this](const QString& path) {
            calls << "open " + QDir(programFolder.path()).relativeFilePath(path);
            return true;
        };
        hooks.programFolder = programFolder.path();
        return hooks;
    }

    QTemporaryDir programFolder;
    QStringList calls;
};

// A missing field of an older company folder: the view is made inactive and its step brings the
// folder up to date.
TEST_F(Handler, RunsTheStepOfAMissingField)
{
    upgradetest::OldFolders folders;
    for (const auto& old : upgradetest::oldTablesFor(UpgradeStep::CHrkt305))
        folders.create(old);
    maintenance::setExceptionHandlerHooks(recordingHooks(folders.folders()));
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(
        ui::Answer::Ok,
        {.text = db::userText(QStringLiteral("c_hrkt: Field 'CEKSENETNO' not found")), .icon = ui::Icon::Error});

    maintenance::handleApplicationException(db::FieldNotFoundError("c_hrkt", "CEKSENETNO"));

    EXPECT_EQ(calls, QStringList{"inactive c_hrkt"});
    // The column is read back from the company database; the step is expected to add it at the end
    // of the table.
    const auto columns = folders.database(upgradetest::Target::Company).columns(QStringLiteral("c_hrkt"));
    EXPECT_EQ(columns.back().name, QStringLiteral("CEKSENETNO"));
}

// The company-record row: notices around the step, then the program closes without the question.
TEST_F(Handler, CompanyRecordRowNotifiesAndClosesWithoutTheQuestion)
{
    // Bare names are enough for the folders because the runStep hook below replaces the real step
    // and no path is opened. The second one is the company folder.
    auto hooks = recordingHooks({"root", "company", "freedb"});
    hooks.runStep = [this](UpgradeStep step, const maintenance::UpgradeFolders& f) {
        calls << "step " + maintenance::upgradeStepName(step) + " " + f.companyFolder;
    };
    maintenance::setExceptionHandlerHooks(hooks);
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.icon = ui::Icon::Error})
        .expectMessage(ui::Answer::Ok,
                       {.title = QStringLiteral("YENİ ALANLAR EKLENECEK"),
                        .text = QStringLiteral("E-İşlemlerle ilgili yeni alanlar eklenecektir.\r\rİşlem "
                                               "süresi biraz zaman alabilir (yaklaşık 10 dk.)\r\rTamam "
                                               "butonuna tıkladıktan sonra,\rPROGRAMA KESİNLİKLE "
                                               "MÜDAHALE ETMEYİNİZ.."),
                        .icon = ui::Icon::Information})
        .expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Yeni Alanlar EKLENDİ")});

    maintenance::handleApplicationException(db::FieldNotFoundError("isyeri", "E_FATURA_KULLAN"));

    // The step runs with the view already inactive, and close silently proves the flag was set
    // before the main form was asked to close.
    EXPECT_EQ(calls,
              (QStringList{"inactive isyeri", "step tabloya_alan_insert_et_e_islemler_1_309_oncesi company",
                           "close silently"}));
}

// An error inside the step leaves the handler at once (no notice after it, no closing without the
// question) and is handled in its turn: here the locking advice, which closes with the question.
TEST_F(Handler, AnErrorOfTheStepIsHandledInItsTurn)
{
    auto hooks = recordingHooks({"root", "company", "freedb"});
    hooks.runStep = [](UpgradeStep, const maintenance::UpgradeFolders&) {
        // Thrown after the first notice has been shown and the view made inactive, so both remain
        // in the expected results, while the notice Yeni Alanlar EKLENDİ must not appear.
        throw db::Error(QStringLiteral("SQLite: database is locked"));
    };
    maintenance::setExceptionHandlerHooks(hooks);
    kvtest::ScriptedMessagesScope boxes;
    boxes
        ->expectMessage(ui::Answer::Ok,
                        {.text = db::userText(QStringLiteral("isyeri: Field 'E_FATURA_KULLAN' not found"))})
        .expectMessage(ui::Answer::Ok, {.title = QStringLiteral("YENİ ALANLAR EKLENECEK")})
        .expectMessage(ui::Answer::Ok,
                       {.text = db::userText(QStringLiteral("SQLite: database is locked")), .icon = ui::Icon::Error})
        .expectMessage(ui::Answer::Ok, {.title = QStringLiteral("TEKNİK BİR SORUN VAR"), .icon = ui::Icon::Warning});

    maintenance::handleApplicationException(db::FieldNotFoundError("isyeri", "E_FATURA_KULLAN"));

    // The second error sets no flag, so the entry is close without silently, even though the row
    // of the first error asks for closing without the question.
    EXPECT_EQ(calls, (QStringList{"inactive isyeri", "close"}));
}

// A step that fails with the same missing field again is not run a third time.
TEST_F(Handler, AStepFailingForEverIsNotRetriedEndlessly)
{
    auto hooks = recordingHooks({"root", "company", "freedb"});
    int runs = 0;
    // Throws the very error that selected this step, so each run asks for another one.
    hooks.runStep = [&runs](UpgradeStep, const maintenance::UpgradeFolders&) {
        ++runs;
        throw db::FieldNotFoundError("c_hrkt", "CEKSENETNO");
    };
    maintenance::setExceptionHandlerHooks(hooks);
    kvtest::ScriptedMessagesScope boxes;
    // Three boxes against two runs: the first error starts run 1, its error starts run 2, and the
    // error of run 2 is shown but starts no step.
    for (int i = 0; i < 3; ++i)
        boxes->expectMessage(ui::Answer::Ok,
                             {.text = db::userText(QStringLiteral("c_hrkt: Field 'CEKSENETNO' not found"))});
    maintenance::handleApplicationException(db::FieldNotFoundError("c_hrkt", "CEKSENETNO"));
    EXPECT_EQ(runs, 2);
}

TEST_F(Handler, NetworkAdviceIsWrittenOpenedAndTheProgramCloses)
{
    maintenance::setExceptionHandlerHooks(recordingHooks({}));
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.icon = ui::Icon::Error})
        .expectMessage(ui::Answer::Ok,
                       {.title = QStringLiteral("HATA"), .text = QStringLiteral("network initialization failed")})
        .expectMessage(ui::Answer::Ok, {.title = QStringLiteral("AŞAĞIDAKİ İŞLEMLERİ YAPINIZ..")});

    maintenance::handleApplicationException(std::runtime_error("Network initialization failed"));

    // The file is opened before the program closes, and close stands without silently since this
    // rule keeps the question.
    EXPECT_EQ(calls, (QStringList{"open Help/Network_Initialization_COZUMU.txt", "close"}));
    QFile file(maintenance::networkAdviceFilePath(programFolder.path()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[0], QString());
    EXPECT_EQ(lines[1], QStringLiteral("Network Initialization Failed.. HATASINI GİDERMEK İÇİN;"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QStringLiteral("- Öncelikle VORKANTIS programını kapatın.. "));
    EXPECT_EQ(lines[19], QStringLiteral("-  İŞLEM TAMAM.. Programı Sorunsuz Başlatabilirsiniz.. "));
    EXPECT_EQ(lines[20], QString());
    EXPECT_EQ(lines[21], QString());
}

// Without an open data folder no step can run: the error is shown and nothing else happens.
TEST_F(Handler, NoStepWithoutADataFolder)
{
    auto hooks = recordingHooks({});
    // An empty optional stands for no open data folder, unlike recordingHooks({}), which returns a
    // set of folders with empty names.
    hooks.folders = [] { return std::optional<maintenance::UpgradeFolders>(); };
    maintenance::setExceptionHandlerHooks(hooks);
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.icon = ui::Icon::Error});
    maintenance::handleApplicationException(db::FieldNotFoundError("cari", "E_ULKE"));
    // This field normally brings a notice, a step and a second notice; here not even the view is
    // made inactive.
    EXPECT_TRUE(calls.isEmpty());
}

// Event delivery: a silent abort ends quietly, any other error reaches the handler, and the event
// counts as not handled; errors reported by screens take the same way.
TEST_F(Handler, EventDeliveryAndScreenErrorsReachTheHandler)
{
    maintenance::setExceptionHandlerHooks(recordingHooks({}));
    kvtest::ScriptedMessagesScope boxes;
    // A callback that returns normally gives true here; each one that throws gives false, whether
    // or not a box was shown.
    EXPECT_TRUE(maintenance::deliverGuarded([] { return true; }));
    EXPECT_FALSE(maintenance::deliverGuarded([]() -> bool { db::abort(); }));

    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Key violation."), .icon = ui::Icon::Error})
        .expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")});
    EXPECT_FALSE(maintenance::deliverGuarded([]() -> bool { throw db::Error(QStringLiteral("Key violation.")); }));

    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Bilinmeyen bir hata oluştu.")});
    // An int carries no message, so the handler falls back to a fixed text and no advice box
    // follows.
    EXPECT_FALSE(maintenance::deliverGuarded([]() -> bool { throw 42; }));

    maintenance::installApplicationExceptionHandler();
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Key violation."), .icon = ui::Icon::Error})
        .expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Bilgi")});
    ui::reportError(std::runtime_error("Key violation."));
    // TearDown clears the handler's hooks but not this one, which would otherwise stay installed
    // for later tests.
    ui::setErrorHandler({});
}

} // namespace
