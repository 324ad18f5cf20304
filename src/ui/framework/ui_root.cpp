/*
 * Builds the interface's object tree and passes the window's size, input and drawing on to its
 * canvas and event system. Create also points the event system's hit test at Raycast and records
 * the root as the live instance, which OnDestroy clears. The viewport, input and drawing calls use
 * canvas_ and events_ unchecked, so they need a root made by Create.
 */
#include "ui/framework/ui_root.h"

#include "engine/engine.h"
#include "ui/framework/live_instance.h"
#include "engine/object.h"

namespace freerun::ui {

engine::Object& MakeWidget(engine::Object& parent, std::string name) {
  engine::Object& object = parent.GetEngine().CreateObject(std::move(name), &parent);
  object.AddComponent<uikit::RectTransform>().Stretch();
  return object;
}

UiRoot& UiRoot::Create(engine::Engine& engine, engine::ViewportSize viewport) {
  engine::Object& object = engine.CreateObject(kObjectName);
  object.AddComponent<uikit::RectTransform>();
  uikit::Canvas& canvas = object.AddComponent<uikit::Canvas>();
  UiRoot& root = object.AddComponent<UiRoot>();
  root.canvas_ = &canvas;
  // The order of these four children is their stacking order, so swapping two lines changes what
  // covers what.
  root.ScreensParent = &MakeWidget(object, "Screens");
  root.PopupParent = &MakeWidget(object, "Popups");
  root.OverlayParent = &MakeWidget(object, "Overlay");
  engine::Object& fade = MakeWidget(object, "FadeInOut");
  root.FadeInOUt = &fade.AddComponent<uikit::Image>();
  root.FadeInOUt->color = {0, 0, 0, 0};
  fade.SetActive(false);
  // The root owns the event system, so the root outlives the reference the lambda keeps.
  root.events_ = std::make_unique<uikit::EventSystem>(
      canvas, [&root](engine::Vec2 pixel) { return root.Raycast(pixel); });
  root.UpdateCanvasScaler(viewport);
  LiveInstance<UiRoot>() = &root;
  return root;
}

UiRoot* UiRoot::Instance() { return LiveInstance<UiRoot>().Get(); }

void UiRoot::OnDestroy() {
  // A root destroyed after a newer one took its place leaves the newer one registered.
  if (LiveInstance<UiRoot>().Get() == this) LiveInstance<UiRoot>().Reset();
}

void UiRoot::UpdateCanvasScaler(engine::ViewportSize viewport) {
  // 1024 x 768 gives 1.33 and matches the width, 2560 x 1080 gives 2.37 and matches the height. A
  // window of no height counts as aspect 0, which avoids the division.
  const float aspect = viewport.height > 0 ? static_cast<float>(viewport.width) / viewport.height : 0;
  canvas_->matchWidthOrHeight = aspect >= _maxAspect ? 1.0f : 0.0f;
  canvas_->SetViewport(viewport);
}

void UiRoot::SetViewport(engine::ViewportSize viewport) { canvas_->SetViewport(viewport); }

void UiRoot::OnWalletAnimation() { ActionExtenstions::InvokeSafe(pauseAnimationWalletView, false); }

void UiRoot::OffWalletAnimation() { ActionExtenstions::InvokeSafe(pauseAnimationWalletView, true); }

void UiRoot::ProcessInput(std::span<const engine::InputEvent> events) { events_->Process(events); }

void UiRoot::Draw(engine::Renderer& renderer) const { canvas_->Draw(renderer, kSortOrder); }

uikit::Graphic* UiRoot::Raycast(engine::Vec2 pixel) const {
  // The fade image swallows everything while it is up, whatever its alpha.
  if (FadeInOUt && FadeInOUt->GetObject().ActiveInHierarchy()) return FadeInOUt;
  if (uikit::Graphic* overlay = canvas_->Raycast(pixel, OverlayParent)) return overlay;
  const auto& popups = PopupParent->Children();
  // The last child lies on top, so the walk goes backwards to the topmost active popup. Its result
  // is returned even when null: a miss beside the popup must not reach the screens below.
  for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
    if ((*it)->ActiveSelf()) return canvas_->Raycast(pixel, it->get());
  }
  return canvas_->Raycast(pixel, ScreensParent);
}

}  // namespace freerun::ui
