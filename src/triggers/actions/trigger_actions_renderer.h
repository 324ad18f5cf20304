#pragma once
// The one place that runs fired action lists. A fired list runs at once until an action is unfinished; the
// rest is kept as a pending chain of copies (the loop's own actions are never kept, so a loop can fire again
// while its earlier chains are pending), and each later step activates every pending chain again, first in
// the location's figures' pass, until it finishes. One runner belongs to each running level: its chains die
// with the level, and a reload drops them.
//
// A pass reads the number of chains anew before each visit, so a chain fired during the pass (through an
// Activate action) takes its first step in that same pass: its unfinished action is activated twice in the
// firing step.
//
// Lists nest, on a stack of walks of the runner's own, not on the machine's stack: an Activate action starts
// a walk over its zones once its activation returns; each zone the walk reaches is checked, and the loops a
// check fires run their lists at once, each within the check; a list that reaches an Activate runs that walk
// before its next action. So the work is done depth first and at once, as nested calls would do it, however
// deep the walks go: the zones' shares of the step bound the depth (each walk is an Activate action, each
// zone it reaches costs loop tests). A Choose whose child starts a walk stops where it is and goes on once
// the walk has returned. Only a list entered again from inside one of its own Choose actions waits, since
// that Choose would start over from inside its own activation: the loop runs once it has returned, as a
// pending step of its own (FireLater).
//
// Where a zone's work is cut (by its share, its turn, or the step's total), the frames of that zone on top
// of the stack (the walk it had under way, the lists below it that wait for that walk, the checks they run
// in) wait together as one chain and go on in the same order, under the events they were fired for
// (TriggerScript::HeldEventScope), with the figures they were started with; the frames below them, another
// zone's, go on at once, so a zone that meets its own share changes its own work alone. A chain cut off
// from the chain being stepped takes that chain's place, before it. Work that runs under a check's event
// leaves it at the first activation in which one of its actions reports itself unfinished: from then on
// the rest runs outside any check, as every chain does.
//
// Bounds (trigger_limits.h), so no script can keep a step going for ever or fill memory:
// - Each action it runs first spends its known cost from the zone's work of the step (ScriptWork::Spend).
//   When that does not fit, the zone's work stops until its next chance, as above. The checks of a zone
//   that wait for a later step go on through a pending step of their own.
// - While no zone's work waits for the step's total, a pass visits the chains in the order they came, each
//   zone's up to its share (a zone whose share runs out waits alone, and its chains that waited then go
//   first among its own places, no other zone's chain moving); when the pass's part of the step runs out,
//   the chains it could not finish go on in turns at the end of the step (FinishStep), and the chains keep
//   the places they came in for the next pass. While work still waits for the total when a step ends,
//   the next pass serves the zones in turns (ScriptWork::NextTurn: deficit round robin over the zones that
//   have chains), each turn stepping the zone's chains in their order, those the last step left waiting
//   first, as far as its credit goes, and going on where it stopped at the zone's next turn. Such a pass
//   stays open until the end of the step (FinishStep), when the turns go on with what the step left of its
//   total, for the chains the pass held. So every zone that has work advances whatever the others spend,
//   none is always first, and every chain of a zone advances in turn.
// - Pending room is reserved by need (ZoneRoom): each zone has room of its own for the longest rest one of
//   its loops can leave and the step that goes on with its checks, known at load; past it, up to
//   kZonePendingActions, it holds from what the zones' needs leave of kPendingActions. A waiting chain
//   holds its actions, one place for each walk and one for each fired loop still to run: a chain that
//   nests deeper from step to step holds more. The unfinished rest that fits neither is dropped (of a
//   waiting chain, the deepest walks that do not fit, as if they had returned): so a zone whose rests wait
//   one at a time never loses one, whatever the other zones hold.
// The stack of walks keeps its frames from step to step, so stepping allocates no frame once the stack has
// been as deep as the level's walks go.
// Each cut is logged once per zone and run, naming the zone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "level/play/location_parts.h"
#include "triggers/actions/object_walk.h"
#include "triggers/actions/trigger_action.h"
#include "triggers/level/zone_room.h"
#include "triggers/script/trigger_event.h"
#include "triggers/script/trigger_script.h"
#include "triggers/trigger_limits.h"

