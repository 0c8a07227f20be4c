// One amount, one figure: an invoice typed through the editor states the same figures in its books
// (the header's KPB_/DVZ_ fields), its account movement, its e-invoice and its print, in its own
// currency and in a foreign one. Each case is held against a model of its own that rounds as the
// invoices' README says: the lines to the kuruş (cent), the foreign total and VAT turned at the
// rate, the net subtotal what lies between them.

#include <QDir>
#include <QTemporaryDir>
#include <QSettings>
#include <cmath>
#include <gtest/gtest.h>
#include <numeric>

#include "../support/external_tool.h"
#include "../support/money_residue.h"
#include "designs/document_print.h"
#include "designs/design_kinds.h"
#include "edocs/invoice_amounts.h"
#include "edocs/invoice_document.h"
#include "invoice_fixture.h"
#include "invoices/invoice_editor.h"

namespace kvtest {
namespace {

struct CaseLine {
    double quantity;
    double price; // in the document's currency
    double vat;
    double discount = 0;
    double cash = 100; // NUMBER5
};

struct Case {
    const char* what;
    QString currency; // empty: own currency
    double rate = 0;
    QString vatMode;
    double footerPercent = 0;
    bool accountInCurrency = false;
    std::vector<CaseLine> lines;
};

// Hundredths, halves away from zero; the cases hold no exact halves, so a plain rounding of the
// scaled value serves the model.
qint64 r(double value)
{
    return std::llround(value * 100.0 + (value >= 0 ? 1e-7 : -1e-7));
}

struct Model {
    qint64 foreignTotal = 0, foreignVat = 0; // in the document's currency
    qint64 total = 0, vat = 0, net = 0;      // in the own currency
    qint64 cash = 0;                         // own currency
};

Model modelOf(const Case& c)
{
    const bool included = c.vatMode == QStringLiteral("Dahil");
    std::vector<qint64> afterLineDiscount;
    for (const CaseLine& l : c.lines) {
        const qint64 base = r(l.quantity * l.price);
        afterLineDiscount.push_back(base - r(double(base) / 100.0 * l.discount / 100.0));
    }
    const qint64 spreadOver = std::accumulate(afterLineDiscount.begin(), afterLineDiscount.end(), qint64(0));
    const qint64 footer = r(double(spreadOver) / 100.0 * c.footerPercent / 100.0);
    // The footer discount in proportion, the kuruş left over to the largest remainders.
    std::vector<qint64> share(c.lines.size());
    std::vector<std::pair<double, std::size_t>> remainders;
    qint64 given = 0;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        const double exact = spreadOver == 0 ? 0 : double(footer) * double(afterLineDiscount[i]) / double(spreadOver);
        share[i] = qint64(std::floor(exact));
        given += share[i];
        remainders.push_back({-(exact - std::floor(exact)), i});
    }
    std::stable_sort(remainders.begin(), remainders.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qint64 k = 0; k < footer - given; ++k)
        ++share[remainders[std::size_t(k)].second];

    Model m;
    qint64 net = 0, vat = 0, cash = 0;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        const CaseLine& l = c.lines[i];
        const qint64 comesTo = afterLineDiscount[i] - share[i];
        qint64 amount = comesTo;
        qint64 lineVat = r(double(amount) / 100.0 * l.vat / 100.0);
        if (included) {
            amount = r(double(comesTo) / 100.0 / (1 + l.vat / 100.0));
            lineVat = comesTo - amount;
        }
        net += amount;
        vat += lineVat;
        const qint64 withVat = included ? afterLineDiscount[i]
                                        : afterLineDiscount[i] + r(double(afterLineDiscount[i]) / 100.0 * l.vat / 100.0);
        cash += r(double(withVat) / 100.0 * l.cash / 100.0);
    }
    const qint64 total = net + vat;
    cash = std::min(cash, total);
    if (c.currency.isEmpty()) {
        m.total = total;
        m.vat = vat;
        m.net = net;
        m.cash = cash;
        return m;
    }
    m.foreignTotal = total;
    m.foreignVat = vat;
    m.total = r(double(total) / 100.0 * c.rate);
    m.vat = r(double(vat) / 100.0 * c.rate);
    m.net = m.total - m.vat;
    m.cash = cash == total ? m.total : r(double(cash) / 100.0 * c.rate);
    return m;
}

