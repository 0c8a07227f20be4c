#pragma once
#include "app/program/program.h"
