// Level images: the sprite each shows, the scale that makes it cover the size the level file gives (plain,
// turned and skewed), its depth, the animated names, and what a missing sprite leaves.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "build_test_support.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "level/build/animation_sprite.h"
#include "level/build/visual_container.h"
#include "level/build/visual_runner.h"

namespace freerun {
namespace {

using testing::LevelBuildTest;

// The fixture's sprites: "brick" is one 50 x 50 frame, "banner" one 80 x 20 frame, "stopsign" three 32 x 40
// frames listed out of name order.
class ImagesTest : public LevelBuildTest {
 protected:
  ImagesTest() { UseFixture("visuals"); }

  // The images of a level whose one object of factor 1 holds `content`.
  const std::vector<VisualRunner*>& Build(const std::string& content) {
    sets_ = BuildText(OneObject(content));
    EXPECT_NE(sets_, nullptr);
    static const std::vector<VisualRunner*> none;
    return sets_ ? sets_->Visuals : none;
  }

  static engine::SpriteRenderer* RendererOf(const VisualRunner& image) {
    return image.EngineObject()->GetComponent<engine::SpriteRenderer>();
  }

  static std::string WithMatrix(const std::string& attributes, float a, float b, float c, float d) {
    return "<Image " + attributes + "><Properties><Static><Matrix A=\"" + std::to_string(a) + "\" B=\"" +
           std::to_string(b) + "\" C=\"" + std::to_string(c) + "\" D=\"" + std::to_string(d) +
           "\" Tx=\"0\" Ty=\"0\"/></Static></Properties></Image>";
  }

