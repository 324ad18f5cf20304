#pragma once
// A value as a reader bound it: a variable of the zone that it shares with every other reader, or a literal
// that it owns. Keeps the text it was read from (after any renaming), for debug descriptions.

#include <memory>
#include <string>
#include <utility>

#include "triggers/values/variable.h"

namespace freerun {

class ValueRef {
 public:
  ValueRef() = default;
  // A zone variable, read through `text` ("_" + its key).
  static ValueRef Shared(Variable& variable, std::string text) {
    ValueRef ref;
    ref.value_ = &variable;
    ref.text_ = std::move(text);
    return ref;
  }
  // A literal made from `text`.
  static ValueRef Owned(std::unique_ptr<Variable> variable, std::string text) {
    ValueRef ref;
    ref.value_ = variable.get();
    ref.owned_ = std::move(variable);
    ref.text_ = std::move(text);
    return ref;
  }

  Variable* get() const { return value_; }
  Variable* operator->() const { return value_; }
  Variable& operator*() const { return *value_; }
  explicit operator bool() const { return value_ != nullptr; }
  bool IsShared() const { return value_ != nullptr && owned_ == nullptr; }
  const std::string& Text() const { return text_; }

 private:
  Variable* value_ = nullptr;
  std::unique_ptr<Variable> owned_;
  std::string text_;
};

}  // namespace freerun
