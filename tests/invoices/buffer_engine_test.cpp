// The editing cycle of an invoice through the buffers: a new invoice, an edit that removes a line,
// changes a line's stock or the account, a cancel and a delete, each leaving exactly the tables
// and movements it should; a save that fails anywhere leaves nothing and keeps the user's buffers.

#include <cmath>
#include <map>

#include "documents/document_session.h"
#include "invoices/invoice_document.h"
#include "core/rights/rights.h"
#include "db/errors.h"
#include "db/query.h"
#include "invoice_fixture.h"
#include "invoices/account_into_invoice.h"
#include "invoices/buffer_engine.h"
#include "invoices/invoice_editor.h"
#include "invoices/invoice_flags.h"
#include "platform/app_state.h"
#include "ui/progress.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

// Fixture for the editing cycle. A test drives the editor as the user would, then checks two
// sides: the buffer tables f_tmp and fh_tmp through the data module, and the stored tables mainly
// through SQL, so that a stale screen row cannot hide a wrong write. The sales screen counts as
// shown for the whole life of a test.
class BufferEngine : public InvoiceTest {
protected:
    BufferEngine() : editor(data()) { }

    db::Table& buffer() { return data().f_tmp(); }
    db::Table& lines() { return data().fh_tmp(); }
    // The engine points the header source at the buffer while an invoice is open and back when it
    // closes, so comparing the data set's address tells which of the two the screen is on.
    bool showsBuffers() { return data().source("fatura_S").dataSet() == &buffer(); }

    void typeLine(double stokno, const QString& name, double quantity, double price)
    {
        typeAndPostLine(editor, stokno, name, quantity, price);
    }

    // The stock movement of each saved line of an invoice, by the line's description.
    std::map<QString, double> movementKeys(double fatno)
    {
        // The inner join drops a line that has no stock movement, so an absent key means either no
        // line or no movement. Lines sharing a description would overwrite each other here, which
        // is why the tests that compare keys give their lines different descriptions.
        std::map<QString, double> keys;
        db::Query q(database(),
                    "SELECT f.CINSI, s.AUTO_STOKHAREKETNO FROM f_hrkt f JOIN s_hrkt s ON "
                    "s.FAT_HAREKETIYSE_AUTO_FHNO = f.AUTO_FHNO AND s.ISLENDIGI_YER = 'F' WHERE f.FATNO = ?");
        q.addBindValue(fatno);
        q.open();
        for (q.first(); !q.eof(); q.next())
            keys[q.field(0).asString()] = q.field(1).asFloat();
        return keys;
    }

    bool openSaved(double fatno)
    {
        // The editor takes whatever row fatura stands on, so the cursor has to reach the invoice
        // first. A false result covers both an invoice that is not there and an edit that was
        // turned down.
        if (!data().fatura().locate("AUTO_FATNO", {fatno}))
            return false;
        return editor.editCurrent();
    }

    // Moves the cursor as well as answering: the edit or delete that follows acts on the line
    // found here, so callers assert the result before they touch the line.
    bool locateLine(const QString& name) { return lines().locate("CINSI", {name}); }

    double balance(double carino)
    {
        // A NaN from scalar is turned into 0, because NaN compares unequal even to itself and
        // would fail an expectation of a zero balance.
        const double b = scalar("SELECT TOPLAM_BAKIYE FROM bakiye WHERE CARINO = ? AND PARASIMGE = 'TL'", {carino});
        return std::isnan(b) ? 0 : b;
    }
    double onHand(double stokno)
    {
        // Stock sold without a purchase goes below zero: two sold from an empty card read as -2
        // here. NaN becomes 0 as it does for the balance.
        const double q = scalar("SELECT KALAN_MIKTAR FROM stok WHERE AUTO_STOKNO = ?", {stokno});
        return std::isnan(q) ? 0 : q;
    }

    // Declared ahead of the editor, so the screen is up before the editor is built and goes down
    // only after the editor is destroyed.
    kvtest::InvoiceScreenShown salesScreen{invoices::Side::Sales};
    invoices::InvoiceEditor editor;
};

