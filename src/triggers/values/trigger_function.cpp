/*
 * Builds the two function kinds of value and answers their reads from the level. Create picks the
 * kind from the text, and each constructor cuts out its bracketed arguments and binds them through
 * InitFuncVar, so the syntax is dealt with once and a read only reads arguments. TF_Model then
 * finds the figure by name and asks it, or hands it to its TF_ModelNode; TF_Random draws between
 * its bounds. Figure, zone corner and generator are fetched through Parent() at each read, so
 * neither class stores a figure.
 */
#include "triggers/values/trigger_function.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/util/name_hash.h"
#include "foundation/util/quoted_text.h"
#include "foundation/util/random.h"
#include "foundation/util/script_log.h"
#include "triggers/values/trigger_scope.h"
#include "triggers/world/trigger_world.h"

namespace freerun {
namespace {

// `own` and the arguments (none skipped): a value each, with what each holds.
Variable::Holding WithArguments(Variable::Holding own, std::initializer_list<const ValueRef*> arguments) {
  for (const ValueRef* argument : arguments) {
    // TF_Model passes null here when it has no node getter.
    if (!argument) continue;
    const Variable::Holding held = argument->Held();
    // An argument that itself holds 2 values adds 3: one for itself and those 2.
    own.values += 1 + held.values;
    own.textBytes += held.textBytes;
  }
  return own;
}

// The text between the first "[" and the first "]"; a ContentError naming `function` when either is
// missing or they come the wrong way round.
std::string_view BracketArgument(std::string_view part, std::string_view function) {
  const std::size_t open = part.find('[');
  const std::size_t close = part.find(']');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    throw ContentError("function " + Quoted(function) + " lacks its [ ] around " + Quoted(part));
  }
  // In "?Random[1:6]" the brackets stand at 7 and 11, which gives the 3 characters "1:6". Empty
  // brackets pass the test and give an empty argument.
  return part.substr(open + 1, close - open - 1);
}

// The parts are views, so the characters behind `text` must outlive them. Even an empty text gives
// one part, which is why callers may take the first unchecked; two separators in a row give an
// empty part between them.
std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t cut = text.find(at, start);
    parts.push_back(text.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start));
    if (cut == std::string_view::npos) return parts;
    start = cut + 1;
  }
}

template <class Getter>
struct GetterName {
  std::string_view name;
  Getter getter;
};

// A name must match a row exactly, upper and lower case included. A getter added here also needs
// its own branch in ModelValue.
constexpr GetterName<TF_Model::Getter> kModelGetters[] = {
    {"AI", TF_Model::Getter::AI},
    {"localPositionX", TF_Model::Getter::localPositionX},
    {"localPositionY", TF_Model::Getter::localPositionY},
    {"worldPositionX", TF_Model::Getter::worldPositionX},
    {"worldPositionY", TF_Model::Getter::worldPositionY},
    {"direction", TF_Model::Getter::direction},
    {"isControlled", TF_Model::Getter::isControlled},
    {"isCameraFollow", TF_Model::Getter::isCameraFollow},
    {"animationName", TF_Model::Getter::animationName},
    {"animationFrame", TF_Model::Getter::animationFrame},
    {"condition", TF_Model::Getter::condition},
};

constexpr GetterName<TF_ModelNode::Getter> kNodeGetters[] = {
    {"localPositionX", TF_ModelNode::Getter::localPositionX},
    {"localPositionY", TF_ModelNode::Getter::localPositionY},
    {"worldPositionX", TF_ModelNode::Getter::worldPositionX},
    {"worldPositionY", TF_ModelNode::Getter::worldPositionY},
};

template <class Getter, std::size_t N>
std::optional<Getter> FindGetter(const GetterName<Getter> (&table)[N], std::string_view name) {
  for (const auto& entry : table) {
    if (entry.name == name) return entry.getter;
  }
  return std::nullopt;
}

// Zone-relative getters need a zone whose corner they subtract; without one the function has no getter.
bool HasCorner(TriggerScope* zone, std::string_view getter, std::string_view function, ValueFaults* faults) {
  // Asked once, when the function is made; later reads take the corner as it is then.
  if (zone && zone->ZoneCorner()) return true;
  ReadPast(faults, ContentError("function " + Quoted(function) + " uses " + ShortText(getter) +
                                ", which needs a trigger zone, where no zone is known"));
  return false;
}

bool IsZoneRelative(std::string_view getter) { return getter == "localPositionX" || getter == "localPositionY"; }

}  // namespace

