#pragma once
// The tutorial (help) area: when the runner comes inside during an action of its move, the game slows down
// and a hint shows the key to press; if it leaves without that key, the level holds until the key comes.

#include <string>
#include <string_view>

#include "character/input/key_variables.h"
#include "level/runtime/area_runner.h"

namespace freerun {

class TutorialAreaRunner : public AreaRunner {
 public:
  // Reads Key ("Up", "Down", "Left", "Right") and Description (the hint's text key, none).
  TutorialAreaRunner(float x, float y, float width, float height, std::string name, pugi::xml_node node);

  std::string_view ClassName() const override { return "TutorialAreaRunner"; }

  // The tutorial area waiting for its key, or none (of the live level).
  static TutorialAreaRunner* current();

  // Nothing in Hunter mode, after the run failed, for a bot, or outside an action interval of the figure's
  // move; otherwise this area waits for its key, the game slows and the hint shows.
  void Activate(ModelHuman& model) override;
  // Whichever figure leaves: while a tutorial area waits, the level holds.
  void Deactivate(ModelHuman& model) override;
  // Its own key releases the area (hint hidden, hold released, normal speed) and passes; any other key is
  // refused.
  bool OnKeyClick(const KeyVariables& key) override;

  // The key that releases the area.
  KeyVariables Key;
  // The hint's text key.
  std::string Description;
};

}  // namespace freerun
