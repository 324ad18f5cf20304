/*
 * Changes an image's alpha over real time inside a coroutine that resumes each frame. Both public
 * sequences run the same loop with a different start, direction and ending. The image is looked up
 * again after each wait, so if it is gone the timing continues and the action still runs.
 */
#include "ui/framework/fade.h"

#include "engine/engine.h"
#include "engine/object.h"

namespace freerun::ui {

namespace {

double RealTime() { return engine::Engine::Current().Time().RealtimeSinceStartup(); }

// Runs one fade: alpha goes from `from` by `direction` * elapsed / duration each frame until the duration has
// passed.
engine::Sequence Fade(engine::Ref<uikit::Image> image, float duration, float from, float direction, bool hideAtEnd,
                      Action action) {
  const double start = RealTime();
  if (uikit::Image* i = image.Get()) {
    i->GetObject().SetActive(true);
    i->color.a = from;
  }
  while (true) {
    const double elapsed = RealTime() - start;
    // A duration of zero or below ends here, before the division.
    if (!(elapsed < duration)) break;
    // Fading out over 2 seconds, 0.5 seconds in: 1 - 0.25 = 0.75.
    if (uikit::Image* i = image.Get()) i->color.a = from + direction * static_cast<float>(elapsed / duration);
    co_await engine::NextFrame{};
  }
  if (hideAtEnd) {
    if (uikit::Image* i = image.Get()) i->GetObject().SetActive(false);
  }
  if (action) action();
}

}  // namespace

engine::Sequence FadeInSequence(engine::Ref<uikit::Image> image, float duration, Action action) {
  return Fade(std::move(image), duration, 0, 1, false, std::move(action));
}

engine::Sequence FadeOutSequence(engine::Ref<uikit::Image> image, float duration, Action action) {
  return Fade(std::move(image), duration, 1, -1, true, std::move(action));
}

}  // namespace freerun::ui
