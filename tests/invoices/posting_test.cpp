// What a saved invoice posts: its account movement and counter-movement, one stock movement per
// line, the recount, the purchase price of the card, the counters, and what a delete removes.

#include <QRegularExpression>

#include "core/rights/rights.h"
#include "core/settings/program_options.h"
#include "db/errors.h"
#include "ui/progress.h"
#include "invoice_fixture.h"
#include "invoices/invoice_flags.h"
#include "invoices/posting.h"
#include "platform/app_state.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

// Invoices go through the shared helpers that save, save again and delete, and the results are
// mostly read back with SQL from the tables the posting writes. c_hrkt holds the account
// movements, tied to the invoice by FATURAYSA_AUTO_FATNO, and s_hrkt the stock movements, where
// ISLENDIGI_YER is 'F' for those of invoices. In both, TUTAR_TUR gives the direction: 1 for a
// sale's movement, 0 for a purchase's. Rows changed by direct SQL need a refresh() of the open
// table before the next save relies on them.
class Posting : public InvoiceTest { };

TEST_F(Posting, TheMatrixOfStateWordsAndReturnSwitches)
{
    const double account = addAccount("Ali Bakkal");
    const double card = addCard("Vida");
    // l3 and l4 are written to LOGICAL3 and LOGICAL4 of the header. movement and counter are the
    // expected account rows of direction true and false, stock the expected stock rows for the two
    // lines, and recount tells whether a save rebuilds the balance even when no stock row is
    // posted.
    struct Case {
        const char* word;
        bool l3, l4;
        int movement, counter, stock;
        bool recount;
    };
    // The three "İade" rows show what the switches do: LOGICAL3 alone leaves 1 account movement
    // and no stock, LOGICAL4 alone leaves 2 stock movements and no account row, and both together
    // give 1 and 2. "İptal" posts nothing and does not ask for a recount either.
    const Case cases[] = {
        {"Açık", true, true, 1, 0, 2, false},    {"Kapalı", true, true, 1, 1, 2, false},
        {"Teklif", false, false, 0, 0, 0, true}, {"Sipariş", false, false, 0, 0, 0, true},
        {"Taksit", false, true, 0, 0, 2, false}, {"İptal", false, false, 0, 0, 0, false},
        {"İade", true, true, 1, 0, 2, false},    {"İade", true, false, 1, 0, 0, false},
        {"İade", false, true, 0, 0, 2, true},    {"Tamamlandı", true, true, 1, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.word) + (c.l3 ? " L3" : "") + (c.l4 ? " L4" : ""));
        // Saved first as a paid invoice (every movement there), then under the word: the save
        // leaves exactly the movements the word allows.
        Invoice invoice{.hesap = "Kapalı",
                        .carino = account,
                        .lines = {{.stokno = card, .miktar = 2, .price = 59, .cinsi = "Vida"},
                                  {.stokno = card, .miktar = 1, .price = 10, .cinsi = "Vida", .variant = {"Depo2"}}}};
        const double fatno = saveInvoice(invoice);
        // The paid state has both account rows, so a word that allows fewer must remove some.
        // "Teklif", for example, has to go from 2 account rows to 0, which a save that only adds
        // or edits would miss.
        ASSERT_EQ(accountMovements(fatno), 2);
        resaveInvoice(fatno, [&](db::Table& h) {
            h.fieldByName("HESAP").setAsString(QString::fromUtf8(c.word));
            h.fieldByName("LOGICAL3").setAsBoolean(c.l3);
            h.fieldByName("LOGICAL4").setAsBoolean(c.l4);
        });
        EXPECT_EQ(accountMovements(fatno, true), c.movement);
        EXPECT_EQ(accountMovements(fatno, false), c.counter);
        EXPECT_EQ(stockMovements(fatno), c.stock);

        // The recount: a balance row spoiled by hand is rebuilt by the header's post only when
        // the word asks for it.
        db::Query spoil(database(), "UPDATE sh_bky SET KALAN_MIKTAR = 999 WHERE STOKNO = ?");
        spoil.addBindValue(card);
        spoil.exec();
        // The empty edit changes no field, so a corrected balance can only come from the save
        // itself.
        resaveInvoice(fatno, [](db::Table&) {});
        const bool rebuilt = count("SELECT COUNT(*) FROM sh_bky WHERE STOKNO = ? AND KALAN_MIKTAR = 999", {card}) == 0;
        // A word that posts stock is expected to put the balance right too, so recount matters
        // only where stock is 0. The 999 must survive for two cases: "İptal", and "İade" with
        // LOGICAL3 alone.
        EXPECT_EQ(rebuilt, c.recount || c.stock > 0);
        // The ten cases share one account and one card, so the invoice is taken away before the
        // next word is tried.
        deleteInvoice(fatno);
    }
}

