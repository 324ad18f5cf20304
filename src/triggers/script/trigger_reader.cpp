#include "triggers/script/trigger_reader.h"

#include <algorithm>
#include <array>
#include <span>

#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/util/quoted_text.h"
#include "foundation/util/script_log.h"
#include "foundation/xml/xml_utils.h"
#include "triggers/script/script_load_budget.h"
#include "triggers/script/trigger_script.h"
#include "triggers/templates/template_module.h"
#include "triggers/trigger_limits.h"

namespace freerun {
namespace {

using EventType = TriggerEvent::EventType;
using ConditionsType = TriggerCondition::ConditionsType;

bool Named(pugi::xml_node node, std::string_view name) { return name == node.name(); }

// An element's name as a message quotes it.
std::string KindOf(pugi::xml_node node) { return ShortText(node.name()); }

// The text of a required attribute; a ContentError naming it when it is missing or empty.
std::string_view RequiredText(pugi::xml_node node, const char* name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  if (!attribute) throw ContentError("required attribute is missing", {}, name);
  if (!*attribute.value()) throw ContentError("the value is empty", {}, name);
  return attribute.value();
}

// --- Action attributes ------------------------------------------------------------------------------

enum class Binding {
  Renamed,  // "_name" after the block's renaming, else a literal
  Exact,    // "_name" exactly as written, else a literal (the Value of SetVariable and AppendValue)
  Target,   // a name without its underscore, or a "?" function (the Name of SetVariable and AppendValue)
  Text,     // kept as text (a colour, a style name)
};

struct AttributeRule {
  const char* name;
  Binding binding = Binding::Renamed;
  // The value of an absent attribute; none makes the attribute required unless it is optional.
  const char* defaultText = nullptr;
  bool optional = false;
  // Written as a literal, the text names something (a figure, a move, a spawn point, an Activate id, ...).
  bool names = false;
};

// An attribute whose literal is a name.
constexpr AttributeRule Naming(const char* name, bool optional = false) {
  return {name, Binding::Renamed, nullptr, optional, true};
}

struct ActionRule {
  std::string_view kind;
  std::span<const AttributeRule> attributes;
  // What SetVariable and AppendValue report for an undeclared Value and Name.
  std::string_view undeclaredValue = {};
  std::string_view undeclaredName = {};
};

constexpr AttributeRule kWait[] = {{"Frames"}};
constexpr AttributeRule kAssign[] = {{"Name", Binding::Target}, {"Value", Binding::Exact}};
constexpr AttributeRule kSetTimer[] = {{"Frames"}};
constexpr AttributeRule kActivate[] = {Naming("ActionID")};
constexpr AttributeRule kChoose[] = {{"Set", Binding::Renamed, "0"}, {"Order"}};
constexpr AttributeRule kPress[] = {Naming("Key"), Naming("Model")};
constexpr AttributeRule kForceAnimation[] = {
    Naming("Name"), Naming("Model"), {"Frame", Binding::Renamed, "-1"}, {"Reversed", Binding::Renamed, "0"}};
constexpr AttributeRule kControl[] = {Naming("Model"), {"Switch"}};
constexpr AttributeRule kEndGame[] = {{"Result"}, Naming("Model"), {"Frames", Binding::Renamed, "80"}};
constexpr AttributeRule kSpawn[] = {Naming("Model"), Naming("Spawn")};
constexpr AttributeRule kTransform[] = {Naming("Name")};
constexpr AttributeRule kModelExecute[] = {Naming("AnimName"), {"AnimFrame"}};
constexpr AttributeRule kKill[] = {Naming("Model")};
constexpr AttributeRule kMessageOnScreen[] = {{"Text"},
                                              {"Color", Binding::Text},
                                              {"Frames"},
                                              {"AppearStyle", Binding::Text, nullptr, true},
                                              {"DisappearStyle", Binding::Text, nullptr, true}};
constexpr AttributeRule kSound[] = {Naming("Name")};
constexpr AttributeRule kCamera[] = {Naming("Follow", true),
                                     {"Zoom", Binding::Renamed, nullptr, true},
                                     {"Smoothness", Binding::Renamed, nullptr, true},
                                     {"Stop", Binding::Renamed, nullptr, true},
                                     {"Effect", Binding::Renamed, nullptr, true},
                                     {"Frames", Binding::Renamed, nullptr, true}};

const ActionRule kActions[] = {
    {"Wait", kWait},
    {"SetVariable", kAssign, "Error create Action SetVariable no found : ", "Error create Action SetVariable not found ="},
    {"AppendValue", kAssign, "Error create Action SetVariable not found", "Error create Action SetVariable not found = "},
    {"SetTimer", kSetTimer},
    {"Activate", kActivate},
    {"Choose", kChoose},
    {"Press", kPress},
    {"ForceAnimation", kForceAnimation},
    {"Control", kControl},
    {"EndGame", kEndGame},
    {"Spawn", kSpawn},
    {"Transform", kTransform},
    {"Execute", {}},
    {"ModelExecute", kModelExecute},
    {"Kill", kKill},
    {"MessageOnScreen", kMessageOnScreen},
    {"Sound", kSound},
    {"Camera", kCamera},
};

const ActionRule* FindAction(std::string_view kind) {
  for (const ActionRule& rule : kActions) {
    if (rule.kind == kind) return &rule;
  }
  return nullptr;
}

// --- Events and conditions --------------------------------------------------------------------------

struct EventKind {
  std::string_view element;
  EventType type;
};

constexpr EventKind kEvents[] = {
    {"Enter", EventType::TET_ENTER},         {"Exit", EventType::TET_EXIT},
    {"Line", EventType::TET_LINE},           {"Timeout", EventType::TET_TIMEOUT},
    {"KeyPressed", EventType::TET_KEY},      {"Activate", EventType::TET_ACTIVATE},
    {"Collision", EventType::TET_COLISION},  {"ValueChange", EventType::TET_VAR_CHANGE},
    {"OnShow", EventType::TET_ON_SHOW},      {"OnHide", EventType::TET_ON_HIDE},
    {"OnStartGame", EventType::TET_ON_START_GAME},
};

struct ConditionKind {
  std::string_view element;
  ConditionsType type;
};

constexpr ConditionKind kComparisons[] = {
    {"Equal", ConditionsType::TCT_Equal},
    {"Greater", ConditionsType::TCT_Greater},
    {"Less", ConditionsType::TCT_Less},
    {"GreaterEqual", ConditionsType::TCT_GreaterEqual},
    {"LessEqual", ConditionsType::TCT_LessEqual},
};

}  // namespace

// One level of nesting (a followed template reference, a block, an operator or a choice) for as long as it
// lives; a followed reference is also kept on the chain, so a reference back to an element being read is
// caught as a cycle.
class TriggerScriptReader::Nesting {
 public:
  explicit Nesting(TriggerScriptReader& reader)
      : reader_(reader), chainSize_(reader.chain_.size()), depth_(reader.depth_) {}
  ~Nesting() {
    reader_.chain_.resize(chainSize_);
    reader_.depth_ = depth_;
  }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

