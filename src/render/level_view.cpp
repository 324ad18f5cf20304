/*
 * Draws a level frame from back to front. The sky is painted in viewport pixels, then the view
 * switches to level units for the quads, the engine objects, the figures and the props. Draw reads
 * the level through its Location and keeps nothing between frames, so the palette and the sprite
 * atlas are the only state used. The sky needs no level, which is why it comes before the checks
 * that may end the frame early.
 */
#include "render/level_view.h"

#include "character/model/model_human.h"
#include "character/model/model_primitive.h"
#include "level/build/sets.h"
#include "level/play/level_main_controller.h"
#include "level/play/location.h"
#include "level/build/primitive_runner.h"
#include "render/draw_order.h"
#include "render/figure_draw.h"
#include "render/object_draw_pass.h"
#include "render/quad_draw.h"

namespace freerun::render {

LevelView::LevelView(AtlasSprites& sprites, Palette palette) : sprites_(sprites), palette_(std::move(palette)) {}

engine::ViewTransform LevelView::ViewFor(engine::ViewportSize viewport) {
  engine::ViewTransform view;
  view.center = {0.0f, 0.0f};
  // A viewport 1080 pixels high gives 1080 / 720 = 1.5 pixels per unit. A height of zero falls
  // back to 1, so the scale is never zero or negative.
  view.pixelsPerUnit = viewport.height > 0 ? static_cast<float>(viewport.height) / kViewHeight : 1.0f;
  view.yUp = false;
  return view;
}

void LevelView::DrawSky(engine::Renderer& renderer) const {
  const engine::ViewportSize size = renderer.Viewport();
  renderer.SetView(engine::ViewTransform::Pixels(size));
  const std::vector<engine::Rgba>& stops = palette_.sky;
  if (stops.empty() || size.height <= 0) return;
  // Bands of solid colour rather than one shaded mesh: a renderer without a GPU fills them many times faster,
  // and steps of kSkyBand pixels between neighbouring shades do not show.
  const auto w = static_cast<float>(size.width);
  const auto h = static_cast<float>(size.height);
  for (int top = 0; top < size.height; top += kSkyBand) {
    // The shade is taken at the middle of the band. The clamp matters for a last band whose middle
    // lies below the viewport.
    const float t = std::min(1.0f, (static_cast<float>(top) + kSkyBand / 2.0f) / h);
    const float at = t * static_cast<float>(stops.size() - 1);
    // With three stops, t = 0.75 gives at = 1.5, so i = 1 and u = 0.5: halfway between the second
    // and third stops.
    const std::size_t i = std::min(static_cast<std::size_t>(at), stops.size() - 1);
    const engine::Rgba& a = stops[i];
    // At t = 1, i is already the last stop, so the second index is held there too and nothing is
    // read past the end.
    const engine::Rgba& b = stops[std::min(i + 1, stops.size() - 1)];
    const float u = at - static_cast<float>(i);
    const engine::Rgba color{a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, 1.0f};
    const auto y = static_cast<float>(top);
    renderer.FillRect({{0.0f, y}, {w, std::min(h, y + kSkyBand)}, color, kBackdropOrder});
  }
}

void LevelView::Draw(engine::Renderer& renderer, engine::Engine& engine, const LevelMainController* level) const {
  DrawSky(renderer);
  // DrawSky leaves a pixel view behind. Setting the level view before the early return keeps the
  // renderer in level units even when only the sky is drawn.
  renderer.SetView(ViewFor(renderer.Viewport()));
  if (!level || !level->IsBuilt() || level->IsCleared() || !level->Location()) return;
  const Location* location = level->Location();
  DrawQuads(location->Sets(), palette_.building, renderer);
  DrawEngineObjects(engine, renderer, sprites_);
  for (const ModelHuman* model : location->Models()) {
    if (model->ModelObject()) DrawSkeleton(*model->ModelObject(), FigureStyle::Figure, palette_, renderer);
  }
  for (const PrimitiveRunner* prop : location->Sets().Primitives) {
    const ModelPrimitive* body = prop->Model();
    if (body && body->ModelObject()) DrawSkeleton(*body->ModelObject(), FigureStyle::Prop, palette_, renderer);
  }
}

}  // namespace freerun::render