int DrawInclusive(Random& random, int lo, int hi) {
  if (hi < lo) std::swap(lo, hi);
  // NextInt leaves its upper bound out, hence hi + 1: bounds 1 and 6 ask for NextInt(1, 7). The
  // test keeps hi + 1 from overflowing.
  if (hi < std::numeric_limits<int>::max()) return random.NextInt(lo, hi + 1);
  // With `hi` at the largest int, the range is moved down by one and the draw back up: lo = 5
  // draws from 4 to hi - 1, and adding 1 gives 5 to hi.
  if (lo > std::numeric_limits<int>::min()) return random.NextInt(lo - 1, hi) + 1;
  // The whole 32-bit range: two 16-bit halves.
  const auto high = static_cast<std::uint32_t>(random.NextInt(0, 1 << 16));
  // Drawn in a statement of its own after `high`, so the order of the two draws is fixed.
  const auto low = static_cast<std::uint32_t>(random.NextInt(0, 1 << 16));
  // Halves 1 and 2 give 65536 + 2 = 65538. The shift is done unsigned, so it cannot overflow;
  // patterns with the top bit set become the negative ints.
  return static_cast<int>((high << 16) | low);
}

// --- TriggerFunction -------------------------------------------------------------------------------

TriggerFunction::TriggerFunction(std::string_view value, std::string_view name, TriggerScope* zone)
    : Variable(std::string(value), std::string(name), zone) {
  SetKind(VariableTypeE::VT_FUNCTION);
  KeepAsDefault();
}

std::unique_ptr<TriggerFunction> TriggerFunction::Create(std::string_view value, std::string_view name,
                                                         TriggerScope* zone, ValueFaults* faults) {
  // The order decides for a text that holds both words: it becomes a TF_Model.
  if (value.find("?getModel") != std::string_view::npos) return std::make_unique<TF_Model>(value, name, zone, faults);
  if (value.find("?Random") != std::string_view::npos) return std::make_unique<TF_Random>(value, name, zone, faults);
  throw ContentError("unknown function " + Quoted(value) + " (known: ?getModel, ?Random)");
}

ValueRef TriggerFunction::InitFuncVar(TriggerScope* zone, std::string_view argument, ValueFaults* faults) {
  // The underscore stays part of the key handed to FindVar. An empty argument is no name and goes
  // to createVariable.
  if (!argument.empty() && argument.front() == '_') {
    if (Variable* variable = zone ? zone->FindVar(argument) : nullptr) {
      return ValueRef::Shared(*variable, std::string(argument));
    }
    ReadPast(faults, ContentError("variable " + Quoted(argument) + " is not declared by the trigger"));
    // Reached only when ReadPast does not throw. The owned 0 keeps the argument bound, so reads
    // can dereference it without a test.
    return ValueRef::Owned(std::make_unique<Variable>(0, std::string()), std::string(argument));
  }
  return ValueRef::Owned(Variable::createVariable(argument, "", zone, faults), std::string(argument));
}

// --- TF_ModelNode ----------------------------------------------------------------------------------

std::optional<int> TF_ModelNode::GetValue(const TriggerFigure& model, std::string_view nodeName,
                                          TriggerScope* zone) const {
  const std::optional<TriggerFigure::NodePosition> node = model.Node(nodeName);
  // None, unlike 0, tells TF_Model::ValueInt that the node is missing and has to be reported.
  if (!node) return std::nullopt;
  switch (_Geter) {
    // The local getters use `zone` without a test, relying on the HasCorner check made before a
    // TF_ModelNode is created. A node at X 130 in a zone whose corner is at 100 reads 30.
    case Getter::localPositionX: return SaturatingInt(node->X - zone->ZoneCorner().value_or(Pointd()).X);
    case Getter::localPositionY: return SaturatingInt(node->Y - zone->ZoneCorner().value_or(Pointd()).Y);
    case Getter::worldPositionX: return SaturatingInt(node->X);
    case Getter::worldPositionY: return SaturatingInt(node->Y);
  }
  return 0;
}

// --- TF_Model --------------------------------------------------------------------------------------

