// One invoice, one figure per currency, whichever rates it keeps. An invoice that keeps both rates
// (the company chose none) states each currency as its lines add up in it, and its account
// movement carries those two figures; under a chosen rate the own figures are the foreign ones
// turned at that rate. Each case is typed through the editor and held against hand arithmetic.

#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

#include "invoice_fixture.h"
#include "invoices/invoice_editor.h"

namespace kvtest {
namespace {

struct TypedLine {
    double quantity;
    double price;
    bool inCurrency; // the price is typed in the invoice's currency (DVZ_FIYATI), else in TL
    double vat = 18;
};

struct Figures {
    double gross, total; // ARATOPLAM, GENTOP
};

struct Case {
    const char* what;
    const char* rateChoice; // FATURADA_DOVIZ_KURU
    double buying, selling; // typed on the invoice in this order
    const char* vatMode;
    bool accountInCurrency;
    std::vector<TypedLine> lines;
    Figures own, foreign; // by hand
    int decimals = 2;       // NUMBER12 and NUMBER13
};

class TwoRates : public InvoiceTest {
protected:
    TwoRates() : editor(data())
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        card = addCard("Defter");
        addRate("USD", QDate(2026, 3, 1), QTime(9, 0), 3, 3);
    }

    db::Table& header() { return data().f_tmp(); }
    db::Table& lines() { return data().fh_tmp(); }

    double type(const Case& c, double account)
    {
        startTypedInvoice(editor, account, QString::fromUtf8(c.vatMode));
        header().fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
        header().fieldByName("DVZ_SMG").setAsString("USD");
        header().fieldByName("ALIS_KURU").setAsFloat(c.buying);
        header().fieldByName("SATIS_KURU").setAsFloat(c.selling);
        header().fieldByName("C_HESAP").setAsBoolean(c.accountInCurrency);
        for (const TypedLine& l : c.lines) {
            typeLine(editor, card, QStringLiteral("Defter"), l.quantity, l.vat, l.price, l.inCurrency);
            lines().post();
        }
        return saveTypedInvoice(editor);
    }

