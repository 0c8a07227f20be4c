/*
 * Supplies texts for report choice lists, either the distinct values of a table column or the
 * state words for given keys, and turns a typed text back into such a word.
 */
#include "invoices/forms/report_lists.h"

#include "core/settings/state_words_global.h"
#include "db/database.h"
#include "db/query.h"
#include "db/sql_names.h"
#include "db/table.h"
#include "invoices/state_words.h"

namespace invoices {

QStringList columnTexts(db::Table& table, const char* column)
{
    QStringList texts;
    db::Query q(table.database(),
                QStringLiteral("SELECT DISTINCT %1 FROM %2 ORDER BY 1 COLLATE TR")
                    .arg(db::quotedName(QLatin1String(column)), db::quotedTableName(table)));
    q.open();
    // DISTINCT still returns an empty text as a value of its own, so it is dropped here.
    for (q.first(); !q.eof(); q.next())
        if (!q.field(0).asString().isEmpty())
            texts << q.field(0).asString();
    q.close();
    return texts;
}

QStringList stateWordsOf(std::initializer_list<int> keys)
{
    const core::StateWords& words = core::hesap_kelimeleri();
    QStringList list;
    for (int key : keys)
        list << words.word(key);
    return list;
}

// Returns the stored word rather than the typed text; the first matching key wins, and no match
// gives an empty string.
QString matchStateWord(const QString& typed, std::initializer_list<int> keys)
{
    if (typed.isEmpty())
        return {};
    const core::StateWords& words = core::hesap_kelimeleri();
    for (int key : keys)
        if (isStateWord(typed, key, words))
            return words.word(key);
    return {};
}

} // namespace invoices
