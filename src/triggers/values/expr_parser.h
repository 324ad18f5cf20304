#pragma once
// The arithmetic of expression values ({_count*2+1}): the text is cut into tokens, each token gets a
// priority from its operator and its bracket depth, and a binary tree is built whose root is the leftmost
// token of lowest priority, so equal priorities group to the right (10-3-2 is 10-(3-2)) and a missing
// operand counts as 0. The tree is evaluated in float arithmetic; evaluation allocates nothing.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "triggers/values/variable.h"

namespace freerun {

class ScriptLog;
class TriggerScope;

class ExprToken {
 public:
  enum class TypeToken { NOTHING = -1, NUMBER = 0, VARIABLE = 1, OPERATOR = 2, UNKNOWN = 3 };
  enum class OperatorID { ADD = 0, SUB, MULT, DIV, MOD, POW, ROOT, BRACK_L, BRACK_R, UNKONOWN };

  // Base priority by operator; every operand (and "!") has that of UNKONOWN.
  static constexpr int OPERATOR_PRIORITY[] = {1, 2, 3, 3, 3, 4, 4, 99, 99, 100};

  // The base priority plus the bracket depth times the priority of a bracket.
  int OperatorPriority() const {
    return OPERATOR_PRIORITY[static_cast<int>(_Operator)] +
           _Priority * OPERATOR_PRIORITY[static_cast<int>(OperatorID::BRACK_L)];
  }

  // The operand's value (owned by the parser or a zone variable); none for operators.
  Variable* _Var = nullptr;
  TypeToken _Type = TypeToken::NOTHING;
  OperatorID _Operator = OperatorID::UNKONOWN;
  // The bracket depth, 1 outside all brackets.
  int _Priority = 1;
};

struct TokenTreeNode {
  // Indexes into the parser's nodes; -1 when missing.
  int Left = -1;
  int Right = -1;
  // Index of the token.
  int Data = 0;
  // Depth of the node in the tree, the root 0.
  int Level = 0;
};

class ExprParser {
 public:
  // Tokenises `text` (braces and spaces already removed), applies the token rules and builds the tree.
  // None, with the reason in `whyNot`, when the text holds a NUL character or exceeds the token or bracket
  // bounds. Throws ContentError for a malformed number or function among the tokens; what the functions
  // can be made past goes to `faults` (see ValueFaults).
  static std::unique_ptr<ExprParser> Create(std::string_view text, TriggerScope* zone, std::string& whyNot,
                                            ValueFaults* faults = nullptr);

  // Every name token that holds exactly `name` now reads `value` (a zone variable) as a number.
  void AddVariable(std::string_view name, Variable& value);
  // The names met while tokenising that are not functions; emptied once bound.
  const std::set<std::string>& RequiredVariables() const { return _VariableName; }
  void ClearRequiredVariables() { _VariableName.clear(); }
  // The text holds a name or a function, so every read must evaluate again.
  bool NeedReCalc() const { return _NeedReCallc; }

  // Evaluates the tree (0 for an empty one).
  float Evaluate() const { return CalcTree(_Root); }
  // Evaluates into `result`; true when the result may be reused.
  bool TryGetResult(float& result) const;
  // The token list as one line: numbers as floats, names by their text, operators by their sign; logged
  // too, through `log` (none: the engine log).
  std::string Trace(ScriptLog* log = nullptr) const;

  const std::vector<ExprToken>& Tokens() const { return _TokenList; }
  // Nested evaluations of the tree's deepest path, the operands' own depths included.
  int EvaluationDepth() const;
  // The values one evaluation reads: what every operand's read costs (saturating).
  int OperandReads() const;
  // What the tokens keep (Variable::Held): each token a value, and what the operands made for them hold.
  Variable::Holding Held() const;

 private:
  ExprParser() = default;
  bool Parse(std::string_view text, TriggerScope* zone, std::string& whyNot, ValueFaults* faults);
  bool ApplyTokenRules(std::string& whyNot);
  int BuildTree(int begin, int end, int level);
  float CalcTree(int node) const;
  float GetOperatorResult(ExprToken::OperatorID op, int left, int right) const;
  Variable& Own(std::unique_ptr<Variable> value);

  bool _NeedReCallc = false;
  int _Root = -1;
  int treeHeight_ = 0;
  std::vector<ExprToken> _TokenList;
  std::vector<TokenTreeNode> nodes_;
  std::set<std::string> _VariableName;
  // The values the tokens were made with (numbers, functions, names waiting to be bound).
  std::vector<std::unique_ptr<Variable>> values_;
};

}  // namespace freerun
