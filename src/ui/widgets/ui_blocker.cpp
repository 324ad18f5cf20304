/*
 * Builds a translucent black cover with a spinner and shows or hides it by switching its object's
 * active state. Create attaches the component last, once the spinner it turns exists. Awake
 * registers the component as the live instance, through which the static Block and UnBlock reach
 * it until OnDestroy.
 */
#include "ui/widgets/ui_blocker.h"

#include "engine/engine.h"
#include "ui/framework/live_instance.h"
#include "engine/log.h"
#include "engine/object.h"
#include "ui/framework/graphic.h"
#include "ui/framework/ui_root.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

UIBlocker& UIBlocker::Create(UiRoot& root) {
  engine::Object& object = MakeWidget(*root.OverlayParent, "UIBlocker");
  uikit::Image& cover = object.AddComponent<uikit::Image>();
  cover.color = {0, 0, 0, 0.6f};
  engine::Object& spinner = MakeWidget(object, "Spinner");
  // In the lower right corner, which every screen an ad can cover keeps clear: over the middle it would cover
  // the texts there.
  spinner.GetComponent<uikit::RectTransform>()->Place({1, 1}, {96, 96}, {-88, -88});
  uikit::Image& picture = spinner.AddComponent<uikit::Image>();
  picture.SetSprite(art::kSpinner);
  picture.raycastTarget = false;
  return object.AddComponent<UIBlocker>(spinner.GetComponent<uikit::RectTransform>());
}

UIBlocker* UIBlocker::current() { return LiveInstance<UIBlocker>().Get(); }

void UIBlocker::Block() {
  if (UIBlocker* blocker = current()) {
    blocker->GetObject().SetActive(true);
  } else {
    engine::Log::Error("Can't Block current == null");
  }
}

void UIBlocker::UnBlock() {
  if (UIBlocker* blocker = current()) {
    blocker->GetObject().SetActive(false);
  } else {
    engine::Log::Error("Can't UnBlock current == null");
  }
}

bool UIBlocker::IsBlocking() const { return GetObject().ActiveInHierarchy(); }

void UIBlocker::Awake() {
  LiveInstance<UIBlocker>() = this;
  GetObject().SetActive(false);
}

void UIBlocker::OnDestroy() {
  // A newer blocker may have registered since; destroying the older one must not clear that
  // registration.
  if (LiveInstance<UIBlocker>().Get() == this) LiveInstance<UIBlocker>().Reset();
}

void UIBlocker::Update() {
  _time += GetEngine().Time().DeltaTime();
  if (_time < kTurnSeconds) return;
  // Starts again from zero instead of carrying the excess over, so a frame turns the spinner once
  // at most: a 0.25 s frame gives 30 degrees, not 60.
  _time = 0;
  if (_rotator) {
    engine::Object& o = _rotator->GetObject();
    o.SetLocalRotation(o.LocalRotation() + kTurnDegrees);
  }
}

}  // namespace freerun::ui
