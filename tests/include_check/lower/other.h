#pragma once
// A commented include is no include: // #include "upper/api.h"
/* #include "upper/api.h" */
