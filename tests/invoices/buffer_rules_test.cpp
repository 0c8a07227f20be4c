// The rules of the invoice being edited in the buffers: a typed value recomputes its line and the
// footer at once; header fields reprice the lines; state words, groups, names and variants.

#include "core/settings/program_options.h"
#include "db/errors.h"
#include "invoice_fixture.h"
#include "invoices/buffer_rules.h"
#include "invoices/invoice_flags.h"
#include "invoices/screen_hooks.h"
#include "platform/app_state.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

// Fixture for the field rules alone, with no editor: a test opens a header buffer by hand, sets
// fields as if typed, and reads what the rules wrote into the same line and into the footer.
// Nothing is saved to the invoice tables.
class BufferRules : public InvoiceTest {
protected:
    db::Table& header() { return data().f_tmp(); }
    db::Table& line() { return data().fh_tmp(); }
    double h(const char* field) { return header().fieldByName(QLatin1String(field)).asFloat(); }
    // Reads the line the cursor is on. Tests therefore call first() after adding lines or
    // repricing them, to be sure which line they look at.
    double l(const char* field) { return line().fieldByName(QLatin1String(field)).asFloat(); }

    // A header buffer in edit state, written as the buffer engine writes it (its rules standing aside).
    void openBuffer(const QString& currency = {}, double buying = 0, double selling = 0, const QString& mode = "Dahil")
    {
        {
            // While this flag is up the rules do not react, so the starting values go in exactly
            // as given. It drops at the end of the block, before the header returns to edit, and
            // from then on each value set counts as typed.
            FlagGuard loading(invoices::fatura_tamponu_islemde);
            header().insert();
            header().fieldByName("FAT_TURU").setAsBoolean(true);
            header().fieldByName("STNDRT_KDV").setAsFloat(18);
            header().fieldByName("KDV_DHL_HRC").setAsString(mode);
            header().fieldByName("HESAP").setAsString("Açık");
            header().fieldByName("FAT_TAR").setAsDate(QDate(2026, 3, 2));
            header().fieldByName("FAT_SAAT").setAsTime(QTime(10, 0));
            // Without a currency these four fields stay untouched, which gives a document in lira
            // only.
            if (!currency.isEmpty()) {
                header().fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
                header().fieldByName("DVZ_SMG").setAsString(currency);
                header().fieldByName("ALIS_KURU").setAsFloat(buying);
                header().fieldByName("SATIS_KURU").setAsFloat(selling);
            }
            header().post();
        }
        header().edit();
        // The screens see the buffers, as while the buffer engine holds an invoice.
        data().source("fatura_S").setDataSet(&header());
        data().source("f_hrkt_S").setDataSet(&line());
    }

    void addLine(double quantity, double price, double vat, double discount = 0)
    {
        // The append fills in the defaults first, so the VAT and discount passed here overwrite
        // them. The price is set last, when quantity and discount already hold their final values,
        // and the cursor stays on the new line.
        line().append();
        line().fieldByName("MIKTAR").setAsFloat(quantity);
        line().fieldByName("KDV_YUZDE").setAsFloat(vat);
        line().fieldByName("ISK_YUZDE").setAsFloat(discount);
        line().fieldByName("KPB_FIYATI").setAsFloat(price);
        line().post();
    }
};

// The defaults come from two places: fixed values such as a quantity of 1, and the header, which
// supplies the VAT rate and whether prices include VAT. The second half changes the header to show
// that the line follows it.
TEST_F(BufferRules, ANewLineTakesItsDefaults)
{
    openBuffer();
    line().append();
    EXPECT_EQ(l("MIKTAR"), 1);
    EXPECT_EQ(l("KPB_FIYATI"), 0);
    EXPECT_EQ(l("DVZ_FIYATI"), 0);
    EXPECT_EQ(l("KDV_YUZDE"), 18);
    EXPECT_EQ(l("ISK_YUZDE"), 0);
    EXPECT_EQ(l("NUMBER5"), 100);
    EXPECT_TRUE(line().fieldByName("ISLEM").asBoolean());
    EXPECT_FALSE(line().fieldByName("HESAP").asBoolean());
    EXPECT_TRUE(line().fieldByName("KDV_DHL_HRC").asBoolean());
    // The unposted line is dropped, so the next append starts from the changed header and not from
    // values already filled in.
    line().cancel();

    {
        // A negative standard is refused on entry; one stored before that is loaded as it is.
        FlagGuard loading(invoices::fatura_tamponu_islemde);
        header().fieldByName("STNDRT_KDV").setAsFloat(-5);
    }
    header().fieldByName("KDV_DHL_HRC").setAsString("Hariç");
    line().append();
    EXPECT_EQ(l("KDV_YUZDE"), 0) << "a negative standard gives 0";
    EXPECT_FALSE(line().fieldByName("KDV_DHL_HRC").asBoolean());
}

