// XML from outside: read in its declared encoding or refused with the place of the fault.

#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

#include "platform/xml_received.h"

using namespace platform::xml;

namespace {

// Gives the message of the refusal, or an empty string when the bytes are accepted. Another kind
// of exception is not caught and fails the test.
QString refusal(const QByteArray& bytes)
{
    pugi::xml_document document;
    try {
        loadReceived(document, bytes, QStringLiteral("dosya.xml"));
    } catch (const ReceivedXmlError& e) {
        return e.message();
    }
    return {};
}

// Reads the text of the ad element under the root. A refusal is not caught here, so it fails the
// calling test.
QString nameIn(const QByteArray& bytes)
{
    pugi::xml_document document;
    loadReceived(document, bytes, QStringLiteral("dosya.xml"));
    return text(document.document_element().child("ad"));
}

TEST(ReceivedXml, DeclaredEncodingsAreDecodedAsDeclared)
{
    const QString expected = QStringLiteral("Şahin & Oğulları İğdır");
    // The literal is broken after \xDE and after \xF0 because a hex escape takes in all the hex
    // digits that follow: \xDE followed by the letter a would be read as one longer number. These
    // Turkish letters have the same bytes in windows-1254 and ISO-8859-9, so one body serves both.
    const QByteArray cp1254 = "<a><ad>\xDE"
                              "ahin &amp; O\xF0ullar\xFD \xDD\xF0"
                              "d\xFDr</ad></a>";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"UTF-8 without declaration", expected.toHtmlEscaped().prepend("<a><ad>").append("</ad></a>").toUtf8()},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF<a><ad>" + expected.toHtmlEscaped().toUtf8() + "</ad></a>"},
        {"windows-1254", "<?xml version=\"1.0\" encoding=\"windows-1254\"?>" + cp1254},
        {"ISO-8859-9", "<?xml version=\"1.0\" encoding=\"iso-8859-9\" standalone=\"yes\"?>\r\n" + cp1254},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nameIn(c.bytes), expected) << c.name;
}

TEST(ReceivedXml, FaultsAreRefusedWithTheirPlace)
{
    // Lines and columns count from 1. In the first case the faulty byte follows a space, the four
    // characters of the tag and an O on the second line, so it stands in column 7.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"Windows-1254 bytes read as UTF-8", "<a>\n <ad>O\xF0ul</ad></a>",
         "dosya.xml: 0xF0 baytı UTF-8 kodlamasında geçerli değil (satır 2, sütun 7)"},
        {"an overlong UTF-8 form", "<a>\xC0\xAF</a>", "0xC0 baytı UTF-8"},
        {"a UTF-8 sequence cut short", "<a>\xC5</a>", "0xC5 baytı"},
        {"a control character", "<a>x\x01</a>",
         "dosya.xml: XML'de bulunamayacak bir karakter (U+0001) (satır 1, sütun 5)"},
        {"a document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"a.dtd\"><a/>", "DOCTYPE"},
        {"an entity of no declaration", "<a>&nbsp;</a>", "tanımsız varlık başvurusu \"&nbsp;\" (satır 1, sütun 4)"},
        {"a bare ampersand", "<a>x & y</a>", "tanımsız varlık başvurusu \"&\""},
        {"a tag left open", "<a><ad>x</a>", "kapanış etiketi"},
        {"nothing but a declaration", "<?xml version=\"1.0\"?>", "kök öğe yok"},
    };
    for (const auto& c : cases) {
        const QString said = refusal(c.bytes);
        // Some entries give the complete message and others a telling part of it, hence a search
        // and not an equality.
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << c.name << ": " << said.toStdString();
    }
    // Comments and CDATA may hold what markup may not.
    EXPECT_TRUE(refusal("<a><!-- <!DOCTYPE & --><![CDATA[x & <!ENTITY]]></a>").isEmpty());
}

