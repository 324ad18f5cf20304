/*
 * Builds a zone's runnable actions from their specs and holds the base behaviour they share:
 * paying for reads, finding figures and logging. CreateActions calls CreateAction for each spec,
 * which picks the class in Make, attaches the spec and turns away an action too costly to ever
 * run; a Choose comes back through CreateActions for its children. At run time Run pays an
 * action's known cost before Activate, and the figure lookups pay separately for a variable that a
 * name refers to. Both draw on the zone's work of the step, so running out means waiting rather
 * than failing.
 */
#include "triggers/actions/trigger_action.h"

#include <algorithm>

#include "foundation/util/quoted_text.h"
#include "foundation/util/script_log.h"
#include "triggers/actions/script_actions.h"
#include "triggers/actions/world_actions.h"
#include "triggers/level/trigger_level.h"
#include "triggers/script/trigger_action_spec.h"
#include "triggers/trigger_limits.h"
#include "triggers/values/variable.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {

std::size_t TextBytesOf(const Variable* value) { return value ? value->TextBytes() : 0; }

// Returns how many elements the caller may visit now, which can be fewer than `left`. The cap also
// keeps the cast to int in range: with 3,000,000 left, one call asks for 1,048,576.
std::size_t SpendWalk(ValueReads& reads, std::size_t left) {
  // Asked for at most a million at a time: no share is larger.
  return static_cast<std::size_t>(reads.SpendUpTo(static_cast<int>(std::min<std::size_t>(left, 1 << 20))));
}

std::string TriggerAction::ToString() const { return spec_ ? spec_->ToString() : "Unknown TriggerAction"; }

// The pointer is kept, not a copy, so the spec must outlive the action. Both costs are summed here
// once and start from zero, so a null spec leaves them at 0.
void TriggerAction::SetSpec(const TriggerActionSpec* spec) {
  spec_ = spec;
  reads_ = 0;
  nameReads_ = 0;
  if (!spec) return;
  for (const TriggerActionAttribute& attribute : spec->Attributes) {
    if (attribute.Value) reads_ += attribute.Value->ReadCost();
  }
  // A figure's name that names a variable reads it too. Only a text's is known before it runs (the text of
  // an expression or function is a number).
  const TriggerActionAttribute* figure = spec->Find(spec->Kind == "Camera" ? "Follow" : "Model");
  if (figure && figure->Value && figure->Value->Type() == VariableTypeE::VT_STRING) {
    std::string scratch;
    const std::string_view name = ValueReads::Unmetered().Text(*figure->Value, scratch);
    if (!name.empty() && name.front() == '_') {
      // The variable is looked up at this moment: a name the zone does not know now adds nothing
      // to MostReads.
      if (const Variable* variable = zone_->GetVar(name)) nameReads_ = variable->ReadCost();
    }
  }
}

// The whole cost is paid before Activate starts, so a refusal leaves both the action and
// `isRunNext` as they were. Callers must check the result before they look at `isRunNext`.
bool TriggerAction::Run(bool& isRunNext) {
  ValueReads reads(*zone_);
  if (!reads.SpendWork(Cost())) return false;
  Activate(isRunNext, reads);
  return true;
}

// For an action whose Reset walks nothing: it is done in one go, costs no reads and never asks to
// be continued.
bool TriggerAction::GoOnReset(ValueReads&) {
  Reset();
  return true;
}

// The default for actions that finish at once: a length of 0, still charged one read so that
// asking many children is bounded. `frames` is left untouched on false.
bool TriggerAction::AskFrames(int& frames, ValueReads& reads) {
  if (!reads.Spend(1)) return false;
  frames = 0;
  return true;
}

bool TriggerAction::ZoneCut() const { return zone_->Level().Work().Refused(*zone_); }

int TriggerAction::ModelReads() const { return zone_->Script().ModelVar().ReadCost(); }

ModelHuman* TriggerAction::GetModel(ValueReads& reads) const {
  std::string scratch;
  return zone_->Level().FindModel(reads.Text(zone_->Script().ModelVar(), scratch));
}

// Three outcomes: a figure, an engaged optional holding nullptr (no such figure, final for this
// activation), or nullopt (not enough reads left, try again later). Only a leading "_" takes the
// paid path through a variable.
std::optional<ModelHuman*> TriggerAction::GetModel(std::string_view name, ValueReads& reads) const {
  if (name.empty() || name.front() != '_') return zone_->Level().FindModel(name);
  const Variable* variable = zone_->GetVar(name);
  if (!variable) return nullptr;
  // A read that does not fit a whole share beside the action's own values would wait for good.
  if (Cost().reads + variable->ReadCost() > trigger_limits::kZoneStepReads) return nullptr;
  if (!reads.Spend(variable->ReadCost())) return std::nullopt;
  std::string scratch;
  return zone_->Level().FindModel(reads.Text(*variable, scratch));
}

// Only the nullopt case touches `isRunNext`, so on a null result the caller tells waiting from a
// missing figure by that flag.
ModelHuman* TriggerAction::NamedFigure(const Variable* name, std::string_view action, ValueReads& reads,
                                       bool& isRunNext) const {
  std::string scratch;
  const std::string_view text = reads.Text(name, scratch);
  const std::optional<ModelHuman*> model = GetModel(text, reads);
  // This tests the optional, not the pointer in it: a missing figure passes here and is logged
  // below, while a wait logs nothing.
  if (!model) {
    isRunNext = false;
    return nullptr;
  }
  if (!*model) NoModel(action, text);
  return *model;
}