// The postings are calls of the save, not events of the saved tables: an after-post handler put on
// fatura or f_hrkt by another installer replaces nothing of them.
TEST_F(Posting, AnotherInstallerOnTheSavedTablesLeavesThePostingAlone)
{
    const double account = addAccount("Ali Bakkal");
    const double card = addCard("Vida");
    // Taken before the save, so the later check is on the change: 2 + 1 pieces sold must lower it
    // by exactly 3, neither 0 (posting replaced) nor 6 (posted twice).
    const double remaining = scalar("SELECT KALAN_MIKTAR FROM stok WHERE AUTO_STOKNO = ?", {card});
    int heard = 0;
    data().fatura().afterPost = [&heard](db::Table&) { ++heard; };
    data().f_hrkt().afterPost = [&heard](db::Table&) { ++heard; };
    const double fatno = saveInvoice({.hesap = "Kapalı",
                                      .carino = account,
                                      .lines = {{.stokno = card, .miktar = 2, .price = 59, .cinsi = "Vida"},
                                                {.stokno = card, .miktar = 1, .price = 10, .cinsi = "Vida"}}});
    // Proves that the handlers really were in place and fired; without it the checks below would
    // pass even if they had never been called.
    EXPECT_GT(heard, 0);
    EXPECT_EQ(accountMovements(fatno, true), 1);
    EXPECT_EQ(accountMovements(fatno, false), 1);
    EXPECT_EQ(stockMovements(fatno), 2);
    EXPECT_EQ(scalar("SELECT KALAN_MIKTAR FROM stok WHERE AUTO_STOKNO = ?", {card}), remaining - 3);
    // The handlers hold a reference to the local heard, and the tables belong to the fixture,
    // which outlives this body. They must be unset before heard goes out of scope.
    data().fatura().afterPost = nullptr;
    data().f_hrkt().afterPost = nullptr;
}

// The balance follows the two rows: 118 from the sale less 118 from the cash settlement gives 0.
// Changing the header to "Açık" removes only the settlement row, so the full 118 is owed again.
TEST_F(Posting, APaidInvoiceSettlesTheAccountAndLosesTheSettlementWhenOpenedAgain)
{
    const double account = addAccount("Ali Bakkal");
    const double card = addCard("Vida");
    const double fatno = saveInvoice({.hesap = "Kapalı",
                                      .carino = account,
                                      .lines = {{.stokno = card, .miktar = 1, .price = 118, .cinsi = "Vida"}}});
    EXPECT_EQ(scalar("SELECT KPB_TUTAR FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND TUTAR_TUR = 1", {fatno}), 118);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND TUTAR_TUR = 1 AND ISL_TUR = 'Fatura'",
              {fatno}),
        1);
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND TUTAR_TUR = 0 AND ISL_TUR = 'Nakit' "
              "AND KPB_TUTAR = 118",
              {fatno}),
        1);
    EXPECT_EQ(scalar("SELECT TOPLAM_BAKIYE FROM bakiye WHERE CARINO = ? AND PARASIMGE = 'TL'", {account}), 0);
    resaveInvoice(fatno, [](db::Table& h) { h.fieldByName("HESAP").setAsString("Açık"); });
    EXPECT_EQ(accountMovements(fatno, false), 0);
    EXPECT_EQ(scalar("SELECT TOPLAM_BAKIYE FROM bakiye WHERE CARINO = ? AND PARASIMGE = 'TL'", {account}), 118);
    // A sale goes out of stock at the VAT-included price per piece.
    EXPECT_EQ(scalar("SELECT TUTAR_TUR FROM s_hrkt WHERE ISLENDIGI_YER = 'F'"), 1);
    EXPECT_EQ(scalar("SELECT KPB_FIYATI FROM s_hrkt WHERE ISLENDIGI_YER = 'F'"), 118);
}

