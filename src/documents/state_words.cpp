/*
 * Translates between state words and their keys, both ways, against the words passed in; nothing
 * is kept between calls.
 */
#include "documents/state_words.h"

namespace documents {

bool isStateWord(const QString& text, int key, const core::StateWords& words)
{
    const QString word = words.word(key);
    // Without the emptiness test, an empty text would equal a key without a word.
    return !word.isEmpty() && core::upperAsciiOnly(text) == core::upperAsciiOnly(word);
}

QString stateKeyExact(const QString& word, const core::StateWords& words)
{
    for (int key : {Acik, Kapali, Teklif, Siparis, Taksit, Iptal, Tamamlandi, Iade})
        if (!words.word(key).isEmpty() && word == words.word(key))
            return QString::number(key);
    return QStringLiteral("0");
}

} // namespace documents