class CurrencyFigures : public InvoiceTest {
protected:
    CurrencyFigures() : editor(data())
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
        services.pdfFolder = [this](const QString&) { return pdfDir.path(); };
        card = addCard("Kalem");
    }

    db::Table& header() { return data().f_tmp(); }
    db::Table& lines() { return data().fh_tmp(); }

    // Types the case into a new invoice through the editor and saves it; returns its key.
    double type(const Case& c, double account)
    {
        startTypedInvoice(editor, account, c.vatMode);
        if (!c.currency.isEmpty()) {
            header().fieldByName("DVZ_FYTLNDRMS").setAsBoolean(true);
            header().fieldByName("DVZ_SMG").setAsString(c.currency);
            header().fieldByName("SATIS_KURU").setAsFloat(c.rate);
            header().fieldByName("C_HESAP").setAsBoolean(c.accountInCurrency);
        }
        int n = 0;
        for (const CaseLine& l : c.lines) {
            typeLine(editor, card, QStringLiteral("Kalem %1").arg(++n), l.quantity, l.vat, l.price,
                !c.currency.isEmpty());
            lines().fieldByName("ISK_YUZDE").setAsFloat(l.discount);
            lines().fieldByName("NUMBER5").setAsFloat(l.cash);
            lines().post();
        }
        if (c.footerPercent != 0) {
            header().fieldByName("FAT_ALTI_ISK").setAsBoolean(true);
            header().fieldByName("FAT_ALTI_ISK_YUZDE").setAsFloat(c.footerPercent);
        }
        return saveTypedInvoice(editor);
    }

    QTemporaryDir settingsDir;
    QTemporaryDir pdfDir;
    designs::PrintServices services;
    kvtest::InvoiceScreenShown salesScreen{invoices::Side::Sales};
    invoices::InvoiceEditor editor;
    double card = 0;
};

