/*
 * Turns the text of an arithmetic expression into a tree and evaluates it in floats. Create runs
 * the steps in a fixed order: Parse cuts tokens, ApplyTokenRules adds zeros and turns brackets
 * into depths, and BuildTree links the tokens by priority. Names are bound afterwards through
 * AddVariable, which swaps the token's value without touching the tree. Tree nodes refer to tokens
 * by index, so the token list must not grow, shrink or be reordered once the tree is built. Tokens
 * hold plain pointers, either into values_ or to zone variables, which must outlive the parser.
 */
#include "triggers/values/expr_parser.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"
#include "foundation/util/quoted_text.h"
#include "foundation/util/script_log.h"
#include "triggers/trigger_limits.h"
#include "triggers/values/variable.h"

namespace freerun {
namespace {

using OperatorID = ExprToken::OperatorID;
using TypeToken = ExprToken::TypeToken;

constexpr std::string_view kDelimiters = "+-/*%^!()";
constexpr std::string_view kNumberChars = "0123456789.";

bool IsDelimiter(char c) { return kDelimiters.find(c) != std::string_view::npos; }
bool IsNumberChar(char c) { return kNumberChars.find(c) != std::string_view::npos; }

OperatorID OperatorOf(char c) {
  switch (c) {
    case '+': return OperatorID::ADD;
    case '-': return OperatorID::SUB;
    case '*': return OperatorID::MULT;
    case '/': return OperatorID::DIV;
    case '%': return OperatorID::MOD;
    case '^': return OperatorID::POW;
    case '|': return OperatorID::ROOT;
    case '(': return OperatorID::BRACK_L;
    case ')': return OperatorID::BRACK_R;
    // Among the delimiters only "!" ends here: it stays an operator token but binds as tightly as
    // an operand.
    default: return OperatorID::UNKONOWN;
  }
}

const char* SignOf(OperatorID op) {
  switch (op) {
    case OperatorID::ADD: return "+";
    case OperatorID::SUB: return "-";
    case OperatorID::MULT: return "*";
    case OperatorID::DIV: return "/";
    case OperatorID::POW: return "^";
    case OperatorID::ROOT: return "|";
    case OperatorID::BRACK_L: return "(";
    case OperatorID::BRACK_R: return ")";
    default: return "";
  }
}

bool IsOperator(const ExprToken& token, OperatorID op) {
  return token._Type == TypeToken::OPERATOR && token._Operator == op;
}

}  // namespace

std::unique_ptr<ExprParser> ExprParser::Create(std::string_view text, TriggerScope* zone, std::string& whyNot,
                                               ValueFaults* faults) {
  std::unique_ptr<ExprParser> parser(new ExprParser());
  if (!parser->Parse(text, zone, whyNot, faults) || !parser->ApplyTokenRules(whyNot)) return nullptr;
  // Each token becomes exactly one node, so this reservation is all the tree needs.
  parser->nodes_.reserve(parser->_TokenList.size());
  parser->_Root = parser->BuildTree(0, static_cast<int>(parser->_TokenList.size()), 0);
  return parser;
}

// The reference stays valid while values_ grows, because the vector moves only the pointers. A
// value stays owned here even after AddVariable points its token elsewhere, so Held goes on
// counting it.
Variable& ExprParser::Own(std::unique_ptr<Variable> value) {
  values_.push_back(std::move(value));
  return *values_.back();
}

bool ExprParser::Parse(std::string_view text, TriggerScope* zone, std::string& whyNot, ValueFaults* faults) {
  std::size_t position = 0;
  while (position < text.size()) {
    // Tested before each token is made: a text of exactly 256 tokens passes and a 257th is
    // refused. The zeros ApplyTokenRules inserts later are not counted.
    if (static_cast<int>(_TokenList.size()) >= trigger_limits::kExpressionTokens) {
      whyNot = "more than " + std::to_string(trigger_limits::kExpressionTokens) + " tokens";
      _TokenList.clear();
      return false;
    }
    const char c = text[position];
    ExprToken token;
    if (c == '\0') {
      whyNot = "a NUL character";
      _TokenList.clear();
      return false;
    }
    if (IsDelimiter(c)) {
      token._Type = TypeToken::OPERATOR;
      token._Operator = OperatorOf(c);
      ++position;
    } else if (IsNumberChar(c)) {
      std::size_t end = position;
      while (end < text.size() && IsNumberChar(text[end])) ++end;
      token._Type = TypeToken::NUMBER;
      token._Var = &Own(Variable::createVariable(text.substr(position, end - position), "number", nullptr));
      position = end;
    } else {
      // Digits and points do not end a name, but a name character ends a number: speed2 is one
      // name, while 2speed gives the number 2 and then the name speed.
      std::size_t end = position;
      while (end < text.size() && !IsDelimiter(text[end]) && text[end] != '\0') ++end;
      const std::string_view name = text.substr(position, end - position);
      token._Type = TypeToken::VARIABLE;
      // A name is kept whole to be bound (a function is made as any value is).
      token._Var = Variable::GetTypeByValue(name) == VariableTypeE::VT_STRING
                       ? &Own(std::make_unique<Variable>(std::string(name), "var", zone))
                       : &Own(Variable::createVariable(name, "var", zone, faults));
      // A function is bound as it is made; any other name waits for the zone's variable of that key.
      if (token._Var->Type() != VariableTypeE::VT_FUNCTION) _VariableName.emplace(name);
      _NeedReCallc = true;
      position = end;
    }
    _TokenList.push_back(token);
  }
  return true;
}

bool ExprParser::ApplyTokenRules(std::string& whyNot) {
  // A leading sign gets a 0 in front.
  if (_TokenList.size() >= 2 &&
      (IsOperator(_TokenList[0], OperatorID::ADD) || IsOperator(_TokenList[0], OperatorID::SUB))) {
    ExprToken zero;
    zero._Type = TypeToken::NUMBER;
    zero._Var = &Own(std::make_unique<Variable>(0, "number"));
    _TokenList.insert(_TokenList.begin(), zero);
  }
  // "(", "-", a number, ")" gets a 0 after the bracket.
  const int n = static_cast<int>(_TokenList.size());
  for (int i = 0; i < n - 3;) {
    if (IsOperator(_TokenList[i], OperatorID::BRACK_L) && IsOperator(_TokenList[i + 1], OperatorID::SUB) &&
        _TokenList[i + 2]._Type == TypeToken::NUMBER && IsOperator(_TokenList[i + 3], OperatorID::BRACK_R)) {
      ExprToken zero;
      zero._Type = TypeToken::NUMBER;
      zero._Var = &Own(std::make_unique<Variable>(0, "number"));
      _TokenList.insert(_TokenList.begin() + i + 1, zero);
      // The matched group now has five tokens, as in ( 0 - 2 ), so the scan goes on behind its
      // closing bracket.
      i += 5;
    } else {
      ++i;
    }
  }
  // Depths from the brackets, then the brackets go.
  int depth = 1;
  for (ExprToken& token : _TokenList) {
    if (IsOperator(token, OperatorID::BRACK_L)) {
      ++depth;
    } else if (IsOperator(token, OperatorID::BRACK_R)) {
      --depth;
    } else {
      // The depth outweighs every base priority. In 2*(3+4) the "*" gets 3 + 1*99 = 102 and the
      // "+" gets 1 + 2*99 = 199, so "*" becomes the root and the sum is computed below it.
      token._Priority = depth;
    }
    // Brackets need not balance. Surplus closing ones take the depth below zero, and the absolute
    // value bounds that side too.
    if (std::abs(depth) > trigger_limits::kExpressionBrackets) {
      whyNot = "brackets nested more than " + std::to_string(trigger_limits::kExpressionBrackets) + " deep";
      return false;
    }
  }
  // From here on only _Priority carries the grouping; a bracket left in the list would become a
  // tree node of its own. A text of nothing but brackets leaves an empty list, for which BuildTree
  // gives -1 and Evaluate 0.
  std::erase_if(_TokenList, [](const ExprToken& token) {
    return IsOperator(token, OperatorID::BRACK_L) || IsOperator(token, OperatorID::BRACK_R);
  });
  return true;
}

// Builds the subtree of the tokens in [begin, end) and returns its node index, or -1 for an empty
// range. The strict comparison keeps the leftmost of equal priorities: 8/2*4 becomes 8/(2*4),
// which is 1, while in 10-3+2 the "+" has the lower priority and the result is (10-3)+2 = 9.
int ExprParser::BuildTree(int begin, int end, int level) {
  if (begin >= end) return -1;
  int lowest = begin;
  for (int i = begin + 1; i < end; ++i) {
    if (_TokenList[i].OperatorPriority() < _TokenList[lowest].OperatorPriority()) lowest = i;
  }
  const int node = static_cast<int>(nodes_.size());
  // Pushed before its subtrees exist, so the links start at -1 and are filled in once both calls
  // have returned their indexes.
  nodes_.push_back({-1, -1, lowest, level});
  treeHeight_ = std::max(treeHeight_, level + 1);
  const int left = BuildTree(begin, lowest, level + 1);
  const int right = BuildTree(lowest + 1, end, level + 1);
  nodes_[node].Left = left;
  nodes_[node].Right = right;
  return node;
}

// A missing side counts as 0, so "3+" gives 3. An operand returns its own value and ignores any
// children: in 2speed the name hangs below the 2 and is not read.
float ExprParser::CalcTree(int node) const {
  if (node < 0) return 0;
  const TokenTreeNode& tree = nodes_[node];
  const ExprToken& token = _TokenList[tree.Data];
  if (token._Type == TypeToken::OPERATOR) return GetOperatorResult(token._Operator, tree.Left, tree.Right);
  const Variable& value = *token._Var;
  return value.Type() == VariableTypeE::VT_DOUBLE ? value.ValueFloat() : static_cast<float>(value.ValueInt());
}

float ExprParser::GetOperatorResult(ExprToken::OperatorID op, int left, int right) const {
  switch (op) {
    case OperatorID::ADD:
    case OperatorID::SUB:
    case OperatorID::MULT:
    case OperatorID::DIV:
    case OperatorID::MOD:
    case OperatorID::POW:
      break;
    default:
      return 0;  // "!" (and the never-made root) give 0 without evaluating their sides
  }
  // Both sides are evaluated before the operator is applied. A divisor of 0 raises no error here:
  // 4/0 gives infinity in IEEE floats, and the caller receives that value.
  const float l = CalcTree(left);
  const float r = CalcTree(right);
  switch (op) {
    case OperatorID::ADD: return l + r;
    case OperatorID::SUB: return l - r;
    case OperatorID::MULT: return l * r;
    case OperatorID::DIV: return l / r;
    case OperatorID::MOD: return std::fmod(l, r);
    default: return static_cast<float>(std::pow(static_cast<double>(l), static_cast<double>(r)));
  }
}

// The token keeps pointing at the live variable, so later changes to it show in the next
// evaluation without binding again. Marking it NUMBER makes later calls pass over it. The tree
// stays valid because an operand's priority does not depend on its type.
void ExprParser::AddVariable(std::string_view name, Variable& value) {
  for (ExprToken& token : _TokenList) {
    if (token._Type != TypeToken::VARIABLE || !token._Var->IsStringVar()) continue;
    if (token._Var->Text() && *token._Var->Text() == name) {
      token._Var = &value;
      token._Type = TypeToken::NUMBER;
    }
  }
}

// False does not mean failure: `result` is set either way, but must be computed anew at the next
// read.
bool ExprParser::TryGetResult(float& result) const {
  result = Evaluate();
  return !_NeedReCallc;
}

// The brackets are gone by now, so 2*(3+4) shows its tokens in order without the grouping. A bound
// name prints as its current number.
std::string ExprParser::Trace(ScriptLog* log) const {
  std::string line;
  for (const ExprToken& token : _TokenList) {
    if (!line.empty()) line += ' ';
    if (token._Type == TypeToken::OPERATOR) {
      line += SignOf(token._Operator);
    } else if (token._Type == TypeToken::VARIABLE) {
      line += ShortText(token._Var->ValueString());
    } else {
      line += FloatText(static_cast<float>(token._Var->Type() == VariableTypeE::VT_DOUBLE
                                               ? token._Var->ValueFloat()
                                               : static_cast<float>(token._Var->ValueInt())));
    }
  }
  ScriptLog::Write(log, engine::LogLevel::Info, "TRIGGER EXPRESSION: " + line);
  return line;
}

int ExprParser::EvaluationDepth() const {
  int operands = 0;
  for (const ExprToken& token : _TokenList) {
    if (token._Var) operands = std::max(operands, token._Var->EvaluationDepth());
  }
  // Adds the deepest operand to the full height even if that operand sits higher up, so this may
  // exceed the true depth but not fall below it. For 1+2*3 the height is 3: "+", then "*", then
  // its operands.
  return treeHeight_ + operands;
}

Variable::Holding ExprParser::Held() const {
  // Every token is a value of its own (the bracket tokens already dropped), besides what each operand the
  // parser made holds; a zone variable bound in a token's place is counted where it is declared.
  Variable::Holding held{static_cast<int>(_TokenList.size()), 0};
  for (const auto& value : values_) {
    const Variable::Holding inner = value->Held();
    held.values += inner.values;
    held.textBytes += inner.textBytes;
  }
  return held;
}

int ExprParser::OperandReads() const {
  // Summed in a wider type and capped at the largest int, so a huge cost cannot wrap round to a
  // small or negative one. Operands that evaluation skips, such as those beside "!", count as
  // well.
  long long reads = 0;
  for (const ExprToken& token : _TokenList) {
    if (token._Var) reads += token._Var->ReadCost();
  }
  return static_cast<int>(std::min<long long>(reads, std::numeric_limits<int>::max()));
}

}  // namespace freerun
