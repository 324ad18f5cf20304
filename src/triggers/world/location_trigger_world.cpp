/*
 * Shows the location's characters to trigger scripts through the figure interface. FindFigure asks
 * the location for a model by name, and FigureOf wraps that model once and keeps the wrapper,
 * whose queries read the model anew on each call.
 */
#include "triggers/world/location_trigger_world.h"

#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "level/play/location.h"

namespace freerun {

const std::string& ModelHumanFigure::Name() const { return model_.Name(); }

int ModelHumanFigure::AI() const { return model_.AI(); }

std::optional<TriggerFigure::NodePosition> ModelHumanFigure::Node(std::string_view name) const {
  const ModelNode* node = model_.GetNode(name);
  if (!node) return std::nullopt;
  // Start supplies the current position and End the one a step earlier; the braces fill the fields
  // in order.
  return NodePosition{node->Start->X, node->Start->Y, node->End->X, node->End->Y};
}

bool ModelHumanFigure::IsControlled() const { return model_.ControllerKeys().Enable(); }

bool ModelHumanFigure::IsCameraFollow() const {
  const ModelNode* followed = followed_ ? followed_() : nullptr;
  const freerun::ModelObject* body = model_.ModelObject();
  // Testing `followed` first keeps a null followed node from matching a null camera node.
  return followed && body && body->CameraNode().Node == followed;
}

std::optional<std::string> ModelHumanFigure::MoveName() const {
  if (!model_.Animation()) return std::nullopt;
  return model_.AnimationName();
}

int ModelHumanFigure::MoveFrame() const { return model_.CurrentFrame(); }

bool ModelHumanFigure::IsPhysics() const { return model_.IsPhysics(); }

LocationTriggerWorld::LocationTriggerWorld(Location& location, Random& random,
                                           ModelHumanFigure::FollowedNode followedNode)
    : location_(location), random_(random), followedNode_(std::move(followedNode)) {}

LocationTriggerWorld::~LocationTriggerWorld() = default;

TriggerFigure* LocationTriggerWorld::FindFigure(std::string_view name) {
  ModelHuman* model = location_.GetModelByName(name);
  return model ? &FigureOf(*model) : nullptr;
}

ModelHumanFigure& LocationTriggerWorld::FigureOf(ModelHuman& model) {
  std::unique_ptr<ModelHumanFigure>& figure = figures_[&model];
  // The map owns pointers, so a figure's address holds while others are added. Each figure refers
  // to followedNode_, so it must not outlive this world.
  if (!figure) figure = std::make_unique<ModelHumanFigure>(model, followedNode_);
  return *figure;
}

}  // namespace freerun
