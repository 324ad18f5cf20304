#pragma once
// The one way into tweeny: Debian's headers use the fixed-width integer types without including
// <cstdint> themselves.

#include <cstdint>

#include <tweeny/tweeny.h>