// Follows one invoice from the counters to the posted movements. First it checks the defaults of
// the empty buffers, then the typed total, then what the save left in the stored tables and that
// the engine has closed behind itself.
TEST_F(BufferEngine, ANewInvoiceIsWrittenWithItsLinesAndMovements)
{
    // The two company counters are given different values, so the checks below can tell which one
    // fed the invoice number (100) and which the waybill number (7).
    setCompany("F_VERILECEKNO", 100);
    setCompany("NUMBER15", 7);
    const double account = addAccount("Ali Bakkal");
    const double vida = addCard("Vida");
    const double somun = addCard("Somun");

    ASSERT_TRUE(editor.startNew());
    EXPECT_TRUE(showsBuffers());
    EXPECT_EQ(buffer().state(), db::DataSetState::Edit);
    EXPECT_EQ(buffer().fieldByName("FAT_NO").asString(), "100");
    EXPECT_EQ(buffer().fieldByName("IRS_NO").asString(), "7");
    EXPECT_EQ(buffer().fieldByName("HESAP").asString(), "Açık");
    EXPECT_EQ(buffer().fieldByName("KDV_DHL_HRC").asString(), "Dahil");
    EXPECT_EQ(buffer().fieldByName("FAT_TAR").asDate(), QDate::currentDate());
    EXPECT_EQ(buffer().fieldByName("STNDRT_KDV").asFloat(), 18);
    EXPECT_TRUE(buffer().fieldByName("FAT_TURU").asBoolean());
    EXPECT_EQ(buffer().fieldByName("KPB_GENTOP").asFloat(), 0);
    EXPECT_EQ(documents::openMode(invoices::invoiceDocument()), documents::DocumentMode::New);
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), 0) << "a new invoice lives in the buffers only";

    putAccount(account);
    typeLine(vida, "Vida", 2, 59);
    typeLine(somun, "Somun", 1, 10);
    // Prices with VAT at 18 %: 118 is 100 + 18, 10 is 8.47 + 1.53 to the kuruş, as the e-invoice
    // states them: the invoice comes to the prices typed.
    EXPECT_EQ(buffer().fieldByName("KPB_GENTOP").asFloat(), 128);

    ASSERT_TRUE(editor.save());
    EXPECT_FALSE(showsBuffers());
    // No key is needed in the query, since the count before the save proved that fatura was empty
    // and this save added its first row.
    const double fatno = scalar("SELECT AUTO_FATNO FROM fatura");
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 2);
    EXPECT_EQ(scalar("SELECT KPB_GENTOP FROM fatura"), 128);
    // The item list joins the line descriptions in the order typed and closes with two dots.
    EXPECT_EQ(data().fatura().fieldByName("ALPHA8").asString(), "Vida,Somun..");
    EXPECT_EQ(stockMovements(fatno), 2);
    EXPECT_EQ(accountMovements(fatno, true), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE ACIKLAMA = 'Vida,Somun..'"), 1)
        << "the header's final post describes the movement with the item list";
    EXPECT_EQ(balance(account), 128);
    EXPECT_EQ(onHand(vida), -2);
    // Counts cannot be negative, so a sum of 0 proves both buffer tables empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_tmp") + count("SELECT COUNT(*) FROM fh_tmp"), 0);
    EXPECT_EQ(documents::openMode(invoices::invoiceDocument()), documents::DocumentMode::None);
    // Inserts into the stored tables are open only while the engine writes. Neither table may
    // still accept one after the save, or another caller could add rows past the engine.
    EXPECT_FALSE(data().fatura().permits(db::Write::Insert) || data().f_hrkt().permits(db::Write::Insert));
    EXPECT_FALSE(platform::isSet(invoices::fatura_tamponu_islemde));
}

// The save engine posts each write of the saved tables by the kind's calls: after-post handlers put
// on fatura and f_hrkt by another installer run beside the posting and replace nothing of it.
TEST_F(BufferEngine, AnotherInstallerOnTheSavedTablesLeavesTheEnginesPostingAlone)
{
    const double account = addAccount("Ali Bakkal");
    const double vida = addCard("Vida");
    int heard = 0;
    // Both tables share one counter, and the handlers are in place before the invoice opens. The
    // check below asks for at least 2 and not exactly 2, because the header can be posted more
    // than once in a save.
    for (db::Table* saved : {&data().fatura(), &data().f_hrkt()})
        saved->afterPost = [&heard](db::Table&) { ++heard; };
    ASSERT_TRUE(editor.startNew());
    putAccount(account);
    typeLine(vida, "Vida", 2, 59);
    ASSERT_TRUE(editor.save());
    const double fatno = scalar("SELECT AUTO_FATNO FROM fatura");
    EXPECT_GE(heard, 2) << "the other installer's handlers ran on the header and the line";
    EXPECT_EQ(stockMovements(fatno), 1);
    EXPECT_EQ(accountMovements(fatno, true), 1);
    EXPECT_EQ(balance(account), 118);
    EXPECT_EQ(onHand(vida), -2);
}

