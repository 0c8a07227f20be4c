#pragma once
#include "upper/api.h"
#include "lower/fine.h"
