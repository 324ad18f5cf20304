// The first level as the window draws it: the camera's layers, the quads, the figure, and the frame
// after the level was left.

#include <gtest/gtest.h>

#include "app/level_session.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "engine/headless/headless_renderer.h"
#include "level/build/sets.h"
#include "level/play/level_main_controller.h"
#include "level/play/location.h"
#include "level/play/level_simulation.h"
#include "level/runtime/platform_runner.h"
#include "level/runtime/trapezoid_runner.h"
#include "render/atlas_sprites.h"
#include "render/draw_order.h"
#include "render/level_view.h"
#include "render/quad_draw.h"
#include "level/runtime/location_camera.h"
#include "render_test_support.h"

namespace freerun::render {
namespace {

// Plays the game's first level on a clock moved by hand and examines what LevelView makes of it.
// SetUp starts a session with a fixed seed and one scripted key; Ticks moves the clock and runs
// frames; Street and World turn level points into world points. The headless renderer gives the
// draw calls and their sort orders, the offscreen one gives pixels. The QuadDrawing test at the
// end needs no level: it draws single quads into a layer of an engine of its own.
class FirstLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    SimulationOptions options;
    options.content = FREERUN_CONTENT_DIR;
    options.level = "DOWNTOWN_STORY_01.xml";
    options.seed = 1;
    // The first jump, so that the tutorial at the first gap lets the runner on.
    std::string error;
    // Keys that do not parse become an empty list, so the assertion below can stop the test and
    // print the parser's reason.
    options.keys = ParseSimulationKeys("150:Up", error).value_or(std::vector<SimulationKey>{});
    ASSERT_FALSE(options.keys.empty()) << error;
    auto clock = std::make_unique<engine::ManualClock>();
    // The session takes the clock over below; this pointer, taken before the move, is how Ticks
    // still reaches it, and it is good for as long as the session lives.
    clock_ = clock.get();
    session_ = LevelSession::Start(options, std::move(clock), nullptr, error);
    ASSERT_TRUE(session_) << error;
    level_ = session_->Level();
  }
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) {
      // The clock moves by one fixed step before each frame, so time passes only as the test asks.
      clock_->Advance(engine::GameTime::kFixedDeltaTime);
      session_->RunFrame();
    }
  }
  engine::Vec2 CentreOfMass() const {
    const ModelNode* com = level_->UserModel()->ModelObject()->CenterOfMassNode();
    return {static_cast<float>(com->Start->X), static_cast<float>(com->Start->Y)};
  }
  // Layers are keyed by their camera factor; the street is the one of factor 1, and at() throws if
  // the level has none.
  const engine::Object& Street() const { return *level_->Location()->Sets().Containers().at(1.0f)->Object(); }
  // Where a level point of the street layer lands in the world (the view's origin is the camera point).
  engine::Vec2 World(engine::Vec2 level) const { return Street().LocalToWorld().Apply(level); }

  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<LevelSession> session_;
  LevelMainController* level_ = nullptr;
};

TEST_F(FirstLevel, TheCameraFollowsTheRunnerAndPlacesEveryLayerByItsFactor) {
  // Well past the jump scripted at 150.
  Ticks(240);
  const engine::Vec2 centre = World(CentreOfMass());
  EXPECT_GT(CentreOfMass().x, 1000) << "the runner has run";
  // The view's origin is the camera point, so a runner in view is near (0, 0); 120 units leave
  // room for the camera's lag.
  EXPECT_LT(std::abs(centre.x), 120) << "and the camera has followed it";
  EXPECT_LT(std::abs(centre.y), 120);
  const LocationCamera& camera = level_->Camera();
  for (const ZoomContainer& container : camera.Containers()) {
    const engine::Object& layer = *container.Layer();
    const float scale = layer.LocalScale().x;
    // A layer shifts against the camera by its factor and scale: with the camera at 1000, factor
    // 0.5 and scale 0.5 the layer stands at -250. Layers with a smaller factor move less and so
    // look farther away.
    EXPECT_NEAR(layer.LocalPosition().x, -camera.X() * container.Factor * scale, 1e-2) << container.Factor;
    EXPECT_NEAR(layer.LocalPosition().y, -camera.Y() * container.Factor * scale, 1e-2) << container.Factor;
  }
  EXPECT_FLOAT_EQ(Street().LocalScale().x, 0.5f) << "the figures' layer at the level's zoom";

  level_->Reload();
  Ticks(2);
  // The reference was taken before the reload and is read after it, so Reload has to keep the same
  // camera object.
  EXPECT_FALSE(camera.FollowsItself()) << "after a reload the camera follows the runner again";
}

