#include "triggers/script/trigger_condition.h"

namespace freerun {

std::string TriggerCondition::ToString() const { return (_IsNot ? "Not " : "") + Describe(); }

bool TC_Compare::Test(ValueReads& reads, ConditionPath&, std::size_t) const {
  if (!reads.Spend(reads_)) return false;
  // The two reads are separate statements: the operands of one comparison may be read in either order,
  // and the order decides what values that draw random numbers give.
  if (Type() == ConditionsType::TCT_Equal) {
    const int second = reads.Int(*_Value2);
    const int first = reads.Int(*_Value1);
    return first == second;
  }
  const int first = reads.Int(*_Value1);
  const int second = reads.Int(*_Value2);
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

bool TC_Operator::Test(ValueReads& reads, ConditionPath& path, std::size_t depth) const {
  const bool isOr = Type() == ConditionsType::TCT_OperatorOr;
  return TestInOrder(_Conditions, isOr, reads, path, depth, 1);
}

bool TestInOrder(const std::vector<std::unique_ptr<TriggerCondition>>& conditions, bool isOr, ValueReads& reads,
                 ConditionPath& path, std::size_t depth, int ownReads) {
  // A list met for the first time spends its own reads and starts at its first condition; one a cut
  // stopped goes on at the condition it stopped at.
  if (path.size() <= depth) {
    if (!reads.Spend(ownReads)) return false;
    path.push_back(0);
  }
  for (; path[depth] < conditions.size(); ++path[depth]) {
    const bool holds = conditions[path[depth]]->Check(reads, path, depth + 1);
    if (reads.Cut()) return false;
    if (holds == isOr) {
      path.resize(depth);
      return isOr;
    }
  }
  path.resize(depth);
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
