#include "level/build/visual_container.h"

#include "engine/engine.h"

namespace freerun {

VisualContainer::VisualContainer(float factor, float z) : factor_(factor) {
  engine::Object& object = engine::Engine::Current().CreateObject("[Visual Container]");
  object.SetLocalPosition({0, 0, z});
  object_ = object;
}

VisualContainer::~VisualContainer() {
  if (engine::Object* object = object_.Get()) object->DestroyImmediate();
}

}  // namespace freerun
