#pragma once

// What a "contains" search typed into a finder stands for, under the folding of the Turkish i
// letters: a typed ı is read as I, a typed i both as İ and as I, and each reading is upper-cased by
// the Turkish rule. A row text folded the same way (every ı read as I, then upper-cased) holds the
// typed text when it holds one of these readings. The finders of cards and accounts search so,
// row by row and (db::Filter::textSearch, db::TextSearch::anyOf) inside SQL.

#include <QString>
#include <QStringList>

namespace db {

// The readings of which one must occur in a folded row text (none for an empty text).
QStringList typedSearchTexts(const QString& typed);

// Whether the folded row text holds one of the typed text's readings (an empty text always does).
bool typedSearchMatches(const QString& foldedRowText, const QString& typed);

} // namespace db
