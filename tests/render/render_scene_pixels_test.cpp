// A small scene drawn by the level drawing into the offscreen target: sprites of engine objects, a figure's
// capsule and its triangle mesh, seen through a layer the camera placed, must land on known pixels.

#include <gtest/gtest.h>

#include "character/controllers/model_effect_sprite.h"
#include "character/model/model_object.h"
#include "engine/sprite_renderer.h"
#include "foundation/xml/xml_utils.h"
#include "level/build/sets.h"
#include "level/build/visual_container.h"
#include "render/atlas_sprites.h"
#include "render/figure_draw.h"
#include "render/level_view.h"
#include "render/object_draw_pass.h"
#include "render_test_support.h"

namespace freerun::render {
namespace {

using engine::Pixel;
using testing::Near;

const Pixel kGreen{0, 255, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kClear{51, 51, 51, 255};
const engine::Rgba kFigure{1, 1, 0, 1};

// A vertical capsule from (300, 50) to (300, 250) of radius 20 and a triangle (-100, 50), (-100, 250),
// (0, 250), in level units (the file is y-up).
constexpr const char* kStick = R"(<Scene>
  <Nodes>
    <NA Type="Node" X="300" Y="-50" Mass="1"/>
    <NB Type="Node" X="300" Y="-250" Mass="1"/>
    <NC Type="Node" X="-100" Y="-50" Mass="1"/>
    <ND Type="Node" X="-100" Y="-250" Mass="1"/>
    <NE Type="Node" X="0" Y="-250" Mass="1"/>
  </Nodes>
  <Edges><EA Type="Edge" End1="NA" End2="NB" Length="200"/></Edges>
  <Figures>
    <CA Type="Capsule" Edge="EA" Radius1="20" Margin1="0" Margin2="0"/>
    <TA Type="Triangle" Node1="NC" Node2="ND" Node3="NE"/>
  </Figures>
</Scene>)";

std::string OneFrameAtlas(const std::string& name) {
  return R"({"image": ")" + name + R"(.png", "size": [4, 4], "frames": [{"name": ")" + name + R"(", "rect": [0, 0, 4, 4]}]})";
}

class ScenePixels : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    for (const auto& [name, color] : {std::pair{"marker", kGreen}, std::pair{"cover", kRed}, std::pair{"behind", kBlue}}) {
      content_.WriteSheet(std::string("LevelContent/Textures/") + name, 4, 4, {{0, 0, 4, 4, color}});
      content_.WriteText(std::string("LevelContent/Textures/") + name + ".json", OneFrameAtlas(name));
    }
    content_.WriteText("Models/stick.xml", kStick);
    std::string error;
    target_ = engine::SdlOffscreenRenderer::Create({640, 360}, error);
    ASSERT_TRUE(target_) << error;
    target_->SetSpriteResolver(&sprites_);
    target_->SetClearColor({0.2f, 0.2f, 0.2f, 1});
    palette_.figure.near = kFigure;
  }

  // A sprite of `atlas` in the layer at level point (x, y), `size` level units wide, at local depth z.
  engine::Object& Sprite(engine::Object& layer, const std::string& atlas, float x, float y, float size, float z) {
    engine::Object& object = engine().CreateObject(atlas, &layer);
    object.SetLocalPosition({x, y, z});
    object.SetLocalScale({size / 4, size / 4});
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.atlas = "LevelContent/Textures/" + atlas;
    sprite.flipY = true;
    return object;
  }

  void Draw(const ModelObject* figure) {
    target_->BeginFrame();
    target_->SetView(LevelView::ViewFor(target_->Viewport()));
    DrawEngineObjects(engine(), *target_, sprites_);
    if (figure) DrawSkeleton(*figure, FigureStyle::Figure, palette_, *target_);
    target_->EndFrame();
  }

  Pixel At(int x, int y) const { return target_->PixelAt(x, y).value_or(Pixel{}); }

  testing::ScratchContent content_;
  SpriteAtlasCache cache_;
  AtlasSprites sprites_{cache_};
  Palette palette_;
  std::unique_ptr<engine::SdlOffscreenRenderer> target_;
};

