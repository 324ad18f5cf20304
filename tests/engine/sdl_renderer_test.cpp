// The SDL drawing, checked pixel by pixel in the offscreen target (no display needed).

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "engine/devices/video.h"
#include "engine/log.h"
#include "engine/sdl/sdl_devices.h"
#include "engine/sdl/sdl_offscreen_renderer.h"

namespace freerun::engine {
namespace {

// Opaque black is what a pixel shows where nothing was drawn. The checks compare all four
// channels, so the alpha of 255 matters as well.
const Pixel kClear{0, 0, 0, 255};
const Pixel kRed{255, 0, 0, 255};
const Pixel kBlue{0, 0, 255, 255};
const Pixel kGreen{0, 255, 0, 255};

// An 8 x 4 sheet: frame "split" (4 x 4, red over blue) and frame "green" (4 x 4), made for the test.
class SheetFixture : public ::testing::Test, public SpriteSourceResolver {
 protected:
  void SetUp() override {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    dir_ = std::filesystem::temp_directory_path() / ("freerun_sdl_renderer_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    const auto fill = [&](int x, int y, int w, int h, Pixel c) {
      const SDL_Rect r{x, y, w, h};
      SDL_FillRect(sheet, &r, SDL_MapRGBA(sheet->format, c.r, c.g, c.b, c.a));
    };
    fill(0, 0, 4, 2, kRed);
    fill(0, 2, 4, 2, kBlue);
    fill(4, 0, 4, 4, kGreen);
    ASSERT_EQ(IMG_SavePNG(sheet, (dir_ / "sheet.png").c_str()), 0);
    // "window": a green frame round a transparent middle.
    SDL_FillRect(sheet, nullptr, 0);
    // The whole sheet was just set to pixel value 0, so its unused right half is transparent and
    // no green from the first image is left in it.
    fill(0, 0, 4, 4, kGreen);
    const SDL_Rect middle{1, 1, 2, 2};
    // SDL_FillRect writes pixels without blending, so alpha 0 replaces the green here. What stays
    // is a ring one pixel wide round a 2 x 2 hole.
    SDL_FillRect(sheet, &middle, SDL_MapRGBA(sheet->format, 0, 0, 0, 0));
    ASSERT_EQ(IMG_SavePNG(sheet, (dir_ / "window.png").c_str()), 0);
    SDL_FreeSurface(sheet);
    std::string error;
    target_ = SdlOffscreenRenderer::Create({100, 80}, error);
    ASSERT_TRUE(target_) << error;
    // The fixture is its own resolver and hands over a plain pointer to itself, so it has to
    // outlive the target; TearDown sees to that.
    target_->SetSpriteResolver(this);
  }
  void TearDown() override {
    // The target goes before its image files and before the fixture that answers its sprite
    // questions.
    target_.reset();
    std::filesystem::remove_all(dir_);
  }

  // Answers from a fixed table and counts each question under "atlas/frame", before it knows
  // whether there is an answer. Unknown sprites are therefore counted too, which the test of
  // missing sprites relies on.
  std::optional<SpriteSource> Resolve(std::string_view atlas, std::string_view frame) override {
    ++resolved_[std::string(atlas) + "/" + std::string(frame)];
    if (atlas != "sheet") return std::nullopt;
    // An empty frame name gives the same source as "split".
    if (frame.empty() || frame == "split") return SpriteSource{dir_ / "sheet.png", 0, 0, 4, 4, 0.5f, 0.5f};
    // The same pixels as "split"; only the pivot differs, at the frame's corner instead of its
    // middle.
    if (frame == "corner") return SpriteSource{dir_ / "sheet.png", 0, 0, 4, 4, 0.0f, 0.0f};
    if (frame == "green") return SpriteSource{dir_ / "sheet.png", 4, 0, 4, 4, 0.5f, 0.5f};
    if (frame == "window") return SpriteSource{dir_ / "window.png", 0, 0, 4, 4, 0.5f, 0.5f};
    return std::nullopt;
  }

  // A pixel that cannot be read comes back as {1, 2, 3, 4}, which equals none of the four colours
  // above, so an equality check against them fails instead of passing by chance.
  Pixel At(int x, int y) const { return target_->PixelAt(x, y).value_or(Pixel{1, 2, 3, 4}); }

