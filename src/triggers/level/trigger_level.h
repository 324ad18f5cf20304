#pragma once
// The trigger scripts of one running level: it makes the level's trigger zones during the build and reads
// their scripts, gives every figure its trigger contacts, owns the action runner the location steps and the
// world the scripts' functions read, and tests the zones that listen for OnShow and OnHide against the
// camera's view after every step.
//
// TriggerScripting is the factory a level's owner hands the running level (LevelMainController::Init) so
// that its levels run trigger scripts; it reads the templates file once, on the first template lookup.
//
// What the level's scripts hold is bounded at load (ScriptLoadBudget: the level's zones, the elements all
// their scripts read and the texts they keep), and what they log goes through the level's log budget
// (ScriptLog, the level's own: from its load until another level loads, its build's lines in it).
//
// The work of one step is bounded (ScriptWork: each zone's share of the step's actions, text, Activate loop
// tests and reads, and the step's totals, which the zones share by deficit round robin once work waits for
// them). Activate actions nest on the action runner's own stack of walks, so the shares bound how deep they
// go, not the machine's stack, and the meter bounds what a loop that activates itself costs.
//
// Room that work holds across steps is reserved by need as the zones are read (InitTriggers): each zone's
// room for pending actions (the longest rest one of its loops can leave, and the step that goes on with its
// checks) and for waiting checks (one for each event its loops listen for, and the Enter and Collision of an
// entry). A level whose zones need more than the level's bounds is refused with one content error.
//
// The play-time bounds are the level's PlayBounds (trigger_limits.h), given by the factory: the constants,
// or, for a test, all of them raised.
//
// Visibility: after each step, a zone is in view when its rectangle, placed as the camera placed its layer
// (the layer's position and scale), overlaps the view: kViewWidth x kViewHeight level units centred on the
// origin, the view the game draws at its reference size.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/util/script_log.h"
#include "level/build/trigger_zone_factory.h"
#include "level/play/level_scripting.h"
#include "triggers/actions/trigger_actions_renderer.h"
#include "triggers/level/script_work.h"
#include "triggers/level/zone_room.h"
#include "triggers/script/script_load_budget.h"
#include "triggers/trigger_limits.h"
#include "triggers/world/trigger_world.h"

namespace freerun {

class LevelMainController;
class LocationTriggerWorld;
class ModelHumanFigure;
class TemplateModule;
class TriggerRunner;

class TriggerLevel : public LevelScripting, public TriggerZoneFactory, public TriggerWorld {
 public:
  static constexpr float kViewWidth = 1280;
  static constexpr float kViewHeight = 720;

  TriggerLevel(LevelMainController& level, TemplateModule& templates, const trigger_limits::PlayBounds& bounds = {});
  ~TriggerLevel() override;
  TriggerLevel(const TriggerLevel&) = delete;
  TriggerLevel& operator=(const TriggerLevel&) = delete;

  // --- LevelScripting
  TriggerZoneFactory& Zones() override { return *this; }
  LocationTriggerActions& Actions() override { return actions_; }
  void Attach(Location& location) override;
  void AddFigure(ModelHuman& model) override;
  void AfterStep() override;
  void Clear() override { actions_.Reset(); }

  // --- TriggerZoneFactory
  std::unique_ptr<QuadRunner> CreateTrigger(float x, float y, float width, float height, pugi::xml_node node,
                                            const std::string& file) override;
  // Reads every zone's script, then reserves each zone's room by need: a ContentError when the level's zones
  // need more than the level's bounds.
  void InitTriggers(const std::vector<QuadRunner*>& triggers) override;
  std::vector<FileFault> FileFaults() const override;

  // --- TriggerWorld
  TriggerFigure* FindFigure(std::string_view name) override;
  Random& GetRandom() override;

  // --- For the zones and their actions
  LevelMainController& Level() const { return level_; }
  // The location once attached, or none.
  Location* GetLocation() const { return location_; }
  // The first figure of the level with exactly that name, or none.
  ModelHuman* FindModel(std::string_view name) const;
  // The figure as trigger scripts see it; none before the location is attached.
  TriggerFigure* FigureOf(ModelHuman* model);
  TriggerActionsRenderer& Runner() { return actions_; }
  // The work of this step, against its bounds.
  ScriptWork& Work() { return work_; }
  // The budget of the lines the level logs (its build's and its scripts').
  ScriptLog& Log() const;
  // What the level's zones and scripts hold, against the level's bounds (counted as the level is built).
  ScriptLoadBudget& LoadBudget() { return loadBudget_; }
  TemplateModule& Templates() const { return templates_; }
  // The level's zones, in the order the build listed them.
  const std::vector<TriggerRunner*>& Triggers() const { return triggers_; }
  // The bytes the level's tables by zone hold (the meter's, the action runner's, the waiting checks'
  // needs), made for its zones at load.
  std::size_t TableBytes() const;

