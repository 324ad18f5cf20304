/*
 * Turns a value text into a typed value and maintains its integer, float and text views as scripts
 * write to it. The factory sorts the text by its first and last characters, builds the value,
 * counts what one read of it costs and refuses one that is too deep or too wide. Text writes go
 * through StoreText, which bounds the text, carries its hash forward and sets the initial text
 * apart at the first change. resetValues relies on that split to know whether a text must be put
 * back.
 */
#include "triggers/values/variable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/util/name_hash.h"
#include "foundation/util/quoted_text.h"
#include "foundation/util/script_log.h"
#include "triggers/trigger_limits.h"
#include "triggers/values/trigger_expression.h"
#include "triggers/values/trigger_function.h"
#include "triggers/values/trigger_scope.h"

namespace freerun {
namespace {

// In ASCII this range also takes in "," and "/", so "3,5" counts as a number and is then refused
// by ReadWhole instead of becoming a text.
bool InSignRange(char c) { return c >= '+' && c <= '9'; }

// One sign: from_chars reads a "-" itself, a "+" is taken off first.
template <class T>
bool ReadWhole(std::string_view text, T& out) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this test "+-5" would pass, since from_chars accepts the "-5" that is left.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return false;
  }
  if (text.empty()) return false;
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "1-2" parses as 1 and stops at the "-", so it fails, as does a
  // number outside the range of T. `out` is written only on success.
  if (ec != std::errc() || ptr != text.data() + text.size()) return false;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return false;
  }
  out = value;
  return true;
}

}  // namespace

void ReadPast(ValueFaults* faults, ContentError fault) {
  if (!faults) throw fault;
  faults->push_back(std::move(fault));
}

int SaturatingInt(double value) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  // Both bounds are exact in a double: 3e9 gives 2147483647, while -2.9 passes both tests and is
  // cut to -2.
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::string FloatText(float value) {
  char buffer[32];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : std::string("?");
}

Variable::Variable(std::string value, std::string name, TriggerScope* parent)
    : name(std::move(name)), parent(parent) {
  type = VariableTypeE::VT_STRING;
  // The hash is taken before `value` is moved away below.
  textHash_ = NameHashMore(kNameHashStart, value);
  this->value.asInt = NameHashOf(textHash_, value.empty());
  strValue = std::move(value);
  KeepAsDefault();
}

Variable::Variable(int value, std::string name) : name(std::move(name)) {
  this->value = {static_cast<float>(value), value};
  KeepAsDefault();
}

Variable::Variable(float value, std::string name) : name(std::move(name)) {
  type = VariableTypeE::VT_DOUBLE;
  // The integer view starts at 0 whatever the number, unlike in setValue: 2.5 made here reads as
  // integer 0, but 2 once it is set.
  this->value = {value, 0};
  KeepAsDefault();
}

void Variable::KeepAsDefault() {
  defaultValue = value;
  defaultType = type;
  defaultStringValue.reset();
  textIsDefault_ = true;
}

Variable::Holding Variable::Held() const {
  // Two texts count only between a text write and the next resetValues; otherwise strValue is the
  // single copy.
  return {0, TextBytes() + (defaultStringValue ? defaultStringValue->size() : 0)};
}

// Only the two ends and a point are looked at, so a lone "-" is of integer kind and fails later in
// createVariable, while a lone "{" is a text.
VariableTypeE Variable::GetTypeByValue(std::string_view text) {
  if (text.empty()) return VariableTypeE::VT_STRING;
  if (InSignRange(text.front()) && InSignRange(text.back())) {
    return text.find('.') != std::string_view::npos ? VariableTypeE::VT_DOUBLE : VariableTypeE::VT_INT;
  }
  if (text.front() == '?') return VariableTypeE::VT_FUNCTION;
  if (text.front() == '{' && text.back() == '}') return VariableTypeE::VT_EXPRESSION;
  return VariableTypeE::VT_STRING;
}

