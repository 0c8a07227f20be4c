/*
 * Drives the movement table c_hrkt directly and checks what its own rules do on append, on post
 * and when a view is filtered. The table tests build an AccountsFixture of their own and add an
 * account first, because a new movement belongs to the current account. Messages are queued on
 * boxes before the call that raises them, and a refusal arrives as db::Abort. Rules that depend on
 * an open screen are switched on through the rule contexts, with scoped values that restore them
 * at the end of the test. Row counts are read back by SQL, so they show what was really written.
 */
#include <gtest/gtest.h>

#include "accounts/account_flags.h"
#include "accounts/movement_words.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "accounts_fixture.h"
#include "core/rights/rights.h"
#include "core/rule_context.h"
#include "db/errors.h"
#include "platform/scoped_value.h"

using kvtest::AccountsFixture;
using kvtest::fld;
using platform::FlagGuard;

// Each refusal of the checks before a post: the message, its title, and nothing written.
TEST(MovementPost, RefusalsInTheirOrderWithTheirMessages)
{
    // set spoils a single thing in a row that could otherwise be posted, so the message can be
    // traced to one rule.
    struct Case {
        const char* what;
        std::function<void(db::Table&)> set;
        QString title;
        QString text;
    };
    // Symbols are compared exactly, so "usd" is unknown although USD exists, while the kind is
    // matched in any letter case: "senet" needs a document number as "Senet" does. The two
    // foreign-balance cases leave DOVIZ_TUTAR unset, so that the checks on the foreign amount do
    // not answer first.
    const std::vector<Case> cases = {
        {"foreign amount without symbol", [](db::Table& t) { fld(t, "DOVIZ_TUTAR").setAsFloat(5); }, "Dikkat",
         "Döviz Simgesini Girmediniz! "},
        {"foreign amount in an unknown currency",
         [](db::Table& t) {
             fld(t, "DOVIZ_SIMGE").setAsString("GBP");
             fld(t, "DOVIZ_TUTAR").setAsFloat(5);
         },
         "Uyarı", "Belirttiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! "},
        {"symbol in another letter case is not known",
         [](db::Table& t) {
             fld(t, "DOVIZ_SIMGE").setAsString("usd");
             fld(t, "DOVIZ_TUTAR").setAsFloat(5);
         },
         "Uyarı", "Belirttiğiniz Döviz Simgesi,Döviz Kayıtlarınızda Mevcut Değil! "},
        {"foreign balance without symbol", [](db::Table& t) { fld(t, "HESAP").setAsBoolean(true); }, "Dikkat",
         "Tutarın Döviz Hesabına İşlenebilmesi İçin Döviz Simgesini Giriniz! "},
        {"foreign balance in an unknown currency",
         [](db::Table& t) {
             fld(t, "HESAP").setAsBoolean(true);
             fld(t, "DOVIZ_SIMGE").setAsString("GBP");
         },
         "Uyarı",
         "Tutarın Döviz Hesabına İşlenebilmesi İçin,\rDöviz Kayıtlarınızda Varolan Bir Döviz Simgesi Seçiniz! "},
        {"no kind", [](db::Table& t) { fld(t, "ISL_TUR").clear(); }, "Uyarı", "Hareketin İşlem Türünü Girmediniz! "},
        {"no date", [](db::Table& t) { fld(t, "ISL_TRH").clear(); }, "Uyarı", "Hareketin İşlem Tarihini Girmediniz! "},
        {"no time", [](db::Table& t) { fld(t, "ISL_SAAT").clear(); }, "Uyarı", "Hareketin İşlem Saatini Girmediniz! "},
        {"cheque without number", [](db::Table& t) { fld(t, "ISL_TUR").setAsString("Çek"); }, "Uyarı",
         "Çek - Senet Kayıtlarında \"Evrak Numarası\" Alanı Doldurulmalıdır ! "},
        {"bond without number", [](db::Table& t) { fld(t, "ISL_TUR").setAsString("senet"); }, "Uyarı",
         "Çek - Senet Kayıtlarında \"Evrak Numarası\" Alanı Doldurulmalıdır ! "},
    };
    AccountsFixture f;
    f.addAccount("Ali Ticaret");
    db::WritePermit mayAdd(f.c_hrkt(), db::Write::Insert);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f.c_hrkt().append();
        // Set before the case's own change, on top of the defaults append gives, so the amount is
        // never the reason for the refusal.
        fld(f.c_hrkt(), "KPB_TUTAR").setAsFloat(10);
        c.set(f.c_hrkt());
        f.boxes->expectMessage(ui::Answer::Ok, {.title = c.title, .text = c.text});
        EXPECT_THROW(f.c_hrkt().post(), db::Abort);
        // The refused row stays open with its values, so the user can correct it and save again.
        // It has to be cancelled here before the next append.
        EXPECT_EQ(f.c_hrkt().state(), db::DataSetState::Insert);
        f.c_hrkt().cancel();
        EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM c_hrkt").toInt(), 0);
    }
}

