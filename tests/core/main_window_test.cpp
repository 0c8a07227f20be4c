/*
 * Shows the menu form with a Yes answer scripted for a box titled "Onayla", and checks its window
 * title and that closing it hides it.
 */
#include <QTest>
#include <gtest/gtest.h>

#include "../support/scripted_messages_scope.h"
#include "core/forms/Menu_U.h"

TEST(MainWindow, ComesUpWithTheProgramTitle)
{
    kvtest::ScriptedMessagesScope boxes;
    boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    Tmenu_F menu;
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_EQ(menu.windowTitle(), QStringLiteral(" VORKANTIS KALVEROS PROGRAMI v5.01"));
    EXPECT_TRUE(menu.isVisible());
    menu.close();
    EXPECT_FALSE(menu.isVisible());
}
