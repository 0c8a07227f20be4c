// The record-changed question of stock cards and movements: what each answer leaves in the tables,
// the bill of materials copied with a card, and a copy that fails.

#include <cmath>

#include "../support/scripted_record_change_scope.h"
#include "core/record_guard/record_clipboard.h"
#include "core/record_guard/record_guard_state.h"
#include "db/errors.h"
#include "platform/app_state.h"
#include "platform/scoped_value.h"
#include "accounts/store.h"
#include "stock/rule_context.h"
#include "stock/stock_state.h"
#include "stock_test_support.h"

namespace kvtest {
namespace {

using core::RecordChangeAnswer;

// Drives edits of stock cards and movements through the data module and checks what the scripted
// answers to the record-changed question leave in memory and in the tables. The usual path is to
// make a card, switch on the form flag in the rule context, stand on the row, edit it, script the
// answer and post. AddNew and Cancel normally make the post throw db::Abort with the row still in
// edit; the test must then call runAdd or runCancel itself to play the timer step that finishes
// the work. Expectations for the question and the message boxes have to be in place before the
// call that raises them. Stored values are read with separate SQL, because the open table shows
// the edit and not yet the database.
class RecordChanged : public StockTest {
protected:
    // Gives the first column of the first row as text. A query without rows gives an empty string,
    // so a missing row and an empty value look the same to the caller. Values are bound in the
    // order of the question marks.
    QString text(const QString& sql, const QVariantList& values = {})
    {
        db::Query q(database(), sql);
        for (const QVariant& v : values)
            q.addBindValue(v);
        q.open();
        return q.isEmpty() ? QString() : q.field(0).asString();
    }
    int cards() { return int(scalar("SELECT COUNT(*) FROM stok")); }
    // Writes the row with plain SQL, past the open tables and their rules. The product is the card
    // being built and the part is the card it uses; swapping the two would hang the row under the
    // wrong card, and the copy would then find nothing for the product.
    void addPlanRow(double product, double part, double quantity, const QString& colour)
    {
        db::Query q(database(),
                    "INSERT INTO u_plani (URETILECEK_STOKNO, KULLANILACAK_STOKNO, KULLANILACAK_MIKTAR, "
                    "RENK) VALUES (?, ?, ?, ?)");
        q.addBindValue(product);
        q.addBindValue(part);
        q.addBindValue(quantity);
        q.addBindValue(colour);
        q.exec();
    }
    bool flag(platform::Flag f) { return platform::appState().flag(f); }

