#pragma once
// The level scene's root component: starts the running level when the scene starts, steps it on every fixed
// tick, turns the player's slides and arrow keys into game keys, and keeps the tutorial hint's state for the
// level code. When the scene goes it detaches its input, empties the per-tick runner list and lets the
// running level go.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "character/input/key_variables.h"
#include "engine/component.h"
#include "engine/devices/input.h"
#include "engine/math_types.h"
#include "foundation/util/color_utils.h"
#include "engine/ref.h"

namespace freerun {

class KeyboardController;
class LevelDisplay;
class LevelMainController;
class LevelScriptingFactory;
class LevelServices;
class TouchController;

class LevelSceneController : public engine::Component {
 public:
  static constexpr float Z_BASE = -1;
  static constexpr float Z_OVERLAP = -5;
  static constexpr float Z_DEBUG = -10;
  static constexpr float Z_PLAYER = -15;

  // `services` must outlive the component; the input sources may be null or go first (detached then).
  // `scripting` (may be null: no trigger scripts run) makes the level's trigger scripts and must outlive
  // the level.
  LevelSceneController(LevelServices& services, std::uint32_t seed, KeyboardController* keyboard = nullptr,
                       TouchController* touch = nullptr, LevelScriptingFactory* scripting = nullptr);
  ~LevelSceneController() override;

  // The level's display (may be null: nothing is shown); it must outlive the component or be unset first.
  void SetDisplay(LevelDisplay* display) { display_ = display; }
  LevelDisplay* Display() const { return display_; }

  // The hint hidden, the input attached.
  void Awake() override;
  // Builds the running level and hands its bots to the display; it steps from then on only when it was built.
  void Start() override;
  // One level step, then the hunter marker (which follows the bots while the level is held too).
  void FixedUpdate() override;
  void OnDestroy() override;

  // A slide's direction becomes a key; an exact diagonal none.
  void OnSlide(int index, engine::Vec2 from, engine::Vec2 to);
  // The arrow keys become keys; other keys are ignored.
  void OnKeyDown(engine::KeyCode code);

  // --- The scripted message, for the trigger scripts
  // Shows `text` in `color` for `timeInFrame` steps, fading in and out; the services show it.
  void MessageOnScreen(std::string_view text, int timeInFrame, const Color& color);
  const std::string& MessageText() const { return messageText_; }

  // --- The tutorial hint, for the level code
  void ShowTutorialUIController(const KeyVariables& key, std::string_view description);
  void HideTutorialUIController();
  // Shows or hides an active hint; an inactive hint stays inactive.
  void SetVisibleTutorialOnPause(bool value);
  bool IsTutorialActive() const { return tutorialActive_; }
  bool IsTutorialVisible() const { return tutorialActive_ && tutorialVisible_; }
  const KeyVariables& TutorialKey() const { return tutorialKey_; }
  const std::string& TutorialDescription() const { return tutorialDescription_; }

  // --- The trick description, for the level code
  // A trick was performed: its store item id and its points as text.
  void ShowActivatedTrick(std::string_view itemName, int score);
  // The notice that the trick is not owned.
  void TrickNotBuy();
  const std::string& ActivatedTrickName() const { return activatedTrickName_; }
  const std::string& ActivatedTrickScore() const { return activatedTrickScore_; }
  int TrickNotBuyShown() const { return trickNotBuyShown_; }

  // Holds the level while set; false in the game.
  bool debugPause = false;
  // The level is held (pauseRender) as soon as it is built, before its first step, for the interface to
  // release once the screen shows it.
  bool startHeld = false;
  bool canRender() const { return canRender_; }
  LevelMainController* Level() const { return level_.get(); }

 private:
  void Detach();
  void Press(Key key);

  LevelServices& services_;
  std::uint32_t seed_;
  LevelScriptingFactory* scripting_;
  LevelDisplay* display_ = nullptr;
  engine::Ref<KeyboardController> keyboard_;
  engine::Ref<TouchController> touch_;
  std::uint64_t keyDownId_ = 0;
  std::uint64_t slideId_ = 0;
  bool attached_ = false;
  bool canRender_ = false;
  bool tutorialActive_ = false;
  bool tutorialVisible_ = false;
  KeyVariables tutorialKey_;
  std::string tutorialDescription_;
  std::string messageText_;
  std::string activatedTrickName_;
  std::string activatedTrickScore_;
  int trickNotBuyShown_ = 0;
  std::unique_ptr<LevelMainController> level_;
};

}  // namespace freerun
