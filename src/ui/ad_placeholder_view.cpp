/*
 * Paints a full-window panel for the placeholder that the board currently shows. The board
 * overload asks for the current showing and passes it to the other overload, which does the
 * drawing in window pixels. Layers are kept apart by sort order: backdrop lowest, then texts and
 * bar track, then the filled part.
 */
#include "ui/ad_placeholder_view.h"

#include <algorithm>
#include <string>

#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

constexpr engine::Rgba kBackdrop{0.05f, 0.04f, 0.1f, 1};
constexpr engine::Rgba kTrack{0.2f, 0.16f, 0.3f, 1};
constexpr float kBarWidth = 0.6f;  ///< of the window's width
constexpr float kBarHeight = 16;   ///< pixels

// `at` is the middle of the text both ways, so callers give centre points, not corners.
engine::TextDraw Line(std::string text, float size, engine::Rgba color, engine::Vec2 at, int sortOrder) {
  engine::TextDraw line;
  line.text = std::move(text);
  line.size = size;
  line.color = color;
  line.position = at;
  line.align = engine::TextAlign::Center;
  line.verticalAlign = engine::TextVerticalAlign::Middle;
  line.sortOrder = sortOrder;
  return line;
}

}  // namespace

bool DrawAdPlaceholder(engine::Renderer& renderer, const AdPlaceholderBoard& board) {
  // Asked once, so the test and the drawing use the same showing.
  const std::optional<AdPlaceholderBoard::Showing> showing = board.Current();
  if (!showing) return false;
  DrawAdPlaceholder(renderer, *showing);
  return true;
}

void DrawAdPlaceholder(engine::Renderer& renderer, const AdPlaceholderBoard::Showing& showing) {
  const engine::ViewportSize size = renderer.Viewport();
  const float width = static_cast<float>(size.width);
  const float height = static_cast<float>(size.height);
  renderer.SetView(engine::ViewTransform::Pixels(size));
  const int order = kAdPlaceholderSortOrder;
  renderer.FillRect({{0, 0}, {width, height}, kBackdrop, order});
  // Every kind other than RewardedVideo is labelled as an interstitial.
  const char* kind = showing.ad.kind == AdPlaceholderKind::RewardedVideo ? "Rewarded video" : "Interstitial";
  renderer.DrawText(Line(kind, height / 12, art::kTitle, {width / 2, height * 0.4f}, order + 1));
  renderer.DrawText(Line("Ad placeholder: " + showing.ad.placement, height / 28, art::kCream,
                         {width / 2, height * 0.5f}, order + 1));
  // Centres the bar: a window 1000 wide gives a bar of 600 starting at 200.
  const float left = width * (1 - kBarWidth) / 2;
  const float top = height * 0.62f;
  renderer.FillRect({{left, top}, {left + width * kBarWidth, top + kBarHeight}, kTrack, order + 1});
  // The clamp keeps the fill inside the track. At progress 0.25 in that window it is 150 wide and
  // ends at 350.
  const float filled = width * kBarWidth * static_cast<float>(std::clamp(showing.progress, 0.0, 1.0));
  renderer.FillRect({{left, top}, {left + filled, top + kBarHeight}, art::kWarm, order + 2});
}

}  // namespace freerun::ui