  void Enter() {
    if (++reader_.depth_ > trigger_limits::kReadNesting) {
      throw ContentError("templates, blocks, operators and choices nest more than " +
                         std::to_string(trigger_limits::kReadNesting) + " deep");
    }
  }

  // Reading goes on at `target`, reached through `reference`.
  void Follow(pugi::xml_node target, std::string_view reference) {
    Enter();
    for (std::size_t i = 0; i < reader_.chain_.size(); ++i) {
      if (reader_.chain_[i].target != target) continue;
      std::string cycle;
      for (std::size_t j = i; j < reader_.chain_.size(); ++j) cycle += reader_.chain_[j].text + " -> ";
      throw ContentError("template references form a cycle: " + cycle + std::string(reference));
    }
    reader_.chain_.push_back({target, std::string(reference)});
  }

 private:
  TriggerScriptReader& reader_;
  std::size_t chainSize_;
  int depth_;
};

TriggerScriptReader::TriggerScriptReader(TriggerScript& script, TemplateModule& templates, std::string file,
                                         FaultSink faults, ScriptLoadBudget* budget)
    : script_(script), templates_(templates), file_(std::move(file)), faults_(std::move(faults)), budget_(budget) {}

void TriggerScriptReader::ReadContent(pugi::xml_node content) {
  try {
    ReadParts(content);
  } catch (const LevelRefusal& refusal) {
    throw ContentError(refusal.detail, ElementPath(refusal.where), refusal.attribute, FileOf(refusal.where));
  }
}

template <class Visit>
void TriggerScriptReader::ForEachElement(pugi::xml_node node, Visit visit) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element) {
      visit(child);
    } else {
      CountElement(node);
    }
  }
}