// Three edits of one invoice run in a row, and each starts from what the last one stored. Movement
// keys are the evidence: a kept key means the movement was left in place, a new key means it was
// deleted and written again.
TEST_F(BufferEngine, AnEditRewritesOnlyWhatChanged)
{
    const double ali = addAccount("Ali Bakkal");
    const double veli = addAccount("Veli Market");
    const double vida = addCard("Vida");
    const double somun = addCard("Somun");
    const double civata = addCard("Cıvata");
    // A and C are both Vida and B is Somun, so stock on hand starts at -4 for Vida (1 + 3) and -2
    // for Somun. Having two lines on one card shows that movements are matched by line and not by
    // card.
    const double fatno = saveInvoice({.carino = ali,
                                      .lines = {{.stokno = vida, .miktar = 1, .price = 10, .cinsi = "A"},
                                                {.stokno = somun, .miktar = 2, .price = 10, .cinsi = "B"},
                                                {.stokno = vida, .miktar = 3, .price = 10, .cinsi = "C"}}});
    const auto before = movementKeys(fatno);
    ASSERT_EQ(before.size(), 3u);

    // The buffers hold the invoice with the saved lines' keys.
    ASSERT_TRUE(openSaved(fatno));
    EXPECT_EQ(documents::openMode(invoices::invoiceDocument()), documents::DocumentMode::Edit);
    EXPECT_EQ(buffer().fieldByName("AUTO_FATNO").asFloat(), fatno);
    EXPECT_EQ(lines().recordCount(), 3);
    // The buffered lines carry the keys of their stored rows. A save needs them to tell a line
    // that was changed from one that was added or removed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM fh_tmp WHERE AUTO_FHNO IN (SELECT AUTO_FHNO FROM f_hrkt)"), 3);

    // A removed line and a changed quantity: only the removed line's movement goes.
    ASSERT_TRUE(locateLine("B"));
    // The answer is queued before the call, because the question is asked and answered inside
    // deleteLine.
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla", .text = "Kaydı Silmek İstediğinizden Emin Misiniz?"});
    ASSERT_TRUE(editor.deleteLine());
    ASSERT_TRUE(locateLine("C"));
    lines().edit();
    lines().fieldByName("MIKTAR").setAsFloat(4);
    lines().post();
    ASSERT_TRUE(editor.save());
    auto after = movementKeys(fatno);
    EXPECT_EQ(after.count("B"), 0u);
    EXPECT_EQ(after["A"], before.at("A"));
    // C went from 3 to 4 and yet keeps its movement: a quantity change updates the movement in
    // place.
    EXPECT_EQ(after["C"], before.at("C"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 2);
    // A still takes 1 and C now takes 4, which makes -5. Somun is back at 0 because its only line
    // is gone.
    EXPECT_EQ(onHand(vida), -5);
    EXPECT_EQ(onHand(somun), 0);
    EXPECT_EQ(data().fatura().fieldByName("ALPHA8").asString(), "A,C..");

    // A line's stock changed: exactly that line's movement is replaced.
    ASSERT_TRUE(openSaved(fatno));
    ASSERT_TRUE(locateLine("A"));
    lines().edit();
    lines().fieldByName("STOKNO").setAsFloat(civata);
    lines().post();
    ASSERT_TRUE(editor.save());
    after = movementKeys(fatno);
    // A different key alone proves little, since the map gives 0 for a missing entry and that
    // differs too. The query after it shows that the new movement exists and stands on the new
    // card.
    EXPECT_NE(after["A"], before.at("A"));
    EXPECT_EQ(after["C"], before.at("C"));
    EXPECT_EQ(scalar("SELECT STOKNO FROM s_hrkt WHERE AUTO_STOKHAREKETNO = ?", {after["A"]}), civata);
    // Only C's 4 remain on Vida, and the 1 of line A has moved to the other card.
    EXPECT_EQ(onHand(vida), -4);
    EXPECT_EQ(onHand(civata), -1);

    // The account changed: the old account's movement goes, the new one carries the invoice.
    const double total = scalar("SELECT KPB_GENTOP FROM fatura WHERE AUTO_FATNO = ?", {fatno});
    EXPECT_EQ(balance(ali), total);
    ASSERT_TRUE(openSaved(fatno));
    putAccount(veli);
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(balance(ali), 0);
    EXPECT_EQ(balance(veli), total);
    // The first count shows one movement for the invoice whatever the account, the second shows
    // that it belongs to Veli. Together they rule out one left behind on Ali.
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ?", {fatno}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND CARINO = ?", {fatno, veli}), 1);
}

