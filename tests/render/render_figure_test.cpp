// The figures as capsules and meshes, read from their skeletons.

#include <gtest/gtest.h>

#include <cmath>

#include "character/model/model_line.h"
#include "character/model/model_object.h"
#include "engine/headless/headless_renderer.h"
#include "render/draw_order.h"
#include "render/figure_draw.h"
#include "render/object_draw_pass.h"
#include "render_test_support.h"

namespace freerun::render {
namespace {

// Checks how a skeleton becomes meshes, from the smallest step up: the span a line's margins
// leave, the outline of one capsule, then whole bodies drawn by DrawSkeleton. The first two work
// on plain values. The FigureDrawing tests load the game's model files, give the body a layer and
// make it visible, and read back the meshes of one headless frame. The fixture's palette has a
// different colour for the near side, the far side, the scarf and props, so that parts can be told
// apart by counting vertices of a colour.
float Distance(engine::Vec2 a, engine::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(CapsuleSpan, MarginsPullEachEndInByTheirShareOfTheLine) {
  struct Case {
    double margin1, margin2;
    engine::Vec2 begin, end;
  };
  ModelNode start(Vector3d(0, 0, 0));
  ModelNode end(Vector3d(100, 50, 0));
  ModelLine line(start, end);
  // Margins are shares of the line's length: 0.1 of (100, 50) is (10, 5), which moves the begin to
  // (10, 5) and the end to (90, 45). In the last case the second margin is 0 and the end stays
  // put.
  for (const Case& c : {Case{0, 0, {0, 0}, {100, 50}}, Case{0.1, 0.1, {10, 5}, {90, 45}},
                        Case{0.25, 0, {25, 12.5f}, {100, 50}}}) {
    // One line serves for all the cases, so SpanOf has to read the margins afresh at each call.
    line.Margin1 = c.margin1;
    line.Margin2 = c.margin2;
    const CapsuleSpan span = SpanOf(line);
    EXPECT_NEAR(span.begin.x, c.begin.x, 1e-4);
    EXPECT_NEAR(span.begin.y, c.begin.y, 1e-4);
    EXPECT_NEAR(span.end.x, c.end.x, 1e-4);
    EXPECT_NEAR(span.end.y, c.end.y, 1e-4);
  }
}

TEST(CapsuleOutline, IsTheHullOfTwoDiscsMappedToTheWorld) {
  struct Case {
    CapsuleSpan span;
    float radius;
  };
  const engine::Affine2 toWorld = engine::Affine2::FromTRS({10, 20}, 0, {0.5f, 0.5f});
  // An upright capsule, one of no length, which is a plain disc, and a slanted one of length 100.
  for (const Case& c : {Case{{{0, 0}, {0, 100}}, 10}, Case{{{5, 5}, {5, 5}}, 4}, Case{{{0, 0}, {60, -80}}, 7}}) {
    engine::MeshDraw mesh;
    AppendCapsule(c.span, c.radius, toWorld, {1, 0, 0, 1}, mesh);
    // Each end contributes kCapsuleEndSegments + 1 points, even where both ends coincide.
    ASSERT_EQ(mesh.vertices.size(), 2u * (kCapsuleEndSegments + 1));
    // A fan over n outline points has n - 2 triangles of three indices.
    EXPECT_EQ(mesh.indices.size(), 3u * (mesh.vertices.size() - 2)) << "one fan over the outline";
    const engine::Vec2 b = toWorld.Apply(c.span.begin);
    const engine::Vec2 e = toWorld.Apply(c.span.end);
    float farthest = 0;
    for (const engine::MeshVertex& v : mesh.vertices) {
      // Every outline point is a radius from the nearer disc centre (halved by the world's scale).
      const float d = std::min(Distance(v.position, b), Distance(v.position, e));
      EXPECT_NEAR(d, c.radius * 0.5f, 1e-3f);
      farthest = std::max(farthest, Distance(v.position, b));
    }
    // For the first case the ends map to (10, 20) and (10, 70) and the radius to 5, so the
    // farthest point is 55 away. The tip has to be a vertex itself for this to hold so closely.
    EXPECT_NEAR(farthest, Distance(b, e) + c.radius * 0.5f, 1e-3f) << "the far end's tip";
  }
  engine::MeshDraw none;
  AppendCapsule({{0, 0}, {0, 10}}, 0, toWorld, {}, none);
  EXPECT_TRUE(none.vertices.empty()) << "a capsule of no radius draws nothing";
}

class FigureDrawing : public engine::testing::EngineTest {
 protected:
  FigureDrawing() {
    palette_.figure.near = {1, 1, 1, 1};
    palette_.figure.far = {0.5f, 0.5f, 0.5f, 1};
    palette_.figure.files["GEAR_SCARF.xml"] = {1, 0, 0, 1};
    palette_.prop = {0, 0, 1, 1};
  }

  std::vector<engine::MeshDraw> Draw(const ModelObject& body, FigureStyle style = FigureStyle::Figure) {
    renderer_.BeginFrame();
    DrawSkeleton(body, style, palette_, renderer_);
    renderer_.EndFrame();
    std::vector<engine::MeshDraw> meshes;
    // Anything but a mesh makes std::get throw and the test fail.
    for (const engine::DrawCall& call : renderer_.LastFrame()) meshes.push_back(std::get<engine::MeshDraw>(call.command));
    return meshes;
  }
  static int CountColor(const engine::MeshDraw& mesh, engine::Rgba color) {
    int count = 0;
    // Colours are compared exactly, so a vertex with a shaded or blended colour would not be
    // counted.
    for (const engine::MeshVertex& v : mesh.vertices) count += v.color == color ? 1 : 0;
    return count;
  }

  std::unique_ptr<ModelObject> Load(const std::vector<std::string>& files) {
    ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
    std::unique_ptr<ModelObject> body = ModelObject::Load(files);
    // The root is put back before the result is looked at, so a failed load does not leave it
    // changed; the caller then gets null and has to check it.
    ResourceManager::SetRoot(saved_);
    if (body) {
      // A body needs both a layer and visibility to be drawn, as the last test shows. The layer
      // belongs to the engine, and the body is given a pointer to it.
      body->SetLayer(&layer_);
      body->SetVisible(true);
    }
    return body;
  }

  std::filesystem::path saved_ = ResourceManager::Root();
  engine::Object& layer_ = engine().CreateObject("[Visual Container]");
  Palette palette_;
  engine::HeadlessRenderer renderer_;
};

// The vertices one capsule adds to a mesh. Dividing by it turns vertex counts into capsule counts.
constexpr int kCapsuleVertices = 2 * (kCapsuleEndSegments + 1);

TEST_F(FigureDrawing, TheRunnerIsItsCapsulesFarSideFirstThenItsFeetInFront) {
  const std::unique_ptr<ModelObject> body = Load({"0.xml", "1.xml", "GEAR_SCARF.xml"});
  ASSERT_TRUE(body);
  const std::vector<engine::MeshDraw> meshes = Draw(*body);
  ASSERT_EQ(meshes.size(), 2u);
  const engine::MeshDraw& capsules = meshes[0];
  const engine::MeshDraw& feet = meshes[1];
  EXPECT_EQ(capsules.sortOrder, DepthOrder(kFigureDepth));
  EXPECT_GT(feet.sortOrder, capsules.sortOrder) << "the triangles are in front of the capsules";
  EXPECT_LT(feet.sortOrder, EffectOrder()) << "and the effects in front of both";

  // 2 torso + 12 limb and head capsules + 3 of the scarf; 5 of the limbs are of the far side (_2).
  EXPECT_EQ(capsules.vertices.size(), 17u * kCapsuleVertices);
  EXPECT_EQ(CountColor(capsules, palette_.figure.far), 5 * kCapsuleVertices);
  EXPECT_EQ(CountColor(capsules, {1, 0, 0, 1}), 3 * kCapsuleVertices) << "the scarf in its gear colour";
  // Both sides share one mesh and one sort order, so the far limbs lie behind the near ones only
  // by coming earlier in it.
  for (int i = 0; i < 5 * kCapsuleVertices; ++i) {
    ASSERT_EQ(capsules.vertices[i].color, palette_.figure.far) << "the far side comes first, vertex " << i;
  }
  // Two triangles that share no vertices.
  ASSERT_EQ(feet.vertices.size(), 6u);
  EXPECT_EQ(CountColor(feet, palette_.figure.far), 3) << "one foot on each side";

  // The first far capsule (the left thigh) spans its line from the pivot to the knee.
  const ModelLine* thigh = body->Renders()[1]->GetCapsule("EThigh_2");
  ASSERT_TRUE(thigh);
  const engine::Vec2 pivot{static_cast<float>(thigh->Start->Start->X), static_cast<float>(thigh->Start->Start->Y)};
  float nearest = 1e9f;
  for (int i = 0; i < kCapsuleVertices; ++i) nearest = std::min(nearest, Distance(capsules.vertices[i].position, pivot));
  // Nothing has moved or scaled the layer, so world and model units agree. The closest outline
  // point is one Stroke from the pivot, which shows that Stroke is used as the radius and that the
  // capsule starts at the pivot itself.
  EXPECT_NEAR(nearest, thigh->Stroke, 1e-3);
}

TEST_F(FigureDrawing, DrawingFollowsTheLayerAndTheNodesEachFrame) {
  const std::unique_ptr<ModelObject> body = Load({"0.xml", "1.xml"});
  ASSERT_TRUE(body);
  // Mesh 1 holds the feet. Taken with the layer untouched, this is the vertex's place in the
  // model, from which the moved one is worked out.
  const engine::Vec2 before = Draw(*body)[1].vertices[0].position;
  layer_.SetLocalPosition({100, -50, 10});
  layer_.SetLocalScale({0.5f, 0.5f});
  const engine::Vec2 moved = Draw(*body)[1].vertices[0].position;
  EXPECT_NEAR(moved.x, 100 + before.x * 0.5f, 1e-3);
  EXPECT_NEAR(moved.y, -50 + before.y * 0.5f, 1e-3);

  body->Position(Vector3d(1000, 0, 0), "NPivot");
  const engine::Vec2 ran = Draw(*body)[1].vertices[0].position;
  // At half scale 1000 units are 500 in the world; asking for 400 leaves room to spare.
  EXPECT_GT(ran.x, moved.x + 400) << "the body moved 1000 units in the layer";
}

TEST_F(FigureDrawing, LinesWithoutFiguresDrawOnlyTheirTrianglesAndPropsTakeTheirColour) {
  const std::unique_ptr<ModelObject> box = Load({"PROP_BOX.xml"});
  ASSERT_TRUE(box);
  const std::vector<engine::MeshDraw> meshes = Draw(*box, FigureStyle::Prop);
  // A body without capsules must not leave an empty capsule mesh in the frame either.
  ASSERT_EQ(meshes.size(), 1u) << "edges are not drawn: only the two triangles";
  EXPECT_EQ(meshes[0].vertices.size(), 6u);
  // The prop style paints the whole body in one colour, with no near or far side.
  EXPECT_EQ(CountColor(meshes[0], palette_.prop), 6);
}

TEST_F(FigureDrawing, InvisibleOrLayerlessBodiesAndDisabledFilesDrawNothing) {
  const std::unique_ptr<ModelObject> body = Load({"0.xml", "1.xml"});
  ASSERT_TRUE(body);
  body->SetVisible(false);
  EXPECT_TRUE(Draw(*body).empty());
  // Visibility and then the layer are put back before the next condition is tried, so each one is
  // shown to stop the drawing by itself.
  body->SetVisible(true);
  body->SetLayer(nullptr);
  EXPECT_TRUE(Draw(*body).empty());
  body->SetLayer(&layer_);
  for (const auto& render : body->Renders()) render->IsEnabled = false;
  EXPECT_TRUE(Draw(*body).empty());
}

}  // namespace
}  // namespace freerun::render
