// Amounts are kept at the decimals the company chose for their currency ("KPB Küsürat
// Hassasiyeti" NUMBER12 for the own currency, "Döviz Birimi Küsürat Hassasiyeti" NUMBER13 for the
// foreign ones), rounded once where they are written: a stock movement, an account movement with
// its balance, and an invoice (its lines, totals and account movement), each against hand
// arithmetic at two and at four decimals; the e-invoice states them to the kuruş whatever the
// company keeps, as GİB's rules take amounts. Converted unit prices are kept at eight decimals,
// exactly, without a double's tail.

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/helpers/money_rounding.h"
#include "edocs/invoice_amounts.h"
#include "invoice_fixture.h"
#include "invoices/invoice_editor.h"

namespace kvtest {
namespace {

class CompanyDecimals : public InvoiceTest {
protected:
    CompanyDecimals() : editor(data())
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        card = addCard("Vida");
        addRate("USD", QDate(2026, 3, 1), QTime(9, 0), 34, 34);
    }

    void decimals(int own, int foreign)
    {
        setCompany("NUMBER12", own);
        setCompany("NUMBER13", foreign);
    }

    db::Table& header() { return data().f_tmp(); }
    db::Table& lines() { return data().fh_tmp(); }

    // A sales invoice of one line typed through the editor (in USD at the selling rate 34,5678
    // when `usd`), saved; returns its key.
    double invoice(double quantity, double price, bool usd, double account)
    {
        startTypedInvoice(editor, account, QStringLiteral("Hariç"));
        if (usd) {
            header().fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
            header().fieldByName("DVZ_SMG").setAsString("USD");
            header().fieldByName("SATIS_KURU").setAsFloat(34.5678);
        }
        typeLine(editor, card, QStringLiteral("Vida"), quantity, 20, price, usd);
        lines().post();
        return saveTypedInvoice(editor);
    }

