/*
 * Keeps a level element's position in step with the engine object that shows it, and brings both
 * back to the start. Generate makes the object, Move shifts the position and passes it on, and
 * running moves come in through UpdatePosition. DefautPosition is the constructor's point until
 * InitRunner adds the owning object's position. The runner owns its transformations, while
 * ActiveMoveSystem holds bare pointers that are dropped, not deleted.
 */
#include "level/build/runner.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "foundation/util/name_hash.h"

namespace freerun {

Runner::Runner(float x, float y) : DefautPosition(x, y, 0), position_(x, y, 0) {}

int Runner::HashCode(std::string_view text) { return NameHash(text); }

void Runner::SetLayer(engine::Object* layer) {
  layer_ = layer;
  if (engine::Object* object = engineObject_.Get()) object->SetParent(layer);
}

void Runner::SetIsEnabled(bool value) {
  isEnabled_ = value;
  // Goes through the virtual EngineObject, so a class that shows its content on another object
  // switches that one; SetLayer re-parents the runner's own.
  if (engine::Object* object = EngineObject()) object->SetActive(value);
}

void Runner::Generate() {
  switch (TypeClass) {
    case RunnerType::Visual:
    case RunnerType::Trigger:
    case RunnerType::Item:
    case RunnerType::Primitive:
    case RunnerType::Particle:
    case RunnerType::Animation:
    case RunnerType::Area:
      GenerateObject();
      break;
    case RunnerType::Platform:
    case RunnerType::Trapezoid:
    case RunnerType::Spawn:
    case RunnerType::Camera:
      break;
  }
  IsInitialized = true;
}

void Runner::GenerateObject() {
  engine::Object& object =
      engine::Engine::Current().CreateObject("[" + std::string(ClassName()) + "]", layer_.Get());
  object.SetLocalPosition({DefautPosition.X, DefautPosition.Y, 0});
  engineObject_ = object;
}

void Runner::UpdateEngineObjectPosition() {
  if (engine::Object* object = engineObject_.Get()) object->SetLocalPosition({position_.X, position_.Y, position_.Z});
}

void Runner::InitRunner(const Point& point) {
  Move(point);
  // Copies the depth too, so SetIndex has to come earlier: a depth set later would be lost at the
  // next ResetPosition.
  DefautPosition = position_;
}

void Runner::Move(const Point& point) {
  position_.Add(point);
  UpdateEngineObjectPosition();
}

void Runner::Shift(const Point& point) { position_.Add(point); }

void Runner::UpdatePosition(const Point& point) {
  TweenPosition = Vector3d(point.X, point.Y, 0);
  Move(point);
}

void Runner::ResetPosition() {
  position_ = DefautPosition;
  TweenPosition = Vector3d::Zero();
  for (const auto& transformation : TransformationData) transformation->Reset();
  ActiveMoveSystem.clear();
}

void Runner::Reset() {
  ResetPosition();
  UpdateEngineObjectPosition();
  // Zeroed after the transformations have reset, so the count ends at 0 whatever they do to it.
  ActiveTransformation = 0;
  ActiveMoveSystem.clear();
}

void Runner::ParseTransformation(pugi::xml_node node, const TransformationReader& reader) {
  // In pugixml a missing child gives an empty node, so an element without these children just
  // skips the loop.
  const pugi::xml_node dynamic = node.child("Properties").child("Dynamic");
  for (pugi::xml_node child = dynamic.child("Transformation"); child; child = child.next_sibling("Transformation")) {
    if (auto transformation = reader(child, *this)) TransformationData.push_back(std::move(transformation));
  }
}

void Runner::RemoveMoveSystem(MoveTransform* move) {
  const auto it = std::find(ActiveMoveSystem.begin(), ActiveMoveSystem.end(), move);
  if (it != ActiveMoveSystem.end()) ActiveMoveSystem.erase(it);
}

void Runner::SetName(std::string name) {
  Name = std::move(name);
  Hash = HashCode(Name);
}

void Runner::SetIndex(std::uint32_t index) {
  Index = index;
  // Higher numbers get a lower z: index 0 gives -1 and index 500 gives -1.05.
  position_.Z = static_cast<float>(index) * -0.0001f - 1.0f;
}

}  // namespace freerun