// Three ways out of an open invoice: cancel, delete of a stored invoice, and delete of one that
// was never stored. In each case both the buffers and the stored tables are checked, since
// leftovers in either would leak into the next edit.
TEST_F(BufferEngine, CancelDropsTheBuffersAndDeleteRemovesTheInvoice)
{
    const double account = addAccount("Ali Bakkal");
    const double vida = addCard("Vida");
    const double fatno =
        saveInvoice({.carino = account, .lines = {{.stokno = vida, .miktar = 2, .price = 10, .cinsi = "Vida"}}});

    // IPTAL: the saved tables as they were, the buffers empty.
    ASSERT_TRUE(openSaved(fatno));
    // The change is posted to the buffer, so the cancel has a finished edit to throw away and not
    // just a half-typed field.
    lines().edit();
    lines().fieldByName("MIKTAR").setAsFloat(9);
    lines().post();
    ASSERT_TRUE(editor.cancel());
    EXPECT_FALSE(showsBuffers());
    EXPECT_EQ(scalar("SELECT MIKTAR FROM f_hrkt WHERE FATNO = ?", {fatno}), 2);
    EXPECT_EQ(onHand(vida), -2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_tmp") + count("SELECT COUNT(*) FROM fh_tmp"), 0);

    // SIL answered No keeps everything open; Yes deletes the invoice and all it posted.
    ASSERT_TRUE(openSaved(fatno));
    boxes->expectMessage(ui::Answer::No, {.title = "Onayla", .text = "Faturayı Silmek İstediğinizden Emin Misiniz?"});
    // A declined question returns false, just as a failed delete would, so the open buffers are
    // checked as well.
    EXPECT_FALSE(editor.remove());
    EXPECT_TRUE(showsBuffers());
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla", .text = "Faturayı Silmek İstediğinizden Emin Misiniz?"});
    EXPECT_TRUE(editor.remove());
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM s_hrkt") + count("SELECT COUNT(*) FROM c_hrkt"), 0);
    EXPECT_EQ(balance(account), 0);
    EXPECT_EQ(onHand(vida), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_tmp") + count("SELECT COUNT(*) FROM fh_tmp"), 0);

    // SIL of an invoice never saved deletes nothing and empties the buffers.
    const double other = saveInvoice({.carino = account});
    // The buffers of a new invoice have no stored row behind them. The other invoice is there to
    // be hit by mistake if remove fell back on the current row of fatura.
    ASSERT_TRUE(editor.startNew());
    typeLine(vida, "Vida", 1, 5);
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla", .text = "Faturayı Silmek İstediğinizden Emin Misiniz?"});
    EXPECT_TRUE(editor.remove());
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura WHERE AUTO_FATNO = ?", {other}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_tmp") + count("SELECT COUNT(*) FROM fh_tmp"), 0);
}

// Makes the n-th post of a saved line fail for the scope, as a broken rule would.
class FailingLinePost {
public:
    // The handler in place is copied before it is replaced, so the rules already attached to the
    // table still run for the posts that are let through.
    FailingLinePost(db::Table& lines, int n) : lines_(lines), previous_(lines.beforePost)
    {
        // Only the n-th post throws. With n at 30, the first 29 go through the earlier handler and
        // the thirtieth stops before reaching it. The handler holds this, so the object must
        // outlive the last post that can call it.
        lines.beforePost = [this, n](db::Table& t) {
            if (++posts_ == n)
                throw db::Error("f_hrkt: disk I/O error");
            if (previous_)
                previous_(t);
        };
    }
    // Puts the earlier handler back even when an assertion leaves the scope early, so the failure
    // cannot spill over into later saves.
    ~FailingLinePost() { lines_.beforePost = previous_; }

private:
    db::Table& lines_;
    std::function<void(db::Table&)> previous_;
    int posts_ = 0;
};

