#include "triggers/script/trigger_timer.h"

#include "triggers/script/trigger_event.h"
#include "triggers/script/trigger_script.h"
#include "triggers/world/trigger_world.h"

namespace freerun {

void TriggerTimer::Start(int frames) {
  _Parent.Host().StartTicking();
  _Counter = frames;
  _IsActiv = true;
}

bool TriggerTimer::Render() {
  if (!_IsActiv) return true;
  const int count = _Counter;
  if (count >= 2) {
    _Counter = count - 1;
    return false;
  }
  // The Timeout is checked with the figure $Model names: reading it is work of the zone, and a tick that
  // cannot pay for it fires at a later tick instead.
  TriggerFigure* model = nullptr;
  if (TriggerWorld* world = _Parent.World()) {
    ValueReads reads(_Parent.Host());
    if (!reads.Spend(_Parent.ModelVar().ReadCost())) return false;
    std::string scratch;
    model = world->FindFigure(reads.Text(_Parent.ModelVar(), scratch));
  }
  _Counter = 0;
  _IsActiv = false;
  _Parent.CheckEvent(TE_Timeout(), model);
  return !_IsActiv;
}

}  // namespace freerun
