#include "character/controllers/controller_areas.h"

#include "character/model/model_human.h"
#include "character/model/model_object.h"

namespace freerun {

ControllerAreas::ControllerAreas(ModelHuman& model)
    : _Model(model), _ComNode(model.ModelObject() ? model.ModelObject()->CenterOfMassNode() : nullptr) {}

ControllerAreas::~ControllerAreas() { Reset(); }

bool ControllerAreas::IsInside(const AreaRunner& area) const {
  return _ComNode && area.Hit(*_ComNode->Start, false);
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
  // Held before the area hears of the figure, so that what its activation changes is counted.
  const auto entry = order_.insert(order_.end(), &area);
  const ReactionArea offered = area.ReactionInfo(_Model);
  held_.emplace(&area, Held{entry, offered});
  Count(offered, 1);
  area.Hold(*this);
  area.Activate(_Model);
  _Model.OnActiveArea(area);
}

void ControllerAreas::Deactivate(AreaRunner& area) {
  _Model.CheckDelayAction(area);
  area.Deactivate(_Model);
  if (!IsActive(area)) return;
  area.Release(*this);
  Drop(area);
}

void ControllerAreas::Reset() {
  for (AreaRunner* area : order_) area->Release(*this);
  order_.clear();
  held_.clear();
  offers_.clear();
}

bool ControllerAreas::Offers(int nameHash, bool figureMayDoTricks) const {
  const auto it = offers_.find(nameHash);
  return it != offers_.end() && (it->second.others > 0 || (figureMayDoTricks && it->second.tricks > 0));
}

void ControllerAreas::OffersChanged(AreaRunner& area) {
  const auto it = held_.find(&area);
  if (it == held_.end()) return;
  Count(it->second.counted, -1);
  it->second.counted = area.ReactionInfo(_Model);
  Count(it->second.counted, 1);
}

void ControllerAreas::Forget(AreaRunner& area) {
  // The area has let go of its holders already.
  if (held_.contains(&area)) Drop(area);
}

void ControllerAreas::Count(const ReactionArea& area, int by) {
  // Trick areas are counted apart: whether they offer depends on the figure asking.
  if (!area.Offers(true)) return;
  Offering& offering = offers_[area.NameHash];
  (area.AreaKind == ReactionArea::Kind::Trick ? offering.tricks : offering.others) += by;
  if (offering.tricks == 0 && offering.others == 0) offers_.erase(area.NameHash);
}

void ControllerAreas::Drop(AreaRunner& area) {
  const auto it = held_.find(&area);
  Count(it->second.counted, -1);
  order_.erase(it->second.entry);
  held_.erase(it);
}

}  // namespace freerun