// Runs the same failure on a new and on a stored invoice, because they differ in what a rollback
// must restore: the number counter and the absent header for the first, the old lines and
// movements for the second.
TEST_F(BufferEngine, ASaveThatFailsAtTheThirtiethLineStoresNothingAndKeepsTheLines)
{
    const double account = addAccount("Ali Bakkal");
    const double vida = addCard("Vida");
    setCompany("F_VERILECEKNO", 100);
    const double saved =
        saveInvoice({.carino = account, .lines = {{.stokno = vida, .miktar = 1, .price = 10, .cinsi = "Eski"}}});
    struct Case {
        const char* name;
        bool existing;
    };
    for (const Case c : {Case{"new invoice", false}, Case{"existing invoice", true}}) {
        SCOPED_TRACE(c.name);
        // Measured inside the loop, since the first case ends with a successful save and so
        // changes the starting point of the second.
        const int invoicesBefore = count("SELECT COUNT(*) FROM fatura");
        const int linesBefore = count("SELECT COUNT(*) FROM f_hrkt");
        const int movementsBefore = count("SELECT COUNT(*) FROM s_hrkt") + count("SELECT COUNT(*) FROM c_hrkt");
        const double balanceBefore = balance(account);
        const double onHandBefore = onHand(vida);
        const double counterBefore = scalar("SELECT F_VERILECEKNO FROM i_ayar");

        if (c.existing)
            ASSERT_TRUE(openSaved(saved));
        else
            ASSERT_TRUE(editor.startNew());
        if (!c.existing) {
            putAccount(account);
            buffer().fieldByName("GIRIS_TURU").setAsString("Fatura");
        }
        // With 34 typed lines the thirtieth post falls in the middle of the save, when rows have
        // already been written and there is something to undo.
        for (int i = 1; i <= 34; ++i)
            typeLine(vida, QStringLiteral("Satır %1").arg(i), 1, 10);
        // The new invoice holds 34 lines here. The stored one holds 35, its own line and the typed
        // ones.
        const int buffered = lines().recordCount();
        {
            // The inner scope ends before the checks, so the failing handler is gone by the time
            // the same buffers are saved again.
            FailingLinePost failing(data().f_hrkt(), 30);
            // The message must carry the text of the thrown error, so the user learns the cause.
            // The save itself returns false and lets no exception out.
            boxes->expectMessage(ui::Answer::Ok,
                                 {.title = "Uyarı", .text = invoices::saveFailedText("f_hrkt: disk I/O error")});
            EXPECT_FALSE(editor.save());
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), invoicesBefore);
        EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt"), linesBefore);
        EXPECT_EQ(count("SELECT COUNT(*) FROM s_hrkt") + count("SELECT COUNT(*) FROM c_hrkt"), movementsBefore);
        EXPECT_EQ(balance(account), balanceBefore);
        EXPECT_EQ(onHand(vida), onHandBefore);
        // The number counter is part of what is undone: a failed save must not use up an invoice
        // number.
        EXPECT_EQ(scalar("SELECT F_VERILECEKNO FROM i_ayar"), counterBefore);
        // The screen still holds the user's invoice, in the mode it was edited in.
        EXPECT_TRUE(showsBuffers());
        EXPECT_EQ(buffer().state(), db::DataSetState::Edit);
        EXPECT_EQ(lines().recordCount(), buffered);
        EXPECT_EQ(documents::openMode(invoices::invoiceDocument()),
                  c.existing ? documents::DocumentMode::Edit : documents::DocumentMode::New);
        // The failure path has to withdraw the write permission, lower the busy flag and enable
        // the line source again, exactly as a successful save does. If any of them stayed, the
        // retry or the screen would work in the wrong state.
        EXPECT_FALSE(data().fatura().permits(db::Write::Insert) || data().f_hrkt().permits(db::Write::Insert));
        EXPECT_FALSE(platform::isSet(invoices::fatura_tamponu_islemde));
        EXPECT_TRUE(data().source("f_hrkt_S").isEnabled());

        // Once the fault is gone the same buffers save.
        ASSERT_TRUE(editor.save());
        EXPECT_EQ(count("SELECT COUNT(*) FROM fatura"), invoicesBefore + (c.existing ? 0 : 1));
        // Each typed line sells 1, so stock falls by 34 in both cases. The stored invoice's own
        // line was already counted before the loop measured it.
        EXPECT_EQ(onHand(vida), onHandBefore - 34);
        EXPECT_EQ(scalar("SELECT F_VERILECEKNO FROM i_ayar"), counterBefore + (c.existing ? 0 : 1));
    }
}

