// Pages painted on an image: frames on chosen sides, fills, lines, pictures stretched and centred,
// the alternating row colour.

#include <QPainter>
#include <gtest/gtest.h>

#include "report/layout.h"
#include "report/report.h"
#include "report/row_source.h"

using namespace report;

namespace {

constexpr double kDpi = 200;

// Paints one page of a prepared report into an image as soon as it is built, then answers for the
// colour at a point given in millimetres from the paper's corner. A 100 x 60 mm page at 200 dpi
// becomes 787 x 472 pixels.
class Canvas {
public:
    explicit Canvas(const PreparedReport& prepared, int page = 0)
        : image_(qRound(prepared.paperMm.width() * kDpi / 25.4), qRound(prepared.paperMm.height() * kDpi / 25.4),
                 QImage::Format_RGB32)
    {
        // Set before the painter opens, so that the image reports the same 200 dpi that at()
        // converts with; 200 / 0.0254 rounds to 7874 dots per metre.
        image_.setDotsPerMeterX(qRound(kDpi / 0.0254));
        image_.setDotsPerMeterY(qRound(kDpi / 0.0254));
        image_.fill(Qt::white);
        QPainter painter(&image_);
        prepared.paintPage(painter, page);
    }
    QColor at(double xMm, double yMm) const
    {
        // Points must lie short of the far edges: on a 100 mm wide page x = 100 rounds to pixel
        // 787, one past the last column, 786.
        return image_.pixelColor(qRound(xMm * kDpi / 25.4), qRound(yMm * kDpi / 25.4));
    }

private:
    QImage image_;
};

QImage solid(int w, int h, const QColor& colour, double dpi = 96)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(colour);
    i.setDotsPerMeterX(qRound(dpi / 0.0254));
    i.setDotsPerMeterY(qRound(dpi / 0.0254));
    return i;
}

// With no margins the first band starts at the paper's corner, so the tests can probe the same
// coordinates they laid out.
void smallPage(Report& r)
{
    r.page.paperName = QStringLiteral("Custom");
    r.page.customSizeMm = QSizeF(100, 60);
    r.page.marginsMm = {0, 0, 0, 0};
}

} // namespace

TEST(Painting, FramesFillsLinesAndPictures)
{
    Report r;
    smallPage(r);
    Band& band = r.title();
    band.height = 60;
    Frame frame;
    frame.left = true;
    frame.bottom = true;
    frame.widthPx = 2;
    frame.color = Qt::red;
    band.addRectangle({10, 10, 30, 20}, frame, Qt::yellow);
    band.addImage({50, 5, 20, 10}, solid(2, 2, Qt::blue), ImageMode::Stretch);
    band.addImage({50, 20, 20, 20}, solid(10, 10, Qt::green), ImageMode::Center); // 2.6 mm at 96 dpi
    Image& missing = band.addImage({75, 5, 20, 20}, QImage(), ImageMode::Stretch);
    EXPECT_FALSE(missing.loadFile(QStringLiteral("/nonexistent/resim.bmp")));
    missing.background = QColor(200, 200, 255);
    Line& line = band.addLine({5, 50, 90, 0});
    line.widthPx = 2;

    const Canvas c(prepare(r));
    EXPECT_EQ(c.at(25, 20), QColor(Qt::yellow));
    EXPECT_EQ(c.at(10, 20), QColor(Qt::red)) << "left side";
    EXPECT_EQ(c.at(25, 30), QColor(Qt::red)) << "bottom side";
    EXPECT_EQ(c.at(25, 10), QColor(Qt::yellow)) << "no top side";
    EXPECT_EQ(c.at(39.6, 20), QColor(Qt::yellow)) << "no right side";
    EXPECT_EQ(c.at(51, 6), QColor(Qt::blue));
    EXPECT_EQ(c.at(69, 14), QColor(Qt::blue)) << "stretched to its rectangle";
    EXPECT_EQ(c.at(60, 30), QColor(Qt::green));
    // The picture covers only about 58.7 to 61.3 mm across; 52 mm is inside its rectangle but
    // outside the picture.
    EXPECT_EQ(c.at(52, 22), QColor(Qt::white)) << "a centred picture keeps its size";
    EXPECT_EQ(c.at(85, 15), QColor(200, 200, 255)) << "a missing picture leaves its background";
    EXPECT_EQ(c.at(50, 50), QColor(Qt::black));
    EXPECT_EQ(c.at(50, 52), QColor(Qt::white));
}

TEST(Painting, AlternatingRowsAndTextColour)
{
    MemoryRowSource rows({QStringLiteral("AD")});
    // Full blocks fill their character cells, so a probe inside the text hits ink where a letter
    // might show a gap.
    for (int i = 0; i < 4; ++i)
        rows.addRow({QStringLiteral("████")});
    Report r;
    smallPage(r);
    DataBand& d = r.detail();
    d.source = &rows;
    d.height = 10;
    d.color = Qt::white;
    d.alternateColor = QColor(243, 243, 243);
    FontSpec font{QStringLiteral("Arial"), 20};
    font.color = QColor(0, 0, 128); // 8388608
    d.addField({0, 0, 40, 10}, QStringLiteral("AD"), font);

    const Canvas c(prepare(r));
    // x = 80 mm lies right of the 40 mm field, so only the row's fill is seen there. The 10 mm
    // rows are probed at half height, and the first one takes the plain colour.
    EXPECT_EQ(c.at(80, 5), QColor(Qt::white));
    EXPECT_EQ(c.at(80, 15), QColor(243, 243, 243));
    EXPECT_EQ(c.at(80, 25), QColor(Qt::white));
    EXPECT_EQ(c.at(80, 35), QColor(243, 243, 243));
    EXPECT_EQ(c.at(3, 4), QColor(0, 0, 128)) << "the block glyph in the text colour";
}