  std::filesystem::path dir_;
  std::unique_ptr<SdlOffscreenRenderer> target_;
  std::map<std::string, int> resolved_;
};

TEST_F(SheetFixture, PlacedSpriteCoversItsBoxUprightInBothViewDirections) {
  // The checks are the same for both directions: a sprite placed by centre and size stays upright
  // whichever way the view's y axis runs.
  for (const bool yUp : {true, false}) {
    SCOPED_TRACE(yUp ? "y-up view" : "y-down view");
    ViewTransform view;
    view.center = {10, 20};
    // 2 x 2 units at 10 pixels per unit make 20 x 20 pixels about the target's middle: x from 40
    // to 60, y from 30 to 50. The red half ends at y = 40.
    view.pixelsPerUnit = 10;
    view.yUp = yUp;
    SpriteDraw sprite;
    sprite.atlas = "sheet";
    sprite.frame = "split";
    sprite.center = {10, 20};  // the middle of the 100 x 80 target
    sprite.width = 2;
    sprite.height = 2;
    target_->BeginFrame();
    target_->SetView(view);
    target_->DrawSprite(sprite);
    target_->EndFrame();
    EXPECT_EQ(At(50, 32), kRed) << "the frame's top row is at the top of the screen";
    EXPECT_EQ(At(50, 48), kBlue);
    EXPECT_EQ(At(41, 40).a, 255);
    EXPECT_EQ(At(37, 40), kClear) << "20 x 20 pixels from (40, 30)";
    EXPECT_EQ(At(63, 40), kClear);
    EXPECT_EQ(At(50, 27), kClear);
  }
}

TEST_F(SheetFixture, TransformMapsFramePixelsFromThePivotWithSkewAndFlips) {
  // An object's world matrix: 5 view units per frame pixel, x sheared by y, at (50, 50); flipped upright for a
  // y-down view as the level flips its sprites.
  SpriteDraw sprite;
  sprite.atlas = "sheet";
  sprite.frame = "corner";  // pivot at the frame's top-left corner
  sprite.transform = Affine2{5, 0, 5, 5, 50, 50};
  sprite.flipY = true;
  ViewTransform view;
  view.yUp = false;
  // The view's centre is the middle of the 100 x 80 target, which makes view coordinates and
  // target pixels the same numbers.
  view.center = {50, 40};
  target_->BeginFrame();
  target_->SetView(view);
  target_->DrawSprite(sprite);
  target_->EndFrame();
  // Frame pixel (x, y) lands at (5x + 5y + 50, 5y + 50) in the view, which is the target's pixel there.
  EXPECT_EQ(At(53, 52), kRed) << "next to the pivot: the frame's top-left";
  // Solving the mapping backwards: y = (68 - 50) / 5 = 3.6 and x = (86 - 50 - 18) / 5 = 3.6, so
  // this is frame pixel (3, 3), in the blue half.
  EXPECT_EQ(At(86, 68), kBlue) << "the bottom row, sheared right";
  // Here y is 3.6 again, but x = (52 - 50 - 18) / 5 = -3.2, outside the frame. Without the shear
  // this point would be covered.
  EXPECT_EQ(At(52, 68), kClear) << "left of the sheared bottom row";
  EXPECT_EQ(At(48, 52), kClear) << "left of the pivot";

  sprite.flipX = true;
  target_->BeginFrame();
  target_->SetView(view);
  target_->DrawSprite(sprite);
  target_->EndFrame();
  // Mirrored through the pivot: now x runs leftwards from it.
  EXPECT_EQ(At(47, 52), kRed);
  // The same sum gives x = (50 + 2 - 53) / 5 = -0.2, just off the frame on the other side of the
  // pivot.
  EXPECT_EQ(At(53, 52), kClear);
}

TEST_F(SheetFixture, TransparentPixelsAndTintsBlendOverWhatIsBelow) {
  RectDraw blue{{0, 0}, {100, 80}, {0, 0, 1, 1}, 0};
  SpriteDraw sprite;
  sprite.atlas = "sheet";
  sprite.frame = "window";
  sprite.center = {50, 40};
  sprite.width = 40;
  sprite.height = 40;
  // No view is set in this test, and the coordinates are then the target's own pixels.
  target_->BeginFrame();
  target_->FillRect(blue);
  target_->DrawSprite(sprite);
  target_->EndFrame();
  EXPECT_EQ(At(50, 40), kBlue) << "the frame's transparent middle shows what is below";
  // The sprite spans x from 30 to 70, 10 target pixels to each frame pixel. The ring's left side
  // is 30 to 40, and the hole is 40 to 60.
  EXPECT_EQ(At(33, 40), kGreen);

  sprite.frame = "green";  // an image without transparent pixels
  // The image itself is opaque, so the tint's alpha alone has to cause the blending: 255 x 0.5 of
  // green over the remaining half of the blue. The tolerance of 3 leaves room for rounding.
  sprite.tint = {1, 1, 1, 0.5f};
  target_->BeginFrame();
  target_->FillRect(blue);
  target_->DrawSprite(sprite);
  target_->EndFrame();
  const Pixel half = At(50, 40);
  EXPECT_NEAR(half.g, 128, 3) << "half its colour";
  EXPECT_NEAR(half.b, 127, 3) << "over half the blue";

  // Back at full tint the result must be exact again, so the half alpha of the frame before may
  // not linger on the image.
  sprite.tint = {1, 1, 1, 1};
  target_->BeginFrame();
  target_->FillRect(blue);
  target_->DrawSprite(sprite);
  target_->EndFrame();
  EXPECT_EQ(At(50, 40), kGreen);
}

TEST_F(SheetFixture, LaterCallsDrawOverEarlierOnesAndSortOrderComesFirst) {
  SpriteDraw green;
  green.atlas = "sheet";
  green.frame = "green";
  green.center = {50, 40};
  green.width = 20;
  green.height = 20;
  // The red square lies wholly inside the green one (40 to 60 by 30 to 50), so the centre shows
  // which is on top while (42, 40) belongs to green alone.
  RectDraw red{{45, 35}, {55, 45}, {1, 0, 0, 1}, 0};

  target_->BeginFrame();
  target_->DrawSprite(green);
  target_->FillRect(red);
  target_->EndFrame();
  EXPECT_EQ(At(50, 40), kRed) << "the later call of one sort order is on top";
  EXPECT_EQ(At(42, 40), kGreen);

  // The calls below keep their order; only the sort order changes, so it alone must bring green to
  // the top.
  green.sortOrder = 1;
  target_->BeginFrame();
  target_->DrawSprite(green);
  target_->FillRect(red);
  target_->EndFrame();
  EXPECT_EQ(At(50, 40), kGreen) << "a higher sort order is on top whatever the call order";
}

TEST_F(SheetFixture, MeshesFillTheirTrianglesInTheirVertexColours) {
  MeshDraw mesh = ConvexPolygonMesh({{10, 10}, {90, 10}, {90, 70}, {10, 70}}, {0, 0, 1, 1}, 0);
  // One red corner among three blue ones makes the colour run across the mesh. The checks near the
  // corners use bounds because even one pixel in from a corner the colours are already slightly
  // mixed.
  mesh.vertices[0].color = {1, 0, 0, 1};
  target_->BeginFrame();
  target_->FillMesh(mesh);
  target_->EndFrame();
  EXPECT_GT(At(11, 11).r, 240) << "at the red corner";
  EXPECT_GT(At(88, 68).b, 240);
  EXPECT_LT(At(88, 68).r, 16);
  EXPECT_EQ(At(5, 5), kClear);

  // Capturing starts after the sound mesh was drawn, so the count below concerns the broken one
  // only.
  const LogCapture log;
  MeshDraw broken = mesh;
  // The mesh has four vertices, so its valid indices are 0 to 3.
  broken.indices.push_back(9);
  for (int frame = 0; frame < 2; ++frame) {
    target_->BeginFrame();
    target_->FillMesh(broken);
    target_->EndFrame();
  }
  EXPECT_EQ(At(50, 40), kClear) << "a mesh with an index past its vertices is not drawn";
  // The mesh was refused in two frames but warned about once, so a bad mesh does not fill the log
  // frame after frame.
  EXPECT_EQ(log.Count(LogLevel::Warning, "mesh"), 1);
}

TEST_F(SheetFixture, AMeshOfSolidRectanglesAndTrianglesKeepsItsOrder) {
  // A solid rectangle (filled as a rectangle) and a triangle over it, then the other way round.
  const auto rectangle = [](MeshDraw& mesh, Rgba c) {
    // Indices count from the start of the whole mesh, so each shape is offset by the vertices
    // already in it.
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vec2 p : {Vec2{20, 20}, Vec2{80, 20}, Vec2{80, 60}, Vec2{20, 60}}) mesh.vertices.push_back({p, c});
    // Two triangles sharing the diagonal from the first corner to the third. After a triangle,
    // first is 3 and the indices are 3, 4, 5, 3, 5, 6.
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  };
  const auto triangle = [](MeshDraw& mesh, Rgba c) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vec2 p : {Vec2{10, 10}, Vec2{90, 10}, Vec2{50, 70}}) mesh.vertices.push_back({p, c});
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
  };
  MeshDraw rectangleFirst;
  rectangle(rectangleFirst, {1, 0, 0, 1});
  triangle(rectangleFirst, {0, 0, 1, 1});
  MeshDraw triangleFirst;
  triangle(triangleFirst, {0, 0, 1, 1});
  rectangle(triangleFirst, {1, 0, 0, 1});

  target_->BeginFrame();
  target_->FillMesh(rectangleFirst);
  target_->EndFrame();
  // Both shapes cover this point, so it shows the one whose indices come later. Filling rectangles
  // in a separate pass from triangles would get one of the two meshes wrong.
  EXPECT_EQ(At(50, 30), kBlue);
  // At y = 55 the triangle's left edge has reached x = 10 + 40 x 45 / 60 = 40, so only the
  // rectangle covers x = 25.
  EXPECT_EQ(At(25, 55), kRed) << "outside the triangle";
  target_->BeginFrame();
  target_->FillMesh(triangleFirst);
  target_->EndFrame();
  EXPECT_EQ(At(50, 30), kRed);
  // Above the rectangle, which starts at y = 20, only the triangle is left.
  EXPECT_EQ(At(50, 15), kBlue);
}

