#pragma once
// The areas a figure's centre of mass is in: entered and left as the collision pass offers them. A figure
// may be inside thousands of areas at once and is offered each of them every step, so whether it is inside
// one is asked of the area (which knows the few figures inside it), leaving one costs the same whatever the
// others, and what they offer the reaction filter is kept counted by area name (the areas tell the figures
// inside when that changes), so a reaction's check costs the same however many areas the figure is in.
// The list of areas in order of entry runs through the records the figure keeps on them (AreaHold), and a
// name's count stays when it falls to nothing, so entering and leaving areas allocate nothing once the
// areas and the counts have grown.

#include <unordered_map>
#include <vector>

#include "level/runtime/area_runner.h"

namespace freerun {

class ModelHuman;
class ModelNode;

class ControllerAreas final : public AreaHolder {
 public:
  explicit ControllerAreas(ModelHuman& model);
  ~ControllerAreas();
  ControllerAreas(const ControllerAreas&) = delete;
  ControllerAreas& operator=(const ControllerAreas&) = delete;

  // Activates an area the centre of mass entered, deactivates one it left.
  void Check(AreaRunner& area);
  void Activate(AreaRunner& area);
  void Deactivate(AreaRunner& area);
  // The centre of mass's current position is inside the area; its edges count as inside.
  bool IsInside(const AreaRunner& area) const;
  bool IsActive(const AreaRunner& area) const { return area.IsHeldBy(*this); }
  // Forgets every area, deactivating none.
  void Reset();
  // The areas the centre of mass is in, in order of entry.
  std::vector<AreaRunner*> ActiveAreas() const;
  // Whether an area the centre of mass is in and named by `nameHash` offers its reactions: a trick area
  // whose trick is bought only when `figureMayDoTricks`, a catch area while switched on and armed, any
  // other area always.
  bool Offers(int nameHash, bool figureMayDoTricks) const;

  void OffersChanged(AreaRunner& area) override;
  void Forget(AreaRunner& area) override;

 private:
  // The active areas of one name that offer their reactions.
  struct Offering {
    // Trick areas whose trick is bought (offered to figures allowed tricks).
    int tricks = 0;
    // Other areas (catch areas while armed).
    int others = 0;
  };
  // Counts `area` in (by 1) or out (by -1) of the offers of its name.
  void Count(const ReactionArea& area, int by);
  // Takes `area` off the list and the counts, and releases it.
  void Drop(AreaRunner& area);

  ModelHuman& _Model;
  ModelNode* _ComNode;
  // The active areas in order of entry: the first and the last, linked through their records.
  AreaRunner* first_ = nullptr;
  AreaRunner* last_ = nullptr;
  // By name hash, for every name an offering area of which was active once; a count of nothing stays.
  std::unordered_map<int, Offering> offers_;
};

}  // namespace freerun