TEST_F(ScenePixels, SpritesCapsuleAndMeshLandWhereTheCameraShowsThem) {
  engine::Object& layer = engine().CreateObject("[Visual Container]");
  layer.SetLocalPosition({0, 0, 10});
  // The camera at level point (100, 50), zoom 0.5; the 640 x 360 target shows 720 world units over its height,
  // so level point (x, y) lands on pixel (320 + (x - 100) / 4, 180 + (y - 50) / 4).
  testing::PlaceLayer(layer, 1.0f, {100, 50}, 0.5f);
  Sprite(layer, "marker", 100, 50, 160, -1);   // pixels 300..340 x 160..200
  Sprite(layer, "cover", 100, 50, 80, -1);     // 310..330 x 170..190: same depth, later in the tree
  Sprite(layer, "behind", 100, 50, 240, 5);    // 290..350 x 150..210: later in the tree but farther away
  std::unique_ptr<ModelObject> stick = ModelObject::Load({"stick.xml"});
  ASSERT_TRUE(stick);
  stick->SetLayer(&layer);
  stick->SetVisible(true);
  Draw(stick.get());

  EXPECT_EQ(At(320, 180), kRed) << "the later of two sprites at one depth is on top";
  EXPECT_EQ(At(305, 180), kGreen);
  EXPECT_EQ(At(335, 195), kGreen);
  EXPECT_EQ(At(320, 165), kGreen) << "the nearer sprite covers the farther one drawn after it";
  EXPECT_EQ(At(295, 180), kBlue);
  EXPECT_EQ(At(352, 180), kClear);

  const Pixel figure = testing::ToPixel(kFigure);
  EXPECT_TRUE(Near(At(370, 205), figure)) << "the capsule's band";
  EXPECT_TRUE(Near(At(370, 177), figure)) << "its round end, 3 pixels beyond the node";
  EXPECT_TRUE(Near(At(374, 205), figure)) << "4 pixels off the line, inside its radius of 5";
  EXPECT_EQ(At(377, 205), kClear);
  EXPECT_TRUE(Near(At(274, 225), figure)) << "inside the triangle";
  EXPECT_EQ(At(284, 185), kClear) << "beyond its slanted side";

  // The camera moves right by 40 level units: everything moves 10 pixels left.
  testing::PlaceLayer(layer, 1.0f, {140, 50}, 0.5f);
  Draw(stick.get());
  EXPECT_TRUE(Near(At(360, 205), figure));
  EXPECT_EQ(At(370, 205), kClear);
  EXPECT_EQ(At(310, 180), kRed);

  // Zoom 1: the same level point now lands twice as far from the middle.
  testing::PlaceLayer(layer, 1.0f, {100, 50}, 1.0f);
  Draw(stick.get());
  EXPECT_TRUE(Near(At(420, 230), figure)) << "(300, 150) at zoom 1";
  EXPECT_EQ(At(320, 180), kRed);
  EXPECT_EQ(At(290, 180), kGreen) << "the marker now spans 280..360";
}

TEST_F(ScenePixels, APictureReachingPastTheFramesEdgesShowsExactlyItsVisiblePart) {
  // Left half red, right half blue, its lower half green as painted, scaled 50 times.
  content_.WriteSheet("LevelContent/Textures/halves", 4, 4,
                      {{0, 0, 2, 2, kRed}, {2, 0, 2, 2, kBlue}, {0, 2, 4, 2, kGreen}});
  content_.WriteText("LevelContent/Textures/halves.json", OneFrameAtlas("halves"));
  engine::Object& layer = engine().CreateObject("[Visual Container]");
  testing::PlaceLayer(layer, 1.0f, {100, 50}, 0.5f);
  // Centred on pixel (40, 330), 200 pixels a side: it reaches 60 pixels past the left edge and 70 past the
  // bottom one.
  Sprite(layer, "halves", 100 + (40 - 320) * 4, 50 + (330 - 180) * 4, 800, -1);
  Draw(nullptr);

  // The scaling filters linearly between the picture's pixel centres, 50 pixels apart (the red column's
  // centre lands at x 15, the blue one's at 65, the lower red row's at y 305): look well inside each colour.
  EXPECT_EQ(At(0, 240), kRed);
  EXPECT_EQ(At(10, 240), kRed);
  EXPECT_EQ(At(70, 240), kBlue);
  EXPECT_EQ(At(138, 240), kBlue);
  EXPECT_EQ(At(142, 240), kClear) << "its right edge";
  EXPECT_EQ(At(20, 228), kClear) << "its top edge";
  EXPECT_TRUE(Near(At(10, 232), kRed));
  EXPECT_EQ(At(10, 358), kGreen) << "the green row's centre lands at y 355";
  EXPECT_EQ(At(120, 359), kGreen) << "down to the frame's bottom";
}

