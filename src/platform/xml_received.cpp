#include "platform/xml_received.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <optional>

#include "platform/text_encoding.h"

namespace platform::xml {

namespace {

// Elements, text and CDATA, the declaration kept (as xml_document.cpp reads); no flag of pugixml
// reads anything outside the buffer.
constexpr unsigned kParseFlags =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol | pugi::parse_declaration;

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

// The place of character `index` of `text`.
Place placeIn(const QString& text, qsizetype index)
{
    Place p;
    for (qsizetype i = 0; i < index && i < text.size(); ++i) {
        if (text[i] == u'\n') {
            ++p.line;
            p.column = 1;
        } else if (!text[i].isLowSurrogate()) {
            ++p.column;
        }
    }
    return p;
}

// The place of byte `offset` of UTF-8 `bytes` (characters counted by their lead bytes).
Place placeInUtf8(const QByteArray& bytes, qsizetype offset)
{
    Place p;
    for (qsizetype i = 0; i < offset && i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\n') {
            ++p.line;
            p.column = 1;
        } else if ((b & 0xC0) != 0x80) {
            ++p.column;
        }
    }
    return p;
}

// The offset of the first byte of `bytes` from `start` on that is not part of well-formed UTF-8
// (overlong forms, surrogates and code points above U+10FFFF included); -1 when all are.
qsizetype firstInvalidUtf8(const QByteArray& bytes, qsizetype start)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = start; i < n;) {
        const unsigned char b = s[i];
        if (b < 0x80) {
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
            return i;
        }
        if (i + length > n)
            return i;
        if (s[i + 1] < low || s[i + 1] > high)
            return i;
        for (int k = 2; k < length; ++k)
            if ((s[i + k] & 0xC0) != 0x80)
                return i;
        i += length;
    }
    return -1;
}

// The encoding named in the XML declaration at the start of `bytes` (ASCII-compatible text); empty
// when there is no declaration or it names none.
QString declaredEncoding(const QByteArray& bytes, qsizetype start)
{
    const QByteArray head = bytes.mid(start, 256);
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

// The text of `bytes` in their encoding; refuses a byte the encoding does not have.
QString decode(const QByteArray& bytes, const QString& origin)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                         QStringDecoder::Flag::Stateless);
        QString text = d.decode(bytes.mid(2));
        if (d.hasError())
            refuse(origin, QStringLiteral("dosya UTF-16 olarak geçerli değil"));
        return text;
    }
    const qsizetype start = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QString declared = declaredEncoding(bytes, start);
    const std::optional<Encoding> encoding = start ? std::optional(Encoding::Utf8) : encodingNamed(declared);
    if (!encoding)
        refuse(origin, QStringLiteral("desteklenmeyen karakter kodlaması \"%1\"").arg(declared));
    const QString name = declared.isEmpty() ? QStringLiteral("UTF-8") : declared;
    switch (*encoding) {
    case Encoding::Utf8: {
        const qsizetype bad = firstInvalidUtf8(bytes, start);
        if (bad >= 0)
            refuse(origin,
                   QStringLiteral("%1 baytı %2 kodlamasında geçerli değil")
                       .arg(describeByte(static_cast<unsigned char>(bytes[bad])), name),
                   placeInUtf8(bytes.mid(start), bad - start));
        return QString::fromUtf8(bytes.constData() + start, bytes.size() - start);
    }
    case Encoding::Windows1254: {
        const qsizetype bad = firstInvalidWindows1254(bytes);
        if (bad >= 0)
            refuse(origin,
                   QStringLiteral("%1 baytı %2 kodlamasında geçerli değil")
                       .arg(describeByte(static_cast<unsigned char>(bytes[bad])), name),
                   placeIn(QString::fromLatin1(bytes.left(bad)), bad));
        return decodeWindows1254(bytes);
    }
    case Encoding::Iso8859_9: return decodeIso8859_9(bytes);
    case Encoding::Latin1: return QString::fromLatin1(bytes);
    case Encoding::Ascii:
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if (static_cast<unsigned char>(bytes[i]) >= 0x80)
                refuse(origin,
                       QStringLiteral("%1 baytı %2 kodlamasında geçerli değil")
                           .arg(describeByte(static_cast<unsigned char>(bytes[i])), name),
                       placeIn(QString::fromLatin1(bytes.left(i)), i));
        return QString::fromLatin1(bytes);
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: break;
    }
    return {};
}

bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

void checkCharacters(const QString& text, const QString& origin)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c) || !allowedInXml(c))
            refuse(origin,
                   QStringLiteral("XML'de bulunamayacak bir karakter (U+%1)")
                       .arg(int(c), 4, 16, QLatin1Char('0'))
                       .toUpper(),
                   placeIn(text, i));
    }
}

// Document type declarations and references to entities other than the predefined ones, outside
// comments, CDATA sections and processing instructions.
void checkMarkup(const QString& text, const QString& origin)
{
    static const QRegularExpression kReference(
        QStringLiteral(R"(\G&(?:(lt|gt|amp|quot|apos)|#([0-9]{1,7})|#x([0-9A-Fa-f]{1,6}));)"));
    const auto skipTo = [&](qsizetype from, const QString& end) {
        const qsizetype e = text.indexOf(end, from);
        return e < 0 ? text.size() : e + end.size();
    };
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c == u'<') {
            if (QStringView(text).mid(i, 4) == u"<!--") {
                i = skipTo(i + 4, QStringLiteral("-->"));
                continue;
            }
            if (QStringView(text).mid(i, 9) == u"<![CDATA[") {
                i = skipTo(i + 9, QStringLiteral("]]>"));
                continue;
            }
            if (QStringView(text).mid(i, 2) == u"<?") {
                i = skipTo(i + 2, QStringLiteral("?>"));
                continue;
            }
            if (QStringView(text).mid(i, 2) == u"<!")
                refuse(origin, QStringLiteral("belge türü (DOCTYPE) ve varlık (ENTITY) bildirimleri kabul edilmez"),
                       placeIn(text, i));
            ++i;
            continue;
        }
        if (c == u'&') {
            const QRegularExpressionMatch m = kReference.match(text, i);
            if (!m.hasMatch()) {
                const qsizetype semicolon = text.indexOf(u';', i);
                const QString shown =
                    semicolon > i && semicolon - i <= 40 ? text.mid(i, semicolon - i + 1) : QStringLiteral("&");
                refuse(origin, QStringLiteral("tanımsız varlık başvurusu \"%1\"").arg(shown), placeIn(text, i));
            }
            if (m.capturedLength(2) || m.capturedLength(3)) {
                bool ok = false;
                const uint code = m.capturedLength(2) ? m.captured(2).toUInt(&ok, 10) : m.captured(3).toUInt(&ok, 16);
                if (!ok || !allowedInXml(char32_t(code)))
                    refuse(origin,
                           QStringLiteral("XML'de bulunamayacak bir karakter başvurusu \"%1\"").arg(m.captured(0)),
                           placeIn(text, i));
            }
            i += m.capturedLength(0);
            continue;
        }
        ++i;
    }
}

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

} // namespace

ReceivedXmlError::ReceivedXmlError(const QString& message, int line, int column)
    : XmlError(message), line_(line), column_(column)
{
}

void loadReceived(pugi::xml_document& document, const QByteArray& bytes, const QString& origin)
{
    document.reset();
    const QString text = decode(bytes, origin);
    checkCharacters(text, origin);
    checkMarkup(text, origin);
    const QByteArray utf8 = text.toUtf8();
    const pugi::xml_parse_result result =
        document.load_buffer(utf8.constData(), std::size_t(utf8.size()), kParseFlags, pugi::encoding_utf8);
    if (!result)
        refuse(origin, describeStatus(result.status),
               result.status == pugi::status_no_document_element ? std::nullopt
                                                                 : std::optional(placeInUtf8(utf8, result.offset)));
    if (!document.document_element())
        refuse(origin, QStringLiteral("kök öğe yok"));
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
