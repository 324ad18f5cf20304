/*
 * Ties a skeleton to its physics, collision and strike controllers and forwards calls to them. The
 * constructor loads the skeleton and Init builds the controllers, so until Init has run,
 * StartPhysics and Strike do nothing. Without a skeleton Init builds nothing either, and the
 * forwarding calls return null, false or an empty value.
 */
#include "character/model/model.h"

#include "character/controllers/controller_collisions.h"
#include "character/model/controller_physics.h"
#include "character/model/controller_strike.h"
#include "character/model/model_object.h"
#include "character/model/model_step_context.h"
#include "character/model/node_names.h"

namespace freerun {

Model::Model(const std::vector<std::string>& skins, ModelType type, ModelStepContext* context)
    : _ModelObject(ModelObject::Load(skins)), _Type(type), context_(context) {
  if (_ModelObject) {
    // The skeleton points back at this model, which holds because a Model cannot be copied or
    // moved.
    _ModelObject->Parent = this;
    _ModelObject->IsAuxiliary = false;
  }
}

// Defined here because the header only declares the controller and skeleton types, and unique_ptr
// needs them complete to delete them. Members are destroyed in reverse order, so the controllers
// go before the skeleton they refer to.
Model::~Model() = default;

engine::Object* Model::Layer() const { return _ModelObject ? _ModelObject->Layer() : nullptr; }

void Model::SetLayer(engine::Object* layer) {
  if (_ModelObject) _ModelObject->SetLayer(layer);
}

freerun::Rectangle Model::Rectangle() { return _ModelObject ? _ModelObject->Rectangle() : freerun::Rectangle(); }

// The physics and strike controllers keep references into the skeleton, so it must exist first. A
// second call replaces all three controllers, which also ends rag-doll mode.
void Model::Init() {
  if (!_ModelObject) return;
  _ControllerPhysics = std::make_unique<freerun::ControllerPhysics>(*_ModelObject);
  _ControllerCollisions = std::make_unique<freerun::ControllerCollisions>(*this);
  _controllerStrike = std::make_unique<freerun::ControllerStrike>(*_ModelObject);
  _ControllerPhysics->Stop();
}

void Model::StartPhysics() {
  if (_ControllerPhysics) _ControllerPhysics->Start();
}

void Model::StopPhysics() {
  if (_ControllerPhysics) _ControllerPhysics->Stop();
}

bool Model::IsPhysics() const { return _ControllerPhysics && _ControllerPhysics->IsPhysics(); }

void Model::Strike(const ModelLine& edge, const Vector3d& point, const Vector3d& impulse) {
  if (_controllerStrike) _controllerStrike->Striking(edge, point, impulse, SlowModeFrames());
}

// The two collision hooks are empty here; a derived body overrides them to react.
void Model::OnCollisionPlatform(const ModelEvent<Collision>&) {}

void Model::OnCollisionModel(const Collision&) {}

void Model::Reset() {
  if (_ModelObject) _ModelObject->Reset();
}

bool Model::IsVisible() const { return _ModelObject && _ModelObject->IsVisible(); }

void Model::SetIsVisible(bool visible) {
  if (_ModelObject) _ModelObject->SetVisible(visible);
}

void Model::SetColor(const LineColor& color) {
  if (_ModelObject) _ModelObject->SetColor(color);
}

void Model::SetName(std::string_view name) {
  // Kept here as well, so Name() answers even without a skeleton.
  _Name = std::string(name);
  if (_ModelObject) _ModelObject->SetName(name);
}

void Model::SetDebugMode(bool debugMode) {
  if (_ModelObject) _ModelObject->SetDebugMode(debugMode);
}

void Model::Position(const Vector3d& vector, std::string_view name) {
  if (_ModelObject) _ModelObject->Position(vector, name);
}

Vector3d* Model::Position(std::string_view name, bool isCurrent) const {
  return _ModelObject ? _ModelObject->Position(name, isCurrent) : nullptr;
}

ModelNode* Model::GetNode(std::string_view name) const { return _ModelObject ? _ModelObject->GetNode(name) : nullptr; }

Vector3d* Model::GetPositionForIcon() const {
  if (!_ModelObject) return nullptr;
  if (Vector3d* com = _ModelObject->Position(NodeName::CenterOfMass, true)) return com;
  return _ModelObject->Position(NodeName::Pivot, true);
}

// Read from the context at each call, so a strike uses the divisor in force when it lands. The
// fallback of 1 leaves impulses unscaled, as its square root is 1.
float Model::SlowModeFrames() const { return context_ ? context_->SlowModeFrames() : 1.0f; }

}  // namespace freerun