TEST_F(FirstLevel, AFrameIsTheSkyThenTheQuadsBehindTheRunner) {
  Ticks(30);
  SpriteAtlasCache cache;
  AtlasSprites sprites(cache);
  const LevelView view(sprites, Palette::Load());
  engine::HeadlessRenderer renderer;
  renderer.BeginFrame();
  view.Draw(renderer, session_->Engine(), level_);
  renderer.EndFrame();
  const auto& frame = renderer.LastFrame();
  ASSERT_FALSE(frame.empty());
  int sky = 0;
  int quads = 0;
  int figure = 0;
  // Quads take the depth of their layer. Anything else drawn at this order would upset the count
  // below.
  const int streetOrder = DepthOrder(Street().Position().z);
  for (const engine::DrawCall& call : frame) {
    const int order = engine::SortOrderOf(call.command);
    // The call's index in the frame comes from its address, which needs the loop to go by
    // reference over contiguous storage. The first 720 / kSkyBand calls must be the sky, for a
    // viewport 720 pixels high.
    if (&call - frame.data() < 720 / LevelView::kSkyBand) {
      EXPECT_EQ(order, kBackdropOrder) << "the sky's bands first";
      EXPECT_TRUE(std::holds_alternative<engine::RectDraw>(call.command));
      EXPECT_EQ(call.view, engine::ViewTransform::Pixels(renderer.Viewport()));
    }
    sky += order == kBackdropOrder ? 1 : 0;
    quads += order == streetOrder ? 1 : 0;
    // The order rises as z falls, so -15 gives the lower bound and -16 the upper.
    figure += order >= DepthOrder(-15) && order <= DepthOrder(-16) ? 1 : 0;
    if (order != kBackdropOrder) {
      // The sky is laid out in pixels of the viewport, everything else in the view of the level.
      EXPECT_EQ(call.view, LevelView::ViewFor(renderer.Viewport()));
    }
  }
  const Sets& sets = level_->Location()->Sets();
  // An exact count: one call for each platform and trapezoid of the level, in view or not.
  EXPECT_EQ(quads, static_cast<int>(sets.Platforms.size() + sets.Trapezoids.size()));
  EXPECT_EQ(figure, 2 + static_cast<int>(sets.Primitives.size())) << "the runner's capsules and its feet, each prop's body";
  EXPECT_EQ(sky, 720 / LevelView::kSkyBand) << "bands over the whole height";
}

TEST_F(FirstLevel, OffscreenTheRunnerIsMidFrameOverItsRoofUnderTheSky) {
  // A single tick, so that the camera is still close to the runner and the body covers the middle
  // of the frame.
  Ticks(1);
  SpriteAtlasCache cache;
  AtlasSprites sprites(cache);
  const Palette palette = Palette::Load();
  const LevelView view(sprites, palette);
  std::string error;
  const auto target = engine::SdlOffscreenRenderer::Create({1280, 720}, error);
  ASSERT_TRUE(target) << error;
  // Sprites are drawn by atlas and frame name; the resolver turns these into an image and a
  // rectangle, so it has to be set before the level is drawn.
  target->SetSpriteResolver(&sprites);
  target->BeginFrame();
  view.Draw(*target, session_->Engine(), level_);
  target->EndFrame();

  const engine::Pixel middle = *target->PixelAt(640, 360);
  // A limb of either side may cover the middle pixel, so both figure colours will do.
  EXPECT_TRUE(testing::Near(middle, testing::ToPixel(palette.figure.near), 40) ||
              testing::Near(middle, testing::ToPixel(palette.figure.far), 40))
      << "the centre of mass is inside the runner's body";
  // The roof's top is (600 - centre of mass y) level units below the middle, at half a pixel per unit.
  const int roofTop = 360 + static_cast<int>((600 - CentreOfMass().y) * 0.5f);
  // The brick facade hangs from the roof's top edge: at the roof's line (within the camera's lag) the
  // column meets the sunlit rim along the facade's top and, just under it, the dark cornice.
  const engine::Pixel kCornice{0x4E, 0x2E, 0x34, 255};
  int cornice = -1;
  // Looks 12 pixels, or 24 level units, to either side and stops at the first match. The column is
  // 100 pixels right of the middle, away from the runner.
  for (int y = roofTop - 12; y <= roofTop + 12 && cornice < 0; ++y) {
    // The bright pixel two rows higher ties the match to the rim, so that a similar dark tone
    // further down the wall is not taken for the cornice.
    if (testing::Near(*target->PixelAt(740, y), kCornice, 24) && target->PixelAt(740, y - 2)->r > 150) cornice = y;
  }
  ASSERT_GE(cornice, 0) << "no rim and cornice near the roof's line, pixel row " << roofTop;
  const engine::Pixel wall = *target->PixelAt(740, cornice);
  const engine::Pixel top = *target->PixelAt(640, 0);
  EXPECT_GT(top.r + top.g + top.b, wall.r + wall.g + wall.b) << "the level's sky is lit at the top of the frame";
}