    // As a member of the derived fixture it is created after the StockTest part and destroyed
    // before it. The arrow reaches the scripted answers and the recorded texts, the dot reaches
    // the postponed add and cancel steps.
    ScriptedRecordChangeScope question;
};

TEST_F(RecordChanged, RenamedCardAddedAsANewCardWithItsBillOfMaterials)
{
    const double part = makeCard("Vida");
    const double product = makeCard("Masa");
    // Gives the source card a balance of 5, so that totals carried over by mistake would show in
    // the copy, where zero is expected.
    post(product, {.miktar = 5});
    addPlanRow(product, part, 4, "Meşe");
    // Markup characters and Turkish letters must come through the copy unchanged. The two
    // quantities differ so that their sum, 4 + 2.5 = 6.5, shows that both rows arrived with their
    // own values.
    addPlanRow(product, part, 2.5, "Ceviz & <Açık>");
    ASSERT_EQ(cardValue(product, "KALAN_MIKTAR"), 5);

    // The question is asked only while this flag is set; with it off the same edit is saved
    // silently, as a later test shows.
    const platform::ScopedValue form(stock::ruleContext().cardForm, true);
    standOn(product);
    db::Table& card = data().stok();
    card.edit();
    const QString newName = QStringLiteral("Masa \"Büyük\" & <Çalışma> İğdır ŞĞÜ");
    card.fieldByName("CINSI").setAsString(newName);
    card.fieldByName("BIRIMI").setAsString("Kg");
    // A line break in the middle and two blanks at the end: both would be lost by a copy that
    // trims or normalises text.
    card.fieldByName("ACIKLAMA").setAsString("satır 1\r\nsatır 2  ");
    question->expect(RecordChangeAnswer::AddNew);
    // This box comes up inside post(), before the abort, so it has to be scripted before the post.
    boxes->expectMessage(ui::Answer::Yes,
                         {.title = "Soru", .text = "Üretim Planı İçeriğindeki Kayıtlarında Alınmasını İster Misiniz?"});
    EXPECT_THROW(card.post(), db::Abort);
    ASSERT_EQ(question->asked().size(), 1u);
    const core::RecordChangeTexts& asked = question->asked().front();
    EXPECT_EQ(asked.table, "STOK");
    EXPECT_EQ(asked.ilkHali1, "Masa");
    EXPECT_EQ(asked.sonHali1, newName);
    // The second text carries the changed unit. The stock code was not touched and does not appear
    // in it.
    EXPECT_EQ(asked.ilkHali2, " - Adet");
    EXPECT_EQ(asked.sonHali2, " - Kg");
    // The save was aborted: the card is still in edit with the user's values until the timer runs.
    EXPECT_EQ(card.state(), db::DataSetState::Edit);
    EXPECT_EQ(card.fieldByName("CINSI").asString(), newName);
    EXPECT_TRUE(question.addPending());
    EXPECT_TRUE(question.addRequested());
    // The Yes given during the post is remembered in this flag until the postponed add runs, which
    // clears it again.
    EXPECT_TRUE(flag(core::uretim_plani_da_kopyalandi));

    // The copy keeps the card's code, and the card form is showing: the same-code notice.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilginiz Olsun", .text = "STOK KODU Aynı Olan 1 Adet Daha Stok Kaydınız Var!"});
    // The new card is made here and not in the post. The old card drops its edit and keeps its
    // stored name and unit.
    question.runAdd();
    EXPECT_FALSE(question.addPending());
    EXPECT_FALSE(question.addRequested());
    EXPECT_FALSE(flag(core::uretim_plani_da_kopyalandi));
    // The part, the product and the copy.
    EXPECT_EQ(cards(), 3);
    EXPECT_EQ(text("SELECT CINSI FROM stok WHERE AUTO_STOKNO = ?", {product}), "Masa");
    EXPECT_EQ(text("SELECT BIRIMI FROM stok WHERE AUTO_STOKNO = ?", {product}), "Adet");
    EXPECT_EQ(cardValue(product, "KALAN_MIKTAR"), 5);
    const double copy = scalar("SELECT AUTO_STOKNO FROM stok WHERE CINSI = ?", {newName});
    // The key is used in all the lookups that follow, so the test stops here if no card has the
    // new name.
    ASSERT_FALSE(std::isnan(copy));
    EXPECT_NE(copy, product);
    EXPECT_EQ(text("SELECT BIRIMI FROM stok WHERE AUTO_STOKNO = ?", {copy}), "Kg");
    EXPECT_EQ(text("SELECT ACIKLAMA FROM stok WHERE AUTO_STOKNO = ?", {copy}), "satır 1\r\nsatır 2  ");
    // The totals come from movements, and the copy has none, so they start at zero although the
    // source card stands at 5.
    for (const char* total : {"HRKT_GIREN", "HRKT_CIKAN", "KALAN_MIKTAR", "DEV_MIKTAR"})
        EXPECT_EQ(cardValue(copy, total), 0) << total;
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt WHERE STOKNO = ?", {copy}), 0);
    // Every bill-of-materials row of the first card, under the new one; the first card keeps its own.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM u_plani WHERE URETILECEK_STOKNO = ?", {product}), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM u_plani WHERE URETILECEK_STOKNO = ?", {copy}), 2);
    EXPECT_EQ(scalar("SELECT SUM(KULLANILACAK_MIKTAR) FROM u_plani WHERE URETILECEK_STOKNO = ? AND "
                     "KULLANILACAK_STOKNO = ?",
                     {copy, part}),
              6.5);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM u_plani WHERE URETILECEK_STOKNO = ? AND RENK = ?",
                     {copy, QStringLiteral("Ceviz & <Açık>")}),
              1);
    EXPECT_FALSE(data().ur_plan().isActive()) << "the bill-of-materials view is closed again";
}