void TriggerScriptReader::ReadParts(pugi::xml_node content) {
  bool complete = true;
  // The first Init and the first Template count, and every Loop; any other child is skipped.
  pugi::xml_node init;
  pugi::xml_node reference;
  try {
    ForEachElement(content, [&](pugi::xml_node child) {
      if (Named(child, "Init") && !init) {
        init = child;
      } else if (Named(child, "Template") && !reference) {
        reference = child;
      } else if (!Named(child, "Loop")) {
        CountElement(child);
      }
    });
    ReadDeclarations(init);
  } catch (const ElementLimit& limit) {
    complete = false;
    ReportLimit(limit);
  }
  try {
    script_.BindReservedVariables();
  } catch (const ContentError& e) {
    Report(e, content);
  }
  if (complete) {
    try {
      if (reference) ReadTemplateLoops(reference);
      for (pugi::xml_node loop : content.children("Loop")) ReadLoopElement(loop);
    } catch (const ElementLimit& limit) {
      ReportLimit(limit);
    }
  }
  script_.CollectEvents();
}

void TriggerScriptReader::ReportLimit(const ElementLimit& limit) {
  Report(ContentError("the trigger reads more than " + std::to_string(trigger_limits::kZoneElements) +
                      " declarations, loops, events, conditions and actions (templates expanded); the rest is "
                      "skipped"),
         limit.where);
}

void TriggerScriptReader::ReadDeclarations(pugi::xml_node init) {
  // Other children of Init are skipped.
  ForEachElement(init, [&](pugi::xml_node declaration) {
    CountElement(declaration);
    if (!Named(declaration, "SetVariable")) return;
    try {
      const std::string name(RequiredName(declaration, "Name"));
      std::string key = "_" + name;
      if (Variable* declared = script_.GetVar(key)) {
        Redeclare(*declared, declaration);
      } else {
        script_.Declare(std::move(key), DeclaredValue(declaration, name));
      }
    } catch (const ContentError& e) {
      Report(e, declaration);
    }
  });
}

std::unique_ptr<Variable> TriggerScriptReader::DeclaredValue(pugi::xml_node declaration, const std::string& name) {
  // Never a reference: a Value beginning with "_" is a text. A value that cannot be built declares 0, so
  // what reads the variable reads something definite.
  std::unique_ptr<Variable> made;
  try {
    const pugi::xml_attribute value = declaration.attribute("Value");
    if (!value) throw ContentError("required attribute is missing");
    // The node the zone's contacts test is named like any node.
    if (name == "$Node") CheckName(value.value(), declaration, "Value");
    made = MadeReadingPast(value.value(), name, "Value", declaration);
  } catch (const ContentError& e) {
    Report(ContentError(e.Detail(), {}, "Value"), declaration);
    made = std::make_unique<Variable>(0, name);
  }
  CountHeld(made->Held(), declaration);
  return made;
}

void TriggerScriptReader::Redeclare(Variable& declared, pugi::xml_node declaration) {
  // The earlier declaration keeps its place and stays what a reload returns to; this one sets the current
  // value when it is an integer or a text, and other kinds are ignored.
  const pugi::xml_attribute value = declaration.attribute("Value");
  if (!value) throw ContentError("required attribute is missing", {}, "Value");
  const std::string_view text = value.value();
  const std::size_t heldBefore = declared.Held().textBytes;
  switch (Variable::GetTypeByValue(text)) {
    case VariableTypeE::VT_INT: {
      ValueReads loading = ValueReads::Unmetered();
      declared.setValue(loading.Int(*Literal(text, nullptr, "Value")));
      break;
    }
    case VariableTypeE::VT_STRING: declared.setValue(text); break;
    default: break;
  }
  // The current text, now apart from the declared one.
  const std::size_t heldAfter = declared.Held().textBytes;
  if (heldAfter > heldBefore) CountText(heldAfter - heldBefore, declaration);
}

void TriggerScriptReader::ReadTemplateLoops(pugi::xml_node reference) {
  pugi::xml_node found;
  try {
    const std::string_view name = RequiredName(reference, "Name");
    found = templates_.getTemplateXmlNode(name, script_.Log());
    if (!found) throw ContentError("no template is named " + Quoted(name) + " in " + Quoted(templates_.File()), {}, "Name");
  } catch (const ContentError& e) {
    Report(e, reference);
    return;
  }
  // The template's children other than its loops are skipped.
  ForEachElement(found, [&](pugi::xml_node child) {
    if (Named(child, "Loop")) {
      ReadLoopElement(child);
    } else {
      CountElement(child);
    }
  });
}

