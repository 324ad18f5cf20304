/*
 * Links a braced expression to the variables it names and evaluates it on demand. The constructor
 * strips and parses the text, gives each key the parser asks for a variable, and stores the result
 * at once if the parser needs no recalculation. Reads, cost and holdings all go through `_Parser`,
 * which is set in every finished object because construction throws without one.
 */
#include "triggers/values/trigger_expression.h"

#include <string>

#include "foundation/content_error.h"
#include "foundation/util/quoted_text.h"
#include "triggers/values/trigger_scope.h"

namespace freerun {
namespace {

std::string WithoutBracesAndSpaces(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (char c : text) {
    if (c != '{' && c != '}' && c != ' ') kept += c;
  }
  return kept;
}

}  // namespace

TriggerExpression::TriggerExpression(std::string_view value, std::string_view name, TriggerScope* zone,
                                     ValueFaults* faults)
    : Variable(WithoutBracesAndSpaces(value), std::string(name), zone) {
  SetKind(VariableTypeE::VT_EXPRESSION);
  KeepAsDefault();
  const std::string text = Text().value_or(std::string());
  std::string whyNot;
  try {
    _Parser = ExprParser::Create(text, zone, whyNot, faults);
  } catch (const ContentError& e) {
    throw ContentError("In Expression {" + ShortText(text) + "}: " + e.Detail());
  }
  if (!_Parser) {
    throw ContentError("TRIGGER EXPRESSION: expression is incorrect! {" + ShortText(text) + "} holds " + whyNot);
  }
  if (!_Parser->RequiredVariables().empty()) {
    for (const std::string& key : _Parser->RequiredVariables()) {
      Variable* variable = zone ? zone->FindVar(key) : nullptr;
      if (!variable) {
        ReadPast(faults, ContentError("In Expression {" + ShortText(text) + "} unknown var= " + ShortText(key)));
      }
      // A key without a variable gets `undeclared_`, so no required name is left unbound when the
      // parser evaluates.
      _Parser->AddVariable(key, variable ? *variable : undeclared_);
    }
    // The list is emptied only after the loop, which walks it by reference.
    _Parser->ClearRequiredVariables();
  }
  if (!_Parser->NeedReCalc()) {
    _Result = _Parser->Evaluate();
    _IsCalculated = true;
  }
}

Variable::EvaluationCost TriggerExpression::CountEvaluationCost() const {
  // A stored result costs one read; otherwise 3 operand reads cost 4, one being the expression
  // itself.
  return {1 + _Parser->EvaluationDepth(), _IsCalculated ? 1 : 1 + _Parser->OperandReads()};
}

Variable::Holding TriggerExpression::Held() const {
  Holding held = Variable::Held();
  const Holding tokens = _Parser->Held();
  held.values += tokens.values;
  held.textBytes += tokens.textBytes;
  return held;
}

float TriggerExpression::CalculateExpression() const {
  if (_IsCalculated) return _Result;
  _Result = _Parser->Evaluate();
  _IsCalculated = !_Parser->NeedReCalc();
  return _Result;
}

}  // namespace freerun