// Each figure is checked while the line is still unposted, because the user must see the totals
// move during typing. Post and cancel then settle what stays.
TEST_F(BufferRules, ATypedValueRecomputesTheLineAndTheFooterBeforeThePost)
{
    openBuffer("USD", 5, 5);
    line().append();
    line().fieldByName("MIKTAR").setAsFloat(3);
    line().fieldByName("ISK_YUZDE").setAsFloat(10);
    line().fieldByName("KPB_FIYATI").setAsFloat(10);
    // 3 at 10 is 30, and 10 % off leaves 27. At a rate of 5 the price of 10 is 2 USD, so the
    // foreign amounts are 6 and 5.40.
    EXPECT_EQ(l("KPB_TUTARI"), 30);
    EXPECT_EQ(l("KPB_STR_TOP"), 27);
    EXPECT_EQ(l("DVZ_FIYATI"), 2);
    EXPECT_EQ(l("DVZ_TUTARI"), 6);
    EXPECT_NEAR(l("DVZ_STR_TOP"), 5.4, 1e-9);
    // The line being typed already counts; its VAT bucket comes with the post.
    EXPECT_EQ(h("KPB_ARATOPLAM"), 30);
    EXPECT_EQ(h("KPB_URUNISK"), 3);
    EXPECT_EQ(h("KPB_GENTOP"), 27);
    EXPECT_TRUE(header().fieldByName("ALPHA3").asString().isEmpty());
    line().post();
    EXPECT_EQ(header().fieldByName("ALPHA3").asString(), "18");
    // The invoice is priced in USD: 5.40 USD with 18 % VAT is 4.58 + 0.82 to the cent, and its
    // lira VAT is the dollars' at 5 (4.10), not the 4.12 of 27 TL split on its own.
    EXPECT_NEAR(h("NUMBER1"), 4.10, 1e-9);

    // Changing the quantity changes neither price.
    line().edit();
    line().fieldByName("MIKTAR").setAsFloat(4);
    EXPECT_EQ(l("KPB_FIYATI"), 10);
    EXPECT_EQ(l("DVZ_FIYATI"), 2);
    // 4 at 10 is 40, less 10 % is 36. The footer shows 36 and not 63, so the stored 27 of the same
    // line is not counted beside it.
    EXPECT_EQ(l("KPB_STR_TOP"), 36);
    EXPECT_EQ(h("KPB_GENTOP"), 36) << "an edited line replaces its stored values in the totals";
    line().cancel();
    EXPECT_EQ(h("KPB_GENTOP"), 27) << "a cancelled edit recomputes the footer";
}

TEST_F(BufferRules, ForeignPricesAndDocumentsWithoutCurrency)
{
    setCompany("FATURADA_DOVIZ_KURU", "");
    // The two rates differ on purpose: 2 at the buying rate gives 9.80, at the selling rate it
    // would give 10. With the setting empty, the buying rate is the one used.
    openBuffer("USD", 4.9, 5);
    line().append();
    line().fieldByName("DVZ_FIYATI").setAsFloat(2);
    EXPECT_NEAR(l("KPB_FIYATI"), 9.8, 1e-9);
    line().post();
    header().fieldByName("DVZ_FYTLNDRMS").setAsBoolean(false); // drops the currency, reprices the lines
    EXPECT_TRUE(header().fieldByName("DVZ_SMG").asString().isEmpty());
    EXPECT_EQ(h("ALIS_KURU"), 0);
    line().first();
    // Dropping the currency keeps the lira price and clears the foreign one, so the invoice does
    // not change its worth.
    EXPECT_NEAR(l("KPB_FIYATI"), 9.8, 1e-9);
    EXPECT_EQ(l("DVZ_FIYATI"), 0) << "without a currency the other price is 0";
    line().edit();
    line().fieldByName("DVZ_FIYATI").setAsFloat(3);
    // With no rate to convert by, a typed foreign price cannot give a lira price, and the earlier
    // 9.80 is replaced by 0.
    EXPECT_EQ(l("KPB_FIYATI"), 0);
    line().cancel();
}