void TriggerScriptReader::ReadLoopElement(pugi::xml_node node) {
  try {
    CountElement(node);
    if (const pugi::xml_attribute name = node.attribute("Name")) CheckName(name.value(), node, "Name");
    Nesting nesting(*this);
    pugi::xml_node resolved = node;
    while (resolved.attribute("Template")) {
      const std::string_view reference = RequiredName(resolved, "Template");
      const pugi::xml_node next = templates_.getTemplateLoopXML(reference, script_.Log());
      nesting.Follow(next, reference);
      resolved = next;
    }
    if (resolved != node) {
      SkipUnreadLoopChildren(node, {}, "the loop takes its template loop's parts and reads none of its own");
    }
    auto loop = std::make_unique<TriggerLoop>(script_, resolved.attribute("Name").value());
    CountText(loop->Name().size(), node);
    const pugi::xml_node events = resolved.child("Events");
    const pugi::xml_node conditions = resolved.child("Conditions");
    const pugi::xml_node actions = resolved.child("Actions");
    // A template loop's renaming list is read by the blocks that take its parts.
    const pugi::xml_node renames = templates_.Holds(resolved) ? resolved.child("Using") : pugi::xml_node();
    SkipUnreadLoopChildren(resolved, {events, conditions, actions, renames},
                           "a loop reads only its first Events, Conditions and Actions");
    // Each part's own reference errors are reported at that part; the loop keeps the others.
    auto part = [this](pugi::xml_node element, auto read) {
      try {
        read(element);
      } catch (const ContentError& e) {
        Report(e, element);
      }
    };
    part(events, [&](pugi::xml_node e) { ParseEvents(e, *loop); });
    // Whatever was reported while the conditions were read, the guard is not what was written: read in its
    // place, a part could turn true under a Not or an Or above it, so the loop never fires.
    const int faultsBefore = faultsReported_;
    part(conditions, [&](pugi::xml_node e) { ParseConditions(e, loop->Conditions, {}); });
    if (faultsReported_ != faultsBefore) loop->MarkConditionsUnreadable();
    part(actions, [&](pugi::xml_node e) { ParseActions(e, loop->Actions, {}); });
    script_.AddLoop(std::move(loop));
  } catch (const ContentError& e) {
    Report(e, node);
  }
}

void TriggerScriptReader::SkipUnreadLoopChildren(pugi::xml_node loop, std::initializer_list<pugi::xml_node> read,
                                                 std::string_view why) {
  ForEachElement(loop, [&](pugi::xml_node child) {
    if (std::find(read.begin(), read.end(), child) != read.end()) return;
    CountElement(child);
    Notice(ContentError("the loop does not read its child " + Quoted(KindOf(child)) + ": " + std::string(why)),
           child);
  });
}

pugi::xml_node TriggerScriptReader::Follow(pugi::xml_node node, const char* kind, Nesting& nesting) {
  while (node && node.attribute("Template")) {
    const std::string_view reference = RequiredName(node, "Template");
    const pugi::xml_node next = templates_.getTemplateLoopXML(reference, script_.Log()).child(kind);
    if (next) nesting.Follow(next, reference);
    node = next;
  }
  return node;
}

template <class Read>
void TriggerScriptReader::ReadBlock(pugi::xml_node block, const char* kind, bool renames, Read read) {
  // A block costs a lookup and its renaming whatever its template loop holds, so it counts as an element of
  // its own.
  CountElement(block);
  const std::string_view reference = RequiredName(block, "Template");
  const pugi::xml_node templateLoop = templates_.getTemplateLoopXML(reference, script_.Log());
  const pugi::xml_node element = templateLoop.child(kind);
  if (!element) return;  // a template loop without that part contributes nothing
  const pugi::xml_attribute prefix = block.attribute("Prefix");
  const RenameMap map = renames && prefix ? BuildRenameMap(templateLoop, prefix) : RenameMap();
  Nesting nesting(*this);
  nesting.Follow(element, reference);
  read(element, map);
}

