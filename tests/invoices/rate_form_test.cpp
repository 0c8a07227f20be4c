// The rate form of the invoice being edited: which rate boxes the company's rate choice shows, and
// the rates it takes for the invoice's moment or for now.

#include <QDateTime>
#include <QPushButton>
#include <gtest/gtest.h>

#include "../support/screen_test_support.h"
#include "invoice_fixture.h"
#include "invoices/forms/f_kur_U.h"
#include "invoices/invoice_editor.h"
#include "invoices/invoice_flags.h"
#include "ui/db_line_edit.h"

namespace kvtest {
namespace {

using platform::FlagGuard;

TEST_F(InvoiceTest, TheRateBoxesFollowTheCompanysRateChoice)
{
    struct Case {
        const char* choice;
        bool buying;
        bool selling;
    };
    for (const Case& c : {Case{"SATIS", false, true}, Case{"ALIS", true, false}, Case{"", true, true}}) {
        setCompany("FATURADA_DOVIZ_KURU", QString::fromLatin1(c.choice));
        invoices::Tf_kur_F form(data(), {});
        showActive(form);
        EXPECT_EQ(form.buyingEdit()->isVisible(), c.buying) << c.choice;
        EXPECT_EQ(form.sellingEdit()->isVisible(), c.selling) << c.choice;
        form.close();
    }
}

TEST_F(InvoiceTest, TheRateFormTakesTheRatesOfTheInvoicesMomentOrOfNow)
{
    // Both rates kept apart (under "SATIS" or "ALIS" the header keeps them equal to the chosen one).
    setCompany("FATURADA_DOVIZ_KURU", QString());
    const QDate lastMonth = QDate::currentDate().addMonths(-1);
    addRate("USD", lastMonth, QTime(9, 0), 30, 31);
    addRate("USD", QDate::currentDate(), QTime(0, 0), 40, 41);
    kvtest::InvoiceScreenShown salesScreen{invoices::Side::Sales};
    invoices::InvoiceEditor editor(data());
    ASSERT_TRUE(editor.startNew());
    db::Table& header = data().f_tmp();
    header.fieldByName("DVZ_SMG").setAsString("USD");
    header.fieldByName("FAT_TAR").setAsDate(lastMonth);
    header.fieldByName("FAT_SAAT").setAsTime(QTime(12, 0));

    invoices::Tf_kur_F form(data(), {});
    form.takeRates(true);
    EXPECT_EQ(header.fieldByName("ALIS_KURU").asFloat(), 30);
    EXPECT_EQ(header.fieldByName("SATIS_KURU").asFloat(), 31);
    form.takeRates(false);
    EXPECT_EQ(header.fieldByName("ALIS_KURU").asFloat(), 40);
    EXPECT_EQ(header.fieldByName("SATIS_KURU").asFloat(), 41);
    editor.cancel();
}

// The header's rate window: "&Yeni Kur Girişi", "Kur &Aktar", "?" (hint "Bilgi..") and "Çıkış" on one
// row in that order, the navigator under them.
TEST_F(InvoiceTest, TheRateFormKeepsItsButtonsOnOneRowAboveTheNavigator)
{
    invoices::Tf_kur_F form(data(), {});
    showActive(form);
    const char* order[] = {"Button_yeni_kur", "Button_kur_aktar", "Button_bilgi", "Button_cikis"};
    QPoint last(-1, -1);
    for (const char* name : order) {
        QPushButton* b = form.button(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        const QPoint at = b->mapTo(&form, QPoint());
        if (last.x() >= 0) {
            EXPECT_EQ(at.y(), last.y()) << name;
            EXPECT_GT(at.x(), last.x()) << name;
        }
        last = at;
    }
    EXPECT_EQ(form.button("Button_bilgi")->text(), QStringLiteral("?"));
    EXPECT_EQ(form.button("Button_bilgi")->toolTip(), QStringLiteral("Bilgi.."));
    auto* navigator = form.findChild<QWidget*>("DBNavigator1");
    ASSERT_NE(navigator, nullptr);
    EXPECT_GT(navigator->mapTo(&form, QPoint()).y(), last.y());
    form.close();
}

} // namespace
} // namespace kvtest