TEST_F(SheetFixture, LinesAreBandsOfTheirWidth) {
  target_->BeginFrame();
  // A width of 6 is spread evenly about y = 40, so the band runs from 37 to 43, and it does not
  // reach past the end points in x.
  target_->DrawLine({{10, 40}, {90, 40}, 6, {0, 1, 0, 1}, 0});
  target_->EndFrame();
  EXPECT_EQ(At(50, 38), kGreen);
  EXPECT_EQ(At(50, 41), kGreen);
  EXPECT_EQ(At(50, 44), kClear);
  EXPECT_EQ(At(5, 40), kClear);
}

TEST_F(SheetFixture, AVideoPictureStretchesOverItsRectangleAndANewPictureReplacesTheOld) {
  // 2 x 1 pixels: red, then blue.
  auto picture = std::make_shared<VideoFrame>(VideoFrame{2, 1, {255, 0, 0, 255, 0, 0, 255, 255}, 1});
  const auto draw = [&](std::shared_ptr<const VideoFrame> frame) {
    target_->BeginFrame();
    target_->Draw(VideoDraw{std::move(frame), {20, 20}, {80, 60}, {1, 1, 1, 1}, 0});
    target_->EndFrame();
  };
  // The two pixels are stretched to 30 target pixels each, with their centres at x = 35 and 65.
  // The points checked lie outside that span, where smooth scaling has nothing to mix.
  draw(picture);
  EXPECT_EQ(At(30, 40), kRed);
  EXPECT_EQ(At(70, 40), kBlue);
  EXPECT_EQ(At(10, 40), kClear);
  EXPECT_EQ(At(50, 65), kClear);
  // The next picture of the clip, under a new number: uploaded in place of the old one.
  auto next = std::make_shared<VideoFrame>(VideoFrame{2, 1, {0, 255, 0, 255, 0, 255, 0, 255}, 2});
  draw(next);
  EXPECT_EQ(At(30, 40), kGreen);
  EXPECT_EQ(At(70, 40), kGreen);
  // A picture of another size, and one whose pixels fall short of its size (drawn as nothing).
  draw(std::make_shared<VideoFrame>(VideoFrame{1, 1, {255, 0, 0, 255}, 3}));
  // The right side was green and the new picture has a single pixel, so red here means that the
  // change of size was taken up too.
  EXPECT_EQ(At(70, 40), kRed);
  draw(std::make_shared<VideoFrame>(VideoFrame{4, 4, {255, 0, 0, 255}, 4}));
  // A 4 x 4 picture needs 64 bytes and this one has 4. Neither its own pixel nor the red picture
  // before it may appear.
  EXPECT_EQ(At(70, 40), kClear);
}