TriggerScriptReader::RenameMap TriggerScriptReader::BuildRenameMap(pugi::xml_node templateLoop,
                                                                   pugi::xml_attribute prefix) {
  if (!*prefix.value()) throw ContentError("the value is empty", {}, "Prefix");
  CheckName(prefix.value(), templateLoop, "Prefix");
  const pugi::xml_node names = templateLoop.child("Using");
  if (!names) {
    throw ContentError("a block with a Prefix needs a Using list in its template loop " +
                           Quoted(templateLoop.attribute("Name").value()),
                       {}, "Prefix");
  }
  RenameMap map;
  ForEachElement(names, [&](pugi::xml_node entry) {
    CountElement(entry);
    if (!entry.attribute("ComplexName")) return;
    const pugi::xml_attribute name = entry.attribute("Name");
    if (!name || !*name.value()) {
      throw ContentError("a renamed name needs a Name", ElementPath(entry), "Name", FileOf(entry));
    }
    CheckName(name.value(), entry, "Name");
    map[name.value()] = std::string(prefix.value()) + name.value();
  });
  return map;
}

// --- Events ---------------------------------------------------------------------------------------------

void TriggerScriptReader::ParseEvents(pugi::xml_node node, TriggerLoop& loop) {
  Nesting nesting(*this);
  node = Follow(node, "Events", nesting);
  if (!node) return;
  ForEachElement(node, [&](pugi::xml_node child) {
    try {
      if (Named(child, "EventBlock")) {
        ReadBlock(child, "Events", false, [&](pugi::xml_node events, const RenameMap&) { ParseEvents(events, loop); });
      } else {
        loop.Events.push_back(CreateEvent(child, loop));
      }
    } catch (const ContentError& e) {
      Report(e, child);
    }
  });
}

std::unique_ptr<TriggerEvent> TriggerScriptReader::CreateEvent(pugi::xml_node node, TriggerLoop& loop) {
  // An element that makes nothing is still read, and counted.
  CountElement(node);
  const std::string_view element = node.name();
  const EventKind* kind = nullptr;
  for (const EventKind& entry : kEvents) {
    if (element == entry.element) kind = &entry;
  }
  if (!kind) throw ContentError("No Event type =" + KindOf(node));
  switch (kind->type) {
    case EventType::TET_ENTER: return std::make_unique<TE_Enter>(&loop);
    case EventType::TET_EXIT: return std::make_unique<TE_Exit>(&loop);
    case EventType::TET_TIMEOUT: return std::make_unique<TE_Timeout>(&loop);
    case EventType::TET_KEY: return std::make_unique<TE_Key>(std::string(), &loop);
    case EventType::TET_ACTIVATE: return std::make_unique<TE_Activate>(std::string(), &loop);
    case EventType::TET_COLISION: return std::make_unique<TE_Collision>(&loop);
    case EventType::TET_ON_SHOW: return std::make_unique<TE_OnShow>(&loop);
    case EventType::TET_ON_HIDE: return std::make_unique<TE_OnHide>(&loop);
    case EventType::TET_ON_START_GAME: return std::make_unique<TE_StartGame>(&loop);
    case EventType::TET_VAR_CHANGE: {
      // Never a reference: the watched value belongs to no zone.
      const pugi::xml_attribute value = node.attribute("Value");
      if (!value) throw ContentError("required attribute is missing", {}, "Value");
      ValueRef watched = Literal(value.value(), &script_.Detached(), "Value");
      CountHeld(watched.Held(), node);
      return std::make_unique<TE_ChangeVar>(&loop, std::move(watched));
    }
    case EventType::TET_LINE: {
      const std::string_view positionText = RequiredText(node, "Position");
      std::string type(RequiredText(node, "Type"));
      ValueRef position = positionText.front() == '_'
                              ? ExactReference(positionText, "Position", "")
                              : Literal(positionText, &script_.Detached(), "Position");
      CountHeld(position.Held(), node);
      if (type.front() == '_') {
        CheckName(type, node, "Type");
        const Variable* variable = script_.GetVar(type);
        if (!variable) throw ContentError("variable " + Quoted(type) + " is not declared by the trigger", {}, "Type");
        ValueReads loading = ValueReads::Unmetered();
        type = loading.String(variable);
      }
      CountText(type.size(), node);
      const int id = script_.NextLineId();
      TriggerLine& line = script_.AddLine(
          std::make_unique<TriggerLine>(script_, TriggerLine::GetLineType(type), std::move(position), id));
      return std::make_unique<TE_Line>(&loop, line.Position(), std::move(type), id);
    }
    case EventType::TET_NONE: break;
  }
  throw ContentError("No Event type =" + KindOf(node));
}

// --- Conditions -----------------------------------------------------------------------------------------

