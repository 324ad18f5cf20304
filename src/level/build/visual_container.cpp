/*
 * Holds one engine object per parallax layer while the container lives, and measures the images
 * listed with it. The list holds bare pointers, so a listed image must still exist when Bounds
 * runs.
 */
#include "level/build/visual_container.h"

#include <algorithm>

#include "engine/engine.h"
#include "level/build/visual_runner.h"

namespace freerun {

VisualContainer::VisualContainer(float factor, float z) : factor_(factor) {
  engine::Object& object = engine::Engine::Current().CreateObject("[Visual Container]");
  object.SetLocalPosition({0, 0, z});
  object_ = object;
}

VisualContainer::~VisualContainer() {
  // The object may already be gone, for example when the level's scene was cleared first.
  if (engine::Object* object = object_.Get()) object->DestroyImmediate();
}

void VisualContainer::Add(VisualRunner& image) {
  if (!image.IsVanishing()) renderVisual_.push_back(&image);
}

void VisualContainer::Bounds(float& minX, float& maxX, float& minY, float& maxY) const {
  minX = maxX = minY = maxY = 0;
  for (std::size_t i = 0; i < renderVisual_.size(); ++i) {
    const Rectangle r = renderVisual_[i]->Rectangle();
    // The first rectangle seeds the union. Starting from the zeros would pull the origin in: a
    // lone image from x 5 to 8 would give 0 to 8.
    minX = i == 0 ? r.MinX() : std::min(minX, r.MinX());
    maxX = i == 0 ? r.MaxX() : std::max(maxX, r.MaxX());
    minY = i == 0 ? r.MinY() : std::min(minY, r.MinY());
    maxY = i == 0 ? r.MaxY() : std::max(maxY, r.MaxY());
  }
}

}  // namespace freerun
