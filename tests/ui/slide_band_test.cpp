/*
 * Checks a band of two panels in which one panel is open and the other is folded to a narrow
 * strip. Helpers build a named panel with a label and an edit field, and tell whether its direct
 * children are visible. The test shows the band in a real window, switches sides three times and
 * compares each state with a table row.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "ui/slide_band.h"

namespace {

QFrame* panelWithField(const QString& name)
{
    auto* panel = new QFrame;
    panel->setObjectName(name);
    auto* column = new QVBoxLayout(panel);
    column->addWidget(new QLabel(name));
    column->addWidget(new QLineEdit);
    return panel;
}

bool childrenShown(const QFrame* panel)
{
    // isVisible() also needs all ancestors shown, so this can only give true once the band is on
    // screen; a panel without children gives true.
    for (const QWidget* w : panel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isVisible())
            return false;
    return true;
}

TEST(SlideBandTest, OnePanelOpenTheOtherFoldedToTheStripTheButtonPointingToIt)
{
    auto* general = panelWithField(QStringLiteral("Panel_genel"));
    auto* special = panelWithField(QStringLiteral("Panel_ozel"));
    ui::SlideBand band(QStringLiteral("Panel_ust"), general, special, QStringLiteral("SpeedButton_kizak"),
                       QStringLiteral("Özel Bilgileri Göster"), QStringLiteral("Genel Bilgileri Göster"));
    band.resize(600, 120);
    band.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&band));
    EXPECT_EQ(band.button()->objectName(), QStringLiteral("SpeedButton_kizak"));
    EXPECT_EQ(band.button()->focusPolicy(), Qt::NoFocus);

    struct Case {
        bool leftOpen;
        const char* text;
        const char* hint;
    };
    // Folded and unfolded again: nothing of the first state stays behind.
    for (const Case c : {Case{false, "<", "Genel Bilgileri Göster"}, Case{true, ">", "Özel Bilgileri Göster"},
                         Case{false, "<", "Genel Bilgileri Göster"}}) {
        SCOPED_TRACE(c.leftOpen);
        band.showLeft(c.leftOpen);
        // Delivers pending layout and show events first, because widths and visibility are read
        // right after the switch.
        QApplication::processEvents();
        QFrame* open = c.leftOpen ? general : special;
        QFrame* folded = c.leftOpen ? special : general;
        EXPECT_EQ(band.leftOpen(), c.leftOpen);
        EXPECT_TRUE(open->isEnabled());
        EXPECT_TRUE(childrenShown(open));
        EXPECT_GT(open->width(), 400) << "the open panel takes the band's width";
        EXPECT_FALSE(folded->isEnabled());
        // isHidden() tells that the field itself was hidden, not merely covered by a hidden
        // parent.
        EXPECT_TRUE(folded->findChild<QLineEdit*>()->isHidden());
        EXPECT_EQ(folded->width(), ui::SlideBand::kStripWidth);
        EXPECT_EQ(band.button()->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(band.button()->toolTip(), QString::fromUtf8(c.hint));
    }
}

} // namespace
