#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>

#include "../support/program_folder_fixture.h"
#include "app/program/program.h"
#include "core/data/data_modules.h"
#include "core/forms/Menu_U.h"
#include "core/forms/menu_structure.h"
#include "core/startup/globals.h"
#include "core/startup/startup.h"
#include "db/database.h"
#include "db/query.h"
#include "maintenance/backup/disk_fullness.h"
#include "platform/app_state.h"
#include "platform/file_opener.h"
#include "ui/messages.h"

// Every enabled entry of the main menu run once in the program started through its composition,
// offscreen: each screen it opens is recorded and closed as soon as it shows, every message box is
// recorded and answered No (or Ok), every address the desktop would open is recorded. An entry fails when it crashes, raises (the error box of the application-wide
// handler), does nothing at all, opens a screen without a title, leaves a program-wide flag on or
// closes the program.

namespace {

struct Seen {
    QStringList screens;   // class: title
    QStringList untitled;  // screens without a title
    QStringList messages;  // title: text
    QStringList errors;    // error boxes
    QStringList addresses;
    QStringList mainFormParts;  // parts of the main form shown or hidden (its panels)
    QStringList refusedToClose;
    bool any() const
    {
        return !screens.isEmpty() || !messages.isEmpty() || !addresses.isEmpty() || !mainFormParts.isEmpty();
    }
};

// Answers every box as a user who leaves without changing anything: No where the box offers it
// (do not save, do not go on), otherwise Ok; an input box is cancelled.
class LeavingMessages : public ui::Messages {
public:
    ui::Answer show(const ui::Message& message) override
    {
        shown.push_back(message);
        return message.buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer::No;
    }
    std::optional<QString> input(const ui::InputRequest& request) override
    {
        asked.push_back(request);
        return std::nullopt;
    }
    std::vector<ui::Message> shown;
    std::vector<ui::InputRequest> asked;
};

class RecordingOpener : public platform::FileOpener {
public:
    explicit RecordingOpener(Seen*& seen) : seen_(seen) {}
    bool open(const QUrl& url) override
    {
        if (seen_)
            seen_->addresses << url.toString();
        return true;
    }

private:
    Seen*& seen_;
};

// Closes whatever modal screen is on top, the innermost first, and notes it once.
class ScreenCloser : public QObject {
public:
    explicit ScreenCloser(Seen*& seen) : seen_(seen)
    {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &ScreenCloser::closeTop);
        timer_.start();
    }

private:
    void closeTop()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !seen_)
            return;
        if (modal != last_) {
            last_ = modal;
            attempts_ = 0;
            const QString type = QString::fromLatin1(modal->metaObject()->className());
            seen_->screens << type + QStringLiteral(": ") + modal->windowTitle();
            if (modal->windowTitle().trimmed().isEmpty())
                seen_->untitled << type;
        }
        if (++attempts_ > 50) {
            // A screen that keeps refusing to close: noted, then ended without its close protocol.
            seen_->refusedToClose << QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->hide();
            return;
        }
        if (qEnvironmentVariableIsSet("KV_WALK_DEBUG"))
            std::cerr << "closing " << modal->metaObject()->className() << " " << attempts_ << "\n";
        modal->close();
    }

    Seen*& seen_;
    QTimer timer_;
    QPointer<QWidget> last_;
    int attempts_ = 0;
};

class RoomyDisks : public ::testing::Environment {
public:
    void SetUp() override
    {
        meter_ = std::make_unique<maintenance::ScopedDriveMeter>([](const QString&) {
            return std::optional<maintenance::DriveSpace>(maintenance::DriveSpace{QStringLiteral("/"), 100LL << 30, 50LL << 30});
        });
    }
    void TearDown() override { meter_.reset(); }

private:
    std::unique_ptr<maintenance::ScopedDriveMeter> meter_;
};
[[maybe_unused]] ::testing::Environment* const roomyDisks = ::testing::AddGlobalTestEnvironment(new RoomyDisks);

void settingsSaved(const kvtest::ProgramFolderFixture& folder)
{
    db::Database company = folder.companyDatabase();
    db::Query(company, QStringLiteral("DELETE FROM i_ayar")).exec();
    db::Query insert(company, QStringLiteral("INSERT INTO i_ayar (KPBSIMGE, ALPHA5) VALUES (?, ?)"));
    insert.addBindValue(QStringLiteral("TL"));
    insert.addBindValue(QStringLiteral("Kuruş"));
    insert.exec();
}

// The named parts of the main form's picture area that are shown (its panels).
QSet<QString> shownParts(const QMainWindow& form)
{
    QSet<QString> shown;
    for (const QWidget* part : form.centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part->isVisible() && !part->objectName().isEmpty())
            shown.insert(part->objectName());
    return shown;
}