TEST_F(RecordChanged, BillOfMaterialsStaysWhenTheUserDeclinesIt)
{
    const double part = makeCard("Vida");
    const double product = makeCard("Masa");
    addPlanRow(product, part, 4, "Meşe");
    const platform::ScopedValue form(stock::ruleContext().cardForm, true);
    standOn(product);
    data().stok().edit();
    // Only the code changes this time and the name stays. That is why the notice expected further
    // down is the one about an equal name, where the previous test gets the one about an equal
    // code.
    data().stok().fieldByName("STOKKODU").setAsString("M-2");
    question->expect(RecordChangeAnswer::AddNew);
    // No declines the bill of materials alone. The card itself is still copied, as the lookup by
    // the new code shows.
    boxes->expectMessage(ui::Answer::No, {.title = "Soru"});
    EXPECT_THROW(data().stok().post(), db::Abort);
    EXPECT_EQ(question->asked().front().ilkHali2, " - Masa");
    EXPECT_EQ(question->asked().front().sonHali2, " - M-2");
    EXPECT_FALSE(flag(core::uretim_plani_da_kopyalandi));
    // The copy keeps the card's name, and the card form is showing: the same-name notice.
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "Bilginiz Olsun", .text = "Adı/Cinsi Aynı Olan 1 Adet Daha Stok Kaydınız Var!"});
    question.runAdd();
    const double copy = scalar("SELECT AUTO_STOKNO FROM stok WHERE STOKKODU = 'M-2'");
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM u_plani WHERE URETILECEK_STOKNO = ?", {copy}), 0);
    EXPECT_EQ(text("SELECT STOKKODU FROM stok WHERE AUTO_STOKNO = ?", {product}), "Masa");
}

TEST_F(RecordChanged, DroppedChangeShowsTheOldValuesAndWritesNothing)
{
    const double product = makeCard("Masa");
    const platform::ScopedValue form(stock::ruleContext().cardForm, true);
    standOn(product);
    db::Table& card = data().stok();
    // Read before the edit. Comparing it afterwards catches a save that wrote the old name back,
    // which a look at the name alone would miss.
    const QString stamp = text("SELECT ALPHA2 FROM stok WHERE AUTO_STOKNO = ?", {product});
    card.edit();
    card.fieldByName("CINSI").setAsString("Sandalye");
    question->expect(RecordChangeAnswer::Cancel);
    EXPECT_THROW(card.post(), db::Abort);
    EXPECT_TRUE(question.cancelPending());
    EXPECT_FALSE(question.addPending());
    EXPECT_EQ(card.fieldByName("CINSI").asString(), "Sandalye") << "still in edit until the timer runs";
    // Until this call the field still shows the typed name; the call ends the edit and brings the
    // stored values back.
    question.runCancel();
    EXPECT_FALSE(card.isEditing());
    EXPECT_FALSE(question.cancelRequested());
    EXPECT_EQ(card.fieldByName("CINSI").asString(), "Masa");
    EXPECT_EQ(text("SELECT CINSI FROM stok WHERE AUTO_STOKNO = ?", {product}), "Masa");
    EXPECT_EQ(text("SELECT ALPHA2 FROM stok WHERE AUTO_STOKNO = ?", {product}), stamp);
    EXPECT_EQ(cards(), 1);
}

TEST_F(RecordChanged, EditedOrClosedSavesAsUsualAndOtherChangesAskNothing)
{
    const double product = makeCard("Masa");
    standOn(product);
    db::Table& card = data().stok();
    const platform::ScopedValue form(stock::ruleContext().cardForm, true);
    // With both answers the post returns normally and stores the change. The names differ (Masa,
    // Masa 2, Masa 3), so the second round is a real change too and asks again.
    for (const RecordChangeAnswer answer : {RecordChangeAnswer::Edited, RecordChangeAnswer::Closed}) {
        const QString name = answer == RecordChangeAnswer::Edited ? QStringLiteral("Masa 2") : QStringLiteral("Masa 3");
        card.edit();
        card.fieldByName("CINSI").setAsString(name);
        question->expect(answer);
        card.post();
        EXPECT_EQ(text("SELECT CINSI FROM stok WHERE AUTO_STOKNO = ?", {product}), name);
        EXPECT_FALSE(question.addPending());
        EXPECT_FALSE(question.cancelPending());
    }
    // A field that is not general information, a new card, or the card form closed: no question.
    card.edit();
    card.fieldByName("ACIKLAMA").setAsString("not");
    card.post();
    makeCard("Yeni");
    {
        // Overrides the outer flag for this block, so the same kind of name change that asked
        // twice above is saved without a question.
        const platform::ScopedValue closed(stock::ruleContext().cardForm, false);
        standOn(product);
        card.edit();
        card.fieldByName("CINSI").setAsString("Masa 4");
        card.post();
    }
    // The two questions of the loop; the three saves after it added none. The two cards are Masa
    // and the one made by makeCard.
    EXPECT_EQ(question->asked().size(), 2u);
    EXPECT_EQ(cards(), 2);
}