// The movement and the counter-movement of a paid invoice carry its numbers, date and amount; a
// save again edits the same two rows.
TEST_F(Posting, TheMovementAndCounterMovementCarryTheInvoiceAndAreEditedInPlace)
{
    const double account = addAccount("Ali Bakkal");
    const double card = addCard("Vida");
    const double fatno = saveInvoice({.hesap = "Kapalı",
                                      .carino = account,
                                      .fatNo = "A-17",
                                      .irsNo = "IRS-5",
                                      .islTur = "Kredi Kartı",
                                      .lines = {{.stokno = card, .miktar = 1, .price = 118, .cinsi = "Vida"}}});
    // Reads the invoice's account rows as text, with the sale's movement first because TUTAR_TUR
    // sorts descending. Column 0, the key, is skipped in the text and returned as a sum, so a
    // changed value and a replaced row fail in different checks.
    auto rows = [&] {
        db::Query q(database(),
                    "SELECT AUTO_CHAREKETNO, TUTAR_TUR, ISL_TUR, EVRAKNO, CEKSENETNO, ISLENDIGI_YER, "
                    "ISLEM, HESAP, ISL_TRH, VADE_TRH IS NULL, KPB_TUTAR, DOVIZ_TUTAR FROM c_hrkt "
                    "WHERE FATURAYSA_AUTO_FATNO = ? ORDER BY TUTAR_TUR DESC");
        q.addBindValue(fatno);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList row;
            for (int i = 1; i < 12; ++i)
                row << q.field(i).asString();
            out << row.join(QLatin1Char('|'));
        }
        return std::pair{out, count("SELECT SUM(AUTO_CHAREKETNO) FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ?", {fatno})};
    };
    const auto [saved, keys] = rows();
    // The rows are indexed below, so a wrong number of them has to end the test here.
    ASSERT_EQ(saved.size(), 2);
    // Direction, kind, numbers, origin, own-currency account, date, no due date, amounts.
    EXPECT_EQ(saved[0], "True|Fatura|A-17|IRS-5|F|True|False|02.03.2026|1|118|0");
    // The empty third field is EVRAKNO: the settlement carries the waybill number IRS-5 but not
    // the invoice number. Its kind is the payment type given to the invoice, where the movement
    // above has "Fatura".
    EXPECT_EQ(saved[1], "False|Kredi Kartı||IRS-5|F|True|False|02.03.2026|1|118|0");
    // Saved again with a new number and a due date: the movement takes both, the counter-movement
    // neither.
    resaveInvoice(fatno, [](db::Table& h) {
        h.fieldByName("FAT_NO").setAsString("A-18");
        h.fieldByName("VADE_TAR").setAsDate(QDate(2026, 4, 1));
    });
    const auto [again, keysAgain] = rows();
    EXPECT_EQ(keysAgain, keys) << "the same rows edited";
    ASSERT_EQ(again.size(), 2);
    // Two fields differ from the first save: A-17 became A-18, and the ninth, VADE_TRH IS NULL,
    // went from 1 to 0 because a due date is now set.
    EXPECT_EQ(again[0], "True|Fatura|A-18|IRS-5|F|True|False|02.03.2026|0|118|0");
    EXPECT_EQ(again[1], saved[1]);
}

TEST_F(Posting, APurchaseComesInAndSetsTheCardsPurchasePrice)
{
    const double supplier = addAccount("Toptancı");
    // The card keeps its prices without VAT while the invoice line's price includes it, so the
    // price must be converted on its way to the card: 23.6 / 1.18 = 20.
    const double card = addCard({.name = "Boya", .pricesIncludeVat = false});
    const double dated = addCard({.name = "Fırça", .pricesIncludeVat = false});
    // The card changed after the invoice's date keeps its price (a card's DATE1 is the moment of
    // its latest post).
    db::Query later(database(), "UPDATE stok SET DATE1 = '2099-04-01', KPB_ALIS = 5 WHERE AUTO_STOKNO = ?");
    later.addBindValue(dated);
    later.exec();
    // The open stock table still holds the old row; without this the save could work from the
    // earlier DATE1 and price.
    data().stok().refresh();
    const double fatno = saveInvoice({.sale = false,
                                      .carino = supplier,
                                      .date = QDate::currentDate(),
                                      .lines = {{.stokno = card, .miktar = 10, .price = 23.6, .cinsi = "Boya"},
                                                {.stokno = dated, .miktar = 1, .price = 50, .cinsi = "Fırça"}}});
    EXPECT_EQ(accountMovements(fatno, false), 1) << "a purchase is a credit";
    // The query has no invoice filter, so it relies on this purchase being the only invoice saved
    // so far.
    EXPECT_EQ(count("SELECT COUNT(*) FROM s_hrkt WHERE ISLENDIGI_YER = 'F' AND TUTAR_TUR = 0"), 2);
    // The price is per piece, so the quantity of 10 must not enter into it. The line for the newer
    // card would have brought 50, but that card stays at 5.
    EXPECT_NEAR(scalar("SELECT KPB_ALIS FROM stok WHERE AUTO_STOKNO = ?", {card}), 20, 1e-9);
    EXPECT_EQ(scalar("SELECT KPB_ALIS FROM stok WHERE AUTO_STOKNO = ?", {dated}), 5);

    // With the setting that keeps card prices, nothing changes.
    setCompany("LOGICAL23", true);
    // DATE1 is emptied so that the date rule cannot be what protects the price; only the setting
    // is left. Starting from 1 makes an unwanted update to 20 easy to see.
    db::Query reset(database(), "UPDATE stok SET KPB_ALIS = 1, DATE1 = NULL WHERE AUTO_STOKNO = ?");
    reset.addBindValue(card);
    reset.exec();
    data().stok().refresh();
    saveInvoice({.sale = false,
                 .carino = supplier,
                 .date = QDate::currentDate(),
                 .lines = {{.stokno = card, .miktar = 10, .price = 23.6, .cinsi = "Boya"}}});
    EXPECT_EQ(scalar("SELECT KPB_ALIS FROM stok WHERE AUTO_STOKNO = ?", {card}), 1);
}

