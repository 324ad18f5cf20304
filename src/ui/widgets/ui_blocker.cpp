#include "ui/widgets/ui_blocker.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "ui/framework/graphic.h"
#include "ui/framework/ui_root.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

engine::Ref<UIBlocker>& Current() {
  static engine::Ref<UIBlocker> blocker;
  return blocker;
}

}  // namespace

UIBlocker& UIBlocker::Create(UiRoot& root) {
  engine::Object& object = MakeWidget(*root.OverlayParent, "UIBlocker");
  uikit::Image& cover = object.AddComponent<uikit::Image>();
  cover.color = {0, 0, 0, 0.6f};
  engine::Object& spinner = MakeWidget(object, "Spinner");
  spinner.GetComponent<uikit::RectTransform>()->Place({0.5f, 0.5f}, {96, 96});
  uikit::Image& picture = spinner.AddComponent<uikit::Image>();
  picture.SetSprite(art::kSpinner);
  picture.raycastTarget = false;
  return object.AddComponent<UIBlocker>(spinner.GetComponent<uikit::RectTransform>());
}

UIBlocker* UIBlocker::current() { return Current().Get(); }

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
  Current() = this;
  GetObject().SetActive(false);
}

void UIBlocker::OnDestroy() {
  if (Current().Get() == this) Current().Reset();
}

void UIBlocker::Update() {
  _time += GetEngine().Time().DeltaTime();
  if (_time < kTurnSeconds) return;
  _time = 0;
  if (_rotator) {
    engine::Object& o = _rotator->GetObject();
    o.SetLocalRotation(o.LocalRotation() + kTurnDegrees);
  }
}

}  // namespace freerun::ui
