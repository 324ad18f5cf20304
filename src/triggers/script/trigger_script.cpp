#include "triggers/script/trigger_script.h"

#include <algorithm>
#include <utility>

#include "foundation/content_error.h"
#include "foundation/util/quoted_text.h"
#include "triggers/script/trigger_reader.h"
#include "triggers/trigger_limits.h"
#include "triggers/world/trigger_world.h"

namespace freerun {
namespace {

constexpr std::string_view kAI = "_$AI";
constexpr std::string_view kNode = "_$Node";
constexpr std::string_view kActive = "_$Active";
constexpr std::string_view kActionID = "_$ActionID";
constexpr std::string_view kKey = "_$Key";
constexpr std::string_view kModel = "_$Model";

}  // namespace

TriggerScript::TriggerScript(TriggerScriptHost& host, TriggerWorld* world)
    : host_(host), world_(world), detached_(*this), _timer(*this) {
  // Until Init binds them: a zone that watches every figure, is inactive and has empty special variables.
  _AIvar = &Fallback(-1);
  _activeVar = &Fallback(0);
  ownedVariables_.push_back(std::make_unique<Variable>(" ", "$Model", this));
  _modelVar = ownedVariables_.back().get();
  ownedVariables_.push_back(std::make_unique<Variable>(" ", "$ActionID", this));
  actionIdVar_ = ownedVariables_.back().get();
  ownedVariables_.push_back(std::make_unique<Variable>(" ", "$Key", this));
  keyVar_ = ownedVariables_.back().get();
}

TriggerScript::~TriggerScript() = default;

Variable& TriggerScript::Fallback(int value) {
  ownedVariables_.push_back(std::make_unique<Variable>(value, ""));
  return *ownedVariables_.back();
}

void TriggerScript::Init(pugi::xml_node content, TemplateModule& templates, std::string_view file,
                         const FaultSink& faults, ScriptLoadBudget* budget) {
  TriggerScriptReader reader(*this, templates, std::string(file), faults, budget);
  reader.ReadContent(content);
}

Variable& TriggerScript::Declare(std::string key, std::unique_ptr<Variable> variable) {
  Variable& declared = *variable;
  ownedVariables_.push_back(std::move(variable));
  vars[std::move(key)] = &declared;
  return declared;
}

void TriggerScript::BindReservedVariables() {
  if (Variable* ai = GetVar(kAI)) _AIvar = ai;
  _nodeVar = GetVar(kNode);
  // The node read last starts as the declared one, read while the level loads.
  ValueReads loading = ValueReads::Unmetered();
  ReadTestedNode(loading);
  actionIdVar_ = &Declare(std::string(kActionID), std::make_unique<Variable>(" ", "$ActionID", this));
  if (Variable* model = GetVar(kModel)) {
    _modelVar = model;
  } else {
    _modelVar = &Declare(std::string(kModel), std::make_unique<Variable>(" ", "$Model", this));
  }
  keyVar_ = &Declare(std::string(kKey), std::make_unique<Variable>(" ", "$Key", this));
  if (Variable* active = GetVar(kActive)) {
    _activeVar = active;
  } else {
    throw ContentError("the trigger declares no $Active, so it reacts only to Timeout and Activate events");
  }
}

TriggerLoop& TriggerScript::AddLoop(std::unique_ptr<TriggerLoop> loop) {
  loop->SetIndex(static_cast<int>(_loops.size()));
  _loops.push_back(std::move(loop));
  return *_loops.back();
}

TriggerLine& TriggerScript::AddLine(std::unique_ptr<TriggerLine> line) {
  _lines.push_back(std::move(line));
  return *_lines.back();
}

void TriggerScript::CollectEvents() {
  _renderEvents.clear();
  for (const auto& loop : _loops) {
    for (const auto& event : loop->Events) {
      if (event->Type() == TriggerEvent::EventType::TET_VAR_CHANGE) {
        _renderEvents.push_back(static_cast<TE_ChangeVar*>(event.get()));
      } else if (event->Type() == TriggerEvent::EventType::TET_ON_SHOW ||
                 event->Type() == TriggerEvent::EventType::TET_ON_HIDE) {
        needsVisibility_ = true;
      }
    }
  }
}

Variable* TriggerScript::GetVar(std::string_view key) const {
  auto it = vars.find(key);
  return it == vars.end() ? nullptr : it->second;
}

std::string_view TriggerScript::ReadTestedNode(ValueReads& reads) {
  if (!_nodeVar) return testedNode_;
  std::string scratch;
  const std::string_view name = reads.Text(*_nodeVar, scratch);
  // Kept only as long as a node's name can be, so keeping it copies little.
  const std::string_view kept = name.size() <= static_cast<std::size_t>(trigger_limits::kNameBytes) ? name : "";
  if (kept != testedNode_) testedNode_.assign(kept);
  return testedNode_;
}

void TriggerScript::NoteFirstLineSample(const TriggerFigure& model) {
  if (FirstLineSample(model)) return;
  if (const std::optional<TriggerFigure::NodePosition> node = model.Node(testedNode_)) {
    firstLineSamples_.emplace_back(&model, *node);
  }
}

const TriggerFigure::NodePosition* TriggerScript::FirstLineSample(const TriggerFigure& model) const {
  for (const auto& [figure, sample] : firstLineSamples_) {
    if (figure == &model) return &sample;
  }
  return nullptr;
}

void TriggerScript::SetText(Variable& variable, std::string_view text) {
  const std::size_t held = variable.TextBytes();
  const std::size_t fits = host_.TextFits(held, text.size());
  variable.setValue(text.substr(0, Utf8Fit(text, fits)));
  host_.TextChanged(held, variable.TextBytes());
}

void TriggerScript::SetModelVar() {
  if (_checkedModel) SetText(*_modelVar, _checkedModel->Name());
}

void TriggerScript::SetKeyVar(std::string_view key) { SetText(*keyVar_, key); }

void TriggerScript::SetActionIdVar(std::string_view id) { SetText(*actionIdVar_, id); }

void TriggerScriptHost::RunFired(TriggerScript& script, const std::vector<TriggerLoop*>& fired, TriggerFigure* model) {
  // A copy: the script's list is the next check's.
  const std::vector<TriggerLoop*> loops = fired;
  for (TriggerLoop* loop : loops) RunLoopActions(*loop);
  script.EndFired(model);
}

void TriggerScript::OpenCheck(TriggerFigure* model) {
  ++checkDepth_;
  _checkedModel = model;
}

void TriggerScript::CloseCheck() {
  --checkDepth_;
  EndCheck();
}

void TriggerScript::EndFired(TriggerFigure* model) {
  if (model) host_.LoopsFired(*model);
  CloseCheck();
}

void TriggerScript::AbandonCheck() {
  --checkDepth_;
  _checkedModel = nullptr;
}

void TriggerScript::EndCheck() {
  // Every check ends with no figure, a nested one too: the outer check's later actions see none.
  SetText(*_modelVar, {});
  _checkedModel = nullptr;
  ++checksEnded_;
}

std::unique_ptr<HeldEvent> TriggerScript::HoldEvent() const {
  if (checkDepth_ == 0) return nullptr;
  auto held = std::make_unique<HeldEvent>(
      HeldEvent{_checkedModel, checkedActionId_, checkedKey_, actionIdWrites_, keyWrites_});
  // Work left by held work belongs to the check that held work came from.
  if (held_) {
    held->actionIdWrites = held_->actionIdWrites;
    held->keyWrites = held_->keyWrites;
  }
  return held;
}

TriggerScript::HeldEventScope::HeldEventScope(TriggerScript& script, const HeldEvent& held, std::size_t nextText)
    : script_(script) {
  const bool laterId = script.actionIdWrites_ != held.actionIdWrites;
  const bool laterKey = script.keyWrites_ != held.keyWrites;
  // The figure's name written, and each value given the work and given back afterwards.
  std::size_t text = held.figure ? held.figure->Name().size() : 0;
  if (laterId) text += held.actionId.size() + script.checkedActionId_.size();
  if (laterKey) text += held.key.size() + script.checkedKey_.size();
  constexpr auto kShare = static_cast<std::size_t>(trigger_limits::kZoneStepTextBytes);
  ValueReads paid(script.host_);
  if (!paid.SpendText(std::min(text, kShare - std::min(nextText, kShare)))) return;
  entered_ = true;
  outerModel_ = script._checkedModel;
  outerHeld_ = script.held_;
  ++script.checkDepth_;
  script._checkedModel = held.figure;
  script.held_ = &held;
  script.SetModelVar();
  if (laterId) {
    laterActionId_ = std::exchange(script.checkedActionId_, held.actionId);
    script.SetActionIdVar(held.actionId);
  }
  if (laterKey) {
    laterKey_ = std::exchange(script.checkedKey_, held.key);
    script.SetKeyVar(held.key);
  }
}

TriggerScript::HeldEventScope::~HeldEventScope() {
  if (!entered_) return;
  --script_.checkDepth_;
  script_._checkedModel = outerModel_;
  script_.held_ = outerHeld_;
  if (abandoned_) return;
  script_.SetText(*script_._modelVar, {});
  if (laterActionId_) {
    script_.SetActionIdVar(*laterActionId_);
    script_.checkedActionId_ = std::move(*laterActionId_);
  }
  if (laterKey_) {
    script_.SetKeyVar(*laterKey_);
    script_.checkedKey_ = std::move(*laterKey_);
  }
}

TriggerScript::Gate TriggerScript::TestGate(const TriggerEvent& event) {
  if (event.IsTimeOutOrActivate()) return Gate::Open;
  ValueReads reads(host_.CheckPayer());
  if (!reads.Spend(_activeVar->ReadCost())) return Gate::Unpaid;
  return reads.Int(*_activeVar) == 1 ? Gate::Open : Gate::Closed;
}

void TriggerScript::CheckEvent(const TriggerEvent& event, TriggerFigure* model) {
  // Known at once, whatever waits.
  if (model && model->IsPhysics() && !event.IsCollision()) return;
  CheckCursor at;
  const Gate gate = TestGate(event);
  if (gate == Gate::Closed) return;
  at.gatePassed = gate == Gate::Open;
  if (!waiting_.empty() || !at.gatePassed) {
    // A check nested in one of this zone's that must wait ends for the outer check all the same: its later
    // actions see what they would after it.
    if (checkDepth_ > 0) EndCheck();
    return Wait(event, model, std::move(at), {});
  }
  fired_.clear();
  OpenCheck(model);
  if (TestLoops(event, at, fired_)) return Fire(fired_, model);
  CloseCheck();
  Wait(event, model, std::move(at), fired_);
}

bool TriggerScript::TestLoops(const TriggerEvent& event, CheckCursor& at, std::vector<TriggerLoop*>& fired) {
  ValueReads reads(host_.CheckPayer());
  // A check that goes on where it stopped writes its special variables again: they were emptied while it
  // waited.
  if (at.varsWritten && !WriteEventVars(event, reads)) return false;
  // Every loop is tested before any action runs.
  for (; at.loop < _loops.size(); at.NextLoop()) {
    TriggerLoop& loop = *_loops[at.loop];
    if (loop.CheckEvent(event, at, reads)) fired.push_back(&loop);
    if (reads.Cut()) return false;
  }
  return true;
}

void TriggerScript::Fire(const std::vector<TriggerLoop*>& fired, TriggerFigure* model) {
  if (fired.empty()) return CloseCheck();
  host_.RunFired(*this, fired, model);
}

void TriggerScript::Wait(const TriggerEvent& event, TriggerFigure* model, CheckCursor at,
                         std::vector<TriggerLoop*> fired) {
  if (!host_.KeepWaitingCheck(waiting_.size())) return;
  waiting_.push_back({CopyRaised(event), model, std::move(at), std::move(fired)});
  if (waiting_.size() == 1) host_.ChecksWaiting();
}

TriggerScript::Resumed TriggerScript::ResumeChecks() {
  while (!waiting_.empty()) {
    WaitingCheck& check = waiting_.front();
    if (!check.at.gatePassed) {
      const Gate gate = TestGate(*check.event);
      if (gate == Gate::Unpaid) return Resumed::Cut;
      check.at.gatePassed = true;
      if (gate == Gate::Closed) {
        host_.WaitingChecksEnded(waiting_.size(), 1);
        waiting_.pop_front();
        continue;
      }
    }
    // The fired loops run within the check, which $Model names the figure for.
    OpenCheck(check.model);
    if (!TestLoops(*check.event, check.at, check.fired)) {
      CloseCheck();
      return Resumed::Cut;
    }
    const WaitingCheck done = std::move(check);
    host_.WaitingChecksEnded(waiting_.size(), 1);
    waiting_.pop_front();
    if (done.fired.empty()) {
      CloseCheck();
      continue;
    }
    Fire(done.fired, done.model);
    return Resumed::Fired;
  }
  return Resumed::Done;
}

bool TriggerScript::WriteEventVars(const TriggerEvent& event, ValueReads& reads) {
  std::string_view text;
  if (event.Type() == TriggerEvent::EventType::TET_ACTIVATE) {
    text = static_cast<const TE_Activate&>(event).ActionID;
  } else if (event.Type() == TriggerEvent::EventType::TET_KEY) {
    text = static_cast<const TE_Key&>(event).Key;
  }
  // What the two writes copy, counted at most a whole share so that it always fits one: a name and an id
  // of more than half a share each are the one case where a check copies more text than it counts.
  const std::size_t copied = (_checkedModel ? _checkedModel->Name().size() : 0) + text.size();
  if (!reads.SpendText(std::min<std::size_t>(copied, trigger_limits::kZoneStepTextBytes))) return false;
  SetModelVar();
  // A check made by work run under a held event belongs to the check that event came from: it is not a
  // later one.
  if (event.Type() == TriggerEvent::EventType::TET_ACTIVATE) {
    SetActionIdVar(text);
    checkedActionId_.assign(text);
    if (!held_) ++actionIdWrites_;
  } else if (event.Type() == TriggerEvent::EventType::TET_KEY) {
    SetKeyVar(text);
    checkedKey_.assign(text);
    if (!held_) ++keyWrites_;
  }
  return true;
}

void TriggerScript::CheckRenderEvent(TriggerFigure& model) {
  // Each check that a change starts writes the figure's name as $Model itself; between them nothing reads it.
  for (TE_ChangeVar* event : _renderEvents) {
    ValueReads reads(host_);
    if (!reads.Spend(event->Value().ReadCost())) break;
    if (!event->IsChange(reads)) continue;
    CheckEvent(*event, &model);
  }
  SetText(*_modelVar, {});
}

void TriggerScript::ResetRenderEvents() {
  for (TE_ChangeVar* event : _renderEvents) event->Reset();
}

void TriggerScript::Reset() {
  _timer.Reset();
  if (!waiting_.empty()) host_.WaitingChecksEnded(waiting_.size(), waiting_.size());
  waiting_.clear();
  for (auto& [key, variable] : vars) {
    const std::size_t before = variable->TextBytes();
    variable->resetValues();
    host_.TextChanged(before, variable->TextBytes());
  }
  for (auto& line : _lines) line->Reset();
  firstLineSamples_.clear();
  // As Init made $ActionID and $Key.
  checkedActionId_ = " ";
  checkedKey_ = " ";
}

}  // namespace freerun
