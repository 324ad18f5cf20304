/*
 * Moves the level's layers so that a smoothed point near the player sits at the world origin. Each
 * tick, Follow eases the stored point towards the centre of mass, and PlaceLayers then sets every
 * layer's scale and position from that point, its factor and the zoom. The point and the last
 * frame count are the only state kept between ticks.
 */
#include "render/stand_in_camera.h"

#include <cmath>

#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "level/build/sets.h"
#include "level/play/level_camera.h"
#include "level/play/level_main_controller.h"
#include "level/play/location.h"

namespace freerun::render {

float LayerZoom(float factor, float zoom) {
  // A zero, negative or NaN zoom would break the division below, so the layer stays unscaled.
  if (!(zoom > 0.0f)) return 1.0f;
  // Factor 0.5 at zoom 0.5 gives 1 / ((2 - 1) x 0.5 + 1) = 0.667, which rounds to 0.7.
  const float scale = 1.0f / ((1.0f / zoom - 1.0f) * factor + 1.0f);
  return std::floor(scale * 10.0f + 0.5f) / 10.0f;
}

void PlaceLayer(engine::Object& layer, float factor, engine::Vec2 point, float zoom) {
  // The position uses the same rounded scale as the layer; an unrounded one would shift the point
  // off the origin.
  const float scale = LayerZoom(factor, zoom);
  layer.SetLocalScale({scale, scale});
  layer.SetLocalPosition({-(point.x * factor * scale), -(point.y * factor * scale), layer.LocalPosition().z});
}

void PlaceLayers(const Sets& sets, engine::Vec2 point, float zoom) {
  for (const auto& [factor, container] : sets.Containers()) {
    if (engine::Object* layer = container->Object()) PlaceLayer(*layer, factor, point, zoom);
  }
}

void StandInCamera::FixedUpdate() {
  if (const LevelMainController* level = LevelMainController::current()) Follow(*level);
}

void StandInCamera::Follow(const LevelMainController& level) {
  // A level with a camera of its own places its layers itself.
  if (!level.IsBuilt() || level.IsCleared() || !dynamic_cast<const HeadlessLevelCamera*>(&level.Camera())) return;
  const ModelHuman* player = level.UserModel();
  const ModelNode* centre = player && player->ModelObject() ? player->ModelObject()->CenterOfMassNode() : nullptr;
  if (centre) {
    const engine::Vec2 target{static_cast<float>(centre->Start->X), static_cast<float>(centre->Start->Y)};
    // A frame count lower than the last one seen means that the run began again.
    const bool restarted = level.FrameCount() < lastFrameCount_;
    if (!point_ || restarted) {
      point_ = target;
    } else {
      // From 100 units away, one tick moves the point 15 and leaves 85, so it slows down as it
      // gets closer.
      point_->x += (target.x - point_->x) * kFollow;
      point_->y += (target.y - point_->y) * kFollow;
    }
  }
  lastFrameCount_ = level.FrameCount();
  // Without a figure the last point is still applied, so zoom changes keep working. Before the
  // first figure there is no point and the layers are left alone.
  if (point_) PlaceLayers(level.Location()->Sets(), *point_, level.Camera().CurrentZoom());
}

}  // namespace freerun::render
