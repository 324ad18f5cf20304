#pragma once
// A simulated body of the level: a skeleton with its physics, collision and strike controllers. The base of
// characters (ModelHuman) and physics props (ModelPrimitive).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "character/model/collision.h"
#include "character/model/model_event.h"
#include "character/model/model_type.h"
#include "foundation/geometry/rectangle.h"
#include "foundation/geometry/vector3d.h"

namespace freerun {

namespace engine {
class Object;
}

class ControllerCollisions;
class ControllerPhysics;
class ControllerStrike;
class ModelLine;
class ModelNode;
class ModelObject;
class ModelStepContext;
struct LineColor;

class Model {
 public:
  // Not read by the game: the collision rectangle uses the skeleton's own half side.
  static constexpr double BoundingBoxSize = 300.0;

  // Loads the skeleton from `skins` (a failed load logs and leaves the model without one). `context`
  // gives the slow-motion divisor of physics and strikes; without it they run at normal speed.
  Model(const std::vector<std::string>& skins, ModelType type, ModelStepContext* context);
  virtual ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // --- Virtual slots ----------------------------------------------------------------------------
  virtual engine::Object* Layer() const;
  virtual void SetLayer(engine::Object* layer);
  virtual bool IsEnabled() const { return _IsEnabled; }
  virtual void SetIsEnabled(bool value) { _IsEnabled = value; }
  // The skeleton's square (centred on the origin), or (0, 0, 0, 0) without a skeleton.
  virtual freerun::Rectangle Rectangle();
  // Physics, collisions and strikes; physics off.
  virtual void Init();
  virtual void StartPhysics();
  virtual void Strike(const ModelLine& edge, const Vector3d& point, const Vector3d& impulse);
  virtual void OnCollisionPlatform(const ModelEvent<Collision>& event);
  virtual void OnCollisionModel(const Collision& collision);
  // One fixed step.
  virtual void Render() {}
  virtual void Reset();

  // --- Forwarded to the skeleton (nothing without one) ---------------------------------------
  void StopPhysics();
  // Physics exists and is in rag-doll mode.
  bool IsPhysics() const;
  bool IsVisible() const;
  void SetIsVisible(bool visible);
  void SetColor(const LineColor& color);
  const std::string& Name() const { return _Name; }
  void SetName(std::string_view name);
  void SetDebugMode(bool debugMode);
  void Position(const Vector3d& vector, std::string_view name);
  Vector3d* Position(std::string_view name, bool isCurrent) const;
  ModelNode* GetNode(std::string_view name) const;
  // Where a figure's off-screen icon points: the centre of mass, else the pivot; none without either.
  Vector3d* GetPositionForIcon() const;

  ModelType Type() const { return _Type; }
  void SetType(ModelType type) { _Type = type; }
  double DeltaBox() const { return _DeltaBox; }
  freerun::ModelObject* ModelObject() const { return _ModelObject.get(); }
  freerun::ControllerPhysics* ControllerPhysics() const { return _ControllerPhysics.get(); }
  freerun::ControllerCollisions* ControllerCollisions() const { return _ControllerCollisions.get(); }
  freerun::ControllerStrike* ControllerStrike() const { return _controllerStrike.get(); }
  ModelStepContext* Context() const { return context_; }
  // 1 without a context.
  float SlowModeFrames() const;

 protected:
  bool _IsEnabled = false;
  std::string _Name;
  std::unique_ptr<freerun::ModelObject> _ModelObject;
  std::unique_ptr<freerun::ControllerPhysics> _ControllerPhysics;
  std::unique_ptr<freerun::ControllerCollisions> _ControllerCollisions;
  std::unique_ptr<freerun::ControllerStrike> _controllerStrike;
  double _DeltaBox = BoundingBoxSize;
  ModelType _Type = ModelType::None;
  ModelStepContext* context_ = nullptr;
};

}  // namespace freerun
