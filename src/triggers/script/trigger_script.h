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

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "triggers/script/trigger_event.h"
#include "triggers/script/trigger_line.h"
#include "triggers/script/trigger_loop.h"
#include "triggers/script/trigger_timer.h"
#include "triggers/values/trigger_scope.h"
#include "triggers/values/value_reads.h"
#include "triggers/world/trigger_world.h"

namespace freerun {

class ContentError;
class ScriptLoadBudget;
class ScriptLog;
class TemplateModule;
class TriggerFigure;
class TriggerWorld;

class TriggerScriptHost : public ReadPayer {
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
  virtual void RunLoopActions(TriggerLoop& loop) { (void)loop; }
  // A check found `fired`, the loops whose conditions hold, in loop order, for `model`: runs their actions,
  // each list within the check, and then ends the check (TriggerScript::EndFired). The level's action runner
  // runs them on its own stack of walks, as part of the walk under way, so they may run after this returns,
  // but before anything the walk does after the check; this default runs each loop's actions at once.
  virtual void RunFired(TriggerScript& script, const std::vector<TriggerLoop*>& fired, TriggerFigure* model);
  // At least one loop fired for an event with `model` (the zone counts its statistic for the player).
  virtual void LoopsFired(TriggerFigure& model) = 0;
  // --- ReadPayer: the zone's work of the step. A check that is refused stops where it is and waits (see
  // CheckEvent). A host that counts no work allows everything.
  bool PayWork(const WorkCost&) override { return true; }
  int PayReadsUpTo(int reads) override { return reads > 0 ? reads : 1; }
  // What pays the zone's checks of the events it gets (its gate, its loops' tests and the special variables
  // they write); by default the zone's work as above.
  virtual ReadPayer& CheckPayer() { return *this; }
  // A check of the zone is to wait for a later step, behind `waiting` checks of the zone that wait already:
  // false when the zone's or the level's bound on waiting checks is reached (the host logs it), and the
  // event is then not checked.
  virtual bool KeepWaitingCheck(std::size_t waiting) {
    (void)waiting;
    return true;
  }
  // `count` of the zone's `waiting` checks that waited ended (went on to their end, or were dropped by a
  // reload).
  virtual void WaitingChecksEnded(std::size_t waiting, std::size_t count) {
    (void)waiting;
    (void)count;
  }
  // The zone's first check to wait began waiting: the host has TriggerScript::ResumeChecks called in each
  // later step until it reports that none is left.
  virtual void ChecksWaiting() {}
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

  // Where the reader's faults go besides the log (a content check collects them): each names its file and
  // attribute, and its element either by path or, when the error names none, as `where`, whose path (a walk
  // of its siblings) the sink makes only for a fault it keeps.
  using FaultSink = std::function<void(const ContentError& error, pugi::xml_node where)>;

  // Reads the zone's Content element (none reads nothing): Init's declarations, the reserved variables,
  // the loops of its Template, then its own loops. `file` names the file that holds `content`, for
  // messages. Every fault is logged with its file, element and attribute (and handed to `faults` when
  // given); what is kept and what is skipped is told in trigger_reader.h. `budget` (may be null) counts
  // what is read for the whole level: a ContentError once the level's scripts pass it.
  void Init(pugi::xml_node content, TemplateModule& templates, std::string_view file, const FaultSink& faults = {},
            ScriptLoadBudget* budget = nullptr);

