#pragma once
// Names of an enumeration for content readers (XmlUtils::ParseEnum).
//
// Every enumeration that content names declares its names next to itself, at namespace freerun scope:
//
//   enum class RunnerType { Quad = 0, Trigger = 3 };
//   FREERUN_ENUM_NAMES(RunnerType, {"Quad", RunnerType::Quad}, {"Trigger", RunnerType::Trigger});
//
// which is the same as writing the specialisation by hand:
//
//   template <> struct EnumNames<RunnerType> {
//     static constexpr EnumName<RunnerType> values[] = {{"Quad", RunnerType::Quad}, ...};
//   };
//
// Only the listed values can be read from content, by name (case ignored) or by number.

#include <string_view>

namespace freerun {

template <class T>
struct EnumName {
  std::string_view name;
  T value;
};

// Specialised for each enumeration with a `values` array of EnumName<T>.
template <class T>
struct EnumNames;

}  // namespace freerun

#define FREERUN_ENUM_NAMES(Type, ...)                              \
  template <>                                                      \
  struct EnumNames<Type> {                                         \
    static constexpr ::freerun::EnumName<Type> values[] = {__VA_ARGS__}; \
  }
