/*
 * Turns widgets into renderer calls in window pixels. Each Draw multiplies its colour by the
 * faders' alpha, gives up if nothing would show, and maps its local rectangle through the canvas
 * transform and then the canvas scale. Pictures and sprite pieces go through one helper that
 * reduces the transform to centre, size and angle. Labels first fit their text to the rectangle in
 * pixels and keep that result for later frames.
 */
#include "ui/framework/graphic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/object.h"
#include "shell/localization/localization_manager.h"

namespace freerun::uikit {

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;

Rgba Faded(Rgba color, float alpha) {
  color.a *= alpha;
  return color;
}

// One frame over a rectangle of the widget's own space.
void DrawSpriteOver(DrawContext& context, const Affine2& toPixels, const Rect& area, const std::string& atlas,
                    const std::string& frame, Rgba tint, bool flipX = false) {
  engine::SpriteDraw sprite;
  sprite.atlas = atlas;
  sprite.frame = frame;
  sprite.center = toPixels.Apply(area.Center());
  // The renderer takes no matrix, so size and angle are read from it: (a, b) is where the x axis
  // goes and (c, d) where the y axis goes, and their lengths are the two scales. With a = 0 and b
  // = 2 the width doubles and the angle is 90 degrees.
  sprite.width = area.width * std::hypot(toPixels.a, toPixels.b);
  sprite.height = area.height * std::hypot(toPixels.c, toPixels.d);
  sprite.rotationDegrees = std::atan2(toPixels.b, toPixels.a) * kDegreesPerRadian;
  sprite.flipX = flipX;
  sprite.tint = tint;
  sprite.sortOrder = context.sortOrder;
  context.renderer.DrawSprite(std::move(sprite));
}

}  // namespace

// Never fails: an object without a RectTransform is given one here, even though the method is
// const.
RectTransform& Graphic::Transform() const {
  RectTransform* transform = GetObject().GetComponent<RectTransform>();
  if (!transform) transform = &GetObject().AddComponent<RectTransform>();
  return *transform;
}

RawImage::RawImage() {
  // The running number keeps the names apart, so one widget's picture does not replace another's
  // in the renderer.
  static int made = 0;
  name_ = "RawImage#" + std::to_string(++made);
}

Rect RawImage::PictureRect() const {
  const Rect r = Transform().LocalRect();
  if (!preserveAspect || !texture_ || texture_->width <= 0 || texture_->height <= 0) return r;
  // The smaller ratio lets both sides fit: a 400 x 100 picture in a 200 x 100 rectangle has ratios
  // 0.5 and 1, so it is drawn 200 x 50 with 25 left free above and below.
  const float scale = std::min(r.width / texture_->width, r.height / texture_->height);
  const float width = texture_->width * scale;
  const float height = texture_->height * scale;
  return {r.x + (r.width - width) / 2, r.y + (r.height - height) / 2, width, height};
}

void RawImage::Draw(DrawContext& context) const {
  const Rgba tint = Faded(color, context.alpha);
  if (!texture_ || !(tint.a > 0)) return;
  // The sprite below names this picture as its atlas, so the renderer has to receive it first.
  context.renderer.SetImage(name_, texture_);
  const Affine2 scale{context.scaleFactor, 0, 0, context.scaleFactor, 0, 0};
  DrawSpriteOver(context, scale * Transform().ToCanvas(), PictureRect(), name_, {}, tint);
}

void Image::SetSprite(std::string atlasName, std::string frameName) {
  atlas = std::move(atlasName);
  frame = std::move(frameName);
}

void Image::Draw(DrawContext& context) const {
  const Rgba tint = Faded(color, context.alpha);
  if (!(tint.a > 0)) return;
  const RectTransform& transform = Transform();
  const Rect r = transform.LocalRect();
  const Affine2 scale{context.scaleFactor, 0, 0, context.scaleFactor, 0, 0};
  const Affine2 toPixels = scale * transform.ToCanvas();
  if (atlas.empty()) {
    // Only without rotation or skew does the rectangle keep its sides parallel to the window's and
    // can be filled as two corners.
    const bool upright = toPixels.b == 0 && toPixels.c == 0;
    if (upright) {
      const Vec2 a = toPixels.Apply({r.x, r.y});
      const Vec2 b = toPixels.Apply({r.Right(), r.Bottom()});
      // A negative scale swaps the corners, so they are sorted into least and greatest.
      context.renderer.FillRect({{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}, tint,
                                 context.sortOrder});
    } else {
      // The corners go round the rectangle in order; any crossing order would not be a convex
      // outline.
      context.renderer.FillConvexPolygon({toPixels.Apply({r.x, r.y}), toPixels.Apply({r.Right(), r.y}),
                                          toPixels.Apply({r.Right(), r.Bottom()}), toPixels.Apply({r.x, r.Bottom()})},
                                         tint, context.sortOrder);
    }
    return;
  }
  if (!(sliceBorder > 0)) {
    DrawSpriteOver(context, toPixels, r, atlas, frame, tint, flipX);
    return;
  }
  // Nine pieces: the border shrinks when the rectangle is smaller than two borders.
  const float bx = std::min(sliceBorder, r.width / 2);
  // With a border of 20 and a height of 30, this is 15: the top and bottom rows meet and the
  // middle row has no height, so the loop skips it.
  const float by = std::min(sliceBorder, r.height / 2);
  const float xs[4] = {r.x, r.x + bx, r.Right() - bx, r.Right()};
  const float ys[4] = {r.y, r.y + by, r.Bottom() - by, r.Bottom()};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Rect piece{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
      if (!(piece.width > 0) || !(piece.height > 0)) continue;
      // The suffix counts row by row: row 1, column 2 is "_5".
      DrawSpriteOver(context, toPixels, piece, atlas, frame + "_" + std::to_string(row * 3 + column), tint);
    }
  }
}

