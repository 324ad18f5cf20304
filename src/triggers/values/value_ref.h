#pragma once
// A value as a reader bound it: a variable of the zone that it shares with every other reader, or a literal
// that it owns. Keeps the text it was read from (after any renaming) for debug descriptions, cut like a log
// line (ShortText), so a long text is held once, by the value, and not again here.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "foundation/util/quoted_text.h"
#include "triggers/values/variable.h"

namespace freerun {

class ValueRef {
 public:
  ValueRef() = default;
  // A zone variable, read through `text` ("_" + its key).
  static ValueRef Shared(Variable& variable, std::string_view text) {
    ValueRef ref;
    ref.value_ = &variable;
    ref.text_ = ShortText(text);
    return ref;
  }
  // A literal made from `text`.
  static ValueRef Owned(std::unique_ptr<Variable> variable, std::string_view text) {
    ValueRef ref;
    ref.value_ = variable.get();
    ref.owned_ = std::move(variable);
    ref.text_ = ShortText(text);
    return ref;
  }

  Variable* get() const { return value_; }
  Variable* operator->() const { return value_; }
  Variable& operator*() const { return *value_; }
  explicit operator bool() const { return value_ != nullptr; }
  bool IsShared() const { return value_ != nullptr && owned_ == nullptr; }
  // The text as written, cut past kQuotedText bytes.
  const std::string& Text() const { return text_; }

  // What the reference keeps (Variable::Held): its text and, for a literal, what the literal holds. A zone
  // variable is counted where it is declared.
  Variable::Holding Held() const {
    Variable::Holding held = owned_ ? owned_->Held() : Variable::Holding{};
    held.textBytes += text_.size();
    return held;
  }

 private:
  Variable* value_ = nullptr;
  std::unique_ptr<Variable> owned_;
  std::string text_;
};

}  // namespace freerun
