// Not in any library's folders: not checked.
#include "upper/api.h"
