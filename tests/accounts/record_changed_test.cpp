// The record-changed question of account cards and account movements: the texts shown and what
// each answer leaves in the tables.

#include <gtest/gtest.h>

#include "../support/scripted_record_change_scope.h"
#include "accounts/account_flags.h"
#include "accounts/rule_context.h"
#include "accounts/store.h"
#include "accounts_fixture.h"
#include "core/record_guard/record_guard_state.h"
#include "db/errors.h"
#include "platform/app_state.h"
#include "platform/scoped_value.h"

namespace kvtest {
namespace {

using core::RecordChangeAnswer;
using platform::FlagGuard;

// Runs the query and gives its single value as text. NULL and an empty string both come out empty,
// so a check that must tell them apart calls accounts::scalar itself.
QString text(const QString& sql, const QVariantList& values)
{
    return accounts::scalar(sql, values).toString();
}

// The answer works in two steps. post() asks the question and aborts with the edit still pending,
// then runAdd() stores the pending values as a second card and leaves the first one as it was.
TEST(AccountRecordChanged, RenamedCardAddedAsANewCard)
{
    AccountsFixture f;
    ScriptedRecordChangeScope question;
    const double first = f.addAccount("Kaya Ltd");
    // The card rules see the card form as open while this lives.
    const platform::ScopedValue card(accounts::ruleContext().cardForm, true);
    db::Table& c = f.cari();
    c.edit();
    // Quotes, an ampersand, angle brackets and Turkish letters, and a line break in the note
    // below, must all reach the new card unchanged.
    const QString title = QStringLiteral("Kaya \"Yeni\" & <Şirket> ĞÜİ");
    c.fieldByName("TICARIUNVANI").setAsString(title);
    c.fieldByName("VERGINO").setAsString("123");
    c.fieldByName("ADI").setAsString("Çağrı");
    c.fieldByName("NOT").setAsString("a & b < c\r\nİkinci satır");
    // Scripted ahead of post(), because the question is asked and answered inside that call.
    question->expect(RecordChangeAnswer::AddNew);
    EXPECT_THROW(c.post(), db::Abort);
    ASSERT_EQ(question->asked().size(), 1u);
    const core::RecordChangeTexts& asked = question->asked().front();
    EXPECT_EQ(asked.table, "CARI");
    EXPECT_EQ(asked.ilkHali1, "Kaya Ltd");
    EXPECT_EQ(asked.sonHali1, title);
    // Three parts joined by " - ", all empty before the edit. Afterwards the second holds ADI and
    // the third VERGINO, while the first is still empty.
    EXPECT_EQ(asked.ilkHali2, " -  - ");
    EXPECT_EQ(asked.sonHali2, " - Çağrı - 123");
    // The edit has to stay open, as its values are what runAdd() copies.
    EXPECT_EQ(c.state(), db::DataSetState::Edit);

    // The new card takes the edited card's code too; the card rules tell about the duplicate code.
    const QString code = c.fieldByName("CARIKODU").asString();
    // An empty code raises no duplicate message, so one is expected only when the card has a code.
    // The count of 1 in the text is the original card.
    if (!code.isEmpty())
        f.boxes->expectMessage(ui::Answer::Ok,
                               {.title = QStringLiteral("Bilginiz Olsun"),
                                .text = QStringLiteral("Cari Kodu Aynı Olan \r1 Adet Daha Cari "
                                                       "Kaydınız Var!")});
    question.runAdd();
    EXPECT_FALSE(question.addRequested());
    EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM cari").toInt(), 2);
    EXPECT_EQ(text("SELECT CARIKODU FROM cari WHERE TICARIUNVANI = ?", {title}), code);
    EXPECT_EQ(text("SELECT TICARIUNVANI FROM cari WHERE AUTO_CARINO = ?", {first}), "Kaya Ltd");
    // The number of the new card is not known beforehand, so it is looked up by the title, which
    // only that card carries.
    const QVariant added = accounts::scalar("SELECT AUTO_CARINO FROM cari WHERE TICARIUNVANI = ?", {title});
    ASSERT_TRUE(added.isValid());
    EXPECT_NE(added.toDouble(), first);
    EXPECT_EQ(text("SELECT ADI FROM cari WHERE AUTO_CARINO = ?", {added}), "Çağrı");
    EXPECT_EQ(text("SELECT \"NOT\" FROM cari WHERE AUTO_CARINO = ?", {added}), "a & b < c\r\nİkinci satır");
    EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM bakiye WHERE CARINO = ?", {added}).toInt(), 1)
        << "the new card gets its own balance row through the card rules";
}

// Goes through the other three answers on one card. Cancel aborts the post and waits for
// runCancel() to restore the old values; Edited and Closed both let the post write to the same
// card.
TEST(AccountRecordChanged, DroppedChangeAndEditedOrClosed)
{
    AccountsFixture f;
    ScriptedRecordChangeScope question;
    const double first = f.addAccount("Kaya Ltd");
    const platform::ScopedValue card(accounts::ruleContext().cardForm, true);
    db::Table& c = f.cari();
    c.edit();
    c.fieldByName("GRUBU").clear();
    c.fieldByName("VERGIDAIRESI").setAsString("Kadıköy");
    question->expect(RecordChangeAnswer::Cancel);
    EXPECT_THROW(c.post(), db::Abort);
    EXPECT_TRUE(question.cancelPending());
    question.runCancel();
    EXPECT_FALSE(c.isEditing());
    EXPECT_EQ(c.fieldByName("VERGIDAIRESI").asString(), "");
    // Asks for NULL itself: the dropped office must not have been stored even as an empty string.
    EXPECT_TRUE(accounts::scalar("SELECT VERGIDAIRESI FROM cari WHERE AUTO_CARINO = ?", {first}).isNull());

    for (const RecordChangeAnswer answer : {RecordChangeAnswer::Edited, RecordChangeAnswer::Closed}) {
        // A different office for each answer, so that the second pass is a real change too and
        // raises the question again.
        const QString office =
            answer == RecordChangeAnswer::Edited ? QStringLiteral("Üsküdar") : QStringLiteral("Şişli");
        c.edit();
        c.fieldByName("VERGIDAIRESI").setAsString(office);
        question->expect(answer);
        c.post();
        EXPECT_EQ(text("SELECT VERGIDAIRESI FROM cari WHERE AUTO_CARINO = ?", {first}), office);
    }
    c.edit();
    c.fieldByName("NOT").setAsString("not general information");
    c.post();
    // One question each for Cancel, Edited and Closed; the note changed on its own asked nothing.
    EXPECT_EQ(question->asked().size(), 3u);
    EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM cari").toInt(), 1);
}

// The same two steps as for a card, here on an account movement, where the balance row must follow
// the added record as well.
TEST(AccountRecordChanged, ChangedMovementAddedAsANewMovementOfTheSameAccount)
{
    AccountsFixture f;
    ScriptedRecordChangeScope question;
    const double account = f.addAccount("Kaya Ltd");
    const double first = f.addMovement({.amount = 100});
    const platform::ScopedValue screen(accounts::ruleContext().movementForm, true);
    db::Table& t = f.c_hrkt();
    // Asserted because the edit below would otherwise change whichever row the table stands on.
    ASSERT_TRUE(t.locate("AUTO_CHAREKETNO", {first}));
    // Read before the edit, so the expected texts use the wording the table itself displays for
    // this field.
    const QString debit = t.fieldByName("TUTAR_TUR").displayText();
    t.edit();
    t.fieldByName("ISL_TUR").setAsString("Virman");
    t.fieldByName("KPB_TUTAR").setAsFloat(150.5);
    t.fieldByName("ACIKLAMA").setAsString("\"Peşin\" & <iade>");
    question->expect(RecordChangeAnswer::AddNew);
    EXPECT_THROW(t.post(), db::Abort);
    ASSERT_EQ(question->asked().size(), 1u);
    const core::RecordChangeTexts& asked = question->asked().front();
    EXPECT_EQ(asked.table, "C_HRKT");
    EXPECT_EQ(asked.ilkHali1, "100 TL " + debit);
    // 150.5 is shown with a decimal comma and without a trailing zero.
    EXPECT_EQ(asked.sonHali1, "150,5 TL " + debit);
    EXPECT_EQ(asked.ilkHali2, " - Nakit");
    EXPECT_EQ(asked.sonHali2, " - Virman");

    question.runAdd();
    EXPECT_FALSE(t.isEditing());
    EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM c_hrkt").toInt(), 2);
    EXPECT_DOUBLE_EQ(accounts::scalar("SELECT KPB_TUTAR FROM c_hrkt WHERE AUTO_CHAREKETNO = ?", {first}).toDouble(),
                     100);
    // Only two movements exist, so the one that is not the first is the added one.
    const QVariant added = accounts::scalar("SELECT AUTO_CHAREKETNO FROM c_hrkt WHERE AUTO_CHAREKETNO <> ?", {first});
    EXPECT_DOUBLE_EQ(accounts::scalar("SELECT CARINO FROM c_hrkt WHERE AUTO_CHAREKETNO = ?", {added}).toDouble(),
                     account);
    EXPECT_DOUBLE_EQ(accounts::scalar("SELECT KPB_TUTAR FROM c_hrkt WHERE AUTO_CHAREKETNO = ?", {added}).toDouble(),
                     150.5);
    EXPECT_EQ(text("SELECT ISL_TUR FROM c_hrkt WHERE AUTO_CHAREKETNO = ?", {added}), "Virman");
    EXPECT_EQ(text("SELECT ACIKLAMA FROM c_hrkt WHERE AUTO_CHAREKETNO = ?", {added}), "\"Peşin\" & <iade>");
    // 100 from the untouched movement plus 150.5 from the added one.
    EXPECT_DOUBLE_EQ(f.balanceRow(account, "TL").hareketBorc, 250.5) << "the balance counts both movements";
}

// A movement edit that is dropped must leave the date, the row count and the balance as they were.
TEST(AccountRecordChanged, DroppedMovementChange)
{
    AccountsFixture f;
    ScriptedRecordChangeScope question;
    const double account = f.addAccount("Kaya Ltd");
    const double first = f.addMovement({.amount = 100});
    const platform::ScopedValue screen(accounts::ruleContext().movementForm, true);
    db::Table& t = f.c_hrkt();
    ASSERT_TRUE(t.locate("AUTO_CHAREKETNO", {first}));
    t.edit();
    t.fieldByName("EVRAKNO").setAsString("E-1"); // not general information: no question
    t.post();
    t.edit();
    t.fieldByName("ISL_TRH").setAsDate(QDate(2026, 2, 3));
    question->expect(RecordChangeAnswer::Cancel);
    EXPECT_THROW(t.post(), db::Abort);
    // As the first question recorded, this also shows that the document number posted before it
    // asked none.
    EXPECT_EQ(question->asked().front().sonHali2, " - 03.02.2026");
    question.runCancel();
    EXPECT_NE(t.fieldByName("ISL_TRH").asDate(), QDate(2026, 2, 3));
    EXPECT_EQ(accounts::scalar("SELECT COUNT(*) FROM c_hrkt").toInt(), 1);
    // Still the original 100, so the aborted post did not count the movement again.
    EXPECT_DOUBLE_EQ(f.balanceRow(account, "TL").hareketBorc, 100);
}

} // namespace
} // namespace kvtest
