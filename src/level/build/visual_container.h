#pragma once
// The layer container of one parallax factor: an engine object that every object of that factor hangs
// under, so the camera can move each layer at its own rate.

#include <vector>

#include "engine/object.h"
#include "engine/ref.h"

namespace freerun {

class VisualRunner;

class VisualContainer {
 public:
  // Makes the engine object "[Visual Container]" at (0, 0, z) in the current scene.
  VisualContainer(float factor, float z);
  // Destroys the engine object and with it every runner object of the layer.
  ~VisualContainer();
  VisualContainer(const VisualContainer&) = delete;
  VisualContainer& operator=(const VisualContainer&) = delete;

  // Nothing once the engine object has been destroyed.
  engine::Object* Object() const { return object_.Get(); }
  float Factor() const { return factor_; }

  // Lists an image that stays (a vanishing one is not listed). The level lists none.
  void Add(VisualRunner& image);
  // The union of the listed images' rectangles; all 0 with none listed.
  void Bounds(float& minX, float& maxX, float& minY, float& maxY) const;
  const std::vector<VisualRunner*>& RenderVisual() const { return renderVisual_; }

 private:
  engine::Ref<engine::Object> object_;
  float factor_;
  std::vector<VisualRunner*> renderVisual_;
};

}  // namespace freerun