namespace freerun {

class Elements;
class ModelHuman;
class ObjectRunner;
class ScriptWork;
class TriggerFigure;
class TriggerLoop;

class TriggerActionsRenderer : public LocationTriggerActions {
 public:
  explicit TriggerActionsRenderer(ScriptWork& work, const trigger_limits::PlayBounds& bounds = {});
  ~TriggerActionsRenderer() override;
  // The level holds `zones` zones, known at load, before any is reserved room: the tables by zone are made
  // for them.
  void SetZones(std::size_t zones);
  // The bytes its tables by zone hold.
  std::size_t TableBytes() const;

  // `zone` needs room of its own for `actions` pending actions (at most a zone's share): false, with
  // nothing reserved, when the needs of the level's zones would pass the level's bound.
  bool Reserve(const TriggerRunner& zone, int actions);

  // A check of `zone` found `fired` for `figure`: each loop's actions run in order, within the check, which
  // ends (TriggerScript::EndFired) once the last has returned. Within a walk they run as part of it, before
  // what the walk does next; otherwise at once, before this returns.
  void RunFired(TriggerRunner& zone, const std::vector<TriggerLoop*>& fired, TriggerFigure* figure);
  // An Activate action of `acting` starts its walk: the event of `id` is checked with `figure` on every zone
  // of the element set of `object`, then depth first on those of its descendant objects (or, without an
  // object, on those of `block` alone). The walk runs once the action's activation has returned, before the
  // action after it.
  void Walk(TriggerRunner& acting, std::string_view id, ModelHuman* figure, const ObjectRunner* object,
            const Elements* block);
  // The activation under way handed work to frames above it (a walk, the loops of a check): what activates
  // it (a Choose) stops where it is, to go on once they have returned.
  bool Paused() const { return paused_; }
  // The action being activated asks to be activated again once the frames above it have returned, in the
  // same step (a Choose whose child started a walk, the step that goes on with waiting checks).
  void ActivateAgainOnReturn() { again_ = true; }
  bool AgainAsked() const { return again_; }

  // Keeps a pending step for `zone`, whose checks wait: in each step it goes on with them until none is
  // left (within the zone's own room: the zone and the level bound its waiting checks).
  void ResumeChecksOf(TriggerRunner& zone);
  // One step of every pending chain, those fired during the pass included; finished chains are removed at
  // its end.
  void Render() override;
  // The step's other work is done: while work waits for the step's total, the chains the pass left waiting
  // go on in turns with what the step left of its total, so none of it is left idle.
  void FinishStep();
  // Every pending chain is dropped (also during a pass, and the walks under way with them); the cuts may be
  // logged again.
  void Reset() override;

  // The chains pending now.
  std::size_t Pending() const { return _DelayActions.size(); }
  // The actions the pending chains hold, each Choose's children included, and a place for each walk and
  // each fired loop a waiting chain holds.
  int PendingActions() const { return pendingActions_; }
  // Those of them that belong to `zone`.
  int PendingActions(const TriggerRunner& zone) const;

