#pragma once
// The one value type of the trigger language. A value has a kind (integer, text, function, decimal,
// expression) and three views every reader may ask for: an integer, a float and a text. Conditions compare
// integer views; the integer view of a text is its name hash, so two texts compare equal exactly when they
// are the same text.
//
// A value text from a level or template file becomes a value through `createVariable`, whose kind follows
// from the text (`GetTypeByValue`). Malformed texts (an integer that does not parse, an unknown function,
// a broken expression) are ContentErrors thrown from the factory. A name the zone does not declare and a
// getter that does not exist can be read past instead (see ValueFaults).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/content_error.h"
#include "triggers/values/value_reads.h"

namespace freerun {

class TriggerScope;

enum class VariableTypeE { VT_INT = 0, VT_STRING = 1, VT_FUNCTION = 2, VT_DOUBLE = 3, VT_EXPRESSION = 4 };

// A float truncated toward zero into the 32-bit range: out-of-range values saturate, NaN gives 0.
int SaturatingInt(double value);

// The faults a value can be made past: a "_name" its zone does not declare (an expression operand or a
// function argument, which then reads as 0) and a getter that does not exist (the function then reads as
// 0). Given a list, the factories keep such faults in it and go on, so a condition written with the value
// still tests something definite; without one they throw them like any other malformed text.
using ValueFaults = std::vector<ContentError>;
// Keeps `fault` in `faults`; throws it when there is no list.
void ReadPast(ValueFaults* faults, ContentError fault);

class Variable {
 public:
  // The float and integer views, kept side by side.
  struct TV_Value {
    float asFloat = 0;
    int asInt = 0;
  };

  // An empty value: kind VT_INT, no text.
  Variable() = default;
  // A text value: integer view the text's hash, float view 0.
  Variable(std::string value, std::string name, TriggerScope* parent);
  // An integer value (float view n), no text.
  Variable(int value, std::string name);
  // A decimal value whose integer view is 0, no text.
  Variable(float value, std::string name);
  virtual ~Variable() = default;
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

  // The kind of a value text: "" is text; a text whose first and last characters are both in "+" .. "9"
  // is a decimal when it holds a point, else an integer; then "?..." a function, "{...}" an expression;
  // everything else (every "_name" included) text.
  static VariableTypeE GetTypeByValue(std::string_view text);
  // The value a text makes, of the kind GetTypeByValue gives. Throws ContentError for a malformed
  // integer or decimal, an unknown or broken function or a broken expression; an undeclared name or an
  // unknown getter inside it goes to `faults` when given (see ValueFaults), else it is thrown too. A text
  // longer than trigger_limits::kTextLength is kept to that bound (noted in `faults` when given).
  static std::unique_ptr<Variable> createVariable(std::string_view value, std::string_view name,
                                                  TriggerScope* parent, ValueFaults* faults = nullptr);

  // --- Views: read through ValueReads only, which pays for each read ------------------------
  // "name Type: INT Value: 5" and the like: a debug description, read outside any step's work.
  virtual std::string ToString() const;
  // The value as a debug text by its kind (also read outside any step's work).
  virtual std::string DebugStringValue() const;

  // --- Writes: setValue changes the kind, appendValue keeps it ----------------------------------
  // A text is kept to trigger_limits::kTextLength bytes: a script that appends a text to itself every step
  // would otherwise double it until memory runs out. The first cut of each variable is logged. A text write
  // costs the bytes it keeps: an append copies and hashes only what it adds, so appending to a text at its
  // bound costs nothing more.
  void setValue(int n);
  void setValue(float x);
  void setValue(std::string_view text);
  void appendValue(int n);
  void appendValue(float x);
  void appendValue(std::string_view text);
  // Back to the value it was made with: views, text and the kind too. So a reload gives back exactly the
  // declared value: an integer variable that a script set to a text is an integer again, where keeping the
  // text kind would leave a text variable holding no text, which a SetVariable from it would copy as "".
  void resetValues();