void TriggerScriptReader::ParseConditions(pugi::xml_node node, Conditions& target, const RenameMap& map) {
  Nesting nesting(*this);
  const pugi::xml_node followed = Follow(node, "Conditions", nesting);
  // A followed reference reads its conditions as written: the prefix no longer applies.
  ParseConditionChildren(followed, target, followed == node ? map : RenameMap());
}

void TriggerScriptReader::ParseConditionChildren(pugi::xml_node node, Conditions& target, const RenameMap& map) {
  if (!node) return;
  ForEachElement(node, [&](pugi::xml_node child) {
    try {
      if (Named(child, "ConditionBlock")) {
        ReadBlock(child, "Conditions", true, [&](pugi::xml_node conditions, const RenameMap& blockMap) {
          ParseConditions(conditions, target, blockMap);
        });
      } else if (std::unique_ptr<TriggerCondition> condition = CreateCondition(child, map)) {
        target.push_back(std::move(condition));
      }
    } catch (const ContentError& e) {
      Report(e, child);
    }
  });
}

std::unique_ptr<TriggerCondition> TriggerScriptReader::CreateCondition(pugi::xml_node node, const RenameMap& map) {
  // An element that makes nothing is still read, and counted.
  CountElement(node);
  const std::string_view element = node.name();
  const bool isOperator = element == "Operator";
  const ConditionKind* comparison = nullptr;
  for (const ConditionKind& entry : kComparisons) {
    if (element == entry.element) comparison = &entry;
  }
  if (!isOperator && !comparison) throw ContentError("Unknown condition " + KindOf(node));
  // A known condition is always kept: what cannot be read in it is reported and read as the default, or as
  // 0 for a value, so its loop never fires without the guard.
  bool isNot = false;
  try {
    isNot = XmlUtils::ParseBool(node.attribute("Not"), false);
  } catch (const ContentError& e) {
    Report(e, node);
  }
  if (isOperator) {
    const pugi::xml_attribute type = node.attribute("Type");
    if (!type) Report(ContentError("required attribute is missing", {}, "Type"), node);
    auto condition = std::make_unique<TC_Operator>(std::string_view(type.value()) == "Or", isNot);
    Nesting nesting(*this);
    nesting.Enter();
    ParseConditionChildren(node, condition->_Conditions, {});
    return condition;
  }
  ValueRef value1 = RenamedValue(node, "Value1", map);
  CountHeld(value1.Held(), node);
  ValueRef value2 = RenamedValue(node, "Value2", map);
  CountHeld(value2.Held(), node);
  return std::make_unique<TC_Compare>(comparison->type, isNot, std::move(value1), std::move(value2));
}

// --- Actions --------------------------------------------------------------------------------------------

void TriggerScriptReader::ParseActions(pugi::xml_node node, std::vector<TriggerActionSpec>& target,
                                       const RenameMap& map) {
  Nesting nesting(*this);
  const pugi::xml_node followed = Follow(node, "Actions", nesting);
  if (!followed) return;
  const RenameMap& own = followed == node ? map : RenameMap();
  ForEachElement(followed, [&](pugi::xml_node child) {
    try {
      if (Named(child, "ActionBlock")) {
        ReadBlock(child, "Actions", true, [&](pugi::xml_node actions, const RenameMap& blockMap) {
          ParseActions(actions, target, blockMap);
        });
      } else if (std::optional<TriggerActionSpec> action = CreateAction(child, own)) {
        target.push_back(std::move(*action));
      }
    } catch (const ContentError& e) {
      Report(e, child);
    }
  });
}

