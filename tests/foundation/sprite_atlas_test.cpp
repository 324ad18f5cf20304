// Sprite atlas indexes: frames, their order and the faults a hostile or broken index can hold.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/resources/sprite_atlas.h"

namespace freerun {
namespace {

using engine::LogCapture;

// The frames are listed in the file as 10 before 02, so the sorted result cannot come from the
// file's order.
TEST(SpriteAtlasIndex, FramesSortedByNameWithSheetBesideTheIndex) {
  const auto atlas = ParseSpriteAtlas(R"({"image": "stopsign.png", "size": [128, 64], "frames": [
      {"name": "stopsign_10", "rect": [64, 0, 64, 64]},
      {"name": "stopsign_02", "rect": [0, 0, 64, 32], "pivot": [0.25, 1]}]})",
                                      "LevelContent/Animations/stopsign");
  ASSERT_TRUE(atlas);
  // The sheet's name is joined to the folder of the index: "LevelContent/Animations/stopsign"
  // gives up its last part and "stopsign.png" takes its place.
  EXPECT_EQ(atlas->image, "LevelContent/Animations/stopsign.png");
  EXPECT_EQ(atlas->width, 128);
  ASSERT_EQ(atlas->frames.size(), 2u);
  EXPECT_EQ(atlas->frames[0].name, "stopsign_02") << "ordinal name order, whatever the file order";
  EXPECT_FLOAT_EQ(atlas->frames[0].pivotX, 0.25f);
  // Only stopsign_02 states a pivot. After sorting, frames[1] is stopsign_10, which therefore
  // shows the default.
  EXPECT_FLOAT_EQ(atlas->frames[1].pivotY, 0.5f) << "the pivot defaults to the centre";
  ASSERT_NE(atlas->Find("stopsign_10"), nullptr);
  EXPECT_EQ(atlas->Find("stopsign_10")->x, 64);
  // A name that is not there gives null, so callers must check before they use the frame.
  EXPECT_EQ(atlas->Find("stopsign_11"), nullptr);
}

// A refused index yields no atlas at all, never a partial one, and the log is the only place where
// the reason appears.
TEST(SpriteAtlasIndex, MalformedIndexesAreRefusedWithTheFileAndTheFault) {
  // Each text breaks one rule, so the fault logged can only be that one. In the 4 by 4 sheet, a
  // rect at x 2 with width 3 would end at 5 and lies outside. A width of 0 is refused as empty,
  // but -1 fails earlier as a number out of range. A sheet name may not climb out of its folder
  // with "../".
  const struct {
    const char* json;
    const char* fault;
  } cases[] = {
      {"{", "not valid JSON"},
      {"[]", "not a JSON object"},
      {R"({"size": [1, 1], "frames": [{"name": "a", "rect": [0, 0, 1, 1]}]})", "no \"image\""},
      {R"({"image": "../x.png", "size": [1, 1], "frames": [{"name": "a", "rect": [0, 0, 1, 1]}]})", "plain file"},
      {R"({"image": "a.png", "size": [1], "frames": [{"name": "a", "rect": [0, 0, 1, 1]}]})", "array of 2"},
      {R"({"image": "a.png", "size": [99999, 1], "frames": [{"name": "a", "rect": [0, 0, 1, 1]}]})", "out of range"},
      {R"({"image": "a.png", "size": [4, 4], "frames": []})", "non-empty"},
      {R"({"image": "a.png", "size": [4, 4], "frames": [{"name": "a", "rect": [2, 2, 3, 1]}]})", "outside the sheet"},
      {R"({"image": "a.png", "size": [4, 4], "frames": [{"name": "a", "rect": [0, 0, 0, 1]}]})", "is empty"},
      {R"({"image": "a.png", "size": [4, 4], "frames": [{"name": "a", "rect": [0, 0, -1, 1]}]})", "out of range"},
      {R"({"image": "a.png", "size": [4, 4], "frames": [{"name": "a", "rect": [0, 0, 1.5, 1]}]})", "integer"},
      {R"({"image": "a.png", "size": [4, 4], "frames": [{"rect": [0, 0, 1, 1]}]})", "no \"name\""},
      {R"({"image": "a.png", "size": [4, 4], "frames": [{"name": "a", "rect": [0, 0, 1, 1]},
          {"name": "a", "rect": [1, 1, 1, 1]}]})", "appears twice"},
  };
  for (const auto& c : cases) {
    // A new capture for each text, so the count of 1 below covers that text alone.
    LogCapture log;
    EXPECT_FALSE(ParseSpriteAtlas(c.json, "LevelContent/Textures/roof")) << c.json;
    // The parser is given the path without an extension and names the file with ".json" added.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "LevelContent/Textures/roof.json"), 1) << c.json;
    EXPECT_TRUE(log.Contains(c.fault)) << c.json << " should say: " << c.fault;
  }
}

