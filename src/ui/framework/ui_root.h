#pragma once
// The root of the interface: a canvas (1280 x 720 reference units scaled to the window) holding, bottom to
// top, the screens' parent, the popups' parent, the overlay (the input blocker lives there) and the
// full-screen fade image, inactive until a fade runs.
//
// Input goes to what the fade image and the overlay leave: nothing while the fade image is up (it covers the
// screen at any alpha) or while something of the overlay is shown and hit; else only the topmost open popup;
// else the screens.

#include <memory>
#include <span>

#include "engine/component.h"
#include "engine/devices/input.h"
#include "engine/devices/renderer.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/canvas.h"
#include "ui/framework/event_system.h"

namespace freerun::engine {
class Engine;
class Object;
}  // namespace freerun::engine

namespace freerun::ui {

class UiRoot : public engine::Component {
 public:
  static constexpr const char* kObjectName = "UI";
  // Above the level's drawing, below the window's own notices.
  static constexpr int kSortOrder = 1 << 29;
  static constexpr float kDefaultMaxAspect = 1.7777778f;

  // Makes the interface root in the active scene for a window of `viewport` pixels.
  static UiRoot& Create(engine::Engine& engine, engine::ViewportSize viewport);
  // The live root; null when there is none.
  static UiRoot* Instance();

  // The canvas matches the window's height when its aspect is at least _maxAspect, else its width. Run once,
  // when the root is made; later windows sizes keep the choice.
  void UpdateCanvasScaler(engine::ViewportSize viewport);
  // Follows a new window size (the scale follows; the match stays).
  void SetViewport(engine::ViewportSize viewport);

  // The wallets' hold: raise pauseAnimationWalletView with false / true.
  void OnWalletAnimation();
  void OffWalletAnimation();

  // One frame's input events.
  void ProcessInput(std::span<const engine::InputEvent> events);
  void Draw(engine::Renderer& renderer) const;
  // What a window pixel hits under the input rules above.
  uikit::Graphic* Raycast(engine::Vec2 pixel) const;

  uikit::Canvas& GetCanvas() const { return *canvas_; }
  uikit::EventSystem& Events() { return *events_; }

  void OnDestroy() override;

  uikit::Image* FadeInOUt = nullptr;
  engine::Object* ScreensParent = nullptr;
  engine::Object* PopupParent = nullptr;
  engine::Object* OverlayParent = nullptr;
  Multicast<bool> pauseAnimationWalletView;
  float _maxAspect = kDefaultMaxAspect;

 private:
  uikit::Canvas* canvas_ = nullptr;
  std::unique_ptr<uikit::EventSystem> events_;
};

// A child object with a RectTransform that fills its parent.
engine::Object& MakeWidget(engine::Object& parent, std::string name);

}  // namespace freerun::ui
