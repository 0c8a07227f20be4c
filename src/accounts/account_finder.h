#pragma once

// The rules of the account finder over the view cari_2: the search criteria and their indexes,
// the key-search positioning, the confirmation of a choice and the record filter of cari_2 (the
// finder's "contains" search and the phone book's number search).

#include <QString>
#include <QStringList>

namespace core {
class TData;
}
namespace db {
class Table;
}

namespace accounts {

// The finder's criteria in the order of C_BUL_DEFAULTINDEXI: caption, index of cari.DB, key field.
struct FinderCriterion {
    const char* caption;
    const char* index;
    const char* field;
};
inline constexpr FinderCriterion kFinderCriteria[] = {
    {"Cari  Kodu", "i_carikodu", "CARIKODU"},   {"Adı", "i_adi", "ADI"},       {"Soyadı", "i_soyadi", "SOYADI"},
    {"Tic.Ünvanı", "i_ticunv", "TICARIUNVANI"}, {"Grubu", "i_grubu", "GRUBU"},
};
QStringList finderCriterionCaptions();

// Switches cari_2 to the index of the criterion at `position`; a position naming no criterion
// leaves the index as it is.
void applyFinderCriterion(db::Table& cari2, int position);

// Key search: moves cari_2 to the first row whose key (the current criterion's field) is at or
// after `text` in the index order, or to the last row; with no criterion index, to the first row.
// The search compares case-insensitively: when that row's key does not begin with the text under
// the Turkish folding, the first row in the index order whose key does is taken (an index that
// orders by case, as the account code's, places "m02" after "M02"). Under the name and the trade
// name criteria, when no key begins with the text, the first row whose other name does is taken:
// a firm entered with its trade name only is found under "Adı" too. Every account stays listed.
void positionFinder(db::Table& cari2, const QString& text);

// Narrows cari_2 to the accounts containing `text` (c_bul_filtreli) and goes to the first row.
void filterFinder(db::Table& cari2, const QString& text);

// Whether the current row of cari_2 answers the typed text: its key (the current criterion's field)
// begins with the text under the Turkish case folding (under the name criteria, either name does);
// with the list narrowed, or with no criterion
// index, the text occurs in the row as the narrowing finds it. An empty text always answers; an
// empty list never does.
bool finderRowMatches(db::Table& cari2, const QString& text);

// The message of a typed text that matches no account (nothing is chosen).
QString finderNoMatchText(const QString& text);

// The user confirms the current row. An empty list confirms nothing (false). Otherwise true and,
// when the list was narrowed, widens it again standing on the chosen account.
bool confirmFinderChoice(db::Table& cari2);

// Leaves the finder: the narrowing switched off, c_bul_filtreli cleared.
void endFinderFilter(db::Table& cari2);

// The record filter of cari_2 (TData.cari_2FilterRecord).
bool cari_2FilterRecord(db::Table& cari2);
void installFinderFilter(core::TData& data);

} // namespace accounts