  // --- Events --------------------------------------------------------------------------------------
  // Checks one event; `model` may be none. Dropped while $Active is not 1 (except Timeout and Activate),
  // and for a figure in rag-doll physics (except Collision); reading $Active is work of the check, so a
  // check that cannot pay for it waits with its gate still to pass. The check spends its work through the
  // host;
  // when the host refuses some of it, the check keeps the event and the loops it found holding, and waits:
  // it goes on where it stopped in a later step (ResumeChecks), and only once it has tested every loop do
  // the loops it found fire, so no event is lost to a cut and one loop's actions still never change what
  // another loop's conditions see for the same event. An event raised while checks of the zone wait is
  // checked after them. The loops that fire go to the host (RunFired), and the check stays open until it
  // ends them (EndFired). $Model is "" after a check (and while it waits), and the zone checks no figure; a
  // check nested in another check of this zone (an Activate reaching its own zone) ends so as well, so the
  // outer check's later actions see no figure.
  void CheckEvent(const TriggerEvent& event, TriggerFigure* model);
  // The check whose fired loops the host was given has run them: the statistic of `model` (if any) is
  // counted and the check ends.
  void EndFired(TriggerFigure* model);
  // The level was reloaded while that check was open: it ends without a word to the variables, which the
  // reload gives their declared values.
  void AbandonCheck();
  // How ResumeChecks stopped: no check is left; the zone's work of the step ran out first; a check ended
  // with loops that fire, which the host was given (the caller goes on with the rest once they have run).
  enum class Resumed { Done, Cut, Fired };
  // Goes on with the checks that wait, oldest first.
  Resumed ResumeChecks();
  std::size_t WaitingChecks() const { return waiting_.size(); }
  // Writes the special variables for `event`, the event of the check running now: $Model (the name of the
  // figure being checked), and $ActionID or $Key from the event. The names and ids written are text of the
  // check (at most a share of it); false, with nothing written, when `reads` is cut first.
  bool WriteEventVars(const TriggerEvent& event, ValueReads& reads);

  // --- Work a check leaves for later steps ---------------------------------------------------------------
  // The event of the check of this zone running now (or the held event work runs under), for work of it
  // that waits for a later step; none outside a check. What it copies is a figure and an id and a key of at
  // most a name's bytes each.
  std::unique_ptr<HeldEvent> HoldEvent() const;
  // Work that a check of this zone left for later steps runs under the check's event, as it would have run
  // within the check: $Model names the check's figure meanwhile (a check nested in the work gives it back,
  // as in the check), and is "" afterwards, as after the check. When a later check of the zone has written
  // $ActionID (or $Key) since the work was left, the work gets the check's own back meanwhile, and the zone
  // gets the later check's back afterwards, since that check comes after the work; otherwise the work
  // goes on with the value as the check left it and keeps what it writes. What it copies is text of the
  // zone's step, paid first, but counted with `nextText` (what the work's first action copies) at most a
  // whole share, so work that fits a step alone still fits: Entered() is false, with nothing done, when the
  // zone cannot pay, and the work waits.
  class HeldEventScope {
   public:
    HeldEventScope(TriggerScript& script, const HeldEvent& held, std::size_t nextText);
    ~HeldEventScope();
    HeldEventScope(const HeldEventScope&) = delete;
    HeldEventScope& operator=(const HeldEventScope&) = delete;
    bool Entered() const { return entered_; }
    // The level was reloaded meanwhile: its variables are as declared and nothing is given back.
    void Abandon() { abandoned_ = true; }

   private:
    TriggerScript& script_;
    bool entered_ = false;
    bool abandoned_ = false;
    // What later checks left, to be given back; none when no later check wrote it.
    std::optional<std::string> laterActionId_;
    std::optional<std::string> laterKey_;
    TriggerFigure* outerModel_ = nullptr;
    const HeldEvent* outerHeld_ = nullptr;
  };

  // The watched values for one figure inside the zone: each that changed checks its ValueChange event.
  // Sampling a value spends what it reads; once the host refuses, no further value is sampled. $Model is
  // "" afterwards.
  void CheckRenderEvent(TriggerFigure& model);
  // Drops the baseline of every watched value (a figure left the zone).
  void ResetRenderEvents();
  // One tick of the timer; true when it is idle.
  bool Render() { return _timer.Render(); }
  // For a reload: the timer stops, the checks that wait are dropped, every variable returns to its declared
  // kind and value (and the host learns what its text gave back), every line watcher forgets its figures.
  // The watched values keep their baselines here; the zone's reload (TriggerRunner::Reset) then drops them
  // as well, so the new run starts from fresh ones: kept, a value that changed during the failed run would
  // differ from its old baseline and fire its loops in every step of the new run while a figure stays
  // inside.
  void Reset();

