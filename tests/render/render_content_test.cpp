// The drawing's content: the generated pictures and the palette, and how sprites and colours are read.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <map>
#include <utility>

#include "character/controllers/model_effect_kind.h"
#include "engine/log.h"
#include "level/build/visual_runner.h"
#include "render/atlas_sprites.h"
#include "render/palette.h"
#include "render_test_support.h"

namespace freerun::render {
namespace {

namespace fs = std::filesystem;

// Holds the shipped content against the code that reads it, then tries the readers on small texts
// of their own. The fixture points the shared content root at the game's content for the length of
// a test; its tests read atlases through one SpriteAtlasCache, or the palette through
// Palette::Load, while a LogCapture counts the faults reported on the way. The PaletteText tests
// parse strings directly and need no root. The AtlasSprites test writes a scratch content folder
// and looks frames up through the cache by atlas and frame name.
class GameContent : public ::testing::Test {
 protected:
  void SetUp() override { ResourceManager::SetRoot(FREERUN_CONTENT_DIR); }
  void TearDown() override { ResourceManager::SetRoot(saved_); }

  // Read while the fixture is constructed, before SetUp changes the root, so TearDown puts back
  // what was there.
  fs::path saved_ = ResourceManager::Root();
  SpriteAtlasCache cache_;
};

TEST_F(GameContent, EveryAtlasIndexReadsAndItsSheetHasTheDeclaredSize) {
  // The capture must start before the first Get, or faults logged while an index is read would be
  // missed by the count at the end.
  const engine::LogCapture log;
  int atlases = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(FREERUN_CONTENT_DIR) / "LevelContent")) {
    // Any other JSON file under LevelContent is taken for an atlas index, so a new kind of JSON
    // file there needs its own exception here.
    if (entry.path().extension() != ".json" || entry.path().filename() == "palette.json") continue;
    // An atlas is named by its path from the content root, without extension and with forward
    // slashes: LevelContent/Animations/bird_v0.json becomes LevelContent/Animations/bird_v0.
    const std::string name = fs::relative(entry.path(), FREERUN_CONTENT_DIR).replace_extension().generic_string();
    SCOPED_TRACE(name);
    const SpriteAtlas* atlas = cache_.Get(name);
    ASSERT_TRUE(atlas);
    SDL_Surface* sheet = IMG_Load((fs::path(FREERUN_CONTENT_DIR) / atlas->image).c_str());
    ASSERT_TRUE(sheet) << IMG_GetError();
    // The size checks are EXPECTs, which do not return, so the surface is still freed when one
    // fails.
    EXPECT_EQ(sheet->w, atlas->width);
    EXPECT_EQ(sheet->h, atlas->height);
    SDL_FreeSurface(sheet);
    ++atlases;
  }
  // Without a lower bound the test would pass on an empty folder, where the loop checks nothing.
  EXPECT_GE(atlases, 20);
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(GameContent, EveryPictureTheLevelsNameHasItsAtlasAnchoredWhereTheLevelPlacesIt) {
  // Images are textures, unless their name is one of the animated images; sprite animations and particles
  // always play an atlas of LevelContent/Animations. The level places images and animations by their
  // top-left corner, as it places its platforms, and a particle by its centre.
  std::map<std::string, std::pair<float, float>> pivots;
  for (const auto& entry : fs::directory_iterator(fs::path(FREERUN_CONTENT_DIR) / "LevelXmls")) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(entry.path().c_str())) << entry.path();
    for (const pugi::xpath_node image : document.select_nodes("//Image")) {
      // A missing attribute reads as an empty string, which would leave the bare folder as the
      // atlas name; the Animation query filters such nodes out instead.
      const std::string name = image.node().attribute("ClassName").value();
      const std::string_view folder = VisualRunner::IsAnimation(name) ? VisualRunner::kAnimations : VisualRunner::kTextures;
      pivots[std::string(folder) + name] = {0.0f, 0.0f};
    }
    for (const pugi::xpath_node animation : document.select_nodes("//Animation[@ClassName]")) {
      pivots[std::string(VisualRunner::kAnimations) + animation.node().attribute("ClassName").value()] = {0.0f, 0.0f};
    }
    for (const pugi::xpath_node particle : document.select_nodes("//Particle")) {
      // A key holds one pivot and assignment overwrites, so a name used both as an animation and
      // as a particle is checked against whichever was read last.
      pivots[std::string(VisualRunner::kAnimations) + particle.node().attribute("ClassName").value()] = {0.5f, 0.5f};
    }
  }
  // Guards the loop below, which would prove nothing with an empty map.
  ASSERT_TRUE(pivots.contains("LevelContent/Animations/bird_v0")) << "an animated image of the first level";
  const engine::LogCapture log;
  for (const auto& [name, pivot] : pivots) {
    const SpriteAtlas* atlas = cache_.Get(name);
    EXPECT_TRUE(atlas) << name;
    // Going on instead of asserting lets one run list all the missing atlases.
    if (!atlas) continue;
    for (const SpriteFrame& frame : atlas->frames) {
      // An exact comparison works because 0 and 0.5 have exact float values.
      EXPECT_EQ(std::make_pair(frame.pivotX, frame.pivotY), pivot) << frame.name;
    }
  }
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(GameContent, TheEffectAtlasesHaveTheFramesTheEffectsCount) {
  for (const ModelEffectKind* kind : {&ModelEffectKinds::Antibot, &ModelEffectKinds::TaserRight,
                                      &ModelEffectKinds::TaserExplosion, &ModelEffectKinds::Paralyze}) {
    const SpriteAtlas* atlas = cache_.Get(kind->Atlas);
    ASSERT_TRUE(atlas) << kind->Atlas;
    // The count comes from the code and the frames from generated content, so an atlas regenerated
    // with another number of frames fails here.
    EXPECT_EQ(static_cast<int>(atlas->frames.size()), kind->Frames) << kind->Atlas;
  }
}

