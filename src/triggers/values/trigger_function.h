#pragma once
// The function kind of value ("?..."): reads the level anew at every read. Two functions exist:
//   ?getModel[model].getter                      a property of a figure (see TF_Model::Getter)
//   ?getModel[model].getNode[node].nodegetter    a position of one of its nodes
//   ?Random[min:max]                             a uniformly drawn integer, both bounds included
// Arguments are bound when the function is made: "_name" is the zone's variable of exactly that key, any
// other text a literal. Writing to a function value changes only its base fields, never what it reads.
// Read past (ValueFaults): an argument naming no declared variable reads as 0, and a getter name that does
// not exist leaves the function without a getter, reading 0.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "triggers/values/value_ref.h"
#include "triggers/values/variable.h"

namespace freerun {

class Random;
class TriggerFigure;

class TriggerFunction : public Variable {
 public:
  // A TF_Model for a text containing "?getModel", else a TF_Random for one containing "?Random". Throws
  // ContentError for any other text and for a malformed one (missing brackets, colon or point); an unknown
  // getter or an undeclared "_name" argument goes to `faults` (thrown when there is no list).
  static std::unique_ptr<TriggerFunction> Create(std::string_view value, std::string_view name,
                                                 TriggerScope* zone, ValueFaults* faults = nullptr);
  // Binds one argument: "_name" is the zone's variable of that key (undeclared: a fault, read as 0), any
  // other text `createVariable(argument, "", zone)`.
  static ValueRef InitFuncVar(TriggerScope* zone, std::string_view argument, ValueFaults* faults);

 protected:
  TriggerFunction(std::string_view value, std::string_view name, TriggerScope* zone);

 private:
  // A function makes its text anew at each read.
  std::string_view ValueStringView(std::string& scratch) const override {
    scratch = ValueString();
    return scratch;
  }
};

// A node getter of ?getModel.
class TF_ModelNode {
 public:
  enum class Getter { localPositionX, localPositionY, worldPositionX, worldPositionY };

  TF_ModelNode(ValueRef node, Getter getter) : _ParamVar(std::move(node)), _Geter(getter) {}

  // The getter on the node `node` of `model` (the text NodeArgument read); none when the model lacks it.
  std::optional<int> GetValue(const TriggerFigure& model, std::string_view node, TriggerScope* zone) const;
  const Variable& NodeArgument() const { return *_ParamVar; }
  const ValueRef& NodeReference() const { return _ParamVar; }

 private:
  ValueRef _ParamVar;
  Getter _Geter;
};

class TF_Model : public TriggerFunction {
 public:
  enum class Getter {
    AI,
    localPositionX,
    localPositionY,
    worldPositionX,
    worldPositionY,
    direction,
    isControlled,
    isCameraFollow,
    animationName,
    animationFrame,
    condition,
  };

  TF_Model(std::string_view value, std::string_view name, TriggerScope* zone, ValueFaults* faults);

  // "Model=null" when no figure has the name, else the value.
  std::string DebugStringValue() const override;

  // Its text, and its arguments (a value each) with what they hold.
  Holding Held() const override;

 protected:
  // A read reads each argument at most twice.
  EvaluationCost CountEvaluationCost() const override;

 private:
  // The getter's value; 0 (with a log that repeats only when what is missing changes) when no figure has
  // the name, or the figure lacks the node; 0 without a word when the function has no getter.
  int ValueInt() const override;
  float ValueFloat() const override { return static_cast<float>(ValueInt()); }
  std::string ValueString() const override { return std::to_string(ValueInt()); }
  // The figure named by the model argument now, or none.
  TriggerFigure* GetModel() const;
  enum class Missing { Nothing, Model, Node };

  // None when the figure lacks its centre of mass.
  std::optional<int> ModelValue(const TriggerFigure& model) const;
  TriggerFigure* FindModel(std::string_view name) const;
  void Report(Missing missing, std::string_view modelName, std::string_view nodeName) const;

  // At most one of the two getters; neither when the getter's name does not exist.
  std::unique_ptr<TF_ModelNode> _NodeFunc;
  ValueRef paramVar;
  std::optional<Getter> _Geter;
  // What the last read missed, so a figure missing at every step is reported once.
  mutable Missing lastMissing_ = Missing::Nothing;
};

class TF_Random : public TriggerFunction {
 public:
  TF_Random(std::string_view value, std::string_view name, TriggerScope* zone, ValueFaults* faults);

  // "Random[min:max]".
  std::string DebugStringValue() const override;
  // Its text, and its two bounds (a value each) with what they hold.
  Holding Held() const override;

 protected:
  EvaluationCost CountEvaluationCost() const override;

 private:
  // A new draw from min to max, both included (bounds given the wrong way round are swapped); min when
  // the zone is in no level.
  int ValueInt() const override;
  float ValueFloat() const override { return static_cast<float>(ValueInt()); }
  std::string ValueString() const override { return std::to_string(ValueInt()); }
  ValueRef _Min;
  ValueRef _Max;
};

// An integer from `lo` to `hi`, both included, drawn uniformly; `lo` and `hi` may come in either order.
int DrawInclusive(Random& random, int lo, int hi);

}  // namespace freerun
