#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "../support/screen_test_support.h"
#include "ui/heading.h"
#include "ui/label_marks.h"

namespace {

// A label alone in a column gets just its font's line: the marks over "Ü", "Ö", "Ğ" and "İ" reach
// above it and were cut off ("Üretebilmek" read "Uretebilmek"). With the room installed, each
// shows whole in the normal font, a heading's and a font set after the label was shown.
TEST(LabelMarks, ALoneLabelShowsTheMarksOverItsCapitalsWhole)
{
    ui::installRoomForMarks();
    ui::installRoomForMarks(); // once is enough
    const struct {
        const char* text;
        bool heading;
        bool fontLater;
    } cases[] = {
        {"Üretebilmek İçin;", false, false},
        {"Ü", false, false},
        {"Ö", false, false},
        {"Ğİ", false, false},
        {"ÜRETİM MALZEME PLANLAMASI", true, false},
        {"Özel Bilgiler", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QWidget column;
        auto* layout = new QVBoxLayout(&column);
        layout->setSpacing(0);
        QLabel* label =
            c.heading ? ui::newHeading(QString::fromUtf8(c.text), QString()) : new QLabel(QString::fromUtf8(c.text));
        layout->addWidget(label);
        layout->addStretch(1);
        column.show();
        if (c.fontLater) {
            QFont bigger = label->font();
            bigger.setPointSizeF(bigger.pointSizeF() * 1.5);
            label->setFont(bigger);
            column.adjustSize();
        }
        EXPECT_GT(ui::roomForMarks(label->font()), 0) << "the fault this guards against shows in this font";
        EXPECT_EQ(kvtest::cutOffText(*label), "");
    }
}

} // namespace