    QTemporaryDir settingsDir;
    invoices::InvoiceEditor editor;
    kvtest::InvoiceScreenShown salesScreen{invoices::Side::Sales};
    double card = 0;
};

TEST_F(TwoRates, EachCurrencyStatesItsLinesAndTheAccountIsChargedTheInvoicesFigures)
{
    const Case cases[] = {
        // 100 TL at 4 / 5: 20 USD on the line; the TL books 100 / 118, not 20 × 4 = 80 / 94,40.
        {"both rates, one TL line", "", 4, 5, "Hariç", false, {{1, 100, false}}, {100, 118}, {20, 23.6}},
        {"both rates, kept in USD", "", 4, 5, "Hariç", true, {{1, 100, false}}, {100, 118}, {20, 23.6}},
        // 5 × 65 TL at 34,50 / 34,80: 9,34 USD; the books say 325, not 9,34 × 34,50 = 322,23.
        {"both rates, everyday", "", 34.5, 34.8, "Dahil", false, {{5, 65, false, 20}}, {325, 325}, {9.34, 9.34}},
        // A TL line (100 → 20 USD) and a USD line (2 × 10 → 80 TL): each currency its own sum.
        {"both rates, TL and USD lines", "", 4, 5, "Hariç", false, {{1, 100, false}, {2, 10, true}},
         {180, 212.4}, {40, 47.2}},
        // Under a chosen rate the invoice holds that one rate and the TL books are the USD figures
        // turned at it: the selling rate 5 (100 TL → 20 USD, 2 × 10 USD → 100 TL) ...
        {"selling rate, TL and USD lines", "SATIS", 4, 5, "Hariç", false, {{1, 100, false}, {2, 10, true}},
         {200, 236}, {40, 47.2}},
        // ... or the buying rate 4 (100 TL → 25 USD, 2 × 10 USD → 80 TL).
        {"buying rate, TL and USD lines", "ALIS", 4, 5, "Hariç", true, {{1, 100, false}, {2, 10, true}},
         {180, 212.4}, {45, 53.1}},
        // At four decimals each currency keeps four: 5 × 65 TL at 34,80 is 5 × 1,86781609 =
        // 9,3391 USD beside the line's 325 TL ...
        {"both rates, everyday, four decimals", "", 34.5, 34.8, "Dahil", false, {{5, 65, false, 20}}, {325, 325},
         {9.3391, 9.3391}, 4},
        // ... under the selling rate the TL books are 9,3391 × 34,80 = 325,00068 → 325,0007 ...
        {"selling rate, everyday, four decimals", "SATIS", 34.5, 34.8, "Dahil", false, {{5, 65, false, 20}},
         {325.0007, 325.0007}, {9.3391, 9.3391}, 4},
        // ... and a USD line of 12,3456 at 34,50 is 425,9232 TL, its VAT 76,666176 → 76,6662 TL
        // and 2,222208 → 2,2222 USD.
        {"both rates, USD line, four decimals", "", 34.5, 34.8, "Hariç", true, {{1, 12.3456, true}},
         {425.9232, 502.5894}, {12.3456, 14.5678}, 4},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setCompany("FATURADA_DOVIZ_KURU", QString::fromLatin1(c.rateChoice));
        setCompany("NUMBER12", c.decimals);
        setCompany("NUMBER13", c.decimals);
        const double fatno = type(c, addAccount(QStringLiteral("Kırtasiye %1").arg(++n)));
        ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
        const db::Table& h = data().fatura();
        const auto head = [&h](const char* field) { return h.fieldByName(QLatin1String(field)).asFloat(); };
        EXPECT_EQ(head("KPB_ARATOPLAM"), c.own.gross);
        EXPECT_EQ(head("KPB_GENTOP"), c.own.total);
        EXPECT_EQ(head("DVZ_ARATOPLAM"), c.foreign.gross);
        EXPECT_EQ(head("DVZ_GENTOP"), c.foreign.total);

        const bool bothRates = QString::fromLatin1(c.rateChoice).isEmpty();
        const double rate = head("ALIS_KURU");
        if (bothRates) {
            EXPECT_EQ(head("ALIS_KURU"), c.buying);
            EXPECT_EQ(head("SATIS_KURU"), c.selling);
            // Header = Σ lines in each currency.
            EXPECT_EQ(head("KPB_ARATOPLAM"), scalar("SELECT SUM(KPB_TUTARI) FROM f_hrkt WHERE FATNO = ?", {fatno}));
            EXPECT_EQ(head("DVZ_ARATOPLAM"), scalar("SELECT SUM(DVZ_TUTARI) FROM f_hrkt WHERE FATNO = ?", {fatno}));
        } else {
            EXPECT_EQ(head("SATIS_KURU"), rate) << "one rate chosen, one rate held";
            const double scale = std::pow(10.0, c.decimals);
            EXPECT_DOUBLE_EQ(head("KPB_GENTOP"), std::round(head("DVZ_GENTOP") * rate * scale) / scale);
        }

        // The account movement carries the invoice's two figures, in whichever currency it is kept.
        const QString movement = QStringLiteral("FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND ISLENDIGI_YER = 'F'");
        EXPECT_EQ(scalar(QStringLiteral("SELECT KPB_TUTAR ") + movement, {fatno}), c.own.total);
        EXPECT_EQ(scalar(QStringLiteral("SELECT DOVIZ_TUTAR ") + movement, {fatno}), c.foreign.total);
        EXPECT_EQ(scalar(QStringLiteral("SELECT H_TUTAR ") + movement, {fatno}),
                  c.accountInCurrency ? c.foreign.total : c.own.total);
    }
}

} // namespace
} // namespace kvtest
