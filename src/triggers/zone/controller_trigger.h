#pragma once
// A figure's trigger contacts: the zones it is inside, in order of entry, and the events its contacts raise.
// The collision pass offers every zone whose rectangle meets the figure's; a zone that watches the figure's
// AI number (or every figure, -1) raises Enter then Collision when the node it tests comes inside and Exit
// when a later offer finds it outside. A zone that stops watching the figure drops it without an Exit. While
// inside, the figure's accepted keys become key events of each zone (in order of entry) and each step tests
// the zones' line watchers and watched values for it.
//
// A figure whose skeleton lacks the node a zone tests counts as outside that zone.
//
// Whether the figure is inside a zone is looked up in constant time, however many zones it is inside. Each
// offer costs the offered zone's step one read and the reads of its AI number. An offer the zone's share
// cannot pay waits, and is made again at the start of each of the figure's steps (whether or not the
// rectangles still meet) until the zone can pay it; a figure that came inside meanwhile then enters, and
// leaves at once if it is outside by now, so no pass through a zone goes unheard. Passes while one offer
// waits count as one.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "character/model/model_human_parts.h"

namespace freerun {

class ModelHuman;
class TriggerRunner;

class ControllerTrigger : public TriggerContactsPart {
 public:
  explicit ControllerTrigger(ModelHuman& model) : _Model(model) {}

  // --- TriggerContactsPart
  void Check(QuadRunner& trigger) override;
  void CheckLine() override;
  void CheckRenderEvents() override;
  void ReportKey(const std::string& text) override { SetKeyEvent(text); }
  // Both lists emptied, no event (a reload).
  void Reset() override;

  // One key event with `key` ("Up", ...) for every zone the figure is inside, in order of entry.
  void SetKeyEvent(const std::string& key);
  // The zone watches this figure's AI number.
  bool CheckAI(const TriggerRunner& trigger) const;
  // The node the zone tests lies inside its rectangle.
  bool GetInside(const TriggerRunner& trigger) const;
  bool GetIsActive(const TriggerRunner& trigger) const;
  void Activate(TriggerRunner& trigger);
  void DeActivate(TriggerRunner& trigger, bool sendEvent);

  const std::vector<TriggerRunner*>& ActiveTriggers() const { return _ActiveTriggers; }

 private:
  // Looks the zone's contact with the figure up and raises its events, or leaves the offer waiting when the
  // zone's share cannot pay it; `wasInside`: the figure came inside while an earlier offer waited.
  void Offer(TriggerRunner& trigger, bool wasInside = false);
  // The contact as the node is `inside` now, having come inside while the offer waited (`wasInside`).
  void Apply(TriggerRunner& trigger, bool inside, bool wasInside);
  void Wait(TriggerRunner& trigger, bool inside);
  // Makes the offers that waited, in the order they came.
  void OfferWaiting();

  std::vector<TriggerRunner*> _ActiveTriggers;
  // The zones of _ActiveTriggers, for lookups.
  std::unordered_set<const TriggerRunner*> active_;
  std::vector<TriggerRunner*> _LineTrggers;
  // Offers waiting for their zone to pay them, once per zone, and where each zone's stands.
  struct WaitingOffer {
    TriggerRunner* trigger;
    bool wasInside;
  };
  std::vector<WaitingOffer> waiting_;
  std::unordered_map<const TriggerRunner*, std::size_t> waitingAt_;
  ModelHuman& _Model;
};

}  // namespace freerun
