#pragma once
#include "lower/fine.h"