    QTemporaryDir settingsDir;
    invoices::InvoiceEditor editor;
    kvtest::InvoiceScreenShown salesScreen{invoices::Side::Sales};
    double card = 0;
};

TEST_F(CompanyDecimals, EveryWriterKeepsTheAmountsAtTheirCurrencysDecimals)
{
    const struct {
        int own, foreign;
        // stock movements: 3 × 0,1234 TL and 7 × 0,3125 USD
        double stockOwn, stockForeign;
        // account movement: 100 TL at 34 USD selling
        double accountForeign;
        // TL invoice 3 × 0,1234 at 20 %: line, VAT, total
        double tlLine, tlVat, tlTotal;
        // USD invoice 7 × 0,3125 at 20 % at 34,5678: its USD line, VAT, total; its TL total and VAT
        double usdLine, usdVat, usdTotal, usdInTl, usdVatInTl;
    } cases[] = {
        // Two and two, the default: 0,3702 → 0,37; 2,1875 → 2,19; 2,941176… → 2,94. The TL
        // invoice: 0,37 + 0,074 → 0,07 = 0,44. The USD one: 2,19 + 0,438 → 0,44 = 2,63 USD,
        // 2,63 × 34,5678 = 90,913314 → 90,91 TL, VAT 0,44 × 34,5678 = 15,209832 → 15,21.
        {2, 2, 0.37, 2.19, 2.94, 0.37, 0.07, 0.44, 2.19, 0.44, 2.63, 90.91, 15.21},
        // Four and four: 0,3702; 2,1875; 2,9412. The TL invoice: 0,3702 + 0,07404 → 0,0740 =
        // 0,4442. The USD one: 2,1875 + 0,4375 = 2,625 USD, × 34,5678 = 90,740475 → 90,7405 TL,
        // VAT 0,4375 × 34,5678 = 15,1234125 → 15,1234.
        {4, 4, 0.3702, 2.1875, 2.9412, 0.3702, 0.074, 0.4442, 2.1875, 0.4375, 2.625, 90.7405, 15.1234},
        // Own four, foreign two: the USD figures at two, turned into TL at four.
        {4, 2, 0.3702, 2.19, 2.94, 0.3702, 0.074, 0.4442, 2.19, 0.44, 2.63, 90.9133, 15.2098},
        // Own two, foreign four.
        {2, 4, 0.37, 2.1875, 2.9412, 0.37, 0.07, 0.44, 2.1875, 0.4375, 2.625, 90.74, 15.12},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "NUMBER12 = " << c.own << ", NUMBER13 = " << c.foreign);
        decimals(c.own, c.foreign);
        ++n;

        // Stock movements, one priced in TL, one in USD.
        ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {card}));
        db::Table& s = data().s_hrkt();
        s.insert();
        s.fieldByName("MIKTAR").setAsFloat(3);
        s.fieldByName("KPB_FIYATI").setAsFloat(0.1234);
        s.post();
        const double ownMovement = s.fieldByName("AUTO_STOKHAREKETNO").asFloat();
        EXPECT_EQ(scalar("SELECT KPB_TUTARI FROM s_hrkt WHERE AUTO_STOKHAREKETNO = ?", {ownMovement}), c.stockOwn);
        s.insert();
        s.fieldByName("ISL_TRH").setAsDate(QDate(2026, 3, 2));
        s.fieldByName("ISL_SAAT").setAsTime(QTime(10, 0));
        s.fieldByName("DVZ_SIMGESI").setAsString("USD");
        s.fieldByName("ISLEM").setAsBoolean(false);
        s.fieldByName("MIKTAR").setAsFloat(7);
        s.fieldByName("DVZ_FIYATI").setAsFloat(0.3125);
        s.post();
        const double foreignMovement = s.fieldByName("AUTO_STOKHAREKETNO").asFloat();
        EXPECT_EQ(scalar("SELECT DVZ_TUTARI FROM s_hrkt WHERE AUTO_STOKHAREKETNO = ?", {foreignMovement}),
                  c.stockForeign);
        EXPECT_EQ(scalar("SELECT KPB_FIYATI FROM s_hrkt WHERE AUTO_STOKHAREKETNO = ?", {foreignMovement}), 10.625);

        // An account movement of 100 TL in USD at 34: its counter-value and its balance.
        const double account = addAccount(QStringLiteral("Hırdavat %1").arg(n));
        ASSERT_TRUE(data().cari().locate("AUTO_CARINO", {account}));
        db::Table& m = data().c_hrkt();
        m.insert();
        m.fieldByName("ISL_TRH").setAsDate(QDate(2026, 3, 2));
        m.fieldByName("ISL_SAAT").setAsTime(QTime(10, 0));
        m.fieldByName("DOVIZ_SIMGE").setAsString("USD");
        m.fieldByName("ISLEM").setAsBoolean(true);
        m.fieldByName("KPB_TUTAR").setAsFloat(100);
        m.post();
        EXPECT_EQ(scalar("SELECT DOVIZ_TUTAR FROM c_hrkt WHERE CARINO = ?", {account}), c.accountForeign);
        EXPECT_EQ(scalar("SELECT TOPLAM_BAKIYE FROM bakiye WHERE CARINO = ? AND PARASIMGE = 'TL'", {account}), 100);

        // A TL invoice: its line, its totals, its account movement and the e-invoice's figures.
        const double tl = invoice(3, 0.1234, false, account);
        EXPECT_EQ(scalar("SELECT KPB_TUTARI FROM f_hrkt WHERE FATNO = ?", {tl}), c.tlLine);
        EXPECT_EQ(scalar("SELECT KPB_ARATOPLAM FROM fatura WHERE AUTO_FATNO = ?", {tl}), c.tlLine);
        EXPECT_EQ(scalar("SELECT KPB_KDVTUTAR FROM fatura WHERE AUTO_FATNO = ?", {tl}), c.tlVat);
        EXPECT_EQ(scalar("SELECT KPB_GENTOP FROM fatura WHERE AUTO_FATNO = ?", {tl}), c.tlTotal);
        EXPECT_EQ(scalar("SELECT KPB_TUTAR FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND ISLENDIGI_YER = 'F'", {tl}),
                  c.tlTotal);
        EXPECT_EQ(scalar("SELECT TOPLAM_BAKIYE FROM bakiye WHERE CARINO = ? AND PARASIMGE = 'TL'", {account}),
                  core::roundedMoney(100 + c.tlTotal, c.own));
        const edocs::DocumentAmounts tlFile =
            edocs::computeDocumentAmounts(edocs::readEInvoiceAmountRecords(database(), tl), QStringLiteral("TRY"));
        EXPECT_EQ(edocs::kurusText(tlFile.payable), QStringLiteral("0.44")) << "0,37 and 0,07 VAT to the kuruş";
        EXPECT_EQ(edocs::kurusText(tlFile.taxTotal), QStringLiteral("0.07"));

        // A USD invoice at the selling rate: its USD figures and its TL books turned at the rate.
        const double usd = invoice(7, 0.3125, true, account);
        EXPECT_EQ(scalar("SELECT DVZ_TUTARI FROM f_hrkt WHERE FATNO = ?", {usd}), c.usdLine);
        EXPECT_EQ(scalar("SELECT DVZ_KDVTUTAR FROM fatura WHERE AUTO_FATNO = ?", {usd}), c.usdVat);
        EXPECT_EQ(scalar("SELECT DVZ_GENTOP FROM fatura WHERE AUTO_FATNO = ?", {usd}), c.usdTotal);
        EXPECT_EQ(scalar("SELECT KPB_GENTOP FROM fatura WHERE AUTO_FATNO = ?", {usd}), c.usdInTl);
        EXPECT_EQ(scalar("SELECT KPB_KDVTUTAR FROM fatura WHERE AUTO_FATNO = ?", {usd}), c.usdVatInTl);
        EXPECT_EQ(scalar("SELECT KPB_TUTAR FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND ISLENDIGI_YER = 'F'", {usd}),
                  c.usdInTl);
        EXPECT_EQ(scalar("SELECT DOVIZ_TUTAR FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND ISLENDIGI_YER = 'F'", {usd}),
                  c.usdTotal);
        const edocs::DocumentAmounts usdFile =
            edocs::computeDocumentAmounts(edocs::readEInvoiceAmountRecords(database(), usd), QStringLiteral("TRY"));
        EXPECT_EQ(edocs::kurusText(usdFile.payable), QStringLiteral("2.63")) << "2,19 and 0,44 VAT to the cent";
    }
}