TEST_F(RecordChanged, FailedCopyIsReportedAndTheEditIsKept)
{
    const double product = makeCard("Masa");
    // An older company folder: the bill-of-materials view cannot be opened, so the copy fails.
    ProgramFolderFixture::removeColumn(database(), "u_plani", "RENK");
    const platform::ScopedValue form(stock::ruleContext().cardForm, true);
    standOn(product);
    db::Table& card = data().stok();
    card.edit();
    card.fieldByName("CINSI").setAsString("Masa Yeni");
    // Two answers are needed for one post: the copy asked for by AddNew fails, the question comes
    // again, and Edited then lets the save go through.
    question->expect(RecordChangeAnswer::AddNew).expect(RecordChangeAnswer::Edited);
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .icon = ui::Icon::Warning});
    // No abort is expected here, because the second answer turns the post into an ordinary save of
    // the typed name.
    card.post();
    EXPECT_EQ(question->failedCopies(), 1);
    // Guards the back() calls below, which must not run on an empty list.
    ASSERT_FALSE(boxes->shown().empty());
    EXPECT_TRUE(boxes->shown().back().message.text.startsWith("Kayıt Kopyalanamadı!"));
    EXPECT_TRUE(boxes->shown().back().message.text.contains("RENK"));
    EXPECT_FALSE(question.addPending());
    EXPECT_FALSE(question.addRequested());
    EXPECT_EQ(text("SELECT CINSI FROM stok WHERE AUTO_STOKNO = ?", {product}), "Masa Yeni");
    EXPECT_EQ(cards(), 1);
}

TEST_F(RecordChanged, PasteGoesThroughTheCardRulesIncludingTheAddRight)
{
    const double product = makeCard("Masa");
    const platform::ScopedValue form(stock::ruleContext().cardForm, true);
    standOn(product);
    db::Table& card = data().stok();
    card.edit();
    card.fieldByName("CINSI").setAsString("Masa Yeni");
    question->expect(RecordChangeAnswer::AddNew);
    EXPECT_THROW(card.post(), db::Abort);
    // Set after the aborted post, so the copy has already been taken and the refusal meets the
    // paste. Every other right stays granted.
    stock::setRightCheck([](stock::StockRight r) { return r != stock::StockRight::AddCard; });
    boxes->expectMessage(ui::Answer::Ok,
                         {.title = "YETKİNİZ YOK!", .text = "Stok Ekleme İşlemi İçin Yetkilendirilmemişsiniz."});
    question.runAdd(); // the refusal is the rule's own message; the timer's flags are cleared
    // The check is not tied to a scope, so it is put back by hand before the test goes on.
    stock::setRightCheck({});
    EXPECT_FALSE(question.addRequested());
    EXPECT_FALSE(card.isEditing());
    EXPECT_EQ(cards(), 1);
    EXPECT_EQ(text("SELECT CINSI FROM stok WHERE AUTO_STOKNO = ?", {product}), "Masa");
    // The copy stays on the clipboard.
    EXPECT_TRUE(core::recordClipboard().get("STOK"));
}

