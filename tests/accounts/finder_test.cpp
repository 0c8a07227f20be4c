// The account finder: the Turkish folding of its "contains" search, the key-search positioning by
// criterion, the confirmation (also of an empty narrowed list, and of a text that matches no
// account) and the new-account round trip.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "../support/folded_search_cases.h"
#include "../support/screen_test_support.h"
#include "accounts/account_finder.h"
#include "accounts/account_flags.h"
#include "accounts/finder_text.h"
#include "accounts/forms/c_bul_U.h"
#include "accounts/forms/c_kart_U.h"
#include "accounts/rule_context.h"
#include "accounts_fixture.h"
#include "db/query.h"
#include "db/table.h"
#include "ui/db_grid.h"
#include "ui/db_radio_group.h"

namespace kvtest {
namespace {

using platform::appState;

struct FoldingCase {
    QStringList fields; // CARIKODU, ADI, SOYADI, TICARIUNVANI, GRUBU
    QString typed;
    bool matches;
};

TEST(FinderText, FoldsTheTurkishILettersAsTheSearchPromises)
{
    const FoldingCase cases[] = {
        {{"", "", "", "ışık gıda", ""}, "IŞIK", true},
        {{"", "", "", "ışık gıda", ""}, "ışık", true},
        {{"", "", "", "ISIK", ""}, "ısık", true},
        {{"", "", "", "ISIK", ""}, "ışık", false},
        {{"", "", "", "İSTANBUL TİCARET", ""}, "istanbul", true},
        {{"", "", "", "istanbul", ""}, "İSTANBUL", false},
        {{"", "", "", "istanbul", ""}, "ISTANBUL", true},
        {{"ALI01", "", "", "", ""}, "ali", true},
        {{"", "Ali", "", "", ""}, "ali", true},
        {{"", "", "Kalın", "", ""}, "ali", true},
        {{"", "", "", "", "VALİLER"}, "ali", true},
        {{"", "", "", "", "VALİLER"}, "ALI", false},
        {{"", "Ayşe", "", "", ""}, "AYŞE", true},
        {{"", "", "", "Deniz Ticaret", ""}, "", true},
        {{"", "", "", "Deniz Ticaret", ""}, "mavi", false},
        // A text that would span the end of the name and the start of the surname never matches.
        {{"", "Ahmet", "Yılmaz", "", ""}, "ahmetyıl", false},
        {{"", "Ahmet", "Yılmaz", "", ""}, "met yıl", false},
    };
    for (const FoldingCase& c : cases)
        EXPECT_EQ(accounts::finderTextMatches(accounts::finderRowText(c.fields), c.typed), c.matches)
            << c.fields.join(QLatin1Char('|')).toStdString() << " / " << c.typed.toStdString();
}

class AccountFinder : public ::testing::Test, public AccountsFixture {
protected:
    AccountFinder()
    {
        add("Işık Gıda", "TOPTAN", "C003");
        add("ılgaz Yapı", "PERAKENDE", "C001");
        add("İnci Tekstil", "TOPTAN", "C002");
        add("iplik Ticaret", "ZİNCİR", "C004");
        add("Deniz Ticaret", "ACENTE", "C005");
    }
    double add(const QString& title, const QString& group, const QString& code)
    {
        cari().append();
        cari().fieldByName("TICARIUNVANI").setAsString(title);
        cari().fieldByName("GRUBU").setAsString(group);
        cari().fieldByName("CARIKODU").setAsString(code);
        cari().post();
        return cari().fieldByName("AUTO_CARINO").asFloat();
    }
    QString current(const char* f) { return data().cari_2().fieldByName(QLatin1String(f)).asString(); }
};

// The finder's narrowing stated in SQL lists exactly the accounts the per-row check lists, on texts
// that try every folding rule, under both locales; SQLite never calls the program for an account.
// Leaving the finder puts the phone book's check back.
TEST_F(AccountFinder, NarrowingInSqlListsWhatThePerRowCheckLists)
{
    for (const QStringList& row : kFoldedSearchRows) {
        db::Query q(cari().database(),
                    "INSERT INTO cari (CARIKODU, ADI, SOYADI, TICARIUNVANI, GRUBU) VALUES (?, ?, ?, ?, ?)");
        for (const QString& text : row)
            q.addBindValue(text.isEmpty() ? QVariant() : QVariant(text));
        q.exec();
    }
    db::Table& cari2 = data().cari_2();
    cari2.refresh();
    accounts::ruleContext().finder = true;
    int found = 0;
    underEachLocale([&](const char* locale) {
        for (const QString& typed : kFoldedSearches) {
            SCOPED_TRACE(std::string(locale) + " / [" + typed.toStdString() + "]");
            QStringList expected;
            db::Query rows(cari().database(),
                           "SELECT AUTO_CARINO, CARIKODU, ADI, SOYADI, TICARIUNVANI, GRUBU FROM cari");
            for (rows.open(); !rows.eof(); rows.next())
                if (accounts::finderTextMatches(
                        accounts::finderRowText({rows.field(1).asString(), rows.field(2).asString(),
                                                 rows.field(3).asString(), rows.field(4).asString(),
                                                 rows.field(5).asString()}),
                        typed))
                    expected << rows.field(0).asString();
            accounts::filterFinder(cari2, typed);
            EXPECT_FALSE(cari2.listedCondition().sql.contains("KV_RECORD_CHECK"));
            QStringList listed;
            for (cari2.first(); !cari2.eof(); cari2.next())
                listed << cari2.fieldByName("AUTO_CARINO").asString();
            listed.sort();
            expected.sort();
            EXPECT_EQ(listed.join(",").toStdString(), expected.join(",").toStdString());
            found += int(expected.size());
        }
    });
    EXPECT_GT(found, 100) << "the searches find accounts at all";
    accounts::endFinderFilter(cari2);
    cari2.setFiltered(true);
    EXPECT_TRUE(cari2.listedCondition().sql.contains("KV_RECORD_CHECK")) << "the phone book's check is back";
    cari2.setFiltered(false);
    accounts::ruleContext().finder = false;
}

TEST_F(AccountFinder, TypingPositionsByTheChosenCriterionAndKeepsEveryAccountListed)
{
    setFinderCriterion(3); // "Tic.Ünvanı"
    Tc_bul_F finder(data());
    showActive(finder);
    EXPECT_TRUE(accounts::ruleContext().finder);
    EXPECT_EQ(data().cari_2().indexName(), QStringLiteral("i_ticunv"));
    EXPECT_EQ(QApplication::focusWidget(), finder.searchEdit());

    // Turkish order and case folding: ı/I come before i/İ; a lower-case text finds its upper-case key.
    struct Step {
        QString typed;
        QString title;
    };
    const Step steps[] = {{"ı", "ılgaz Yapı"},     {"IŞ", "Işık Gıda"},    {"i", "İnci Tekstil"},
                          {"İP", "iplik Ticaret"}, {"d", "Deniz Ticaret"}, {"zzz", "iplik Ticaret"}};
    for (const Step& step : steps) {
        finder.searchEdit()->clear();
        keys(finder.searchEdit(), step.typed);
        EXPECT_EQ(current("TICARIUNVANI"), step.title) << step.typed.toStdString();
        EXPECT_EQ(data().cari_2().recordCount(), 5);
    }

    // "Grubu": TOP goes to the first account whose group sorts at or after it.
    QTest::mouseClick(finder.criteria()->item(4), Qt::LeftButton);
    EXPECT_EQ(data().cari_2().indexName(), QStringLiteral("i_grubu"));
    finder.searchEdit()->clear();
    keys(finder.searchEdit(), "TOP");
    EXPECT_EQ(current("GRUBU"), QStringLiteral("TOPTAN"));
    EXPECT_EQ(data().cari_2().recordCount(), 5);

    // The criterion chosen is kept for the next search.
    finder.reject();
    EXPECT_EQ(data().dty_ayar().fieldByName("C_BUL_DEFAULTINDEXI").asInteger(), 4);
    EXPECT_FALSE(accounts::ruleContext().finder);
}

TEST_F(AccountFinder, ConfirmingAfterFilteringWidensTheListOnTheChosenAccount)
{
    Tc_bul_F finder(data());
    showActive(finder);
    keys(finder.searchEdit(), "ticaret");
    QTest::mouseClick(finder.button("oxButton1"), Qt::LeftButton);
    EXPECT_TRUE(appState().flag(accounts::c_bul_filtreli));
    EXPECT_EQ(data().cari_2().recordCount(), 2);
    data().cari_2().last();
    const QString chosen = current("TICARIUNVANI");

    QTest::keyClick(finder.searchEdit(), Qt::Key_Return);
    EXPECT_EQ(finder.result(), QDialog::Accepted);
    EXPECT_TRUE(finder.chosen());
    EXPECT_FALSE(appState().flag(accounts::c_bul_filtreli));
    EXPECT_FALSE(data().cari_2().isFiltered());
    EXPECT_EQ(data().cari_2().recordCount(), 5);
    EXPECT_EQ(current("TICARIUNVANI"), chosen);
}

TEST_F(AccountFinder, AnEmptyFilteredListConfirmsNothing)
{
    Tc_bul_F finder(data());
    showActive(finder);
    keys(finder.searchEdit(), "yok böyle");
    QTest::mouseClick(finder.button("oxButton1"), Qt::LeftButton);
    EXPECT_TRUE(data().cari_2().isEmpty());

    // Each way of confirming says that nothing matches.
    for (int i = 0; i < 2; ++i)
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = "CARİ BULUNAMADI", .text = accounts::finderNoMatchText("yok böyle")});
    QTest::keyClick(finder.searchEdit(), Qt::Key_Return);
    QTest::mouseClick(finder.button("SpeedButtonTAMAM"), Qt::LeftButton);
    EXPECT_TRUE(finder.isVisible());
    EXPECT_FALSE(finder.chosen());

