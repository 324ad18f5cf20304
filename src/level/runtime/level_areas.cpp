/*
 * Tracks the newest LevelAreas in one file-level pointer, which the static accessors read.
 */
#include "level/runtime/level_areas.h"

namespace freerun {

namespace {
LevelAreas* live = nullptr;
}  // namespace

LevelAreas::LevelAreas(AreaLevel* level) : level_(level) { live = this; }

LevelAreas::~LevelAreas() {
  // Destroying an older instance must not unhook a newer one.
  if (live == this) live = nullptr;
}

LevelAreas* LevelAreas::Live() { return live; }

AreaLevel* LevelAreas::Level() { return live ? live->level_ : nullptr; }

void LevelAreas::Clear() {
  trickCurrent = nullptr;
  tutorialCurrent = nullptr;
  activeArrest = nullptr;
}

}  // namespace freerun
