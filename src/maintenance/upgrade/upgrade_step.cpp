/*
 * Runs one upgrade step from its plan. runUpgradeStep first settles the hooks, the buffer flag and
 * the state words, then closes tables through the hooks and hands the plan to carryOut. One
 * carryOut picks folder and transaction, the other turns a single action into a schema change or
 * an UPDATE. Folders are committed one after another, so an error in a later folder leaves the
 * earlier ones upgraded.
 */
#include "maintenance/upgrade/upgrade_step.h"

#include <QDir>
#include <algorithm>

#include "db/database.h"
#include "db/errors.h"
#include "db/query.h"
#include "db/transaction.h"
#include "maintenance/upgrade/schema_change.h"
#include "maintenance/upgrade/upgrade_plan.h"

namespace maintenance {

namespace {

UpgradeTableHooks& installedHooks()
{
    // Made on the first call, so hooks can be installed at any point of the program's start.
    static UpgradeTableHooks hooks;
    return hooks;
}

using upgrade::Action;
using upgrade::Target;

QString folderOf(Target target, const UpgradeFolders& folders)
{
    switch (target) {
    case Target::Company: return folders.companyFolder;
    case Target::DataRoot: return folders.dataRoot;
    case Target::Template: return folders.templateFolder;
    }
    return {};
}

// The state codes in the order their words are written, with the default word each row holds.
struct StateCode {
    int key;
    const char* defaultWord;
};
constexpr StateCode kStateCodes[] = {
    {1, "Açık"},   {2, "Kapalı"}, {3, "Teklif"}, {4, "Sipariş"},
    {5, "Taksit"}, {6, "İptal"},  {7, "İade"},   {66, "Tamamlandı"},
};

void exec(db::Database& database, const QString& sql, const QVariantList& values)
{
    db::Query query(database, sql);
    for (const QVariant& value : values)
        query.addBindValue(value);
    query.exec();
}

// Rows still holding a default word take the configured word of its code and the code itself. An
// older misspelling of the order word is mended first. A code whose word the settings file lacks
// keeps the row's word (the code is still written), so that no row loses its state.
void writeStateWords(db::Database& database, const QString& table, const core::StateWords& words)
{
    using upgrade::quoted;
    const QString t = quoted(table);
    // This has to run before the loop: a row still holding the misspelled word matches no default
    // word and would get no code.
    exec(database, QStringLiteral("UPDATE %1 SET \"HESAP\" = ? WHERE \"HESAP\" = ?").arg(t),
         {QStringLiteral("Sipariş"), QStringLiteral("Spariş")});
    const QString sql = QStringLiteral("UPDATE %1 SET \"HESAP\" = ?, \"HESAP_PRM\" = ? WHERE \"HESAP\" = ?").arg(t);
    for (const StateCode& code : kStateCodes) {
        const QString defaultWord = QString::fromUtf8(code.defaultWord);
        const QString configured = words.word(code.key);
        // Word and code change in one UPDATE. With "Open" configured for key 1, a row holding
        // "Açık" ends with "Open" and the text "1"; with nothing configured it keeps "Açık" and
        // still gets "1".
        exec(database, sql, {configured.isEmpty() ? defaultWord : configured, QString::number(code.key), defaultWord});
    }
}

// Every line of a document whose state code is set takes that code.
void fillStateCodes(db::Database& database, const Action& action)
{
    using upgrade::quoted;
    const QString lines = quoted(action.table);
    const QString header = quoted(action.headerTable);
    const QString link = quoted(action.linkColumn);
    const QString key = quoted(action.headerKey);
    const QString code = quoted(QStringLiteral("HESAP_PRM"));
    // The five names are filled in by one arg() call, so a name containing %2 is not expanded
    // again. Without the WHERE clause, lines whose document is missing or has no code would lose
    // their own code to NULL or an empty text. If document 12 has code 4, the lines linked to 12
    // take 4.
    exec(database,
         QStringLiteral("UPDATE %1 SET %3 = (SELECT h.%3 FROM %2 AS h WHERE h.%5 = %1.%4) "
                        "WHERE %4 IN (SELECT %5 FROM %2 WHERE %3 IS NOT NULL AND %3 <> '')")
             .arg(lines, header, code, link, key),
         {});
}

void carryOut(db::Database& database, const Action& action, const core::StateWords& words)
{
    switch (action.kind) {
    case Action::Kind::AddColumns: upgrade::addMissingColumns(database, action.table, action.columns); return;
    case Action::Kind::DropColumn: upgrade::dropObsoleteColumn(database, action.table, action.column); return;
    case Action::Kind::Widen: upgrade::widenColumn(database, action.table, action.column, action.width); return;
    case Action::Kind::RebuildIndex: upgrade::rebuildIndex(database, action.table, action.index); return;
    case Action::Kind::WriteStateWords: writeStateWords(database, action.table, words); return;
    case Action::Kind::FillStateCodes: fillStateCodes(database, action); return;
    }
}

// Runs the actions in order; the actions on one folder that follow each other share one
// transaction, committed before the next folder's begin.
void carryOut(const upgrade::Plan& plan, const UpgradeFolders& folders, bool buffersRenewed,
              const core::StateWords& words)
{
    std::size_t i = 0;
    const auto& actions = plan.actions;
    // The inner loop advances the same index and takes at least the action that set the target, so
    // the outer loop ends. Targets Company, Company, DataRoot, Company give three transactions:
    // the plan's order wins over grouping.
    while (i < actions.size()) {
        const Target target = actions[i].target;
        const QString folder = folderOf(target, folders);
        if (folder.isEmpty())
            throw db::Error(QStringLiteral("The upgrade needs a folder that is not set"));
        // Declared before the transaction, so that an exception destroys the transaction first,
        // while the database is still open.
        db::Database database = db::Database::open(folder);
        db::Transaction transaction(database);
        for (; i < actions.size() && actions[i].target == target; ++i) {
            if (actions[i].bufferTable && buffersRenewed)
                continue;
            carryOut(database, actions[i], words);
        }
        transaction.commit();
    }
}

bool needsStateWords(const upgrade::Plan& plan)
{
    return std::any_of(plan.actions.begin(), plan.actions.end(),
                       [](const Action& a) { return a.kind == Action::Kind::WriteStateWords; });
}

} // namespace

void setUpgradeTableHooks(UpgradeTableHooks hooks)
{
    installedHooks() = std::move(hooks);
}

const UpgradeTableHooks& upgradeTableHooks()
{
    return installedHooks();
}

void runUpgradeStep(UpgradeStep step, const UpgradeFolders& folders)
{
    runUpgradeStep(step, folders, UpgradeOptions{});
}

void runUpgradeStep(UpgradeStep step, const UpgradeFolders& folders, const UpgradeOptions& options)
{
    const upgrade::Plan plan = upgrade::upgradePlan(step);
    const bool buffersRenewed =
        options.bufferTablesRenewed.value_or(platform::appState().flag(tampon_tablolar_yenilendi));
    // Hooks given in the options replace the installed ones as a whole: a member left empty there
    // is skipped, not looked up among the installed ones.
    const UpgradeTableHooks& hooks = options.tableHooks ? *options.tableHooks : installedHooks();
    core::StateWords words;
    // Read only for a plan that writes words, and before anything is closed, so a failure here
    // leaves the views as they are.
    if (needsStateWords(plan))
        words = options.stateWords ? *options.stateWords : core::readStateWords(folders.dataRoot);

    if (plan.noticeBefore)
        ui::messages().show(*plan.noticeBefore);
    if (!plan.dataSetsToClose.isEmpty() && hooks.closeDataSets)
        hooks.closeDataSets(plan.dataSetsToClose);
    if (plan.closeAllFirst && hooks.closeAllTables)
        hooks.closeAllTables();
    carryOut(plan, folders, buffersRenewed, words);
    // An exception from carryOut passes over the reopening and the second notice, so both mean
    // that every folder was committed.
    if (plan.reopenAllAfter && hooks.reopenAllTables)
        hooks.reopenAllTables();
    if (plan.noticeAfter)
        ui::messages().show(*plan.noticeAfter);
}

} // namespace maintenance