// The company setting names the rate that leads, and the other one is kept equal to it. Typing the
// leading rate moves both; typing the other one is undone.
TEST_F(BufferRules, TheRatesFollowTheChosenRate)
{
    openBuffer("USD", 5, 5);
    addLine(1, 10, 18);
    header().fieldByName("ALIS_KURU").setAsFloat(4);
    EXPECT_EQ(h("ALIS_KURU"), 5) << "under SATIS a typed buying rate does not last";
    header().fieldByName("SATIS_KURU").setAsFloat(2);
    EXPECT_EQ(h("ALIS_KURU"), 2);
    line().first();
    EXPECT_EQ(l("DVZ_FIYATI"), 2);
    // The line was worth 10 at a rate of 5, which is 2 in dollars. The dollars stay and the lira
    // follow: 2 at the new rate of 2 is 4.
    EXPECT_EQ(l("KPB_FIYATI"), 4) << "the chosen rate reprices a currency-priced line: foreign price × rate";

    setCompany("FATURADA_DOVIZ_KURU", "ALIS");
    header().fieldByName("SATIS_KURU").setAsFloat(8);
    // Now the buying rate leads and stands at 2, so the typed selling rate of 8 falls back to it.
    EXPECT_EQ(h("SATIS_KURU"), 2);
}

TEST_F(BufferRules, TheDocumentCurrencyTakesTheRatesOfTheMoment)
{
    // The invoice is dated 2 March at 10:00, so the rate of 1 March is the latest one known at
    // that moment. The rate of 5 March lies after it and would show up as 41 if it were taken.
    addRate("EUR", QDate(2026, 3, 1), QTime(9, 0), 30, 31);
    addRate("EUR", QDate(2026, 3, 5), QTime(9, 0), 40, 41);
    openBuffer();
    addLine(1, 62, 18);
    header().fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
    header().fieldByName("DVZ_SMG").setAsString("EUR");
    EXPECT_EQ(h("ALIS_KURU"), 31) << "the rates of the invoice's moment, made equal by the setting";
    EXPECT_EQ(h("SATIS_KURU"), 31);
    line().first();
    // The lira price typed earlier stays the base: 62 at 31 is 2 euros.
    EXPECT_EQ(l("DVZ_FIYATI"), 2);
    // 2 with 18 % VAT is 1.69 + 0.31 to the cent.
    EXPECT_EQ(h("DVZ_GENTOP"), 2);
}

// Switching the mode leaves the typed prices alone and reads them differently: first as including
// VAT, then as without it, then back again.
TEST_F(BufferRules, TheVatModeChangesTotalsNotPrices)
{
    openBuffer();
    addLine(2, 50, 18);
    addLine(1, 50, 8);
    // With VAT: 100 at 18 % is 84.75 + 15.25, 50 at 8 % is 46.30 + 3.70, to the kuruş.
    EXPECT_EQ(h("KPB_GENTOP"), 150);
    header().fieldByName("KDV_DHL_HRC").setAsString("hariç");
    // A word typed in lower case is stored in the one spelling that the rest of the program
    // compares with.
    EXPECT_EQ(header().fieldByName("KDV_DHL_HRC").asString(), "Hariç");
    // 18 % of 100 is 18 and 8 % of 50 is 4, so VAT is 22 and comes on top of the 150.
    EXPECT_EQ(h("KPB_KDVTUTAR"), 22);
    EXPECT_EQ(h("KPB_GENTOP"), 172);
    EXPECT_EQ(h("NUMBER5"), 150);
    line().first();
    EXPECT_EQ(l("KPB_FIYATI"), 50);
    // The header's mode is copied to the lines already entered, not only to those added later.
    EXPECT_FALSE(line().fieldByName("KDV_DHL_HRC").asBoolean());
    header().fieldByName("KDV_DHL_HRC").setAsString("HARİÇ");
    EXPECT_EQ(header().fieldByName("KDV_DHL_HRC").asString(), "Dahil") << "anything else becomes Dahil";
    EXPECT_EQ(h("KPB_GENTOP"), 150);
}

