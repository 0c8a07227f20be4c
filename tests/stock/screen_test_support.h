#pragma once

#include "../support/screen_test_support.h"
