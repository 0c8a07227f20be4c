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