TEST(MovementPost, RightsAreRefusedUnlessWaived)
{
    AccountsFixture f;
    f.addAccount("Ali Ticaret");
    // Denies every right for the rest of the test, also while the permit below is in force.
    core::RightsScope noRights([](const QString&) { return false; });
    f.boxes->expectMessage(ui::Answer::Ok,
                           {.title = QStringLiteral("YETKİNİZ YOK!"),
                            .text = QStringLiteral("Cari Hareket Ekleme İşlemi İçin Yetkilendirilmemişsiniz.")});
    // The refusal comes at append, before there is a row to fill in.
    EXPECT_THROW(f.c_hrkt().append(), db::Abort);
    // The permit waives the right for inserts into this one table, so the same append now passes
    // with the rights still denied.
    db::WritePermit mayAdd(f.c_hrkt(), db::Write::Insert);
    EXPECT_NO_THROW(f.c_hrkt().append());
    f.c_hrkt().cancel();
}

TEST(MovementPost, DerivedFieldsCopiesAndWords)
{
    AccountsFixture f;
    f.cari().append();
    fld(f.cari(), "ADI").setAsString("Ayşe");
    fld(f.cari(), "SOYADI").setAsString("Kaya");
    fld(f.cari(), "TICARIUNVANI").setAsString("Kaya Ltd");
    fld(f.cari(), "CARIKODU").setAsString("C-1");
    fld(f.cari(), "GRUBU").setAsString("Toptan");
    f.cari().post();
    db::Table& t = f.c_hrkt();
    db::WritePermit mayAdd(t, db::Write::Insert);
    t.append();
    // These are the defaults of a new row: cash, debit, entered in own currency and booked to the
    // own-currency balance.
    EXPECT_EQ(fld(t, "ISL_TUR").asString(), "Nakit");
    EXPECT_TRUE(fld(t, "TUTAR_TUR").asBoolean());
    EXPECT_TRUE(fld(t, "ISLEM").asBoolean());
    EXPECT_FALSE(fld(t, "HESAP").asBoolean());
    fld(t, "KPB_TUTAR").setAsFloat(125.5);
    fld(t, "LOGICAL1").setAsBoolean(true); // collected
    t.post();
    // Post copies the account's details into the movement, joining first name and surname with a
    // blank.
    EXPECT_EQ(fld(t, "CARIADISOYADI").asString(), "Ayşe Kaya");
    EXPECT_EQ(fld(t, "CARITICUNVANI").asString(), "Kaya Ltd");
    EXPECT_EQ(fld(t, "CARIKODU").asString(), "C-1");
    EXPECT_EQ(fld(t, "CARIGRUBU").asString(), "Toptan");
    // The row is an own-currency entry, so the recorded currency and amount are TL and the own
    // amount of 125.5.
    EXPECT_EQ(fld(t, "H_PARABIRIMI").asString(), "TL");
    EXPECT_DOUBLE_EQ(fld(t, "H_TUTAR").asFloat(), 125.5);
    // The amount is written out with two decimals, so 125.5 is read as 125 and 50.
    EXPECT_EQ(fld(t, "ALPHA10").asString(), "#YÜZYİRMİBEŞVİRGÜLELLİTL#");
    EXPECT_EQ(fld(t, "VADE_TRH").asDate(), QDate::currentDate());
    EXPECT_FALSE(fld(t, "TIME1").isNull());

    // Not collected any more: the collection time goes.
    t.edit();
    // Clearing the flag and posting must remove the time that the first post had set, or the row
    // would still look collected.
    fld(t, "LOGICAL1").setAsBoolean(false);
    t.post();
    EXPECT_TRUE(fld(t, "TIME1").isNull());
}

