// Feeds arbitrary bytes as a trigger's Content element and, after a line "%%", as the templates file; reads
// the zone, then drives it: every event kind with a figure and without, the watched values, the line
// watchers as the figure moves, the timer for a while, a reset, and every debug text. Content errors are
// logged and expected, and so is a script the reader refuses as a whole; a crash, a hang or a sanitizer report
// is a fault.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "../tests/triggers/trigger_test_support.h"
#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/xml/xml_utils.h"

namespace {

using namespace freerun;

std::unique_ptr<pugi::xml_document> Parse(std::string_view text) {
  try {
    return XmlUtils::OpenXMLDocFromString(text, true, "fuzz.xml");
  } catch (const ContentError&) {
    return nullptr;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t cut = input.find("\n%%\n");
  const std::string_view content = input.substr(0, cut);
  const std::string templatesText(cut == std::string_view::npos ? std::string_view() : input.substr(cut + 4));

  auto document = Parse(content);
  if (!document) return 0;
  TemplateModule templates([&templatesText] { return Parse(templatesText); }, "LevelXmls/TriggerTemplates.xml");

  trigger_testing::FakeWorld world(static_cast<std::uint32_t>(size));
  trigger_testing::FakeFigure& bob = world.Add("Bob");
  bob.nodes["NPivot"] = {};
  trigger_testing::FakeZone zone(&world);
  try {
    zone.script.Init(document->document_element(), templates, "LevelXmls/fuzz.xml");
  } catch (const ContentError&) {
    return 0;  // a script the reader refuses (a name past its bound, say) refuses its level
  }

  for (int step = 0; step < 12; ++step) {
    zone.Step([&] {
      bob.MoveNode("COM", 100.0 + 20 * (step % 5), 150.0 + 30 * (step % 4));
      bob.MoveNode("NPivot", 90.0 + 25 * (step % 3), 160.0 + 15 * (step % 6));
      bob.move = step % 3 == 0 ? std::optional<std::string>() : std::optional<std::string>("Move" + std::to_string(step % 2));
      bob.frame = step;
      bob.physics = step == 7;
      if (step == 0) {
        zone.script.CheckEvent(TE_Enter(), &bob);
        zone.script.CheckEvent(TE_Collision(), &bob);
      }
      zone.script.CheckEvent(TE_Key(step % 2 ? "Up" : "Left"), &bob);
      zone.script.CheckEvent(TE_Activate(step % 2 ? "open" : "close"), nullptr);
      zone.script.CheckEvent(step % 2 ? static_cast<const TriggerEvent&>(TE_OnShow())
                                      : static_cast<const TriggerEvent&>(TE_OnHide()),
                             nullptr);
      zone.script.CheckEvent(TE_StartGame(), nullptr);
      for (const auto& line : zone.script.Lines()) trigger_testing::Sample(*line, bob);
      zone.script.CheckRenderEvent(bob);
      if (step == 9) {
        zone.script.CheckEvent(TE_Exit(), &bob);
        zone.script.ResetRenderEvents();
      }
      if (step == 10) zone.script.Reset();
    });
  }
  for (const auto& loop : zone.script.Loops()) (void)loop->ToString();
  for (const auto& [key, variable] : zone.script.Vars()) {
    (void)variable->ToString();
    (void)ReadInt(*variable);
  }
  return 0;
}
