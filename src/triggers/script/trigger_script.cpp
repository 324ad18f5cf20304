#include "triggers/script/trigger_script.h"

#include "foundation/content_error.h"
#include "triggers/quoted_text.h"
#include "triggers/script/trigger_reader.h"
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

std::string TriggerScript::NodeName() const { return _nodeVar ? _nodeVar->ValueString() : std::string("COM"); }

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

void TriggerScript::CheckEvent(const TriggerEvent& event, TriggerFigure* model) {
  if (!IsActive() && !event.IsTimeOutOrActivate()) return;
  if (model && model->IsPhysics() && !event.IsCollision()) return;
  // A check nested in a check of this zone (an Activate reaching its own zone) gives the outer check back
  // its $Model and figure, so the outer check's later actions still act on its own figure.
  const bool nested = checkDepth_ > 0;
  TriggerFigure* const outerModel = _checkedModel;
  const std::string outerModelName = nested ? _modelVar->ValueString() : std::string();
  ++checkDepth_;
  _checkedModel = model;
  // Every loop is tested before any action runs. The list is kept between checks (a nested check uses a
  // list of its own).
  std::vector<TriggerLoop*> ownList;
  std::vector<TriggerLoop*>& fired = nested ? ownList : fired_;
  fired.clear();
  CheckReads reads(&host_);
  for (const auto& loop : _loops) {
    if (loop->CheckEvent(event, reads)) fired.push_back(loop.get());
    if (reads.Cut()) break;
  }
  for (TriggerLoop* loop : fired) host_.RunLoopActions(*loop);
  if (!fired.empty() && model) host_.LoopsFired(*model);
  --checkDepth_;
  if (nested) {
    SetText(*_modelVar, outerModelName);
    _checkedModel = outerModel;
  } else {
    SetText(*_modelVar, {});
    _checkedModel = nullptr;
  }
}

void TriggerScript::CheckRenderEvent(TriggerFigure& model) {
  const std::string_view name = model.Name();
  SetText(*_modelVar, name);
  for (TE_ChangeVar* event : _renderEvents) {
    if (!host_.SpendReads(event->Value().ReadCost())) break;
    if (!event->IsChange()) continue;
    CheckEvent(*event, &model);
    SetText(*_modelVar, name);
  }
  SetText(*_modelVar, {});
}

void TriggerScript::ResetRenderEvents() {
  for (TE_ChangeVar* event : _renderEvents) event->Reset();
}

void TriggerScript::Reset() {
  _timer.Reset();
  for (auto& [key, variable] : vars) {
    const std::size_t before = variable->TextBytes();
    variable->resetValues();
    host_.TextChanged(before, variable->TextBytes());
  }
  for (auto& line : _lines) line->Reset();
}

}  // namespace freerun