TEST(MovementWords, TableOfAmounts)
{
    // A missing second decimal counts as zero, so ",5" is read as fifty, while ",05" is five.
    // Without decimals a blank stands before TL, and zero gives no words at all. The sign is
    // dropped, and a point separates as a comma does.
    const struct {
        const char* text;
        const char* words;
    } cases[] = {
        {"125,50", "#YÜZYİRMİBEŞVİRGÜLELLİTL#"},
        {"100,00", "#YÜZ TL#"},
        {"100,05", "#YÜZVİRGÜLBEŞTL#"},
        {"1000,5", "#BİNVİRGÜLELLİTL#"},
        {"1000", "#BİN TL#"},
        {"0,00", "# TL#"},
        {"-250,10", "#İKİYÜZELLİVİRGÜLONTL#"},
        {"7.25", "#YEDİVİRGÜLYİRMİBEŞTL#"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accounts::amountInWordsText(QString::fromUtf8(c.text), "TL"), QString::fromUtf8(c.words)) << c.text;
}

TEST(MovementPost, CreditBondOnTheOpenScreenOffersANumberAndStillAborts)
{
    AccountsFixture f;
    f.addAccount("Ali Ticaret");
    // Makes the rules believe the movement screen is open; the offer of a number depends on it.
    const platform::ScopedValue screen(accounts::ruleContext().movementForm, true);
    db::Table& d = f.data().dty_ayar();
    db::WritePermit mayAdd(d, db::Write::Insert);
    // The settings table may or may not hold its row already, so both ways of reaching an editable
    // row are covered.
    if (d.isEmpty())
        d.append();
    else
        d.edit();
    // The counter holds the last number given out: from 0 the offer must be 1, and 1 is then
    // stored back.
    fld(d, "SHORT1").setAsInteger(0);
    d.post();

    db::Table& t = f.c_hrkt();
    t.append();
    fld(t, "TUTAR_TUR").setAsBoolean(false);
    fld(t, "ISL_TUR").setAsString("Senet");
    fld(t, "KPB_TUTAR").setAsFloat(50);
    f.boxes->expectMessage(ui::Answer::Ok, {.title = QStringLiteral("Uyarı")});
    f.boxes->expectMessage(ui::Answer::Yes, {.title = QStringLiteral("Onayla")});
    // Yes fills in the number but does not save. The post is still aborted, so the user sees the
    // number before the row is written.
    EXPECT_THROW(t.post(), db::Abort);
    EXPECT_EQ(fld(t, "EVRAKNO").asString(), "1");
    EXPECT_EQ(fld(d, "SHORT1").asInteger(), 1);
    t.post(); // the next save goes through
    EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM c_hrkt").toInt(), 1);
}

TEST(MovementPost, DuplicateDocumentNumberOnlyInformsWhenTheSettingIsOn)
{
    AccountsFixture f;
    f.addAccount("Ali Ticaret");
    db::WritePermit mayAdd(f.c_hrkt(), db::Write::Insert);
    // The rows it adds are equal but for the number, so the number alone decides about the notice.
    auto add = [&f](const QString& number) {
        f.c_hrkt().append();
        fld(f.c_hrkt(), "EVRAKNO").setAsString(number);
        fld(f.c_hrkt(), "KPB_TUTAR").setAsFloat(1);
        f.c_hrkt().post();
    };
    add("A'1");
    add("A'1"); // setting off: silent
    db::Table& s = f.data().i_ayar();
    s.edit();
    fld(s, "LOGICAL34").setAsBoolean(true);
    s.post();
    // The number appears in the text as typed, with its quote neither doubled nor removed.
    f.boxes->expectMessage(
        ui::Answer::Ok,
        {.title = QStringLiteral("Bilgi"),
         .text = QStringLiteral("Evrak Numarası: 'A'1'\r olan başka bir borçlanma kaydının daha olduğu "
                                "tespit edilmiştir!\r\rCari > Cari Hareket Raporu bölümünde;\rEvrak No "
                                "alanına A'1 yazarak,\rhangi kayıtlarda kullanıldığını "
                                "filtreleyebilirsiniz..")});
    add("A'1");
    // The third row is stored in spite of the notice, which informs and does not refuse.
    EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM c_hrkt").toInt(), 3);
}

TEST(MovementViews, TransferViewPassesTheDateRangeOnlyWhileItsScreenIsOpen)
{
    AccountsFixture f;
    f.addAccount("Ali Ticaret");
    db::WritePermit mayAdd(f.c_hrkt(), db::Write::Insert);
    for (int day : {1, 10, 20}) {
        f.c_hrkt().append();
        fld(f.c_hrkt(), "ISL_TRH").setAsDate(QDate(2026, 3, day));
        fld(f.c_hrkt(), "KPB_TUTAR").setAsFloat(1);
        f.c_hrkt().post();
    }
    db::Table& w = f.data().c_hrkt_wtransfer();
    if (!w.isActive())
        w.open();
    w.setFiltered(true);
    // No transfer screen is open yet, so the filter lets all three days through.
    EXPECT_EQ(w.recordCount(), 3);
    const platform::ScopedValue screen(core::ruleContext().branchTransfer, true);
    const platform::ScopedValue from(core::ruleContext().transferFrom, QDate(2026, 3, 10));
    const platform::ScopedValue to(core::ruleContext().transferTo, QDate(2026, 3, 20));
    // Switching the filter off and on makes the view test its rows again with the range set above.
    w.setFiltered(false);
    w.setFiltered(true);
    // Both ends belong to the range: the 10th and the 20th stay, the 1st falls out.
    EXPECT_EQ(w.recordCount(), 2);
}
