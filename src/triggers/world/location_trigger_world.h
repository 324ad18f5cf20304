#pragma once
// The trigger world of a running level: its figures are the location's characters, its generator the
// level's. The camera's followed node comes from a query the level gives (the camera belongs to another
// module); without one no figure counts as followed.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "triggers/world/trigger_world.h"

namespace freerun {

class Location;
class ModelHuman;
class ModelNode;

// A character of the level as trigger scripts see it.
class ModelHumanFigure : public TriggerFigure {
 public:
  using FollowedNode = std::function<const ModelNode*()>;

  ModelHumanFigure(ModelHuman& model, const FollowedNode& followed) : model_(model), followed_(followed) {}

  const std::string& Name() const override;
  int AI() const override;
  std::optional<NodePosition> Node(std::string_view name) const override;
  bool IsControlled() const override;
  bool IsCameraFollow() const override;
  std::optional<std::string> MoveName() const override;
  int MoveFrame() const override;
  bool IsPhysics() const override;

  ModelHuman& Model() const { return model_; }

 private:
  ModelHuman& model_;
  const FollowedNode& followed_;
};

class LocationTriggerWorld : public TriggerWorld {
 public:
  LocationTriggerWorld(Location& location, Random& random, ModelHumanFigure::FollowedNode followedNode = {});
  ~LocationTriggerWorld() override;

  TriggerFigure* FindFigure(std::string_view name) override;
  Random& GetRandom() override { return random_; }

  // The figure of a character of the location (made on first use, kept for the level's life).
  ModelHumanFigure& FigureOf(ModelHuman& model);

 private:
  Location& location_;
  Random& random_;
  ModelHumanFigure::FollowedNode followedNode_;
  std::map<const ModelHuman*, std::unique_ptr<ModelHumanFigure>> figures_;
};

}  // namespace freerun
