#pragma once
// TEMPORARY: a stand-in for the level camera until the real one is wired into the running level. While the
// level has only the still headless camera, this component follows the player's centre of mass each fixed
// tick and places the parallax layers the way the level camera does: each layer opposite the camera point,
// scaled by its factor and by its zoom, so the camera point shows at the middle of the view. Once the level
// brings a camera of its own, this stands down and places nothing. Remove it with the real camera.

#include <cstdint>
#include <optional>

#include "engine/component.h"
#include "engine/math_types.h"

namespace freerun {
class LevelMainController;
class Sets;
}  // namespace freerun

namespace freerun::engine {
class Object;
}

namespace freerun::render {

// The scale of a layer of `factor` at camera zoom `zoom`: 1 / ((1 / zoom - 1) x factor + 1), rounded to 0.1
// (a half upwards); the layer of the figures (factor 1) takes the zoom itself, a layer of factor 0 none.
float LayerZoom(float factor, float zoom);

// The layer's local position becomes -(point x factor x scale) (its z kept) and its scale LayerZoom, so the
// camera point, seen through a layer of factor 1, lands at the world origin.
void PlaceLayer(engine::Object& layer, float factor, engine::Vec2 point, float zoom);
// Every layer container of the level.
void PlaceLayers(const Sets& sets, engine::Vec2 point, float zoom);

class StandInCamera : public engine::Component {
 public:
  // The share of the distance to the centre of mass closed per tick.
  static constexpr float kFollow = 0.15f;

  // The first tick and a restart of the run jump straight to the figure.
  void FixedUpdate() override;
  // One tick of following for `level` (what FixedUpdate does for the current level).
  void Follow(const LevelMainController& level);

  std::optional<engine::Vec2> Point() const { return point_; }

 private:
  std::optional<engine::Vec2> point_;
  std::uint32_t lastFrameCount_ = 0;
};

}  // namespace freerun::render
