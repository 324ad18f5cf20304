#pragma once
// The drawing device. Callers submit draw calls between BeginFrame and EndFrame in world (or pixel)
// coordinates of the current view; the back end presents them ordered by sort order, submission order
// breaking ties, so a figure can be drawn before its background and still appear on top of it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/devices/image.h"
#include "engine/math_types.h"

namespace freerun::engine {

// A colour with straight (not premultiplied) alpha, each channel 0..1.
struct Rgba {
  float r = 1.0f;
  float g = 1.0f;
  float b = 1.0f;
  float a = 1.0f;

  friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The drawable area in pixels.
struct ViewportSize {
  int width = 0;
  int height = 0;

  friend bool operator==(const ViewportSize&, const ViewportSize&) = default;
};

// Maps view coordinates to window pixels: `center` lands in the middle of the viewport, one unit is
// `pixelsPerUnit` pixels, and with `yUp` the view's Y grows upwards (the level) while pixels grow
// downwards. The interface draws in plain pixels (see Pixels).
struct ViewTransform {
  Vec2 center;              ///< view point shown at the middle of the viewport
  float pixelsPerUnit = 1.0f;  ///< zoom; must be above 0
  bool yUp = true;             ///< true for world views, false for pixel views

  // The identity view for a viewport: pixel (0, 0) at the top left.
  static ViewTransform Pixels(ViewportSize viewport);

  Vec2 ToPixels(Vec2 point, ViewportSize viewport) const;
  Vec2 FromPixels(Vec2 pixel, ViewportSize viewport) const;

  friend bool operator==(const ViewTransform&, const ViewTransform&) = default;
};

// One frame of a sprite atlas placed in the view, in one of two ways:
// - without `transform`: the frame's centre at `center`, `width` x `height` view units, turned by
//   `rotationDegrees`, upright in the view whichever way its Y points;
// - with `transform`: the affine map from the frame's own space to the view (one unit per frame pixel, the
//   frame's pivot at the origin, Y up, as an engine object's sprite sits in its object), so an object's world
//   matrix with scale, rotation and skew places the frame; center, size and rotation are then not used.
// The flips mirror the frame about its own axes (through the pivot) before either placement.
struct SpriteDraw {
  std::string atlas;             ///< texture or atlas resource name
  std::string frame;             ///< frame within the atlas; empty for its first frame
  Vec2 center;                ///< where the frame's centre goes, view units
  float width = 1.0f;            ///< view units
  float height = 1.0f;           ///< view units
  float rotationDegrees = 0.0f;  ///< counter-clockwise in a Y-up view
  std::optional<Affine2> transform;
  bool flipX = false;
  bool flipY = false;
  Rgba tint;
  int sortOrder = 0;
};

struct RectDraw {
  Vec2 min;   ///< lower-left corner in a Y-up view (top-left in pixels)
  Vec2 max;
  Rgba color;
  int sortOrder = 0;
};

struct LineDraw {
  Vec2 from;
  Vec2 to;
  float width = 1.0f;  ///< view units
  Rgba color;
  int sortOrder = 0;
};

struct MeshVertex {
  Vec2 position;
  Rgba color;
};

// Triangles over shared, individually coloured vertices; every three indices make one triangle.
struct MeshDraw {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  int sortOrder = 0;
};

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextDraw {
  std::string text;     ///< UTF-8
  std::string font;     ///< font resource name
  float size = 16.0f;   ///< pixels
  Rgba color;
  Vec2 position;     ///< anchor of the text block, placed by `align` and `verticalAlign`
  TextAlign align = TextAlign::Left;  ///< also how wrapped lines line up with each other
  TextVerticalAlign verticalAlign = TextVerticalAlign::Top;  ///< `position` at the block's top, middle or bottom
  float wrapWidth = 0.0f;  ///< pixels; lines break between words to fit; 0: only at line breaks
  int sortOrder = 0;
};

// The size in pixels one line of text takes when it is drawn.
struct TextExtent {
  float width = 0;
  float height = 0;
};

struct VideoFrame;

// A video's current picture stretched over an upright rectangle (top-left `min`, bottom-right `max` in a
// pixel view); the back end keeps one streaming texture for it and uploads a picture once.
struct VideoDraw {
  std::shared_ptr<const VideoFrame> frame;
  Vec2 min;
  Vec2 max;
  Rgba tint;
  int sortOrder = 0;
};

using DrawCommand = std::variant<SpriteDraw, RectDraw, LineDraw, MeshDraw, TextDraw, VideoDraw>;

// An axis-aligned rectangle of window pixels outside which a call draws nothing.
struct ClipRect {
  Vec2 min;  ///< top-left pixel corner
  Vec2 max;  ///< bottom-right pixel corner
  friend bool operator==(const ClipRect&, const ClipRect&) = default;
};

// A submitted call with the view and the clip it was made under.
struct DrawCall {
  DrawCommand command;
  ViewTransform view;
  std::optional<ClipRect> clip;
};

int SortOrderOf(const DrawCommand& command);

// Puts one frame's calls in presentation order: ascending sort order, submission order within one.
// Both back ends present through this so they layer identically.
void SortForPresentation(std::vector<DrawCall>& calls);

// A filled convex polygon as a triangle fan over its outline, either winding; fewer than three points
// give an empty mesh, which draws nothing.
MeshDraw ConvexPolygonMesh(const std::vector<Vec2>& outline, Rgba color, int sortOrder);

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void BeginFrame() = 0;
  // Presents the calls made since BeginFrame.
  virtual void EndFrame() = 0;

  virtual ViewportSize Viewport() const = 0;

  // Applies to the calls that follow, until the next SetView; every frame starts with the pixel view.
  virtual void SetView(const ViewTransform& view) = 0;
  virtual const ViewTransform& View() const = 0;

  virtual void Draw(DrawCommand command) = 0;

  // Applies to the calls that follow, like SetView; every frame starts without a clip.
  void SetClip(std::optional<ClipRect> clip) { clip_ = clip; }
  const std::optional<ClipRect>& Clip() const { return clip_; }

  void DrawSprite(SpriteDraw sprite) { Draw(std::move(sprite)); }
  void FillRect(RectDraw rect) { Draw(rect); }
  void DrawLine(LineDraw line) { Draw(line); }
  void FillMesh(MeshDraw mesh) { Draw(std::move(mesh)); }
  void FillConvexPolygon(const std::vector<Vec2>& outline, Rgba color, int sortOrder) {
    Draw(ConvexPolygonMesh(outline, color, sortOrder));
  }
  void DrawText(TextDraw text) { Draw(std::move(text)); }

  // How this renderer sets text, for a layout that must know before it draws: the extent of one line (no
  // line breaks) in `font` at a whole `pixelSize`, and the distance from one line's top to the next's. A
  // block of n lines is as wide as its widest line and max(tallest line, skip) + (n - 1) * skip tall. The
  // base estimates from the size alone, for a back end that has no fonts (and draws no glyphs).
  virtual TextExtent MeasureLine(const std::string& font, int pixelSize, std::string_view line);
  virtual float LineSkip(const std::string& font, int pixelSize);
  TextExtent MeasureBlock(const std::string& font, int pixelSize, std::string_view text);

  // Makes a picture made at run time drawable as the sprite atlas `name` (one frame: the whole picture),
  // replacing the picture the name had; a null image forgets it. The renderer keeps the image it is given.
  virtual void SetImage(const std::string& name, std::shared_ptr<const PixelImage> image) = 0;

 protected:
  std::optional<ClipRect> clip_;
};

}  // namespace freerun::engine