 private:
  struct ZoneChains;
  // One frame of the stack of walks.
  struct Frame {
    enum class Kind : std::uint8_t { List, Check, Walk };
    Kind kind = Kind::List;
    TriggerRunner* zone = nullptr;
    // What it holds of its zone's pending room while it belongs to a pending chain.
    int held = 0;
    // Its work was set off by another zone's walk (ScriptWork::WorkSetOff).
    bool setOff = false;
    // List: the loop's own actions, from `position` on, or (no `own`) copies, the next last.
    const TriggerActionList* own = nullptr;
    std::size_t position = 0;
    std::vector<std::unique_ptr<TriggerAction>> copies;
    // List: its next action is to be activated again once the frames above it have returned; its next
    // action reported itself unfinished while frames above it ran, so its rest waits for the next step.
    bool again = false;
    bool stopped = false;
    // Check: the loops it fired and the next to run, and its figure. An open check of its zone's script
    // (`live`), or one that has ended, whose work runs under its event.
    std::vector<TriggerLoop*> loops;
    std::size_t nextLoop = 0;
    TriggerFigure* figure = nullptr;
    bool live = false;
    std::unique_ptr<HeldEvent> event;
    // Walk: its event, the figure it is checked with, the objects left, the element set being walked and the
    // place of its next zone, and, while the check of the zone it reached last runs, how many checks of the
    // acting zone had ended before it (one that ends empties the acting zone's $Model: the zones after it get
    // no figure).
    TE_Activate activate;
    ModelHuman* walkFigure = nullptr;
    ObjectWalk objects;
    const Elements* block = nullptr;
    std::size_t next = 0;
    bool checking = false;
    std::uint64_t checksEnded = 0;
  };
  // A frame of the stack, with the event scope of a check that has ended while the work under it runs.
  struct Slot {
    Frame frame;
    std::optional<TriggerScript::HeldEventScope> scope;
  };
  // A pending chain: frames of one zone, the bottom first (`base`, then those `above`: `count` in all);
  // most hold one list of copies. While it is stepped, its top frames are on the stack of walks and the
  // others wait here for them to return.
  struct Chain {
    Frame base;
    std::vector<Frame> above;
    std::size_t count = 0;
    // Its zone's entry of zones_, which outlives the chain.
    ZoneChains* zone = nullptr;
    // The last pass that activated one of its actions.
    std::uint64_t steppedIn = 0;
    // Its last step ended where its zone's work was cut: it waits for the zone's next chance.
    bool waits = false;
    // It was made in this pass from the rest of one stepped in it: it takes its next step in the next one.
    std::uint64_t madeIn = 0;
    // It was cut off from the chain at this place, stepped in this pass, and goes right before it.
    std::size_t before = kNowhere;
    // Where its work came among the chains kept (the work it is the rest of, when cut off or left by one
    // under way): the zones whose last turn did all their work come in this order before the rounds.
    std::uint64_t came = 0;
    // All its frames have run: it is removed at the end of the pass.
    bool done = false;
  };
  // What the runner keeps of each zone of the level.
  struct ZoneChains {
    // The zone, once it has had a chain.
    TriggerRunner* runner = nullptr;
    // The actions its chains hold, and the room of its own it needs for them.
    int pending = 0;
    int need = 0;
    // In a pass of turns: the places of its chains in _DelayActions, in their order, and how far its turns
    // have stepped them.
    std::vector<std::size_t> chains;
    std::size_t stepped = 0;
    bool listed = false;
    // Where the oldest of its listed chains came; being found for all its chains before they are listed.
    std::uint64_t came = 0;
    bool listing = false;
  };
  // How a chain's step in a pass ended.
  enum class Stepped { Done, Waits, Reset };
  static constexpr std::size_t kNowhere = static_cast<std::size_t>(-1);

  // A new frame on top of the stack, its slot reused.
  Frame& Push(Frame::Kind kind, TriggerRunner& zone);
  // Runs the stack until it is empty: each step of it does one unit of the top frame's work.
  void Drive();
  void StepList(std::size_t at);
  void StepCheck(std::size_t at);
  void StepWalk(std::size_t at);
  // The top frame is done: its check ends, its held room is given back.
  void Pop();
  // The work of the top frame's zone was cut: its frames on top of the stack wait as one chain.
  void Cut();
  // The frames from `begin` up leave the stack as one chain (`cut`: they wait for their zone's next chance);
  // those the room for pending actions cannot hold, the top ones, are dropped.
  void Save(std::size_t begin, bool cut);
  // The frames from `from` up are dropped, innermost first: each open check ends.
  void Drop(std::size_t from);
  // What `frame` is to hold of its zone's pending room as part of a pending chain.
  static int HoldOf(const Frame& frame);
  // A list frame whose actions are all done.
  static bool Exhausted(const Frame& frame);
  // `from`, as its kind uses it, becomes `to`.
  static void Take(Frame& to, Frame& from);
  // The top frames of `chain`, down to the check they run under, onto the stack, that check's event
  // entered: false, with nothing moved, when its zone cannot pay for it now.
  bool PullFrames(Chain& chain);
  // `frame` becomes the top frame of `chain`; the frame of `chain` at `at`, from the bottom.
  static void PutOnTop(Chain& chain, Frame& frame);
  static Frame& FrameOf(Chain& chain, std::size_t at);
  // Drops every frame on the stack (a reload).
  void Unwind();
  // The rest of the top list frame, whose next action reported itself unfinished, waits for the next step.
  void StopList(std::size_t at);
  // A list of the loop's own actions entered again from inside one of its own Choose actions.
  bool ChooseUnderWay(const TriggerActionList& actions);
  // Keeps a pending step that runs the loop at `loop` of `zone`, under the event of the check running now.
  void FireLater(TriggerRunner& zone, TriggerLoop& loop);

