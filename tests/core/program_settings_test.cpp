/*
 * Tests how settings kept in tables and in fatstate.ini become the values the program works with,
 * and which posts the settings rules refuse. Tests that need tables build a program folder, write
 * fields into prg_ayar, dty_ayar or g_ayar, post, and call the loader or check concerned. The
 * switches are program-wide state apart from the tables, so they must be reset wherever a leftover
 * could pass for a loaded value. Password and printer rules also depend on flags in
 * core::ruleContext(), which are set before the post.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "core/rule_context.h"
#include "platform/scoped_value.h"
#include "settings_rows.h"
#include "core/settings/option_loader.h"
#include "core/settings/program_options.h"
#include "core/settings/program_settings_rules.h"
#include "core/settings/settings_globals.h"
#include "core/settings/state_words_file.h"
#include "core/settings/state_words_global.h"
#include "db/errors.h"
#include "db/query.h"
#include "platform/password_hash.h"

namespace {

using settingstest::field;
using settingstest::write;

// ---------------------------------------------------------------- prg_ayar and its loader

// Each switch is loaded from its own field, and from no other: one field on at a time leaves only
// its switch on. A switch read by the settings screen's close is copied there as well.
TEST(ProgramOptions, EachSwitchIsLoadedFromItsOwnField)
{
    namespace fields = core::program_option_fields;
    using S = core::ProgramSwitches;
    struct Case {
        const char* field;
        bool S::*member;
        bool copiedAtScreenClose;
    };
    const Case cases[] = {
        {fields::kLastAccountPrice, &S::lastAccountPrice, false},
        {fields::kLastAccountPriceOnPaste, &S::lastAccountPriceOnPaste, false},
        {fields::kUnusedSwitch, &S::unusedSwitch, false},
        {fields::kNextInvoiceNumberAutomatic, &S::nextInvoiceNumberAutomatic, false},
        {fields::kNextWaybillNumberAutomatic, &S::nextWaybillNumberAutomatic, false},
        {fields::kBatchMarksInvoice, &S::batchMarksInvoice, false},
        {fields::kBatchMarksRecords, &S::batchMarksRecords, false},
        {fields::kAveragePurchasePrice, &S::averagePurchasePrice, false},
        {fields::kProductionKeepsCardPrice, &S::productionKeepsCardPrice, true},
        {fields::kSubcontractInCurrency, &S::subcontractInCurrency, true},
        {fields::kKeepEmptyVariants, &S::keepEmptyVariants, true},
        {fields::kWarnVariantShortage, &S::warnVariantShortage, true},
        {fields::kWarnMissingVariants, &S::warnMissingVariants, true},
        {fields::kRefuseMissingVariants, &S::refuseMissingVariants, true},
        {fields::kShowCashShares, &S::showCashShares, true},
        {fields::kGrossQuantityToStock, &S::grossQuantityToStock, true},
        {fields::kShowVariantsAutomatically, &S::showVariantsAutomatically, false},
    };
    kvtest::ProgramFolderFixture program;
    db::Table& options = program.data2().prg_ayar();
    // All seventeen fields go through the full loader and the eight marked ones also through the
    // screen's copy, 25 passes in all.
    for (const Case& on : cases) {
        for (const bool atScreenClose : {false, true}) {
            if (atScreenClose && !on.copiedAtScreenClose)
                continue;
            // Starts with the switches off, so that one left on by the previous pass cannot pass
            // for a loaded value.
            core::setProgramSwitches({});
            if (!options.isActive())
                options.open();
            // Every field is written, which turns off the one from the previous pass. The
            // comparison is of pointers, not text; that is enough because both sides come from the
            // same table of constants.
            for (const Case& c : cases)
                write(options, c.field, c.field == on.field);
            options.post();
            if (atScreenClose)
                core::copyOpenProgramOptionsAndClose(options);
            else
                core::prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(program.data2());
            const core::ProgramSwitches loaded = core::programSwitches();
            // Checks all switches and not just the one that is on, so two swapped fields show up
            // as one switch missing and another wrongly on.
            for (const Case& c : cases)
                EXPECT_EQ(loaded.*(c.member), c.field == on.field) << on.field << " read as " << c.field;
        }
    }
}

// setProgramSwitch changes one member of the stored set, here one on and one off;
// averagePurchasePrice shows that the rest survives.
TEST(ProgramOptions, OneSwitchChangedKeepsTheOthers)
{
    core::ProgramSwitches all;
    all.averagePurchasePrice = true;
    all.showCashShares = true;
    core::setProgramSwitches(all);
    core::setProgramSwitch(&core::ProgramSwitches::showVariantsAutomatically, true);
    core::setProgramSwitch(&core::ProgramSwitches::showCashShares, false);
    const core::ProgramSwitches now = core::programSwitches();
    EXPECT_TRUE(now.averagePurchasePrice);
    EXPECT_TRUE(now.showVariantsAutomatically);
    EXPECT_FALSE(now.showCashShares);
    platform::appState().clear();
    EXPECT_FALSE(core::programSwitches().averagePurchasePrice); // a cleared state has every switch off
}


TEST(ProgramOptions, MissingRowIsMadeWithItsDefaultsAndLoadedThenClosed)
{
    kvtest::ProgramFolderFixture program;
    db::Table& options = program.data2().prg_ayar();
    options.open();
    // The removal below must leave the table empty, or the loader would find a row and have none
    // to make.
    ASSERT_EQ(options.recordCount(), 1);
    options.remove();
    options.close();

    core::prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(program.data2());
    EXPECT_FALSE(options.isActive());
    EXPECT_EQ(core::programOptions().quantityDecimals, 2);
    EXPECT_EQ(core::programOptions().secondUnitDecimals, 2);
    EXPECT_EQ(core::programOptions().spreadsheet.numberFormat, "0,00");
    EXPECT_EQ(core::programOptions().captions.depot, "Depo No");
    EXPECT_EQ(core::programOptions().captions.specialCode, "Özel Kodu");
    EXPECT_EQ(core::programOptions().captions.secondUnit, "2.Birimi");
    EXPECT_TRUE(core::programSwitches().keepEmptyVariants);
    EXPECT_TRUE(core::programSwitches().showVariantsAutomatically);
    EXPECT_FALSE(core::programSwitches().warnVariantShortage);
    // Reopened to see that the new row was stored, and only once.
    options.open();
    EXPECT_EQ(options.recordCount(), 1);
    options.close();
}

// Raw prg_ayar values and what the loader makes of them: integer9 gives quantity, integer3
// secondUnit, integer10 excelDecimals, and integer10 together with separator gives excelFormat.
struct LoaderCase {
    const char* label;
    QVariant integer9, integer3, integer10, separator;
    int quantity, secondUnit, excelDecimals;
    const char* excelFormat;
};

TEST(ProgramOptions, LoaderTurnsEmptyAndOutOfRangeValuesIntoUsableOnes)
{
    const QVariant none;
    // An empty quantity becomes 2 but an empty second unit 0, and an empty INTEGER10 gives -1 with
    // the format "@". Two decimals with "." give "0.00", while 0 gives "0" without a separator.
    // Negative unit decimals fall back to 2, but a negative INTEGER10 becomes 0. In the last row 9
    // and 5 fall back to 2, the spreadsheet keeps its 3, and the empty separator counts as a
    // comma: "0,000".
    const LoaderCase cases[] = {
        {"empty", none, none, none, none, 2, 0, -1, "@"},
        {"set", 3, 1, 2, ".", 3, 1, 2, "0.00"},
        {"zero", 0, 0, 0, ",", 0, 0, 0, "0"},
        {"negative", -1, -3, -2, ",", 2, 2, 0, "0"},
        {"too many", 9, 5, 3, none, 2, 2, 3, "0,000"},
    };
    kvtest::ProgramFolderFixture program;
    db::Table& options = program.data2().prg_ayar();
    for (const LoaderCase& c : cases) {
        // Each load leaves the table closed, so every case opens it again and overwrites all four
        // fields of the same row.
        options.open();
        write(options, "INTEGER9", c.integer9);
        write(options, "INTEGER3", c.integer3);
        write(options, "INTEGER10", c.integer10);
        write(options, "ALPHA2", c.separator);
        options.post();
        core::prg_ayar_tablosunu_degiskenlerine_ata_ve_kapat(program.data2());
        EXPECT_EQ(core::programOptions().quantityDecimals, c.quantity) << c.label;
        EXPECT_EQ(core::programOptions().secondUnitDecimals, c.secondUnit) << c.label;
        EXPECT_EQ(core::programOptions().spreadsheet.decimals, c.excelDecimals) << c.label;
        EXPECT_EQ(core::programOptions().spreadsheet.numberFormat, c.excelFormat) << c.label;
        EXPECT_FALSE(options.isActive()) << c.label;
    }
}

// The empty INTEGER9 that the full loader turns into 2 is taken as 0 on this path.
TEST(ProgramOptions, SettingsScreenCopyTakesAnEmptyQuantityDecimalsAsZero)
{
    kvtest::ProgramFolderFixture program;
    db::Table& options = program.data2().prg_ayar();
    options.open();
    write(options, "INTEGER9", QVariant());
    write(options, "ALPHA5", QStringLiteral("Ambar"));
    options.post();
    core::copyOpenProgramOptionsAndClose(options);
    EXPECT_EQ(core::programOptions().quantityDecimals, 0);
    EXPECT_EQ(core::programOptions().captions.depot, "Ambar");
    EXPECT_FALSE(options.isActive());
}

// ---------------------------------------------------------------- fatstate.ini

void writeStateFile(const QString& root, const QString& text)
{
    QFile file(root + QStringLiteral("/fatstate.ini"));
    // Truncate replaces an earlier file whole. A failed ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

// Gives the dty_ayar row that holds the default words, adding an empty one if there is none.
// Unlike settingsRow it does not open the table.
db::Table& defaultsRow(kvtest::ProgramFolderFixture& program)
{
    db::Table& d = program.data().dty_ayar();
    if (d.isEmpty()) {
        d.append();
        d.post();
    }
    return d;
}

// The words read back must be those of the file written here, although the writer runs in between.
TEST(StateWordsFile, ExistingFileIsNeverOverwrittenAndFillsTheComboList)
{
    kvtest::ProgramFolderFixture program;
    writeStateFile(program.dataRoot(), QStringLiteral("[HESAP_PRM]\n1=Açık\n2=Kapalı\n3=Öneri\n"));
    core::fatstate_ini_yaz();
    core::fatstate_ini_oku(program.data());
    EXPECT_EQ(core::hesap_kelimeleri().word(3), "Öneri");
    EXPECT_EQ(core::hesap_kelimeleri().word(66), "");
    const QStringList combo = core::hesap_kelimeleri().comboWords();
    // Three words from the file and four empty entries: keys without a word still take their place
    // in the list.
    EXPECT_EQ(combo, (QStringList{"Açık", "Kapalı", "Öneri", "", "", "", ""}));
}

// ALPHA1 holds the default word for sales and ALPHA2 the one for purchases. A word with no exact
// match in the file is set to null, with a message for each.
TEST(StateWordsFile, DefaultWordsThatAreNoLongerStateWordsAreClearedWithAMessage)
{
    const QString sales = QStringLiteral(
        "İşyeri Ayarları > Fatura Ayarları > Varsayılan Ayarlarda> Satış Faturası, Hesap alanı seçimini yapmalısınız.");
    const QString purchases = QStringLiteral(
        "İşyeri Ayarları > Fatura Ayarları > Varsayılan Ayarlarda> Alış Faturası, Hesap alanı seçimini yapmalısınız.");
    kvtest::ProgramFolderFixture program;
    db::Table& d = defaultsRow(program);
    core::fatstate_ini_yaz();

    // Both words still exist: nothing changes, no message.
    write(d, "ALPHA1", QStringLiteral("Kapalı"));
    write(d, "ALPHA2", QStringLiteral("Açık"));
    d.post();
    {
        kvtest::ScriptedMessagesScope boxes;
        core::fatstate_ini_oku(program.data());
    }
    EXPECT_EQ(field(d, "ALPHA1").asString(), "Kapalı");

    // Key 1 renamed: the purchase word is stale; a case difference is stale too.
    writeStateFile(program.dataRoot(), QStringLiteral("[HESAP_PRM]\n1=Beklemede\n2=Kapalı\n3=Teklif\n"));
    // The wrong case in ALPHA1 brings the sales message; ALPHA2 still holds "Açık" from above and
    // brings the purchases one.
    write(d, "ALPHA1", QStringLiteral("kapalı"));
    d.post();
    {
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok, {.title = QString(), .text = sales});
        boxes->expectMessage(ui::Answer::Ok, {.title = QString(), .text = purchases});
        core::fatstate_ini_oku(program.data());
    }
    // The reader has to post its own change. After closing and reopening, the nulls below are
    // stored values and not pending edits.
    EXPECT_FALSE(d.isEditing());
    d.close();
    d.open();
    EXPECT_TRUE(field(d, "ALPHA1").isNull());
    EXPECT_TRUE(field(d, "ALPHA2").isNull());
}

// ---------------------------------------------------------------- g_ayar and the passwords

db::Table& settingsRow(kvtest::ProgramFolderFixture& program)
{
    db::Table& g = program.data().g_ayar();
    if (!g.isActive())
        g.open();
    if (g.isEmpty()) {
        g.append();
        g.post();
    }
    return g;
}

// Reads the columns with a query of its own, past the g_ayar table and its current row, so the
// tests see what is really stored. The order is password, repetition, answer; the indexes 0, 1 and
// 2 in the tests rely on it.
QStringList storedSecrets(kvtest::ProgramFolderFixture& program)
{
    db::Query q(program.rootDatabase(), QStringLiteral("SELECT PWD, PWDTEKRAR, PWDCEVAP FROM g_ayar"));
    q.open();
    return {q.fieldByName(QStringLiteral("PWD")).asString(), q.fieldByName(QStringLiteral("PWDTEKRAR")).asString(),
            q.fieldByName(QStringLiteral("PWDCEVAP")).asString()};
}

TEST(ProgramSettings, PasswordAndAnswerAreStoredOnlyAsHashes)
{
    kvtest::ProgramFolderFixture program;
    db::Table& g = settingsRow(program);
    const QString password = QStringLiteral("Uzun-Bir-Şifre-2026"); // longer than ten characters
    {
        // With this flag on, the post is checked as one from the password screen, which wants a
        // password, the same repetition, a question and an answer.
        const platform::ScopedValue shown(core::ruleContext().passwordSettings, true);
        write(g, "ACILISTA_SIFRELEMEAKTIF", true);
        write(g, "PWD", password);
        write(g, "PWDTEKRAR", password);
        write(g, "PWDSORU", QStringLiteral("İlk okulum?"));
        write(g, "PWDCEVAP", QStringLiteral("atatürk ilkokulu"));
        g.post();
    }
    const QStringList stored = storedSecrets(program);
    EXPECT_TRUE(platform::isPasswordHash(stored[0]));
    EXPECT_EQ(stored[1], stored[0]); // the repetition is never kept in clear
    EXPECT_TRUE(platform::isPasswordHash(stored[2]));
    for (const QString& s : stored)
        EXPECT_FALSE(s.contains(QStringLiteral("Şifre")) || s.contains(QStringLiteral("atatürk")));

    EXPECT_TRUE(core::verifyAdministratorPassword(g, password));
    EXPECT_FALSE(core::verifyAdministratorPassword(g, QStringLiteral("uzun-bir-şifre-2026"))); // case-sensitive
    EXPECT_FALSE(core::verifyAdministratorPassword(g, stored[0])); // the stored text is not a password
    EXPECT_FALSE(core::verifyAdministratorPassword(g, QString()));
    EXPECT_TRUE(core::verifyRecoveryAnswer(g, QStringLiteral("Atatürk ilkokulu"))); // compared lower-cased
    EXPECT_FALSE(core::verifyRecoveryAnswer(g, QStringLiteral("başka")));

    // Posting again (another screen) keeps the hash as it is.
    write(g, "NUMBER1", 12);
    // PWD already holds a hash here; hashing it a second time would make the real password fail.
    g.post();
    EXPECT_EQ(storedSecrets(program)[0], stored[0]);
}

TEST(ProgramSettings, ClearTextOfAnOlderFolderIsHashedAtItsFirstSuccessfulUse)
{
    kvtest::ProgramFolderFixture program;
    db::Table& g = settingsRow(program);
    // Plain SQL goes past the table's post, which would have hashed these values.
    db::Query update(program.rootDatabase(), QStringLiteral("UPDATE g_ayar SET PWD = ?, PWDTEKRAR = ?, PWDCEVAP = ?"));
    update.addBindValue(QStringLiteral("eski123"));
    update.addBindValue(QStringLiteral("eski123"));
    update.addBindValue(QStringLiteral("cevap"));
    update.exec();
    // The update did not go through the open table, so its row has to be read again before the
    // checks.
    g.refresh();

    // A wrong password must leave the clear text as it is; the hash is written only after a match.
    EXPECT_FALSE(core::verifyAdministratorPassword(g, QStringLiteral("eski12")));
    EXPECT_EQ(storedSecrets(program)[0], "eski123");
    // The match with the clear text also rewrites both password columns, so the same call further
    // down succeeds against the hash.
    EXPECT_TRUE(core::verifyAdministratorPassword(g, QStringLiteral("eski123")));
    QStringList stored = storedSecrets(program);
    EXPECT_TRUE(platform::isPasswordHash(stored[0]));
    EXPECT_EQ(stored[1], stored[0]);
    EXPECT_TRUE(core::verifyAdministratorPassword(g, QStringLiteral("eski123")));

    // The answer is converted by its own check; "Cevap" matches "cevap" because case is ignored.
    EXPECT_TRUE(core::verifyRecoveryAnswer(g, QStringLiteral("Cevap")));
    EXPECT_TRUE(platform::isPasswordHash(storedSecrets(program)[2]));
}

// One refused post: screen sets the passwordSettings flag, loginOn the ACILISTA_SIFRELEMEAKTIF
// field, and focus is the field name that the refusal hands to the focus callback.
struct PasswordRefusal {
    const char* label;
    bool screen, loginOn;
    const char *pwd, *repeat, *question, *answer;
    const char* focus;
    const char* message;
};

TEST(ProgramSettings, PasswordChecksRefuseThePost)
{
    // The first row lacks both password and repetition but reports the password, so that check
    // comes first. "abc" against "abC" is refused even with login off, where the empty question
    // and answer raise nothing. The last row shows that login without a password is refused
    // outside the screen too.
    const PasswordRefusal cases[] = {
        {"no password", true, true, "", "", "s", "c", "PWD", "Lütfen Yönetici Şifrenizi Giriniz!"},
        {"no repetition", true, true, "a", "", "s", "c", "PWDTEKRAR", "Şifrenizi Tekrar Girmediniz!"},
        {"no question", true, true, "a", "a", "", "c", "PWDSORU",
         "Şifrenizi Unuttuğunuzda Size Sorulacak Soruyu Belirtmediniz!"},
        {"no answer", true, true, "a", "a", "s", "", "PWDCEVAP", "Sorunuzun Cevabını Yazmadınız!"},
        {"mismatch with login off", true, false, "abc", "abC", "", "", "PWDTEKRAR",
         "Şifre Değeriyle - Şifre Tekrar Değeri Birbirinden Farklı!"},
        {"login on without a password elsewhere", false, true, "", "", "", "", "PWD",
         "Lütfen Yönetici Şifrenizi Giriniz!"},
    };
    kvtest::ProgramFolderFixture program;
    db::Table& g = settingsRow(program);
    QString focused;
    // The callback is kept beyond this call and refers to the local variable focused, so it must
    // be removed before the test ends.
    core::setProgramSettingsRefusalFocus([&](const QString& f) { focused = f; });
    for (const PasswordRefusal& c : cases) {
        const platform::ScopedValue shown(core::ruleContext().passwordSettings, c.screen);
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(
            ui::Answer::Ok,
            {.title = QStringLiteral("Uyarı"), .text = QString::fromUtf8(c.message), .icon = ui::Icon::Warning});
        write(g, "ACILISTA_SIFRELEMEAKTIF", c.loginOn);
        write(g, "PWD", QString::fromUtf8(c.pwd));
        write(g, "PWDTEKRAR", QString::fromUtf8(c.repeat));
        write(g, "PWDSORU", QString::fromUtf8(c.question));
        write(g, "PWDCEVAP", QString::fromUtf8(c.answer));
        EXPECT_THROW(g.post(), db::Abort) << c.label;
        EXPECT_EQ(focused, QString::fromLatin1(c.focus)) << c.label;
        EXPECT_EQ(field(g, "PWD").asString(), QString::fromUtf8(c.pwd)) << c.label; // kept for correction
        // Drops the refused values, so that the next case starts from the stored row.
        g.cancel();
    }
    core::setProgramSettingsRefusalFocus({});
}

TEST(ProgramSettings, PrinterDefaultsAndMargins)
{
    kvtest::ProgramFolderFixture program;
    db::Table& g = settingsRow(program);
    EXPECT_EQ(field(g, "NUMBER1").asFloat(), 10);
    EXPECT_EQ(field(g, "NUMBER2").asFloat(), 10);
    EXPECT_EQ(field(g, "ALPHA5").asString(), "A4");
    EXPECT_EQ(field(g, "ALPHA3").asString(), "Dikey");
    EXPECT_EQ(field(g, "ALPHA6").asString(), "Auto");
    const platform::ScopedValue shown(core::ruleContext().printerSettings, true);
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yazıcı Üst Boşluk Değerini Girmediniz!")});
    boxes->expectMessage(ui::Answer::Ok, {.text = QStringLiteral("Yazıcı Sol Boşluk Değerini Girmediniz!")});
    write(g, "NUMBER1", 5);
    // The top margin is checked before the left one. A refused post keeps the edit open, so
    // filling one margin at a time brings the two boxes in turn and then a post that passes.
    EXPECT_THROW(g.post(), db::Abort);
    write(g, "YAZICI_USTBOSLUK", 3);
    EXPECT_THROW(g.post(), db::Abort);
    write(g, "YAZICI_SOLBOSLUK", 4);
    EXPECT_NO_THROW(g.post());
}

} // namespace