std::unique_ptr<Variable> Variable::createVariable(std::string_view value, std::string_view name,
                                                   TriggerScope* parent, ValueFaults* faults) {
  std::unique_ptr<Variable> made;
  switch (GetTypeByValue(value)) {
    case VariableTypeE::VT_INT: {
      int n = 0;
      // An integer that is too large is refused, not read as a decimal: "2147483648" holds no
      // point, so it ends here.
      if (!ReadWhole(value, n)) throw ContentError("value " + Quoted(value) + " is not a 32-bit integer");
      made = std::make_unique<Variable>(n, std::string(name));
      break;
    }
    case VariableTypeE::VT_DOUBLE: {
      float x = 0;
      if (!ReadWhole(value, x)) throw ContentError("value " + Quoted(value) + " is not a decimal number");
      made = std::make_unique<Variable>(x, std::string(name));
      break;
    }
    case VariableTypeE::VT_STRING: {
      // A text in the file is held like a text written at run time: to its bound.
      constexpr auto kLength = static_cast<std::size_t>(trigger_limits::kTextLength);
      std::string_view text = value;
      if (text.size() > kLength) {
        text = text.substr(0, Utf8Fit(text, kLength));
        // Without a list the text is still cut, but nothing is thrown or noted.
        if (faults) {
          faults->push_back(ContentError("text " + Quoted(value) + " is longer than " + std::to_string(kLength) +
                                         " bytes; it is kept to its first " + std::to_string(text.size())));
        }
      }
      made = std::make_unique<Variable>(std::string(text), std::string(name), parent);
      break;
    }
    case VariableTypeE::VT_FUNCTION:
      made = TriggerFunction::Create(value, name, parent, faults);
      break;
    case VariableTypeE::VT_EXPRESSION:
      made = std::make_unique<TriggerExpression>(value, name, parent, faults);
      break;
  }
  // Counted here and not in the constructor, because a virtual call made while the base is under
  // construction would not reach the override of a function or an expression.
  made->cost_ = made->CountEvaluationCost();
  if (made->EvaluationDepth() > trigger_limits::kEvaluationDepth) {
    throw ContentError("value " + Quoted(value) + " nests too deeply (its evaluation would go " +
                       std::to_string(made->EvaluationDepth()) + " levels deep)");
  }
  if (made->ReadCost() > trigger_limits::kValueReads) {
    throw ContentError("value " + Quoted(value) + " reads too widely (one read of it would read " +
                       std::to_string(made->ReadCost()) + " values, more than " +
                       std::to_string(trigger_limits::kValueReads) + ")");
  }
  return made;
}

// A held text needs no scratch buffer, but the view lasts only until the next write to this value.
std::string_view Variable::ValueStringView(std::string&) const {
  return strValue ? std::string_view(*strValue) : std::string_view();
}

std::string Variable::DebugStringValue() const {
  switch (type) {
    case VariableTypeE::VT_INT: return std::to_string(value.asInt);
    case VariableTypeE::VT_STRING: return ValueString();
    case VariableTypeE::VT_DOUBLE: return FloatText(value.asFloat);
    default: return "Unknown value";
  }
}

std::string Variable::ToString() const {
  std::string text = name + " Type: ";
  switch (type) {
    case VariableTypeE::VT_INT: return text + "INT Value: " + DebugStringValue();
    case VariableTypeE::VT_STRING: return text + "STR Value: " + DebugStringValue();
    case VariableTypeE::VT_FUNCTION: return text + "Func Value: " + DebugStringValue();
    case VariableTypeE::VT_DOUBLE: return text + "Float Value: " + FloatText(ValueFloat());
    case VariableTypeE::VT_EXPRESSION: return text + "Expression";
  }
  return text;
}

void Variable::trace() const {
  std::string text = "Name:" + name + " | TypeValue: ";
  switch (type) {
    case VariableTypeE::VT_INT: text += "INT Value: " + std::to_string(ValueInt()); break;
    case VariableTypeE::VT_STRING: text += "STRING Value: " + ShortText(ValueString()); break;
    case VariableTypeE::VT_FUNCTION: text += "FUNC Value: NONE"; break;
    case VariableTypeE::VT_DOUBLE: text += "Float Value: " + FloatText(ValueFloat()); break;
    case VariableTypeE::VT_EXPRESSION: break;
  }
  ScriptLog::Write(parent ? parent->Log() : nullptr, engine::LogLevel::Info, text);
}

