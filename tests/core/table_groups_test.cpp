#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "core/data/table_groups.h"

namespace {

const QString kProduction = QString::fromUtf8(core::kGroupProduction);
const QString kInstalments = QString::fromUtf8(core::kGroupInstalments);
const QString kLabels = QString::fromUtf8(core::kGroupLabels);

// Which of the three groups stand open, judged by all of their views.
struct Open {
    bool production;
    bool instalments;
    bool labels;
    bool operator==(const Open&) const = default;
};

bool allOpen(core::TData& data, std::initializer_list<const char*> views)
{
    for (const char* v : views)
        if (!data.table(QString::fromLatin1(v)).isActive())
            return false;
    return true;
}

bool noneOpen(core::TData& data, std::initializer_list<const char*> views)
{
    for (const char* v : views)
        if (data.table(QString::fromLatin1(v)).isActive())
            return false;
    return true;
}

Open groups(core::TData& data)
{
    const auto production = {"u_grup", "uretim", "u_tmp", "u_hrkt", "uh_tmp", "uh_tmp2", "u_hrkt3"};
    const auto instalments = {"taksit_2", "t_hrkt", "t_hrkt2", "t_hrkt3", "t_odeme",
                              "t_odeme2", "tl_tmp", "rt_hrkt", "t_grup"};
    const auto labels = {"bar_dzyn", "bar_dzyn2", "bar_bilgi", "bar_bilgi2", "bar_bilgi_arama"};
    auto state = [&](std::initializer_list<const char*> views, const char* group) {
        if (allOpen(data, views))
            return true;
        EXPECT_TRUE(noneOpen(data, views)) << group << " is half open";
        return false;
    };
    return {state(production, "production"), state(instalments, "instalments"), state(labels, "labels")};
}

} // namespace

TEST(TableGroups, AtMostOneGroupIsOpenAfterEachWord)
{
    struct Step {
        QString word;
        Open expected;
    };
    const std::vector<Step> steps = {
        {kInstalments, {false, true, false}}, // uretim, open with the company, is closed too
        {kProduction, {true, false, false}},  {kLabels, {false, false, true}},
        {kInstalments, {false, true, false}}, {QStringLiteral("BAŞKA"), {false, true, false}},
        {kLabels, {false, false, true}},      {kProduction, {true, false, false}},
    };
    kvtest::ProgramFolderFixture program;
    core::TData& data = program.data();
    EXPECT_TRUE(data.uretim().isActive());
    for (const Step& step : steps) {
        core::modul_tablolarini_ac(data, step.word);
        EXPECT_EQ(groups(data), step.expected) << "after " << step.word.toStdString();
    }
    // Closing production also closes the report buffers its screens opened.
    data.ru_tmp().open();
    core::modul_tablolarini_ac(data, kInstalments);
    EXPECT_FALSE(data.ru_tmp().isActive());
    EXPECT_FALSE(data.uretim().isActive());
}

TEST(TableGroups, AnOpenGroupIsLeftAloneButLabelsAlwaysCloseTheOthers)
{
    kvtest::ProgramFolderFixture program;
    core::TData& data = program.data();

    // "TAKSİT" while the instalments are open closes nothing, not even a production view.
    core::modul_tablolarini_ac(data, kInstalments);
    data.u_grup().open();
    core::modul_tablolarini_ac(data, kInstalments);
    EXPECT_TRUE(data.u_grup().isActive());

    // "BC_YAZDIR" closes production and instalments even while the labels are open; label views
    // that are open stay as they are (same record).
    core::modul_tablolarini_ac(data, kLabels);
    db::Table& labels = data.bar_bilgi();
    for (const char* number : {"111", "222"}) {
        labels.append();
        labels.fieldByName(QStringLiteral("Numarasi")).setAsString(QString::fromLatin1(number));
        labels.post();
    }
    labels.first();
    labels.next();
    const db::Bookmark second = labels.bookmark();
    data.u_tmp().open();
    data.taksit_2().open();
    core::modul_tablolarini_ac(data, kLabels);
    EXPECT_FALSE(data.u_tmp().isActive());
    EXPECT_FALSE(data.taksit_2().isActive());
    EXPECT_EQ(labels.bookmark(), second);

    // Production again: "ÜRETİM" while u_tmp is open does nothing either.
    core::modul_tablolarini_ac(data, kProduction);
    data.bar_dzyn().open();
    core::modul_tablolarini_ac(data, kProduction);
    EXPECT_TRUE(data.bar_dzyn().isActive());
}