TEST_F(BufferEngine, SavingAnInvoiceDeletedMeanwhileSaysSoAndKeepsTheBuffers)
{
    const double vida = addCard("Vida");
    const double fatno = saveInvoice({.lines = {{.stokno = vida, .miktar = 1, .price = 10, .cinsi = "Vida"}}});
    ASSERT_TRUE(openSaved(fatno));
    // The row is removed by plain SQL, past the editor and its tables, as another workstation
    // would do it while the invoice stands open here.
    db::Query gone(database(), "DELETE FROM fatura WHERE AUTO_FATNO = ?");
    gone.addBindValue(fatno);
    gone.exec();
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı", .text = invoices::missingInvoiceText()});
    EXPECT_FALSE(editor.save());
    EXPECT_TRUE(showsBuffers());
    // The line and the old key stay in the buffers, so the user loses nothing typed and can still
    // see which invoice it was.
    EXPECT_EQ(lines().recordCount(), 1);
    EXPECT_EQ(buffer().fieldByName("AUTO_FATNO").asFloat(), fatno);
}

TEST_F(BufferEngine, TheItemListIsCutToTheField)
{
    // The list arrives with a comma in front of each item, and the first comma is dropped from the
    // result. With it, this list is 300 characters long.
    const QString longList = "," + QString(299, 'x');
    // An empty list still gives the two dots. The 300 characters are cut to 249 with the comma,
    // which leaves 248 letters, while a list of exactly 250 with its comma passes whole and keeps
    // 249.
    const std::pair<QString, QString> cases[] = {
        {"", ".."},
        {",A,B", "A,B.."},
        {longList, QString(248, 'x') + ".."},
        {"," + QString(249, 'y'), QString(249, 'y') + ".."},
    };
    for (const auto& [list, expected] : cases)
        EXPECT_EQ(invoices::itemListText(list), expected) << list.size();
}

} // namespace
} // namespace kvtest

namespace kvtest {
namespace {

// A paid invoice has two account movements and an instalment invoice has a plan beside it.
// Changing the account has to carry these along, or the old account would keep part of the debt.
TEST_F(BufferEngine, APaidOrInstalmentInvoiceMovesToAnotherAccountWithItsPlan)
{
    const double ali = addAccount("Ali Bakkal");
    const double veli = addAccount("Veli Market");
    const double vida = addCard("Vida");
    // Paid: both the movement and the counter-movement leave the old account.
    const double paid = saveInvoice(
        {.hesap = "Kapalı", .carino = ali, .lines = {{.stokno = vida, .miktar = 1, .price = 10, .cinsi = "Vida"}}});
    ASSERT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?", {ali}), 2);
    ASSERT_TRUE(openSaved(paid));
    putAccount(veli);
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ?", {ali}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt WHERE CARINO = ? AND FATURAYSA_AUTO_FATNO = ?", {veli, paid}), 2);

    // Instalments: the plan takes the new account and the item list.
    const double planned = saveInvoice({.hesap = "Taksit",
                                        .l3 = false,
                                        .carino = ali,
                                        .lines = {{.stokno = vida, .miktar = 1, .price = 10, .cinsi = "Vida"}}});
    // The plan row is written by SQL with the old account, so the table has to be refreshed before
    // the editor can find the row through the data module.
    db::Query plan(database(), "INSERT INTO taksit (FATURAYSA_AUTOFATNO, CARINO, CARIADI) VALUES (?, ?, 'Ali')");
    plan.addBindValue(planned);
    plan.addBindValue(ali);
    plan.exec();
    data().taksit().refresh();
    ASSERT_TRUE(openSaved(planned));
    putAccount(veli);
    ASSERT_TRUE(locateLine("Vida"));
    lines().edit();
    lines().fieldByName("CINSI").setAsString("Vida M6");
    lines().post();
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(scalar("SELECT CARINO FROM taksit WHERE FATURAYSA_AUTOFATNO = ?", {planned}), veli);
    // The row was inserted with only the name Ali, so the new name, code and item list can only
    // have come from the save. The changed description shows that the list is taken from the
    // edited lines.
    EXPECT_EQ(count("SELECT COUNT(*) FROM taksit WHERE CARIADI = 'Veli' AND CARIKODU = 'Veli Market' AND "
                    "TAKSIT_ACIKLAMASI = 'Vida M6..'"),
              1);
}

