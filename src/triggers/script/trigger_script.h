#pragma once
// The script of one trigger zone: its declared variables (the reserved $AI, $Node, $Active, $ActionID, $Key
// and $Model among them), its loops, the watchers of its Line events, the values its ValueChange events
// watch and its frame timer. The zone (a quad of the level) owns one and drives it: every event that
// reaches the zone goes to CheckEvent, which first tests every loop and only then hands the fired loops to
// the zone to run their actions, so one loop's actions never change what another loop's conditions see
// for the same event.
//
// What the script needs of its zone goes through TriggerScriptHost; what its functions read of the level
// through TriggerWorld.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "triggers/script/trigger_line.h"
#include "triggers/script/trigger_loop.h"
#include "triggers/script/trigger_timer.h"
#include "triggers/values/trigger_scope.h"

namespace freerun {

class ContentError;
class ScriptLoadBudget;
class ScriptLog;
class TemplateModule;
class TriggerFigure;
class TriggerWorld;

class TriggerScriptHost {
 public:
  virtual ~TriggerScriptHost() = default;
  // The zone's name, for messages.
  virtual std::string_view ZoneName() const = 0;
  // The zone's top-left corner now.
  virtual Pointd ZoneCorner() const = 0;
  // The timer started: the zone must be ticked (TriggerScript::Render) at the end of each step until that
  // reports the timer idle. Asked again at every start; the zone is listed once.
  virtual void StartTicking() = 0;
  // Runs the actions of a loop that fired.
  virtual void RunLoopActions(TriggerLoop& loop) = 0;
  // At least one loop fired for an event with `model` (the zone counts its statistic for the player).
  virtual void LoopsFired(TriggerFigure& model) = 0;
  // A check of the zone is about to make `reads` reads: false when its share of the step's work is spent,
  // and the check then stops (see CheckReads). A host that counts no work allows every read.
  virtual bool SpendReads(int reads) {
    (void)reads;
    return true;
  }
  // The texts of the level's variables are bounded all together (trigger_limits::kLevelTextBytes): the
  // most bytes a text now `held` bytes long may hold after a write that wants `wanted` (the host logs a
  // cut), and a text's change from `before` to `after` bytes. A host that bounds nothing fits everything.
  virtual std::size_t TextFits(std::size_t held, std::size_t wanted) {
    (void)held;
    return wanted;
  }
  virtual void TextChanged(std::size_t before, std::size_t after) {
    (void)before;
    (void)after;
  }
  // The level's budget of log lines; none (a host outside a level) logs every line.
  virtual ScriptLog* Log() { return nullptr; }
};

class TriggerScript : public TriggerScope {
 public:
  // `world` may be null (functions then find no figure and Random gives its minimum).
  TriggerScript(TriggerScriptHost& host, TriggerWorld* world);
  ~TriggerScript() override;
  TriggerScript(const TriggerScript&) = delete;
  TriggerScript& operator=(const TriggerScript&) = delete;

  // Where the reader's faults go besides the log (a content check collects them).
  using FaultSink = std::function<void(const ContentError&)>;

  // Reads the zone's Content element (none reads nothing): Init's declarations, the reserved variables,
  // the loops of its Template, then its own loops. `file` names the file that holds `content`, for
  // messages. Every fault is logged with its file, element and attribute (and handed to `faults` when
  // given); what is kept and what is skipped is told in trigger_reader.h. `budget` (may be null) counts
  // what is read for the whole level: a ContentError once the level's scripts pass it.
  void Init(pugi::xml_node content, TemplateModule& templates, std::string_view file, const FaultSink& faults = {},
            ScriptLoadBudget* budget = nullptr);

  // --- Events --------------------------------------------------------------------------------------
  // Checks one event; `model` may be none. Dropped while $Active is not 1 (except Timeout and Activate),
  // and for a figure in rag-doll physics (except Collision). The check spends its reads through the host;
  // when it is cut, the loops found holding before the cut still fire and no further loop is tested.
  // $Model is "" afterwards. A check nested in
  // another check of this zone (an Activate reaching its own zone) instead gives the outer check back its
  // $Model and figure, rather than leaving them empty, so the outer check's later actions still act on the
  // figure of its own event.
  void CheckEvent(const TriggerEvent& event, TriggerFigure* model);
  // The watched values for one figure inside the zone: each that changed checks its ValueChange event.
  // Sampling a value spends what it reads; once the host refuses, no further value is sampled.
  void CheckRenderEvent(TriggerFigure& model);
  // Drops the baseline of every watched value (a figure left the zone).
  void ResetRenderEvents();
  // One tick of the timer; true when it is idle.
  bool Render() { return _timer.Render(); }
  // For a reload: the timer stops, every variable returns to its declared kind and value (and the host
  // learns what its text gave back), every line
  // watcher forgets its figures. The watched values keep their baselines here; the zone's reload
  // (TriggerRunner::Reset) then drops them as well, so the new run starts from fresh ones: kept, a value
  // that changed during the failed run would differ from its old baseline and fire its loops in every step
  // of the new run while a figure stays inside.
  void Reset();