TEST_F(CurrencyFigures, BooksMovementFileAndPrintStateOneFigureInEitherCurrency)
{
    addRate("USD", QDate(2026, 3, 1), QTime(9, 0), 34, 34);
    addRate("EUR", QDate(2026, 3, 1), QTime(9, 0), 37, 37);
    const Case cases[] = {
        // The USD invoice of two rates and a 5 % footer discount: 412,39 USD at 34,5678 is
        // 14.255,42 TL, its VAT 63,39 USD 2.191,25 TL.
        {"USD, two rates, footer discount", "USD", 34.5678, "Hariç", 5, false, {{1, 299.89, 20}, {4, 16.87, 10}}},
        {"USD, three lines, footer discount", "USD", 34.5678, "Hariç", 5, false,
         {{1, 250, 20}, {3, 33.3, 10}, {2, 12.115, 20}}},
        {"USD with VAT, line discounts, a cash share", "USD", 32.1234, "Dahil", 0, false,
         {{7, 13.37, 20, 12.5, 40}, {1, 99.99, 10}, {2.5, 18.45, 1, 0, 0}}},
        {"EUR, line discounts, fully cash", "EUR", 36.9876, "Hariç", 0, false,
         {{4, 21.07, 20, 7.5}, {11, 3.33, 10, 2.5}, {1, 1234.56, 20}}},
        {"EUR with VAT, footer discount, an account kept in EUR", "EUR", 35.1234, "Dahil", 3, true,
         {{3, 17.77, 20, 0, 50}, {5, 9.99, 10}, {1, 450.05, 20, 5}}},
        {"TL, two rates, footer discount", {}, 0, "Hariç", 5, false, {{1, 250, 20}, {3, 33.3, 10}, {2, 12.115, 20}}},
        {"TL with VAT, discounts, a cash share", {}, 0, "Dahil", 2.5, false,
         {{7, 13.37, 20, 12.5, 40}, {1, 99.99, 10}, {2.5, 18.45, 1, 0, 0}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString title = QStringLiteral("Müşteri %1").arg(++n);
        const double account = addAccount(title);
        const double fatno = type(c, account);
        const Model m = modelOf(c);
        const bool foreign = !c.currency.isEmpty();

        // The books: every figure to the kuruş, none with residue.
        ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
        const db::Table& h = data().fatura();
        const auto kurus = [&h](const char* field) {
            const double v = h.fieldByName(QLatin1String(field)).asFloat();
            EXPECT_EQ(v, double(r(v)) / 100.0) << field << " holds " << QString::number(v, 'g', 17).toStdString();
            return r(v);
        };
        EXPECT_EQ(kurus("KPB_GENTOP"), m.total);
        EXPECT_EQ(kurus("KPB_KDVTUTAR"), m.vat);
        EXPECT_EQ(kurus("NUMBER5"), c.vatMode == QStringLiteral("Dahil") ? m.total : m.net);
        EXPECT_EQ(kurus("NAKITYUZDE_TOPLAM"), m.cash);
        EXPECT_EQ(kurus("NAKITYUZDE_DISI_TOPLAM"), m.total - m.cash);
        if (foreign) {
            EXPECT_EQ(kurus("DVZ_GENTOP"), m.foreignTotal);
            EXPECT_EQ(kurus("DVZ_KDVTUTAR"), m.foreignVat);
        }
        // Each rate's VAT adds up to the VAT.
        qint64 buckets = 0;
        for (const char* bucket : {"NUMBER1", "NUMBER2", "NUMBER3", "KDV_TUTARI_4", "KDV_TUTARI_5", "KDV_TUTARI_6"})
            buckets += kurus(bucket);
        EXPECT_EQ(buckets, m.vat);

        // The account movement: charged the total, in the account's currency.
        EXPECT_EQ(r(scalar("SELECT KPB_TUTAR FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND ISLENDIGI_YER = 'F'",
                           {fatno})),
                  m.total);
        if (c.accountInCurrency)
            EXPECT_EQ(r(scalar("SELECT DOVIZ_TUTAR FROM c_hrkt WHERE FATURAYSA_AUTO_FATNO = ? AND ISLENDIGI_YER = 'F'",
                               {fatno})),
                      m.foreignTotal);

        // The e-invoice's figures: in the document's currency, and at its rate the books' total.
        const edocs::DocumentAmounts file = edocs::computeDocumentAmounts(
            edocs::readEInvoiceAmountRecords(database(), fatno), QStringLiteral("TRY"));
        EXPECT_EQ(file.payable, foreign ? m.foreignTotal : m.total);
        EXPECT_EQ(file.taxTotal, foreign ? m.foreignVat : m.vat);
        if (foreign) {
            EXPECT_EQ(r(double(file.payable) / 100.0 * file.exchangeRate), m.total);
            EXPECT_EQ(r(double(file.taxTotal) / 100.0 * file.exchangeRate), m.vat);
        }

        // The print: its lira lines are the books' figures.
        ASSERT_TRUE(designs::printDocument(data(), designs::kInvoice, designs::DocumentOutput::Pdf, true, nullptr,
                                           services));
        const testsupport::ToolResult text =
            testsupport::pdfText(QDir(pdfDir.path()).filePath(QStringLiteral("fatura_") + title + QStringLiteral(".pdf")));
        ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
        const QString pdf = QString::fromUtf8(text.out);
        const db::Field& shown = h.fieldByName("KPB_GENTOP");
        for (const qint64 figure : {m.total, m.vat})
            EXPECT_TRUE(pdf.contains(shown.displayTextOf(double(figure) / 100.0)))
                << shown.displayTextOf(double(figure) / 100.0).toStdString() << "\n" << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(h.fieldByName("YAZIYLA_GENTOP").asString()));
    }
    // Nothing the saves wrote keeps a float's residue.
    const QStringList residue = testsupport::moneyResidue(database(), testsupport::invoiceMoneyColumns());
    EXPECT_TRUE(residue.isEmpty()) << residue.join(QLatin1Char('\n')).toStdString();
}

// An amount under one lira is said in kuruş alone, on the invoice and on its print; a dollar
// invoice's lira total reads with both parts.
TEST_F(CurrencyFigures, TheAmountInWordsReadsAsATurkishReaderExpectsOnThePrint)
{
    addRate("USD", QDate(2026, 3, 1), QTime(9, 0), 34, 34);
    const struct {
        Case invoice;
        const char* says;
    } cases[] = {
        {{"", {}, 0, "Hariç", 0, false, {{1, 0.42, 20}}}, "#ELLİ Kr#"},
        {{"", {}, 0, "Dahil", 0, false, {{3, 0.33, 20}}}, "#DOKSANDOKUZ Kr#"},
        {{"", "USD", 34.5678, "Hariç", 0, false, {{1, 0.5, 20}}}, "#YİRMİ TL YETMİŞDÖRT Kr#"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        const QString title = QStringLiteral("Küçük Tutar %1").arg(++n);
        const double fatno = type(c.invoice, addAccount(title));
        ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
        EXPECT_EQ(data().fatura().fieldByName("YAZIYLA_GENTOP").asString(), QString::fromUtf8(c.says));
        ASSERT_TRUE(designs::printDocument(data(), designs::kInvoice, designs::DocumentOutput::Pdf, true, nullptr,
                                           services));
        const testsupport::ToolResult text =
            testsupport::pdfText(QDir(pdfDir.path()).filePath(QStringLiteral("fatura_") + title + QStringLiteral(".pdf")));
        ASSERT_TRUE(text.ok()) << text.describe(QStringLiteral("pdftotext")).toStdString();
        EXPECT_TRUE(QString::fromUtf8(text.out).contains(QString::fromUtf8(c.says))) << text.out.toStdString();
    }
}

// The issue's own figures, stated once more as they read.
TEST_F(CurrencyFigures, TheDollarInvoiceBooksItsDollarsAtItsRate)
{
    addRate("USD", QDate(2026, 3, 1), QTime(9, 0), 34, 34);
    const Case c{"", "USD", 34.5678, "Hariç", 5, false, {{1, 299.89, 20}, {4, 16.87, 10}}};
    const double fatno = type(c, addAccount("Dolar Müşterisi"));
    ASSERT_TRUE(data().fatura().locate("AUTO_FATNO", {fatno}));
    const db::Table& h = data().fatura();
    EXPECT_EQ(h.fieldByName("DVZ_GENTOP").asFloat(), 412.39);
    EXPECT_EQ(h.fieldByName("DVZ_KDVTUTAR").asFloat(), 63.39);
    EXPECT_EQ(h.fieldByName("KPB_GENTOP").asFloat(), 14255.42);
    EXPECT_EQ(h.fieldByName("KPB_KDVTUTAR").asFloat(), 2191.25);
    EXPECT_EQ(h.fieldByName("NUMBER5").asFloat(), 12064.17);
}

} // namespace
} // namespace kvtest
