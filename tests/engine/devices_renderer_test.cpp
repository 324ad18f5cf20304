/*
 * Checks the drawing side without a display: the view arithmetic, the building of polygon meshes
 * and the headless renderer that records calls. Calls made between BeginFrame and EndFrame are
 * collected along with the view in force, and EndFrame sorts them into the last frame, which the
 * tests then read. Calls outside that pair are dropped with a warning.
 */
#include "engine/headless/headless_renderer.h"

#include <gtest/gtest.h>

#include "engine/log.h"

using namespace freerun::engine;

TEST(DevicesRenderer, WorldViewPutsItsCentreMidScreenWithYUp) {
  const ViewportSize viewport{800, 600};
  ViewTransform view;
  view.center = {100.0f, 50.0f};
  view.pixelsPerUnit = 2.0f;

  EXPECT_EQ(view.ToPixels({100.0f, 50.0f}, viewport), (Vec2{400.0f, 300.0f}));
  // Ten units right of the centre at 2 pixels per unit is 20 pixels, 400 + 20 = 420. Ten units up
  // is 20 pixels towards the top, 300 - 20 = 280, since pixel rows count downwards.
  EXPECT_EQ(view.ToPixels({110.0f, 60.0f}, viewport), (Vec2{420.0f, 280.0f}));

  // The way back undoes both the scale and the flip: 100 + 20 / 2 = 110 and 50 + 20 / 2 = 60.
  const Vec2 back = view.FromPixels({420.0f, 280.0f}, viewport);
  EXPECT_FLOAT_EQ(back.x, 110.0f);
  EXPECT_FLOAT_EQ(back.y, 60.0f);
}

TEST(DevicesRenderer, PixelViewIsTheIdentity) {
  const ViewportSize viewport{640, 480};
  const ViewTransform view = ViewTransform::Pixels(viewport);
  EXPECT_EQ(view.ToPixels({0.0f, 0.0f}, viewport), (Vec2{0.0f, 0.0f}));
  // A y of 470 stays 470. If the pixel view flipped the axis, it would come out as 10.
  EXPECT_EQ(view.ToPixels({10.0f, 470.0f}, viewport), (Vec2{10.0f, 470.0f}));
}

TEST(DevicesRenderer, ConvexPolygonBecomesATriangleFan) {
  const Rgba red{1.0f, 0.0f, 0.0f, 1.0f};
  const MeshDraw quad = ConvexPolygonMesh({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, red, 7);
  ASSERT_EQ(quad.vertices.size(), 4u);
  // Every triangle starts at vertex 0, so n corners give n - 2 triangles: four corners make 0-1-2
  // and 0-2-3. This covers the shape correctly only if it is convex.
  EXPECT_EQ(quad.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(quad.vertices[2].color, red);
  EXPECT_EQ(quad.sortOrder, 7);

  // Two points span no triangle, so the mesh comes back without vertices as well as without
  // indices.
  const MeshDraw degenerate = ConvexPolygonMesh({{0, 0}, {1, 0}}, red, 0);
  EXPECT_TRUE(degenerate.vertices.empty());
  EXPECT_TRUE(degenerate.indices.empty());
}

TEST(DevicesRenderer, FramePresentsBySortOrderKeepingSubmissionOrderWithinOne) {
  HeadlessRenderer renderer;
  SpriteDraw sprite;
  sprite.atlas = "runner";
  sprite.frame = "run_01";
  sprite.sortOrder = 5;
  RectDraw background;
  background.max = {10, 10};
  background.sortOrder = -1;
  LineDraw line;
  line.to = {5, 5};
  line.sortOrder = 5;
  TextDraw text;
  text.text = "3";

  renderer.BeginFrame();
  renderer.DrawSprite(sprite);
  renderer.FillRect(background);
  renderer.DrawLine(line);
  renderer.DrawText(text);
  EXPECT_TRUE(renderer.LastFrame().empty()) << "nothing is presented before EndFrame";
  renderer.EndFrame();

  const auto& frame = renderer.LastFrame();
  ASSERT_EQ(frame.size(), 4u);
  EXPECT_TRUE(std::holds_alternative<RectDraw>(frame[0].command));
  EXPECT_TRUE(std::holds_alternative<TextDraw>(frame[1].command));
  EXPECT_TRUE(std::holds_alternative<SpriteDraw>(frame[2].command));
  EXPECT_TRUE(std::holds_alternative<LineDraw>(frame[3].command));
  EXPECT_EQ(std::get<SpriteDraw>(frame[2].command).frame, "run_01");
  EXPECT_EQ(renderer.FramesPresented(), 1);
}

TEST(DevicesRenderer, EachCallKeepsTheViewItWasMadeUnderAndFramesStartInPixels) {
  HeadlessRenderer renderer({320, 240});
  ViewTransform world;
  world.center = {5.0f, 5.0f};
  world.pixelsPerUnit = 10.0f;

  renderer.BeginFrame();
  renderer.SetView(world);
  renderer.FillConvexPolygon({{0, 0}, {1, 0}, {0, 1}}, {}, 0);
  // Changing the view here must not touch the polygon already recorded, so each call has to store
  // the view itself and not refer to the current one.
  renderer.SetView(ViewTransform::Pixels(renderer.Viewport()));
  renderer.DrawText(TextDraw{});
  renderer.EndFrame();

  ASSERT_EQ(renderer.LastFrame().size(), 2u);
  EXPECT_EQ(renderer.LastFrame()[0].view, world);
  EXPECT_FALSE(renderer.LastFrame()[1].view.yUp);
  EXPECT_EQ(renderer.CountInLastFrame<MeshDraw>(), 1u);

  renderer.BeginFrame();
  EXPECT_EQ(renderer.View(), ViewTransform::Pixels({320, 240}));
  renderer.EndFrame();
  // A frame without calls replaces the previous one; the two old calls must not linger.
  EXPECT_TRUE(renderer.LastFrame().empty());
}

TEST(DevicesRenderer, CallsOutsideAFrameAreDroppedWithAWarning) {
  // Has to exist before the first stray call, or its warning would be missed. The line and the
  // EndFrame give one warning each, hence 2.
  LogCapture capture;
  HeadlessRenderer renderer;
  renderer.DrawLine({});
  renderer.EndFrame();
  EXPECT_EQ(capture.Warnings(), 2);
  EXPECT_EQ(renderer.FramesPresented(), 0);

  renderer.BeginFrame();
  // The stray line is gone for good and does not slip into the next frame.
  EXPECT_TRUE(renderer.PendingCalls().empty());
}
