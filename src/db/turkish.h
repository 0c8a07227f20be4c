#pragma once

// Turkish text rules: alphabet order (C<Ç, G<Ğ, I<İ, O<Ö, S<Ş, U<Ü) and case pairs (i/İ, ı/I).
// The same rules serve the SQLite collations, filters, locates and the helpers of the screens.

#include <QString>
#include <string_view>

struct sqlite3;

namespace db::turkish {

QString upper(const QString& text);
QString lower(const QString& text);

// Case folding for case-insensitive comparison (the upper-case form under the Turkish pairs).
QString fold(const QString& text);

// Compares by the Turkish alphabet; < 0, 0, > 0. Letters outside the alphabet follow by code point.
// Q, W and X stand at their Latin places. Blank, digits and ASCII punctuation come before the
// letters; case-sensitively, texts equal when case is ignored order upper case first (Ahmet <
// ahmet, İpek < ipek); distinct texts never compare equal.
int compare(const QString& a, const QString& b, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// The same order over UTF-8 text (what the SQLite collations run); no allocation.
int compareUtf8(std::string_view a, std::string_view b, Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Collation names registered on a handle by registerOnHandle().
inline constexpr const char* kCollation = "TR";              // Turkish order, case-sensitive
inline constexpr const char* kCollationNoCase = "TR_NOCASE"; // Turkish order, Turkish case folding
inline constexpr const char* kFoldFunction = "TR_FOLD";      // TR_FOLD(text): fold(), NULL stays NULL

// Registers the two collations and the SQL function TR_FOLD(text) on an open handle.
// Returns false when SQLite refuses.
bool registerOnHandle(sqlite3* handle);

} // namespace db::turkish
