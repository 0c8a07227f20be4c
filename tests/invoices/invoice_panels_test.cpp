// The invoice screens' e-document panels and pop-ups: the e-account, internet-sale and address
// panels by entry type, the footer-discount base flipped from its pop-up, the question about
// currency pricing without any currency, and the quick barcode panel that stays where it is dragged.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <functional>
#include <memory>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "../support/screen_test_support.h"
#include "db/query.h"
#include "db/table.h"
#include "invoice_fixture.h"
#include "invoices/buffer_rules.h"
#include "invoices/forms/F_als_U.h"
#include "invoices/forms/F_sts_U.h"
#include "invoices/invoice_flags.h"
#include "ui/layout_store.h"

namespace kvtest {
namespace {

void setEntryType(core::TData& data, invoices::InvoiceScreen& screen, const QString& type)
{
    invoices::editHeaderBuffer(data);
    screen.editor().header().fieldByName("GIRIS_TURU").setAsString(type);
}

TEST_F(InvoiceTest, TheEDocumentPanelsFollowTheEntryType)
{
    struct Case {
        bool sales;
        const char* type;
        bool eAccount;
        bool internet; // shown on the special header
        bool internetFolded;
        bool informs; // the internet-sale note when chosen
    };
    const Case cases[] = {
        {true, "Fatura", false, false, false, false},
        {true, "E - Arşiv", true, false, false, false},
        {true, "E - Fatura İnt. Satışı", true, true, false, true},
        {false, "Fatura", false, false, true, false},
        {false, "E - Fatura", true, true, true, false},
        {false, "E - Arşiv İnt.", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sales << " " << c.type);
        std::unique_ptr<invoices::InvoiceScreen> screen;
        if (c.sales)
            screen = std::make_unique<invoices::TF_sts_F>(data());
        else
            screen = std::make_unique<invoices::TF_als_F>(data());
        showActive(*screen);
        ASSERT_TRUE(screen->editor().isEditing());
        setEntryType(data(), *screen, QString::fromUtf8(c.type));
        if (c.informs)
            boxes->expectMessage(ui::Answer::Ok,
                                 {.title = c.sales ? QStringLiteral("İnternet Satış Bilgileri")
                                                   : QStringLiteral("İnternet Alış Bilgileri - Sadece Bilgi Amaçlı")});
        screen->entryTypeChanged(QString::fromUtf8(c.type));
        EXPECT_EQ(screen->eAccountPanelShown(), c.eAccount);
        EXPECT_EQ(screen->headerShowsGeneral(), !c.informs) << "the note opens the special header";
        if (screen->headerShowsGeneral())
            screen->toggleHeaderPanels();
        EXPECT_EQ(screen->internetSalePanel()->isVisible(), c.internet);
        if (c.internet) {
            EXPECT_EQ(screen->internetPanelFolded(), c.internetFolded);
        }
        screen->editor().cancel();
        screen->close();
    }
}

// Typed into the box rather than picked, the entry type moves the e-document panel when the
// typing ends, back and forth.
TEST_F(InvoiceTest, ATypedEntryTypeMovesTheEDocumentPanelAsAPickDoes)
{
    invoices::TF_sts_F screen(data());
    showActive(screen);
    ASSERT_TRUE(screen.editor().isEditing());
    auto* entry = screen.findChild<QComboBox*>(QStringLiteral("DBComboBox_turu"));
    ASSERT_TRUE(entry && entry->lineEdit());
    // (Types without Turkish letters: the test keyboard has none.)
    for (const auto& [type, eAccount] : {std::pair{"E - Fatura", true}, std::pair{"Fatura", false},
                                         std::pair{"E - Fatura", true}, std::pair{"Fatura", false}}) {
        SCOPED_TRACE(type);
        entry->setFocus();
        entry->lineEdit()->selectAll();
        QTest::keyClicks(entry->lineEdit(), QString::fromUtf8(type));
        // Leaving the box ends the typing.
        QTest::keyClick(entry->lineEdit(), Qt::Key_Tab);
        if (entry->hasFocus())
            entry->nextInFocusChain()->setFocus(Qt::TabFocusReason);
        ASSERT_FALSE(entry->hasFocus());
        EXPECT_EQ(screen.editor().header().fieldByName("GIRIS_TURU").asString(), QString::fromUtf8(type));
        EXPECT_EQ(screen.eAccountPanelShown(), eAccount);
    }
    screen.editor().cancel();
    screen.close();
}

TEST_F(InvoiceTest, TheAddressDetailsOpenOverTheHeaderAndClose)
{
    invoices::TF_sts_F screen(data());
    showActive(screen);
    setEntryType(data(), screen, "E - Fatura");
    screen.entryTypeChanged("E - Fatura");
    screen.findChild<QPushButton*>("Button_adres_detay")->click();
    ASSERT_TRUE(screen.addressPanel()->isVisible());
    EXPECT_EQ(screen.addressPanel()->pos(), QPoint(32, 37));
    screen.findChild<QPushButton*>("Button_adres_kapat")->click();
    EXPECT_FALSE(screen.addressPanel()->isVisible());
    EXPECT_EQ(screen.findChild<QPushButton*>("Image_E_Fatura_Kullanicisi_Mi")->isEnabled(), false)
        << "the e-invoice user query waits for the e-document service";
    screen.editor().cancel();
    screen.close();
}

// The pop-up item flips the footer discount's base between the gross and the amount after the
// line discounts, and the footer follows.
TEST_F(InvoiceTest, TheFooterDiscountPopUpFlipsItsBase)
{
    Invoice sale;
    sale.kdvMode = "Hariç";
    sale.lines = {{.stokno = addCard("Vida"), .miktar = 1, .price = 100, .kdv = 0, .isk = 10}};
    saveInvoice(sale);
    noAutomaticNewInvoice(data());
    invoices::TF_sts_F screen(data());
    showActive(screen);
    ASSERT_TRUE(screen.editor().editCurrent());
    db::Table& header = data().f_tmp();
    invoices::editHeaderBuffer(data());
    header.fieldByName("LOGICAL1").setAsBoolean(false);
    header.fieldByName("FAT_ALTI_ISK").setAsBoolean(true);
    header.fieldByName("FAT_ALTI_ISK_YUZDE").setAsFloat(10);
    // A line typed again sums the footer from the lines.
    invoices::editCurrentLine(data());
    data().fh_tmp().fieldByName("MIKTAR").setAsFloat(1);
    data().fh_tmp().post();
    EXPECT_NEAR(header.fieldByName("KPB_FATALTIISK").asFloat(), 9, 1e-9);
    emit screen.footerDiscountMenu()->aboutToShow();
    EXPECT_FALSE(screen.footerDiscountMenu()->actions().front()->isChecked());
    screen.footerDiscountMenu()->actions().front()->trigger();
    EXPECT_TRUE(header.fieldByName("LOGICAL1").asBoolean());
    EXPECT_NEAR(header.fieldByName("KPB_FATALTIISK").asFloat(), 10, 1e-9);
    emit screen.footerDiscountMenu()->aboutToShow();
    EXPECT_TRUE(screen.footerDiscountMenu()->actions().front()->isChecked());
    screen.editor().cancel();
    screen.close();
}

// The sales screen's withholding rate takes digits and "," only: a dot, a slash, a per cent sign or
// a blank typed into it does nothing; the purchase screen's takes the rate's other forms.
TEST_F(InvoiceTest, TheSalesWithholdingRateTakesDigitsAndACommaOnly)
{
    noAutomaticNewInvoice(data());
    struct Case {
        const char* side;
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {"sales", QStringLiteral("5.0/% ,5"), QStringLiteral("50,5")},
        {"purchase", QStringLiteral("5/10"), QStringLiteral("5/10")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        std::unique_ptr<invoices::InvoiceScreen> screen;
        if (QLatin1String(c.side) == QLatin1String("sales"))
            screen = std::make_unique<invoices::TF_sts_F>(data());
        else
            screen = std::make_unique<invoices::TF_als_F>(data());
        showActive(*screen);
        auto* rate = qobject_cast<QLineEdit*>(screen->control(QStringLiteral("ALPHA6")));
        ASSERT_NE(rate, nullptr);
        rate->clear();
        for (const QChar ch : c.typed)
            QTest::keyClick(rate, ch.toLatin1());
        EXPECT_EQ(rate->text(), c.shown);
        screen->close();
    }
}

// Ticking currency pricing with no currency at all asks; whatever the answer the box is left
// unticked, and Yes opens the currency card.
TEST_F(InvoiceTest, CurrencyPricingWithoutAnyCurrencyAsks)
{
    db::Query wipe(database(), "DELETE FROM dvz_brm");
    wipe.exec();
    data().dvz_brm_2().refresh();
    int cards = 0;
    invoices::InvoiceScreen::Hooks hooks;
    hooks.currencyCard = [&cards] { ++cards; };
    invoices::TF_sts_F screen(data(), hooks);
    showActive(screen);
    QTest::qWait(5); // the first activation
    ASSERT_TRUE(screen.editor().isEditing());
    screen.toggleHeaderPanels();
    auto* box = screen.findChild<QCheckBox*>("DBCheckBox_Dvzfiyatlandirmasi");
    ASSERT_NE(box, nullptr);
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes, ui::Answer::Cancel}) {
        boxes->expectMessage(answer, {.title = "Uyarı"});
        box->click();
        EXPECT_FALSE(data().f_tmp().fieldByName("DVZ_FYTLNDRMS").asBoolean());
    }
    EXPECT_EQ(cards, 1);
    screen.editor().cancel();
    screen.close();
}

// The label of the status strip shows and hides the quick barcode panel (the purchase screen has
// no F12 for it).
TEST_F(InvoiceTest, TheBarcodeLabelTogglesTheQuickBarcodePanel)
{
    invoices::TF_als_F screen(data());
    showActive(screen);
    auto* label = screen.findChild<QLabel*>("Label_barkod_paneli");
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(screen.barcodePanel()->isVisible());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(screen.barcodePanel()->isVisible());
    EXPECT_EQ(label->text(), "Barkod Okuyucu (F12)");
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(screen.barcodePanel()->isVisible());
    EXPECT_EQ(label->text(), "X ");
    screen.editor().cancel();
    screen.close();
}

TEST_F(InvoiceTest, TheQuickBarcodePanelStaysWhereItIsDragged)
{
    // The place is stored per user: start without one and leave none behind.
    auto forget = [] {
        QSettings stored(ui::LayoutStore::filePath(), QSettings::IniFormat);
        stored.remove("F_sts_F");
        stored.sync();
    };
    forget();
    struct Forget {
        std::function<void()> run;
        ~Forget() { run(); }
    } atEnd{forget};
    invoices::TF_sts_F screen(data());
    showActive(screen);
    QWidget* panel = screen.barcodePanel();
    const QPoint start = panel->pos();
    const QPoint grip(5, 5);
    QTest::mousePress(panel, Qt::LeftButton, {}, grip);
    QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(-40, -30)),
                     panel->mapToGlobal(QPointF(grip + QPoint(-40, -30))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
    QTest::mouseRelease(panel, Qt::LeftButton, {}, grip + QPoint(-40, -30));
    EXPECT_EQ(panel->pos(), start + QPoint(-40, -30));
    screen.resize(screen.width() - 10, screen.height());
    QApplication::processEvents();
    EXPECT_EQ(panel->pos(), start + QPoint(-40, -30)) << "a resize leaves a placed panel alone";
    screen.editor().cancel();
    screen.close();
}

} // namespace
} // namespace kvtest
