#include "triggers/level/script_work.h"

#include <algorithm>
#include <string>

#include "triggers/script_log.h"
#include "triggers/trigger_limits.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {

void ScriptWork::NextStep() {
  last_ = total_;
  ++step_;
  total_ = ZoneStepWork{step_, 0, 0, 0, 0};
}

ZoneStepWork& ScriptWork::Current(TriggerRunner& zone) {
  ZoneStepWork& work = zone.StepWork();
  if (work.step != step_) work = ZoneStepWork{step_, 0, 0, 0, 0};
  return work;
}

ZoneStepWork ScriptWork::Of(const TriggerRunner& zone) const {
  const ZoneStepWork& work = zone.StepWork();
  return work.step == step_ ? work : ZoneStepWork{step_, 0, 0, 0, 0};
}

bool ScriptWork::StepSpent() const {
  return total_.actions >= trigger_limits::kStepActions || total_.textBytes >= trigger_limits::kStepTextBytes ||
         total_.reads >= trigger_limits::kStepReads;
}

bool ScriptWork::MayRead(TriggerRunner& zone, const ZoneStepWork& work) {
  using namespace trigger_limits;
  const bool own = work.reads >= kZoneStepReads;
  if (!own && total_.reads < kStepReads) return true;
  if (zone.FirstCut(ScriptCut::Reads)) {
    zone.Log()->Error(zone.Label() + ": " + (own ? "its" : "the level's") + " scripts read " +
                      std::to_string(own ? kZoneStepReads : kStepReads) +
                      " values, events and elements in one step; until the next step its actions wait, its "
                      "checks fire no more loops and its Activate actions reach no more zones");
  }
  return false;
}

bool ScriptWork::MayRun(TriggerRunner& zone) {
  using namespace trigger_limits;
  const ZoneStepWork& work = Current(zone);
  if (!MayRead(zone, work)) return false;
  // What is spent, the zone's share first; the message is made only for the cut that is logged.
  const bool zoneActions = work.actions >= kZoneStepActions;
  const bool zoneText = !zoneActions && work.textBytes >= kZoneStepTextBytes;
  const bool stepActions = total_.actions >= kStepActions;
  if (!zoneActions && !zoneText && !StepSpent()) return true;
  const bool text = zoneText || (!zoneActions && !stepActions);
  if (!zone.FirstCut(text ? ScriptCut::Text : ScriptCut::Actions)) return false;
  std::string what;
  if (zoneActions) {
    what = "its trigger actions ran " + std::to_string(kZoneStepActions) + " times in one step";
  } else if (zoneText) {
    what = "its trigger actions wrote " + std::to_string(kZoneStepTextBytes) + " bytes of text in one step";
  } else if (stepActions) {
    what = "the level's trigger actions ran " + std::to_string(kStepActions) + " times in one step";
  } else {
    what = "the level's trigger actions wrote " + std::to_string(kStepTextBytes) + " bytes of text in one step";
  }
  zone.Log()->Error(zone.Label() + ": " + what + "; the rest of its actions waits for the next step");
  return false;
}

void ScriptWork::CountAction(TriggerRunner& zone, int reads) {
  ZoneStepWork& work = Current(zone);
  ++work.actions;
  ++total_.actions;
  work.reads += reads;
  total_.reads += reads;
}

void ScriptWork::CountReads(TriggerRunner& zone, int reads) {
  Current(zone).reads += reads;
  total_.reads += reads;
}

bool ScriptWork::SpendReads(TriggerRunner& zone, int reads) {
  ZoneStepWork& work = Current(zone);
  if (!MayRead(zone, work)) return false;
  work.reads += reads;
  total_.reads += reads;
  return true;
}

void ScriptWork::CountText(TriggerRunner& zone, std::size_t bytes) {
  // A zone stops writing once its share or the step's total is spent, so counting more than the total at
  // once would change nothing, and the counts stay far within an int.
  const int counted = static_cast<int>(std::min<std::size_t>(bytes, trigger_limits::kStepTextBytes));
  Current(zone).textBytes += counted;
  total_.textBytes += counted;
}

bool ScriptWork::SpendLoopTests(TriggerRunner& acting, int tests, std::size_t textBytes) {
  using namespace trigger_limits;
  ZoneStepWork& work = Current(acting);
  const auto left = [](int spent, int bound) { return static_cast<std::size_t>(bound - std::min(spent, bound)); };
  if (textBytes > left(work.textBytes, kZoneStepTextBytes) || textBytes > left(total_.textBytes, kStepTextBytes)) {
    if (acting.FirstCut(ScriptCut::Text)) {
      acting.Log()->Error(acting.Label() + ": its Activate actions would write more text in one step than " +
                          std::to_string(kZoneStepTextBytes) + " bytes; until the next step they reach no zone");
    }
    return false;
  }
  const bool own = tests > kZoneStepLoopTests - work.loopTests;
  if (own || tests > kStepLoopTests - total_.loopTests) {
    if (acting.FirstCut(ScriptCut::LoopTests)) {
      acting.Log()->Error(acting.Label() + ": " + (own ? "its" : "the level's") + " Activate actions started " +
                          std::to_string(own ? kZoneStepLoopTests : kStepLoopTests) +
                          " loop tests in one step; until the next step its Activate actions reach no zone");
    }
    return false;
  }
  work.loopTests += tests;
  total_.loopTests += tests;
  CountText(acting, textBytes);
  return true;
}

}  // namespace freerun
