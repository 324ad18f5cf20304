/*
 * Keeps the figure's active areas as a doubly linked list threaded through their AreaHold records,
 * beside a count of offers per name. Check compares the geometry with the hold and calls Activate
 * or Deactivate, and new areas join at the tail. Removal goes through Drop, which unlinks,
 * uncounts and releases in one go, so list, counts and holds stay in step.
 */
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

// The area must not be active yet, as Check ensures: a second entry would count its offer twice.
void ControllerAreas::Activate(AreaRunner& area) {
  // Held before the area hears of the figure, so that what its activation changes is counted.
  const ReactionArea offered = area.ReactionInfo(_Model);
  AreaHold& hold = area.Hold(*this);
  hold.previous = last_;
  hold.counted = offered;
  (last_ ? last_->HoldOf(*this)->next : first_) = &area;
  last_ = &area;
  Count(offered, 1);
  area.Activate(_Model);
  _Model.OnActiveArea(area);
}

void ControllerAreas::Deactivate(AreaRunner& area) {
  _Model.CheckDelayAction(area);
  area.Deactivate(_Model);
  // The two calls above may already have led to Forget or Reset, and Drop dereferences the hold
  // without a test.
  if (IsActive(area)) Drop(area);
}

void ControllerAreas::Reset() {
  while (first_) Drop(*first_);
}

std::vector<AreaRunner*> ControllerAreas::ActiveAreas() const {
  std::vector<AreaRunner*> areas;
  for (AreaRunner* area = first_; area; area = area->HoldOf(*this)->next) areas.push_back(area);
  return areas;
}

// With tricks 2 and others 0 the answer is true only for a figure allowed tricks.
bool ControllerAreas::Offers(int nameHash, bool figureMayDoTricks) const {
  const auto it = offers_.find(nameHash);
  return it != offers_.end() && (it->second.others > 0 || (figureMayDoTricks && it->second.tricks > 0));
}

void ControllerAreas::OffersChanged(AreaRunner& area) {
  AreaHold* hold = area.HoldOf(*this);
  if (!hold) return;
  // Takes out the stored offer, not the area's new one, so each count added is matched by the same
  // count removed.
  Count(hold->counted, -1);
  hold->counted = area.ReactionInfo(_Model);
  Count(hold->counted, 1);
}

void ControllerAreas::Forget(AreaRunner& area) {
  if (IsActive(area)) Drop(area);
}

void ControllerAreas::Count(const ReactionArea& area, int by) {
  // Trick areas are counted apart: whether they offer depends on the figure asking.
  if (!area.Offers(true)) return;
  Offering& offering = offers_[area.NameHash];
  (area.AreaKind == ReactionArea::Kind::Trick ? offering.tricks : offering.others) += by;
}

// The area must be held. Dropping B from A, B, C links A to C both ways; dropping A makes B the
// first.
void ControllerAreas::Drop(AreaRunner& area) {
  const AreaHold hold = *area.HoldOf(*this);
  Count(hold.counted, -1);
  (hold.previous ? hold.previous->HoldOf(*this)->next : first_) = hold.next;
  (hold.next ? hold.next->HoldOf(*this)->previous : last_) = hold.previous;
  area.Release(*this);
}

}  // namespace freerun