// Percent and amount are two views of one discount: whichever is typed, the other is worked out
// from it, and VAT is taken from what is left.
TEST_F(BufferRules, FooterDiscountPercentAndAmountsFollowEachOther)
{
    openBuffer({}, 0, 0, "Hariç");
    addLine(1, 1000, 18);
    header().fieldByName("FAT_ALTI_ISK").setAsBoolean(true);
    header().fieldByName("FAT_ALTI_ISK_YUZDE").setAsFloat(10);
    EXPECT_EQ(h("KPB_FATALTIISK"), 100);
    // 10 % of 1000 leaves 900, whose VAT at 18 % is 162, and together they make 1062.
    EXPECT_NEAR(h("KPB_KDVTUTAR"), 162, 1e-9);
    EXPECT_NEAR(h("KPB_GENTOP"), 1062, 1e-9);
    header().fieldByName("KPB_FATALTIISK").setAsFloat(50);
    // An amount of 50 on 1000 is 5 %, so the base becomes 950.
    EXPECT_EQ(h("FAT_ALTI_ISK_YUZDE"), 5);
    EXPECT_NEAR(h("KPB_GENTOP"), 950 * 1.18, 1e-9);
    header().fieldByName("FAT_ALTI_ISK").setAsBoolean(false);
    // Switching the discount off clears both of its fields. Values left behind would come back
    // into the totals with the next switch.
    EXPECT_EQ(h("FAT_ALTI_ISK_YUZDE"), 0);
    EXPECT_EQ(h("KPB_FATALTIISK"), 0);
    EXPECT_NEAR(h("KPB_GENTOP"), 1180, 1e-9);
    // Withholding.
    header().fieldByName("LOGICAL2").setAsBoolean(true);
    EXPECT_EQ(header().fieldByName("ALPHA6").asString(), "0");
    header().fieldByName("ALPHA6").setAsString("50");
    // The discount is off by now, so VAT is 180 again. Withholding 50 % of it leaves 90 to be
    // charged, and the total is 1000 + 90.
    EXPECT_EQ(h("NUMBER8"), 90);
    EXPECT_EQ(h("KPB_KDVTUTAR"), 90);
    EXPECT_EQ(h("KPB_GENTOP"), 1090);
}

// The standard rate goes only to the line that has none: 20 % of the first 100 is 20, and the
// second line keeps its own 8, which makes 28. Overwriting both would give 40.
TEST_F(BufferRules, TheStandardVatFillsLinesWithoutVat)
{
    openBuffer({}, 0, 0, "Hariç");
    addLine(1, 100, 0);
    addLine(1, 100, 8);
    header().fieldByName("STNDRT_KDV").setAsFloat(20);
    EXPECT_EQ(h("KPB_KDVTUTAR"), 28);
    header().fieldByName("STNDRT_KDV").clear();
    EXPECT_EQ(h("STNDRT_KDV"), 0);
}

TEST_F(BufferRules, ASeventhRateIsToldOnceARun)
{
    openBuffer();
    for (double rate : {1, 2, 3, 4, 5, 6})
        addLine(1, 10, rate);
    // Six rates are in use and the seventh brings the notice. The blank at the end of the title
    // belongs to the expected text.
    boxes->expectMessage(ui::Answer::Ok, {.title = "BİLGİ ", .icon = ui::Icon::Error});
    addLine(1, 10, 7);
    addLine(1, 10, 9); // not told again
    // The eight lines of 10 make 80, so the two lines whose rates came too late still count in the
    // total.
    EXPECT_NEAR(h("KPB_GENTOP"), 80, 1e-9);
}

// The state decides more than its own text: the stored code and two flags are set along with it.
// An unknown word falls back to the open state, and the flags return with it.
TEST_F(BufferRules, ATypedStateWordBecomesTheFilesWord)
{
    openBuffer();
    header().fieldByName("HESAP").setAsString("kapalı");
    EXPECT_EQ(header().fieldByName("HESAP").asString(), "Kapalı");
    EXPECT_EQ(header().fieldByName("HESAP_PRM").asString(), "2");
    header().fieldByName("HESAP").setAsString("Taksit");
    EXPECT_FALSE(header().fieldByName("LOGICAL3").asBoolean());
    EXPECT_TRUE(header().fieldByName("LOGICAL4").asBoolean());
    header().fieldByName("HESAP").setAsString("Tamamlandı");
    EXPECT_EQ(header().fieldByName("HESAP").asString(), "Açık");
    EXPECT_TRUE(header().fieldByName("LOGICAL3").asBoolean());
    EXPECT_EQ(header().fieldByName("HESAP_PRM").asString(), "1");
}