TEST_F(Posting, GrossQuantityAndVatExcludedPrices)
{
    const double account = addAccount("Ali Bakkal");
    const double card = addCard("Vida");
    core::setProgramSwitch(&core::ProgramSwitches::grossQuantityToStock, true);
    // The gross figure 12 differs from the quantity 10, so a stock movement of 12 can only have
    // come from brut. The price is entered without VAT and the movement must carry it included: 10
    // * 1.18 = 11.8.
    saveInvoice({.carino = account,
                 .kdvMode = "Hariç",
                 .lines = {{.stokno = card, .miktar = 10, .price = 10, .cinsi = "Vida", .brut = 12}}});
    EXPECT_EQ(scalar("SELECT MIKTAR FROM s_hrkt WHERE ISLENDIGI_YER = 'F'"), 12);
    EXPECT_NEAR(scalar("SELECT KPB_FIYATI FROM s_hrkt WHERE ISLENDIGI_YER = 'F'"), 11.8, 1e-9);
}

TEST_F(Posting, TheHeaderIsCompletedBeforeItIsStored)
{
    const double account = addAccount("Ali Bakkal");
    const double card = addCard("Vida");
    const double fatno = saveInvoice({.carino = account,
                                      .giris = "E - Arşiv",
                                      .lines = {{.stokno = card, .miktar = 1, .price = 1234.5, .cinsi = "Vida"}}});
    db::Table& h = data().fatura();
    ASSERT_TRUE(h.locate("AUTO_FATNO", {fatno}));
    // The total of 1234.5 is split into 1234 TL and 50 Kr, each part written as one unbroken word.
    EXPECT_EQ(h.fieldByName("YAZIYLA_GENTOP").asString(), "#BİNİKİYÜZOTUZDÖRT TL ELLİ Kr#");
    EXPECT_EQ(h.fieldByName("ISL_TUR").asString(), "Nakit");
    EXPECT_EQ(h.fieldByName("HESAP_PRM").asString(), "1");
    EXPECT_EQ(h.fieldByName("E_TIPI").asString(), "SATIS");
    const QString uuid = h.fieldByName("E_UUID").asString();
    // The identifier is stored in upper case and without braces, unlike the default text of a
    // QUuid.
    EXPECT_TRUE(
        QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(uuid).hasMatch())
        << uuid.toStdString();
    resaveInvoice(fatno, [](db::Table&) {});
    // The save in between may have moved the table's cursor, so the invoice is found again before
    // its identifier is read.
    ASSERT_TRUE(h.locate("AUTO_FATNO", {fatno}));
    EXPECT_EQ(h.fieldByName("E_UUID").asString(), uuid) << "kept on every later save";
    // The lines carry the header's copies.
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ? AND CARINO = ? AND HESAP_PRM = '1' AND ISL_TUR = 'Nakit' "
              "AND HRKT_PARASIMGE = 'TL' AND KDV_DHL_HRC = 1",
              {fatno, account}),
        1);
}