// strValue is left in place: until a text write it is the only copy of the initial text, and
// clearing it would leave resetValues nothing to restore.
void Variable::setValue(int n) {
  type = VariableTypeE::VT_INT;
  value = {static_cast<float>(n), n};
}

void Variable::setValue(float x) {
  type = VariableTypeE::VT_DOUBLE;
  value = {x, SaturatingInt(x)};
}

void Variable::setValue(std::string_view text) {
  type = VariableTypeE::VT_STRING;
  StoreText(0, text);
}

// The sum is done unsigned because signed overflow is undefined: 2147483647 plus 1 gives
// -2147483648, and the float view follows the wrapped result.
void Variable::appendValue(int n) {
  // Integer appends wrap around like the 32-bit sum they are.
  value.asInt = static_cast<int>(static_cast<std::uint32_t>(value.asInt) + static_cast<std::uint32_t>(n));
  value.asFloat = static_cast<float>(value.asInt);
}

void Variable::appendValue(float x) {
  value.asFloat += x;
  // Cut from the running float total, so fractions add up: 1 with 0.6 appended twice is about 2.2
  // and reads as 2, where cutting each append would leave 1.
  value.asInt = SaturatingInt(value.asFloat);
}

void Variable::appendValue(std::string_view text) { StoreText(strValue ? strValue->size() : 0, text); }

void Variable::StoreText(std::size_t kept, std::string_view text) {
  constexpr auto kLength = static_cast<std::size_t>(trigger_limits::kTextLength);
  // The min keeps the unsigned subtraction from wrapping round. With a bound of 10 and 8 bytes
  // kept, the room is 2.
  const std::size_t room = kLength - std::min(kept, kLength);
  const std::size_t fit = Utf8Fit(text, room);
  if (fit < text.size() && !textCut_) {
    // resetValues does not clear this flag, so a variable logs one cut in its whole life.
    textCut_ = true;
    const std::string zone = parent ? std::string(parent->ZoneName()) : std::string();
    ScriptLog::Write(parent ? parent->Log() : nullptr, engine::LogLevel::Error,
                     "Trigger " + Quoted(zone) + ": the text of variable " + Quoted(name) + " would pass " +
                         std::to_string(trigger_limits::kTextLength) + " bytes; it is cut there");
  }
  const std::string_view added = text.substr(0, fit);
  if (textIsDefault_) {
    // The initial text is kept apart before its first change (`text` may view it: it stays valid).
    defaultStringValue = strValue;
    // For a variable made as a number the copy is an empty optional, so a reset takes the text
    // away again.
    textIsDefault_ = false;
  }
  if (!strValue) strValue.emplace();
  std::string& held = *strValue;
  // Also starts the hash for a variable made as a number, which had no hash state until now.
  if (kept == 0) textHash_ = kNameHashStart;
  // The hash goes on from the kept bytes; it is taken before the text changes, since `text` may be a view
  // of the text itself (a variable appended or set to itself).
  textHash_ = NameHashMore(textHash_, added);
  if (kept == 0) {
    held.assign(added);
  } else if (!added.empty()) {
    held.append(added);
  }
  value.asInt = NameHashOf(textHash_, held.empty());
}

void Variable::resetValues() {
  type = defaultType;
  value = defaultValue;
  // Number writes leave the text alone, so restoring the kind and the views is enough here.
  if (textIsDefault_) return;
  // The initial text becomes the current one again, held once until the next write.
  strValue = std::move(defaultStringValue);
  // A moved-from optional still counts as holding a value, so it has to be emptied explicitly.
  defaultStringValue.reset();
  textIsDefault_ = true;
  // defaultValue holds the finished integer view but not the running hash state; a later append
  // would otherwise go on from the replaced text.
  textHash_ = strValue ? NameHashMore(kNameHashStart, *strValue) : kNameHashStart;
}

}  // namespace freerun
