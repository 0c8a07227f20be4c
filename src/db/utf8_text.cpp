#include "db/utf8_text.h"

#include <QStringDecoder>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

namespace db::detail {

namespace {

bool continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Four ASCII bytes as four UTF-16 units.
void widenFour(std::uint32_t four, char16_t* out)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t units = four;
        units = (units | units << 16) & 0x0000FFFF0000FFFFu;
        units = (units | units << 8) & 0x00FF00FF00FF00FFu;
        std::memcpy(out, &units, 8);
    } else {
        unsigned char bytes[4];
        std::memcpy(bytes, &four, 4);
        for (int k = 0; k < 4; ++k)
            out[k] = char16_t(bytes[k]);
    }
}

// The characters of one, two and three bytes (every Turkish letter among them) written as UTF-16
// from the start of the bytes; returns the bytes read. It stops where Qt's decoder has the say: a
// bad or overlong sequence, a surrogate, a byte-order mark, a character of four bytes.
int decodeCommon(const unsigned char* in, int bytes, char16_t* out, int& written)
{
    int i = 0;
    int o = 0;
    while (i < bytes) {
        // A run of ASCII (codes, numbers, dates; most of a Turkish name), four bytes at a time.
        for (std::uint32_t four; i + 4 <= bytes; i += 4, o += 4) {
            std::memcpy(&four, in + i, 4);
            if (four & 0x80808080u)
                break;
            widenFour(four, out + o);
        }
        while (i < bytes && in[i] < 0x80)
            out[o++] = char16_t(in[i++]);
        if (i == bytes)
            break;
        const unsigned lead = in[i];
        if (lead >= 0xC2 && lead <= 0xDF && i + 1 < bytes && continuation(in[i + 1])) {
            out[o++] = char16_t(((lead & 0x1F) << 6) | (in[i + 1] & 0x3F));
            i += 2;
        } else if ((lead & 0xF0) == 0xE0 && i + 2 < bytes && continuation(in[i + 1]) && continuation(in[i + 2])) {
            const unsigned c = ((lead & 0x0F) << 12) | unsigned(in[i + 1] & 0x3F) << 6 | unsigned(in[i + 2] & 0x3F);
            if (c < 0x800 || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF)
                break;
            out[o++] = char16_t(c);
            i += 3;
        } else {
            break;
        }
    }
    written = o;
    return i;
}

} // namespace

void overwriteUtf8(QString& text, const char* data, int bytes)
{
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    // A short text is decoded beside it first: the text is then resized only when its length
    // changes (a walk reads texts of much the same length row after row).
    char16_t room[128];
    const bool small = bytes <= int(std::size(room));
    if (!small)
        text.resize(bytes);
    char16_t* out = small ? room : reinterpret_cast<char16_t*>(text.data());
    int written = 0;
    const int read = decodeCommon(in, bytes, out, written);
    if (read == bytes) {
        if (text.size() != written)
            text.resize(written);
        if (small)
            std::memcpy(text.data(), room, std::size_t(written) * sizeof(char16_t));
        return;
    }
    // The rest as QString::fromUtf8 reads it; a UTF-8 text never has more UTF-16 units than bytes.
    if (small) {
        text.resize(bytes);
        std::memcpy(text.data(), room, std::size_t(written) * sizeof(char16_t));
    }
    thread_local QStringDecoder atStart(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    thread_local QStringDecoder inside(QStringDecoder::Utf8,
                                       QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QStringDecoder& decoder = read == 0 ? atStart : inside;
    QChar* const start = text.data();
    const QChar* end = decoder.appendToBuffer(start + written, QByteArrayView(data + read, bytes - read));
    text.resize(end - start);
}

} // namespace db::detail
