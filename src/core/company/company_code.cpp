/*
 * Turns typed text into letters a folder name can hold, and gives the refusal texts for codes that
 * are malformed or already taken. The functions keep no state and touch no table; the caller shows
 * the text and stops the save.
 */
#include "core/company/company_code.h"

namespace core {

QString withPlainLatinLetters(const QString& text)
{
    // The two strings pair up by position and must stay equally long: "ı" is at index 10 of the
    // first, and index 10 of the second is "i".
    static const QString from = QStringLiteral("ÇĞÖÜİŞçğöüış");
    static const QString to = QStringLiteral("CGOUIScgouis");
    QString result = text;
    for (QChar& c : result) {
        const qsizetype at = from.indexOf(c);
        if (at >= 0)
            c = to.at(at);
    }
    return result;
}

std::optional<QString> companyCodeRefusal(const QString& kodu)
{
    // A leading "-" would read as an option to the tools that take folder names.
    bool plain = !kodu.isEmpty() && kodu.size() <= kCompanyCodeLength && !kodu.startsWith(QLatin1Char('-'));
    for (const QChar c : kodu) {
        const char16_t u = c.unicode();
        // Explicit ranges are used because QChar's own letter test would also accept "ç" or "ş".
        const bool allowed =
            (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
        plain = plain && allowed;
    }
    if (plain)
        return std::nullopt;
    return QStringLiteral("Klasör Adı Olarak Yalnızca İngilizce Harf, Rakam, \"_\" ve \"-\" Kullanabilirsiniz "
                          "(En Çok 8 Karakter, \"-\" İle Başlayamaz)!");
}

QString companyCodeTakenText(const QString& kodu)
{
    return QStringLiteral("\"") + kodu
        + QStringLiteral("\" Klasör Adı Başka Bir İşyerine Ait! Her İşyerinin Kendi Klasörü Olmalı; Başka Bir "
                         "Klasör Adı Yazınız.");
}

} // namespace core
