/*
 * Turns the bytes its source delivers into a stream of XML tokens. Every reader goes through
 * next(), which looks at the bytes from at_ on, pulls more with fill() when a construct is cut off
 * by the end of the buffer, and moves at_ past what it has consumed. The names in open_ tie each
 * end tag to its start tag. A token's data stays in name_, attributes_ and text_ only until a
 * later call overwrites it, so a caller takes what it needs before going on. A failure is final:
 * once failed_ is set, next() answers Error.
 */
#include "platform/xml_scanner.h"

#include <charconv>
#include <cstring>

namespace platform::detail {

namespace {

// Bytes asked of the source at a time (64 KiB); the buffer grows by this much on each fill().
constexpr long long kChunk = 1 << 16;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Cuts at the last colon: "x:row" gives "row", and a name without a colon comes back whole. The
// result is a view into the argument, so it lives no longer than that text.
std::string_view localPart(std::string_view qualified)
{
    const std::size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// Writes one code point as one to four UTF-8 bytes, six bits in each byte after the first. U+011F
// becomes C4 9F and U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

// Appends one chunk and returns whether any bytes came. It may reallocate the buffer and move at_,
// so views into the buffer and absolute positions taken before the call are void after it; callers
// keep offsets from at_ instead. A result of 0 or less sets ended_, after which the source is not
// asked again.
bool XmlScanner::fill()
{
    if (ended_)
        return false;
    // Waiting until at least half of the buffer has been read keeps the cost of shifting the rest
    // in proportion to the bytes consumed; erasing after every token would move the same unread
    // bytes again and again.
    if (at_ > 0 && at_ >= buffer_.size() / 2) { // drop what has been read
        buffer_.erase(0, at_);
        at_ = 0;
    }
    const std::size_t old = buffer_.size();
    buffer_.resize(old + std::size_t(kChunk));
    const long long got = source_(buffer_.data() + old, kChunk);
    buffer_.resize(old + std::size_t(got > 0 ? got : 0));
    if (got < 0)
        failed_ = true;
    if (got <= 0)
        ended_ = true;
    return got > 0;
}

// Returns an absolute position that holds until the next fill(). npos has two meanings, the input
// ended or the piece grew past maxPiece_, so callers test tooLong_ before they treat it as the
// end.
std::size_t XmlScanner::find(std::string_view what, std::size_t from)
{
    // Positions are kept relative to at_, which fill() may move.
    std::size_t offset = from - at_;
    for (;;) {
        const std::size_t found = buffer_.find(what, at_ + offset);
        if (found != std::string::npos)
            return found;
        // The next search starts what.size() - 1 bytes before the old end, so a delimiter split
        // between two chunks is still found: with "]]>" the last two bytes are looked at again.
        offset = buffer_.size() > at_ + what.size() ? buffer_.size() - at_ - what.size() + 1 : 0;
        if (buffer_.size() - at_ > maxPiece_) { // stop before the piece is gathered
            tooLong_ = true;
            return std::string::npos;
        }
        if (!fill())
            return std::string::npos;
    }
}

XmlScanner::Token XmlScanner::refuseTooLong()
{
    tooLong_ = true;
    return fail(QStringLiteral("metin çok uzun"));
}

// Keeps the first message; a later failure does not replace it.
XmlScanner::Token XmlScanner::fail(const QString& why)
{
    failed_ = true;
    if (error_.isEmpty())
        error_ = why;
    return Token::Error;
}

// Copies the stretches between references and replaces each reference by its character. It returns
// false on a missing semicolon, an unknown name, or a number that is zero, above 0x10FFFF or
// followed by other characters. For "&#65;" the digits are "65" and the result is "A".
bool XmlScanner::decode(std::string_view raw, std::string& out)
{
    out.clear();
    std::size_t amp = raw.find('&');
    if (amp == std::string_view::npos) {
        out.assign(raw);
        return true;
    }
    out.reserve(raw.size());
    std::size_t from = 0;
    while (amp != std::string_view::npos) {
        out.append(raw.substr(from, amp - from));
        const std::size_t semi = raw.find(';', amp);
        // The longest character reference in plain form, "&#1114111;", has its semicolon 9 places
        // after the ampersand, so 12 leaves room for a few leading zeros.
        if (semi == std::string_view::npos || semi - amp > 12)
            return false;
        const std::string_view ref = raw.substr(amp + 1, semi - amp - 1);
        if (ref == "lt")
            out += '<';
        else if (ref == "gt")
            out += '>';
        else if (ref == "amp")
            out += '&';
        else if (ref == "quot")
            out += '"';
        else if (ref == "apos")
            out += '\'';
        else if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x' || ref[1] == 'X';
            const std::string_view digits = ref.substr(hex ? 2 : 1);
            unsigned long code = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
            if (ec != std::errc() || end != digits.data() + digits.size() || code == 0 || code > 0x10FFFF)
                return false;
            appendUtf8(out, char32_t(code));
        } else {
            return false;
        }
        from = semi + 1;
        amp = raw.find('&', from);
    }
    out.append(raw.substr(from));
    return true;
}

XmlScanner::Token XmlScanner::next()
{
    if (failed_)
        return Token::Error;
    // A self-closing tag was reported as a start, and its end is owed now. name_ still holds its
    // name, so the end token carries the right one.
    if (pendingEnd_) {
        pendingEnd_ = false;
        return Token::EndElement;
    }
    for (;;) {
        if (at_ >= buffer_.size() && !fill()) {
            if (failed_)
                return fail(QStringLiteral("okuma hatası"));
            // The input may end only after a root was seen and everything opened was closed; empty
            // input therefore fails here as well.
            if (!open_.empty() || !rootSeen_)
                return fail(QStringLiteral("belge erken bitiyor"));
            return Token::End;
        }
        if (buffer_[at_] != '<') {
            const std::size_t lt = find("<", at_);
            if (tooLong_)
                return refuseTooLong();
            const std::size_t end = lt == std::string::npos ? buffer_.size() : lt;
            // find() checks the limit only when it has to read more, so a long text already lying
            // whole in the buffer is caught here.
            if (end - at_ > maxPiece_)
                return refuseTooLong();
            const std::string_view raw(buffer_.data() + at_, end - at_);
            at_ = end;
            // Outside the root only white space may stand, such as the line break after the XML
            // declaration; it yields no token.
            if (open_.empty()) {
                for (const char c : raw)
                    if (!isSpace(c))
                        return fail(QStringLiteral("kök öğenin dışında metin"));
                continue;
            }
            if (!decode(raw, text_))
                return fail(QStringLiteral("geçersiz karakter başvurusu"));
            return Token::Text;
        }
        // A markup: make sure its first characters are here.
        if (buffer_.size() - at_ < 9)
            while (buffer_.size() - at_ < 9 && fill()) { }
        // Nine bytes is the length of "<![CDATA[", the longest opening tested below. Fewer remain
        // only at the end of the input, and the view is taken after the filling because fill() can
        // move the buffer.
        const std::string_view head(buffer_.data() + at_, std::min<std::size_t>(9, buffer_.size() - at_));
        if (head.starts_with("<?")) {
            const std::size_t end = find("?>", at_ + 2);
            if (tooLong_)
                return refuseTooLong();
            if (end == std::string::npos)
                return fail(QStringLiteral("belge erken bitiyor"));
            at_ = end + 2;
            continue;
        }
        if (head.starts_with("<!--")) {
            const std::size_t end = find("-->", at_ + 4);
            if (tooLong_)
                return refuseTooLong();
            if (end == std::string::npos)
                return fail(QStringLiteral("belge erken bitiyor"));
            at_ = end + 3;
            continue;
        }
        if (head.starts_with("<![CDATA[")) {
            const std::size_t end = find("]]>", at_ + 9);
            if (tooLong_)
                return refuseTooLong();
            if (end == std::string::npos || open_.empty())
                return fail(QStringLiteral("geçersiz CDATA"));
            // CDATA is copied as it stands, without decode(): "&amp;" in it stays five characters.
            // Text beside it arrives as separate Text tokens, so a reader wanting the whole
            // content has to join them.
            text_.assign(buffer_.data() + at_ + 9, end - at_ - 9);
            at_ = end + 3;
            return Token::Text;
        }
        if (head.starts_with("<!"))
            return fail(QStringLiteral("belge türü bildirimi kabul edilmez"));

        // A tag: up to its '>' outside quoted values.
        std::size_t rel = 1; // from at_, which fill() may move
        // The quote character that is open, or 0. Inside a value, '>' and the other kind of quote
        // are plain characters, so the tag in a="x>y" does not end at the first '>'.
        char quote = 0;
        for (;;) {
            if (at_ + rel >= buffer_.size()) {
                if (rel > maxPiece_)
                    return refuseTooLong();
                if (!fill())
                    return fail(QStringLiteral("belge erken bitiyor"));
                continue;
            }
            const char c = buffer_[at_ + rel];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            } else if (c == '<') {
                return fail(QStringLiteral("geçersiz etiket"));
            }
            ++rel;
        }
        const std::size_t pos = at_ + rel;
        // The view stays valid although at_ moves past the tag, since nothing below calls fill().
        std::string_view tag(buffer_.data() + at_ + 1, pos - at_ - 1);
        at_ = pos + 1;
        if (tag.starts_with('/')) {
            tag.remove_prefix(1);
            while (!tag.empty() && isSpace(tag.back()))
                tag.remove_suffix(1);
            // Compares qualified names, prefix included: "x:row" is closed by "x:row", not by
            // "row".
            if (open_.empty() || open_.back() != tag)
                return fail(QStringLiteral("kapanış etiketi uymuyor: </%1>")
                                .arg(QString::fromUtf8(tag.data(), qsizetype(tag.size()))));
            open_.pop_back();
            name_.assign(localPart(tag));
            return Token::EndElement;
        }
        const bool selfClosing = tag.ends_with('/');
        if (selfClosing)
            tag.remove_suffix(1);
        std::size_t nameEnd = 0;
        while (nameEnd < tag.size() && !isSpace(tag[nameEnd]))
            ++nameEnd;
        const std::string_view qualified = tag.substr(0, nameEnd);
        if (qualified.empty())
            return fail(QStringLiteral("geçersiz etiket"));
        // open_ is empty both before the root and after it; rootSeen_ tells the two apart, also
        // for a self-closing root, which never enters open_.
        if (open_.empty() && rootSeen_)
            return fail(QStringLiteral("ikinci kök öğe"));
        rootSeen_ = true;
        name_.assign(localPart(qualified));
        attributes_.assign(tag.substr(nameEnd));
        if (selfClosing)
            pendingEnd_ = true;
        else
            open_.emplace_back(qualified);
        return Token::StartElement;
    }
}

// Walks the raw attribute text on each call and decodes only the value asked for. The first
// attribute whose local name matches wins, whatever its prefix. An empty value gives an empty
// string, while nullopt stands for an absent attribute and also for text that cannot be parsed or
// decoded.
std::optional<std::string> XmlScanner::attribute(std::string_view local) const
{
    const std::string_view all(attributes_);
    std::size_t i = 0;
    while (i < all.size()) {
        while (i < all.size() && isSpace(all[i]))
            ++i;
        const std::size_t nameStart = i;
        while (i < all.size() && all[i] != '=' && !isSpace(all[i]))
            ++i;
        const std::string_view name = all.substr(nameStart, i - nameStart);
        while (i < all.size() && (isSpace(all[i]) || all[i] == '='))
            ++i;
        if (i >= all.size() || (all[i] != '"' && all[i] != '\''))
            return std::nullopt;
        const char quote = all[i++];
        const std::size_t valueEnd = all.find(quote, i);
        if (valueEnd == std::string_view::npos)
            return std::nullopt;
        if (localPart(name) == local) {
            std::string value;
            if (!const_cast<XmlScanner*>(this)->decode(all.substr(i, valueEnd - i), value))
                return std::nullopt;
            return value;
        }
        i = valueEnd + 1;
    }
    return std::nullopt;
}

// Call it right after the StartElement, and read the attributes first, because nested start tags
// overwrite them. Texts at all depths are joined: an element holding <t>a</t><t>b</t> gives "ab".
// After an error it returns what was gathered so far, and the following next() answers Error.
std::string XmlScanner::elementText()
{
    std::string out;
    if (pendingEnd_) {
        next();
        return out;
    }
    int depth = 1;
    while (depth > 0) {
        switch (next()) {
        case Token::StartElement: ++depth; break;
        case Token::EndElement: --depth; break;
        case Token::Text:
            out += text_;
            // Each text alone may be within the limit while their sum is not, so the joined length
            // is checked too.
            if (out.size() > maxPiece_) {
                refuseTooLong();
                return out;
            }
            break;
        default: return out;
        }
    }
    return out;
}

// Counts starts against ends from depth 1; a self-closing child adds one and takes it away again.
// It stops early on an error, which the following next() reports again.
void XmlScanner::skipElement()
{
    int depth = 1;
    while (depth > 0) {
        switch (next()) {
        case Token::StartElement: ++depth; break;
        case Token::EndElement: --depth; break;
        case Token::Text: break;
        default: return;
        }
    }
}

} // namespace platform::detail
