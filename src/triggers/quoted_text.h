#pragma once
// The trigger code quotes a script's texts with the level's helpers.

#include "foundation/util/quoted_text.h"