  // --- Variables -----------------------------------------------------------------------------------
  // The variable declared under `key` ("_" + its name), or none.
  Variable* GetVar(std::string_view key) const;
  const std::map<std::string, Variable*, std::less<>>& Vars() const { return vars; }
  Variable& AIVar() const { return *_AIvar; }
  Variable& ModelVar() const { return *_modelVar; }
  Variable& ActiveVar() const { return *_activeVar; }
  // $Node's text, or "COM" when it is not declared.
  std::string NodeName() const;
  bool IsActive() const { return _activeVar->ValueInt() == 1; }
  // $Model := the name of the figure being checked (nothing outside a check).
  void SetModelVar();
  void SetKeyVar(std::string_view key);
  // $ActionID := `id` (as much of it as the level's bound on texts leaves room for).
  void SetActionIdVar(std::string_view id);
  void SetTimer(int frames) { _timer.Start(frames); }

  // --- What was read -------------------------------------------------------------------------------
  const std::vector<std::unique_ptr<TriggerLoop>>& Loops() const { return _loops; }
  const std::vector<std::unique_ptr<TriggerLine>>& Lines() const { return _lines; }
  bool HasLines() const { return !_lines.empty(); }
  const std::vector<TE_ChangeVar*>& RenderEvents() const { return _renderEvents; }
  // Some loop listens for OnShow or OnHide, so the zone needs its visibility sensor.
  bool NeedsVisibility() const { return needsVisibility_; }
  TriggerFigure* CheckedModel() const { return _checkedModel; }
  const TriggerTimer& Timer() const { return _timer; }
  TriggerScriptHost& Host() const { return host_; }

  // --- TriggerScope --------------------------------------------------------------------------------
  Variable* FindVar(std::string_view key) override { return GetVar(key); }
  std::string_view ZoneName() const override { return host_.ZoneName(); }
  std::optional<Pointd> ZoneCorner() const override { return host_.ZoneCorner(); }
  TriggerWorld* World() const override { return world_; }
  ScriptLog* Log() const override { return host_.Log(); }
  // The scope of values that belong to no zone (watched values, line positions): it declares nothing
  // and has no corner, but reads the same level.
  TriggerScope& Detached() { return detached_; }

  // --- For the reader ------------------------------------------------------------------------------
  // Declares `variable` under `key`, replacing what was declared there; the script keeps it.
  Variable& Declare(std::string key, std::unique_ptr<Variable> variable);
  // Binds the reserved variables once the declarations are read; a ContentError when $Active is missing
  // (the zone then counts as inactive).
  void BindReservedVariables();
  TriggerLoop& AddLoop(std::unique_ptr<TriggerLoop> loop);
  TriggerLine& AddLine(std::unique_ptr<TriggerLine> line);
  int NextLineId() { return nextLineId_++; }
  // Lists the watched values and notes the visibility events, walking the loops in order.
  void CollectEvents();

 private:
  class DetachedScope : public TriggerScope {
   public:
    explicit DetachedScope(TriggerScript& script) : script_(script) {}
    Variable* FindVar(std::string_view) override { return nullptr; }
    std::string_view ZoneName() const override { return {}; }
    std::optional<Pointd> ZoneCorner() const override { return std::nullopt; }
    TriggerWorld* World() const override { return script_.world_; }
    ScriptLog* Log() const override { return script_.Log(); }

   private:
    TriggerScript& script_;
  };

  Variable& Fallback(int value);
  // A text the script writes itself ($Model, $Key, $ActionID), within the level's bound on texts.
  void SetText(Variable& variable, std::string_view text);

  TriggerScriptHost& host_;
  TriggerWorld* world_;
  DetachedScope detached_;
  TriggerTimer _timer;
  Variable* _AIvar = nullptr;
  Variable* _nodeVar = nullptr;
  Variable* _modelVar = nullptr;
  Variable* _activeVar = nullptr;
  Variable* actionIdVar_ = nullptr;
  Variable* keyVar_ = nullptr;
  TriggerFigure* _checkedModel = nullptr;
  std::map<std::string, Variable*, std::less<>> vars;
  // Every variable the script made, declared or not (a replaced declaration stays alive for the values
  // that bound it).
  std::vector<std::unique_ptr<Variable>> ownedVariables_;
  std::vector<std::unique_ptr<TriggerLoop>> _loops;
  std::vector<std::unique_ptr<TriggerLine>> _lines;
  std::vector<TE_ChangeVar*> _renderEvents;
  bool needsVisibility_ = false;
  int nextLineId_ = 0;
  // Checks of this zone running now (more than one while an Activate reaches its own zone).
  int checkDepth_ = 0;
  // The loops the outermost check fired.
  std::vector<TriggerLoop*> fired_;
};

}  // namespace freerun