TEST_F(GameContent, ThePaletteReadsWithoutFaults) {
  const engine::LogCapture log;
  const Palette palette = Palette::Load();
  // Warnings count as well here, while the atlas tests look at errors alone.
  EXPECT_EQ(log.Errors() + log.Warnings(), 0);
  EXPECT_TRUE(palette.figure.files.contains("GEAR_SCARF.xml"));
  EXPECT_GE(palette.sky.size(), 2u);
}

TEST(PaletteText, ReadsWhatItGivesAndKeepsTheRest) {
  const engine::LogCapture log;
  const Palette defaults;
  // The figure and building objects are given in part, so near and wall show that defaults are
  // filled in field by field, not object by object.
  const Palette palette = Palette::Parse(
      R"({"figure": {"far": "#102030", "files": {"GEAR_X.xml": "#FF000080"}}, "sky": ["#000000", "#FFFFFF"],
          "building": {"rim": "#FFFFFF"}})",
      "test");
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(palette.figure.near, defaults.figure.near);
  EXPECT_NEAR(palette.figure.far.r, 0x10 / 255.0f, 1e-6);
  // Eight digits carry the alpha in the last two: 0x80 is 128, and 128 / 255 is about 0.502. Six
  // digits leave the alpha at 1, as the white below shows.
  EXPECT_NEAR(palette.figure.files.at("GEAR_X.xml").a, 0x80 / 255.0f, 1e-6);
  ASSERT_EQ(palette.sky.size(), 2u);
  EXPECT_EQ(palette.sky[1], (engine::Rgba{1, 1, 1, 1}));
  EXPECT_EQ(palette.building.rim, (engine::Rgba{1, 1, 1, 1}));
  EXPECT_EQ(palette.building.wall, defaults.building.wall);
  EXPECT_EQ(palette.prop, defaults.prop);
}

TEST(PaletteText, AFaultNamesTheFileAndFallsBackToTheBuiltInColours) {
  struct Case {
    const char* text;
    const char* fault;
  };
  const Palette kDefaults;
  for (const Case& c : {Case{"{", "not valid JSON"}, Case{"[]", "not a JSON object"},
                        Case{R"({"prop": "red"})", "palette.prop must be a colour"},
                        Case{R"({"figure": {"near": "#12345"}})", "figure.near must be a colour"},
                        Case{R"({"sky": ["#000000"]})", "2 to 16 colours"},
                        Case{R"({"building": 3})", "\"building\" must be an object"}}) {
    const engine::LogCapture log;
    const Palette palette = Palette::Parse(c.text, "LevelContent/palette.json");
    // Both counts must be exactly one: the fault is reported once, with the file's name and with
    // its reason.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "LevelContent/palette.json"), 1) << c.text;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, c.fault), 1) << c.text;
    // Where the fault lies in another entry, this shows that prop still comes out as the default.
    EXPECT_EQ(palette.prop, kDefaults.prop);
  }
}

TEST(AtlasSprites, ResolvesFramesByNameTheFirstByDefaultAndNamesThemByNumber) {
  testing::ScratchContent content;
  content.WriteSheet("Anim/walk", 12, 6, {});
  // The file lists walk_1 before walk_0, so that file order and name order differ: an empty name
  // must give walk_0 at x 0, and number 1 must give walk_1 at x 4.
  content.WriteText("Anim/walk.json", R"({"image": "walk.png", "size": [12, 6], "frames": [
      {"name": "walk_1", "rect": [4, 0, 4, 6], "pivot": [0.5, 1]}, {"name": "walk_0", "rect": [0, 0, 4, 6]}]})");
  // The index itself is sound but no lost.png is written, so the lookup has to fail on the sheet.
  content.WriteText("Anim/lost.json", R"({"image": "lost.png", "size": [4, 4], "frames": [{"name": "a", "rect": [0, 0, 4, 4]}]})");
  SpriteAtlasCache cache;
  AtlasSprites sprites(cache);

  const std::optional<engine::SpriteSource> second = sprites.Resolve("Anim/walk", "walk_1");
  ASSERT_TRUE(second);
  // The image comes back as a full path with links resolved, hence the canonical form on the
  // expected side.
  EXPECT_EQ(second->image, fs::canonical(content.Root() / "Anim" / "walk.png"));
  EXPECT_EQ(second->x, 4);
  EXPECT_EQ(second->width, 4);
  EXPECT_EQ(second->height, 6);
  EXPECT_FLOAT_EQ(second->pivotY, 1);
  EXPECT_EQ(sprites.Resolve("Anim/walk", "")->x, 0) << "an empty frame name is the first by name";
  EXPECT_EQ(sprites.FrameName("Anim/walk", 1), "walk_1");
  // With two frames the numbers run from 0 to 1; one past the end and a negative number both give
  // an empty name.
  EXPECT_EQ(sprites.FrameName("Anim/walk", 2), "");
  EXPECT_EQ(sprites.FrameName("Anim/walk", -1), "");

  const engine::LogCapture log;
  EXPECT_FALSE(sprites.Resolve("Anim/walk", "run_0"));
  EXPECT_FALSE(sprites.Resolve("Anim/none", ""));
  EXPECT_FALSE(sprites.Resolve("Anim/lost", "a")) << "an index whose sheet is missing";
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "lost.png"), 1);
}

}  // namespace
}  // namespace freerun::render
