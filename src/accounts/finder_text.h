#pragma once

// The "contains" search of the account finder with the folding of the Turkish i letters: the typed
// i, ı and I find the stored i, ı and I, and a typed i also finds a stored İ; a typed İ finds only a
// stored İ. The five searched fields are joined by a separator no typed text can bridge.

#include <QString>
#include <QStringList>

#include "db/filter.h"

namespace accounts {

// The folded text of an account row: CARIKODU, ADI, SOYADI, TICARIUNVANI and GRUBU, each with the
// ASCII letters upper-cased, joined by " æ# ", every "ı" turned into "I", then upper-cased.
QString finderRowText(const QStringList& fields);

// Whether the typed text occurs in the folded row text (an empty text always does).
bool finderTextMatches(const QString& rowText, const QString& typed);
// The texts of which one must occur in the row text for a typed text (none for an empty text).
QStringList finderSearchTexts(const QString& typed);
// The same search as a condition SQLite tests as it reads the rows (db::Filter::textSearch): the
// row text built and searched inside SQL, the same rows found as finderTextMatches finds. Empty for
// an empty text.
db::Filter finderSearchCondition(const QString& typed);

} // namespace accounts