TEST_F(FirstLevel, ALeftLevelDrawsOnlyItsSky) {
  Ticks(5);
  level_->ClearScene();
  session_->RunFrame();  // the layers (and the figure's drawing place) go at the frame's end
  SpriteAtlasCache cache;
  AtlasSprites sprites(cache);
  // The built-in colours will do, as the test looks at sort orders alone.
  const Palette palette;
  const LevelView view(sprites, palette);
  engine::HeadlessRenderer renderer;
  renderer.BeginFrame();
  view.Draw(renderer, session_->Engine(), level_);
  renderer.EndFrame();
  for (const engine::DrawCall& call : renderer.LastFrame()) EXPECT_EQ(engine::SortOrderOf(call.command), kBackdropOrder);
  // No expectation follows: the ticks pass if the frames run without the layers.
  Ticks(2);  // nor does the camera touch the layers that are gone
}

TEST(QuadDrawing, AQuadIsItsShadedWallRoofAndRimInItsLayerBehindTheLayersImages) {
  engine::Engine engine(std::make_unique<engine::ManualClock>());
  engine::Object& layer = engine.CreateObject("[Visual Container]");
  layer.SetLocalPosition({-100, 20, 10});
  layer.SetLocalScale({0.5f, 0.5f});
  BuildingPalette colors;
  engine::HeadlessRenderer renderer;
  std::vector<engine::DrawCall> frame;
  const auto draw = [&](const QuadRunner& quad) {
    renderer.BeginFrame();
    DrawQuad(quad, &layer, colors, renderer);
    renderer.EndFrame();
    frame = renderer.LastFrame();
  };
  // Back from the world to level units.
  const auto level = [](engine::Vec2 world) { return engine::Vec2{(world.x + 100) * 2, (world.y - 20) * 2}; };
  const auto has = [&](const engine::MeshDraw& mesh, engine::Vec2 point, engine::Rgba color) {
    return std::any_of(mesh.vertices.begin(), mesh.vertices.end(), [&](const engine::MeshVertex& v) {
      const engine::Vec2 p = level(v.position);
      // Positions may be off by rounding, but the colour must match exactly, so a vertex with a
      // blended shade does not count.
      return std::abs(p.x - point.x) < 1e-3f && std::abs(p.y - point.y) < 1e-3f && v.color == color;
    });
  };

  // Top from (0, 500) down to (300, 560), bottom at 1400.
  const TrapezoidRunner ramp("ramp", 2, 0, 500, 300, 900, 840, false);
  draw(ramp);
  ASSERT_EQ(frame.size(), 1u);
  // Refers into frame, which the next draw overwrites, so it may be used only up to there.
  const auto& mesh = std::get<engine::MeshDraw>(frame[0].command);
  EXPECT_EQ(mesh.sortOrder, DepthOrder(10)) << "at the layer's own depth, behind its images (z 10 - 1 and nearer)";
  EXPECT_EQ(mesh.indices.size() % 3, 0u);
  for (const engine::MeshVertex& v : mesh.vertices) {
    const engine::Vec2 p = level(v.position);
    EXPECT_GE(p.x, -1e-3f);
    EXPECT_LE(p.x, 300 + 1e-3f);
    // The top falls 60 over a width of 300, a slope of 0.2: at x 150 nothing may lie above 530.
    EXPECT_GE(p.y, 500 + p.x * 0.2f - 1e-2f) << "nothing above the slanted top";
    EXPECT_LE(p.y, 1400 + 1e-3f);
  }
  EXPECT_TRUE(has(mesh, {0, 500}, colors.wall)) << "the wall is lightest at its top";
  EXPECT_TRUE(has(mesh, {300, 1400}, colors.base)) << "and darkest at its bottom";
  EXPECT_TRUE(has(mesh, {0, 1400}, colors.base));
  // The band's depth is measured straight down from the edge, here from the lower right corner at
  // 560.
  EXPECT_TRUE(has(mesh, {300, 560 + kRoofBand}, colors.roof)) << "the roof band follows the slope";
  EXPECT_TRUE(has(mesh, {0, 500 + kRimBand}, colors.rim));

  // A platform of height 4 checks that the roof and rim bands end at its bottom, however thin it
  // is.
  PlatformRunner ledge("ledge", 0, 0, 100, 4, false);
  draw(ledge);
  const auto& thin = std::get<engine::MeshDraw>(frame[0].command);
  for (const engine::MeshVertex& v : thin.vertices) EXPECT_LE(level(v.position).y, 4 + 1e-3f) << "bands stay inside";

  ledge.SetIsEnabled(false);
  draw(ledge);
  // A disabled quad leaves no draw call at all, not an empty mesh.
  EXPECT_TRUE(frame.empty());
}

}  // namespace
}  // namespace freerun::render
