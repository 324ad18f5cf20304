#pragma once
// The search for a key script that plays a level to the end we want: a win (collecting what it can on the
// way) or a failure. It reaches the level only through Simulator, which plays a whole script from the
// level's start, so it is tested against scripted stand-ins; no state of a level is ever copied, and every
// run is played from the start again (the runs it has played are remembered by their script).
//
// A win is searched for best first over repairs. A script's run ends somewhere (a fall, a wall, a hunter,
// or it is cut short when the runner drops below the level or stops moving); the script's children add one
// key at a decision point in a window of steps before that end, and the runs that got furthest toward the
// level's end are repaired first. A script repaired once without a win gets a finer, then a wider window on
// its later turns. Once a winning script is found it is improved for the items asked for: one more key at a
// time, kept when the run still wins and collects more; where the added key collects more but breaks the run
// after it, the rest of the run is repaired. Last, keys that change nothing are dropped. A script given to
// start from (a remade run's own) takes the place of the search for a first one when its run already comes to
// what is searched for.
//
// Everything the search does follows from its inputs in a fixed order, so the same level and options give
// the same script; only a time budget that runs out cuts it at a point that depends on the machine.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "character/input/key.h"
#include "level/play/level_simulation.h"

namespace freerun::keysearch {

// Keys in step order, at most one per step.
using KeyScript = std::vector<SimulationKey>;

// "120:Up,232:Up" (the recorded runs' and freerun-sim's form); "" for no keys.
std::string FormatKeys(const KeyScript& keys);

enum class ItemKind { Coin, Bonus, Trick };

// One item collected during a run.
struct Pickup {
  std::uint32_t step = 0;  ///< the step after which it was counted
  ItemKind kind = ItemKind::Coin;
  int amount = 1;          ///< coins count their value
  int item = 0;            ///< which one: the same item has the same number in every run of the level
};

// What one play of a key script came to.
struct Playthrough {
  std::string result = "none";  ///< win, death, loss, arrest, murder; none when the run had not ended
  std::uint32_t steps = 0;      ///< steps played
  double progress = 0;          ///< how far toward the level's end the runner got (larger is further)
  bool cutShort = false;        ///< ended by the simulator: the runner fell below the level or stopped moving
  int coins = 0;
  int bonuses = 0;
  int tricks = 0;
  std::vector<Pickup> pickups;  ///< in step order
  std::string stateHash;        ///< equal for runs that end in the same state
};

// What the level holds to collect; zero where unknown.
struct LevelTotals {
  int coins = 0;
  int bonuses = 0;
  int tricks = 0;
};

// Plays a level from its start with a key script.
class Simulator {
 public:
  virtual ~Simulator() = default;
  // The run of `keys`, at most `steps` steps (fewer when it ends or is cut short). Nothing, with `error`
  // set, when the level cannot be played.
  virtual std::optional<Playthrough> Play(const KeyScript& keys, std::uint32_t steps, std::string& error) = 0;
  // What the level holds; may be known only after a first play.
  virtual LevelTotals Totals() const { return {}; }
};

enum class Goal { Win, Fail };

// The items a winning script should collect as many of as it can.
struct Collect {
  bool coins = false;
  bool bonuses = false;
  bool tricks = false;
  bool Any() const { return coins || bonuses || tricks; }
};

struct SearchOptions {
  Goal goal = Goal::Win;
  Collect collect;
  /// For Goal::Fail, the failure the run must end in (death, loss, arrest or murder); empty: any.
  std::string failure;
  /// For Goal::Fail, what the failing run must collect at least (a remade failure keeps its file's items).
  LevelTotals failAtLeast;
  /// A script to begin from (a remade run's own): when its run comes to what is searched for, it is improved
  /// and simplified instead of searched for anew.
  KeyScript start;
  /// The longest run played, in steps.
  std::uint32_t steps = SimulationOptions::kDefaultSteps;
  /// Seconds of searching before it stops with what it has.
  double budgetSeconds = 120;
  /// Steps between the decision points of a first try (a key lives 21 steps, a run moves 7 units a step).
  std::uint32_t spacing = 4;
  /// Steps before a run's end in which keys are tried first.
  std::uint32_t window = 120;
  /// Scripts repaired per round.
  std::size_t beamWidth = 2;
  /// The most runs one repair of a broken improvement may play.
  std::size_t repairRuns = 400;
  /// The keys tried at each decision point, in this order.
  std::vector<Key> keys{Key::Up, Key::Down, Key::Left, Key::Right};
};

struct SearchStats {
  std::size_t runs = 0;             ///< scripts played by the simulator
  std::size_t remembered = 0;       ///< scripts asked for again and answered from memory
  std::uint64_t steps = 0;          ///< steps the simulator played
  double seconds = 0;
  bool budgetReached = false;       ///< the time budget cut the search
};

struct SearchResult {
  bool found = false;
  KeyScript keys;                   ///< the script found (when found) or the best one tried
  Playthrough run;                  ///< its run
  SearchStats stats;
  std::string error;                ///< set when the simulator failed
};

struct SearchHooks {
  /// One line of progress (no newline).
  std::function<void(const std::string& line)> progress;
  /// Seconds from any fixed point; the steady clock when not given.
  std::function<double()> now;
};

SearchResult Search(Simulator& simulator, const SearchOptions& options, const SearchHooks& hooks = {});

// True for the results that end a run as a failure: death, loss, arrest, murder.
bool IsFailure(std::string_view result);

}  // namespace freerun::keysearch