  // Keeps the loop's own actions from `from` on, the action there reported unfinished, as a new chain of
  // copies outside any check.
  void CopyActionToDelay(const TriggerActionList& actions, std::size_t from);
  // Whether `zone` has room for `held` more pending actions; logs the cut when it has not.
  bool Fits(TriggerRunner& zone, int held);
  // Adds a chain, and in a pass of turns lists it with its zone's.
  void Keep(Chain chain);
  // Lists the chain at `index` with its zone's chains, and the zone for a turn.
  void List(std::size_t index);
  // A pass in the chains' order; the turns of a pass of turns.
  void RenderInOrder(std::uint64_t pass, std::uint64_t resets);
  void ServeTurns(std::uint64_t pass, std::uint64_t resets);
  // Ends the pass of turns left open for the end of the step.
  void FinishPass();
  // Steps the chain at `index` as far as its zone's work goes, until it waits or its next action is
  // unfinished for the step.
  Stepped StepChain(std::size_t index, std::uint64_t pass, std::uint64_t resets);
  // After a pass: the chains cut off from others go before them, and the finished ones are removed.
  void PutInOrder();
  // After a pass in order: within each zone whose share of the step ran out, the chains that waited go
  // before those that ran.
  void TakeTurnsWithinSpentZones(std::uint64_t pass);
  // `zone`'s chains hold `actions` more (or fewer, when negative).
  void Hold(ZoneChains& zone, int actions);
  ZoneChains& ChainsOf(TriggerRunner& zone);

  ScriptWork& work_;
  std::vector<Chain> _DelayActions;
  // The chains being put in order at the end of a pass, and the places that go before each (kept to spare
  // their memory from pass to pass).
  std::vector<Chain> ordered_;
  std::vector<std::size_t> firstBefore_;
  std::vector<std::size_t> nextBefore_;
  std::vector<std::pair<std::size_t, bool>> ordering_;
  // What each frame of a chain being saved is to hold.
  std::vector<int> holds_;
  bool cutOff_ = false;
  int pendingActions_ = 0;
  ZoneRoom pendingRoom_;
  // By zone index (an entry for each of the level's zones, made at load).
  std::vector<ZoneChains> zones_;
  // In a pass of turns and until the end of its step: the zones listed with their chains.
  std::vector<ZoneChains*> listed_;
  // The zones whose share ran out in a pass in order (kept to spare its memory from pass to pass).
  std::vector<ZoneChains*> spent_;
  // Chains kept now join their zones' lists.
  bool inTurns_ = false;
  // A pass of turns is open until the end of its step.
  bool open_ = false;
  // The number of this step's pass (the first of the step).
  std::uint64_t stepPass_ = 0;

  // The stack of walks: its frames, the first `depth_` in use (the others kept for reuse).
  std::vector<std::unique_ptr<Slot>> slots_;
  std::size_t depth_ = 0;
  bool driving_ = false;
  // The places of the frames that wait on a Choose of their loop's own actions to be activated again, the
  // innermost last (some may have left the stack or gone on since).
  std::vector<std::size_t> chooseWaits_;
  // The activation under way handed work to frames above it, and asks to be activated again after them.
  bool paused_ = false;
  bool again_ = false;
  // The chain being stepped (its frames are on the stack from the bottom), and its place.
  Chain* stepping_ = nullptr;
  std::size_t steppingAt_ = kNowhere;
  // Its step is over with frames kept in it (`steppingCut_`: they wait for its zone's next chance).
  bool steppingStop_ = false;
  bool steppingCut_ = false;
  std::uint64_t pass_ = 0;

  // Counts resets, so a pass notices one made by an action it ran.
  std::uint64_t resets_ = 0;
  // Counts passes.
  std::uint64_t passes_ = 0;
};

}  // namespace freerun
