#include "platform/xml_received.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "platform/text_encoding.h"

namespace platform::xml {

namespace {

// Elements, text (kept in its element) and CDATA, the declaration kept; no flag of pugixml reads
// anything outside the buffer.
constexpr unsigned kParseFlags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute
    | pugi::parse_eol | pugi::parse_declaration | pugi::parse_embed_pcdata;

// A file is read in pieces of this size; the caller is asked whether to stop after each slice.
constexpr qsizetype kPieceBytes = qsizetype(1) << 20;
constexpr qsizetype kSliceBytes = qsizetype(64) << 10;

enum class Encoding { Utf8, Utf16LE, Utf16BE, Windows1254, Iso8859_9, Latin1, Ascii };

struct Place {
    int line = 1;
    int column = 1;
};

QString placeText(const Place& p)
{
    return QStringLiteral("satır %1, sütun %2").arg(p.line).arg(p.column);
}

[[noreturn]] void refuse(const QString& origin, const QString& fault, const std::optional<Place>& place = {})
{
    QString text = (origin.isEmpty() ? QStringLiteral("XML") : origin) + QStringLiteral(": ") + fault;
    if (place)
        text += QStringLiteral(" (") + placeText(*place) + QLatin1Char(')');
    throw ReceivedXmlError(text, place ? place->line : 0, place ? place->column : 0);
}

// The encoding named in the XML declaration at the start of `head` (ASCII-compatible text); empty
// when there is no declaration or it names none.
QString declaredEncoding(const QByteArray& head)
{
    if (!head.startsWith("<?xml"))
        return {};
    const qsizetype end = head.indexOf("?>");
    static const QRegularExpression kEncoding(QStringLiteral(R"(encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"));
    const QRegularExpressionMatch m = kEncoding.match(QString::fromLatin1(end < 0 ? head : head.left(end)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

std::optional<Encoding> encodingNamed(const QString& name)
{
    if (name.isEmpty() || name == u"utf-8" || name == u"utf8")
        return Encoding::Utf8;
    if (name == u"windows-1254" || name == u"cp1254" || name == u"x-cp1254")
        return Encoding::Windows1254;
    if (name == u"iso-8859-9" || name == u"iso8859-9" || name == u"iso_8859-9" || name == u"latin5" || name == u"l5")
        return Encoding::Iso8859_9;
    if (name == u"iso-8859-1" || name == u"iso8859-1" || name == u"iso_8859-1" || name == u"latin1" || name == u"l1")
        return Encoding::Latin1;
    if (name == u"us-ascii" || name == u"ascii")
        return Encoding::Ascii;
    return std::nullopt;
}

QString describeByte(unsigned char b)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(int(b), 2, 16, QLatin1Char('0')).toUpper();
}

QString codePointText(char32_t c)
{
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// The characters of a one-byte code page; 0 where the page defines no character.
using ByteTable = std::array<char16_t, 256>;

const ByteTable& windows1254Table()
{
    static const ByteTable table = [] {
        ByteTable t{};
        for (int b = 0; b < 256; ++b) {
            const QByteArray one(1, char(b));
            t[b] = firstInvalidWindows1254(one) >= 0 ? 0 : decodeWindows1254(one).at(0).unicode();
        }
        return t;
    }();
    return table;
}

// ISO-8859-9 is windows-1254 but at 0x80..0x9F, where it defines nothing (the C1 control codes of
// other standards, invisible in a name): those bytes are refused.
const ByteTable& iso8859_9Table()
{
    static const ByteTable table = [] {
        ByteTable t = windows1254Table();
        for (int b = 0x80; b < 0xA0; ++b)
            t[b] = 0;
        return t;
    }();
    return table;
}

const ByteTable& latin1Table()
{
    static const ByteTable table = [] {
        ByteTable t{};
        for (int b = 0; b < 256; ++b)
            t[b] = b >= 0x80 && b < 0xA0 ? 0 : char16_t(b);
        return t;
    }();
    return table;
}

const ByteTable& asciiTable()
{
    static const ByteTable table = [] {
        ByteTable t{};
        for (int b = 0; b < 0x80; ++b)
            t[b] = char16_t(b);
        return t;
    }();
    return table;
}

// The most UTF-8 bytes one input byte of the encoding becomes (UTF-16: per two bytes, three).
qsizetype utf8Bound(Encoding e, qsizetype inputBytes)
{
    switch (e) {
    case Encoding::Utf8:
    case Encoding::Ascii: return inputBytes;
    case Encoding::Iso8859_9:
    case Encoding::Latin1: return 2 * inputBytes;
    case Encoding::Windows1254: return 3 * inputBytes;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: return (inputBytes / 2 + 1) * 3;
    }
    return 3 * inputBytes;
}

// The UTF-8 buffer the document parses in place: allocated with pugixml's allocator, handed to
// the document (which frees it) or freed here.
class ParseBuffer {
public:
    explicit ParseBuffer(qsizetype capacity)
        : data_(static_cast<char*>(pugi::get_memory_allocation_function()(std::size_t(capacity) + 1))),
          capacity_(capacity)
    {
        if (!data_)
            throw std::bad_alloc();
    }
    ~ParseBuffer()
    {
        if (data_)
            pugi::get_memory_deallocation_function()(data_);
    }
    ParseBuffer(const ParseBuffer&) = delete;
    ParseBuffer& operator=(const ParseBuffer&) = delete;

    char* data() const { return data_; }
    qsizetype capacity() const { return capacity_; }
    char* release()
    {
        char* d = data_;
        data_ = nullptr;
        return d;
    }

private:
    char* data_;
    qsizetype capacity_;
};

// The first fault of one kind met in the pass, told once the pass is over (the character faults
// before the markup faults, as a reader that checks them one after the other would).
struct Fault {
    QString text;
    Place place;
};

// Decodes the bytes in their encoding and checks every character and the markup in one pass,
// writing UTF-8 into the output (when there is one) and keeping the line and column of the next
// character. With a target, it only counts: it stops at the character whose UTF-8 starts at that
// output offset and keeps its place (the place of a fault pugixml reports by its offset).
class Pass {
public:
    Pass(Encoding encoding, QString encodingName, QString origin, char* output, qsizetype capacity,
         qsizetype target = -1)
        : encodingName_(std::move(encodingName)), origin_(std::move(origin)), out_(output),
          capacity_(capacity), target_(target)
    {
        switch (encoding) {
        case Encoding::Windows1254: table_ = &windows1254Table(); break;
        case Encoding::Iso8859_9: table_ = &iso8859_9Table(); break;
        case Encoding::Latin1: table_ = &latin1Table(); break;
        case Encoding::Ascii: table_ = &asciiTable(); break;
        default: break;
        }
        if (encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE)
            utf16_.emplace(encoding == Encoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    }

    // Takes bytes [s, s + n); answers how many it used: short of n only when more bytes are to
    // come and the last character is not whole yet (the caller gives the rest again).
    qsizetype feed(const unsigned char* s, qsizetype n, bool last)
    {
        if (utf16_)
            return feedUtf16(s, n, last);
        if (table_)
            return feedBytes(s, n);
        return feedUtf8(s, n, last);
    }

    // The end of the bytes: what the pass found, in the order a refusal tells it.
    void finish()
    {
        if (reached())
            return;
        if (state_ == State::Open && headLength_ >= 2 && head_[1] == u'!')
            markupFault(doctypeText(), headPlace_);
        else if (state_ == State::Reference)
            markupFault(QStringLiteral("tanımsız varlık başvurusu \"&\""), referencePlace_);
        if (characterFault_)
            refuse(origin_, characterFault_->text, characterFault_->place);
        if (markupFault_)
            refuse(origin_, markupFault_->text, markupFault_->place);
    }

    qsizetype written() const { return written_; }
    bool reached() const { return reachedPlace_.has_value(); }
    Place reachedPlace() const { return reachedPlace_.value_or(place_); }

private:
    enum class State { Text, Open, Comment, CData, Instruction, Reference };

    [[noreturn]] void encodingFault(unsigned char byte) const
    {
        refuse(origin_, QStringLiteral("%1 baytı %2 kodlamasında geçerli değil").arg(describeByte(byte), encodingName_),
               place_);
    }

    qsizetype feedBytes(const unsigned char* s, qsizetype n)
    {
        const ByteTable& table = *table_;
        for (qsizetype i = 0; i < n && !reached();) {
            if (const qsizetype run = copyPlainRun(s, i, n)) {
                i += run;
                continue;
            }
            const char16_t c = table[s[i]];
            if (c == 0 && s[i] != 0)
                encodingFault(s[i]);
            put(c);
            ++i;
        }
        return n;
    }

    qsizetype feedUtf8(const unsigned char* s, qsizetype n, bool last)
    {
        qsizetype i = 0;
        while (i < n && !reached()) {
            const unsigned char b = s[i];
            if (b < 0x80) {
                if (const qsizetype run = copyPlainRun(s, i, n)) {
                    i += run;
                    continue;
                }
                put(b);
                ++i;
                continue;
            }
            int length = 0;
            unsigned char low = 0x80, high = 0xBF;
            if (b >= 0xC2 && b <= 0xDF) {
                length = 2;
            } else if (b >= 0xE0 && b <= 0xEF) {
                length = 3;
                if (b == 0xE0)
                    low = 0xA0;
                else if (b == 0xED)
                    high = 0x9F;
            } else if (b >= 0xF0 && b <= 0xF4) {
                length = 4;
                if (b == 0xF0)
                    low = 0x90;
                else if (b == 0xF4)
                    high = 0x8F;
            } else {
                encodingFault(b);
            }
            if (i + length > n) {
                if (!last)
                    return i;
                encodingFault(b);
            }
            if (s[i + 1] < low || s[i + 1] > high)
                encodingFault(b);
            char32_t c = b & (0xFF >> (length + 1));
            c = (c << 6) | (s[i + 1] & 0x3F);
            for (int k = 2; k < length; ++k) {
                if ((s[i + k] & 0xC0) != 0x80)
                    encodingFault(b);
                c = (c << 6) | (s[i + k] & 0x3F);
            }
            put(c);
            i += length;
        }
        return i;
    }

    qsizetype feedUtf16(const unsigned char* s, qsizetype n, bool last)
    {
        const QString text = utf16_->decode(QByteArrayView(reinterpret_cast<const char*>(s), n));
        if (utf16_->hasError())
            refuse(origin_, QStringLiteral("dosya UTF-16 olarak geçerli değil"));
        for (qsizetype i = 0; i < text.size() && !reached(); ++i) {
            const char16_t u = text[i].unicode();
            if (highSurrogate_) {
                const char16_t high = *highSurrogate_;
                highSurrogate_.reset();
                if (QChar::isLowSurrogate(u)) {
                    put(QChar::surrogateToUcs4(high, u));
                    continue;
                }
                put(high); // alone: refused as a character XML does not allow
            }
            if (QChar::isHighSurrogate(u))
                highSurrogate_ = u;
            else
                put(u);
        }
        if (last && highSurrogate_) {
            put(*highSurrogate_);
            highSurrogate_.reset();
        }
        return n;
    }

    // A run of printable ASCII in text, but "<" and "&", from s[i] on: copied as it is (every
    // encoding read here keeps ASCII), without the checks no such character needs. Answers its
    // length; 0 when s[i] does not start one or the pass only counts.
    qsizetype copyPlainRun(const unsigned char* s, qsizetype i, qsizetype n)
    {
        if (state_ != State::Text || !out_ || target_ >= 0)
            return 0;
        qsizetype j = i;
        while (j < n && s[j] >= 0x20 && s[j] < 0x7F && s[j] != '<' && s[j] != '&')
            ++j;
        const qsizetype run = j - i;
        if (run == 0)
            return 0;
        if (written_ + run > capacity_)
            throw std::length_error("XML buffer overflow");
        std::memcpy(out_ + written_, s + i, std::size_t(run));
        written_ += run;
        place_.column += int(run);
        return run;
    }

    // One character: checked, written, counted.
    void put(char32_t c)
    {
        if (target_ >= 0 && written_ >= target_) {
            reachedPlace_ = place_;
            return;
        }
        if (!characterFault_ && !allowedInXml(c))
            characterFault_ = Fault{QStringLiteral("XML'de bulunamayacak bir karakter (%1)").arg(codePointText(c)),
                                    place_};
        if (!markupFault_)
            markup(c);
        write(c);
        if (c == u'\n') {
            ++place_.line;
            place_.column = 1;
        } else {
            ++place_.column;
        }
    }

    void write(char32_t c)
    {
        if (c >= 0xD800 && c <= 0xDFFF)
            c = 0xFFFD; // a lone surrogate, already refused: kept out of the UTF-8
        char bytes[4];
        int n = 0;
        if (c < 0x80) {
            bytes[n++] = char(c);
        } else if (c < 0x800) {
            bytes[n++] = char(0xC0 | (c >> 6));
            bytes[n++] = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes[n++] = char(0xE0 | (c >> 12));
            bytes[n++] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = char(0x80 | (c & 0x3F));
        } else {
            bytes[n++] = char(0xF0 | (c >> 18));
            bytes[n++] = char(0x80 | ((c >> 12) & 0x3F));
            bytes[n++] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = char(0x80 | (c & 0x3F));
        }
        if (out_) {
            if (written_ + n > capacity_)
                throw std::length_error("XML buffer overflow");
            std::memcpy(out_ + written_, bytes, std::size_t(n));
        }
        written_ += n;
    }

    static QString doctypeText()
    {
        return QStringLiteral("belge türü (DOCTYPE) ve varlık (ENTITY) bildirimleri kabul edilmez");
    }

    void markupFault(const QString& text, const Place& place)
    {
        if (!markupFault_)
            markupFault_ = Fault{text, place};
    }

    // Document type declarations and references to entities other than the predefined ones,
    // outside comments, CDATA sections and processing instructions.
    void markup(char32_t c)
    {
        switch (state_) {
        case State::Text:
            if (c == u'<') {
                state_ = State::Open;
                head_[0] = u'<';
                headLength_ = 1;
                headPlace_ = place_;
            } else if (c == u'&') {
                state_ = State::Reference;
                referenceLength_ = 0;
                referencePlace_ = place_;
            }
            return;
        case State::Open: {
            static constexpr std::u16string_view kComment = u"<!--";
            static constexpr std::u16string_view kCData = u"<![CDATA[";
            head_[headLength_++] = c < 0x10000 ? char16_t(c) : char16_t(0xFFFD);
            const std::u16string_view head(head_, std::size_t(headLength_));
            if (head == kComment) {
                enter(State::Comment);
            } else if (head == kCData) {
                enter(State::CData);
            } else if (headLength_ == 2 && c == u'?') {
                enter(State::Instruction);
            } else if (headLength_ >= 2 && head_[1] == u'!') {
                if (!kComment.starts_with(head) && !kCData.starts_with(head)) {
                    markupFault(doctypeText(), headPlace_);
                    state_ = State::Text;
                }
            } else {
                state_ = State::Text;
                markup(c); // the character after "<" is text again ("<" followed by "<" or "&")
            }
            return;
        }
        case State::Comment:
            if (c == u'>' && previous_ == u'-' && beforePrevious_ == u'-')
                state_ = State::Text;
            break;
        case State::CData:
            if (c == u'>' && previous_ == u']' && beforePrevious_ == u']')
                state_ = State::Text;
            break;
        case State::Instruction:
            if (c == u'>' && previous_ == u'?')
                state_ = State::Text;
            break;
        case State::Reference:
            if (c == u';') {
                checkReference();
                state_ = State::Text;
            } else if (referenceLength_ >= kLongestShownReference) {
                // No ";" within forty characters: shown as the bare "&".
                markupFault(QStringLiteral("tanımsız varlık başvurusu \"&\""), referencePlace_);
                state_ = State::Text;
            } else {
                reference_[referenceLength_++] = c < 0x10000 ? char16_t(c) : char16_t(0xFFFD);
            }
            return;
        }
        beforePrevious_ = previous_;
        previous_ = c;
    }

    void enter(State s)
    {
        state_ = s;
        previous_ = beforePrevious_ = 0;
    }

    // The name or number between "&" and ";": one of the five predefined entities, or a decimal
    // (up to seven digits) or hexadecimal ("x", up to six) reference to a character XML allows.
    void checkReference()
    {
        const std::u16string_view body(reference_, std::size_t(referenceLength_));
        if (body == u"amp" || body == u"lt" || body == u"gt" || body == u"quot" || body == u"apos")
            return;
        const QString shown = QLatin1Char('&') + QString::fromUtf16(body.data(), qsizetype(body.size()))
            + QLatin1Char(';');
        const bool hex = body.size() >= 2 && body[0] == u'#' && body[1] == u'x';
        const std::u16string_view digits = body.substr(std::min<std::size_t>(body.size(), hex ? 2 : 1));
        const bool numeric = !body.empty() && body[0] == u'#' && !digits.empty() && digits.size() <= (hex ? 6u : 7u)
            && std::all_of(digits.begin(), digits.end(), [hex](char16_t d) {
                   return (d >= u'0' && d <= u'9') || (hex && ((d >= u'a' && d <= u'f') || (d >= u'A' && d <= u'F')));
               });
        if (!numeric) {
            markupFault(QStringLiteral("tanımsız varlık başvurusu \"%1\"").arg(shown), referencePlace_);
            return;
        }
        char32_t code = 0;
        for (const char16_t d : digits)
            code = code * (hex ? 16 : 10)
                + char32_t(d <= u'9' ? d - u'0' : (d >= u'a' ? d - u'a' + 10 : d - u'A' + 10));
        if (!allowedInXml(code))
            markupFault(QStringLiteral("XML'de bulunamayacak bir karakter başvurusu \"%1\"").arg(shown),
                        referencePlace_);
    }

    QString encodingName_;
    QString origin_;
    char* out_;
    qsizetype capacity_;
    qsizetype target_;
    const ByteTable* table_ = nullptr;
    std::optional<QStringDecoder> utf16_;
    std::optional<char16_t> highSurrogate_;

    qsizetype written_ = 0;
    Place place_;
    std::optional<Place> reachedPlace_;
    std::optional<Fault> characterFault_;
    std::optional<Fault> markupFault_;

    // What follows "&" is shown up to its ";" when that comes within forty characters.
    static constexpr int kLongestShownReference = 39;

    State state_ = State::Text;
    char16_t head_[10] = {}; // "<" and what follows, up to "<![CDATA["
    int headLength_ = 0;
    Place headPlace_;
    char16_t reference_[kLongestShownReference] = {};
    int referenceLength_ = 0;
    Place referencePlace_;
    char32_t previous_ = 0;
    char32_t beforePrevious_ = 0;
};

QString describeStatus(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_out_of_memory: return QStringLiteral("bellek yetmedi");
    case pugi::status_unrecognized_tag: return QStringLiteral("tanınmayan etiket");
    case pugi::status_bad_pi: return QStringLiteral("hatalı XML bildirimi ya da işleme yönergesi");
    case pugi::status_bad_comment: return QStringLiteral("hatalı açıklama");
    case pugi::status_bad_cdata: return QStringLiteral("hatalı CDATA bölümü");
    case pugi::status_bad_doctype: return QStringLiteral("hatalı belge türü bildirimi");
    case pugi::status_bad_pcdata: return QStringLiteral("hatalı metin");
    case pugi::status_bad_start_element: return QStringLiteral("hatalı açılış etiketi");
    case pugi::status_bad_attribute: return QStringLiteral("hatalı nitelik");
    case pugi::status_bad_end_element: return QStringLiteral("hatalı kapanış etiketi");
    case pugi::status_end_element_mismatch:
        return QStringLiteral("kapanış etiketi açılan öğeye uymuyor ya da dosya yarıda kesilmiş");
    case pugi::status_append_invalid_root:
    case pugi::status_no_document_element: return QStringLiteral("kök öğe yok");
    default: return QStringLiteral("dosya XML olarak okunamadı");
    }
}

// Where the bytes come from: pieces read one after the other from the start, again when asked.
class Source {
public:
    virtual ~Source() = default;
    virtual qsizetype size() const = 0;
    virtual void rewind() = 0;
    // Appends up to `most` bytes to `into`; false at the end.
    virtual bool read(QByteArray& into, qsizetype most) = 0;
};

class BytesSource : public Source {
public:
    explicit BytesSource(const QByteArray& bytes) : bytes_(bytes) { }
    qsizetype size() const override { return bytes_.size(); }
    void rewind() override { at_ = 0; }
    bool read(QByteArray& into, qsizetype most) override
    {
        if (at_ >= bytes_.size())
            return false;
        const qsizetype n = std::min(most, bytes_.size() - at_);
        into.append(bytes_.constData() + at_, n);
        at_ += n;
        return true;
    }

private:
    const QByteArray& bytes_;
    qsizetype at_ = 0;
};

class FileSource : public Source {
public:
    FileSource(const QString& path, const QString& origin) : file_(path), origin_(origin)
    {
        if (!file_.open(QIODevice::ReadOnly))
            refuse(origin_, QStringLiteral("okunamadı"));
    }
    qsizetype size() const override { return qsizetype(file_.size()); }
    void rewind() override
    {
        if (!file_.seek(0))
            refuse(origin_, QStringLiteral("okunamadı"));
    }
    bool read(QByteArray& into, qsizetype most) override
    {
        const qsizetype before = into.size();
        into.resize(before + most);
        const qint64 n = file_.read(into.data() + before, most);
        if (n < 0)
            refuse(origin_, QStringLiteral("okunamadı"));
        into.resize(before + qsizetype(n));
        return n > 0;
    }

private:
    QFile file_;
    QString origin_;
};

struct Detected {
    Encoding encoding = Encoding::Utf8;
    QString name;   // as the refusals name it
    qsizetype skip; // byte-order mark
};

Detected detect(const QByteArray& head, const QString& origin)
{
    if (head.startsWith("\xFF\xFE"))
        return {Encoding::Utf16LE, QStringLiteral("UTF-16"), 2};
    if (head.startsWith("\xFE\xFF"))
        return {Encoding::Utf16BE, QStringLiteral("UTF-16"), 2};
    const qsizetype start = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QString declared = declaredEncoding(head.mid(start, 256));
    const std::optional<Encoding> encoding = start ? std::optional(Encoding::Utf8) : encodingNamed(declared);
    if (!encoding)
        refuse(origin, QStringLiteral("desteklenmeyen karakter kodlaması \"%1\"").arg(declared));
    return {*encoding, declared.isEmpty() ? QStringLiteral("UTF-8") : declared, start};
}

// Runs the pass over the whole source, asking `stop` between slices.
void runPass(Source& source, Pass& pass, qsizetype skip, const StopAsked& stop)
{
    QByteArray piece; // what is read and not yet taken (a character cut by a piece's end waits here)
    qsizetype skipped = 0;
    bool more = true;
    while (more && !pass.reached()) {
        more = source.read(piece, kPieceBytes);
        if (skipped < skip) {
            const qsizetype n = std::min(skip - skipped, piece.size());
            piece.remove(0, n);
            skipped += n;
        }
        const auto* s = reinterpret_cast<const unsigned char*>(piece.constData());
        qsizetype used = 0;
        while (used < piece.size() && !pass.reached()) {
            if (stop && stop())
                throw ReceivedXmlStopped();
            const qsizetype slice = std::min(kSliceBytes, piece.size() - used);
            const qsizetype took = pass.feed(s + used, slice, !more && used + slice == piece.size());
            used += took;
            if (took == 0)
                break; // a character cut by the piece's end: taken with the next piece
        }
        piece.remove(0, used);
    }
    if (!pass.reached())
        pass.finish();
}

void load(pugi::xml_document& document, Source& source, const QString& origin, const StopAsked& stop)
{
    document.reset();
    QByteArray head;
    while (head.size() < 260 && source.read(head, 260 - head.size())) { }
    const Detected d = detect(head, origin);
    source.rewind();

    ParseBuffer buffer(utf8Bound(d.encoding, source.size()));
    Pass pass(d.encoding, d.name, origin, buffer.data(), buffer.capacity());
    runPass(source, pass, d.skip, stop);
    if (stop && stop())
        throw ReceivedXmlStopped();
    const qsizetype size = pass.written();
    const pugi::xml_parse_result result =
        document.load_buffer_inplace_own(buffer.release(), std::size_t(size), kParseFlags, pugi::encoding_utf8);
    if (!result) {
        if (result.status == pugi::status_no_document_element)
            refuse(origin, describeStatus(result.status));
        // The place of the fault: the source read again up to the character at its offset.
        source.rewind();
        Pass locate(d.encoding, d.name, origin, nullptr, 0, qsizetype(result.offset));
        runPass(source, locate, d.skip, {});
        refuse(origin, describeStatus(result.status), locate.reachedPlace());
    }
    if (!document.document_element())
        refuse(origin, QStringLiteral("kök öğe yok"));
}

} // namespace

ReceivedXmlError::ReceivedXmlError(const QString& message, int line, int column)
    : XmlError(message), line_(line), column_(column)
{
}

void loadReceived(pugi::xml_document& document, const QByteArray& bytes, const QString& origin,
                  const StopAsked& stop)
{
    BytesSource source(bytes);
    try {
        load(document, source, origin, stop);
    } catch (const ReceivedXmlStopped&) {
        document.reset();
        throw;
    }
}

void loadReceivedFile(pugi::xml_document& document, const QString& path, const QString& origin,
                      const StopAsked& stop)
{
    document.reset();
    FileSource source(path, origin);
    try {
        load(document, source, origin, stop);
    } catch (const ReceivedXmlStopped&) {
        document.reset();
        throw;
    }
}

pugi::xml_node lastElement(const pugi::xml_document& document)
{
    pugi::xml_node last;
    for (pugi::xml_node n = document.last_child(); n;) {
        pugi::xml_node element;
        for (pugi::xml_node c = n; c; c = c.previous_sibling())
            if (c.type() == pugi::node_element) {
                element = c;
                break;
            }
        if (!element)
            break;
        last = element;
        n = element.last_child();
    }
    return last;
}

} // namespace platform::xml