TEST_F(SheetFixture, UnknownSpritesAreSkippedAskedForOnceAndWarnedOnce) {
  const LogCapture log;
  SpriteDraw missing;
  missing.atlas = "nowhere";
  missing.center = {50, 40};
  missing.width = 40;
  missing.height = 40;
  // The frame name stays empty, so the resolver counts the question as "nowhere/". Three frames
  // are drawn so that repeated questions and warnings would show.
  for (int frame = 0; frame < 3; ++frame) {
    target_->BeginFrame();
    target_->DrawSprite(missing);
    target_->EndFrame();
  }
  EXPECT_EQ(At(50, 40), kClear);
  EXPECT_EQ(log.Count(LogLevel::Warning, "nowhere"), 1);
  EXPECT_EQ(resolved_["nowhere/"], 1) << "the answer is kept";
}

TEST_F(SheetFixture, TextDrawsInItsColourAndEachStringIsRenderedOnceWhileInUse) {
  TextDraw text;
  text.text = "Hello";
  text.size = 24;
  text.color = {0, 1, 0, 1};
  text.position = {10, 20};
  // Counts clearly green pixels in the area of the text. Glyph edges are smoothed and shapes
  // depend on the font, so the test asks for a minimum number and not for exact pixels.
  const auto greenPixels = [&] {
    int count = 0;
    for (int y = 20; y < 50; ++y) {
      for (int x = 10; x < 90; ++x) count += At(x, y).g > 128 && At(x, y).r < 64 ? 1 : 0;
    }
    return count;
  };
  for (int frame = 0; frame < 2; ++frame) {
    target_->BeginFrame();
    target_->DrawText(text);
    target_->EndFrame();
  }
  EXPECT_GT(greenPixels(), 40);
  EXPECT_EQ(At(5, 5), kClear);
  // Two frames drew the same string, and a single cached text served both.
  EXPECT_EQ(target_->CachedTextCount(), 1u);

  text.text = "World";
  target_->BeginFrame();
  target_->DrawText(text);
  target_->EndFrame();
  EXPECT_EQ(target_->CachedTextCount(), 2u);
  // The loop runs kTextCacheFrames + 1 frames without any text, enough for both strings to pass
  // the limit.
  for (std::uint64_t frame = 0; frame <= SdlRenderer::kTextCacheFrames; ++frame) {
    target_->BeginFrame();
    target_->EndFrame();
  }
  EXPECT_EQ(target_->CachedTextCount(), 0u) << "texts unused for long are dropped";
}