std::optional<TriggerActionSpec> TriggerScriptReader::CreateAction(pugi::xml_node node, const RenameMap& map) {
  // An element that makes nothing (ShowLog, an unknown one) is still read, and counted.
  CountElement(node);
  if (Named(node, "ShowLog")) return std::nullopt;
  const ActionRule* rule = FindAction(node.name());
  if (!rule) throw ContentError("Error create Action = " + KindOf(node));
  TriggerActionSpec action;
  action.Kind = node.name();
  action.File = FileOf(node);
  action.Node = node;
  CountText(action.Kind.size() + action.File.size(), node);
  // What cannot be read in an attribute is reported and the action is kept, reading 0 for that value (an
  // optional attribute may also be present and empty); only a SetVariable or AppendValue with nothing to
  // write to is dropped.
  for (const AttributeRule& attributeRule : rule->attributes) {
    const pugi::xml_attribute attribute = node.attribute(attributeRule.name);
    if (!attribute && attributeRule.optional) continue;
    const std::string_view written = attribute.value();
    // A name written as a text (a reference is checked as one; a number, function or expression names
    // nothing by its text).
    if (attributeRule.names && !written.starts_with('_') &&
        Variable::GetTypeByValue(written) == VariableTypeE::VT_STRING) {
      CheckName(written, node, attributeRule.name);
    }
    TriggerActionAttribute read{attributeRule.name, {}, {}};
    if (!attribute && attributeRule.defaultText) {
      read.Value = Literal(attributeRule.defaultText, &script_, attributeRule.name);
    } else {
      switch (attributeRule.binding) {
        case Binding::Renamed:
          read.Value = RenamedValue(node, attributeRule.name, map, attributeRule.optional);
          break;
        case Binding::Exact:
          read.Value = ExactValue(node, attributeRule.name, rule->undeclaredValue);
          break;
        case Binding::Target:
          read.Value = TargetVariable(node, attributeRule.name, rule->undeclaredName);
          break;
        case Binding::Text:
          // Kept whole: a colour and a style are read from the text itself.
          read.Text = written;
          if (!attributeRule.optional) {
            try {
              RequiredText(node, attributeRule.name);
            } catch (const ContentError& e) {
              Report(e, node);
            }
          }
          break;
      }
    }
    // The text as written (after renaming), cut like a log line: a long text is held by its value alone.
    if (attributeRule.binding == Binding::Renamed) {
      read.Text = read.Value.Text();
    } else if (attributeRule.binding != Binding::Text) {
      read.Text = ShortText(written);
    }
    CountHeld(read.Value.Held(), node);
    CountText(read.Name.size() + read.Text.size(), node);
    action.Attributes.push_back(std::move(read));
  }
  if (action.Kind == "Choose") {
    // The children are read with no renaming; the Choose may take them from a template loop.
    Nesting nesting(*this);
    nesting.Enter();
    ParseActions(node, action.Children, {});
  }
  return action;
}

// --- Values ---------------------------------------------------------------------------------------------

template <class Read>
ValueRef TriggerScriptReader::OrZero(pugi::xml_node node, const char* attribute, Read read) {
  try {
    return read();
  } catch (const ContentError& e) {
    Report(ContentError(e.Detail(), {}, attribute), node);
    return ValueRef::Owned(std::make_unique<Variable>(0, std::string()), node.attribute(attribute).value());
  }
}

ValueRef TriggerScriptReader::RenamedValue(pugi::xml_node node, const char* attribute, const RenameMap& map,
                                           bool mayBeEmpty) {
  return OrZero(node, attribute, [&] {
    const std::string_view text = mayBeEmpty ? node.attribute(attribute).value() : RequiredText(node, attribute);
    if (text.empty() || text.front() != '_') return LiteralReadingPast(text, attribute, node);
    CheckName(text, node, attribute);
    std::string key(text);
    if (auto renamed = map.find(text.substr(1)); renamed != map.end()) key = "_" + renamed->second;
    Variable* variable = script_.GetVar(key);
    if (!variable) throw ContentError("variable " + Quoted(key) + " is not declared by the trigger");
    return ValueRef::Shared(*variable, key);
  });
}

ValueRef TriggerScriptReader::ExactValue(pugi::xml_node node, const char* attribute, std::string_view undeclared) {
  return OrZero(node, attribute, [&] {
    const std::string_view text = RequiredText(node, attribute);
    if (text.front() != '_') return LiteralReadingPast(text, attribute, node);
    CheckName(text, node, attribute);
    return ExactReference(text, attribute, std::string(undeclared) + ShortText(text));
  });
}

ValueRef TriggerScriptReader::TargetVariable(pugi::xml_node node, const char* attribute, std::string_view undeclared) {
  const std::string_view text = RequiredText(node, attribute);
  if (text.front() == '?') {
    // Writes to a function show nowhere; one that cannot be built is as good.
    return OrZero(node, attribute, [&] { return LiteralReadingPast(text, attribute, node); });
  }
  CheckName(text, node, attribute);
  return ExactReference("_" + std::string(text), attribute, std::string(undeclared) + ShortText(text));
}