  // An Activate action of `acting` is about to check its event on `receiver`: that costs the receiver's
  // loops (at least 1, at most a share) of the acting zone's loop tests in this step
  // (ScriptWork::SpendLoopTests). False when the acting zone cannot cover it, and the action then waits.
  bool SpendActivateChecks(TriggerRunner& acting, const TriggerRunner& receiver);

  // A check of `zone` is to wait, behind `zoneWaiting` of its checks: false when the zone holds its own room
  // and the shared room is full, or it holds kZoneWaitingChecks (logged once per zone and run); and `count`
  // of the `zoneWaiting` checks of `zone` ended.
  bool KeepWaitingCheck(TriggerRunner& zone, std::size_t zoneWaiting);
  void WaitingChecksEnded(const TriggerRunner& zone, std::size_t zoneWaiting, std::size_t count);
  // How often the level's zones met one of its bounds (each zone's first cut of each kind in each run, logged
  // or not: the level's log may be spent).
  int BoundsMet() const { return boundsMet_; }
  // The zone that met every bound met so far, when each was that zone's own share: then every other zone
  // plays as it would if that zone stayed within its shares. None when no bound was met, or another zone or
  // a bound of the level's was met too.
  const TriggerRunner* OnlyZoneOverItsShares() const { return othersMet_ ? nullptr : overItsShares_; }
  // `zone` met `bound`, for the first time in this run with a cut of its kind when `first`.
  void BoundMet(const TriggerRunner& zone, BoundOf bound, bool first);

  // The texts of the level's variables hold at most kLevelTextBytes (the bounds' levelTextBytes) together
  // past the first kTextAllowance bytes of each: the most bytes a text now `held` bytes long may hold, and a
  // text's change from `before` to `after` bytes. The declared texts count from the start, as each zone is
  // read.
  std::size_t TextFits(std::size_t held) const;
  void TextChanged(std::size_t before, std::size_t after);
  // What the texts hold past their allowances, as counted.
  long long TextHeld() const { return textHeld_; }

 private:
  // The zone's rectangle overlaps the view of its layer.
  static bool InView(const TriggerRunner& zone);

  // Reserves the room `zone` needs, by its scripts; a ContentError past the level's bounds.
  void ReserveRoom(const TriggerRunner& zone);

  LevelMainController& level_;
  TemplateModule& templates_;
  trigger_limits::PlayBounds bounds_;
  Location* location_ = nullptr;
  std::unique_ptr<LocationTriggerWorld> world_;
  ScriptLoadBudget loadBudget_;
  ScriptWork work_{bounds_};
  TriggerActionsRenderer actions_{work_, bounds_};
  std::vector<TriggerRunner*> triggers_;
  // The zones that listen for OnShow or OnHide.
  std::vector<TriggerRunner*> watched_;
  int boundsMet_ = 0;
  // The first zone that met a bound, and whether any other zone or the level's own bounds met one.
  const TriggerRunner* overItsShares_ = nullptr;
  bool othersMet_ = false;
  long long textHeld_ = 0;
  ZoneRoom waitingRoom_{bounds_.zoneWaitingChecks, bounds_.waitingChecks};
  // The room of its own each zone needs for waiting checks, by zone index (made at load).
  std::vector<int> waitingNeeds_;
};

class TriggerScripting : public LevelScriptingFactory {
 public:
  // The templates file of the content root; the levels play within `bounds`.
  explicit TriggerScripting(const trigger_limits::PlayBounds& bounds = {});
  explicit TriggerScripting(std::unique_ptr<TemplateModule> templates);
  ~TriggerScripting() override;

  std::unique_ptr<LevelScripting> Create(LevelMainController& level) override;

  TemplateModule& Templates() const { return *templates_; }

 private:
  std::unique_ptr<TemplateModule> templates_;
  trigger_limits::PlayBounds bounds_;
};

}  // namespace freerun