// FirstNoFigure is asked with the spec, which copies of an action share, so a repeating trigger
// does not fill the log.
void TriggerAction::NoModel(std::string_view action, std::string_view name) const {
  if (!zone_->FirstNoFigure(spec_)) return;
  zone_->Log()->Warning("Trigger " + Quoted(zone_->Name) + ": " + std::string(action) + " finds no figure named " +
                        Quoted(name) + " and does nothing");
}

namespace {

// The attribute's text as written, "" when absent (attributes kept as plain text have no value).
std::string PlainText(const TriggerActionSpec& spec, std::string_view name) {
  const TriggerActionAttribute* attribute = spec.Find(name);
  return attribute ? attribute->Text : std::string();
}

// A MessageOnScreen style: Fade when the optional attribute is absent, else what it names.
TA_MessageOnScreen::Animation Style(const TriggerActionSpec& spec, std::string_view name, TriggerRunner& zone) {
  if (!spec.Find(name)) return TA_MessageOnScreen::Animation::Fade;
  return TA_MessageOnScreen::GetTypeByString(PlainText(spec, name), zone.Log());
}

std::unique_ptr<TriggerAction> Make(const TriggerActionSpec& spec, TriggerRunner& zone) {
  const auto value = [&spec](std::string_view name) { return spec.Value(name); };
  const std::string& kind = spec.Kind;
  if (kind == "Wait") return std::make_unique<TA_Wait>(zone, value("Frames"));
  if (kind == "SetVariable" || kind == "AppendValue") {
    return std::make_unique<TA_SetVariable>(zone, value("Name"), value("Value"), kind == "AppendValue");
  }
  if (kind == "SetTimer") return std::make_unique<TA_SetTimer>(zone, value("Frames"));
  if (kind == "Activate") return std::make_unique<TA_Activate>(zone, value("ActionID"));
  if (kind == "Choose") {
    // The children are built first, through CreateAction, so each has its spec and has passed the
    // read limit before the Choose receives the list.
    return std::make_unique<TA_Choose>(zone, value("Set"), value("Order"), CreateActions(spec.Children, zone));
  }
  if (kind == "Press") return std::make_unique<TA_Press>(zone, value("Model"), value("Key"));
  if (kind == "ForceAnimation") {
    return std::make_unique<TA_ForceAnimation>(zone, value("Frame"), value("Name"), value("Model"), value("Reversed"));
  }
  if (kind == "Control") return std::make_unique<TA_Control>(zone, value("Model"), value("Switch"));
  if (kind == "EndGame") return std::make_unique<TA_EndGame>(zone, value("Frames"), value("Result"), value("Model"));
  if (kind == "Spawn") return std::make_unique<TA_Spawn>(zone, value("Spawn"), value("Model"));
  if (kind == "Transform") return std::make_unique<TA_Transformation>(zone, value("Name"));
  if (kind == "Execute") return std::make_unique<TA_Execute>(zone);
  if (kind == "ModelExecute") return std::make_unique<TA_ModelExecute>(zone, value("AnimName"), value("AnimFrame"));
  if (kind == "Kill") return std::make_unique<TA_Kill>(zone, value("Model"));
  if (kind == "MessageOnScreen") {
    // Color and the two styles are resolved here, once, from the attributes' plain text; Text and
    // Frames are handed over as values.
    return std::make_unique<TA_MessageOnScreen>(
        zone, value("Text"), value("Frames"), ColorUtils::FromHex(PlainText(spec, "Color"), 1),
        Style(spec, "AppearStyle", zone), Style(spec, "DisappearStyle", zone));
  }
  if (kind == "Sound") return std::make_unique<TA_Sound>(zone, value("Name"));
  if (kind == "Camera") {
    return std::make_unique<TA_Camera>(zone, value("Follow"), value("Zoom"), value("Smoothness"), value("Effect"),
                                       value("Frames"), value("Stop"));
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<TriggerAction> CreateAction(const TriggerActionSpec& spec, TriggerRunner& zone) {
  std::unique_ptr<TriggerAction> action = Make(spec, zone);
  if (!action) {
    zone.Log()->Error("Trigger " + Quoted(zone.Name) + ": Error create Action = " + ShortText(spec.Kind) + " (" +
                      spec.File + ", " + spec.Element() + ")");
    return nullptr;
  }
  // This must come before the MostReads check, which is computed from the costs SetSpec sums. A
  // Choose whose attributes cost 2 reads in all gives 2 * 2 + 1 = 5.
  action->SetSpec(&spec);
  // Its activation is done whole or not at all, so it must fit a zone's share of a step's reads.
  if (action->MostReads() > trigger_limits::kZoneStepReads) {
    zone.Log()->Error("Trigger " + Quoted(zone.Name) + ": the action " + ShortText(spec.Kind) + " (" + spec.File +
                      ", " + spec.Element() + ") would read " + std::to_string(action->MostReads()) +
                      " values in one activation, more than a zone reads in a step (" +
                      std::to_string(trigger_limits::kZoneStepReads) + "); it is left out");
    return nullptr;
  }
  return action;
}

// Specs that make no action are skipped, so positions in the result can differ from those in
// `specs`. Five child specs with one rejected give a Choose four children, and a Set of 5 then
// means all of them.
TriggerActionList CreateActions(const std::vector<TriggerActionSpec>& specs, TriggerRunner& zone) {
  TriggerActionList actions;
  actions.reserve(specs.size());
  for (const TriggerActionSpec& spec : specs) {
    if (std::unique_ptr<TriggerAction> action = CreateAction(spec, zone)) actions.push_back(std::move(action));
  }
  return actions;
}

}  // namespace freerun