TEST(ReceivedXml, AFileThatBreaksOffKeepsWhatWasReadBeforeTheFault)
{
    pugi::xml_document document;
    EXPECT_THROW(loadReceived(document, "<kok><kayit><kod>1</kod></kayit><kayit><kod>2</kod><ad>Ya",
                              QStringLiteral("dosya.xml")),
                 ReceivedXmlError);
    // The document still holds the elements read before the fault, down to ad, which was open when
    // the bytes ended.
    const pugi::xml_node last = lastElement(document);
    ASSERT_TRUE(last);
    EXPECT_STREQ(last.name(), "ad");
    // From that last element the way back to its record is open: the sibling kod says that reading
    // broke off in record 2.
    EXPECT_EQ(text(last.parent().child("kod")), QStringLiteral("2"));
}

TEST(ReceivedXml, BytesTheDeclaredEncodingDoesNotDefineAreRefused)
{
    // The place is counted from the start of the line, declaration included: in the first case the
    // declaration takes 43 characters, the tag three, and "5" with its space two, so the byte is
    // at column 49. The encoding is named in small letters even where the declaration has
    // capitals.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"a windows-1254 euro sign in ISO-8859-9", "<?xml version=\"1.0\" encoding=\"ISO-8859-9\"?><a>5 \x80</a>",
         "dosya.xml: 0x80 baytı iso-8859-9 kodlamasında geçerli değil (satır 1, sütun 49)"},
        {"the last C1 byte in ISO-8859-9", "<?xml version=\"1.0\" encoding=\"latin5\"?>\n<a>\x9F</a>",
         "0x9F baytı latin5 kodlamasında geçerli değil (satır 2, sütun 4)"},
        {"a C1 byte in ISO-8859-1", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><a>\x85</a>",
         "0x85 baytı iso-8859-1 kodlamasında geçerli değil"},
        {"a byte windows-1254 leaves unused", "<?xml version=\"1.0\" encoding=\"windows-1254\"?><a>\x81</a>",
         "0x81 baytı windows-1254 kodlamasında geçerli değil"},
        {"a high byte in US-ASCII", "<?xml version=\"1.0\" encoding=\"us-ascii\"?><a>\xC7</a>",
         "0xC7 baytı us-ascii kodlamasında geçerli değil"},
    };
    for (const auto& c : cases) {
        const QString said = refusal(c.bytes);
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << c.name << ": " << said.toStdString();
    }
    // What the pages do define is read: the euro sign in windows-1254, the letters above 0x9F in both.
    EXPECT_EQ(nameIn("<?xml version=\"1.0\" encoding=\"windows-1254\"?><a><ad>5 \x80 \xD0\xFE</ad></a>"),
              QStringLiteral("5 € Ğş"));
    // 0xA0 is the first byte after the C1 range refused above and 0xFF is the last of all, so both
    // ends of the accepted upper range are covered.
    EXPECT_EQ(nameIn("<?xml version=\"1.0\" encoding=\"iso-8859-9\"?><a><ad>\xA0\xD0\xFE\xFF</ad></a>"),
              QStringLiteral("\u00A0Ğşÿ"));
}

