#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/barcode.h"

namespace bc = platform::barcode;

TEST(Barcode, ValidityPerSymbology)
{
    struct Case {
        const char* symbology;
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        // EAN 13: 12 digits get their check digit, 13 must carry the right one
        {"EAN 13", "869012345678", true},
        {"EAN 13", "8690123456789", true},
        {"EAN 13", "8690123456788", false},
        {"EAN 13", "8690123456780", false},
        {"EAN 13", "4006381333931", true},
        {"EAN 13", "4006381333932", false},
        {"EAN 13", "86901234567", false}, // too short, not an EAN 8 in disguise
        {"EAN 13", "1234567", false},
        {"EAN 13", "86901234567A", false},
        {"EAN 13", "", false},
        // EAN 8
        {"EAN 8", "9638507", true},
        {"EAN 8", "96385074", true},
        {"EAN 8", "96385075", false},
        {"EAN 8", "963850", false},
        {"EAN 8", "963850741", false},
        // UPC A
        {"UPC A", "03600029145", true},
        {"UPC A", "036000291452", true},
        {"UPC A", "036000291453", false},
        {"UPC A", "0360002914", false},
        // UPC E: six digits, or seven/eight with number system 0 or 1
        {"UPC E", "654321", true},
        {"UPC E", "0654321", true},
        {"UPC E", "06543217", true},
        {"UPC E", "06543210", false},
        {"UPC E", "2654321", false},
        {"UPC E", "65432", false},
        // Code 128: any Latin-1 text, not the Turkish letters outside it
        {"Code 128", "ABC-123 abc", true},
        {"Code 128", "Çay Ürün", true},
        {"Code 128", "Şeker", false},
        {"Code 128", "ığ", false},
        // Code 39: upper case, digits and - . space $ / + %
        {"Code 39", "ABC-123 $/+%.", true},
        {"Code 39", "abc", false},
        {"Code 39", "AB*C", false},
        {"Code 39", "AB#C", false},
        // Codabar: with or without its start and stop characters
        {"Codabar", "123456", true},
        {"Codabar", "A40156B", true},
        {"Codabar", "12-34$:/.+", true},
        {"Codabar", "12X4", false},
        // Code 2 of 5 and Interleaved 2 of 5: digits only, odd or even
        {"Code 2 of 5", "1234567", true},
        {"Code 2 of 5", "12A4", false},
        {"Interleaved 2 of 5", "123456", true},
        {"Interleaved 2 of 5", "12345", true},
        {"Interleaved 2 of 5", "12 34", false},
        // EAN 128: GS1 element strings with their application identifiers
        {"EAN 128", "(01)08690123456789(10)ABC", true},
        {"EAN 128", "[01]08690123456789", true},
        {"EAN 128", "(01)08690123456788", false}, // wrong GTIN check digit
        {"EAN 128", "0108690123456789", false},   // no AI brackets
        // an unknown name encodes nothing
        {"QR", "123", false},
        {"code 128", "123", false},
    };
    for (const Case& c : cases) {
        const QString why = bc::validate(QString::fromUtf8(c.symbology), QString::fromUtf8(c.text));
        EXPECT_EQ(why.isEmpty(), c.valid) << c.symbology << " '" << c.text << "': " << why.toStdString();
    }
}

TEST(Barcode, EverySymbologyHasItsZintNumberAndTheCheckDigitIsShown)
{
    EXPECT_EQ(bc::symbologyNames().size(), 10);
    for (const QString& name : bc::symbologyNames())
        EXPECT_NE(bc::zintSymbology(name), 0) << name.toStdString();
    EXPECT_EQ(bc::gtinCheckDigit(QStringLiteral("869012345678")), 9);
    EXPECT_EQ(bc::gtinCheckDigit(QStringLiteral("9638507")), 4);
    EXPECT_EQ(bc::gtinCheckDigit(QStringLiteral("03600029145")), 2);
    EXPECT_EQ(bc::gtinCheckDigit(QStringLiteral("400638133393")), 1);
    EXPECT_EQ(bc::gtinCheckDigit(QStringLiteral("12a")), -1);
    EXPECT_EQ(bc::Symbol(QStringLiteral("EAN 13"), QStringLiteral("869012345678")).humanReadable(),
              QStringLiteral("8690123456789"));
}