  engine::LogCapture log_;
  std::unique_ptr<Sets> sets_;
};

TEST_F(ImagesTest, TheScaleMakesTheSpriteCoverTheSizeFromTheFile) {
  struct Case {
    const char* what;
    std::string element;
    engine::Vec2 scale;
  };
  const Case cases[] = {
      {"200 x 100 of a 50 x 50 sprite", R"(<Image ClassName="brick" Width="200" Height="100"/>)", {4, 2}},
      {"no size: the sprite's own", R"(<Image ClassName="banner"/>)", {1, 1}},
      {"a width only", R"(<Image ClassName="banner" Width="160"/>)", {2, 1}},
      {"TrMatrix takes the native size",
       R"(<Image ClassName="brick" TrMatrix="1" NativeX="25" NativeY="100"
                                              Width="999" Height="999"/>)",
       {0.5f, 2}},
      // The matrix's scale is a size in level units: 2 x 3 units of a 50 x 50 sprite.
      {"a matrix without skew",
       WithMatrix(R"(ClassName="brick" Width="200" Height="100")", 2, 0, 0, 3),
       {0.04f, 0.06f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& images = Build(c.element);
    ASSERT_EQ(images.size(), 1u);
    const VisualRunner& image = *images[0];
    EXPECT_EQ(image.Support(), nullptr);
    const engine::Vec2 scale = image.EngineObject()->LocalScale();
    EXPECT_NEAR(scale.x, c.scale.x, 1e-6);
    EXPECT_NEAR(scale.y, c.scale.y, 1e-6);
    EXPECT_EQ(log_.Errors(), 0);
  }
}

TEST_F(ImagesTest, ASkewedImageShowsItsMatrixInSpritePixels) {
  const auto& images = Build(WithMatrix(R"(ClassName="banner" X="30" Y="40")", 1, 0, 0.5f, 1));
  ASSERT_EQ(images.size(), 1u);
  const VisualRunner& image = *images[0];
  engine::Object* support = image.Support();
  ASSERT_NE(support, nullptr);
  // The sprite and its frame player sit on the Support child.
  EXPECT_NE(support->GetComponent<engine::SpriteRenderer>(), nullptr);
  // Rows divided by the 80 x 20 frame: the sprite's x axis spans (1, 0) and its y axis (0.5, 1) per pixel.
  const engine::Affine2 shown = support->LocalToWorld();
  EXPECT_NEAR(shown.a, 1.0f / 80, 1e-6);
  EXPECT_NEAR(shown.b, 0, 1e-6);
  EXPECT_NEAR(shown.c, 0.5f / 20, 1e-6);
  EXPECT_NEAR(shown.d, 1.0f / 20, 1e-6);
  EXPECT_NEAR(shown.tx, 30, 1e-4);
  EXPECT_NEAR(shown.ty, 40, 1e-4);
}

TEST_F(ImagesTest, DepthMovesTheImageThreeUnitsNearerOrFarther) {
  const auto& images = Build(R"(
    <Image ClassName="brick" Depth="0"/><Image ClassName="brick" Depth="1"/>
    <Image ClassName="brick" Depth="5"/><Image ClassName="brick"/>)");
  ASSERT_EQ(images.size(), 4u);
  const float shifts[] = {-3, 3, 0, 0};
  for (std::size_t i = 0; i < images.size(); ++i) {
    SCOPED_TRACE(i);
    const VisualRunner& image = *images[i];
    // z from the element's number, then the shift.
    EXPECT_FLOAT_EQ(image.Position().Z, static_cast<float>(image.Index) * -0.0001f - 1.0f);
    EXPECT_FLOAT_EQ(image.EngineObject()->LocalPosition().z, image.Position().Z + shifts[i]);
  }
}

TEST_F(ImagesTest, TheAnimatedNamesPlayTheirAtlasInNameOrderEndlessly) {
  const auto& images = Build(R"(<Image ClassName="stopsign" Width="64" Height="40"/><Image ClassName="brick"/>)");
  ASSERT_EQ(images.size(), 2u);
  const VisualRunner& sign = *images[0];
  auto* sprite = sign.EngineObject()->GetComponent<AnimationSprite>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_TRUE(sprite->IsWork());
  EXPECT_EQ(sprite->Iterations, -1);
  engine::SpriteRenderer* renderer = RendererOf(sign);
  EXPECT_TRUE(renderer->flipY);
  EXPECT_EQ(renderer->atlas, "LevelContent/Animations/stopsign");
  EXPECT_EQ(renderer->frame, "stopsign_00");
  // The first frame sizes it.
  EXPECT_EQ(sign.EngineObject()->LocalScale(), (engine::Vec2{2, 1}));
  // 20 frames a second on the fixed tick: a frame every three ticks, round and round.
  std::vector<std::string> shown;
  for (int tick = 0; tick < 15; ++tick) {
    Frame();
    if (tick % 3 == 2) shown.push_back(renderer->frame);
  }
  EXPECT_EQ(shown,
            (std::vector<std::string>{"stopsign_00", "stopsign_01", "stopsign_02", "stopsign_00", "stopsign_01"}));
  EXPECT_TRUE(sprite->IsWork());

  // Any other name shows its one sprite.
  const VisualRunner& brick = *images[1];
  EXPECT_EQ(brick.EngineObject()->GetComponent<AnimationSprite>(), nullptr);
  EXPECT_EQ(RendererOf(brick)->atlas, "LevelContent/Textures/brick");
  EXPECT_EQ(RendererOf(brick)->frame, "brick");
  EXPECT_TRUE(RendererOf(brick)->flipY);
}

TEST_F(ImagesTest, ThirteenNamesAreAnimations) {
  for (const char* name :
       {"bird_v0", "bird_v2", "bird_v3", "bonus_v4_off", "bonus_v4", "credits_off", "credits", "glass_1", "paper_v1",
        "reverse_indicator_left", "reverse_indicator_right", "run_indicator", "stopsign"}) {
    EXPECT_TRUE(VisualRunner::IsAnimation(name)) << name;
  }
  for (const char* name : {"bird_v1", "stopsign_00", "Stopsign", "", "brick"}) {
    EXPECT_FALSE(VisualRunner::IsAnimation(name)) << name;
  }
}

TEST_F(ImagesTest, AMissingSpriteLogsItsNameAndLeavesTheImageEmpty) {
  // "unindexed" and "bird_v2" have a picture in the fixture but no index beside it.
  const auto& images = Build(R"(
    <Image ClassName="no_such_texture" Width="200" Height="100"/>
    <Image ClassName="bird_v0" Width="200" Height="100"/>
    <Image ClassName="unindexed" Width="200" Height="100"/>
    <Image ClassName="bird_v2" Width="200" Height="100"/>
    <Image ClassName="brick" Width="200" Height="100"/>)");
  ASSERT_EQ(images.size(), 5u) << "the level still builds";
  EXPECT_EQ(log_.Errors(), 4) << "only the one line per image, the picture beside it is not read as an index";
  for (const char* name : {"no_such_texture", "bird_v0", "unindexed", "bird_v2"}) {
    EXPECT_EQ(log_.Count(engine::LogLevel::Error, std::string("Pic: ") + name), 1) << name;
  }
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(images[i]->Name);
    EXPECT_TRUE(RendererOf(*images[i])->atlas.empty());
    EXPECT_EQ(images[i]->EngineObject()->GetComponent<AnimationSprite>(), nullptr);
    EXPECT_EQ(images[i]->EngineObject()->LocalScale(), (engine::Vec2{1, 1}));
  }
  EXPECT_EQ(RendererOf(*images[4])->atlas, "LevelContent/Textures/brick");
}

TEST_F(ImagesTest, AColorAttributeMakesBothColoursClear) {
  const auto& images = Build(R"(<Image ClassName="brick" Color="#ff0000"/><Image ClassName="brick"/>)");
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0]->Color, (Color{0, 0, 0, 0}));
  EXPECT_EQ(images[0]->DefaultColor, (Color{0, 0, 0, 0}));
  EXPECT_EQ(images[1]->Color, (Color{1, 1, 1, 1}));
}

TEST_F(ImagesTest, AContainerBoundsTheImagesThatStay) {
  const auto& images = Build(R"(
    <Image ClassName="brick" X="10" Y="20" Width="100" Height="50"/>
    <Image ClassName="brick" X="-30" Y="40" Width="20" Height="60"/>
    <Image ClassName="brick" Type="2" X="-500" Y="-500" Width="10" Height="10"/>)");
  ASSERT_EQ(images.size(), 3u);
  VisualContainer container(1, 0);
  float minX = 1, maxX = 1, minY = 1, maxY = 1;
  container.Bounds(minX, maxX, minY, maxY);
  EXPECT_EQ((std::vector<float>{minX, maxX, minY, maxY}), (std::vector<float>{0, 0, 0, 0}));
  for (VisualRunner* image : images) container.Add(*image);
  EXPECT_EQ(container.RenderVisual().size(), 2u) << "a vanishing image is not listed";
  container.Bounds(minX, maxX, minY, maxY);
  EXPECT_EQ((std::vector<float>{minX, maxX, minY, maxY}), (std::vector<float>{-30, 110, 20, 100}));
}

}  // namespace
}  // namespace freerun
