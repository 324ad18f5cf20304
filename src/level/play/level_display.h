#pragma once
// The level scene's own display as the level code drives it: the scripted message, the floating trick text,
// the swipe hint of a tutorial area and the marker of an off-screen hunter. The interface implements it; a
// level scene without one (tests, the simulator) shows nothing.

#include <span>
#include <string_view>

#include "foundation/util/color_utils.h"

namespace freerun {

class KeyVariables;
class ModelHuman;

class LevelDisplay {
 public:
  virtual ~LevelDisplay() = default;

  // A message for `timeInFrame` steps in `color`, fading in and out as asked.
  virtual void ShowMessage(std::string_view text, int timeInFrame, const Color& color, bool fadeIn, bool fadeOut) = 0;
  // A trick performed: its store item id and its points as text.
  virtual void ShowTrick(std::string_view trickName, std::string_view score) = 0;
  // The notice that the trick of the area is not owned.
  virtual void ShowTrickNotBuy() = 0;

  // The swipe hint: shown with the key it waits for, stopped, or hidden while the level is held.
  virtual void ShowTutorialKey(const KeyVariables& key, std::string_view description) = 0;
  virtual void HideTutorial() = 0;
  virtual void SetTutorialVisible(bool value) = 0;

  // The hunter marker: given the level's bots when the level starts, placed after every step.
  virtual void InitBots(std::span<ModelHuman* const> bots) = 0;
  virtual void RenderBots() = 0;
};

}  // namespace freerun