TEST_F(Posting, CountersAdvanceOnceAfterASaleOnTheSalesScreen)
{
    setCompany("F_VERILECEKNO", 99);
    setCompany("NUMBER15", 7);
    const double account = addAccount("Ali Bakkal");
    const double card = addCard("Vida");
    const std::vector<Line> lines = {{.stokno = card, .miktar = 1, .price = 1, .cinsi = "Vida"}};
    // Without the sales screen nothing moves.
    saveInvoice({.carino = account, .fatNo = "100", .lines = lines});
    EXPECT_EQ(scalar("SELECT F_VERILECEKNO FROM i_ayar"), 99);
    // The guard lasts to the end of the test, so the purchase at the bottom is also saved with the
    // sales screen showing and its side alone must keep the counters still.
    kvtest::InvoiceScreenShown salesScreen{invoices::Side::Sales};
    saveInvoice({.carino = account, .fatNo = "100", .lines = lines});
    // The counter becomes the saved number plus one: 100 gives 101, although it stood at 99. The
    // same number was saved without the screen just before and moved nothing.
    EXPECT_EQ(scalar("SELECT F_VERILECEKNO FROM i_ayar"), 101);
    saveInvoice({.carino = account, .fatNo = "5", .lines = lines});
    // Number 5 would give 6, which is below 101; the counter never goes back, or numbers already
    // used would be offered again.
    EXPECT_EQ(scalar("SELECT F_VERILECEKNO FROM i_ayar"), 101);
    saveInvoice({.carino = account, .fatNo = "ABC", .lines = lines});
    EXPECT_EQ(scalar("SELECT F_VERILECEKNO FROM i_ayar"), 101) << "a number that is not whole stops nothing";
    // A new document is offered the next number before any entry type is chosen; saved so, it uses
    // the number up like an invoice (otherwise the next document is offered the same number).
    saveInvoice({.carino = account, .giris = "", .fatNo = "101", .lines = lines});
    EXPECT_EQ(scalar("SELECT F_VERILECEKNO FROM i_ayar"), 102);
    EXPECT_EQ(scalar("SELECT NUMBER15 FROM i_ayar"), 7) << "a plain invoice leaves the waybill number";
    saveInvoice({.carino = account, .giris = "İrsaliye", .irsNo = "7", .lines = lines});
    // A waybill uses its own counter, from 7 to 8. The last check shows that it left the invoice
    // number at 102 as well.
    EXPECT_EQ(scalar("SELECT NUMBER15 FROM i_ayar"), 8);
    // A purchase never moves them.
    saveInvoice({.sale = false, .carino = account, .fatNo = "500", .lines = lines});
    // Number 500 would have moved the counter to 501 had a purchase counted.
    EXPECT_EQ(scalar("SELECT F_VERILECEKNO FROM i_ayar"), 102);
}

