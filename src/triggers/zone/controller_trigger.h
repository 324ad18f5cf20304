#pragma once
// A figure's trigger contacts: the zones it is inside, in order of entry, and the events its contacts raise.
// The collision pass offers every zone whose rectangle meets the figure's, and after them every zone the
// figure is inside that they left out (OfferListed), wherever it is: a zone that watches the figure's AI
// number (or every figure, -1) raises Enter then Collision when the node it tests comes inside and Exit when a
// later offer finds it outside, however the figure left it (a walk, a fast move, the zone moving away). A
// zone that stops watching the figure drops it without an Exit. While inside, the figure's accepted keys
// become key events of each zone (in order of entry) and each step tests the zones' line watchers and watched
// values for it. The extra offers walk only the zones the figure is inside.
//
// A figure whose skeleton lacks the node a zone tests counts as outside that zone.
//
// Whether the figure is inside a zone is looked up in constant time, however many zones it is inside, and
// without allocating. Each offer costs the offered zone's step one read and the reads of its AI number and
// its $Node. An offer the zone's share cannot pay waits, and is made again at the start of each of the
// figure's steps (whether or not the rectangles still meet) until the zone can pay it; a figure that came
// inside meanwhile (as the node the zone read last places it) then enters, and leaves at once if it is
// outside by now, so no pass through a zone goes unheard. Passes while one offer waits count as one.
//
// Each line sample reads $Node, as it reads the line's position, and is paid for first; once the zone's
// reads of the step are spent, its lines wait. A figure that came inside while the zone's offer waited is
// due its first line samples from the next step on, as if it had entered (TriggerScript::NoteFirstLineSample);
// and a figure whose line samples were cut, or who entered late, leaves a zone only after its lines are
// sampled, so a line crossed while the zone could not pay is heard late, before the Exit, never lost.
//
// A figure that the actions of a zone's Enter or Collision reset (a respawn) is inside that zone afterwards
// only while the zone's rectangle still meets the figure's there: the reset emptied its zones, and a zone
// listed again is offered at the next pass, which keeps it or sends its Exit. A figure sent away from the zone
// is not listed, so the zone hears no key, line or Exit of a figure that is far from it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "character/model/model_human_parts.h"

namespace freerun {

class ModelHuman;
class ModelNode;
class TriggerRunner;
class ValueReads;

class ControllerTrigger : public TriggerContactsPart {
 public:
  explicit ControllerTrigger(ModelHuman& model);

  // --- TriggerContactsPart
  void Check(QuadRunner& trigger) override;
  void OfferListed() override;
  void CheckLine() override;
  void CheckRenderEvents() override;
  void ReportKey(const std::string& text) override { SetKeyEvent(text); }
  // Both lists emptied, no event (a reload).
  void Reset() override;

  // One key event with `key` ("Up", ...) for every zone the figure is inside, in order of entry.
  void SetKeyEvent(const std::string& key);
  // The zone watches this figure's AI number, read in `reads` (paid by the caller).
  bool CheckAI(const TriggerRunner& trigger, ValueReads& reads) const;
  // The node the zone tests (`node`, as $Node names it) lies inside its rectangle.
  bool GetInside(const TriggerRunner& trigger, std::string_view node) const;
  bool GetIsActive(const TriggerRunner& trigger) const;
  void Activate(TriggerRunner& trigger);
  void DeActivate(TriggerRunner& trigger, bool sendEvent);

  const std::vector<TriggerRunner*>& ActiveTriggers() const { return _ActiveTriggers; }

 private:
  // Looks the zone's contact with the figure up and raises its events, or leaves the offer waiting when the
  // zone's share cannot pay it; `wasInside`: the figure came inside while an earlier offer waited.
  void Offer(TriggerRunner& trigger, bool wasInside = false);
  // The contact as the node is `inside` now, having come inside while the offer waited (`wasInside`), for
  // a zone that does (`watched`) or does not watch the figure's AI number.
  void Apply(TriggerRunner& trigger, bool inside, bool wasInside, bool watched);
  void Wait(TriggerRunner& trigger, bool inside);
  // Makes the offers that waited, in the order they came.
  void OfferWaiting();
  // The figure leaves the zone (an Exit when `sendEvent`), once its lines that are behind are sampled; while
  // they cannot be, the offer waits.
  void Leave(TriggerRunner& trigger, bool sendEvent);
  // Samples each line of the zone for the figure, each paid for first: false when one could not be paid,
  // and the zone's lines are then behind for the figure until they all are.
  bool SampleLines(TriggerRunner& trigger);
  // The zone's rectangle meets the figure's as it stands now: the figure is still by the zone.
  bool MeetsNow(const TriggerRunner& trigger) const;

  std::vector<TriggerRunner*> _ActiveTriggers;
  // By the zone's index in its level: the figure is inside it, for lookups; and the zone's lines are
  // behind for it (a sample was cut, or it entered while the zone's offer waited).
  std::vector<bool> active_;
  std::vector<bool> linesBehind_;
  std::vector<TriggerRunner*> _LineTrggers;
  // Counts resets, so entering notices one made by the zone's own events.
  std::uint64_t resets_ = 0;
  // Offers waiting for their zone to pay them, once per zone, and where each zone's stands.
  struct WaitingOffer {
    TriggerRunner* trigger;
    bool wasInside;
  };
  std::vector<WaitingOffer> waiting_;
  std::vector<WaitingOffer> offering_;
  // By the zone's index: where its waiting offer stands in waiting_, or -1.
  std::vector<int> waitingAt_;
  // Counts the passes that offered the listed zones, and by the zone's index the last pass that offered it.
  std::uint64_t passes_ = 0;
  std::vector<std::uint64_t> offeredIn_;
  // The node GetInside found last, by the name it was asked for (the skeleton is the figure's for life).
  mutable std::string foundName_;
  mutable const ModelNode* found_ = nullptr;
  ModelHuman& _Model;
};

}  // namespace freerun
