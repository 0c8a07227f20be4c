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
#include "designs/forms/fd_yazici_U.h"
#include "designs/forms/p_ayar_U.h"
#include "program_start.h"
#include "ui/designer_window.h"

// Ayarlar > "Yazıcı Ayarları": each button opens its designer through the designer's menu item,
// and that designer shows its printer dialog once it is up; the same designer opened from its own
// menu item, before or after, does not.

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

class DesignerOpenings : public ::testing::Test {
protected:
    void SetUp() override
    {
        kvtest::settingsSaved(folder);
        program = std::make_unique<app::Program>(folder.programFolder());
        ASSERT_EQ(program->mainForm().runStartup(), core::ShowEnd::Completed);
        kvtest::automaticBackupEnded();
    }

    template <class T> void whenShown(std::function<void(T&)> drive) { kvtest::whenShown<T>(std::move(drive), driven); }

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

    kvtest::ProgramFolderFixture folder;
    kvtest::ScriptedMessagesScope boxes;
    std::unique_ptr<app::Program> program;
    int driven = 0;
};

TEST_F(DesignerOpenings, ThePrinterSettingsOpenTheDesignerWithItsPrinterDialogItsMenuItemWithout)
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

} // namespace