    // Cancel leaves without a choice, the list whole again.
    QTest::mouseClick(finder.button("SpeedButtonIPTAL"), Qt::LeftButton);
    EXPECT_EQ(finder.result(), QDialog::Rejected);
    EXPECT_FALSE(finder.chosen());
    EXPECT_FALSE(data().cari_2().isFiltered());
    EXPECT_EQ(data().cari_2().recordCount(), 5);
}

// A typed text that matches no account chooses nothing: Enter in the text and "&TAMAM" say so and
// the finder stays open (the nearest row is never taken for it); a matching text is confirmed;
// a row the user then moves to in the list is chosen as it is.
TEST_F(AccountFinder, ATextThatMatchesNoAccountChoosesNothingAndSaysSo)
{
    struct Case {
        int criterion; // 0 "Cari  Kodu", 3 "Tic.Ünvanı"
        QString typed;
        QString chosen; // TICARIUNVANI of the confirmed account; empty: nothing matches
    };
    const Case cases[] = {
        {3, "zzz", ""},     // after the last account
        {3, "Deniz X", ""}, // between two accounts: the next one is not taken
        {3, "den", "Deniz Ticaret"},
        {3, "ıl", "ılgaz Yapı"},
        {3, "İNCİ", "İnci Tekstil"},
        {0, "c00", "ılgaz Yapı"}, // C001 first
        {0, "C0042", ""},
        {0, "C004", "iplik Ticaret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        setFinderCriterion(c.criterion);
        Tc_bul_F finder(data());
        showActive(finder);
        keys(finder.searchEdit(), c.typed);
        if (c.chosen.isEmpty()) {
            boxes->expectMessage(ui::Answer::Ok,
                                 {.title = "CARİ BULUNAMADI", .text = accounts::finderNoMatchText(c.typed)});
            boxes->expectMessage(ui::Answer::Ok,
                                 {.title = "CARİ BULUNAMADI", .text = accounts::finderNoMatchText(c.typed)});
        }
        QTest::keyClick(finder.searchEdit(), Qt::Key_Return);
        if (!c.chosen.isEmpty()) {
            EXPECT_EQ(finder.result(), QDialog::Accepted);
            EXPECT_TRUE(finder.chosen());
            EXPECT_EQ(current("TICARIUNVANI"), c.chosen);
            continue;
        }
        QTest::mouseClick(finder.button("SpeedButtonTAMAM"), Qt::LeftButton);
        EXPECT_TRUE(finder.isVisible());
        EXPECT_FALSE(finder.chosen());
        EXPECT_EQ(boxes->pending(), 0u);
        EXPECT_EQ(finder.searchEdit()->selectedText(), c.typed) << "the text is ready to be typed over";

        // A row chosen in the list is the user's choice.
        finder.grid()->setFocus();
        data().cari_2().first();
        const QString first = current("TICARIUNVANI");
        QTest::keyClick(finder.grid(), Qt::Key_Return);
        EXPECT_EQ(finder.result(), QDialog::Accepted);
        EXPECT_TRUE(finder.chosen());
        EXPECT_EQ(current("TICARIUNVANI"), first);
    }
}

// The two names of an account stand for each other in the first search: under "Adı" a firm entered
// with its trade name only is found by it (the finder starts on "Adı"), under "Tic.Ünvanı" a
// person entered with a name only; an account's own key still comes first, and a text neither name
// begins with finds nothing.
TEST_F(AccountFinder, TheNameCriteriaFindAnAccountByEitherName)
{
    add("", "PERAKENDE", "C006");
    cari().edit();
    cari().fieldByName("ADI").setAsString("Mehmet");
    cari().post();
    add("Zeytin Ticaret", "TOPTAN", "C007");
    cari().edit();
    cari().fieldByName("ADI").setAsString("Derya");
    cari().post();
    data().cari_2().refresh();
    struct Case {
        int criterion; // 1 "Adı", 3 "Tic.Ünvanı"
        QString typed;
        QString chosen; // CARIKODU of the confirmed account; empty: nothing matches
    };
    const Case cases[] = {
        {1, "den", "C005"},  // Deniz Ticaret: a trade name only
        {1, "IŞIK", "C003"}, // Işık Gıda, as the Turkish folding reads it
        {1, "der", "C007"},  // Derya's own name before "Deniz Ticaret"
        {1, "zey", "C007"},  // Derya, by her trade name
        {1, "meh", "C006"},
        {3, "meh", "C006"},  // Mehmet: a name only
        {3, "zey", "C007"},
        {1, "yok", ""},
        {3, "yok", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.criterion) + " / " + c.typed.toStdString());
        setFinderCriterion(c.criterion);
        Tc_bul_F finder(data());
        showActive(finder);
        keys(finder.searchEdit(), c.typed);
        if (c.chosen.isEmpty())
            boxes->expectMessage(ui::Answer::Ok,
                                 {.title = "CARİ BULUNAMADI", .text = accounts::finderNoMatchText(c.typed)});
        QTest::keyClick(finder.searchEdit(), Qt::Key_Return);
        EXPECT_EQ(finder.chosen(), !c.chosen.isEmpty());
        if (!c.chosen.isEmpty())
            EXPECT_EQ(current("CARIKODU"), c.chosen);
        else
            finder.reject();
        EXPECT_EQ(data().cari_2().recordCount(), 7) << "every account stays listed";
    }
}

TEST_F(AccountFinder, ANewAccountAddedFromTheFinderIsItsAnswer)
{
    bool cardStartedNew = false;
    double handedBack = 0;
    auto card = [&] {
        Tc_kart_F form(data(), {}, true, QApplication::activeModalWidget());
        QTimer::singleShot(0, [&] {
            showActive(form);
            cardStartedNew = data().cari().state() == db::DataSetState::Insert;
            type(form.control("TICARIUNVANI"), "Yeni Müşteri");
            press(form, Qt::Key_F2);
            form.reject();
        });
        form.exec();
        handedBack = form.accountForFinder();
        return handedBack;
    };
    Tc_bul_F finder(data(), card);
    showActive(finder);
    QTest::mouseClick(finder.button("btn_yenicariekle"), Qt::LeftButton);
    EXPECT_TRUE(cardStartedNew);
    EXPECT_EQ(finder.result(), QDialog::Accepted);
    EXPECT_TRUE(finder.chosen());
    EXPECT_EQ(current("TICARIUNVANI"), QStringLiteral("Yeni Müşteri"));
    EXPECT_EQ(handedBack, data().cari_2().fieldByName("AUTO_CARINO").asFloat());
}

} // namespace
} // namespace kvtest
