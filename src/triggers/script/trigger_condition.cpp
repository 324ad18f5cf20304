#include "triggers/script/trigger_condition.h"

#include "triggers/script/trigger_script.h"

namespace freerun {

bool CheckReads::Spend(int reads) {
  if (!cut_ && host_ && !host_->SpendReads(reads)) cut_ = true;
  return !cut_;
}

std::string TriggerCondition::ToString() const { return (_IsNot ? "Not " : "") + Describe(); }

bool TC_Compare::Test(CheckReads& reads) const {
  if (!reads.Spend(reads_)) return false;
  // The two reads are separate statements: the operands of one comparison may be read in either order,
  // and the order decides what values that draw random numbers give.
  if (Type() == ConditionsType::TCT_Equal) {
    const int second = _Value2->ValueInt();
    const int first = _Value1->ValueInt();
    return first == second;
  }
  const int first = _Value1->ValueInt();
  const int second = _Value2->ValueInt();
  switch (Type()) {
    case ConditionsType::TCT_Greater: return first > second;
    case ConditionsType::TCT_Less: return first < second;
    case ConditionsType::TCT_GreaterEqual: return first >= second;
    case ConditionsType::TCT_LessEqual: return first <= second;
    default: return false;
  }
}

std::string TC_Compare::Describe() const {
  const char* name = "Compare";
  switch (Type()) {
    case ConditionsType::TCT_Equal: name = "Equal"; break;
    case ConditionsType::TCT_Greater: name = "Greater"; break;
    case ConditionsType::TCT_Less: name = "Less"; break;
    case ConditionsType::TCT_GreaterEqual: name = "GreaterEqual"; break;
    case ConditionsType::TCT_LessEqual: name = "LessEqual"; break;
    default: break;
  }
  return std::string(name) + " Value1=" + _Value1.Text() + " Value2=" + _Value2.Text();
}

bool TC_Operator::Test(CheckReads& reads) const {
  if (!reads.Spend(1)) return false;
  const bool isOr = Type() == ConditionsType::TCT_OperatorOr;
  for (const auto& condition : _Conditions) {
    const bool holds = condition->Check(reads);
    if (reads.Cut()) return false;
    if (holds == isOr) return isOr;
  }
  return !isOr;
}

std::string TC_Operator::Describe() const {
  std::string text = Type() == ConditionsType::TCT_OperatorOr ? "Or (" : "And (";
  for (std::size_t i = 0; i < _Conditions.size(); ++i) {
    if (i > 0) text += "; ";
    text += _Conditions[i]->ToString();
  }
  return text + ")";
}

}  // namespace freerun