TEST_F(BufferEngine, ANewInvoiceTakesTheDefaultAccountAndThePicksAskedBeforeItWasOpen)
{
    const double account = addAccount("Ali Bakkal");
    const double vida = addCard({.name = "Vida", .sales = {25, 0, 0, 0}, .sKdv = 18});
    db::Table& defaults = data().dty_ayar();
    defaults.edit();
    defaults.fieldByName("LOGICAL9").setAsBoolean(true);
    defaults.fieldByName("NUMBER1").setAsFloat(account);
    // The default account takes two fields, the switch and the account's key, and both are posted
    // before the invoice is started.
    defaults.post();
    ASSERT_TRUE(editor.startNew());
    EXPECT_EQ(buffer().fieldByName("CARINO").asFloat(), account);
    EXPECT_EQ(buffer().fieldByName("CARIKODU").asString(), "Ali Bakkal") << "the whole account, not its key only";
    ASSERT_TRUE(editor.cancel());

    // The screen asked for a stock before an invoice was open: the new invoice starts with it.
    const invoices::InvoicePickers previous = invoices::setInvoicePickers(
        {{}, [&](const std::optional<QString>&, bool) {
             // The locate does two things: it makes the card the current row of stok_2 and its
             // result says whether a card was picked.
             return stock::StockPick{.chosen = data().stok_2().locate("AUTO_STOKNO", {vida})};
         }});
    platform::appState().setFlag(invoices::stok_secimi_bekliyor, true);
    ASSERT_TRUE(editor.startNew());
    // The pickers are put back before the line is checked, because the lambda refers to locals of
    // this test and must not stay installed if a check ends it early.
    invoices::setInvoicePickers(previous);
    // The request is used up by the start, so the next new invoice does not ask for a stock again.
    EXPECT_FALSE(platform::isSet(invoices::stok_secimi_bekliyor));
    ASSERT_EQ(lines().recordCount(), 1);
    EXPECT_EQ(lines().fieldByName("STOKNO").asFloat(), vida);
    EXPECT_EQ(lines().fieldByName("KPB_FIYATI").asFloat(), 25);
    EXPECT_EQ(buffer().fieldByName("KPB_GENTOP").asFloat(), 25);
    ASSERT_TRUE(editor.cancel());
}

// The progress window of a load, with the delay of its hiding.
class HidingRecorder : public ui::ProgressRecorder {
public:
    // Only notes the delay and hides nothing, so the window still counts as shown afterwards and
    // the test need not wait for a timer.
    void hideLater(int milliseconds) override { delays.push_back(milliseconds); }
    std::vector<int> delays;
};

TEST_F(BufferEngine, ALongInvoiceLoadsWithProgressThatHidesAtOnce)
{
    const double vida = addCard("Vida");
    // 8 and 9 lie on either side of the limit: eight lines ask for a hide after 600 ms, nine ask
    // for no delayed hide at all. Inside the loop this name covers the fixture's count helper.
    for (const int count : {8, 9}) {
        SCOPED_TRACE(count);
        Invoice invoice;
        for (int i = 0; i < count; ++i)
            invoice.lines.push_back({.stokno = vida, .price = 1, .cinsi = "Vida"});
        const double fatno = saveInvoice(invoice);
        // A fresh recorder for each round keeps the delays of the first load out of the second
        // check.
        HidingRecorder progress;
        ui::ProgressInstaller installed(progress);
        ASSERT_TRUE(openSaved(fatno));
        EXPECT_EQ(progress.label(), "Fatura Düzenlenme Moduna Alınıyor.");
        // The bar has one step more than there are lines, 9 for eight lines and 10 for nine, and
        // it must end at its maximum.
        EXPECT_EQ(progress.maximum(), count + 1);
        EXPECT_EQ(progress.position(), count + 1);
        EXPECT_EQ(progress.delays, count < 9 ? std::vector<int>{600} : std::vector<int>{});
        EXPECT_EQ(progress.isShown(), count < 9) << "a short load stays visible a moment";
        ASSERT_TRUE(editor.cancel());
    }
}

} // namespace
} // namespace kvtest