  // --- Variables -----------------------------------------------------------------------------------
  // The variable declared under `key` ("_" + its name), or none.
  Variable* GetVar(std::string_view key) const;
  const std::map<std::string, Variable*, std::less<>>& Vars() const { return vars; }
  Variable& AIVar() const { return *_AIvar; }
  Variable& ModelVar() const { return *_modelVar; }
  Variable& ActiveVar() const { return *_activeVar; }
  // The node of the figures the zone tests: $Node's text, or "COM" when it is not declared. Reading it
  // costs TestedNodeReads(), paid in `reads` first; each read is kept (LastTestedNode), so work that cannot
  // pay for a read of its own (a contact offer that waits, a line sample that a cut left due) goes on with
  // the node read last. A text longer than any node's name can be names no node: the empty name.
  int TestedNodeReads() const { return _nodeVar ? _nodeVar->ReadCost() : 0; }
  std::string_view ReadTestedNode(ValueReads& reads);
  std::string_view LastTestedNode() const { return testedNode_; }
  // The first sample of `model`'s tested node that the zone's line watchers were due to take and could not
  // (cut, or the figure came inside while the zone's contact offer waited): noted then, at the node read
  // last, the first time only, and kept until Reset. A watcher that has not sampled the figure yet compares
  // its first paid sample with it, so a crossing made while the zone's work was spent is heard late instead
  // of never.
  void NoteFirstLineSample(const TriggerFigure& model);
  const TriggerFigure::NodePosition* FirstLineSample(const TriggerFigure& model) const;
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
  // How many checks of the zone have ended so far; one that ends empties $Model (CheckEvent).
  std::uint64_t ChecksEnded() const { return checksEnded_; }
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

  enum class Gate { Open, Closed, Unpaid };
  // Whether `event` passes the zone's $Active, paying for the read.
  Gate TestGate(const TriggerEvent& event);

  // What the end of every check does: $Model := "", no figure checked, ChecksEnded counts it.
  void EndCheck();
  // A check begins with `model`, and the check begun last ends (EndCheck).
  void OpenCheck(TriggerFigure* model);
  void CloseCheck();
  // A check that waits for a later step: its event, its figure, where it stopped and the loops it found.
  struct WaitingCheck {
    std::unique_ptr<TriggerEvent> event;
    TriggerFigure* model = nullptr;
    CheckCursor at;
    std::vector<TriggerLoop*> fired;
  };

  Variable& Fallback(int value);
  // A text the script writes itself ($Model, $Key, $ActionID), within the level's bound on texts.
  void SetText(Variable& variable, std::string_view text);
  // Tests the loops from `at` for `event`, adding those that fire to `fired`: false when the check was cut
  // (`at` keeps where it stopped).
  bool TestLoops(const TriggerEvent& event, CheckCursor& at, std::vector<TriggerLoop*>& fired);
  // Hands the loops an open check found to the host, which ends the check; a check that found none ends.
  void Fire(const std::vector<TriggerLoop*>& fired, TriggerFigure* model);
  void Wait(const TriggerEvent& event, TriggerFigure* model, CheckCursor at, std::vector<TriggerLoop*> fired);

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
  // What $Node read last (see LastTestedNode).
  std::string testedNode_ = "COM";
  std::vector<std::pair<const TriggerFigure*, TriggerFigure::NodePosition>> firstLineSamples_;
  std::map<std::string, Variable*, std::less<>> vars;
  // Every variable the script made, declared or not (a replaced declaration stays alive for the values
  // that bound it).
  std::vector<std::unique_ptr<Variable>> ownedVariables_;
  std::vector<std::unique_ptr<TriggerLoop>> _loops;
  std::vector<std::unique_ptr<TriggerLine>> _lines;
  std::vector<TE_ChangeVar*> _renderEvents;
  bool needsVisibility_ = false;
  int nextLineId_ = 0;
  // Checks of this zone running now (more than one while an Activate reaches its own zone), held events
  // included.
  int checkDepth_ = 0;
  // Counts the checks of this zone that ended (ChecksEnded).
  std::uint64_t checksEnded_ = 0;
  // The held event work of this zone runs under now, or none.
  const HeldEvent* held_ = nullptr;
  // The $ActionID and $Key the zone's checks wrote last (held work's included), and how many times checks
  // outside held work wrote them.
  std::string checkedActionId_ = " ";
  std::string checkedKey_ = " ";
  std::uint64_t actionIdWrites_ = 0;
  std::uint64_t keyWrites_ = 0;
  // The loops the check under test fires (the host keeps them as it is given them).
  std::vector<TriggerLoop*> fired_;
  std::deque<WaitingCheck> waiting_;
};

}  // namespace freerun
