/*
 * Converts bytes to and from QString for Windows-1254, ISO-8859-9 and UTF-8, and tells whether
 * bytes are valid or mixed UTF-8. One byte-to-character mapping serves both one-byte decoders and,
 * searched backwards, the encoder. For a file read in pieces, Utf8Pieces cuts the input between
 * sequences and Utf8Scan gathers its verdict over the cut pieces; what end() returns must be fed
 * as well, or the file's last bytes go unchecked.
 */
#include "platform/text_encoding.h"

#include <QStringDecoder>
#include <array>
#include <utility>

namespace platform {

namespace {

// 0x80..0x9F of Windows-1254; 0 marks an unused code.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0,      0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0,      0x0178,
};

// Differs from Latin-1 in the table's range and in six Turkish letters: 0xFD gives ı where Latin-1
// has ý.
char16_t fromByte(unsigned char b)
{
    if (b < 0x80)
        return b;
    if (b < 0xA0)
        return kHighControls[b - 0x80] ? kHighControls[b - 0x80] : u'?';
    switch (b) {
    case 0xD0: return u'Ğ';
    case 0xDD: return u'İ';
    case 0xDE: return u'Ş';
    case 0xF0: return u'ğ';
    case 0xFD: return u'ı';
    case 0xFE: return u'ş';
    default: return b; // the rest of 0xA0..0xFF is Latin-1
    }
}

} // namespace

QString decodeWindows1254(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        out.append(QChar(fromByte(static_cast<unsigned char>(c))));
    return out;
}

QByteArray encodeWindows1254(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80) {
            out.append(static_cast<char>(c));
            continue;
        }
        char byte = '?';
        for (int b = 0x80; b <= 0xFF; ++b) {
            if (fromByte(static_cast<unsigned char>(b)) == c) {
                byte = static_cast<char>(b);
                break;
            }
        }
        out.append(byte);
    }
    return out;
}

qsizetype firstInvalidWindows1254(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0x80 && b < 0xA0 && !kHighControls[b - 0x80])
            return i;
    }
    return -1;
}

QString decodeIso8859_9(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // 0x85 stays U+0085 here, where Windows-1254 has the ellipsis.
        out.append(QChar(b >= 0x80 && b < 0xA0 ? char16_t(b) : fromByte(b)));
    }
    return out;
}

bool isMixedUtf8AndCodePage(const QByteArray& bytes)
{
    Utf8Scan scan;
    scan.feed(bytes);
    return scan.mixed();
}

void Utf8Scan::feed(QByteArrayView piece)
{
    if (piece.isEmpty())
        return;
    // Stateless: a sequence cut off at the end of the piece counts as an error, hence the need for
    // pieces cut by Utf8Pieces.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy object; converting it to QString runs the decoding, so without this
    // line hasError() would have nothing to report.
    [[maybe_unused]] const QString text = utf8.decode(piece);
    if (utf8.hasError())
        valid_ = false;
    // Looked for in every piece: the invalid bytes may come in a later one.
    if (multibyte_)
        return;
    const auto* s = reinterpret_cast<const unsigned char*>(piece.data());
    const qsizetype n = piece.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const unsigned char b = s[i];
        // 0xC0, 0xC1 and bytes above 0xF4 start no valid sequence. For example, 0xC5 0x9F (ş) has
        // length 2 and sets the flag.
        const int length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (!length || i + length > n)
            continue;
        bool whole = true;
        for (int k = 1; k < length; ++k)
            whole = whole && (s[i + k] & 0xC0) == 0x80;
        // A lone code-page letter is followed by ASCII, never by a run of continuation bytes.
        if (whole) {
            multibyte_ = true;
            return;
        }
    }
}

QByteArray Utf8Pieces::add(QByteArrayView piece)
{
    QByteArray bytes = carry_ + piece.toByteArray();
    carry_.clear();
    // The last byte that is no continuation byte, among the last four: a lead byte there may start
    // a sequence the next piece finishes.
    const qsizetype n = bytes.size();
    for (qsizetype j = n - 1; j >= 0 && j >= n - 4; --j) {
        const auto b = static_cast<unsigned char>(bytes[j]);
        if ((b & 0xC0) == 0x80)
            continue;
        // A piece ending in 0x61 0xC5 returns 0x61 and keeps 0xC5 for the next call. A complete
        // sequence at the end is kept back too, so the result may be empty.
        if (b >= 0xC0) {
            carry_ = bytes.mid(j);
            bytes.truncate(j);
        }
        break;
    }
    return bytes;
}

QByteArray Utf8Pieces::end()
{
    // Leaves the carry empty, so the object can start on another file.
    return std::exchange(carry_, QByteArray());
}

QString decodeUtf8OrWindows1254(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // A single invalid byte sends the whole text to Windows-1254; the two are not combined.
    if (!utf8.hasError())
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    return decodeWindows1254(bytes);
}

} // namespace platform
