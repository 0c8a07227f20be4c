#pragma once

// What the tests that start the whole program need of the company before the start.
// This file's unit also makes the disks roomy for every test of the program: the automatic backup
// at the first activation measures them, and no test may depend on how full the machine's disk is.

#include <gtest/gtest.h>

#include "../support/program_folder_fixture.h"
#include "../support/screen_test_support.h"

namespace kvtest {

// A company whose settings were saved once (own currency and its fraction named), so the start-up
// does not open the settings in first-setup mode.
void settingsSaved(const ProgramFolderFixture& folder);

// Runs the events until the automatic backup that the start-up offered (beside the main form) has
// ended and its window is gone (at most a minute).
void automaticBackupEnded();

} // namespace kvtest
