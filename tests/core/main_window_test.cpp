#include <QTest>
#include <gtest/gtest.h>

#include "core/forms/Menu_U.h"

TEST(MainWindow, ComesUpWithTheProgramTitle)
{
    Tmenu_F menu;
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_EQ(menu.windowTitle(), QStringLiteral("KALVEROS PROGRAMI"));
    EXPECT_TRUE(menu.isVisible());
    menu.close();
    EXPECT_FALSE(menu.isVisible());
}