// A unit price turned at a rate is the exact product (at eight decimals), read back as typed.
TEST_F(CompanyDecimals, AConvertedUnitPriceIsTheExactProduct)
{
    const struct {
        double price, rate, own;
    } cases[] = {
        {1234.56, 36.9999, 45678.596544}, // the double product is 45678.59654399999
        {99.99, 36.9999, 3699.620001},    // and 3699.6200009999993
        {0.1, 3, 0.3},                    // and 0.30000000000000004
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        const double account = addAccount(QStringLiteral("Dolar %1").arg(c.price));
        EXPECT_TRUE(editor.startNew());
        EXPECT_TRUE(data().cari().locate("AUTO_CARINO", {account}));
        header().fieldByName("CARINO").setAsFloat(account);
        header().fieldByName("CARIKODU").setAsString(data().cari().fieldByName("CARIKODU").asString());
        header().fieldByName("FAT_TAR").setAsDate(QDate(2026, 3, 2));
        header().fieldByName("FAT_SAAT").setAsTime(QTime(10, 0));
        header().fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
        header().fieldByName("DVZ_SMG").setAsString("USD");
        header().fieldByName("SATIS_KURU").setAsFloat(c.rate);
        EXPECT_TRUE(editor.addLine());
        lines().fieldByName("STOKNO").setAsFloat(card);
        lines().fieldByName("CINSI").setAsString(QStringLiteral("Vida"));
        lines().fieldByName("DVZ_FIYATI").setAsFloat(c.price);
        lines().post();
        EXPECT_TRUE(editor.save());
        const double fatno = scalar("SELECT MAX(AUTO_FATNO) FROM fatura");
        const double own = scalar("SELECT KPB_FIYATI FROM f_hrkt WHERE FATNO = ?", {fatno});
        EXPECT_EQ(own, c.own) << QString::number(own, 'g', 17).toStdString();
        EXPECT_EQ(QString::number(own, 'g', 17), QString::number(c.own, 'g', 17));

        // A stock movement priced in USD at the same buying rate keeps the same own price.
        ASSERT_TRUE(data().stok().locate("AUTO_STOKNO", {card}));
        db::Table& s = data().s_hrkt();
        s.insert();
        s.fieldByName("ISL_TRH").setAsDate(QDate(2026, 3, 2));
        s.fieldByName("ISL_SAAT").setAsTime(QTime(10, 0));
        s.fieldByName("DVZ_SIMGESI").setAsString("USD");
        s.fieldByName("ISLEM").setAsBoolean(false);
        s.fieldByName("DVZ_ALIS").setAsFloat(c.rate);
        s.fieldByName("DVZ_FIYATI").setAsFloat(c.price);
        s.post();
        const double movement = s.fieldByName("AUTO_STOKHAREKETNO").asFloat();
        const double stockOwn = scalar("SELECT KPB_FIYATI FROM s_hrkt WHERE AUTO_STOKHAREKETNO = ?", {movement});
        EXPECT_EQ(QString::number(stockOwn, 'g', 17), QString::number(c.own, 'g', 17));
    }
}

} // namespace
} // namespace kvtest