TEST_F(SheetFixture, AClipKeepsEachCallInsideItsRectangleUntilTheNextFrame) {
  target_->BeginFrame();
  // The clip belongs to the calls made while it is set. Were it applied only when the frame ends,
  // the later removal would free the red fill and the sprite as well.
  target_->SetClip(ClipRect{{20, 10}, {50, 30}});
  target_->FillRect({{0, 0}, {100, 80}, {1, 0, 0, 1}});
  SpriteDraw sprite;  // covers 10..50 x 20..60
  sprite.atlas = "sheet";
  sprite.frame = "green";
  sprite.center = {30, 40};
  sprite.width = sprite.height = 40;
  target_->DrawSprite(sprite);
  target_->SetClip(std::nullopt);
  target_->FillRect({{60, 60}, {70, 70}, {0, 0, 1, 1}});
  target_->EndFrame();
  // The clip's minimum corner is inside it, while its maximum corner (50, 30), checked below, is
  // already outside.
  EXPECT_EQ(At(20, 10), kRed);
  EXPECT_EQ(At(49, 15), kRed);
  EXPECT_EQ(At(30, 25), kGreen);
  // Inside the sprite but below the clip's lower edge at y = 30.
  EXPECT_EQ(At(30, 35), kClear);
  EXPECT_EQ(At(50, 30), kClear);
  EXPECT_EQ(At(19, 15), kClear);
  EXPECT_EQ(At(65, 65), kBlue);
  // A new frame starts unclipped.
  target_->BeginFrame();
  target_->FillRect({{0, 0}, {100, 80}, {1, 0, 0, 1}});
  target_->EndFrame();
  EXPECT_EQ(At(90, 70), kRed);
}

