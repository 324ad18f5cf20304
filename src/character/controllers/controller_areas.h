#pragma once
// The areas a figure's centre of mass is in: entered and left as the collision pass offers them.

#include <vector>

#include "character/animation/reaction_filter.h"
#include "level/runtime/quad_runner.h"

namespace freerun {

class ModelHuman;
class ModelNode;

// A zone quad (trick, tutorial or catch area) of runner kind Area. The level's areas implement it.
class AreaRunner : public QuadRunner {
 public:
  using QuadRunner::QuadRunner;

  virtual void Activate(ModelHuman& model) = 0;
  virtual void Deactivate(ModelHuman& model) = 0;
  // How the reaction filter sees this area for `model`: a plain area by default.
  virtual ReactionArea ReactionInfo(const ModelHuman& model) const;
};

class ControllerAreas {
 public:
  explicit ControllerAreas(ModelHuman& model);

  // Activates an area the centre of mass entered, deactivates one it left.
  void Check(AreaRunner& area);
  void Activate(AreaRunner& area);
  void Deactivate(AreaRunner& area);
  // The centre of mass's current position is inside the area; its edges count as inside.
  bool IsInside(const AreaRunner& area) const;
  bool IsActive(const AreaRunner& area) const;
  void Reset() { _ActiveAreas.clear(); }
  const std::vector<AreaRunner*>& ActiveAreas() const { return _ActiveAreas; }

 private:
  ModelHuman& _Model;
  ModelNode* _ComNode;
  std::vector<AreaRunner*> _ActiveAreas;
};

}  // namespace freerun
