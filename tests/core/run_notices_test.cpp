// The collectors of a run of many posts: the innermost one is in force and the one before it comes
// back when it ends; a warning's line breaks become blanks; the box lists the first warnings and
// counts the rest; a declined question is remembered per question and subject.

#include <gtest/gtest.h>

#include "core/helpers/run_notices.h"

namespace {

TEST(RunNotices, NestedCollectorsAndTheSummaryText)
{
    EXPECT_EQ(core::RunWarnings::current(), nullptr);
    core::RunWarnings outer;
    {
        core::RunWarnings inner;
        EXPECT_EQ(core::RunWarnings::current(), &inner);
        core::RunWarnings::current()->add(QStringLiteral("Elma"), QStringLiteral("Ürününün,  Miktarı\r\r  Düştü!"));
        EXPECT_EQ(inner.warnings(), QStringList{QStringLiteral("Elma Ürününün,  Miktarı Düştü!")});
    }
    EXPECT_EQ(core::RunWarnings::current(), &outer);
    EXPECT_TRUE(outer.warnings().isEmpty());

    QStringList many;
    for (int i = 1; i <= 17; ++i)
        many << QStringLiteral("Kart %1").arg(i);
    const QString text = core::runWarningsText(many);
    EXPECT_TRUE(text.startsWith(QStringLiteral("İşlem sırasında 17 uyarı oluştu:\r\rKart 1\r")));
    EXPECT_TRUE(text.contains(QStringLiteral("\rKart 15\r")));
    EXPECT_FALSE(text.contains(QStringLiteral("Kart 16")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r... ve 2 uyarı daha.")));
}

TEST(RunNotices, ADeclinedQuestionIsRememberedForTheRun)
{
    EXPECT_EQ(core::RunAnswers::current(), nullptr);
    {
        core::RunAnswers answers;
        core::RunAnswers::current()->decline(QStringLiteral("s_kalite"), QStringLiteral("Birinci"));
        EXPECT_TRUE(answers.declined(QStringLiteral("s_kalite"), QStringLiteral("Birinci")));
        EXPECT_FALSE(answers.declined(QStringLiteral("s_tptnc"), QStringLiteral("Birinci")));
        EXPECT_FALSE(answers.declined(QStringLiteral("s_kalite"), QStringLiteral("birinci")));
    }
    EXPECT_EQ(core::RunAnswers::current(), nullptr);
}

} // namespace