ValueRef TriggerScriptReader::ExactReference(std::string_view text, const char* attribute,
                                             std::string_view undeclared) {
  Variable* variable = script_.GetVar(text);
  if (!variable) {
    throw ContentError(undeclared.empty() ? "variable " + Quoted(text) + " is not declared by the trigger"
                                          : std::string(undeclared),
                       {}, attribute);
  }
  return ValueRef::Shared(*variable, text);
}

ValueRef TriggerScriptReader::Literal(std::string_view text, TriggerScope* scope, const char* attribute) const {
  try {
    return ValueRef::Owned(Variable::createVariable(text, "", scope), text);
  } catch (const ContentError& e) {
    throw ContentError(e.Detail(), {}, attribute);
  }
}

std::unique_ptr<Variable> TriggerScriptReader::MadeReadingPast(std::string_view text, std::string_view name,
                                                               const char* attribute, pugi::xml_node node) {
  ValueFaults faults;
  std::unique_ptr<Variable> made = Variable::createVariable(text, name, &script_, &faults);
  for (const ContentError& fault : faults) Report(ContentError(fault.Detail(), {}, attribute), node);
  return made;
}

ValueRef TriggerScriptReader::LiteralReadingPast(std::string_view text, const char* attribute, pugi::xml_node node) {
  return ValueRef::Owned(MadeReadingPast(text, "", attribute, node), text);
}

// --- Bounds ---------------------------------------------------------------------------------------------

void TriggerScriptReader::CheckName(std::string_view text, pugi::xml_node node, const char* attribute) const {
  // A "_name" reference is a name with its underscore.
  const std::string_view name = text.starts_with('_') ? text.substr(1) : text;
  if (XmlUtils::NameFault(name).empty()) return;
  throw LevelRefusal{XmlUtils::NameFault(text), node, attribute};
}

std::string_view TriggerScriptReader::RequiredName(pugi::xml_node node, const char* attribute) const {
  const std::string_view text = RequiredText(node, attribute);
  CheckName(text, node, attribute);
  return text;
}

std::string TriggerScriptReader::LevelElementsPassed() {
  return "the level's trigger scripts read more than " + std::to_string(trigger_limits::kLevelScriptElements) +
         " elements and values (declarations, loops, events, conditions, actions, the values of their "
         "expressions and functions, and the elements skipped; object files, definition instances and "
         "templates expanded)";
}

void TriggerScriptReader::CountElement(pugi::xml_node node) {
  if (++elements_ > trigger_limits::kZoneElements) throw ElementLimit{node};
  if (budget_ && !budget_->CountElements()) throw LevelRefusal{LevelElementsPassed(), node, {}};
}

void TriggerScriptReader::CountHeld(const Variable::Holding& held, pugi::xml_node node) {
  if (budget_ && !budget_->CountElements(held.values)) throw LevelRefusal{LevelElementsPassed(), node, {}};
  CountText(held.textBytes, node);
}

void TriggerScriptReader::CountText(std::size_t bytes, pugi::xml_node node) {
  if (!budget_ || budget_->CountText(bytes)) return;
  throw LevelRefusal{"the level's trigger scripts keep more than " + std::to_string(trigger_limits::kLevelTextBytes) +
                         " bytes of text (every copy of every text and name; object files, definition instances "
                         "and templates expanded)",
                     node,
                     {}};
}

// --- Faults ---------------------------------------------------------------------------------------------

const std::string& TriggerScriptReader::FileOf(pugi::xml_node node) const {
  return templates_.Holds(node) ? templates_.File() : file_;
}

void TriggerScriptReader::Report(const ContentError& error, pugi::xml_node where) {
  ++faultsReported_;
  ScriptLog* log = script_.Log();
  const std::string& file = error.File().empty() ? FileOf(where) : error.File();
  // The element's path costs a walk of its siblings: made only for a line that is logged (the sink makes its
  // own for a fault it keeps).
  if (ScriptLog::Open(log)) {
    const std::string element = error.Element().empty() ? ElementPath(where) : error.Element();
    const ContentError located(error.Detail(), element, error.Attribute(), file);
    ScriptLog::Write(log, engine::LogLevel::Error, "Trigger " + Quoted(script_.ZoneName()) + ": " + located.what());
  }
  Notice(error, where);
}

void TriggerScriptReader::Notice(const ContentError& error, pugi::xml_node where) {
  if (!faults_) return;
  const std::string& file = error.File().empty() ? FileOf(where) : error.File();
  faults_(ContentError(error.Detail(), error.Element(), error.Attribute(), file), where);
}

}  // namespace freerun
