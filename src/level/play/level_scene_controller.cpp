/*
 * Joins the scene's lifecycle, the player's input and the display to one running level. Awake
 * subscribes to the input, Start builds the level, and FixedUpdate steps it once canRender_ is
 * set; OnDestroy undoes this in reverse. Slides and arrow keys both end in Press, which hands them
 * to the current level. The hint, message and trick calls run the other way: they record their
 * state here first, so it can be read even when no display is set.
 */
#include "level/play/level_scene_controller.h"

#include <string>

#include "character/input/direction.h"
#include "character/input/keyboard_controller.h"
#include "character/input/touch_controller.h"
#include "level/play/level_display.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_services.h"
#include "level/play/location.h"
#include "level/play/runner_render.h"

namespace freerun {

LevelSceneController::LevelSceneController(LevelServices& services, std::uint32_t seed, KeyboardController* keyboard,
                                           TouchController* touch, LevelScriptingFactory* scripting)
    : services_(services), seed_(seed), scripting_(scripting), keyboard_(keyboard), touch_(touch) {}

// Covers a component destroyed without OnDestroy; after OnDestroy this second Detach does nothing.
LevelSceneController::~LevelSceneController() { Detach(); }

void LevelSceneController::Awake() {
  HideTutorialUIController();
  if (keyboard_) keyDownId_ = keyboard_->OnKeyDown.Add([this](engine::KeyCode code) { OnKeyDown(code); });
  if (touch_) {
    slideId_ = touch_->OnSlide.Add([this](int index, engine::Vec2 from, engine::Vec2 to) { OnSlide(index, from, to); });
  }
  attached_ = true;
}

void LevelSceneController::Start() {
  level_ = LevelMainController::Init(services_, this, seed_, scripting_);
  // The hold comes before the built check, so a level that failed to build is held too.
  if (startHeld) level_->SetPauseRender(true);
  // A level that was not built is never stepped; the scene can still be left.
  if (!level_->IsBuilt()) return;
  if (display_) display_->InitBots(level_->Location()->GetAllBotModels());
  canRender_ = true;
}

// canRender_ stays false until Start has a built level, so level_ and its location are there
// whenever a step runs.
void LevelSceneController::FixedUpdate() {
  if (debugPause || !canRender_) return;
  level_->Render();
  if (display_) display_->RenderBots();
}

// The order matters: input goes first so that no key arrives during the teardown, and the runner
// list is emptied while the location still exists, because resetting level_ destroys it. Both null
// checks are needed, as Start may not have run or the build may have failed.
void LevelSceneController::OnDestroy() {
  Detach();
  if (level_ && level_->Location()) level_->Location()->Runners().Reset();
  LevelMainController::Clear(services_);
  level_.reset();
  canRender_ = false;
}

// attached_ makes this run once per Awake, so an id is not removed twice.
void LevelSceneController::Detach() {
  if (!attached_) return;
  attached_ = false;
  // The sources may already be gone when the scene is torn down in another order.
  if (keyboard_) keyboard_->OnKeyDown.Remove(keyDownId_);
  if (touch_) touch_->OnSlide.Remove(slideId_);
}

void LevelSceneController::OnSlide(int, engine::Vec2 from, engine::Vec2 to) {
  if (const std::optional<Key> key = KeyOfDirection(TouchController::GetDirection(from, to))) Press(*key);
}

void LevelSceneController::OnKeyDown(engine::KeyCode code) {
  switch (code) {
    case engine::KeyCode::Up:
      return Press(Key::Up);
    case engine::KeyCode::Down:
      return Press(Key::Down);
    case engine::KeyCode::Left:
      return Press(Key::Left);
    case engine::KeyCode::Right:
      return Press(Key::Right);
    default:
      return;
  }
}

// Asks for the current level rather than level_, so a key pressed when none is current is dropped.
void LevelSceneController::Press(Key key) {
  if (LevelMainController* level = LevelMainController::current()) level->KeysVariables(KeyVariables(key));
}

void LevelSceneController::ShowTutorialUIController(const KeyVariables& key, std::string_view description) {
  tutorialActive_ = true;
  tutorialVisible_ = true;
  tutorialKey_ = key;
  tutorialDescription_ = description;
  services_.ShowTutorialHint(key.ToString(), description);
  if (display_) display_->ShowTutorialKey(key, description);
}

void LevelSceneController::MessageOnScreen(std::string_view text, int timeInFrame, const Color& color) {
  messageText_ = text;
  services_.ShowMessage(text, timeInFrame, color);
  // The message action's only style is a fade, in and out.
  if (display_) display_->ShowMessage(text, timeInFrame, color, true, true);
}

void LevelSceneController::HideTutorialUIController() {
  tutorialActive_ = false;
  tutorialVisible_ = false;
  if (display_) display_->HideTutorial();
}

// Without the active check, releasing a pause would bring back a hint that was already hidden for
// good.
void LevelSceneController::SetVisibleTutorialOnPause(bool value) {
  if (!tutorialActive_) return;
  tutorialVisible_ = value;
  if (display_) display_->SetTutorialVisible(value);
}

void LevelSceneController::ShowActivatedTrick(std::string_view itemName, int score) {
  activatedTrickName_ = itemName;
  activatedTrickScore_ = std::to_string(score);
  if (display_) display_->ShowTrick(activatedTrickName_, activatedTrickScore_);
}

// The count rises even without a display, so the notice can still be observed.
void LevelSceneController::TrickNotBuy() {
  ++trickNotBuyShown_;
  if (display_) display_->ShowTrickNotBuy();
}

}  // namespace freerun
