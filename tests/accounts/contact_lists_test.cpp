// The phone book and the black list: positioning by a Turkish beginning in the chosen criterion,
// the search by the digits of an incoming call, the black-listed accounts, the buttons of an empty
// list, and the account finder's own search still working after the phone book closed.

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "../support/screen_test_support.h"
#include "accounts/account_finder.h"
#include "accounts/account_flags.h"
#include "accounts/contact_lists.h"
#include "accounts/forms/r_kara_U.h"
#include "accounts/forms/rc_tlf_U.h"
#include "accounts/rule_context.h"
#include "accounts_fixture.h"
#include "db/table.h"
#include "ui/db_grid.h"
#include "ui/db_memo.h"
#include "ui/db_radio_group.h"

namespace kvtest {
namespace {

using platform::appState;

class ContactLists : public ::testing::Test, public AccountsFixture {
protected:
    ContactLists()
    {
        add("Cem", "Cansu Gıda", "0212 555 10 10", "0532 111 22 33", "");
        add("Çiğdem", "Çınar Ltd", "", "0533 444 55 66", "0216 532 00 00");
        add("Işıl", "Işık Yapı", "0312 999 88 77", "", "");
        add("İpek", "İnci Tekstil", "", "0542 532 77 88", "");
        add("Irmak", "Ilgaz Kereste", "", "", "");
        add("Zeki", "Zambak Çiçek", "", "0505 000 00 01", "");
    }

    void add(const QString& name, const QString& title, const QString& work, const QString& mobile, const QString& home,
             bool blackListed = false)
    {
        cari().append();
        cari().fieldByName("ADI").setAsString(name);
        cari().fieldByName("TICARIUNVANI").setAsString(title);
        cari().fieldByName("ISTEL").setAsString(work);
        cari().fieldByName("CEPTEL").setAsString(mobile);
        cari().fieldByName("EVTEL").setAsString(home);
        cari().fieldByName("LOGICAL1").setAsBoolean(blackListed);
        cari().post();
    }

    QStringList listed(const char* field)
    {
        QStringList names;
        db::Table& t = data().cari_2();
        for (t.first(); !t.eof(); t.next())
            names << t.fieldByName(QLatin1String(field)).asString();
        return names;
    }
    QString current(const char* field) { return data().cari_2().fieldByName(QLatin1String(field)).asString(); }
};

// Typing a beginning positions the list in the Turkish alphabet (C < Ç, I < İ, ı/I and i/İ pairs);
// every account stays listed.
TEST_F(ContactLists, ThePhoneBookPositionsByATurkishBeginning)
{
    struct Case {
        int criterion;
        QString typed;
        QString expected; // the name or title the list stands on
        const char* field;
    };
    const std::vector<Case> cases = {
        {0, "C", "Cem", "ADI"},
        {0, "Ç", "Çiğdem", "ADI"},
        {0, "ç", "Çiğdem", "ADI"},
        {0, "ı", "Irmak", "ADI"},
        {0, "Iş", "Işıl", "ADI"},
        {0, "i", "İpek", "ADI"},
        {0, "Ö", "Zeki", "ADI"},
        {2, "ınc", "Işık Yapı", "TICARIUNVANI"},
        {2, "inc", "İnci Tekstil", "TICARIUNVANI"},
        {2, "Çı", "Çınar Ltd", "TICARIUNVANI"},
    };
    setFinderCriterion(0);
    Trc_tlf_F book(data());
    showActive(book);
    EXPECT_TRUE(accounts::ruleContext().phoneBook);
    EXPECT_EQ(data().cari_2().indexName(), "i_adi");
    EXPECT_EQ(book.statusText(0), " Listelenen Kayıt Sayısı : 6");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        book.criteriaRadio()->item(c.criterion)->click();
        book.positionEdit()->setText(c.typed);
        book.konumlan();
        EXPECT_EQ(current(c.field), c.expected);
        EXPECT_EQ(data().cari_2().recordCount(), 6);
    }
    // The last choice is kept in the settings when the book closes.
    book.reject();
    EXPECT_EQ(data().dty_ayar().fieldByName("C_BUL_DEFAULTINDEXI").asInteger(), 2);
    EXPECT_FALSE(accounts::ruleContext().phoneBook);
}

TEST_F(ContactLists, ThePhoneBookFindsTheDigitsOfAnIncomingCallInAnyPhone)
{
    setFinderCriterion(0);
    Trc_tlf_F book(data());
    showActive(book);
    struct Case {
        QString digits;
        QStringList names;
    };
    const std::vector<Case> cases = {
        {"532", {"Cem", "Çiğdem", "İpek"}}, // mobile, home and mobile
        {"999 88", {"Işıl"}},
        {"0000", {}},
        {"", {"Cem", "Çiğdem", "Irmak", "Işıl", "İpek", "Zeki"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits.toStdString());
        book.phoneEdit()->setText(c.digits);
        book.filterByPhone();
        EXPECT_EQ(listed("ADI"), c.names);
        EXPECT_EQ(book.statusText(0), QStringLiteral(" Listelenen Kayıt Sayısı : %1").arg(c.names.size()));
    }
    // F12: the box is emptied and every account listed again.
    book.phoneEdit()->setText("532");
    book.filterByPhone();
    press(book, Qt::Key_F12);
    EXPECT_TRUE(book.phoneEdit()->text().isEmpty());
    EXPECT_EQ(data().cari_2().recordCount(), 6);
    book.reject();

    // The finder's own search still works on cari_2 once the book is closed.
    const platform::ScopedValue finder(accounts::ruleContext().finder, true);
    accounts::filterFinder(data().cari_2(), "çınar");
    EXPECT_EQ(listed("ADI"), QStringList{"Çiğdem"});
    accounts::endFinderFilter(data().cari_2());
}

TEST_F(ContactLists, TheBlackListShowsTheFlaggedAccountsAndItsButtonsNeedOne)
{
    {
        Tr_kara_F list(data(), {[] {}, [] {}});
        showActive(list);
        EXPECT_EQ(data().cari_2().recordCount(), 0);
        EXPECT_EQ(list.statusText(0), " Listelenen Kayıt Sayısı = 0");
        for (QPushButton* b : {list.cardButton(), list.balanceButton(), list.printButton(), list.exportButton()})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        list.reject();
    }
    add("Kötü", "Kötü Borçlu A.Ş.", "", "", "", true);
    cari().edit();
    cari().fieldByName("NOT").setAsString("Ödemiyor");
    cari().post();
    Tr_kara_F list(data(), {[] {}, [] {}});
    showActive(list);
    EXPECT_EQ(listed("ADI"), QStringList{"Kötü"});
    EXPECT_EQ(list.statusText(0), " Listelenen Kayıt Sayısı = 1");
    for (QPushButton* b : {list.cardButton(), list.balanceButton(), list.printButton(), list.exportButton()})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(list.note()->toPlainText(), "Ödemiyor");
    list.reject();
    EXPECT_FALSE(data().cari_2().isFiltered());
}

} // namespace
} // namespace kvtest
