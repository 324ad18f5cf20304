#pragma once
// The pre-game screen between story selection and the running level, the loading screen, and the level-load
// sequence.
//
// The pre-game screen names the story ("Story Downtown-0" and its title), shows the tricks its trick areas ask
// for, shows whether the force blaster is equipped, may offer the coin boost once per visit (never for the
// first story), and starts the level. The level-load sequence (also the result screen's replay) shows the
// loading screen, names the level file after the selection, loads the level scene on top of the interface,
// holds the level while the screen covers, shows the in-level display, uncovers and lets the level step.

#include "engine/object.h"
#include "engine/sequence.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
class Label;
}  // namespace freerun::uikit

namespace freerun::ui {

class ScrollSnap;

inline constexpr const char* kLevelScenePath = "Scenes/Level";
// The first story, which never offers the boost.
inline constexpr const char* kFirstStoryName = "DOWNTOWN_STORY_01";

class LoadingScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "LoadingScreenView";
  using Screen::Screen;
};

class LoadingScreenView : public ScreenViewWithCommonPayload<LoadingScreen> {
 public:
  void Init(LoadingScreen&) override {}
};

class PreGameplayScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "PreGameplayScreen";
  explicit PreGameplayScreen(ScreenManager& manager);

  // Story selection with a fade, on a fresh back stack.
  Button BackToSelectStoryButton;
};

class PreGameplayView : public ScreenViewWithCommonPayload<PreGameplayScreen> {
 public:
  // How long the sequence waits for the level scene to start before it gives up, frames.
  static constexpr int kLevelStartFrames = 600;

  // The level-load sequence over `manager`; start it with SequenceRunner::Run.
  static engine::Sequence Load(ScreenManager& manager);

  void Init(PreGameplayScreen& screen) override;
  void PreShow(const CommonPayloadData& payload) override;
  void PostShow(const CommonPayloadData& payload) override;
  void Back() override;

  bool BoostOfferMade() const { return _ShowBoostDialogRequestBeen; }

  uikit::Button* BackToSelectStoryButton = nullptr;
  uikit::Button* PlayButton = nullptr;
  uikit::Button* SelectTrickButton = nullptr;
  engine::Object* ContentParent = nullptr;
  uikit::Button* BuyCoinsButton = nullptr;
  uikit::Button* BuyGadgetsButton = nullptr;
  engine::Object* GadgetIcon = nullptr;
  uikit::Label* Caption = nullptr;
  uikit::Label* Title = nullptr;
  ui::ScrollSnap* ScrollSnap = nullptr;

 private:
  void Play();
  void BackToSelectStory();

  PreGameplayScreen* screen_ = nullptr;
  bool _ShowBoostDialogRequestBeen = false;
};

engine::Object& MakeLoadingScreenView(engine::Object& parent);
engine::Object& MakePreGameplayView(engine::Object& parent);

}  // namespace freerun::ui
