// The pull parser behind the streamed workbook parts, fed in small pieces so that every token
// crosses a refill somewhere.

#include <gtest/gtest.h>

#include "platform/xml_scanner.h"

using platform::detail::XmlScanner;

namespace {

// The tokens of a document as text: <name a=...>, </name>, "text", or "!error".
std::string scan(const std::string& document, std::size_t piece)
{
    std::size_t at = 0;
    XmlScanner xml([&](char* data, long long size) -> long long {
        const std::size_t n = std::min({piece, std::size_t(size), document.size() - at});
        std::copy_n(document.data() + at, n, data);
        at += n;
        return static_cast<long long>(n);
    });
    std::string out;
    for (;;) {
        switch (xml.next()) {
        case XmlScanner::Token::StartElement:
            out += "<" + std::string(xml.name());
            if (const auto a = xml.attribute("a"))
                out += " a=" + *a;
            out += ">";
            break;
        case XmlScanner::Token::EndElement: out += "</" + std::string(xml.name()) + ">"; break;
        case XmlScanner::Token::Text: out += "\"" + xml.text() + "\""; break;
        case XmlScanner::Token::End: return out;
        case XmlScanner::Token::Error: return out + "!" + xml.error().toStdString();
        }
    }
}

} // namespace

TEST(XmlScanner, TokensWhateverThePiecesTheInputComesIn)
{
    struct Case {
        std::string document;
        std::string tokens;
    };
    const std::vector<Case> cases{
        // A declaration, a prefix, a self-closing tag, a comment, entities and character references.
        {R"(<?xml version="1.0"?><x:sheet xmlns:x="u"><x:c a='1 &gt; 0'/><!-- not > this --><v>a&amp;b &#304;&#x15F;</v></x:sheet>)",
         "<sheet><c a=1 > 0></c><v>\"a&b İş\"</v></sheet>"},
        {R"(<r><t><![CDATA[<b>&amp;]]></t><c a="x>y"></c></r>)", R"(<r><t>"<b>&amp;"</t><c a=x>y></c></r>)"},
        {"<r><t>Ğ \xC3\xBC</t></r>", "<r><t>\"Ğ \xC3\xBC\"</t></r>"},
    };
    for (const Case& c : cases)
        for (const std::size_t piece : {1, 5, 64 * 1024})
            EXPECT_EQ(scan(c.document, piece), c.tokens) << c.document << " in pieces of " << piece;
}

TEST(XmlScanner, MalformedDocumentsAreErrors)
{
    for (const char* document : {"<worksheet><sheetData><row>", "<a></b>", "<!DOCTYPE a [<!ENTITY x 'y'>]><a/>",
                                 "<a>&bogus;</a>", "<a/><b/>", "text<a/>", ""}) {
        const std::string tokens = scan(document, 4);
        EXPECT_NE(tokens.find('!'), std::string::npos) << document << " gave " << tokens;
    }
}

TEST(XmlScanner, APieceBeyondItsLimitStopsTheScanBeforeItIsGathered)
{
    // An endless text, an endless tag and runs that only together pass the limit: the scan fails
    // as too long after reading little more than the limit, never the whole input.
    for (const char* start : {"<a>", "<a b=\""}) {
        SCOPED_TRACE(start);
        std::size_t given = 0;
        const std::string head(start);
        XmlScanner xml([&](char* data, long long size) -> long long {
            for (long long i = 0; i < size; ++i)
                data[i] = given + std::size_t(i) < head.size() ? head[given + std::size_t(i)] : 'x';
            given += std::size_t(size);
            return size; // never ends
        });
        xml.setMaxPieceBytes(100000);
        XmlScanner::Token token = xml.next();
        while (token == XmlScanner::Token::StartElement)
            token = xml.next();
        EXPECT_EQ(token, XmlScanner::Token::Error);
        EXPECT_TRUE(xml.tooLong());
        EXPECT_LT(given, 100000u + 3 * 65536u);
    }
    std::string runs = "<a>";
    for (int i = 0; i < 10; ++i)
        runs += "<b>" + std::string(30, 'y') + "</b>";
    runs += "</a>";
    std::size_t at = 0;
    XmlScanner xml([&](char* data, long long size) -> long long {
        const std::size_t n = std::min(std::size_t(size), runs.size() - at);
        std::copy_n(runs.data() + at, n, data);
        at += n;
        return static_cast<long long>(n);
    });
    xml.setMaxPieceBytes(100);
    ASSERT_EQ(xml.next(), XmlScanner::Token::StartElement);
    xml.elementText();
    EXPECT_TRUE(xml.tooLong());
    EXPECT_EQ(xml.next(), XmlScanner::Token::Error);
}
