#pragma once
// The expression kind of value ({_count*2+1}): parsed once when made, evaluated in float arithmetic when
// its integer or float view is read. An expression of numbers only is computed once, when made, and keeps
// that result; one that holds a name or a function evaluates again on every read, so it sees the
// variables' current values and draws new random numbers.

#include <memory>
#include <string>
#include <string_view>

#include "triggers/values/expr_parser.h"
#include "triggers/values/variable.h"

namespace freerun {

class TriggerExpression : public Variable {
 public:
  // Parses `value` ("{...}"). Names are the zone's variables written with their underscore. Throws
  // ContentError when the text cannot be parsed; a name the zone does not declare goes to `faults` and
  // reads as 0 (thrown when there is no list), like the faults of the functions inside.
  TriggerExpression(std::string_view value, std::string_view name, TriggerScope* zone,
                    ValueFaults* faults = nullptr);

  // The result is kept (the expression holds no name and no function).
  bool IsCached() const { return _IsCalculated; }
  const ExprParser& Parser() const { return *_Parser; }
  // Its text, and its tokens with what they hold.
  Holding Held() const override;

 protected:
  // An expression of numbers only is read from its stored result.
  EvaluationCost CountEvaluationCost() const override;

 private:
  // The result truncated toward zero (saturating; NaN gives 0).
  int ValueInt() const override { return SaturatingInt(CalculateExpression()); }
  float ValueFloat() const override { return CalculateExpression(); }
  // The stored result when it may be reused, else a new evaluation.
  float CalculateExpression() const;

  std::unique_ptr<ExprParser> _Parser;
  // What the names the zone does not declare read.
  Variable undeclared_{0, std::string()};
  mutable float _Result = 0;
  mutable bool _IsCalculated = false;
};

}  // namespace freerun