TEST_F(RecordChanged, ChangedMovementAddedAsANewMovementOfTheSameCard)
{
    const double product = makeCard("Masa");
    const qint64 first = post(product, {.miktar = 5, .kpbFiyati = 10});
    const QString own = accounts::ownCurrencySymbol();
    const platform::ScopedValue form(stock::ruleContext().movementForm, true);
    standOn(product);
    db::Table& t = data().s_hrkt();
    ASSERT_TRUE(t.locate("AUTO_STOKHAREKETNO", {first}));
    t.edit();
    // The price stays 10, so the added movement must be worth 7 x 10 = 70, while the first one
    // keeps its quantity of 5.
    t.fieldByName("MIKTAR").setAsFloat(7);
    t.fieldByName("ISL_TUR").setAsString("Virman");
    t.fieldByName("EVRAKNO").setAsString("Ş'1 & \"2\" <İ>");
    question->expect(RecordChangeAnswer::AddNew);
    EXPECT_THROW(t.post(), db::Abort);
    ASSERT_EQ(question->asked().size(), 1u);
    const core::RecordChangeTexts& asked = question->asked().front();
    EXPECT_EQ(asked.table, "S_HRKT");
    EXPECT_EQ(asked.ilkHali1, "10 " + own + " Giriş");
    // Equal to the old text, since neither price nor direction was changed; the difference shows
    // in the second pair.
    EXPECT_EQ(asked.sonHali1, "10 " + own + " Giriş");
    EXPECT_EQ(asked.ilkHali2, " - Nakit - (Miktarı: 5)");
    EXPECT_EQ(asked.sonHali2, " - Virman - (Miktarı: 7)");

    question.runAdd();
    EXPECT_FALSE(t.isEditing());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM s_hrkt"), 2);
    EXPECT_EQ(scalar("SELECT MIKTAR FROM s_hrkt WHERE AUTO_STOKHAREKETNO = ?", {first}), 5);
    EXPECT_EQ(text("SELECT ISL_TUR FROM s_hrkt WHERE AUTO_STOKHAREKETNO = ?", {first}), "Nakit");
    // Finds the new movement as the one with another key, which is unambiguous because the count
    // above is two.
    const double added = scalar("SELECT AUTO_STOKHAREKETNO FROM s_hrkt WHERE AUTO_STOKHAREKETNO <> ?", {first});
    EXPECT_EQ(scalar("SELECT STOKNO FROM s_hrkt WHERE AUTO_STOKHAREKETNO = ?", {added}), product);
    EXPECT_EQ(scalar("SELECT MIKTAR FROM s_hrkt WHERE AUTO_STOKHAREKETNO = ?", {added}), 7);
    EXPECT_EQ(scalar("SELECT KPB_TUTARI FROM s_hrkt WHERE AUTO_STOKHAREKETNO = ?", {added}), 70);
    EXPECT_EQ(text("SELECT ISL_TUR FROM s_hrkt WHERE AUTO_STOKHAREKETNO = ?", {added}), "Virman");
    EXPECT_EQ(text("SELECT EVRAKNO FROM s_hrkt WHERE AUTO_STOKHAREKETNO = ?", {added}), "Ş'1 & \"2\" <İ>");
    // 5 from the untouched movement plus 7 from the added one. Saving the edit in place would have
    // given 7.
    EXPECT_EQ(cardValue(product, "KALAN_MIKTAR"), 12) << "the new movement is counted";
}

TEST_F(RecordChanged, DroppedMovementChangeAndUnchangedMovement)
{
    const double product = makeCard("Masa");
    const qint64 first = post(product, {.miktar = 5, .kpbFiyati = 10});
    const platform::ScopedValue form(stock::ruleContext().movementForm, true);
    standOn(product);
    db::Table& t = data().s_hrkt();
    ASSERT_TRUE(t.locate("AUTO_STOKHAREKETNO", {first}));
    t.edit();
    t.fieldByName("EVRAKNO").setAsString("E-1"); // not general information
    // Saved without a question, so the entry read with front() below belongs to the change of
    // direction.
    t.post();
    t.edit();
    t.fieldByName("TUTAR_TUR").setAsBoolean(true);
    question->expect(RecordChangeAnswer::Cancel);
    EXPECT_THROW(t.post(), db::Abort);
    EXPECT_TRUE(question->asked().front().sonHali1.endsWith(" Çıkış"));
    // Neither the kind nor the quantity changed, so the second text has nothing to show.
    EXPECT_EQ(question->asked().front().ilkHali2, "");
    question.runCancel();
    EXPECT_FALSE(t.fieldByName("TUTAR_TUR").asBoolean());
    EXPECT_EQ(scalar("SELECT TUTAR_TUR FROM s_hrkt WHERE AUTO_STOKHAREKETNO = ?", {first}), 0);
    // Still an incoming 5; the dropped change of direction must not have reached the balance.
    EXPECT_EQ(cardValue(product, "KALAN_MIKTAR"), 5);
}

} // namespace
} // namespace kvtest
