#pragma once
// The full-screen fades, timed in real time so they run at the same speed whatever the game's time scale.
// To covered: the image comes on at alpha 0 and its alpha follows elapsed / duration each frame; once the
// duration has passed the action runs (alpha is not set again). To uncovered: from alpha 1 down, and at the
// end the image goes off before the action runs.

#include "engine/ref.h"
#include "engine/sequence.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/graphic.h"

namespace freerun::ui {

engine::Sequence FadeInSequence(engine::Ref<uikit::Image> image, float duration, Action action);
engine::Sequence FadeOutSequence(engine::Ref<uikit::Image> image, float duration, Action action);

}  // namespace freerun::ui
