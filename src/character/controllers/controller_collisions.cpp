/*
 * Runs one model's collisions for a step and hands each contact to the part that deals with it.
 * Pass gathers quads from the belong list and the grid and sends them through UpdateQuad, which
 * sorts areas, triggers and platforms; items, props and other figures follow. IsPlay then splits
 * platforms two ways: a playing figure senses them and raises at most one collision per platform,
 * while any other model has its nodes pushed out. The scratch vectors are members reused between
 * calls, so a pass must not be started from inside another.
 */
#include "character/controllers/controller_collisions.h"

#include <algorithm>

#include "character/controllers/controller_areas.h"
#include "character/controllers/controller_platforms.h"
#include "character/model/model.h"
#include "character/model/model_event.h"
#include "character/model/model_human.h"
#include "character/model/model_human_parts.h"
#include "character/model/model_line.h"
#include "character/model/model_object.h"
#include "character/model/model_primitive.h"
#include "character/model/node_names.h"
#include "level/runtime/grid.h"

namespace freerun {

ControllerCollisions::ControllerCollisions(Model& model)
    : _Type(model.Type()), _Model(model), _ModelObject(model.ModelObject()) {
  // These point at the model object's own lists, not at copies. They stay null for a model without
  // an object, which is why the methods below test them.
  if (_ModelObject) {
    _CollisionNodes = &_ModelObject->CollisibleNodes();
    _CollisionEdges = &_ModelObject->CollisibleEdges();
  }
  if (ModelHuman* human = Human()) {
    _controllerPlatforms = std::make_unique<freerun::ControllerPlatforms>(*human);
    _controllerAreas = std::make_unique<freerun::ControllerAreas>(*human);
    // Room for the platforms a figure stands on at once, so that the pass never allocates.
    belongQuads_.reserve(8);
  }
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs the full types.
ControllerCollisions::~ControllerCollisions() = default;

// The cast is unchecked, so a model whose type is Human must really be a ModelHuman.
ModelHuman* ControllerCollisions::Human() const {
  return _Type == ModelType::Human ? static_cast<ModelHuman*>(&_Model) : nullptr;
}

void ControllerCollisions::SetControllerCatching(std::unique_ptr<CatchingPart> catching) {
  _modelControllerCatching = std::move(catching);
}

// --- The pass of one figure ---------------------------------------------------------------------------------

void ControllerCollisions::Pass(const Grid& grid, std::span<ModelPrimitive* const> props,
                                std::span<ModelHuman* const> figures, const ItemPass& items) {
  ModelHuman* human = Human();
  if (!human || !_controllerPlatforms) return;
  // Paired with fixRectangle(false) at the end of the pass; a return added in between would leave
  // the rectangle frozen.
  human->fixRectangle(true);
  culledQuads_.clear();
  grid.GetAll(human->Rectangle(), culledQuads_);
  belongQuads_.clear();
  const std::vector<Belong>& belongs = _controllerPlatforms->Belongs();
  // Walks from newest to oldest and keeps the first sighting: entries A, B, A give the order A, B.
  // The platforms are copied out first, so the loop below does not walk the belong list while
  // platform handling runs.
  for (auto it = belongs.rbegin(); it != belongs.rend(); ++it) {
    if (std::find(belongQuads_.begin(), belongQuads_.end(), it->Platform) == belongQuads_.end()) {
      belongQuads_.push_back(it->Platform);
    }
  }
  // Standing on a quad the belong list holds: handled first, even when the grid query missed it.
  for (QuadRunner* quad : belongQuads_) {
    // Removed from the grid's set so that the second loop does not handle the same quad twice.
    culledQuads_.erase(quad);
    UpdateQuad(*quad);
  }
  for (QuadRunner* quad : culledQuads_) UpdateQuad(*quad);
  // Then the zones the figure is inside that the quads near it left out, so that each hears its Exit
  // however the figure left it (a fast move, the zone moving away).
  if (TriggerContactsPart* contacts = human->ControllerTrigger()) contacts->OfferListed();
  // The default argument is an empty function, and calling that would throw.
  if (items) items(*human);
  for (ModelPrimitive* prop : props) {
    if (prop && !prop->IsStrike()) UpdatePrimitive(*prop);
  }
  for (ModelHuman* other : figures) {
    if (other && other != human) CheckModel(*other);
  }
  human->fixRectangle(false);
}

// --- Quads --------------------------------------------------------------------------------------------------

void ControllerCollisions::UpdateQuad(QuadRunner& quad) {
  // Tested against the rectangle frozen by Pass, so every quad of the pass meets the same bounds
  // even if an earlier one moved the figure.
  if (!IsCollide(quad.rectangle)) return;
  if (quad.TypeClass == RunnerType::Area) {
    // An area returns here even when no controller takes it, so it is never treated as a solid
    // platform. Triggers do the same below.
    if (AreaRunner* area = quad.AsArea(); area && _controllerAreas) _controllerAreas->Check(*area);
    return;
  }
  if (quad.TypeClass == RunnerType::Trigger) {
    if (ModelHuman* human = Human(); human && human->ControllerTrigger()) human->ControllerTrigger()->Check(quad);
    return;
  }
  UpdatePlatform(quad);
}

void ControllerCollisions::UpdatePlatform(QuadRunner& platform) {
  if (!IsCollide(platform.rectangle)) return;
  // IsPlay() is also false for a model that is not a figure, so a prop is always pushed out and
  // never senses platforms.
  if (!IsPlay()) {
    PushingNodes(platform);
    return;
  }
  if (_controllerPlatforms) _controllerPlatforms->Render(platform);
  DispatchCollision(platform);
}

void ControllerCollisions::DispatchCollision(QuadRunner& platform) {
  ModelHuman* human = Human();
  if (!human || !_CollisionEdges || !IsCollide(platform)) return;
  // The first line in list order that crosses wins, not the nearest one, and the point is the
  // first that CrossByEdge lists. Returning then keeps it to one event per platform.
  for (ModelLine* line : *_CollisionEdges) {
    cachedCrossList.clear();
    platform.CrossByEdge(*line->Start->Start, *line->End->Start, cachedCrossList);
    if (cachedCrossList.empty()) continue;
    Collision collision;
    collision.Edge = line;
    collision.Model = &_Model;
    collision.Point = cachedCrossList.front().Point;
    collision.Platform = &platform;
    human->OnCollisionPlatform(ModelEvent<Collision>(collision, false, false));
    return;
  }
}

void ControllerCollisions::PushingNodes(QuadRunner& platform) {
  if (!_CollisionNodes) return;
  for (ModelNode* node : *_CollisionNodes) {
    std::optional<QuadRunner::FrictionResult> corrected = platform.Friction(*node->End, *node->Start, cachedCrossList);
    if (!corrected) continue;
    // Z is carried over from the node, so the correction moves it only in X and Y.
    corrected->Start.Z = node->Start->Z;
    corrected->End.Z = node->End->Z;
    node->Start->Set(corrected->Start);
    node->End->Set(corrected->End);
  }
}

// --- Props and figures --------------------------------------------------------------------------------------

void ControllerCollisions::UpdatePrimitive(Model& prim) {
  if (IsCollide(prim.Rectangle())) CheckPrimitive(prim);
}

void ControllerCollisions::CheckPrimitive(Model& prim) {
  if (&prim == &_Model || prim.Type() != ModelType::Primitive || !_CollisionEdges || !_ModelObject) return;
  const ModelNode* pivot = _ModelObject->PivotNode();
  // One impulse, the pivot's Start minus End, serves all lines of this model. Without a pivot the
  // prop is struck with a zero impulse.
  const Vector3d impulse = pivot ? *pivot->Start - *pivot->End : Vector3d::Zero();
  // There is no early exit: if three lines cross the prop, it is struck three times in this call.
  for (ModelLine* line : *_CollisionEdges) {
    std::optional<Collision> c = CrossModel(&prim, *line->Start->Start, *line->End->Start);
    if (!c) continue;
    // Strike has to come before the edge is replaced: it needs the prop's line, whereas
    // OnCollisionModel gets this model's own line.
    prim.Strike(*c->Edge, c->Point, impulse);
    c->Edge = line;
    c->Model = &prim;
    _Model.OnCollisionModel(*c);
  }
}

std::optional<Collision> ControllerCollisions::CrossModel(Model* model, const Vector3d& p, const Vector3d& q) {
  if (!model || !model->IsEnabled() || !model->ModelObject()) return std::nullopt;
  // Stops at the first crossing in edge order, so a segment through two lines of the model reports
  // just one, not necessarily the nearer.
  for (ModelLine* line : model->ModelObject()->EdgesAll()) {
    if (std::optional<Vector3d> point = Vector3d::Cross(*line->Start->Start, *line->End->Start, p, q)) {
      Collision collision;
      collision.Edge = line;
      collision.Point = *point;
      collision.Model = model;
      return collision;
    }
  }
  return std::nullopt;
}

void ControllerCollisions::CheckModel(ModelHuman& other) {
  if (_modelControllerCatching) _modelControllerCatching->Render(other);
}

// --- Queries ------------------------------------------------------------------------------------------------

bool ControllerCollisions::IsCollide(const Rectangle& rectangle) { return rectangle.Intersect(_Model.Rectangle()); }

bool ControllerCollisions::IsCollide(const QuadRunner& quad) const {
  const ModelHuman* human = Human();
  return !human || quad.rectangle.Intersect(human->CollisionBox());
}

// Stop ends the charge effect but leaves the catching countdowns in place, and the areas are
// dropped without hearing a deactivation.
void ControllerCollisions::Reset() {
  if (_controllerPlatforms) _controllerPlatforms->Reset();
  if (_modelControllerCatching) _modelControllerCatching->Stop();
  if (_controllerAreas) _controllerAreas->Reset();
}

bool ControllerCollisions::IsPlay() const {
  const ModelHuman* human = Human();
  return human && human->IsPlay();
}

}  // namespace freerun
