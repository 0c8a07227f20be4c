/*
 * Checks that the upgrade steps turn old folders into the tables of the current catalogue, and
 * that their plans, notices, failures and table hooks keep to fixed rules. Tests that run a step
 * take its old tables from oldTablesFor, create them through OldFolders and then call
 * runUpgradeStep. expectCurrent compares a result with the catalogue and reads the old row back.
 * Because the old tables are themselves derived from the plan, hand-written lists of tables and
 * columns check the plan on its own. Where a step shows notices, their answers must be queued
 * before it runs.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "../support/scripted_messages_scope.h"
#include "core/catalogue/catalogue.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/table.h"
#include "maintenance/upgrade/upgrade_plan.h"
#include "maintenance/upgrade/upgrade_step.h"
#include "upgrade_fixture.h"

using maintenance::UpgradeStep;
using upgradetest::OldFolders;
using upgradetest::OldTable;

namespace {

// Buffers count as not renewed unless the caller says otherwise, so a step normally has to change
// the buffer tables too. The default state words are set here, and a test that watches the hooks
// replaces them afterwards.
maintenance::UpgradeOptions quietOptions(bool buffersRenewed = false)
{
    maintenance::UpgradeOptions options;
    options.bufferTablesRenewed = buffersRenewed;
    options.stateWords = core::defaultStateWords();
    options.tableHooks = maintenance::UpgradeTableHooks{};
    return options;
}

// Queues the notices a step shows, answered with OK.
void expectNotices(kvtest::ScriptedMessagesScope& boxes, UpgradeStep step)
{
    const auto plan = maintenance::upgrade::upgradePlan(step);
    // The notice shown before the work is queued ahead of the one shown after it. Either may be
    // absent, and a step with neither queues nothing.
    for (const auto& notice : {plan.noticeBefore, plan.noticeAfter})
        if (notice)
            boxes->expectMessage(ui::Answer::Ok, {.title = notice->title, .text = notice->text, .icon = notice->icon});
}

// Reads the first row only, which is enough for tables with the one row that create writes. An
// empty table gives a null value.
QVariant valueOf(db::Database& database, const QString& table, const QString& column)
{
    db::Query query(database, QStringLiteral("SELECT \"%1\" FROM \"%2\"").arg(column, table));
    query.open();
    return query.isEmpty() ? QVariant() : query.field(0).value();
}

// Lower case and sorting make the list comparable as a set, since neither the case nor the order
// of index names matters.
QStringList indexNames(const db::Database& database, const QString& table)
{
    QStringList names;
    for (const db::IndexDef& index : database.indexes(table))
        names << index.name.toLower();
    names.sort();
    return names;
}

// Uses the same form as indexNames so that the two lists can be compared directly. The table has
// to be in the catalogue, as the result of the lookup is dereferenced.
QStringList catalogueIndexNames(const QString& table)
{
    QStringList names;
    for (const db::IndexDef& index : core::catalogue::findTable(table)->indexes)
        names << index.name.toLower();
    names.sort();
    return names;
}

// The table is the current one: the same columns with the same types and widths (their order
// aside), every current index, its old row kept, and a view with every current field opens.
void expectCurrent(OldFolders& folders, const OldTable& old)
{
    SCOPED_TRACE(old.table.toStdString());
    db::Database& database = folders.database(old.target);
    const db::TableDef& current = *core::catalogue::findTable(old.table);
    // Sorted, because added and widened columns stand at the end of an upgraded table, while the
    // catalogue may have them further up.
    EXPECT_EQ(upgradetest::sortedColumns(database.columns(old.table)), upgradetest::sortedColumns(current.columns));
    EXPECT_EQ(indexNames(database, old.table), catalogueIndexNames(old.table));

    db::Table view(database, old.table, old.table);
    std::vector<db::FieldDef> fields;
    // The view asks for the current columns by name, so opening it fails if one cannot be read, as
    // it would for a program that uses the table.
    for (const db::ColumnDef& column : current.columns)
        fields.push_back(db::FieldDef::data(column.name));
    view.setFieldDefs(fields);
    // A failed assertion leaves this function, so the checks below never read from a view that is
    // not open. The calling test goes on with its next table.
    ASSERT_NO_THROW(view.open());
    // create writes exactly one row for each old table, so another count means a row was lost or
    // doubled.
    ASSERT_EQ(view.recordCount(), 1);
    if (const QString marker = OldFolders::markerColumn(old); !marker.isEmpty()) {
        EXPECT_EQ(view.fieldByName(marker).asString(), OldFolders::marker());
    }
    // The value fills the old width of 10, so a text cut or blanked while widening shows here.
    for (const auto& [column, width] : old.narrower)
        EXPECT_EQ(view.fieldByName(column).asString(), OldFolders::narrowValue()) << column.toStdString();
    view.close();
}

// halfDone goes to oldTablesFor as alreadyAdded, so it decides how much of the step's work is
// already in the folder before the first run.
struct StepCase {
    UpgradeStep step;
    bool halfDone;
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << maintenance::upgradeStepName(c.step).toStdString() << (c.halfDone ? " (half done)" : "");
}

// The suffix keeps the two cases of one step apart, as GoogleTest needs unique names. Those names
// may hold only letters, digits and underscores, which rules out the spaces and brackets that
// PrintTo uses.
std::string caseName(const testing::TestParamInfo<StepCase>& info)
{
    return maintenance::upgradeStepName(info.param.step).toStdString() + (info.param.halfDone ? "_half_done" : "");
}

std::vector<StepCase> allCases()
{
    std::vector<StepCase> cases;
    for (UpgradeStep step : maintenance::allUpgradeSteps()) {
        cases.push_back({step, false});
        const auto actions = maintenance::upgrade::upgradePlan(step).actions;
        // A half-done case makes sense only where a set has at least two columns. With one column
        // the half is 1 / 2 = 0, so the table would be the same as in the plain case.
        const bool addsSeveral = std::any_of(actions.begin(), actions.end(), [](const auto& a) {
            return a.kind == maintenance::upgrade::Action::Kind::AddColumns && a.columns.size() > 1;
        });
        if (addsSeveral)
            cases.push_back({step, true});
    }
    return cases;
}

class EveryStep : public testing::TestWithParam<StepCase> { };

// An old folder lacking what the step adds (or, half-done, lacking the second half of every set)
// ends up with the current tables, data kept; run a second time the step changes nothing.
TEST_P(EveryStep, BringsAnOldFolderToTheCurrentTablesAndRunsAgainWithoutChange)
{
    const StepCase& c = GetParam();
    OldFolders folders;
    const std::vector<OldTable> old = upgradetest::oldTablesFor(c.step, c.halfDone);
    // Without any table the loops below would check nothing and the test would pass.
    ASSERT_FALSE(old.empty());
    for (const OldTable& table : old)
        folders.create(table);

    kvtest::ScriptedMessagesScope boxes;
    // Queued twice, once for each of the two runs, as the second run shows the notices again
    // although it has nothing left to change.
    expectNotices(boxes, c.step);
    expectNotices(boxes, c.step);
    ASSERT_NO_THROW(maintenance::runUpgradeStep(c.step, folders.folders(), quietOptions()));
    for (const OldTable& table : old)
        expectCurrent(folders, table);

    // Not sorted here: the second run must not even move a column. Widening a column that is
    // already wide enough would put it at the end again, and only the order would tell.
    std::vector<QStringList> before;
    for (const OldTable& table : old)
        before.push_back(upgradetest::describeColumns(folders.database(table.target).columns(table.table)));
    ASSERT_NO_THROW(maintenance::runUpgradeStep(c.step, folders.folders(), quietOptions()));
    for (std::size_t i = 0; i < old.size(); ++i) {
        EXPECT_EQ(upgradetest::describeColumns(folders.database(old[i].target).columns(old[i].table)), before[i]);
        expectCurrent(folders, old[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, EveryStep, testing::ValuesIn(allCases()), caseName);

// The tables each step works on, as its statements name them.
TEST(UpgradeSteps, WorkOnTheTablesTheirStatementsName)
{
    using upgradetest::Target;
    // The tables stand in the order in which the plan first mentions them, so the lists fix that
    // order too. f_tmp appears twice under FTmp307 because the company folder and the template
    // folder count as different tables.
    const std::vector<std::pair<UpgradeStep, QStringList>> expected{
        {UpgradeStep::CHrkt305, {"company:c_hrkt"}},
        {UpgradeStep::Stok305, {"company:stok"}},
        {UpgradeStep::SHrkt305, {"company:s_hrkt"}},
        {UpgradeStep::ShBky305, {"company:sh_bky"}},
        {UpgradeStep::Fatura305, {"company:fatura", "company:f_hrkt"}},
        {UpgradeStep::UHrkt305, {"company:u_hrkt"}},
        {UpgradeStep::Uretim305, {"company:uretim"}},
        {UpgradeStep::Uretim309, {"company:uretim"}},
        {UpgradeStep::Uretim309_2, {"company:uretim"}},
        {UpgradeStep::Uretim309_3, {"company:uretim"}},
        {UpgradeStep::UrPlan305, {"company:u_plani"}},
        {UpgradeStep::FTmp307, {"company:f_tmp", "template:f_tmp"}},
        {UpgradeStep::Fatura307, {"company:fatura"}},
        {UpgradeStep::EIslemler1_309,
         {"root:isyeri", "company:cari", "company:f_hrkt", "company:fatura", "company:s_hrkt", "company:c_hrkt",
          "company:fh_tmp", "company:f_tmp"}},
        {UpgradeStep::EIslemCalIsyeri1_309,
         {"company:cari", "company:f_hrkt", "company:fatura", "company:s_hrkt", "company:c_hrkt", "company:fh_tmp",
          "company:f_tmp"}},
        {UpgradeStep::HesapAlaniniGuncelle, {"company:fatura", "company:f_tmp", "company:uretim", "company:u_tmp"}},
        {UpgradeStep::HesapPrmAlanlariniEkle,
         {"company:f_hrkt", "company:u_hrkt", "company:uh_tmp", "company:fh_tmp", "company:fatura", "company:uretim"}},
        {UpgradeStep::NameIndexes,
         {"company:c_grup", "company:s_grup", "company:s_birim", "company:s_tur", "company:f_grup", "company:u_grup",
          "company:t_grup"}},
        {UpgradeStep::StokCinsi80,
         {"company:stok", "company:s_hrkt", "company:f_hrkt", "company:fh_tmp", "company:uretim", "company:u_tmp",
          "company:u_hrkt", "company:uh_tmp", "company:u_plani"}},
        {UpgradeStep::TicUnv100, {"company:fatura", "company:f_tmp", "company:cari", "company:c_hrkt"}},
        {UpgradeStep::StockIndexes,
         {"company:s_hrkt", "company:s_barkod", "company:c_hrkt", "company:f_hrkt", "company:t_hrkt",
          "company:u_hrkt"}},
    };
    // A new step without an entry in the list fails here instead of going unchecked.
    ASSERT_EQ(expected.size(), maintenance::allUpgradeSteps().size());
    for (const auto& [step, tables] : expected) {
        QStringList actual;
        for (const OldTable& old : upgradetest::oldTablesFor(step)) {
            const char* where = old.target == Target::Company ? "company:"
                : old.target == Target::DataRoot              ? "root:"
                                                              : "template:";
            actual << QString::fromLatin1(where) + old.table;
        }
        EXPECT_EQ(actual, tables) << maintenance::upgradeStepName(step).toStdString();
    }
}

// Columns are added in the order of the statements, so they stand at the end of the table in that
// order; the first and last column of every set are those the statements give.
TEST(UpgradeSteps, AddColumnsInStatementOrderAtTheEnd)
{
    OldFolders folders;
    const auto old = upgradetest::oldTablesFor(UpgradeStep::Uretim309);
    // This step works on uretim alone, so the first old table is the whole set.
    folders.create(old.front());
    maintenance::runUpgradeStep(UpgradeStep::Uretim309, folders.folders(), quietOptions());
    const auto columns = folders.database(upgradetest::Target::Company).columns(QStringLiteral("uretim"));
    QStringList last;
    // Takes the last ten columns in table order. They match the ten expected names only if the
    // step added them one after another, with nothing placed behind them.
    for (std::size_t i = columns.size() - 10; i < columns.size(); ++i)
        last << columns[i].name;
    EXPECT_EQ(last,
              (QStringList{"FASON_URETIM", "MALIYETE_ISCILIK_DAHIL", "FASONCU_HESAP_DVZ", "KPB_ISCILIK_FIYAT",
                           "DVZ_ISCILIK_FIYAT", "KPB_ISCILIK_TUTAR", "DVZ_ISCILIK_TUTAR", "FASONCU_AUTO_NO",
                           "FASONCU_TIC_UNVAN", "FASONCU_CARI_GRUBU"}));

    using namespace maintenance::upgrade;
    // Size, first name and last name together show a column lost from or added to a set. They do
    // not show two columns changed round in the middle.
    const std::vector<std::tuple<const ColumnSet*, std::size_t, const char*, const char*>> sets{
        {&entryTypeColumns(), 17, "GIRIS_TURU", "LOGICAL55"},
        {&variantColumns(), 8, "MIKTAR_BRUT", "BIRIM2"},
        {&stockUnitColumns(), 6, "BIRIM2", "BIRIM2_KALAN_MIKTAR"},
        {&stockMovementColumns(), 7, "BIRIM2_MIKTARI", "BIRIM2"},
        {&balanceColumns(), 19, "MIKTAR_BRUT_GIREN", "BIRIM2_KALAN_MIKTAR"},
        {&accountEdocColumns(), 37, "E_ULKE", "SMS_LISTEDEN_CIKIS_TARIHI"},
        {&lineEdocColumns(), 17, "E_BIRIM_KOD", "ISK_4"},
        {&headerEdocColumns(), 58, "E_LOKALID", "E_IRTIBAT_TEL"},
        {&companyEdocColumns(), 157, "E_FATURA_KULLAN", "SMS_BOOL_3"},
    };
    for (const auto& [set, size, first, lastName] : sets) {
        // Stops before front and back are read, so a set that turned out empty is never accessed.
        ASSERT_EQ(set->size(), size) << first;
        EXPECT_EQ(set->front().name, QLatin1String(first));
        EXPECT_EQ(set->back().name, QLatin1String(lastName));
    }
}

// The current catalogue holds every column the statements add, with the statements' types and
// widths; where it differs, it decides (and the difference is known).
TEST(UpgradeSteps, CatalogueHoldsTheColumnsTheStatementsAdd)
{
    using maintenance::upgrade::Action;
    // The plan adds this column, but the catalogue's uh_tmp does not have it. expectCurrent
    // compares with the catalogue, so a step that left the column in uh_tmp would fail there.
    const QStringList knownAbsent{"uh_tmp.HESAP_PRM"};
    QStringList absent, differing;
    for (UpgradeStep step : maintenance::allUpgradeSteps()) {
        for (const Action& action : maintenance::upgrade::upgradePlan(step).actions) {
            if (action.kind != Action::Kind::AddColumns)
                continue;
            const db::TableDef* table = core::catalogue::findTable(action.table);
            ASSERT_NE(table, nullptr) << action.table.toStdString();
            for (const db::ColumnDef& column : action.columns) {
                const QString name = action.table + QLatin1Char('.') + column.name;
                const db::ColumnDef* current = core::catalogue::findColumn(*table, column.name);
                if (!current) {
                    // Several steps or actions may add the same column, so a name is noted only
                    // once.
                    if (!absent.contains(name))
                        absent << name;
                    continue;
                }
                // A Number in the statements may be a Money or Bcd column in the catalogue, as
                // these hold numbers too. The reverse is not accepted: Money in a statement
                // against Number in the catalogue is listed as differing. Widths must be equal in
                // each case.
                const bool sameKind = current->type == column.type
                    || (column.type == db::FieldType::Number
                        && (current->type == db::FieldType::Money || current->type == db::FieldType::Bcd));
                if (!sameKind || current->size != column.size)
                    differing << name;
            }
        }
    }
    EXPECT_EQ(absent, knownAbsent);
    EXPECT_EQ(differing, QStringList{});
}

// A step that fails part of the way leaves the folder as it was: here the company e-document step
// reaches the header buffer, which this folder lacks, after changing the cards and the invoices.
TEST(UpgradeSteps, AFailingStepLeavesTheFolderAsItWas)
{
    OldFolders folders;
    // f_tmp comes last in this step's plan, so the other tables are there to be changed before the
    // step finds it missing. For the same reason back() gives exactly the left-out table further
    // down.
    for (const OldTable& old : upgradetest::oldTablesFor(UpgradeStep::EIslemCalIsyeri1_309))
        if (old.table != QLatin1String("f_tmp"))
            folders.create(old);
    db::Database& company = folders.database(upgradetest::Target::Company);
    const auto cariBefore = upgradetest::describeColumns(company.columns(QStringLiteral("cari")));
    const auto faturaBefore = upgradetest::describeColumns(company.columns(QStringLiteral("fatura")));

    EXPECT_THROW(maintenance::runUpgradeStep(UpgradeStep::EIslemCalIsyeri1_309, folders.folders(), quietOptions()),
                 db::Error);
    // Compared in table order, so a column that was added and removed again, or put back in
    // another place, would show.
    EXPECT_EQ(upgradetest::describeColumns(company.columns(QStringLiteral("cari"))), cariBefore);
    EXPECT_EQ(upgradetest::describeColumns(company.columns(QStringLiteral("fatura"))), faturaBefore);
    // The step drops MEMO2 from fatura. Reading the old text shows that the values came back too,
    // not just the column.
    EXPECT_EQ(valueOf(company, QStringLiteral("fatura"), QStringLiteral("MEMO2")).toString(),
              QStringLiteral("eski not"));

    // Once the buffer is there, the same step runs to its end.
    folders.create(upgradetest::oldTablesFor(UpgradeStep::EIslemCalIsyeri1_309).back());
    ASSERT_NO_THROW(maintenance::runUpgradeStep(UpgradeStep::EIslemCalIsyeri1_309, folders.folders(), quietOptions()));
    for (const OldTable& old : upgradetest::oldTablesFor(UpgradeStep::EIslemCalIsyeri1_309))
        expectCurrent(folders, old);
}

// The company-record step changes the data root first and keeps that change when the company part
// fails, as the company part is a step of its own that runs again.
TEST(UpgradeSteps, CompanyRecordColumnsStayWhenTheCompanyPartFails)
{
    OldFolders folders;
    const auto old = upgradetest::oldTablesFor(UpgradeStep::EIslemler1_309);
    folders.create(old.front()); // isyeri in the data root; no company tables
    // cari follows isyeri in the plan and does not exist in this folder, so the error comes after
    // the data root has been changed.
    EXPECT_THROW(maintenance::runUpgradeStep(UpgradeStep::EIslemler1_309, folders.folders(), quietOptions()),
                 db::Error);
    const auto columns = folders.database(upgradetest::Target::DataRoot).columns(QStringLiteral("isyeri"));
    EXPECT_EQ(upgradetest::sortedColumns(columns),
              upgradetest::sortedColumns(core::catalogue::findTable(QStringLiteral("isyeri"))->columns));
}

// While the buffer tables have just come from the template, the steps leave them alone.
TEST(UpgradeSteps, LeaveRenewedBufferTablesAlone)
{
    // Among the tables of these plans are both buffers and ordinary ones, so a run shows that the
    // first are left alone while the second are still upgraded.
    for (UpgradeStep step :
         {UpgradeStep::EIslemCalIsyeri1_309, UpgradeStep::HesapAlaniniGuncelle, UpgradeStep::HesapPrmAlanlariniEkle}) {
        SCOPED_TRACE(maintenance::upgradeStepName(step).toStdString());
        OldFolders folders;
        const auto old = upgradetest::oldTablesFor(step);
        for (const OldTable& table : old)
            folders.create(table);
        db::Database& company = folders.database(upgradetest::Target::Company);
        // Holds only the buffers that this step's old tables brought into the folder. The company
        // database does not have all four names for every step: the e-document step has no u_tmp
        // or uh_tmp.
        std::map<QString, QStringList> buffersBefore;
        for (const QString buffer : {"f_tmp", "fh_tmp", "u_tmp", "uh_tmp"})
            if (company.hasTable(buffer))
                buffersBefore[buffer] = upgradetest::describeColumns(company.columns(buffer));
        ASSERT_NO_THROW(maintenance::runUpgradeStep(step, folders.folders(), quietOptions(true)));
        for (const auto& [buffer, before] : buffersBefore) {
            const auto after = upgradetest::describeColumns(company.columns(buffer));
            // hesap_alanini_guncelle widens HESAP of every header table, buffers too; nothing else.
            QStringList a = after, b = before;
            // The colon ends the name, so only HESAP itself is taken out of both lists. HESAP_PRM
            // starts with "HESAP_" and stays in the comparison, so adding it to a renewed buffer
            // would be noticed.
            a.removeIf([](const QString& c) { return c.startsWith(QLatin1String("HESAP:")); });
            b.removeIf([](const QString& c) { return c.startsWith(QLatin1String("HESAP:")); });
            EXPECT_EQ(a, b) << buffer.toStdString();
        }
        // Buffers are skipped here because they were left old on purpose and would not match the
        // catalogue.
        for (const OldTable& table : old)
            if (!buffersBefore.count(table.table))
                expectCurrent(folders, table);
    }
}

// The steps that work with every table closed ask the data modules to close them first; the index
// and widening steps reopen them after.
TEST(UpgradeSteps, CloseAndReopenEveryTableWhereTheyMust)
{
    // views names the single views a step asks to have closed, joined with blanks. When it is
    // empty, no such call is expected.
    struct Case {
        UpgradeStep step;
        bool closes, reopens;
        QString views = {};
    };
    for (const Case& c :
         {Case{UpgradeStep::CHrkt305, false, false, "c_hrkt c_hrkt_2 c_hrkt_3 c_hrkt_4"},
          Case{UpgradeStep::Uretim309_3, false, false, "uretim u_hrkt u_tmp uh_tmp fatura"},
          Case{UpgradeStep::UrPlan305, false, false, "ur_plan ur_plan_mirror"},
          Case{UpgradeStep::HesapAlaniniGuncelle, true, false}, Case{UpgradeStep::HesapPrmAlanlariniEkle, true, false},
          Case{UpgradeStep::NameIndexes, true, true}, Case{UpgradeStep::StokCinsi80, true, true},
          Case{UpgradeStep::TicUnv100, true, true}, Case{UpgradeStep::StockIndexes, true, true}}) {
        SCOPED_TRACE(maintenance::upgradeStepName(c.step).toStdString());
        OldFolders folders;
        for (const OldTable& table : upgradetest::oldTablesFor(c.step))
            folders.create(table);
        QStringList calls;
        maintenance::UpgradeOptions options = quietOptions();
        // The three hooks stand for closing every table, reopening them and closing the named
        // views. They write to one list, so the order of the calls is checked along with their
        // number.
        options.tableHooks = maintenance::UpgradeTableHooks{
            [&calls] { calls << "close"; }, [&calls] { calls << "reopen"; },
            [&calls](const QStringList& views) { calls << "close " + views.join(QLatin1Char(' ')); }};
        kvtest::ScriptedMessagesScope boxes;
        expectNotices(boxes, c.step);
        maintenance::runUpgradeStep(c.step, folders.folders(), options);
        // Named views come first, then the general closing, then the reopening. CHrkt305 gives the
        // single entry "close c_hrkt c_hrkt_2 c_hrkt_3 c_hrkt_4", while NameIndexes gives "close"
        // and "reopen".
        QStringList expected;
        if (!c.views.isEmpty())
            expected << "close " + c.views;
        if (c.closes)
            expected << "close";
        if (c.reopens)
            expected << "reopen";
        EXPECT_EQ(calls, expected);
    }
}

// The notice is written out here instead of being taken from the plan as expectNotices does, so a
// change to its title, text or icon in the plan makes this test fail.
TEST(UpgradeSteps, NameIndexStepWarnsFirst)
{
    OldFolders folders;
    for (const OldTable& table : upgradetest::oldTablesFor(UpgradeStep::NameIndexes))
        folders.create(table);
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = QStringLiteral("Yeni İndexler Oluşturulacak"),
                          .text = QStringLiteral("Grup ve Türler ada göre indexlenecek.\r\r Lütfen bu esnada PROGRAMA "
                                                 "KESİNLİKLE MÜDAHALE ETMEYİNİZ."),
                          .icon = ui::Icon::Warning});
    maintenance::runUpgradeStep(UpgradeStep::NameIndexes, folders.folders(), quietOptions());
    db::Table groups(folders.database(upgradetest::Target::Company), QStringLiteral("s_grup"),
                     QStringLiteral("s_grup"));
    // Opening the table sorted by this index shows that the step made it under the name callers
    // use and that it can be worked with.
    groups.setIndexName(QStringLiteral("i_sgrup_adi"));
    EXPECT_NO_THROW(groups.open());
}

} // namespace