TF_Model::TF_Model(std::string_view value, std::string_view name, TriggerScope* zone, ValueFaults* faults)
    : TriggerFunction(value, name, zone) {
  // "?getModel[a].getNode[b].worldPositionX" gives three parts. The cut ignores brackets, so a
  // literal argument cannot contain a point.
  const std::vector<std::string_view> parts = Split(value, '.');
  paramVar = InitFuncVar(zone, BracketArgument(parts[0], value), faults);
  if (parts.size() < 2) throw ContentError("function " + Quoted(value) + " lacks its getter after a point");
  const std::string_view getter = parts[1];
  if (getter.find("getNode") != std::string_view::npos) {
    // Bound before the node getter is looked up, so a fault in the argument is noted even when the
    // getter turns out to be unknown.
    ValueRef node = InitFuncVar(zone, BracketArgument(getter, value), faults);
    if (parts.size() < 3) throw ContentError("function " + Quoted(value) + " lacks its node getter after a point");
    const std::optional<TF_ModelNode::Getter> nodeGetter = FindGetter(kNodeGetters, parts[2]);
    if (!nodeGetter) {
      ReadPast(faults, ContentError("Error create getter ModelNode by string = " + ShortText(parts[2])));
    } else if (!IsZoneRelative(parts[2]) || HasCorner(zone, parts[2], value, faults)) {
      // HasCorner is asked only for the local getters, so the world getters also work where no
      // zone is known.
      _NodeFunc = std::make_unique<TF_ModelNode>(std::move(node), *nodeGetter);
    }
    // Leaving here keeps `_Geter` empty, so a node function never has both getters.
    return;
  }
  const std::optional<Getter> modelGetter = FindGetter(kModelGetters, getter);
  if (!modelGetter) {
    ReadPast(faults, ContentError("TF_Func init error by geterName = " + ShortText(getter)));
  } else if (!IsZoneRelative(getter) || HasCorner(zone, getter, value, faults)) {
    _Geter = *modelGetter;
  }
}

// The name is read again at each call, so a model argument that is a variable can lead to another
// figure from one read to the next.
TriggerFigure* TF_Model::GetModel() const {
  std::string scratch;
  return FindModel(NestedText(*paramVar, scratch));
}

TriggerFigure* TF_Model::FindModel(std::string_view name) const {
  TriggerWorld* world = Parent() ? Parent()->World() : nullptr;
  return world ? world->FindFigure(name) : nullptr;
}

void TF_Model::Report(Missing missing, std::string_view modelName, std::string_view nodeName) const {
  // The names are quoted (so cut short) only for a line that is logged.
  if (missing == lastMissing_) return;
  // Recorded before the log is tested, so a miss met while the log is closed is not written later
  // unless the state changes in between. A read that succeeds records Nothing: model missing,
  // missing, found, missing writes two lines.
  lastMissing_ = missing;
  ScriptLog* log = Parent() ? Parent()->Log() : nullptr;
  if (!ScriptLog::Open(log)) return;
  const std::string_view zone = Parent() ? Parent()->ZoneName() : std::string_view();
  if (missing == Missing::Model) {
    ScriptLog::Write(log, engine::LogLevel::Error,
                     "No model named = " + Quoted(modelName) + " in trigger " + Quoted(zone));
  } else if (missing == Missing::Node) {
    ScriptLog::Write(log, engine::LogLevel::Error,
                     "No node named = " + Quoted(nodeName) + " in model " + Quoted(modelName) + " in trigger " +
                         Quoted(zone));
  }
}

int TF_Model::ValueInt() const {
  // Leaves before any argument is read or anything is reported.
  if (!_NodeFunc && !_Geter) return 0;
  // The names are read without a copy: a read costs what its arguments cost, whatever their length.
  std::string modelScratch;
  // The view may point into `modelScratch`, which therefore has to live until Report has used the
  // name.
  const std::string_view modelName = NestedText(*paramVar, modelScratch);
  const TriggerFigure* model = FindModel(modelName);
  if (!model) {
    Report(Missing::Model, modelName, {});
    return 0;
  }
  std::optional<int> value;
  std::string nodeScratch;
  // The name Report needs when ModelValue gives none, since the centre of mass is the one node it
  // asks for.
  std::string_view node = "COM";
  if (_NodeFunc) {
    node = NestedText(_NodeFunc->NodeArgument(), nodeScratch);
    value = _NodeFunc->GetValue(*model, node, Parent());
  } else {
    value = ModelValue(*model);
  }
  // A value that is 0 still counts as found; only an empty one is reported as a missing node.
  Report(value ? Missing::Nothing : Missing::Node, model->Name(), node);
  return value.value_or(0);
}

