#include "character/controllers/controller_areas.h"

#include <algorithm>

#include "character/model/model_human.h"
#include "character/model/model_object.h"

namespace freerun {

ControllerAreas::ControllerAreas(ModelHuman& model)
    : _Model(model), _ComNode(model.ModelObject() ? model.ModelObject()->CenterOfMassNode() : nullptr) {}

bool ControllerAreas::IsInside(const AreaRunner& area) const {
  return _ComNode && area.Hit(*_ComNode->Start, false);
}

bool ControllerAreas::IsActive(const AreaRunner& area) const {
  return std::find(_ActiveAreas.begin(), _ActiveAreas.end(), &area) != _ActiveAreas.end();
}

void ControllerAreas::Check(AreaRunner& area) {
  const bool inside = IsInside(area);
  const bool active = IsActive(area);
  if (active && !inside) {
    Deactivate(area);
  } else if (!active && inside) {
    Activate(area);
  }
}

void ControllerAreas::Activate(AreaRunner& area) {
  _ActiveAreas.push_back(&area);
  area.Activate(_Model);
  _Model.OnActiveArea(area);
}

void ControllerAreas::Deactivate(AreaRunner& area) {
  _Model.CheckDelayAction(area);
  area.Deactivate(_Model);
  auto it = std::find(_ActiveAreas.begin(), _ActiveAreas.end(), &area);
  if (it != _ActiveAreas.end()) _ActiveAreas.erase(it);
}

}  // namespace freerun
