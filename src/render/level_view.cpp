#include "render/level_view.h"

#include "character/model/model_human.h"
#include "character/model/model_primitive.h"
#include "level/build/sets.h"
#include "level/play/level_main_controller.h"
#include "level/play/location.h"
#include "level/play/location_parts.h"
#include "render/draw_order.h"
#include "render/figure_draw.h"
#include "render/object_draw_pass.h"
#include "render/quad_draw.h"

namespace freerun::render {

LevelView::LevelView(AtlasSprites& sprites, Palette palette) : sprites_(sprites), palette_(std::move(palette)) {}

engine::ViewTransform LevelView::ViewFor(engine::ViewportSize viewport) {
  engine::ViewTransform view;
  view.center = {0.0f, 0.0f};
  view.pixelsPerUnit = viewport.height > 0 ? static_cast<float>(viewport.height) / kViewHeight : 1.0f;
  view.yUp = false;
  return view;
}

void LevelView::DrawSky(engine::Renderer& renderer) const {
  const engine::ViewportSize size = renderer.Viewport();
  renderer.SetView(engine::ViewTransform::Pixels(size));
  const std::vector<engine::Rgba>& stops = palette_.sky;
  if (stops.size() < 2) return;
  engine::MeshDraw sky;
  sky.sortOrder = kBackdropOrder;
  const auto w = static_cast<float>(size.width);
  const auto h = static_cast<float>(size.height);
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const float y = h * static_cast<float>(i) / static_cast<float>(stops.size() - 1);
    sky.vertices.push_back({{0.0f, y}, stops[i]});
    sky.vertices.push_back({{w, y}, stops[i]});
  }
  for (std::uint32_t i = 0; i + 1 < stops.size(); ++i) {
    const std::uint32_t top = 2 * i;
    sky.indices.insert(sky.indices.end(), {top, top + 1, top + 3, top, top + 3, top + 2});
  }
  renderer.FillMesh(std::move(sky));
}

void LevelView::Draw(engine::Renderer& renderer, engine::Engine& engine, const LevelMainController* level) const {
  DrawSky(renderer);
  renderer.SetView(ViewFor(renderer.Viewport()));
  if (!level || !level->IsBuilt() || level->IsCleared() || !level->Location()) return;
  const Location* location = level->Location();
  DrawQuads(location->Sets(), palette_.building, renderer);
  DrawEngineObjects(engine, renderer, sprites_);
  for (const ModelHuman* model : location->Models()) {
    if (model->ModelObject()) DrawSkeleton(*model->ModelObject(), FigureStyle::Figure, palette_, renderer);
  }
  for (Runner* runner : location->Sets().Primitives) {
    auto* prop = dynamic_cast<LocationProp*>(runner);
    const ModelPrimitive* body = prop ? prop->Primitive() : nullptr;
    if (body && body->ModelObject()) DrawSkeleton(*body->ModelObject(), FigureStyle::Prop, palette_, renderer);
  }
}

}  // namespace freerun::render
