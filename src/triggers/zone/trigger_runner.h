#pragma once
// A trigger zone: a rectangle of the level (a quad of runner kind Trigger) that owns a script. Figures do not
// collide with it; the collision pass offers it to each figure's trigger contacts, which raise its Enter,
// Collision, Exit, key, line and value-change events. Its timer, the Activate actions of other zones and its
// coming into and going out of the camera's view raise the rest. Every event goes to CheckEvent, which tests
// every loop first and then hands the fired loops' actions to the level's action runner.
//
// The Trigger element: X, Y, Width, Height (the rectangle, y down); Name (the quad's name, which held
// reactions of the moves file may wait for); Type (present: quad type 1); Statistic (a text handed to the
// player's run statistics when a loop fires for the player); one Content child with the script (Init,
// Template, Loop).

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <pugixml.hpp>

#include "level/runtime/quad_runner.h"
#include "triggers/actions/trigger_action.h"
#include "triggers/level/script_work.h"
#include "triggers/script/trigger_script.h"

namespace freerun {

class ModelHuman;
class SpawnRunner;
class TriggerLevel;

class TriggerRunner : public QuadRunner, public TriggerScriptHost {
 public:
  // The rectangle, the timer and the Content and Statistic of `node` kept until Init; `file` names the file
  // that holds `node`; `index` is the zone's place among the level's zones (below kLevelZones).
  TriggerRunner(float x, float y, float width, float height, pugi::xml_node node, std::string file,
                TriggerLevel& level, std::size_t index);
  ~TriggerRunner() override;

  std::string_view ClassName() const override { return "TriggerRunner"; }
  // "Trigger: name", the special variables, the declared variables and the loops.
  std::string ToString() const override;

  // Reads the script once every object of the level exists; makes the loops' runnable actions.
  void Init();

  // --- Events ----------------------------------------------------------------------------------------
  // One event with `model` (may be none).
  void CheckEvent(const TriggerEvent& event, ModelHuman* model);
  // The watched values for a figure inside the zone.
  void CheckRenderEvent(ModelHuman& model);
  // A figure left the zone: the watched values lose their baselines.
  void ResetRenderEvents() { script_.ResetRenderEvents(); }
  // One tick of the timer; true when it is idle (the zone leaves the per-tick list).
  bool Render() override { return script_.Render(); }
  // For a reload: the quad's own reset, the timer stopped, the waiting checks dropped, every loop's actions
  // reset, every variable back to its declared kind and value, the line watchers and the watched values'
  // baselines forgotten; cuts are logged again.
  void Reset() override;

  // --- Visibility --------------------------------------------------------------------------------------
  // Some loop listens for OnShow or OnHide.
  bool HasVisibility() const { return script_.NeedsVisibility(); }
  bool IsVisible() const { return _isVisible; }
  // A change raises OnShow (now visible) or OnHide, with no figure.
  void SetVisible(bool visible);

  // --- Work and cuts of runaway scripts ---------------------------------------------------------------
  // What the zone did in the current step, counted by the level's ScriptWork.
  ZoneStepWork& StepWork() { return stepWork_; }
  const ZoneStepWork& StepWork() const { return stepWork_; }
  // `cut` hits the zone, meeting `bound` (told to the level each time): true the first time in this run (the
  // caller logs it then, and only then).
  bool FirstCut(ScriptCut cut, BoundOf bound);
  // True the first time in this run that the action read as `spec` finds no figure (logged then only, so a
  // loop that runs at every step, or runs away, logs one line).
  bool FirstNoFigure(const TriggerActionSpec* spec);
  // "Trigger "name" (file)", the zone as log lines name it.
  std::string Label() const;

  // --- Lookups ------------------------------------------------------------------------------------------
  Variable* GetVar(std::string_view key) const { return script_.GetVar(key); }
  // The first spawn point of the zone's own element set named exactly `name`, or none.
  SpawnRunner* GetSpawnByName(std::string_view name) const;
  // The runnable actions of the loop at `index` of the script.
  const TriggerActionList& LoopActions(int index) const { return actions_[static_cast<std::size_t>(index)]; }

  // The zone's place among the level's zones, for per-zone lookups of figures.
  std::size_t Index() const { return index_; }
  TriggerScript& Script() { return script_; }
  const TriggerScript& Script() const { return script_; }
  TriggerLevel& Level() const { return level_; }
  const std::optional<std::string>& statistic() const { return _statistic; }
  const std::string& File() const { return file_; }

  // --- TriggerScriptHost ------------------------------------------------------------------------------
  std::string_view ZoneName() const override { return Name; }
  Pointd ZoneCorner() const override { return Pointd(XQuad, YQuad); }
  void StartTicking() override;
  // On the level's action runner, nested in the walk under way and at once, even when the loops' own
  // actions are running (an Activate of them reached their own zone): only a list entered again from inside
  // one of its own Choose actions runs once that has returned (TriggerActionsRenderer::RunFired).
  void RunFired(TriggerScript& script, const std::vector<TriggerLoop*>& fired, TriggerFigure* model) override;
  void LoopsFired(TriggerFigure& model) override;
  // Paid from the zone's work of the step (ScriptWork::Spend).
  bool PayWork(const WorkCost& cost) override;
  int PayReadsUpTo(int reads) override;
  // Its checks are paid as ScriptWork::SpendForCheck pays them.
  ReadPayer& CheckPayer() override { return checkPayer_; }
  // Within kZoneWaitingChecks and the level's kWaitingChecks (TriggerLevel::KeepWaitingCheck).
  bool KeepWaitingCheck(std::size_t waiting) override;
  void WaitingChecksEnded(std::size_t waiting, std::size_t count) override;
  // The action runner goes on with them in each step (TriggerActionsRenderer::ResumeChecksOf).
  void ChecksWaiting() override;
  // The runner went on with the zone's waiting checks to their end.
  void ChecksResumed() { resuming_ = false; }
  // True the first time in this run that an Activate of the zone gives an id longer than a name (logged
  // then only).
  bool FirstLongActivateId();
  // Within the level's bound on its texts (TriggerLevel::TextFits); a cut is logged once per zone and run.
  std::size_t TextFits(std::size_t held, std::size_t wanted) override;
  void TextChanged(std::size_t before, std::size_t after) override;
  // The level's (TriggerLevel::Log); never null.
  ScriptLog* Log() override;

 private:
  TriggerLevel& level_;
  std::size_t index_;
  TriggerScript script_;
  pugi::xml_node _xmlNode;
  std::string file_;
  std::optional<std::string> _statistic;
  // The runnable actions of each loop, by the loop's index.
  std::vector<TriggerActionList> actions_;
  bool _isVisible = false;
  // The action runner holds a pending step that goes on with the zone's waiting checks.
  bool resuming_ = false;
  class CheckMeter final : public ReadPayer {
   public:
    explicit CheckMeter(TriggerRunner& zone) : zone_(zone) {}
    bool PayWork(const WorkCost& cost) override;
    int PayReadsUpTo(int reads) override;

   private:
    TriggerRunner& zone_;
  };
  CheckMeter checkPayer_{*this};
  ZoneStepWork stepWork_;
  // The cuts logged in this run, by ScriptCut.
  std::array<bool, kScriptCuts> cutLogged_{};
  // The actions, as read, that found no figure in this run.
  std::unordered_set<const TriggerActionSpec*> noFigureLogged_;
  bool longIdLogged_ = false;
};

}  // namespace freerun
