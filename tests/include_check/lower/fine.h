#pragma once
// Its own folder and a folder no library owns.
#include "lower/other.h"
#include "outside/tool.h"
#include <vector>