TEST_F(SheetFixture, WrappedTextBreaksWithinItsWidthAndAMiddleAnchorCentresTheBlock) {
  // Finds the box round the green pixels. It starts inside out, so any pixel found tightens it,
  // and an empty picture leaves bottom below top.
  const auto rowsAndColumns = [&](int& top, int& bottom, int& left, int& right) {
    top = 80, bottom = -1, left = 100, right = -1;
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 100; ++x) {
        if (At(x, y).g <= 128) continue;
        top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
      }
    }
  };
  TextDraw text;
  text.text = "ab cd ef";
  text.size = 14;
  text.color = {0, 1, 0, 1};
  text.position = {50, 40};
  text.align = TextAlign::Center;
  text.verticalAlign = TextVerticalAlign::Middle;
  target_->BeginFrame();
  target_->DrawText(text);
  target_->EndFrame();
  int top, bottom, left, right;
  rowsAndColumns(top, bottom, left, right);
  // The height of one line's ink, kept before the variables are reused for the wrapped text.
  const int oneLine = bottom - top;
  // Ink is rarely centred exactly in its line, because room for ascenders and descenders counts
  // too; hence a tolerance of a few pixels.
  EXPECT_NEAR((top + bottom) / 2.0, 40, 4);
  EXPECT_NEAR((left + right) / 2.0, 50, 3);
  text.wrapWidth = 24;
  target_->BeginFrame();
  target_->DrawText(text);
  target_->EndFrame();
  rowsAndColumns(top, bottom, left, right);
  // From the top of the first line to the bottom of the third there are two line steps plus one
  // line's ink, which is well over twice the ink of a single line.
  EXPECT_GT(bottom - top, 2 * oneLine);  // three lines
  EXPECT_LE(right - left, 24);
  EXPECT_NEAR((top + bottom) / 2.0, 40, 4);
}

TEST_F(SheetFixture, AMeasuredTextIsTheSizeItIsDrawnAt) {
  struct Sample {
    const char* font;
    int size;
    const char* text;
  };
  // Latin and Cyrillic, one line and several, in both the game's cuts and at sizes small and large.
  const Sample samples[] = {{"DejaVuSans-Bold", 26, "Hunter"},
                            {"DejaVuSans-Bold", 10, "Geschichte\nJäger"},
                            {"DejaVuSansCondensed-Bold", 10, "Охотник gy"},
                            {"DejaVuSansCondensed-Bold", 41, "Кувырок в\nпрыжке\nй"},
                            {"", 17, "a\n\nb"}};
  for (const Sample& sample : samples) {
    TextDraw text;
    text.text = sample.text;
    text.font = sample.font;
    text.size = static_cast<float>(sample.size);
    text.position = {50, 40};
    text.align = TextAlign::Center;
    text.verticalAlign = TextVerticalAlign::Middle;
    target_->BeginFrame();
    target_->DrawText(text);
    target_->EndFrame();
    // Exactly one text must be recorded, since the next line takes the first entry without
    // looking.
    ASSERT_EQ(target_->LastFrameTexts().size(), 1u);
    const SdlRenderer::DrawnText& drawn = target_->LastFrameTexts()[0];
    const TextExtent measured = target_->MeasureBlock(sample.font, sample.size, sample.text);
    EXPECT_EQ(drawn.text, sample.text);
    EXPECT_FLOAT_EQ(drawn.max.x - drawn.min.x, measured.width) << sample.text;
    EXPECT_FLOAT_EQ(drawn.max.y - drawn.min.y, measured.height) << sample.text;
    // Centre and middle alignment put the middle of the drawn box on the position, whatever the
    // size of the text.
    EXPECT_FLOAT_EQ((drawn.min.x + drawn.max.x) / 2, 50) << sample.text;
    EXPECT_FLOAT_EQ((drawn.min.y + drawn.max.y) / 2, 40) << sample.text;
  }
  // A font it does not have is estimated.
  EXPECT_GT(target_->MeasureLine("NoSuchFont", 20, "abc").width, 0);
}

