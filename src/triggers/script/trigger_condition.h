#pragma once
// The conditions of a loop: comparisons of two values' integer views and the Or / And of child conditions.
// Every condition may be inverted by its Not attribute.

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "triggers/trigger_limits.h"
#include "triggers/values/value_reads.h"
#include "triggers/values/value_ref.h"

namespace freerun {

// Where a cut stopped a test of conditions: at each level of Or and And, from the loop's own list down,
// the position of the condition being tested. The conditions before each position went the way that lets
// the test go on, so the test can go on from there. Or and And nest at most trigger_limits::kReadNesting
// deep (the reader refuses deeper ones), so the path lives in place and a check allocates nothing.
class ConditionPath {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }
  void push_back(std::uint32_t position) {
    assert(size_ < at_.size());
    if (size_ < at_.size()) at_[size_++] = position;
  }
  // Back to the first `size` places (a path only ever shrinks this way).
  void resize(std::size_t size) { size_ = std::min(size, size_); }
  std::uint32_t& operator[](std::size_t place) { return at_[place]; }
  std::uint32_t operator[](std::size_t place) const { return at_[place]; }

 private:
  // The loop's own list and one place for each Or and And above the deepest condition.
  std::array<std::uint32_t, trigger_limits::kReadNesting + 2> at_{};
  std::size_t size_ = 0;
};

class TriggerCondition {
 public:
  enum class ConditionsType {
    TCT_None = 0,
    TCT_Equal = 1,
    TCT_OperatorOr = 2,
    TCT_OperatorAnd = 3,
    TCT_Greater = 4,
    TCT_Less = 5,
    TCT_GreaterEqual = 6,
    TCT_LessEqual = 7,
  };

  virtual ~TriggerCondition() = default;

  // A one-line label ("Equal Value1=_$Key Value2=Up", "Not Or (...)").
  virtual std::string ToString() const;
  // The test, inverted when Not is set.
  bool Check() const {
    ValueReads uncounted = ValueReads::Unmetered();
    ConditionPath path;
    return Check(uncounted, path, 0);
  }
  // The same, spending in `reads` what it reads first and going on from `path`, where this condition has
  // the place `depth` (see ConditionPath). When `reads` is cut the answer means nothing and `path` keeps
  // where the test stopped; otherwise `path` is left as it came.
  bool Check(ValueReads& reads, ConditionPath& path, std::size_t depth) const {
    return Test(reads, path, depth) != _IsNot;
  }

  ConditionsType Type() const { return _Type; }
  bool IsNot() const { return _IsNot; }

 protected:
  TriggerCondition(ConditionsType type, bool isNot) : _Type(type), _IsNot(isNot) {}
  virtual bool Test(ValueReads& reads, ConditionPath& path, std::size_t depth) const = 0;
  virtual std::string Describe() const = 0;

 private:
  ConditionsType _Type;
  bool _IsNot;
};

// Value1 against Value2 on their integer views. Equal reads Value2 first, the others Value1 first (this
// matters only for values that draw random numbers).
class TC_Compare : public TriggerCondition {
 public:
  TC_Compare(ConditionsType type, bool isNot, ValueRef value1, ValueRef value2)
      : TriggerCondition(type, isNot),
        _Value1(std::move(value1)),
        _Value2(std::move(value2)),
        reads_(_Value1->ReadCost() + _Value2->ReadCost()) {}

  const ValueRef& Value1() const { return _Value1; }
  const ValueRef& Value2() const { return _Value2; }

 protected:
  // Spends what its two values cost to read (at most a share of a step: each is at most half of one).
  bool Test(ValueReads& reads, ConditionPath& path, std::size_t depth) const override;
  std::string Describe() const override;

 private:
  ValueRef _Value1;
  ValueRef _Value2;
  int reads_;
};

// Or: some child holds (none: false), stopping at the first that does. And: every child holds (none:
// true), stopping at the first that does not.
class TC_Operator : public TriggerCondition {
 public:
  TC_Operator(bool isOr, bool isNot)
      : TriggerCondition(isOr ? ConditionsType::TCT_OperatorOr : ConditionsType::TCT_OperatorAnd, isNot) {}

  std::vector<std::unique_ptr<TriggerCondition>> _Conditions;

 protected:
  // Spends 1, then its children spend as they are tested.
  bool Test(ValueReads& reads, ConditionPath& path, std::size_t depth) const override;
  std::string Describe() const override;
};

// Tests `conditions` in order from `path` (the list has the place `depth`), stopping at the first that
// holds for an Or, at the first that does not for an And: the answer of the Or or And. A list met for the
// first time first spends `ownReads`.
bool TestInOrder(const std::vector<std::unique_ptr<TriggerCondition>>& conditions, bool isOr, ValueReads& reads,
                 ConditionPath& path, std::size_t depth, int ownReads);

}  // namespace freerun
