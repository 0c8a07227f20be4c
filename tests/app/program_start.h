#pragma once

// What the tests that start the whole program need of the company before the start.
// This file's unit also makes the disks roomy for every test of the program: the automatic backup
// at the first activation measures them, and no test may depend on how full the machine's disk is.

#include <gtest/gtest.h>
#include <functional>
#include <memory>

#include "../support/program_folder_fixture.h"
#include "../support/screen_test_support.h"
#include "../support/scripted_messages_scope.h"
#include "app/program/program.h"

namespace kvtest {

// A company whose settings were saved once (own currency and its fraction named), so the start-up
// does not open the settings in first-setup mode.
void settingsSaved(const ProgramFolderFixture& folder);

// Runs the events until the automatic backup that the start-up offered (beside the main form) has
// ended and its window is gone (at most a minute).
void automaticBackupEnded();

// The program started through its composition on such a company, idle once the day's automatic
// backup has ended: a test drives the screens its menu opens (`whenShown`, counted in `driven`).
class StartedProgram : public ::testing::Test {
protected:
    void SetUp() override;

    template <class T> void whenShown(std::function<void(T&)> drive) { kvtest::whenShown<T>(std::move(drive), driven); }

    ProgramFolderFixture folder;
    ScriptedMessagesScope boxes;
    std::unique_ptr<app::Program> program;
    int driven = 0;
};

} // namespace kvtest