TEST(Barcode, NaturalWidthGrowsWithTheTextAndTurnsWithTheRotation)
{
    bc::Style style;
    style.moduleMm = 0.33;
    style.marginLeft = style.marginRight = 0;
    const bc::Symbol ean(QStringLiteral("EAN 13"), QStringLiteral("869012345678"));
    ASSERT_TRUE(ean.isValid());
    EXPECT_EQ(ean.modules(), 95); // EAN 13 is always 95 modules wide
    EXPECT_NEAR(ean.naturalSizeMm(style).width(), 95 * 0.33, 1e-9);
    style.quietZones = true;
    EXPECT_NEAR(ean.naturalSizeMm(style).width(), (11 + 95 + 7) * 0.33, 1e-9);
    style.marginLeft = style.marginRight = 5;
    EXPECT_NEAR(ean.naturalSizeMm(style).width(), (5 + 11 + 95 + 7 + 5) * 0.33, 1e-9);

    const double shortOne = bc::naturalWidthMm(QStringLiteral("Code 128"), QStringLiteral("AB"));
    const double longOne = bc::naturalWidthMm(QStringLiteral("Code 128"), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_GT(longOne, shortOne);
    EXPECT_EQ(bc::naturalWidthMm(QStringLiteral("EAN 13"), QStringLiteral("12")), 0.0);

    style.rotation = 90;
    const QSizeF turned = ean.naturalSizeMm(style);
    style.rotation = 0;
    EXPECT_EQ(turned, ean.naturalSizeMm(style).transposed());
}

namespace {

// Draws the symbol on white (by default at 0.5 mm a module, 4 pixels a module) and hands the
// picture to zbarimg.
QString decodeWithZbar(const QString& symbology, const QString& text, int rotation, double moduleMm = 0.5,
                       double pxPerMm = 8.0)
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty())
        return QStringLiteral("<no zbarimg>");
    const bc::Symbol symbol(symbology, text);
    bc::Style style;
    style.moduleMm = moduleMm;
    style.barHeightMm = 20;
    style.quietZones = true;
    style.rotation = rotation;
    const QSizeF mm = symbol.naturalSizeMm(style);
    QImage image(int(mm.width() * pxPerMm) + 80, int(mm.height() * pxPerMm) + 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.translate(40, 40);
        p.scale(pxPerMm, pxPerMm);
        symbol.paint(p, QPointF(0, 0), style);
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("symbol.png"));
    image.save(file);
    QProcess run;
    run.start(zbar, {QStringLiteral("--quiet"), QStringLiteral("--raw"), file});
    run.waitForFinished(20000);
    return QString::fromUtf8(run.readAllStandardOutput()).trimmed();
}

} // namespace

TEST(Barcode, DrawnSymbolsDecodeBackToTheirNumbers)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    EXPECT_EQ(decodeWithZbar(QStringLiteral("EAN 13"), QStringLiteral("869012345678"), 0),
              QStringLiteral("8690123456789"));
    EXPECT_EQ(decodeWithZbar(QStringLiteral("Code 128"), QStringLiteral("KALV-2026/12"), 0),
              QStringLiteral("KALV-2026/12"));
    EXPECT_EQ(decodeWithZbar(QStringLiteral("Code 128"), QStringLiteral("TURNED-90"), 90), QStringLiteral("TURNED-90"));
    EXPECT_EQ(decodeWithZbar(QStringLiteral("Code 39"), QStringLiteral("ABC-123"), 180), QStringLiteral("ABC-123"));
    EXPECT_EQ(decodeWithZbar(QStringLiteral("EAN 8"), QStringLiteral("9638507"), 270), QStringLiteral("96385074"));
    EXPECT_EQ(decodeWithZbar(QStringLiteral("Interleaved 2 of 5"), QStringLiteral("123456"), 0),
              QStringLiteral("123456"));
}

TEST(Barcode, EverySymbologyDrawnAtItsNominalSizeAt150DpiDecodesToTheTypedNumber)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    // The labels' module (0.33 mm) on a 150 dpi page; zbar reads all but Industrial 2 of 5 and
    // Codabar, which are only checked to draw.
    const double pxPerMm = 150.0 / 25.4;
    const struct {
        const char* symbology;
        const char* typed;
        const char* decoded; // nullptr: zbar does not read the symbology
    } cases[] = {
        {"EAN 13", "869012345678", "8690123456789"},
        {"EAN 13", "8690123456789", "8690123456789"},
        {"EAN 8", "9638507", "96385074"},
        {"EAN 8", "96385074", "96385074"}, // an EAN 8 with its check digit stays an EAN 8
        {"UPC A", "03600029145", "0036000291452"},
        {"UPC A", "036000291452", "0036000291452"},
        {"UPC E", "0654321", "0065100004327"}, // zbar reads it expanded to its UPC A number
        {"UPC E", "06543217", "0065100004327"},
        {"Code 128", "KALV-2026/12 abc", "KALV-2026/12 abc"},
        {"Code 39", "ABC-123", "ABC-123"},
        {"Codabar", "A40156B", nullptr}, // zbarimg leaves Codabar off unless told
        {"Interleaved 2 of 5", "123456", "123456"},
        {"EAN 128", "(01)08690123456789(10)ABC", "010869012345678910ABC"},
        {"Code 2 of 5", "1234567", nullptr},
    };
    QStringList covered;
    for (const auto& c : cases) {
        const QString symbology = QString::fromUtf8(c.symbology);
        covered << symbology;
        const bc::Symbol symbol(symbology, QString::fromUtf8(c.typed));
        ASSERT_TRUE(symbol.isValid()) << c.symbology << " " << c.typed << ": " << symbol.error().toStdString();
        if (!c.decoded)
            continue;
        EXPECT_EQ(decodeWithZbar(symbology, QString::fromUtf8(c.typed), 0, 0.33, pxPerMm), QString::fromUtf8(c.decoded))
            << c.symbology << " " << c.typed;
    }
    for (const QString& name : bc::symbologyNames())
        EXPECT_TRUE(covered.contains(name)) << name.toStdString() << " has no case";
    // The EAN 8 with its check digit is 67 modules wide, as the one without it (an EAN 13 is 95).
    EXPECT_EQ(bc::Symbol(QStringLiteral("EAN 8"), QStringLiteral("96385074")).modules(), 67);
    EXPECT_EQ(bc::Symbol(QStringLiteral("EAN 8"), QStringLiteral("96385074")).humanReadable(), QStringLiteral("96385074"));
}
