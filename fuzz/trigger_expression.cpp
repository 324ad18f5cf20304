// Feeds arbitrary bytes to the value factory twice: once as the text of an expression ({...}) over a zone
// that declares variables of every kind, once as a value text of any kind. Every view and write of the value
// is read. Content errors are expected; a crash, a hang or a sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "../tests/triggers/trigger_test_support.h"
#include "engine/log.h"
#include "foundation/content_error.h"

namespace {

using freerun::ContentError;
using freerun::Variable;

freerun::trigger_testing::FakeScope& Scope() {
  static freerun::trigger_testing::FakeWorld world;
  static freerun::trigger_testing::FakeScope scope = [] {
    freerun::engine::Log::SetConsoleEnabled(false);
    auto& bob = world.Add("Bob");
    bob.nodes["COM"] = {12.5, -40, 11, -40};
    bob.move = "Run";
    freerun::trigger_testing::FakeScope made(&world);
    return made;
  }();
  return scope;
}

void Exercise(const std::string& text) {
  try {
    const auto value = Variable::createVariable(text, "fuzz", &Scope());
    (void)ReadInt(*value);
    (void)ReadFloat(*value);
    (void)ReadText(*value);
    (void)value->ToString();
    (void)value->DebugStringValue();
    value->appendValue(7);
    value->appendValue(0.5f);
    value->appendValue(std::string_view("x"));
    value->resetValues();
    (void)ReadInt(*value);
  } catch (const ContentError& e) {
    (void)e.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool declared = [] {
    auto& scope = Scope();
    scope.Declare("a", "12");
    scope.Declare("b", "2.5");
    scope.Declare("s", "Up");
    scope.Declare("e", "{_a*_b-3}");
    scope.Declare("r", "?Random[-3:_a]");
    scope.Declare("m", "?getModel[Bob].worldPositionX");
    scope.Declare("$Model", "Bob");
    return true;
  }();
  (void)declared;
  const std::string text(reinterpret_cast<const char*>(data), size);
  Exercise("{" + text + "}");
  Exercise(text);
  return 0;
}
