#pragma once
// The search's simulator over the game's own level runner: plays scripts of one level, mode and seed, with
// the moves and frames read once, and measures each run for the search.
//
// Progress is the runner's centre of mass along x, or, when the level has a finish zone (a named trigger zone
// whose script ends the game with a win), minus its distance to that zone. A run is cut short when the centre of
// mass drops kFallDepth below the lowest platform top of the level (nothing is left to catch it: a fall out
// of the level never ends a run by itself) or moves less than kStillDistance in kStillSteps steps.

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/geometry/rectangle.h"
#include "level/play/level_simulation.h"
#include "search.h"

namespace freerun {

class LevelMainController;

namespace keysearch {

class LevelProbe : public Simulator {
 public:
  static constexpr double kFallDepth = 400;
  static constexpr double kStillDistance = 5;
  static constexpr std::uint32_t kStillSteps = 300;

  // Plays `level` (its level, mode and seed; its keys and steps are the search's) under the simulator's
  // content root.
  // `scripting` (may be null) makes the level's trigger scripts and must outlive the probe.
  LevelProbe(const LevelSimulator& simulator, SimulationOptions level, LevelScriptingFactory* scripting = nullptr);

  std::optional<Playthrough> Play(const KeyScript& keys, std::uint32_t steps, std::string& error) override;
  LevelTotals Totals() const override { return totals_; }

  // The finish zone, looked for at the first play; none when the level has none.
  const std::optional<Rectangle>& FinishZone() const { return finish_; }

 private:
  class Watch;

  const LevelSimulator& simulator_;
  LevelScriptingFactory* scripting_;
  SimulationOptions level_;
  LevelTotals totals_;
  bool finishLookedFor_ = false;
  std::optional<Rectangle> finish_;
};

// The rectangle of the first trigger zone of the level (in level order) that is a finish: its Trigger element,
// in the level file or a file it loads, has a Name and a script that ends the game with a win (an EndGame
// with Result "Win", directly or through a template of LevelXmls/TriggerTemplates.xml). None if there is no
// such zone. The content root must be the level's.
std::optional<Rectangle> FindFinishZone(const LevelMainController& level, const std::string& levelFile);

}  // namespace keysearch
}  // namespace freerun