void Label::SetFont(const LocalizedFont& localized) {
  if (!localized.name.empty()) font = localized.name;
}

// Fitting is repeated only when the renderer, text, font, sizes, box or wrapping differ from the
// last fit, so the warning below appears once per new fit and not every frame. A new input to
// FitText must join both this comparison and the stored key, or stale text would be shown. The
// returned reference points into the cache and its content changes with the next fit.
const FittedText& Label::Fit(engine::Renderer& renderer, int largest, int least, float boxWidth,
                             float boxHeight) const {
  const bool same = fit_.renderer == &renderer && fit_.text == text && fit_.font == font && fit_.largest == largest &&
                    fit_.least == least && fit_.boxWidth == boxWidth && fit_.boxHeight == boxHeight &&
                    fit_.wrap == wrap;
  if (same) return fit_.fitted;
  fit_ = {&renderer, text, font, largest, least, boxWidth, boxHeight, wrap,
          FitText(renderer, {text, font, largest, least, boxWidth, boxHeight, wrap})};
  if (!fit_.fitted.fits) {
    engine::Log::Warning("The text \"" + text + "\" of \"" + GetObject().Name() + "\" does not fit its " +
                         std::to_string(std::lround(boxWidth)) + " x " + std::to_string(std::lround(boxHeight)) +
                         " pixels even at " + std::to_string(fit_.fitted.size) + " pixels; it runs over them");
  }
  return fit_.fitted;
}

engine::TextDraw Label::Layout(engine::Renderer& renderer, float scaleFactor) const {
  const RectTransform& transform = Transform();
  const Rect r = transform.LocalRect();
  const Affine2 scale{scaleFactor, 0, 0, scaleFactor, 0, 0};
  const Affine2 toPixels = scale * transform.ToCanvas();
  const float pixelsPerUnit = std::hypot(toPixels.a, toPixels.b);
  const float pixelsPerUnitY = std::hypot(toPixels.c, toPixels.d);
  // Sizes are fitted in whole window pixels: font size 28 at 1.5 pixels per unit becomes 42. The
  // floor of 1 keeps a tiny scale from asking for size 0.
  const int largest = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
  // Taking the smaller of the two keeps the least size from exceeding the largest when fontSize is
  // set below minFontSize.
  const int least = static_cast<int>(std::lround(std::min(minFontSize, fontSize) * pixelsPerUnit));
  const FittedText& fitted = Fit(renderer, largest, least, r.width * pixelsPerUnit, r.height * pixelsPerUnitY);
  // The alignments choose the point of the rectangle that the text hangs from; the same alignments
  // are passed on so that the renderer places the text around that point.
  const float x = align == engine::TextAlign::Left ? r.x : align == engine::TextAlign::Center ? r.Center().x : r.Right();
  const float y = verticalAlign == engine::TextVerticalAlign::Top      ? r.y
                  : verticalAlign == engine::TextVerticalAlign::Middle ? r.Center().y
                                                                       : r.Bottom();
  engine::TextDraw draw;
  draw.text = fitted.text;
  draw.font = font;
  draw.size = static_cast<float>(fitted.size);
  draw.color = color;
  draw.position = toPixels.Apply({x, y});
  draw.align = align;
  draw.verticalAlign = verticalAlign;
  // The fit broke the lines already.
  draw.wrapWidth = 0;
  return draw;
}

void Label::Draw(DrawContext& context) const {
  const Rgba tint = Faded(color, context.alpha);
  // Returning here also spares an empty or invisible label the fitting.
  if (text.empty() || !(tint.a > 0)) return;
  engine::TextDraw draw = Layout(context.renderer, context.scaleFactor);
  // Layout fills in the label's plain colour; the faded one replaces it.
  draw.color = tint;
  draw.sortOrder = context.sortOrder;
  context.renderer.DrawText(std::move(draw));
}

}  // namespace freerun::uikit