std::optional<int> TF_Model::ModelValue(const TriggerFigure& model) const {
  // ValueInt comes here only with `_Geter` set; the fallback would read 0.
  const Getter getter = _Geter.value_or(Getter::condition);
  if (getter == Getter::AI) return model.AI();
  if (getter == Getter::isControlled) return model.IsControlled() ? 1 : 0;
  if (getter == Getter::isCameraFollow) return model.IsCameraFollow() ? 1 : 0;
  if (getter == Getter::animationFrame) return model.MoveFrame();
  if (getter == Getter::condition) return 0;
  if (getter == Getter::animationName) {
    const std::optional<std::string> move = model.MoveName();
    // A figure with no move reads as the largest int, not as 0.
    return move ? NameHash(*move) : std::numeric_limits<int>::max();
  }
  // The rest read the centre of mass.
  const std::optional<TriggerFigure::NodePosition> com = model.Node("COM");
  if (!com) return std::nullopt;
  // The zero corner serves the getters below that do not use it, so they need no zone.
  const Pointd corner = Parent() ? Parent()->ZoneCorner().value_or(Pointd()) : Pointd();
  switch (getter) {
    case Getter::localPositionX: return SaturatingInt(com->X - corner.X);
    case Getter::localPositionY: return SaturatingInt(com->Y - corner.Y);
    case Getter::worldPositionX: return SaturatingInt(com->X);
    case Getter::worldPositionY: return SaturatingInt(com->Y);
    // Only a move to greater X gives 1. Standing still, with X and PreviousX both 10, gives -1.
    case Getter::direction: return com->X > com->PreviousX ? 1 : -1;
    default: return 0;
  }
}

std::string TF_Model::DebugStringValue() const {
  // GetModel reads the model name once and ValueInt reads it again, the case behind the factor 2
  // in CountEvaluationCost.
  if (!GetModel()) return "Model=null";
  return std::to_string(ValueInt());
}

Variable::EvaluationCost TF_Model::CountEvaluationCost() const {
  const Variable* node = _NodeFunc ? &_NodeFunc->NodeArgument() : nullptr;
  // Depth follows the deeper argument, while reads add up: a model and a node argument of 1 read
  // each cost 1 + 2 + 2 = 5, and the model argument alone 3.
  return {1 + std::max(paramVar->EvaluationDepth(), node ? node->EvaluationDepth() : 0),
          1 + 2 * paramVar->ReadCost() + (node ? 2 * node->ReadCost() : 0)};
}

Variable::Holding TF_Model::Held() const {
  return WithArguments(Variable::Held(), {&paramVar, _NodeFunc ? &_NodeFunc->NodeReference() : nullptr});
}

// --- TF_Random -------------------------------------------------------------------------------------

TF_Random::TF_Random(std::string_view value, std::string_view name, TriggerScope* zone, ValueFaults* faults)
    : TriggerFunction(value, name, zone) {
  // The bounds are views into `compact`, so it must live until both are bound. Messages quote
  // `value`, with its spaces.
  std::string compact(value);
  std::erase(compact, ' ');
  const std::vector<std::string_view> bounds = Split(BracketArgument(compact, value), ':');
  if (bounds.size() < 2) throw ContentError("function " + Quoted(value) + " lacks the \":\" between its bounds");
  _Min = InitFuncVar(zone, bounds[0], faults);
  _Max = InitFuncVar(zone, bounds[1], faults);
}

int TF_Random::ValueInt() const {
  // Both bounds are read before the world is looked up, so bounds held in variables follow their
  // current values.
  const int lo = NestedInt(*_Min);
  const int hi = NestedInt(*_Max);
  TriggerWorld* world = Parent() ? Parent()->World() : nullptr;
  // Without a world there is no generator. Taking the smaller bound makes "5:2" read 2, in keeping
  // with the swap in DrawInclusive.
  if (!world) return std::min(lo, hi);
  return DrawInclusive(world->GetRandom(), lo, hi);
}

// Shows the bounds and makes no draw between them, so the text does not tell what a read would
// give.
std::string TF_Random::DebugStringValue() const {
  return "Random[" + std::to_string(NestedInt(*_Min)) + ":" + std::to_string(NestedInt(*_Max)) + "]";
}

Variable::Holding TF_Random::Held() const { return WithArguments(Variable::Held(), {&_Min, &_Max}); }

Variable::EvaluationCost TF_Random::CountEvaluationCost() const {
  // Each bound is read once per draw: two bounds of 1 read each cost 3 with the function itself.
  return {1 + std::max(_Min->EvaluationDepth(), _Max->EvaluationDepth()), 1 + _Min->ReadCost() + _Max->ReadCost()};
}

}  // namespace freerun
