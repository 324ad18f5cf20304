#pragma once
// Building levels in tests: a fresh engine, the content root on a fixture folder under
// tests/data/levels/, and levels written inline around a track.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../engine/engine_fixture.h"
#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/xml/xml_utils.h"
#include "level/build/sets.h"

namespace freerun::testing {

class LevelBuildTest : public engine::testing::EngineTest {
 protected:
  LevelBuildTest() : savedRoot_(ResourceManager::Root()) { UseFixture("errors"); }
  ~LevelBuildTest() override { ResourceManager::SetRoot(savedRoot_); }

  static void UseFixture(const std::string& folder) {
    ResourceManager::SetRoot(std::filesystem::path(FREERUN_TEST_DATA_DIR) / "levels" / folder);
  }

  // Builds a level document given as text, named "inline.xml" in errors.
  static std::unique_ptr<Sets> BuildText(const std::string& text, const LevelBuildOptions& options = {}) {
    return Sets::Build(XmlUtils::OpenXMLDocFromString(text, true, "inline.xml"), "inline.xml", options);
  }

  // (Public: test tables are built outside the fixture.)
 public:
  // A complete level file around `track` (the children of Track), drawing on the object file `objects`;
  // `extra` goes into Root after Sets (Choises, Models).
  static std::string Level(const std::string& track, const std::string& extra = "",
                           const std::string& objects = "empty.xml") {
    return "<Root><Sets><Objects FileName=\"" + objects + "\"/></Sets>" + extra +
           "<Coins Value=\"3\"/><Music Name=\"m\"/><Track>" + track + "</Track></Root>";
  }

  // A level of one top-level object of factor 1 with this Content.
  static std::string OneObject(const std::string& content, const std::string& extra = "",
                               const std::string& objects = "empty.xml") {
    return Level("<Object Factor=\"1\"><Content>" + content + "</Content></Object>", extra, objects);
  }

 private:
  std::filesystem::path savedRoot_;
};

}  // namespace freerun::testing