// A name missing from its table is offered for adding, and the typed value stays in the field
// whatever the answer is. Only a Yes writes a row.
TEST_F(BufferRules, UnknownGroupsAndNamesMayBeAddedOnTheFly)
{
    openBuffer();
    boxes->expectMessage(ui::Answer::No, {.title = "Soru"});
    header().fieldByName("GRUBU").setAsString("Toptan");
    EXPECT_EQ(header().fieldByName("GRUBU").asString(), "Toptan") << "No keeps the name without a group row";
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_grup"), 0);
    boxes->expectMessage(ui::Answer::Yes, {.title = "Soru"});
    header().fieldByName("GRUBU").setAsString("Perakende");
    EXPECT_EQ(count("SELECT COUNT(*) FROM f_grup WHERE ADI = 'Perakende'"), 1);
    header().fieldByName("GRUBU").setAsString("Perakende"); // known now: no question

    line().append();
    line().fieldByName("DEPONO").setAsString("FR-Hurda"); // a scrap depot asks nothing
    boxes->expectMessage(
        ui::Answer::Yes,
        {.title = "Soru", .text = "Bu Depo Adı, Depo Tablonuzda Mevcut Değil!\rŞimdi Eklemek İster Misiniz?"});
    line().fieldByName("DEPONO").setAsString("Depo9");
    EXPECT_EQ(count("SELECT COUNT(*) FROM c_grup WHERE ALPHA3 = 'Depo9'"), 1);
    // Cancel counts as a No for the row but does not take back the typed colour.
    boxes->expectMessage(ui::Answer::Cancel,
                         {.text = "Bu Renk Adı, Renk Tablonuzda Mevcut Değil!\rŞimdi Eklemek İster Misiniz?"});
    line().fieldByName("RENK").setAsString("Mor");
    EXPECT_EQ(line().fieldByName("RENK").asString(), "Mor");
    line().cancel();
}

// The check runs at the post of a line and has two strengths, each with its own switch: one tells
// the user and lets the line through, the other tells and stops it.
TEST_F(BufferRules, TheVariantCheckWarnsOrRefusesOnTheSalesScreen)
{
    const double card = addCard("Vida");
    // One stock row for Depo1 makes that depot the card's only variant, so Depo2 and Depo3 are the
    // missing ones.
    db::Query row(database(), "INSERT INTO sh_bky (STOKNO, DEPONO) VALUES (?, 'Depo1')");
    row.addBindValue(card);
    row.exec();
    openBuffer();
    kvtest::InvoiceScreenShown salesScreen{invoices::Side::Sales};
    auto typeLine = [&](const QString& depot) {
        line().append();
        line().fieldByName("STOKNO").setAsFloat(card);
        line().fieldByName("CINSI").setAsString("Vida");
        {
            // Keeps the question about unknown depot names quiet. Otherwise it would come up here
            // and take the answer queued for the variant message.
            FlagGuard quietNames(invoices::fatura_tamponu_islemde);
            line().fieldByName("DEPONO").setAsString(depot);
        }
    };
    core::setProgramSwitch(&core::ProgramSwitches::warnMissingVariants, true);
    typeLine("Depo1");
    line().post(); // its variant exists: nothing to say
    typeLine("Depo2");
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi"});
    line().post();
    EXPECT_TRUE(boxes->shown().back().message.text.startsWith("Vida ürününe ait ALT MİKTAR GRUBU BULUNAMADI.."));
    EXPECT_EQ(count("SELECT COUNT(*) FROM fh_tmp"), 2) << "warned, then posted";

    // The first switch is still on, and the refusal wins over the mere warning.
    core::setProgramSwitch(&core::ProgramSwitches::refuseMissingVariants, true);
    typeLine("Depo3");
    boxes->expectMessage(ui::Answer::Ok, {.title = "Bilgi"});
    // The abort stops the post before the row is stored, and the user can correct the depot in the
    // same line.
    EXPECT_THROW(line().post(), db::Abort);
    EXPECT_TRUE(boxes->shown().back().message.text.endsWith("aktiftir!)"));
    EXPECT_EQ(line().state(), db::DataSetState::Insert) << "refused: the line stays in edit";
    // The refused line would still be open at the end of the test, so it is dropped by hand.
    line().cancel();
}

// A number is offered only while the sales screen is shown, so the screen is opened in the middle
// of the test and the same entry type is tried before and after.
TEST_F(BufferRules, TheEntryTypeOffersNumbersOnTheSalesScreen)
{
    setCompany("F_VERILECEKNO", 10);
    setCompany("NUMBER15", 7);
    openBuffer();
    header().fieldByName("GIRIS_TURU").setAsString("İrsaliye");
    EXPECT_TRUE(header().fieldByName("IRS_NO").asString().isEmpty()) << "no number without the sales screen";
    kvtest::InvoiceScreenShown salesScreen{invoices::Side::Sales};
    // Going over Fatura shows both directions: it brings the invoice number 10, and the way back
    // to the waybill empties that number and brings 7 instead.
    header().fieldByName("GIRIS_TURU").setAsString("Fatura");
    EXPECT_EQ(header().fieldByName("FAT_NO").asString(), "10");
    header().fieldByName("GIRIS_TURU").setAsString("İrsaliye");
    EXPECT_TRUE(header().fieldByName("FAT_NO").asString().isEmpty());
    EXPECT_EQ(header().fieldByName("IRS_NO").asString(), "7");
}

} // namespace
} // namespace kvtest
