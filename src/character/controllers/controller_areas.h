#pragma once
// The areas a figure's centre of mass is in: entered and left as the collision pass offers them.

#include <vector>

#include "level/runtime/area_runner.h"

namespace freerun {

class ModelHuman;
class ModelNode;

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