// A file larger than the pieces it is read in, whose multi-byte characters, references and lines
// straddle every piece's and slice's end: read whole from the file as from memory, and a fault
// after the first piece still told at its line.
TEST(ReceivedXml, AFileReadInPiecesIsTheSameAsTheBytesAndFaultsKeepTheirPlace)
{
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kok>\n";
    int records = 0;
    while (bytes.size() < 3 * 1024 * 1024) {
        ++records;
        // The run of x grows from 0 to 6 and starts over, so the records differ in length and
        // their multi-byte letters and references fall at shifting offsets against the piece
        // boundaries.
        bytes += "<r><ad>Ş" + QByteArray(records % 7, 'x') + "ğ &amp; Ortakları &lt;" + QByteArray::number(records)
            + "&gt; 𝄞</ad></r>\n";
    }
    bytes += "</kok>";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("son_alinan.xml"));
    const auto write = [&](const QByteArray& content) {
        // The file object ends with the lambda, which flushes and closes it before the loading
        // that follows.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    write(bytes);
    pugi::xml_document fromFile, fromBytes;
    loadReceivedFile(fromFile, path, QStringLiteral("son_alinan.xml"));
    loadReceived(fromBytes, bytes, QStringLiteral("son_alinan.xml"));
    int count = 0;
    pugi::xml_node b = fromBytes.document_element().first_child();
    // Both documents are walked in step. The count is also the record's number, from which the
    // expected text is built, so a record dropped from both would be noticed too.
    for (pugi::xml_node a = fromFile.document_element().first_child(); a; a = a.next_sibling(), b = b.next_sibling()) {
        ++count;
        ASSERT_EQ(text(a.child("ad")), text(b.child("ad")));
        ASSERT_EQ(text(a.child("ad")), QStringLiteral("Ş%1ğ & Ortakları <%2> 𝄞")
                                           .arg(QString(count % 7, QLatin1Char('x')))
                                           .arg(count));
    }
    EXPECT_EQ(count, records);

    // A tag left open at the end, and a control character, lines after the first piece.
    QByteArray broken = bytes;
    // Takes off the root's end tag so that a faulty record can be added before it.
    broken.chop(int(strlen("</kok>")));
    broken += "<r><ad>son</r>\n</kok>";
    write(broken);
    // The last good record is on line records + 2 and the added one follows it. Its r is closed
    // while ad is still open, and the fault is told there.
    const int lastLine = records + 3;
    try {
        loadReceivedFile(fromFile, path, QStringLiteral("son_alinan.xml"));
        // Notes the failure and goes on, so the control character below is still tested.
        ADD_FAILURE() << "a tag left open was read";
    } catch (const ReceivedXmlError& e) {
        EXPECT_EQ(e.line(), lastLine) << e.message().toStdString();
    }
    QByteArray control = bytes;
    // The last 20 bytes are the four of 𝄞, five of </ad>, four of </r>, the line break and six of
    // </kok>. The control character thus lands in the text of the last record, on line records +
    // 2.
    control.insert(control.size() - 20, '\x02');
    write(control);
    try {
        loadReceivedFile(fromFile, path, QStringLiteral("son_alinan.xml"));
        ADD_FAILURE() << "a control character was read";
    } catch (const ReceivedXmlError& e) {
        EXPECT_EQ(e.line(), records + 2) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("(U+0002)"))) << e.message().toStdString();
    }
}

TEST(ReceivedXml, AReadingStopsWhenItsCallerAsksAndLeavesNothing)
{
    QByteArray bytes = "<kok>";
    while (bytes.size() < 2 * 1024 * 1024)
        bytes += "<r><ad>Şahin &amp; Oğulları</ad></r>";
    bytes += "</kok>";
    pugi::xml_document document;
    // Gives the document earlier content, so finding it empty after the stop proves that the old
    // tree is gone as well as the half-read one.
    loadReceived(document, "<eski/>", QStringLiteral("dosya.xml"));
    int asked = 0;
    // The callback answers true at its third call. Stopping has its own exception type, which lets
    // a caller tell it from a faulty file.
    EXPECT_THROW(loadReceived(document, bytes, QStringLiteral("dosya.xml"), [&] { return ++asked == 3; }),
                 ReceivedXmlStopped);
    EXPECT_EQ(asked, 3) << "not asked again once it said stop";
    EXPECT_FALSE(document.first_child()) << "the document is left empty";
    // Asked all along and never stopping, it reads the whole file.
    asked = 0;
    loadReceived(document, bytes, QStringLiteral("dosya.xml"), [&] {
        ++asked;
        return false;
    });
    // At least one question for each 64 KiB: for the 2 MiB built here that is 32 or more, so a
    // stop takes effect soon after it is wanted.
    EXPECT_GE(asked, int(bytes.size() / (64 * 1024)));
    EXPECT_STREQ(document.document_element().name(), "kok");
}

} // namespace
