#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "../support/program_folder_fixture.h"
#include "../support/screen_test_support.h"
#include "../support/scripted_messages_scope.h"
#include "app/program/program.h"
#include "core/forms/Menu_U.h"
#include "core/forms/i_ayar_U.h"
#include "core/forms/ia_fd1_U.h"
#include "core/forms/ia_fd2_U.h"
#include "designs/forms/fd_yazici_U.h"
#include "designs/forms/p_ayar_U.h"
#include "program_start.h"
#include "ui/designer_window.h"

// What a screen asks of the screen it opens through a menu item goes as the item's request and
// holds for that one opening: Ayarlar > "Yazıcı Ayarları" opens each designer with its printer
// dialog, an invoice screen's settings menu opens "İşyeri Ayarları" on the invoices' page with the
// defaults or the special settings on top; the same items run from the menu do neither.

namespace {

// Counts and closes every printer dialog that comes up while it lives.
class PrinterDialogWatch {
public:
    PrinterDialogWatch()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<designs::Tfd_yazici_F*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible()) {
                ++shown;
                dialog->done(0);
            }
        });
        timer_.start();
    }
    int shown = 0;

private:
    QTimer timer_;
};

class RequestedOpenings : public kvtest::StartedProgram {
protected:

    // The designer a menu item opens, shown and closed; the printer dialogs it showed meanwhile.
    int dialogsOfMenuItem(const char* item)
    {
        PrinterDialogWatch watch;
        const int before = driven;
        whenShown<ui::DesignerWindow>([](ui::DesignerWindow&) { QCoreApplication::processEvents(); });
        program->mainForm().runItem(QLatin1String(item));
        EXPECT_EQ(driven, before + 1) << item;
        return watch.shown;
    }
};

TEST_F(RequestedOpenings, ThePrinterSettingsOpenTheDesignerWithItsPrinterDialogItsMenuItemWithout)
{
    const struct {
        int button; // in the printer settings' order of kinds
        const char* item;
        // The invoice's design prints through its layout file: the printer dialog's close offers
        // to write the design into it again.
        bool layoutFile;
    } cases[] = {{0, "FaturaDizayn2", true}, {3, "MakbuzDizayn1", false}, {6, "rnRafEtiketDizayn1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(dialogsOfMenuItem(c.item), 0) << "a plain opening";

        if (c.layoutFile)
            boxes->expectMessage(ui::Answer::No, {.title = QStringLiteral("Onayla")});
        PrinterDialogWatch watch;
        const int before = driven;
        whenShown<designs::Tp_ayar_F>([&](designs::Tp_ayar_F& settings) {
            whenShown<ui::DesignerWindow>([](ui::DesignerWindow&) { QCoreApplication::processEvents(); });
            QTest::mouseClick(settings.designerButtons()[c.button], Qt::LeftButton);
        });
        program->mainForm().runItem(QStringLiteral("YaziciAyarlari1"));
        QTRY_COMPARE(driven, before + 2);
        QTRY_COMPARE(watch.shown, 1);

        EXPECT_EQ(dialogsOfMenuItem(c.item), 0) << "the printer settings' request ended with its designer";
    }
}

// The company settings opened for an invoice screen's "Fatura Default Ayarları" / "Fatura Özel
// Ayarları": the invoices' page, and that settings screen shown on top once they are up.
TEST_F(RequestedOpenings, TheCompanySettingsOpenOnTheInvoicesPageWithTheScreenAnInvoiceScreenAsks)
{
    using core::InvoiceSettingsPage;
    struct Seen {
        int tab = -1;
        bool defaults = false;
        bool special = false;
    };
    const auto open = [&](InvoiceSettingsPage page, Seen& seen) {
        const int before = driven;
        // The screen asked for comes up on top of the settings as soon as they show.
        if (page == InvoiceSettingsPage::Defaults)
            whenShown<Tia_fd1_F>([&](Tia_fd1_F&) { seen.defaults = true; });
        if (page == InvoiceSettingsPage::Special)
            whenShown<Tia_fd2_F>([&](Tia_fd2_F&) { seen.special = true; });
        whenShown<Ti_ayar_F>([&](Ti_ayar_F& settings) { seen.tab = settings.tabs()->currentIndex(); });
        program->mainForm().runItem(QStringLiteral("IsyeriAyarlari1"), {.invoiceSettings = page});
        QTRY_COMPARE(driven, before + (page == InvoiceSettingsPage::None ? 1 : 2));
    };
    Seen plain, defaults, special, after;
    open(InvoiceSettingsPage::None, plain);
    EXPECT_EQ(plain.tab, Ti_ayar_F::StockTab);
    open(InvoiceSettingsPage::Defaults, defaults);
    EXPECT_EQ(defaults.tab, Ti_ayar_F::InvoicesTab);
    EXPECT_TRUE(defaults.defaults);
    open(InvoiceSettingsPage::Special, special);
    EXPECT_EQ(special.tab, Ti_ayar_F::InvoicesTab);
    EXPECT_TRUE(special.special);
    open(InvoiceSettingsPage::None, after);
    EXPECT_EQ(after.tab, Ti_ayar_F::StockTab) << "the request ended with its opening";
    EXPECT_FALSE(after.defaults || after.special);
}

} // namespace
