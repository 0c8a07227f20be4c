#include <gtest/gtest.h>

#include <QDate>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "platform/app_state.h"

namespace deneme {
KV_FLAG(deneme_hucreli);
}

namespace {

constexpr platform::Flag kShown{"deneme_formu_acik"};
constexpr platform::Flag kWriting{"deneme_programdan_yaziliyor"};
constexpr platform::Slot<QString> kMode{"deneme_islem_modu"};
constexpr platform::Slot<int> kHandOff{"deneme_yonlendirme_kodu"};
constexpr platform::Slot<QDate> kDate{"deneme_tarihi"};

class AppStateTest : public ::testing::Test {
protected:
    void SetUp() override { platform::appState().clear(); }
    void TearDown() override { platform::appState().clear(); }
    platform::AppState& state = platform::appState();
};

TEST_F(AppStateTest, UnsetNamesReadAsDefaults)
{
    EXPECT_FALSE(state.flag(kShown));
    EXPECT_EQ(state.value(kMode), QString());
    EXPECT_EQ(state.value(kHandOff), 0);
    EXPECT_FALSE(state.value(kDate).isValid());
    EXPECT_FALSE(state.hasValue(kHandOff));
}

TEST_F(AppStateTest, FlagsAndValuesAreKeptByNameNotByDeclaration)
{
    state.setFlag(kShown, true);
    // A second declaration of the same name elsewhere reaches the same flag.
    EXPECT_TRUE(state.flag(platform::Flag{"deneme_formu_acik"}));
    EXPECT_FALSE(state.flag(kWriting));

    state.setValue(kMode, QStringLiteral("DUZENLE"));
    state.setValue(kHandOff, 12);
    state.setValue(kDate, QDate(2024, 2, 29));
    EXPECT_EQ(state.value(kMode), QStringLiteral("DUZENLE"));
    EXPECT_EQ(state.value(kHandOff), 12);
    EXPECT_EQ(state.value(kDate), QDate(2024, 2, 29));

    state.clearValue(kHandOff);
    EXPECT_FALSE(state.hasValue(kHandOff));
    EXPECT_EQ(state.value(kHandOff), 0);

    state.clear();
    EXPECT_FALSE(state.flag(kShown));
    EXPECT_EQ(state.value(kMode), QString());
}

TEST_F(AppStateTest, FlagGuardClearsItsFlagWhenAnExceptionPasses)
{
    try {
        platform::FlagGuard guard(kWriting);
        EXPECT_TRUE(state.flag(kWriting));
        throw std::runtime_error("kayıt reddedildi");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(state.flag(kWriting));
}

TEST_F(AppStateTest, NestedFlagGuardsGiveBackTheOuterValue)
{
    {
        platform::FlagGuard outer(kWriting);
        {
            platform::FlagGuard inner(kWriting);
            EXPECT_TRUE(state.flag(kWriting));
        }
        EXPECT_TRUE(state.flag(kWriting)) << "the inner scope must not clear the outer one's flag";
        {
            platform::FlagGuard off(kWriting, false);
            EXPECT_FALSE(state.flag(kWriting));
        }
        EXPECT_TRUE(state.flag(kWriting));
    }
    EXPECT_FALSE(state.flag(kWriting));
}

TEST_F(AppStateTest, ValueGuardRestoresOrUnsetsAlsoOnException)
{
    state.setValue(kMode, QStringLiteral("EKLE"));
    try {
        platform::ValueGuard<QString> mode(kMode, QStringLiteral("KAYDET"));
        platform::ValueGuard<int> code(kHandOff, 3);
        EXPECT_EQ(state.value(kMode), QStringLiteral("KAYDET"));
        EXPECT_EQ(state.value(kHandOff), 3);
        throw std::runtime_error("iptal");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(state.value(kMode), QStringLiteral("EKLE"));
    EXPECT_FALSE(state.hasValue(kHandOff));
}

// Flags and values are found again by the address of their name's text; one buffer that holds
// different names in turn must still reach a different flag or value each time, also after a value
// was cleared and set again and after everything was forgotten.
TEST_F(AppStateTest, OneTextBufferHoldingDifferentNamesReachesDifferentEntries)
{
    char name[32];
    const auto named = [&name](const char* text) {
        std::strcpy(name, text);
        return platform::Flag{name};
    };
    const auto slot = [&name](const char* text) {
        std::strcpy(name, text);
        return platform::Slot<int>{name};
    };
    state.setFlag(named("deneme_a"), true);
    EXPECT_FALSE(state.flag(named("deneme_b")));
    state.setFlag(named("deneme_b"), true);
    state.setFlag(named("deneme_a"), false);
    EXPECT_TRUE(state.flag(named("deneme_b")));
    EXPECT_FALSE(state.flag(platform::Flag{"deneme_a"}));
    EXPECT_EQ(state.flagsOn(), (std::vector<std::string>{"deneme_b"}));

    state.setValue(slot("deger_a"), 1);
    state.setValue(slot("deger_b"), 2);
    EXPECT_EQ(state.value(slot("deger_a")), 1);
    EXPECT_EQ(state.value(slot("deger_b")), 2);
    state.clearValue(slot("deger_a"));
    EXPECT_FALSE(state.hasValue(slot("deger_a")));
    EXPECT_EQ(state.value(slot("deger_b")), 2);
    state.setValue(slot("deger_a"), 3);
    EXPECT_EQ(state.value(platform::Slot<int>{"deger_a"}), 3);

    state.clear();
    EXPECT_FALSE(state.flag(named("deneme_b")));
    EXPECT_FALSE(state.hasValue(slot("deger_b")));
}

// A declared flag keeps the entry it was last found at: that entry belongs to one state and lasts
// until the state forgets its flags, so another state, a state made again at the same place and a
// cleared state each read their own value.
TEST_F(AppStateTest, DeclaredFlagsReadTheirOwnStateAcrossStatesAndClears)
{
    using deneme::deneme_hucreli;
    state.setFlag(deneme_hucreli, true);
    {
        platform::AppState other;
        EXPECT_FALSE(other.flag(deneme_hucreli));
        other.setFlag(deneme_hucreli, true);
        other.setFlag(deneme_hucreli, false);
        EXPECT_TRUE(state.flag(deneme_hucreli));
        EXPECT_FALSE(other.flag(deneme_hucreli));
    }
    // The same name without a cell reaches the same entry.
    EXPECT_TRUE(state.flag(platform::Flag{"deneme_hucreli"}));
    state.setFlag(platform::Flag{"deneme_hucreli"}, false);
    EXPECT_FALSE(state.flag(deneme_hucreli));

    auto again = std::make_unique<platform::AppState>();
    again->setFlag(deneme_hucreli, true);
    again.reset();
    again = std::make_unique<platform::AppState>(); // the allocator usually gives the same place
    EXPECT_FALSE(again->flag(deneme_hucreli));

    state.setFlag(deneme_hucreli, true);
    state.clear();
    EXPECT_FALSE(state.flag(deneme_hucreli));
    EXPECT_TRUE(state.flagsOn().empty());
}

} // namespace
