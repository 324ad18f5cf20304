// Feeds arbitrary bytes as a level and the two library files it may name: the input is split at lines
// "%%" into the level file, "LevelXmls/B.xml" and "LevelXmls/O.xml" (missing pieces are empty files), so
// the build and object files are fuzzed along with the level. A level that builds runs every transformation
// it names for a few steps. Content errors are expected; a crash or a sanitizer report is a fault.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content_root.h"
#include "engine/engine.h"
#include "foundation/content_error.h"
#include "foundation/xml/xml_utils.h"
#include "level/build/sets.h"
#include "level/runtime/transform_manager.h"
#include "level/runtime/transform_system.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)fuzz::ContentRoot();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  std::array<std::string_view, 3> pieces;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::size_t cut = i + 1 < pieces.size() ? rest.find("\n%%\n") : std::string_view::npos;
    pieces[i] = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 4);
  }
  fuzz::WriteContent("LevelXmls/B.xml", pieces[1]);
  fuzz::WriteContent("LevelXmls/O.xml", pieces[2]);
  std::unique_ptr<pugi::xml_document> level;
  try {
    level = freerun::XmlUtils::OpenXMLDocFromString(pieces[0], true, "L.xml");
  } catch (const freerun::ContentError&) {
    return 0;
  }
  // Runners make their engine objects while the level builds.
  freerun::engine::Engine engine(std::make_unique<freerun::engine::ManualClock>());
  // Before the level: the level's runners own the systems it runs.
  freerun::TransformManager transformations;
  freerun::LevelBuildOptions options;
  options.hunterMode = size % 2 == 1;  // either mode's choice, so Models blocks follow both
  options.transformations = freerun::MakeTransformationReaders(transformations);
  auto sets = freerun::Sets::Build(std::move(level), "L.xml", options);
  if (!sets) return 0;
  for (const auto& object : sets->Objects) {
    for (const auto& [name, transformation] : object->TransformationDictionary) object->RunTranformation(name);
  }
  for (int step = 0; step < 100; ++step) transformations.Update();
  for (freerun::Runner* runner : sets->AllRunners()) runner->Reset();
  transformations.Clear();
  (void)sets->totalPoints();
  (void)sets->totalBonus();
  (void)sets->totalTricks();
  sets->SetDebugMode(true);
  return 0;
}
