#include "db/turkish.h"

#include <sqlite3.h>

#include <QChar>
#include <QStringEncoder>
#include <QStringView>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace db::turkish {

namespace {

constexpr char32_t kDottedCapitalI = 0x0130; // İ
constexpr char32_t kDotlessSmallI = 0x0131;  // ı
constexpr char32_t kReplacement = 0xFFFD;

// Characters below this bound are served from precomputed tables (ASCII, Latin-1 and Latin
// Extended-A, which hold every Turkish letter); the rest go through Qt's case tables.
constexpr char32_t kTableSize = 0x0180;

// Weights: ASCII characters that are not letters keep their code point (blank, digits and
// punctuation sort before the letters, as in ASCII); the letters of the alphabet follow in
// Turkish order; every other character comes after them in code point order.
constexpr std::uint32_t kLetterBase = 0x80;
constexpr std::uint32_t kOtherBase = 0x100;

// The alphabet in upper case, in order. Q, W and X are not Turkish letters but occur in
// codes and foreign names; they stand at their Latin places.
constexpr char16_t kAlphabet[] = {
    u'A', u'B', u'C',   0x00C7, u'D', u'E', u'F', u'G',   0x011E, u'H', u'I',   0x0130, u'J', u'K', u'L', u'M',
    u'N', u'O', 0x00D6, u'P',   u'Q', u'R', u'S', 0x015E, u'T',   u'U', 0x00DC, u'V',   u'W', u'X', u'Y', u'Z',
};

// Simple case mapping of ASCII, Latin-1 and Latin Extended-A without the Turkish pairs, as
// constant data (no start-up order to worry about; a test checks it against Qt's tables).
constexpr char32_t latinUpper(char32_t c)
{
    if ((c >= 0x61 && c <= 0x7A) || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    if (c == 0xB5)
        return 0x039C; // micro sign -> capital mu
    if (c == 0xFF)
        return 0x0178;
    if (c == 0x017F)
        return u'S'; // long s
    const bool evenUpper = (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177);
    const bool oddUpper = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
    if ((evenUpper && c % 2 == 1) || (oddUpper && c % 2 == 0))
        return c - 1;
    return c;
}

constexpr char32_t latinLower(char32_t c)
{
    if ((c >= 0x41 && c <= 0x5A) || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    if (c == 0x0178)
        return 0xFF;
    const bool evenUpper = (c >= 0x0100 && c <= 0x012F) || (c >= 0x0132 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177);
    const bool oddUpper = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
    if ((evenUpper && c % 2 == 0) || (oddUpper && c % 2 == 1))
        return c + 1;
    return c;
}

// The Turkish pairs first: i/İ and ı/I.
constexpr char32_t turkishUpper(char32_t c, char32_t (*other)(char32_t))
{
    if (c == u'i')
        return kDottedCapitalI;
    if (c == kDotlessSmallI)
        return u'I';
    return other(c);
}

constexpr char32_t turkishLower(char32_t c, char32_t (*other)(char32_t))
{
    if (c == u'I')
        return kDotlessSmallI;
    if (c == kDottedCapitalI)
        return u'i';
    return other(c);
}

char32_t qtUpper(char32_t c)
{
    return QChar::toUpper(c);
}

char32_t qtLower(char32_t c)
{
    return QChar::toLower(c);
}

constexpr std::uint32_t weightOfFolded(char32_t f)
{
    for (std::uint32_t rank = 0; rank < std::size(kAlphabet); ++rank) {
        if (kAlphabet[rank] == f)
            return kLetterBase + rank;
    }
    if (f < 0x80)
        return f;
    return kOtherBase + f;
}

struct Tables {
    std::array<char32_t, kTableSize> upper{};
    std::array<char32_t, kTableSize> lower{};
    std::array<std::uint32_t, kTableSize> weight{}; // weight of the folded character

    constexpr Tables()
    {
        for (char32_t c = 0; c < kTableSize; ++c) {
            upper[c] = turkishUpper(c, latinUpper);
            lower[c] = turkishLower(c, latinLower);
            weight[c] = weightOfFolded(upper[c]);
        }
    }
};

constexpr Tables kTables;

inline const Tables& tables()
{
    return kTables;
}

inline char32_t upperSlow(char32_t c)
{
    return turkishUpper(c, qtUpper);
}

inline char32_t lowerSlow(char32_t c)
{
    return turkishLower(c, qtLower);
}

inline char32_t upperOf(char32_t c)
{
    return c < kTableSize ? tables().upper[c] : upperSlow(c);
}

inline char32_t lowerOf(char32_t c)
{
    return c < kTableSize ? tables().lower[c] : lowerSlow(c);
}

inline std::uint32_t weightOf(char32_t c)
{
    return c < kTableSize ? tables().weight[c] : weightOfFolded(upperSlow(c));
}

// Order of two characters that are equal when case is ignored: upper case first, then by code
// point (so that distinct texts never compare equal under the case-sensitive order).
inline int caseOrder(char32_t a, char32_t b)
{
    const bool aLower = upperOf(a) != a;
    const bool bLower = upperOf(b) != b;
    if (aLower != bLower)
        return aLower ? 1 : -1;
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Reads code points from UTF-16.
struct Utf16Reader {
    const char16_t* p;
    const char16_t* end;

    bool atEnd() const { return p == end; }
    char32_t next()
    {
        const char16_t u = *p++;
        if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p))
            return QChar::surrogateToUcs4(u, *p++);
        return u;
    }
};

// Reads code points from UTF-8; a malformed byte reads as U+FFFD.
struct Utf8Reader {
    const unsigned char* p;
    const unsigned char* end;

    bool atEnd() const { return p == end; }
    char32_t next()
    {
        const unsigned char b = *p++;
        if (b < 0x80)
            return b;
        int extra = 0;
        char32_t c = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
        } else {
            return kReplacement;
        }
        for (int i = 0; i < extra; ++i) {
            if (p == end || (*p & 0xC0) != 0x80)
                return kReplacement;
            c = (c << 6) | (*p++ & 0x3F);
        }
        return c;
    }
};

template <typename Reader> int compareReaders(Reader a, Reader b, bool caseSensitive)
{
    int tie = 0; // first case difference, used when the texts are equal ignoring case
    while (!a.atEnd() && !b.atEnd()) {
        const char32_t ca = a.next();
        const char32_t cb = b.next();
        if (ca == cb)
            continue;
        const std::uint32_t wa = weightOf(ca);
        const std::uint32_t wb = weightOf(cb);
        if (wa != wb)
            return wa < wb ? -1 : 1;
        if (tie == 0 && caseSensitive)
            tie = caseOrder(ca, cb);
    }
    if (!a.atEnd())
        return 1;
    if (!b.atEnd())
        return -1;
    return tie;
}

template <typename Map> QString mapText(const QString& text, Map map)
{
    QString out(text.size(), Qt::Uninitialized);
    char16_t* write = reinterpret_cast<char16_t*>(out.data());
    qsizetype used = 0;
    const auto* begin = reinterpret_cast<const char16_t*>(text.constData());
    Utf16Reader r{begin, begin + text.size()};
    while (!r.atEnd()) {
        const char32_t c = map(r.next());
        const qsizetype need = QChar::requiresSurrogates(c) ? 2 : 1;
        if (used + need > out.size()) { // a mapping that changes the UTF-16 length; not in Unicode today
            out.resize(out.size() + text.size() + 2);
            write = reinterpret_cast<char16_t*>(out.data());
        }
        if (need == 2) {
            write[used++] = QChar::highSurrogate(c);
            write[used++] = QChar::lowSurrogate(c);
        } else {
            write[used++] = static_cast<char16_t>(c);
        }
    }
    out.truncate(used);
    return out;
}

int collate(void* caseSensitive, int n1, const void* s1, int n2, const void* s2)
{
    return compareUtf8(std::string_view(static_cast<const char*>(s1), static_cast<size_t>(n1)),
                       std::string_view(static_cast<const char*>(s2), static_cast<size_t>(n2)),
                       caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void sqlFold(sqlite3_context* context, int argc, sqlite3_value** argv)
{
    if (argc != 1 || sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = sqlite3_value_text(argv[0]);
    const int size = sqlite3_value_bytes(argv[0]);
    if (!text) {
        sqlite3_result_error_nomem(context);
        return;
    }
    // The folded text in buffers kept by the thread (a filter folds a value of every row it reads).
    thread_local std::u16string folded;
    thread_local std::string buffer;
    folded.clear();
    Utf8Reader r{text, text + size};
    while (!r.atEnd()) {
        const char32_t c = upperOf(r.next());
        if (QChar::requiresSurrogates(c)) {
            folded.push_back(QChar::highSurrogate(c));
            folded.push_back(QChar::lowSurrogate(c));
        } else {
            folded.push_back(static_cast<char16_t>(c));
        }
    }
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    buffer.resize(static_cast<size_t>(utf8.requiredSpace(qsizetype(folded.size()))));
    const QStringView view(folded.data(), qsizetype(folded.size()));
    const char* end = utf8.appendToBuffer(buffer.data(), view);
    sqlite3_result_text(context, buffer.data(), static_cast<int>(end - buffer.data()), SQLITE_TRANSIENT);
}

} // namespace

QString upper(const QString& text)
{
    return mapText(text, upperOf);
}

QString lower(const QString& text)
{
    return mapText(text, lowerOf);
}

QString fold(const QString& text)
{
    return upper(text);
}

int compare(const QString& a, const QString& b, Qt::CaseSensitivity cs)
{
    const auto* pa = reinterpret_cast<const char16_t*>(a.constData());
    const auto* pb = reinterpret_cast<const char16_t*>(b.constData());
    return compareReaders(Utf16Reader{pa, pa + a.size()}, Utf16Reader{pb, pb + b.size()}, cs == Qt::CaseSensitive);
}

int compareUtf8(std::string_view a, std::string_view b, Qt::CaseSensitivity cs)
{
    // Equal leading bytes are equal characters; skip them, back to the start of a character.
    const size_t limit = std::min(a.size(), b.size());
    size_t same = 0;
    while (same < limit && a[same] == b[same])
        ++same;
    if (same == a.size() && same == b.size())
        return 0;
    const auto continues = [](std::string_view s, size_t i) {
        return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
    };
    while (same > 0 && (continues(a, same) || continues(b, same)))
        --same;
    const auto* pa = reinterpret_cast<const unsigned char*>(a.data());
    const auto* pb = reinterpret_cast<const unsigned char*>(b.data());
    const int order = compareReaders(Utf8Reader{pa + same, pa + a.size()}, Utf8Reader{pb + same, pb + b.size()},
                                     cs == Qt::CaseSensitive);
    if (order != 0 || cs == Qt::CaseInsensitive)
        return order;
    // Only malformed bytes (read as U+FFFD) get here: keep distinct byte strings distinct.
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

bool registerOnHandle(sqlite3* handle)
{
    static int caseSensitiveFlag = 1;
    if (!handle)
        return false;
    if (sqlite3_create_collation_v2(handle, kCollation, SQLITE_UTF8, &caseSensitiveFlag, collate, nullptr) != SQLITE_OK)
        return false;
    if (sqlite3_create_collation_v2(handle, kCollationNoCase, SQLITE_UTF8, nullptr, collate, nullptr) != SQLITE_OK)
        return false;
    return sqlite3_create_function_v2(handle, kFoldFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                      nullptr, sqlFold, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

} // namespace db::turkish