// The flags that are on, but for the stock finder's note that it has been shown once.
std::vector<std::string> flagsOn()
{
    std::vector<std::string> on = platform::appState().flagsOn();
    std::erase(on, std::string("stok_bul_gosterildi"));
    return on;
}

QString joined(const QStringList& list)
{
    return list.join(QStringLiteral(" | "));
}

} // namespace

TEST(MenuWalk, EveryEnabledEntryOpensATitledScreenOrAnswersAndLeavesNothingBehind)
{
    kvtest::ProgramFolderFixture folder;
    settingsSaved(folder);
    Seen* current = nullptr;
    LeavingMessages boxes;
    ui::MessagesInstaller installBoxes(boxes);
    RecordingOpener opener(current);
    platform::ScopedFileOpener installOpener(opener);

    app::Program program(folder.programFolder());
    Tmenu_F& menu = program.mainForm();
    ASSERT_EQ(menu.runStartup(), core::ShowEnd::Completed);
    menu.show();
    ScreenCloser closer(current);

    // The entries that start with a choice of account, stock or currency meet the empty company:
    // their message, then the card to make the first one.
    const QHash<QString, std::pair<QString, QString>> emptyFirst = {
        {"CariBakiyesi1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"AyrntlHesapExtresi1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"ahsilatYap1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"demeYap1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"YeniCariHareket1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"EskiCariHareketleri1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"YeniKasaHareketi1", {"Bilgi: Hiç Cari Kaydınız Yok!", "Tc_kart_F"}},
        {"StokHrktKayd1", {"Bilgi: Hiç Stok Kaydınız Yok!", "Ts_kart_F"}},
        {"EskiStokHareketleri1", {"Bilgi: Hiç Stok Kaydınız Yok!", "Ts_kart_F"}},
        {"YeniKurGirii1", {"Bilgi: Hiç Döviz Kaydınız Yok!", "Td_brm_F"}},
    };
    int ran = 0;
    for (const core::MenuItemDef& def : core::mainMenuItems()) {
        const QString item = QString::fromLatin1(def.name);
        QAction* action = menu.action(item);
        ASSERT_NE(action, nullptr) << def.name;
        if (def.hidden || !action->isEnabled())
            continue;
        SCOPED_TRACE(def.path);
        const std::vector<std::string> flagsBefore = flagsOn();
        const QSet<QString> partsBefore = shownParts(menu);
        Seen seen;
        const std::size_t shownBefore = boxes.shown.size();
        const std::size_t askedBefore = boxes.asked.size();
        current = &seen;
        try {
            action->trigger();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "raised: " << e.what();
        }
        QApplication::processEvents();
        current = nullptr;
        ++ran;
        const QSet<QString> partsAfter = shownParts(menu);
        seen.mainFormParts = QStringList((partsAfter - partsBefore).values()) + QStringList((partsBefore - partsAfter).values());
        for (std::size_t i = shownBefore; i < boxes.shown.size(); ++i) {
            const ui::Message& m = boxes.shown[i];
            seen.messages << m.title + QStringLiteral(": ") + m.text.left(70);
            if (m.icon == ui::Icon::Error)
                seen.errors << m.title + QStringLiteral(": ") + m.text;
        }
        for (std::size_t i = askedBefore; i < boxes.asked.size(); ++i)
            seen.messages << QStringLiteral("input: ") + boxes.asked[i].title;
        const std::string summary = "screens [" + joined(seen.screens).toStdString() + "] messages ["
            + joined(seen.messages).toStdString() + "] addresses [" + joined(seen.addresses).toStdString() + "]";
        if (qEnvironmentVariableIsSet("KV_WALK_DEBUG"))
            std::cerr << def.name << " => " << summary << " main form [" << joined(seen.mainFormParts).toStdString() << "]\n";

        EXPECT_TRUE(seen.any()) << "enabled but does nothing";
        if (const auto first = emptyFirst.constFind(item); first != emptyFirst.constEnd()) {
            EXPECT_TRUE(!seen.messages.isEmpty() && seen.messages.first().startsWith(first->first)) << summary;
            EXPECT_TRUE(!seen.screens.isEmpty() && seen.screens.first().startsWith(first->second)) << summary;
        }
        EXPECT_TRUE(seen.errors.isEmpty()) << joined(seen.errors).toStdString() << "\n" << summary;
        EXPECT_TRUE(seen.untitled.isEmpty()) << "without a title: " << joined(seen.untitled).toStdString();
        EXPECT_TRUE(seen.refusedToClose.isEmpty()) << joined(seen.refusedToClose).toStdString();
        EXPECT_EQ(flagsOn(), flagsBefore) << "a flag left on; " << summary;
        ASSERT_TRUE(menu.isVisible()) << "the program closed";
        ASSERT_TRUE(core::Data().cari().isActive()) << "the company's tables were closed";
    }
    EXPECT_GT(ran, 60);
}
