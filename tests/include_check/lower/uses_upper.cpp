#include "lower/fine.h"
  #  include "upper/api.h"
