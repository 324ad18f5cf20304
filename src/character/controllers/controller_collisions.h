#pragma once
// A model's side of the location's collision pass: what it does with each quad, prop and figure it is
// offered. Areas go to the area controller and trigger zones to the trigger contacts in every state; while a
// move plays, platforms are sensed by the detectors and the first collisible line that crosses an edge
// raises the platform collision; a limp body is pushed out of platforms; lines that cross a prop strike it.

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "character/model/collision.h"
#include "character/model/model_type.h"
#include "foundation/geometry/rectangle.h"
#include "foundation/geometry/vector3d.h"
#include "level/runtime/quad_runner.h"

namespace freerun {

class AreaRunner;
class CatchingPart;
class ControllerAreas;
class ControllerPlatforms;
class Grid;
class Model;
class ModelHuman;
class ModelLine;
class ModelNode;
class ModelObject;
class ModelPrimitive;

class ControllerCollisions {
 public:
  // For a character also makes its platform and area controllers.
  explicit ControllerCollisions(Model& model);
  ~ControllerCollisions();

  // The level's pick-up test of its items against a figure.
  using ItemPass = std::function<void(ModelHuman&)>;

  // The whole collision pass of one figure after its step, with the figure's rectangle frozen: the quads of
  // its belong list (newest first, each once, even when the grid query missed them), then the other quads
  // near it, then the items, then the props not yet struck, then every other figure. Nothing for a prop.
  void Pass(const Grid& grid, std::span<ModelPrimitive* const> props, std::span<ModelHuman* const> figures,
            const ItemPass& items = {});

  // One quad of the grid pass.
  void UpdateQuad(QuadRunner& quad);
  // The same without areas and triggers (a prop that animates like a character).
  void UpdatePlatform(QuadRunner& platform);
  // A prop whose rectangle meets this model's.
  void UpdatePrimitive(Model& prim);
  void CheckPrimitive(Model& prim);
  // The first line of `model` whose current segment crosses p-q strictly inside both; none for a missing
  // or disabled model.
  static std::optional<Collision> CrossModel(Model* model, const Vector3d& p, const Vector3d& q);
  void DispatchCollision(QuadRunner& platform);
  void PushingNodes(QuadRunner& platform);
  // The catching step against another figure.
  void CheckModel(ModelHuman& other);

  bool IsCollide(const Rectangle& rectangle);
  // Against the unbounded collision box: always true.
  bool IsCollide(const QuadRunner& quad) const;
  void Reset();
  bool IsPlay() const;

  freerun::ControllerPlatforms* ControllerPlatforms() const { return _controllerPlatforms.get(); }
  freerun::ControllerAreas* ControllerAreas() const { return _controllerAreas.get(); }
  CatchingPart* ModelControllerCatching() const { return _modelControllerCatching.get(); }
  // Installed by the catching module; a figure without it catches nothing.
  void SetControllerCatching(std::unique_ptr<CatchingPart> catching);

 private:
  ModelHuman* Human() const;

  ModelType _Type;
  Model& _Model;
  freerun::ModelObject* _ModelObject;
  const std::vector<ModelNode*>* _CollisionNodes = nullptr;
  const std::vector<ModelLine*>* _CollisionEdges = nullptr;
  std::unique_ptr<freerun::ControllerPlatforms> _controllerPlatforms;
  std::unique_ptr<freerun::ControllerAreas> _controllerAreas;
  std::unique_ptr<CatchingPart> _modelControllerCatching;
  std::vector<Cross> cachedCrossList;
  // Scratch of the pass, cleared and refilled each step.
  QuadSet culledQuads_;
  std::vector<QuadRunner*> belongQuads_;
};

}  // namespace freerun
