/*
 * Exercises what happens when a company row in the isyeri table is given a code, posted, cancelled
 * or removed, and what this does to the folders, the databases, the aktif row and the integrator
 * password. The tests of these rules run against a program folder built by a fixture, and queue
 * the expected message boxes with their answers before the call that raises them. A refused post
 * or remove comes back as db::Abort, while a value a field cannot take comes back as
 * db::ValueError on assignment. After a refused post the row is still being edited, so a test has
 * to cancel it or post it again. The results are read from disk or by a separate query where the
 * table's own buffer would prove too little.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/scripted_messages_scope.h"
#include "core/company/company_code.h"
#include "core/company/company_rules.h"
#include "core/company/default_code_lists.h"
#include "core/company/e_document_fields.h"
#include "core/company/integrator_password.h"
#include "core/data/active_company.h"
#include "db/errors.h"
#include "db/query.h"
#include "platform/file_secret_store.h"

namespace {

// Column names are plain ASCII literals here, so the Latin-1 view avoids building a QString by
// hand at the call. The result is a reference, so assigning through it changes the table's current
// row.
db::Field& field(db::Table& table, const char* name)
{
    return table.fieldByName(QLatin1String(name));
}

// Looks for the database file by name without opening it, so it tells whether a folder was filled,
// not whether its database is usable.
bool hasDatabase(const QString& folder)
{
    return QFileInfo::exists(QDir(folder).filePath(QLatin1String(db::Database::kFileName)));
}

// A new company row with the given code, posted; false when the rules refused it.
bool postNewCompany(core::TData& data, const QString& code, const QString& name = QStringLiteral("Yeni İşyeri"))
{
    db::Table& isyeri = data.isyeri();
    // A row that is already pending is reused. This lets a test append first and look at the
    // defaults, or answer a refusal by posting the same row again.
    if (!isyeri.isEditing())
        isyeri.append();
    field(isyeri, "KODU").setAsString(code);
    field(isyeri, "ADI").setAsString(name);
    try {
        isyeri.post();
        return true;
    } catch (const db::Abort&) {
        // Abort alone counts as a refusal; another exception, such as db::ValueError, escapes and
        // fails the test. The row stays pending, so the caller cancels it or tries again.
        return false;
    }
}

// The integrator passwords in a secrets file of a temporary folder.
struct SecretFile {
    // Must stay declared before the store: members are built in this order, and the store's path
    // is taken from the folder. On destruction the store goes first and the folder last.
    QTemporaryDir dir;
    platform::FileSecretStore store{QDir(dir.path()).filePath(QStringLiteral("secrets.json"))};
    SecretFile()
    {
        // The accessor is shared state outside this object and holds a pointer to it, so the
        // object must outlive the code that reads or saves passwords.
        core::setIntegratorSecretStore([this] { return &store; });
    }
    // An empty accessor replaces the one capturing this object, which would otherwise point at a
    // destroyed store in later tests.
    ~SecretFile() { core::setIntegratorSecretStore({}); }
    std::optional<QString> read(const QString& code)
    {
        // Reads the store directly, not through core::integratorPassword, so a test sees what was
        // really saved under the company code. A missing entry and a failed read both give
        // nullopt, which compares unequal to an expected password.
        const platform::SecretReadResult r = store.read(QString::fromLatin1(core::kIntegratorSecretService), code);
        if (r.status != platform::SecretStatus::Ok)
            return std::nullopt;
        return r.secret;
    }
};

} // namespace

TEST(CompanyCode, OnlyShortPlainFolderNamesAfterTheTurkishLettersAreReplaced)
{
    struct Case {
        QString typed;
        // The text after the letter mapping, given for refused codes too: the mapping changes
        // letters and leaves the judging to companyCodeRefusal.
        QString stored;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("FIRMA1"), QStringLiteral("FIRMA1"), true},
        {QStringLiteral("ŞİRKET"), QStringLiteral("SIRKET"), true},
        {QStringLiteral("çağöüış"), QStringLiteral("cagouis"), true},
        {QStringLiteral("ÇĞÖÜ_2-x"), QStringLiteral("CGOU_2-x"), true},
        {QStringLiteral("ABCDEFGH"), QStringLiteral("ABCDEFGH"), true},    // eight: the most
        {QStringLiteral("ABCDEFGHI"), QStringLiteral("ABCDEFGHI"), false}, // nine
        {QString(), QString(), false},
        {QStringLiteral("."), QStringLiteral("."), false},
        {QStringLiteral(".."), QStringLiteral(".."), false},
        {QStringLiteral("a/b"), QStringLiteral("a/b"), false},
        {QStringLiteral("a\\b"), QStringLiteral("a\\b"), false},
        {QStringLiteral("C:"), QStringLiteral("C:"), false},
        {QStringLiteral("a b"), QStringLiteral("a b"), false},
        {QStringLiteral("a.b"), QStringLiteral("a.b"), false},
        {QStringLiteral("café"), QStringLiteral("café"), false}, // a letter the mapping does not know
        {QStringLiteral("-rf"), QStringLiteral("-rf"), false},   // would read as an option
        {QStringLiteral("a-b"), QStringLiteral("a-b"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // The refusal is judged on the mapped text, not the typed one: "ŞİRKET" becomes "SIRKET"
        // and passes, while "café" comes through unchanged and is refused for its last letter. An
        // empty optional from companyCodeRefusal means the code is accepted.
        const QString stored = core::withPlainLatinLetters(c.typed);
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(!core::companyCodeRefusal(stored).has_value(), c.accepted);
    }
}

TEST(CompanyRules, ANewCompanyGetsItsFolderFromTheTemplateAndItsDefaults)
{
    kvtest::ProgramFolderFixture program;
    kvtest::ScriptedMessagesScope boxes;
    db::Table& isyeri = program.data().isyeri();
    // Appended here, before the helper runs, so the date default can be read from the fresh row.
    // postNewCompany then finds the row in editing and goes on with it.
    isyeri.append();
    EXPECT_EQ(field(isyeri, "KAYITTARIHI").asDate(), QDate::currentDate());
    ASSERT_TRUE(postNewCompany(program.data(), QStringLiteral("YENI")));
    EXPECT_TRUE(hasDatabase(program.companyFolder(QStringLiteral("YENI"))));
    // Finding the stok table shows that the new file has the template's content and is more than
    // an empty database.
    EXPECT_TRUE(db::Database::open(program.companyFolder(QStringLiteral("YENI"))).hasTable(QStringLiteral("stok")));

    // The carry-over copies the folder itself: the post makes none.
    {
        // The flag is held for this block, so the row is posted as usual but the folder step is
        // skipped.
        platform::FlagGuard copying(core::isyeri_klasoru_kopyalaniyor);
        ASSERT_TRUE(postNewCompany(program.data(), QStringLiteral("DEVIR")));
    }
    EXPECT_FALSE(QFileInfo::exists(program.companyFolder(QStringLiteral("DEVIR"))));
}

TEST(CompanyRules, UnsafeCodesAreRefusedAndNoFolderIsMade)
{
    kvtest::ProgramFolderFixture program;
    // (A ninth character never reaches the rule: the card refuses it, and KODU holds eight.)
    for (const QString& code :
         {QStringLiteral("-x"), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
          QStringLiteral("../x"), QStringLiteral("a:b"), QStringLiteral("ŞUBE"), QStringLiteral(" ")}) {
        SCOPED_TRACE(code.toStdString());
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .icon = ui::Icon::Warning});
        // Both folders are listed before the post, since a code such as "../x" would put its
        // folder beside the data root instead of inside it.
        const QStringList before = QDir(program.programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        const QStringList dataBefore = QDir(program.dataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // The code is posted as typed. "ŞUBE" is refused although withPlainLatinLetters would make
        // it "SUBE", so the mapping has to be done before the code reaches the row.
        EXPECT_FALSE(postNewCompany(program.data(), code));
        EXPECT_EQ(program.data().isyeri().state(), db::DataSetState::Insert);
        EXPECT_EQ(QDir(program.programFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        EXPECT_EQ(QDir(program.dataRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), dataBefore);
        // Without this the next postNewCompany would find the row still in Insert and reuse it in
        // place of a new one.
        program.data().isyeri().cancel();
    }
}

TEST(CompanyRules, TheCodeIsCheckedOnEverySaveNotOnlyTheFirst)
{
    kvtest::ProgramFolderFixture program;
    kvtest::ScriptedMessagesScope boxes;
    db::Table& isyeri = program.data().isyeri();
    ASSERT_TRUE(postNewCompany(program.data(), QStringLiteral("SUBE1")));
    isyeri.edit();
    field(isyeri, "KODU").setAsString(QStringLiteral("../x"));
    // Queued after the first post, which is expected to raise no message, and before the second,
    // which has to.
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .icon = ui::Icon::Warning});
    EXPECT_THROW(isyeri.post(), db::Abort);
    EXPECT_EQ(isyeri.state(), db::DataSetState::Edit);
    isyeri.cancel();
    // The refused code lived in the edit buffer alone; cancelling brings back the code that was
    // posted.
    EXPECT_EQ(field(isyeri, "KODU").asString(), QStringLiteral("SUBE1"));
}

// Two companies never share a code (one folder holding both, the other folder orphaned). A longer
// code is refused whole when it is assigned, never cut to a code another company may have.
TEST(CompanyRules, ACodeAnotherCompanyHasOrOneTooLongIsRefused)
{
    kvtest::ProgramFolderFixture program; // FIRMA1, active
    db::Table& isyeri = program.data().isyeri();
    {
        kvtest::ScriptedMessagesScope boxes;
        ASSERT_TRUE(postNewCompany(program.data(), QStringLiteral("SUBE0001")));
    }
    // Reads the codes with its own query on the root database, so it shows what is stored and not
    // what the table holds in its buffer. Ordering by AUTO_ISYERINO keeps the list comparable
    // between calls.
    const auto rows = [&] {
        db::Query q(program.rootDatabase(), QStringLiteral("SELECT KODU FROM isyeri ORDER BY AUTO_ISYERINO"));
        q.open();
        QStringList codes;
        for (q.first(); !q.eof(); q.next())
            codes << q.field(0).asString();
        return codes;
    };
    const QStringList before = rows();
    ASSERT_EQ(before, (QStringList{QStringLiteral("FIRMA1"), QStringLiteral("SUBE0001")}));

    struct Case {
        const char* what;
        bool newRow;       // a new company, else the SUBE0001 row edited
        const char* typed; // assigned to KODU
        // For "firma1" this is the typed spelling, not the "FIRMA1" of the company that has the
        // code. Codes differing in letter case alone count as the same, as both would name one
        // folder on a file system that ignores case.
        const char* taken; // the code the message names
    };
    const Case cases[] = {
        {"a new company with another's code", true, "FIRMA1", "FIRMA1"},
        {"the same code in other letter case", true, "firma1", "firma1"},
        {"an existing company given another's code", false, "FIRMA1", "FIRMA1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = QStringLiteral("Uyarı"),
                              .text = core::companyCodeTakenText(QString::fromLatin1(c.taken)),
                              .icon = ui::Icon::Warning});
        if (c.newRow) {
            isyeri.append();
        } else {
            // Moves the table to the row first, because edit() works on the current one.
            ASSERT_TRUE(isyeri.locate(QStringLiteral("KODU"), {QStringLiteral("SUBE0001")}));
            isyeri.edit();
        }
        field(isyeri, "KODU").setAsString(QString::fromLatin1(c.typed));
        field(isyeri, "ADI").setAsString(QStringLiteral("Başka İşyeri"));
        EXPECT_THROW(isyeri.post(), db::Abort);
        // The refusal leaves the row open with what was typed, so the user could correct the code
        // without entering the rest again.
        EXPECT_TRUE(isyeri.isEditing());
        isyeri.cancel();
        EXPECT_EQ(rows(), before);
    }
    EXPECT_FALSE(QFileInfo::exists(program.companyFolder(QStringLiteral("firma1"))));

    // Nine characters whose first eight are another company's code: refused as typed, in Turkish,
    // for a new company and for an existing one, and the field keeps what it had.
    for (const bool newRow : {true, false}) {
        SCOPED_TRACE(newRow ? "a new company" : "an existing company");
        kvtest::ScriptedMessagesScope boxes;
        if (newRow) {
            isyeri.append();
        } else {
            ASSERT_TRUE(isyeri.locate(QStringLiteral("KODU"), {QStringLiteral("SUBE0001")}));
            isyeri.edit();
        }
        const QString had = field(isyeri, "KODU").asString();
        try {
            // The limit is enforced on assignment, not by the post. "SUBE00012" cut to eight
            // characters would be "SUBE0001", the code of the other company. No message box is
            // queued because the refusal arrives as an exception.
            field(isyeri, "KODU").setAsString(QStringLiteral("SUBE00012"));
            // Records the failure without leaving the test, so the cancel below still runs and the
            // next round starts from a clean row.
            ADD_FAILURE() << "a nine-character code was taken";
        } catch (const db::ValueError& refusal) {
            EXPECT_TRUE(QString::fromStdString(refusal.what()).contains(QStringLiteral("en çok 8 karakter")))
                << refusal.what();
        }
        EXPECT_EQ(field(isyeri, "KODU").asString(), had);
        isyeri.cancel();
        EXPECT_EQ(rows(), before);
    }

    // A company saved again keeps its own code.
    kvtest::ScriptedMessagesScope boxes;
    // The duplicate check has to leave out the row being saved; otherwise no existing company
    // could be posted again without changing its code.
    ASSERT_TRUE(isyeri.locate(QStringLiteral("KODU"), {QStringLiteral("SUBE0001")}));
    isyeri.edit();
    field(isyeri, "ADI").setAsString(QStringLiteral("Şube Bir"));
    EXPECT_NO_THROW(isyeri.post());
}

TEST(CompanyRules, AnExistingFolderIsReusedOnlyWhenTheUserSaysSo)
{
    kvtest::ProgramFolderFixture program;
    const QString folder = QDir(program.dataRoot()).filePath(QStringLiteral("ESKI"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder holds this file and no database, which makes it possible to tell later whether it
    // was kept as it was or filled from the template.
    QFile marker(QDir(folder).filePath(QStringLiteral("eski_veri.txt")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    {
        kvtest::ScriptedMessagesScope boxes;
        // Two boxes for one post: the question about the existing folder, then, after No, the
        // request for another name. The post is then refused and the row stays in Insert.
        boxes->expectMessage(ui::Answer::No,
                             {.title = QStringLiteral("Uyarı"),
                              .text = QStringLiteral("Veri Tabanınızda Belirtilen Ada Sahip Bir Klasör "
                                                     "Var.Onun Verilerini Kullanmak İstediğinizden Emin Misiniz?"),
                              .icon = ui::Icon::Warning,
                              .buttons = ui::Buttons::YesNo});
        boxes->expectMessage(
            ui::Answer::Ok,
            {.title = QStringLiteral("Uyarı"),
             .text = QStringLiteral("Varolan Klasörü Kullanmak İstemiyorsanız Başka Bir Klasör Adı Yazınız!")});
        EXPECT_FALSE(postNewCompany(program.data(), QStringLiteral("ESKI")));
        EXPECT_EQ(program.data().isyeri().state(), db::DataSetState::Insert);
    }
    {
        kvtest::ScriptedMessagesScope boxes;
        // The same pending row is posted again with the same code. Yes accepts the folder, so the
        // hint about another name is not expected this time.
        boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Uyarı")});
        EXPECT_TRUE(postNewCompany(program.data(), QStringLiteral("ESKI")));
    }
    // Nothing was copied into the folder the user chose to keep.
    EXPECT_TRUE(marker.exists());
    // Keeping a folder means taking it as it is: even with no database in it, the template is not
    // copied.
    EXPECT_FALSE(hasDatabase(folder));
}

TEST(CompanyRules, AnEditedCompanyWhoseFolderIsGoneGetsANewOneAfterAWarning)
{
    kvtest::ProgramFolderFixture program;
    // The row still names the company while its folder is missing. The folder is looked for on
    // saving an existing row too, even though the edit below changes just a telephone number.
    ASSERT_TRUE(QDir(program.companyFolder()).removeRecursively());
    kvtest::ScriptedMessagesScope boxes;
    // The path in the text is compared with native separators, so the expected text is built the
    // same way to match on platforms that use backslashes.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Dikkat"),
                          .text = QDir::toNativeSeparators(program.companyFolder())
                              + QStringLiteral(" Bulunamadı!İşyeri Veri Tabanı Yeniden Oluşturulacak!"),
                          .icon = ui::Icon::Warning});
    db::Table& isyeri = program.data().isyeri();
    ASSERT_TRUE(core::locateActiveCompany(program.data()));
    isyeri.edit();
    field(isyeri, "TEL1").setAsString(QStringLiteral("123"));
    isyeri.post();
    EXPECT_TRUE(hasDatabase(program.companyFolder()));
    // The active company's row follows its company.
    EXPECT_EQ(field(program.data().aktif(), "TEL1").asString(), QStringLiteral("123"));
}

TEST(CompanyRules, DeletingCompaniesAsksAndTheActiveOneEmptiesTheActiveRowButKeepsItsFolder)
{
    kvtest::ProgramFolderFixture program;
    // Makes IKINCI a company beside the active FIRMA1, so the plain question and the one for the
    // active company can both be reached.
    program.addCompany(QStringLiteral("IKINCI"), QStringLiteral("İkinci"), false);
    db::Table& isyeri = program.data().isyeri();
    db::Table& aktif = program.data().aktif();

    {
        kvtest::ScriptedMessagesScope boxes;
        boxes->expectMessage(ui::Answer::Cancel,
                             {.title = QStringLiteral("Onayla"),
                              .text = QStringLiteral("İşyeri Kaydını Silmek İstediğinizden Emin Misiniz?"),
                              .icon = ui::Icon::Question,
                              .buttons = ui::Buttons::YesNoCancel});
        ASSERT_TRUE(isyeri.locate(QStringLiteral("KODU"), {QStringLiteral("IKINCI")}));
        // Cancel stops the removal by an Abort, and the count below still includes the row.
        EXPECT_THROW(isyeri.remove(), db::Abort);
        EXPECT_EQ(isyeri.recordCount(), 2);
    }
    {
        kvtest::ScriptedMessagesScope boxes;
        // Answers for two separate remove() calls: No makes the first throw, Yes lets the second
        // go through.
        boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Dikkat")});
        boxes->expectMessage(
            ui::Answer::Yes,
            {.title = QStringLiteral("Dikkat"),
             .text = QStringLiteral("Aktif İşyeri Kaydını Silmek Üzeresiniz! Devam Etmek İstediğinizden "
                                    "Emin Misiniz?")});
        ASSERT_TRUE(core::locateActiveCompany(program.data()));
        EXPECT_THROW(isyeri.remove(), db::Abort);
        // Checked between the two calls: a declined removal must not have emptied the active row
        // beforehand.
        EXPECT_EQ(field(aktif, "KODU").asString(), QStringLiteral("FIRMA1"));
        isyeri.remove();
    }
    EXPECT_EQ(isyeri.recordCount(), 1);
    // The aktif table keeps its single row. Removing the active company blanks its fields and sets
    // the number to 0, so code reading the row still finds one.
    EXPECT_EQ(aktif.recordCount(), 1);
    EXPECT_EQ(field(aktif, "AKTIFISYERINO").asFloat(), 0);
    for (const char* name : {"KODU", "ADI", "ALPHA7", "TEL1", "FAX", "EMAIL", "WEB", "ADRES"})
        EXPECT_TRUE(field(aktif, name).asString().isEmpty()) << name;
    // With the number at 0 no company matches, so the lookup reports false even though IKINCI
    // still exists.
    EXPECT_FALSE(core::locateActiveCompany(program.data()));
    EXPECT_TRUE(hasDatabase(program.companyFolder(QStringLiteral("FIRMA1"))));
}

TEST(CompanyRules, NextDocumentNumber)
{
    struct Case {
        QString series;
        // Number and digits are variants because both may be null. A null number counts as zero,
        // giving "0000" for four digits, and null digits mean no padding. Digits is a least width,
        // not a limit: 123 in nine places becomes 000000123, while a thirteen-digit number is kept
        // whole.
        QVariant number;
        QVariant digits;
        QString expected;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("ABC2024"), 123.0, 9, QStringLiteral("ABC2024000000123")},
        {QStringLiteral("ABC2024"), 1.0, 9, QStringLiteral("ABC2024000000001")},
        {QStringLiteral("ABC2024"), 123.0, QVariant(), QStringLiteral("ABC2024123")}, // no digits: no padding
        {QStringLiteral("ABC2024"), 1234567890123.0, 9, QStringLiteral("ABC20241234567890123")}, // longer: whole
        {QStringLiteral("ABC2024"), 123456789.0, 9, QStringLiteral("ABC2024123456789")},
        {QStringLiteral("ABC2024"), QVariant(), 4, QStringLiteral("ABC20240000")},
        {QString(), 5.0, 3, QStringLiteral("005")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::nextDocumentNumber(c.series, c.number, c.digits), c.expected) << c.expected.toStdString();

    // The field rules of every kind recompute the number on a change of any of the three fields.
    kvtest::ProgramFolderFixture program;
    db::Table& isyeri = program.data().isyeri();
    ASSERT_TRUE(core::locateActiveCompany(program.data()));
    isyeri.edit();
    // Nothing is posted inside the loop: the number has to follow each assignment within the edit
    // buffer. With the digits unset 123 is appended as it is, setting nine pads it to 000000123,
    // and clearing the digits takes the padding away again.
    for (const QString& kind : core::eDocumentKinds()) {
        SCOPED_TRACE(kind.toStdString());
        isyeri.fieldByName(kind + QStringLiteral("_SERI_YIL")).setAsString(QStringLiteral("ABC2024"));
        isyeri.fieldByName(kind + QStringLiteral("_SIRANO")).setAsFloat(123);
        EXPECT_EQ(isyeri.fieldByName(kind + QStringLiteral("_VERILECEKNO")).asString(), QStringLiteral("ABC2024123"));
        isyeri.fieldByName(kind + QStringLiteral("_BASAMAK")).setAsInteger(9);
        EXPECT_EQ(isyeri.fieldByName(kind + QStringLiteral("_VERILECEKNO")).asString(),
                  QStringLiteral("ABC2024000000123"));
        isyeri.fieldByName(kind + QStringLiteral("_BASAMAK")).clear();
        EXPECT_EQ(isyeri.fieldByName(kind + QStringLiteral("_VERILECEKNO")).asString(), QStringLiteral("ABC2024123"));
    }
    kvtest::ScriptedMessagesScope boxes;
    isyeri.post();
}

TEST(CompanyRules, EDocumentDefaultsLeaveTheCredentialsEmptyAndAreWrittenOnce)
{
    kvtest::ProgramFolderFixture program;
    db::Table& isyeri = program.data().isyeri();
    ASSERT_TRUE(core::locateActiveCompany(program.data()));
    ASSERT_TRUE(core::eDocumentDefaultsDue(isyeri));
    isyeri.edit();
    // The year is passed in, so the expected numbers below do not depend on the clock.
    core::writeEDocumentDefaults(isyeri, 2026);
    kvtest::ScriptedMessagesScope boxes;
    isyeri.post();
    for (const char* name : {"E_ENTEGRATOR_KODU", "E_ENTEGRATOR_KULLANICI_AD", "E_MMS"})
        EXPECT_TRUE(field(isyeri, name).asString().isEmpty()) << name;
    // Series "---2026" followed by number 1 padded to nine digits.
    EXPECT_EQ(field(isyeri, "E_FATURA_VERILECEKNO").asString(), QStringLiteral("---2026000000001"));
    EXPECT_EQ(field(isyeri, "E_ARSIV_INT_VERILECEKNO").asString(), QStringLiteral("---2026000000001"));
    EXPECT_EQ(field(isyeri, "E_FATURA_PROFILI").asString(), QStringLiteral("TEMELFATURA"));
    EXPECT_EQ(field(isyeri, "E_ARSIV_PROFILI").asString(), QStringLiteral("EARSIVFATURA"));
    EXPECT_EQ(field(isyeri, "E_ARSIV_TIP_KODU").asString(), QStringLiteral("SATIS"));
    EXPECT_TRUE(field(isyeri, "E_IRSALIYE_SERI_YIL").asString().isEmpty());
    // Written once: a series the user changed later stays.
    EXPECT_FALSE(core::eDocumentDefaultsDue(isyeri));
}

TEST(CompanyRules, TheIntegratorPasswordLivesInTheSecretStoreNeverInTheTable)
{
    kvtest::ProgramFolderFixture program;
    SecretFile secrets;
    kvtest::ScriptedMessagesScope boxes;
    db::Table& isyeri = program.data().isyeri();
    ASSERT_TRUE(core::locateActiveCompany(program.data()));

    // A typed password goes to the store when the row is saved; the column stays empty.
    isyeri.edit();
    // Staging just holds the password; the post writes it to the store under the row's KODU.
    core::stageIntegratorPassword(QStringLiteral("gizli-1"));
    // The column is given the clear text as well, to prove that the post empties it before the row
    // is stored.
    field(isyeri, "E_MMS").setAsString(QStringLiteral("gizli-1"));
    isyeri.post();
    EXPECT_EQ(secrets.read(QStringLiteral("FIRMA1")), QStringLiteral("gizli-1"));
    db::Query stored(program.rootDatabase(), QStringLiteral("SELECT E_MMS FROM isyeri WHERE KODU = ?"));
    stored.addBindValue(QStringLiteral("FIRMA1"));
    stored.open();
    EXPECT_TRUE(stored.fieldByName(QStringLiteral("E_MMS")).asString().isEmpty());
    // Closed so that the open further down runs the query anew with the same bound code and sees
    // the later state.
    stored.close();
    EXPECT_EQ(core::integratorPassword(isyeri), QStringLiteral("gizli-1"));

    // A clear password an older release left in the table moves into the store on the first read.
    db::Query legacy(program.rootDatabase(), QStringLiteral("UPDATE isyeri SET E_MMS = ? WHERE KODU = ?"));
    legacy.addBindValue(QStringLiteral("eski-parola"));
    legacy.addBindValue(QStringLiteral("FIRMA1"));
    legacy.exec();
    // The table does not know of the direct update, so the row is read again before the password
    // is asked for.
    isyeri.refresh();
    ASSERT_EQ(field(isyeri, "E_MMS").asString(), QStringLiteral("eski-parola"));
    // This read also writes: it returns the column's text, puts it in the store in place of
    // "gizli-1" and empties the column.
    EXPECT_EQ(core::integratorPassword(isyeri), QStringLiteral("eski-parola"));
    EXPECT_EQ(secrets.read(QStringLiteral("FIRMA1")), QStringLiteral("eski-parola"));
    EXPECT_TRUE(field(isyeri, "E_MMS").asString().isEmpty());
    // The move has to finish its own edit, so that a caller who merely reads the password does not
    // find the table left in Edit.
    EXPECT_EQ(isyeri.state(), db::DataSetState::Browse);
    // A fresh run of the query shows that the emptied column reached the database and not just the
    // table's buffer.
    stored.open();
    EXPECT_TRUE(stored.fieldByName(QStringLiteral("E_MMS")).asString().isEmpty());
}

TEST(CompanyRules, WithoutASecretStoreATypedPasswordKeepsTheRowInEdit)
{
    kvtest::ProgramFolderFixture program;
    // An empty accessor stands for having no store. The post then has nowhere to put the staged
    // password and must fail with a warning instead of dropping it or leaving it in the table.
    core::setIntegratorSecretStore({});
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı"), .icon = ui::Icon::Warning});
    db::Table& isyeri = program.data().isyeri();
    ASSERT_TRUE(core::locateActiveCompany(program.data()));
    isyeri.edit();
    core::stageIntegratorPassword(QStringLiteral("gizli"));
    EXPECT_THROW(isyeri.post(), db::Abort);
    EXPECT_EQ(isyeri.state(), db::DataSetState::Edit);
    isyeri.cancel();
    // The staged password is held outside the row, so cancelling must discard it too; left behind,
    // it could be saved with the next company posted.
    EXPECT_FALSE(core::integratorPasswordStaged());
}

TEST(CompanyRules, ClearingTheActiveCompany)
{
    kvtest::ProgramFolderFixture program;
    // Called directly, with no company removed: it blanks the aktif row in place, and the count of
    // 1 below shows that the row itself survives.
    core::aktif_isyerini_temizle(program.data());
    db::Table& aktif = program.data().aktif();
    EXPECT_EQ(aktif.recordCount(), 1);
    EXPECT_EQ(field(aktif, "AKTIFISYERINO").asFloat(), 0);
    EXPECT_TRUE(field(aktif, "KODU").asString().isEmpty());
    EXPECT_TRUE(field(aktif, "ADI").asString().isEmpty());
}

TEST(CompanyRules, SeedingAddsRowsOnlyToEmptyTables)
{
    kvtest::ProgramFolderFixture program;
    db::Table& units = program.data().s_birim();
    units.open();
    // One row of the user's own is enough to make the table count as filled, so the default units
    // are not added beside PALET.
    units.append();
    field(units, "ADI").setAsString(QStringLiteral("PALET"));
    units.post();
    core::varsayilan_birimleri_ekle(program.data());
    EXPECT_EQ(units.recordCount(), 1);
    EXPECT_TRUE(units.isActive()); // an open table stays open

    // A closed table is opened for the seeding and closed again.
    db::Table& groups = program.data().c_grup();
    // Closed explicitly so the seeding has to open the table itself. It must also restore that
    // state, which is why the test opens the table again before counting.
    groups.close();
    core::varsayilan_cari_gruplarini_ekle(program.data());
    EXPECT_FALSE(groups.isActive());
    groups.open();
    EXPECT_EQ(groups.recordCount(), 3);
    // The count alone would not show which rows were added, so the name in the first one is
    // checked too.
    groups.first();
    EXPECT_EQ(field(groups, "GRUPADI").asString(), QStringLiteral("MÜŞTERİ"));
}
