#pragma once
// A value's three views as tests, fuzz targets and benchmarks read them: outside any step's work.

#include <optional>
#include <string>
#include <string_view>

#include "triggers/values/value_reads.h"
#include "triggers/values/variable.h"

namespace freerun {

inline int ReadInt(const Variable& value) { return ValueReads::Unmetered().Int(value); }
inline float ReadFloat(const Variable& value) { return ValueReads::Unmetered().Float(value); }
inline std::string ReadText(const Variable& value) { return ValueReads::Unmetered().String(&value); }

// What a value holds, as tests look at it.
struct VariableProbe {
  // The text it holds, or none.
  static const std::optional<std::string>& Held(const Variable& value) { return value.Text(); }
  // Its text view without a copy.
  static std::string_view View(const Variable& value, std::string& scratch) { return value.ValueStringView(scratch); }
};

}  // namespace freerun
