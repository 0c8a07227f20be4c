#pragma once

// What the tests that start the whole program need of the company before the start.
// This file's unit also makes the disks roomy for every test of the program: the automatic backup
// at the first activation measures them, and no test may depend on how full the machine's disk is.

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

#include "../support/program_folder_fixture.h"
#include "../support/screen_test_support.h"

namespace kvtest {

// A company whose settings were saved once (own currency and its fraction named), so the start-up
// does not open the settings in first-setup mode.
void settingsSaved(const ProgramFolderFixture& folder);

// Runs the events until the automatic backup that the start-up offered (beside the main form) has
// ended and its window is gone (at most a minute).
void automaticBackupEnded();

// Runs `drive` on the screen of type T once it is the active modal window and shown (looked for
// every few milliseconds, up to `tries` times: a screen the menu's router opens after another
// closed comes a moment later), counting it in `driven`; a screen `drive` leaves open is closed
// after it.
template <class T> void whenShown(std::function<void(T&)> drive, int& driven, int tries = 1000)
{
    QTimer::singleShot(5, [drive = std::move(drive), &driven, tries]() mutable {
        auto* screen = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!screen || !screen->isVisible()) {
            if (tries > 0)
                whenShown<T>(std::move(drive), driven, tries - 1);
            else
                ADD_FAILURE() << "screen not shown: " << T::staticMetaObject.className();
            return;
        }
        ++driven;
        showActive(*screen);
        drive(*screen);
        if (screen->isVisible())
            screen->done(0);
    });
}

} // namespace kvtest
