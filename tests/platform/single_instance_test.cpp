#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/single_instance.h"

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds)
{
    QTemporaryDir tmp;
    auto first = std::make_unique<platform::SingleInstance>(QStringLiteral("QX1"), tmp.path());
    ASSERT_TRUE(first->acquire());
    EXPECT_TRUE(QFile::exists(first->lockFilePath()));

    platform::SingleInstance second(QStringLiteral("QX1"), tmp.path());
    EXPECT_FALSE(second.acquire());

    first.reset();
    EXPECT_TRUE(second.acquire());
}
