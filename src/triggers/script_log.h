#pragma once
// The lines a level's trigger scripts log share the level's log budget with the lines of its build
// (foundation/util/script_log.h).

#include "foundation/util/script_log.h"
