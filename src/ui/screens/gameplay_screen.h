#pragma once
// The in-level display (the screen shown while a level runs) and the empty screen that stands while the
// resume countdown runs.
//
// The in-level display names the story ("You are playing Downtown-0"), pauses the level with its pause
// button or the Escape key, replays it with its replay button, and offers the force blaster while the gadget
// can be used (not in Hunter mode, equipped, charges left), following every change of the owned items. The
// pause and replay buttons act only while the level allows it; pausing also works on a level that could not
// be built (so that it can be left through the pause screen), and nothing acts once the level has gone.

#include "engine/component.h"
#include "engine/devices/input.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/screen.h"

namespace freerun {
class LevelMainController;
class ShopData;
}  // namespace freerun

namespace freerun::uikit {
class Button;
class Label;
}  // namespace freerun::uikit

namespace freerun::ui {

class UiRoot;

inline constexpr const char* kForceBlaster = "GADGET_FORCEBLASTER";

class EmptyScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "EmptyScreenView";
  using Screen::Screen;
};

class EmptyScreenView : public ScreenViewWithCommonPayload<EmptyScreen> {
 public:
  void Init(EmptyScreen&) override {}
};

class GameplayScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "GameplayScreenView";
  using Screen::Screen;
};

class GameplayView : public ScreenViewWithCommonPayload<GameplayScreen> {
 public:
  // The level the buttons act on: the running level, while it may be paused (or could not be built).
  static LevelMainController* PausableLevel();

  void Init(GameplayScreen& screen) override;
  void PreShow(const CommonPayloadData& payload) override;
  // The back key is watched by Update.
  void Back() override {}
  // An Escape that went down since the last frame presses the pause button.
  void Update() override;
  void OnDestroy() override;

  void InventoryOnUpdated(const ShopData& inventory);

  uikit::Label* Caption = nullptr;
  uikit::Button* ButtonPause = nullptr;
  uikit::Button* ButtonReplay = nullptr;
  engine::Object* Gadgets = nullptr;
  uikit::Button* UseGadgetsButton = nullptr;
  uikit::Label* GadgetsCount = nullptr;

 private:
  void Pause();
  void Replay();
  void UseGadget();

  GameplayScreen* screen_ = nullptr;
  // The owned items subscribed to.
  ShopData* inventory_ = nullptr;
  Callback<const ShopData&> inventoryHandler_;
  engine::Ref<UiRoot> keysRoot_;
  Callback<engine::KeyCode> keyHandler_;
  bool escapeDown_ = false;
};

engine::Object& MakeEmptyScreenView(engine::Object& parent);
engine::Object& MakeGameplayView(engine::Object& parent);

}  // namespace freerun::ui
