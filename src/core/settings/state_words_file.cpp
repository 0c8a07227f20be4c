/*
 * Brings the state words from the file in the data root into the running program. They are read,
 * published as the shared words of the run, and then used to check the sales and purchase defaults
 * of `dty_ayar`. A default that fails is cleared and posted before the user is told to choose
 * again.
 */
#include "core/settings/state_words_file.h"

#include "core/data/data_modules.h"
#include "core/data/program_folders.h"
#include "core/settings/invoice_side_defaults.h"
#include "core/settings/settings_globals.h"
#include "core/settings/state_words.h"
#include "core/settings/state_words_global.h"
#include "db/table.h"
#include "ui/messages.h"

namespace core {

namespace {

// A default state word that is not in the list is cleared, `dty_ayar` posted and the user told.
void clearStaleDefaultWord(db::Table& defaults, const char* fieldName, const QStringList& words, const QString& message)
{
    // With `dty_ayar` closed or empty the check is skipped silently, so the table has to be open
    // before the words are read.
    if (!defaults.isActive() || defaults.isEmpty())
        return;
    db::Field& field = defaults.fieldByName(QString::fromLatin1(fieldName));
    const QString word = field.asString();
    // The match is exact, case included, and covers keys 1 to 7 only: a default of "Tamamlandı"
    // (key 66) is cleared unless one of those seven has the same text.
    if (word.isEmpty() || words.contains(word))
        return;
    defaults.edit();
    field.clear();
    defaults.post();
    ui::messages().plain(message);
}

} // namespace

void fatstate_ini_yaz()
{
    writeDefaultStateWordsFile(programFolders().data_klasoru);
}

void fatstate_ini_oku(TData& data)
{
    const StateWords words = readStateWords(programFolders().data_klasoru);
    setHesapKelimeleri(words);
    const QStringList combo = words.comboWords();
    db::Table& defaults = data.dty_ayar();
    clearStaleDefaultWord(defaults, invoice_default_fields::kSalesState, combo,
                          QStringLiteral("İşyeri Ayarları > Fatura Ayarları > Varsayılan Ayarlarda> Satış "
                                         "Faturası, Hesap alanı seçimini yapmalısınız."));
    clearStaleDefaultWord(defaults, invoice_default_fields::kPurchaseState, combo,
                          QStringLiteral("İşyeri Ayarları > Fatura Ayarları > Varsayılan Ayarlarda> Alış "
                                         "Faturası, Hesap alanı seçimini yapmalısınız."));
}

void fatstate_ini_oku()
{
    fatstate_ini_oku(Data());
}

} // namespace core
