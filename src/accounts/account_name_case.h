#pragma once

// The letter-case tool of the account list: trade title, name and surname of every listed account
// rewritten in one of three ways, with the Turkish dotted and dotless I:
//   upper      i → İ, ı → I, then every letter upper case     ("ılık iş" → "ILIK İŞ")
//   lower      I → ı, İ → i, then every letter lower case     ("ILIK İŞ" → "ılık iş")
//   first      lower case, then the first letter and every letter right after a blank upper case
//              (i → İ, ı → I); a letter after a hyphen stays small  ("ılık iş-yeri" → "Ilık İş-yeri")
// The accounts are written in batches, one UPDATE per batch with bound values, all in one
// transaction; the names the movements carry follow in the same transaction.

#include <QString>
#include <QVariant>
#include <vector>

namespace accounts {

enum class LetterCase { Upper, Lower, FirstLetters };

QString accountLetterCase(LetterCase mode, const QString& text);

struct NameCaseResult {
    int changed = 0; // accounts written
    QString error;   // empty when every account was written
    bool ok() const { return error.isEmpty(); }
};

// Rewrites TICARIUNVANI, ADI and SOYADI of the accounts with these AUTO_CARINO keys. Needs the
// right to change accounts (refused: the rights message and db::Abort). Nothing is written when
// any batch fails.
NameCaseResult rewriteAccountNames(const std::vector<QVariant>& keys, LetterCase mode);

} // namespace accounts
