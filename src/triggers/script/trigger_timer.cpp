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
  _Counter = 0;
  _IsActiv = false;
  TriggerWorld* world = _Parent.World();
  TriggerFigure* model = world ? world->FindFigure(_Parent.ModelVar().ValueString()) : nullptr;
  _Parent.CheckEvent(TE_Timeout(), model);
  return !_IsActiv;
}

}  // namespace freerun