TEST_F(Posting, ADeleteRemovesExactlyWhatTheSaveWrote)
{
    const double account = addAccount("Ali Bakkal");
    const double other = addAccount("Veli Market");
    const double card = addCard("Vida");
    // A paid invoice of another account on the same card has to come through the delete whole. The
    // row counts and the remaining stock below are read after it is saved, so they are the state
    // the delete must return to.
    const double kept = saveInvoice(
        {.hesap = "Kapalı", .carino = other, .lines = {{.stokno = card, .miktar = 4, .price = 10, .cinsi = "Vida"}}});
    const int accountRows = count("SELECT COUNT(*) FROM c_hrkt");
    const int stockRows = count("SELECT COUNT(*) FROM s_hrkt");
    const double remaining = scalar("SELECT KALAN_MIKTAR FROM stok WHERE AUTO_STOKNO = ?", {card});
    const double fatno = saveInvoice({.hesap = "Kapalı",
                                      .carino = account,
                                      .lines = {{.stokno = card, .miktar = 2, .price = 59, .cinsi = "Vida"},
                                                {.stokno = card, .miktar = 1, .price = 5, .cinsi = "Vida"}}});
    // The instalment row is put in by hand, since nothing saved here creates one. The link column
    // is spelled FATURAYSA_AUTOFATNO in this table, not FATURAYSA_AUTO_FATNO as in c_hrkt.
    db::Query plan(database(), "INSERT INTO taksit (FATURAYSA_AUTOFATNO) VALUES (?)");
    plan.addBindValue(fatno);
    plan.exec();
    data().taksit().refresh();
    // The paid invoice adds two account rows (movement and settlement) and one stock row for each
    // of its two lines. If this did not hold, the return to the earlier counts after the delete
    // would prove nothing.
    ASSERT_EQ(count("SELECT COUNT(*) FROM c_hrkt"), accountRows + 2);
    ASSERT_EQ(count("SELECT COUNT(*) FROM s_hrkt"), stockRows + 2);

    // Refused without the right, asked otherwise; No keeps everything.
    {
        // Refuses only F_S and grants the other rights. The inner block ends the scope, so the
        // later attempts get as far as the question.
        core::RightsScope noDelete([](const QString& right) { return right != "F_S"; });
        boxes->expectMessage(ui::Answer::Ok,
                             {.title = "YETKİNİZ YOK!", .text = "Fatura Silme İşlemi İçin Yetkilendirilmemişsiniz."});
        // remove() acts on the current record, so the invoice must be located first. The refused
        // and declined attempts are expected to leave the cursor there, as it is not located
        // again.
        ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
        EXPECT_THROW(data().fatura().remove(), db::Abort);
    }
    boxes->expectMessage(ui::Answer::No, {.title = "Onayla", .text = "Faturayı Silmek İstediğinizden Emin Misiniz?"});
    // Answering No ends in the same db::Abort as a missing right, so a caller has to be ready for
    // the exception in both cases.
    EXPECT_THROW(data().fatura().remove(), db::Abort);
    // The lines are still there, so the question comes before any dependent row is removed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 2);

    ui::ProgressRecorder progress;
    // The recorder has to be installed before the delete that reports to it.
    ui::ProgressInstaller showing(progress);
    boxes->expectMessage(ui::Answer::Yes, {.title = "Onayla"});
    data().fatura().remove();
    EXPECT_EQ(count("SELECT COUNT(*) FROM fatura WHERE AUTO_FATNO = ?", {fatno}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_hrkt WHERE FATNO = ?", {fatno}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM taksit"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_hrkt"), accountRows);
    EXPECT_EQ(count("SELECT COUNT(*) FROM s_hrkt"), stockRows);
    // The 3 pieces of the deleted sale are back, while the 4 of the kept one stay deducted.
    EXPECT_EQ(scalar("SELECT KALAN_MIKTAR FROM stok WHERE AUTO_STOKNO = ?", {card}), remaining);
    EXPECT_EQ(scalar("SELECT TOPLAM_BAKIYE FROM bakiye WHERE CARINO = ? AND PARASIMGE = 'TL'", {account}), 0);
    EXPECT_EQ(accountMovements(kept), 2);
    EXPECT_EQ(progress.label(), "Fatura Kaydı Siliniyor..");
    EXPECT_EQ(progress.maximum(), 3);
}

TEST_F(Posting, AMissingAccountOrCardPostsTheRestAndSaysWhat)
{
    const double account = addAccount("Ali Bakkal");
    const double card = addCard("Vida");
    const double gone = addCard("Somun");
    // Saved while the account still exists, so it posts normally and later shows that earlier
    // postings are not disturbed.
    const double fatno =
        saveInvoice({.carino = account, .lines = {{.stokno = card, .miktar = 1, .price = 10, .cinsi = "Vida"}}});
    db::Query dropCard(database(), "DELETE FROM stok WHERE AUTO_STOKNO = ?");
    dropCard.addBindValue(gone);
    dropCard.exec();
    db::Query dropAccount(database(), "DELETE FROM cari WHERE AUTO_CARINO = ?");
    dropAccount.addBindValue(account);
    dropAccount.exec();
    // The rows were deleted behind the open tables; without the refresh the save could still find
    // the account and the card there.
    data().stok().refresh();
    data().cari().refresh();

    // Two things are missing but a single warning is expected, so both must be gathered into one
    // text, which the checks below then look through.
    boxes->expectMessage(ui::Answer::Ok, {.title = "Uyarı"});
    saveInvoice({.carino = account,
                 .lines = {{.stokno = card, .miktar = 1, .price = 10, .cinsi = "Vida"},
                           {.stokno = gone, .miktar = 1, .price = 10, .cinsi = "Somun"}}});
    ASSERT_FALSE(boxes->shown().empty());
    const QString said = boxes->shown().back().message.text;
    EXPECT_TRUE(said.contains("cari kaydı bulunamadı")) << said.toStdString();
    EXPECT_TRUE(said.contains("Somun")) << said.toStdString();
    EXPECT_FALSE(said.contains("Vida"));
    // One movement comes from the first invoice and one from the "Vida" line of the second. The
    // line whose card is gone adds none, and the save still goes through.
    EXPECT_EQ(count("SELECT COUNT(*) FROM s_hrkt WHERE ISLENDIGI_YER = 'F'"), 2) << "the line with a card posts";
    EXPECT_EQ(accountMovements(fatno), 1);
}

} // namespace
} // namespace kvtest
