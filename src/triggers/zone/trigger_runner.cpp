/*
 * Ties one script to a rectangle of the level and stands between that script and the level's
 * services. Events enter through CheckEvent or CheckRenderEvent, go to script_ with the level's
 * figure for the model, and come back through the host calls: fired loops go to the level's action
 * runner, and the cost of work and the size of texts are put to the level. Init has to run before
 * loops can fire, because it builds the actions that the runner looks up by loop index. Reset
 * clears the once-per-run flags along with the script's state.
 */
#include "triggers/zone/trigger_runner.h"

#include <utility>

#include "character/model/model_human.h"
#include "foundation/util/quoted_text.h"
#include "foundation/xml/xml_utils.h"
#include "level/build/elements.h"
#include "level/build/spawn_runner.h"
#include "level/play/location.h"
#include "level/play/runner_render.h"
#include "triggers/level/trigger_level.h"
#include "triggers/trigger_limits.h"
#include "triggers/values/variable.h"
#include "triggers/world/location_trigger_world.h"

namespace freerun {

// The corners go round from (x, y): x 10, y 20, width 30, height 40 give (10,20), (40,20),
// (40,60), (10,60). Only the presence of Type counts, so Type="0" also makes quad type 1.
TriggerRunner::TriggerRunner(float x, float y, float width, float height, pugi::xml_node node, std::string file,
                             TriggerLevel& level, std::size_t index)
    : QuadRunner({x, y, 0}, {x + width, y, 0}, {x + width, y + height, 0}, {x, y + height, 0}, false,
                 node.attribute("Type") ? 1 : 0, node.attribute("Name").value()),
      level_(level),
      index_(index),
      script_(*this, &level),
      _xmlNode(node.child("Content")),
      file_(std::move(file)) {
  TypeClass = RunnerType::Trigger;
  if (const pugi::xml_attribute statistic = node.attribute("Statistic")) _statistic = statistic.value();
}

TriggerRunner::~TriggerRunner() = default;

void TriggerRunner::Init() {
  // The node is only a handle into the parsed document, so that document must stay alive until
  // this call. The handle is dropped afterwards, as nothing reads it again.
  script_.Init(_xmlNode, level_.Templates(), file_, {}, &level_.LoadBudget());
  _xmlNode = {};
  actions_.clear();
  actions_.reserve(script_.Loops().size());
  // One list is pushed per loop, in the script's order, even when a loop has no actions;
  // LoopActions relies on equal indexes and checks no range.
  for (const auto& loop : script_.Loops()) actions_.push_back(CreateActions(loop->Actions, *this));
}

std::string TriggerRunner::ToString() const {
  // A debug description, read outside any step's work.
  ValueReads reads = ValueReads::Unmetered();
  std::string text = "Trigger: " + Name + "\nVars:$AI:" + std::to_string(reads.Int(script_.AIVar())) +
                     " $Active:" + std::to_string(reads.Int(script_.ActiveVar())) +
                     " $Node:" + std::string(script_.LastTestedNode());
  if (const Variable* id = script_.GetVar("_$ActionID")) text += " $ActionID:" + reads.String(id);
  for (const auto& [key, variable] : script_.Vars()) {
    // Names holding a '$' are skipped here, which keeps the special variables out of the list of
    // declared ones.
    if (key.find('$') == std::string::npos) text += "\n " + variable->ToString();
  }
  text += "\nLoops (" + std::to_string(script_.Loops().size()) + "):";
  for (const auto& loop : script_.Loops()) text += "\n " + loop->ToString() + "\n--------------------";
  return text;
}

// --- Events ---------------------------------------------------------------------------------------------

void TriggerRunner::CheckEvent(const TriggerEvent& event, ModelHuman* model) {
  script_.CheckEvent(event, level_.FigureOf(model));
}

void TriggerRunner::CheckRenderEvent(ModelHuman& model) {
  // A model for which the level has no figure is passed over, since the watched values are tested
  // for a figure.
  if (TriggerFigure* figure = level_.FigureOf(&model)) script_.CheckRenderEvent(*figure);
}

void TriggerRunner::Reset() {
  QuadRunner::Reset();
  script_.Reset();
  script_.ResetRenderEvents();
  for (const TriggerActionList& loop : actions_) {
    for (const auto& action : loop) action->Reset();
  }
  // The level's reload dropped the pending step that went on with the waiting checks.
  resuming_ = false;
  cutLogged_.fill(false);
  noFigureLogged_.clear();
  longIdLogged_ = false;
}

bool TriggerRunner::FirstCut(ScriptCut cut, BoundOf bound) {
  // The exchange returns the old flag while setting it: the first cut of a kind reads false and
  // gives true, the second reads true and gives false. Each kind of cut has its own flag.
  const bool first = !std::exchange(cutLogged_[static_cast<std::size_t>(cut)], true);
  level_.BoundMet(*this, bound, first);
  return first;
}

// Keyed by the spec's address, so two actions with the same text still count as two.
bool TriggerRunner::FirstNoFigure(const TriggerActionSpec* spec) { return noFigureLogged_.insert(spec).second; }

bool TriggerRunner::FirstLongActivateId() { return !std::exchange(longIdLogged_, true); }

std::string TriggerRunner::Label() const { return "Trigger " + Quoted(Name) + " (" + file_ + ")"; }

void TriggerRunner::SetVisible(bool visible) {
  // Only a change raises an event. The flag starts false, so a first SetVisible(false) is silent.
  if (visible == _isVisible) return;
  // Stored before the event, so loops run by it already see the new state, and a nested call with
  // the same value ends at the test above.
  _isVisible = visible;
  if (visible) {
    CheckEvent(TE_OnShow(), nullptr);
  } else {
    CheckEvent(TE_OnHide(), nullptr);
  }
}

// --- Lookups --------------------------------------------------------------------------------------------

SpawnRunner* TriggerRunner::GetSpawnByName(std::string_view name) const {
  if (!ParentElements) return nullptr;
  for (SpawnRunner* spawn : ParentElements->Spawns) {
    if (spawn->Name == name) return spawn;
  }
  return nullptr;
}

// --- TriggerScriptHost ----------------------------------------------------------------------------------

void TriggerRunner::StartTicking() {
  // Without a location there is no per-tick list to join, and the call does nothing.
  if (Location* location = level_.GetLocation()) location->Runners().Add(this);
}

void TriggerRunner::RunFired(TriggerScript&, const std::vector<TriggerLoop*>& fired, TriggerFigure* model) {
  level_.Runner().RunFired(*this, fired, model);
}

bool TriggerRunner::PayWork(const WorkCost& cost) {
  ScriptWork& work = level_.Work();
  // Reads alone are the most frequent payment.
  if (cost.actions == 0 && cost.loopTests == 0 && cost.textBytes == 0) return work.SpendReads(*this, cost.reads);
  return work.Spend(*this, cost);
}

int TriggerRunner::PayReadsUpTo(int reads) { return level_.Work().SpendReadsUpTo(*this, reads); }

bool TriggerRunner::CheckMeter::PayWork(const WorkCost& cost) { return zone_.level_.Work().SpendForCheck(zone_, cost); }

int TriggerRunner::CheckMeter::PayReadsUpTo(int reads) {
  return zone_.level_.Work().SpendReadsForCheckUpTo(zone_, reads);
}

bool TriggerRunner::KeepWaitingCheck(std::size_t waiting) { return level_.KeepWaitingCheck(*this, waiting); }

void TriggerRunner::WaitingChecksEnded(std::size_t waiting, std::size_t count) {
  level_.WaitingChecksEnded(*this, waiting, count);
}

void TriggerRunner::ChecksWaiting() {
  // Set until ChecksResumed or Reset clears it, so however often the script reports waiting
  // checks, the runner holds one pending step for the zone.
  if (resuming_) return;
  resuming_ = true;
  level_.Runner().ResumeChecksOf(*this);
}

// Returns how much of `wanted` may be written: with room for 50, a wish for 30 gives 30 and a wish
// for 80 gives 50. Each shortfall passes through FirstCut, so the level hears of it even when no
// line is logged.
std::size_t TriggerRunner::TextFits(std::size_t held, std::size_t wanted) {
  const std::size_t fits = level_.TextFits(held);
  if (wanted <= fits) return wanted;
  if (FirstCut(ScriptCut::LevelText, BoundOf::Level)) {
    Log()->Error(Label() + ": the texts of the level's variables would hold more than " +
                 std::to_string(trigger_limits::kLevelTextBytes) + " bytes past the first " +
                 std::to_string(trigger_limits::kTextAllowance) + " of each; its writes to texts keep what fits");
  }
  return fits;
}

void TriggerRunner::TextChanged(std::size_t before, std::size_t after) { level_.TextChanged(before, after); }

ScriptLog* TriggerRunner::Log() { return &level_.Log(); }

void TriggerRunner::LoopsFired(TriggerFigure& model) {
  // Only the player's own figure touches the run statistics. A zone without a Statistic still
  // makes the call, with an empty text.
  auto* figure = dynamic_cast<ModelHumanFigure*>(&model);
  if (!figure || !figure->Model().IsSelf()) return;
  figure->Model().controllerStatistics().SetTrigger(_statistic.value_or(std::string()));
}

}  // namespace freerun
