/*
 * Looks up the current library on each call; the static empty table keeps the returned reference
 * valid without one.
 */
#include "character/animation/animations.h"

#include "character/animation/animation_library.h"

namespace freerun {

const MoveTable& Animations::Animation() {
  static const MoveTable kNone;
  const AnimationLibrary* library = AnimationLibrary::Current();
  return library ? library->Moves() : kNone;
}

}  // namespace freerun