  // --- Comparisons of integer views, each reading both values ----------------------------------
  bool isEquale(const Variable& other, ValueReads& reads) const { return reads.Int(*this) == reads.Int(other); }
  bool isGreater(const Variable& other, ValueReads& reads) const { return reads.Int(*this) > reads.Int(other); }
  bool isGreaterEqual(const Variable& other, ValueReads& reads) const { return reads.Int(*this) >= reads.Int(other); }
  bool isLess(const Variable& other, ValueReads& reads) const { return reads.Int(*this) < reads.Int(other); }
  bool isLessEqual(const Variable& other, ValueReads& reads) const { return reads.Int(*this) <= reads.Int(other); }

  VariableTypeE Type() const { return type; }
  bool IsStringVar() const { return type == VariableTypeE::VT_STRING; }
  const std::string& getName() const { return name; }
  TriggerScope* Parent() const { return parent; }
  // The bytes of that text (none: 0).
  std::size_t TextBytes() const { return strValue ? strValue->size() : 0; }
  // What one read of this value costs, counted once when the factory makes it (an expression and the
  // functions in it never change afterwards): the nested evaluations it goes through, and the values it
  // reads, itself included (a plain value 1, an expression 1 plus what its operands cost, a function 1 plus
  // what its arguments cost). Both are bounded when values are made (kEvaluationDepth, kValueReads), so a
  // read can neither exhaust the stack nor take long, and a zone's work of a step counts its reads by it.
  int EvaluationDepth() const { return cost_.depth; }
  int ReadCost() const { return cost_.reads; }

  // What the value keeps, for the level's budget at load (ScriptLoadBudget): the values it is made of
  // besides itself (each token of an expression and each argument of a function, and theirs in turn) and
  // the bytes of text it holds, in every copy (its text, a copy of its initial text once a write set them
  // apart, and theirs).
  struct Holding {
    int values = 0;
    std::size_t textBytes = 0;
  };
  virtual Holding Held() const;

  // Logs "Name:... | TypeValue: ..." as information.
  void trace() const;

 protected:
  struct EvaluationCost {
    int depth = 1;
    int reads = 1;
  };
  // The cost of one read, from the costs of the values it reads (each counted when it was made).
  virtual EvaluationCost CountEvaluationCost() const { return {}; }
  // The current state becomes the state resetValues restores.
  void KeepAsDefault();
  void SetKind(VariableTypeE kind) { type = kind; }
  // The text the value holds, or none (values made as integers or decimals): the text view of a text,
  // read only while values are made.
  const std::optional<std::string>& Text() const { return strValue; }
  // A read nested inside one read of this value (an argument of a function): what this value's read costs
  // counts it already (CountEvaluationCost).
  static int NestedInt(const Variable& value) { return value.ValueInt(); }
  static std::string_view NestedText(const Variable& value, std::string& scratch) {
    return value.ValueStringView(scratch);
  }

  // The three views (see ValueReads).
  virtual int ValueInt() const { return value.asInt; }
  virtual float ValueFloat() const { return value.asFloat; }
  // The text view; "" when the value has no text.
  virtual std::string ValueString() const { return strValue.value_or(std::string()); }
  // The text view without a copy where the value holds its text; a value that makes its text on each read
  // (a function) makes it into `scratch`.
  virtual std::string_view ValueStringView(std::string& scratch) const;

 private:
  friend class ValueReads;
  // An expression reads its operands within its own read.
  friend class ExprParser;
  // Tests look at what a value holds.
  friend struct VariableProbe;

  // The text view and its hash: as much of `text` as the text bound leaves room for after the first `kept`
  // bytes of the text held now (all of them for an append, none for a set).
  void StoreText(std::size_t kept, std::string_view text);

  TV_Value value;
  TV_Value defaultValue;
  VariableTypeE type = VariableTypeE::VT_INT;
  VariableTypeE defaultType = VariableTypeE::VT_INT;
  std::string name;
  std::optional<std::string> strValue;
  // The text resetValues restores, kept apart only once a write changed the text: until then it is
  // strValue itself, so a text that is never written (every literal) is held once.
  std::optional<std::string> defaultStringValue;
  bool textIsDefault_ = true;
  // The hash state of strValue's bytes, carried on as appends add to it.
  std::uint32_t textHash_ = 0;
  TriggerScope* parent = nullptr;
  EvaluationCost cost_;
  // The text was cut once already (logged then).
  bool textCut_ = false;
};

// A float as a short text without locale ("2.5", "-0", "inf").
std::string FloatText(float value);

}  // namespace freerun