TEST(SpriteAtlasCache, ReadsEachIndexOnceAndRemembersAMissingOne) {
  const auto root = std::filesystem::path(testing::TempDir()) / "atlas_cache_root";
  std::filesystem::create_directories(root / "LevelContent/Textures");
  // The unnamed stream closes at the end of the statement, so the whole text is on disk before the
  // cache reads it.
  std::ofstream(root / "LevelContent/Textures/roof.json")
      << R"({"image": "roof.png", "size": [8, 8], "frames": [{"name": "roof", "rect": [0, 0, 8, 8]}]})";
  // The root is shared by everything that loads resources in this process, so the old one is kept
  // and put back at the end.
  const auto previous = ResourceManager::Root();
  ResourceManager::SetRoot(root);
  {
    SpriteAtlasCache cache;
    const SpriteAtlas* roof = cache.Get("LevelContent/Textures/roof");
    ASSERT_NE(roof, nullptr);
    // The path with ".json" and the path without it lead to the same record, shown by equal
    // pointers.
    EXPECT_EQ(cache.Get("LevelContent/Textures/roof.json"), roof) << "one record per index";
    LogCapture log;
    EXPECT_EQ(cache.Get("LevelContent/Textures/none"), nullptr);
    // The second request is answered from the remembered failure, so the log below holds one error
    // and not two.
    EXPECT_EQ(cache.Get("LevelContent/Textures/none"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "none.json"), 1) << "a missing index logs once";
  }
  {
    // Looked up quietly, a missing index is remembered among the missing, with the lookups of any other kind.
    SpriteAtlasCache cache;
    LogCapture log;
    // Find and Get return the same kind of result and differ in noise: for a missing index Find
    // logs nothing, while Get logs an error.
    EXPECT_NE(cache.Find("LevelContent/Textures/roof"), nullptr);
    EXPECT_EQ(cache.Find("LevelContent/Textures/antenna"), nullptr);
    EXPECT_EQ(cache.Find("LevelContent/Textures/antenna.json"), nullptr);
    EXPECT_EQ(cache.Get("LevelContent/Textures/none"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "antenna"), 0) << "its user says what it lacks";
    // Paths are kept without ".json" and once each: antenna was asked for in both spellings but
    // appears a single time. A miss through Get joins the same list as one through Find.
    EXPECT_EQ(cache.Missing(), (std::vector<std::string>{"LevelContent/Textures/antenna", "LevelContent/Textures/none"}));
  }
  {
    // A sheet without its index is not read as one.
    std::ofstream(root / "LevelContent/Textures/lonely.png") << "\x89PNG\r\n\x1a\n";
    SpriteAtlasCache cache;
    LogCapture log;
    // The image beside it does exist, but an atlas comes from an index alone, so the lookup fails.
    EXPECT_EQ(cache.Get("LevelContent/Textures/lonely"), nullptr);
    // Checked together with the next line: one error in total, and it is the one that names the
    // missing ".json" file.
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Sprite atlas \"LevelContent/Textures/lonely.json\" not found"), 1);
  }
  ResourceManager::SetRoot(previous);
}

}  // namespace
}  // namespace freerun