TEST_F(ScenePixels, ALargePictureIsScaledOnceForItsSizeAndForgottenWhenNoLongerDrawn) {
  engine::Object& layer = engine().CreateObject("[Visual Container]");
  testing::PlaceLayer(layer, 1.0f, {100, 50}, 0.5f);
  engine::Object& big = Sprite(layer, "marker", 100, 50, 800, -1);  // 200 pixels a side
  Sprite(layer, "cover", 100, 50, 40, -2);                            // 10 a side: small enough to scale each time
  for (int frame = 0; frame < 3; ++frame) Draw(nullptr);
  EXPECT_EQ(target_->ScaledCopyCount(), 1u);
  EXPECT_EQ(At(250, 180), kGreen);
  EXPECT_EQ(At(320, 180), kRed);

  big.SetLocalScale({1200.0f / 4, 1200.0f / 4});  // 300 pixels a side: a copy of its own
  Draw(nullptr);
  EXPECT_EQ(target_->ScaledCopyCount(), 2u);
  EXPECT_EQ(At(175, 180), kGreen);
  big.SetActive(false);
  for (std::uint64_t frame = 0; frame <= engine::SdlRenderer::kTextCacheFrames; ++frame) Draw(nullptr);
  EXPECT_EQ(target_->ScaledCopyCount(), 0u);
  EXPECT_EQ(At(250, 180), kClear);
}

TEST_F(ScenePixels, HiddenObjectsAndInvisibleFiguresDrawNothing) {
  engine::Object& layer = engine().CreateObject("[Visual Container]");
  testing::PlaceLayer(layer, 1.0f, {100, 50}, 0.5f);
  engine::Object& marker = Sprite(layer, "marker", 100, 50, 160, -1);
  std::unique_ptr<ModelObject> stick = ModelObject::Load({"stick.xml"});
  ASSERT_TRUE(stick);
  stick->SetLayer(&layer);  // not made visible

  marker.SetActive(false);
  Draw(stick.get());
  EXPECT_EQ(At(320, 180), kClear);
  EXPECT_EQ(At(370, 205), kClear);

  marker.SetActive(true);
  marker.GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
  Draw(stick.get());
  EXPECT_EQ(At(320, 180), kClear);

  layer.SetActive(false);
  marker.GetComponent<engine::SpriteRenderer>()->SetEnabled(true);
  Draw(nullptr);
  EXPECT_EQ(At(320, 180), kClear) << "a hidden layer hides what it holds";
}

TEST_F(ScenePixels, AnAnimatedImageBehindTheFigureStaysBehindItAndAnEffectDrawsOverIt) {
  // A level image of an animated name, 400 units a side over the capsule: two blue frames.
  content_.WriteSheet("LevelContent/Animations/stopsign", 8, 4, {{0, 0, 8, 4, kBlue}});
  content_.WriteText("LevelContent/Animations/stopsign.json", R"({"image": "stopsign.png", "size": [8, 4],
      "frames": [{"name": "stopsign_00", "rect": [0, 0, 4, 4]}, {"name": "stopsign_01", "rect": [4, 0, 4, 4]}]})");
  content_.WriteSheet("fx", 4, 4, {{0, 0, 4, 4, kRed}});
  content_.WriteText("fx.json", OneFrameAtlas("fx"));
  content_.WriteText("LevelXmls/empty.xml", "<Root><Objects/><Sets/></Root>");
  std::unique_ptr<Sets> level = Sets::Build(
      XmlUtils::OpenXMLDocFromString(R"(<Root><Sets><Objects FileName="empty.xml"/></Sets><Coins Value="0"/>
        <Music Name="m"/><Track><Object Factor="1"><Content>
          <Image ClassName="stopsign" X="300" Y="150" Width="400" Height="400"/>
        </Content></Object></Track></Root>)",
                                     true, "inline.xml"),
      "inline.xml", {});
  ASSERT_TRUE(level);
  ASSERT_EQ(level->Visuals.size(), 1u);
  engine::Object& layer = *level->Containers().at(1.0f)->Object();
  testing::PlaceLayer(layer, 1.0f, {100, 50}, 0.5f);
  std::unique_ptr<ModelObject> stick = ModelObject::Load({"stick.xml"});
  ASSERT_TRUE(stick);
  stick->SetLayer(&layer);
  stick->SetVisible(true);
  // A character effect on the capsule's upper part, 40 units a side, made at the layer's depth.
  engine::Object& spark = engine().CreateObject("spark", &layer);
  spark.SetLocalPosition({300, 100, 0});
  spark.SetLocalScale({10, 10});
  spark.AddComponent<EffectSprite>().Init("fx", 1);

  const Pixel figure = testing::ToPixel(kFigure);
  for (int tick = 0; tick < 4; ++tick) {
    SCOPED_TRACE(tick);
    Draw(stick.get());
    EXPECT_EQ(At(345, 205), kBlue) << "the image beside the capsule";
    EXPECT_TRUE(Near(At(370, 215), figure)) << "the capsule in front of the image";
    EXPECT_TRUE(Near(At(370, 193), testing::ToPixel({1, 0, 0, 1}))) << "the effect over the capsule";
    Frames(3);  // 20 frames a second: the next frame
  }
}

}  // namespace
}  // namespace freerun::render