TEST_F(SheetFixture, SavedPngHoldsTheLastFrame) {
  target_->BeginFrame();
  target_->FillRect({{0, 0}, {50, 80}, {0, 0, 1, 1}, 0});
  target_->EndFrame();
  std::string error;
  const std::filesystem::path file = dir_ / "frame.png";
  ASSERT_TRUE(target_->SavePng(file, error)) << error;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_TRUE(loaded);
  // The loader picks the surface format from the file, while the byte offsets below need four
  // bytes per pixel in the order R, G, B, A.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_EQ(rgba->w, 100);
  EXPECT_EQ(rgba->h, 80);
  const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
  EXPECT_EQ(pixels[2], 255) << "blue at the top-left";
  // The blue byte of pixel (70, 10). Rows are stepped by pitch, because SDL may pad them beyond
  // width x 4 bytes.
  EXPECT_EQ(pixels[rgba->pitch * 10 + 70 * 4 + 2], 0) << "clear on the right";
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);

  // Saving into a folder that does not exist fails with false and an error that names the file.
  EXPECT_FALSE(target_->SavePng(dir_ / "no" / "such" / "folder.png", error));
  EXPECT_NE(error.find("folder.png"), std::string::npos);
}

TEST(SdlOffscreenRenderer, RefusesSizesItCannotHold) {
  // One size with no width, one with a negative height and one too wide; each must give no target
  // and a reason.
  for (const ViewportSize size : {ViewportSize{0, 10}, ViewportSize{10, -1}, ViewportSize{20000, 10}}) {
    std::string error;
    EXPECT_FALSE(SdlOffscreenRenderer::Create(size, error));
    EXPECT_NE(error.find("out of range"), std::string::npos);
  }
}

TEST(SdlLocale, FormatsLanguageAndCountryCodes) {
  struct Case {
    const char* language;
    const char* country;
    const char* expected;
  };
  // The language comes out in lower case and the country in upper case. A missing country leaves
  // the language alone, while a missing or empty language gives an empty result even with a
  // country.
  for (const Case& c : {Case{"en", nullptr, "en"}, Case{"DE", "de", "de-DE"}, Case{"zh", "TW", "zh-TW"},
                        Case{"", "US", ""}, Case{nullptr, nullptr, ""}}) {
    EXPECT_EQ(SdlLocale::Format(c.language, c.country), c.expected);
  }
}

TEST(SdlStorage, AGivenFolderIsMadeAndUsed) {
  // Neither the outer folder nor "data" inside it exists yet, so both levels have to be made.
  // Removing the parent at the end clears both.
  const auto folder = std::filesystem::temp_directory_path() / ("freerun_sdl_storage_" + std::to_string(::getpid())) / "data";
  const SdlStorage storage(folder);
  EXPECT_EQ(storage.DataFolder(), folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  std::filesystem::remove_all(folder.parent_path());
}

// The system's folder under a data home where nothing can be made (/proc, even for root): none, and the
// system's reason names the folder it could not make.
TEST(SdlStorage, WithoutTheSystemsFolderSaysWhyNamingIt) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // A copy is needed because the setenv below may invalidate the string that getenv pointed to.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", "/proc/freerun-no-data-home", 1);
  const SdlStorage storage;
  // The variable is restored right after the storage is built, for the tests that follow in this
  // process. One that was unset is unset again and not left empty, which is a different state.
  if (old) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_TRUE(storage.DataFolder().empty());
  EXPECT_NE(storage.WhyNoFolder().find("/proc/freerun-no-data-home"), std::string::npos) << storage.WhyNoFolder();
  EXPECT_TRUE(SdlStorage(std::filesystem::temp_directory_path()).WhyNoFolder().empty());
}

}  // namespace
}  // namespace freerun::engine
