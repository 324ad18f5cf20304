/*
 * Every alert is recorded, then either answered at once from the script queue or parked until
 * Answer is called.
 */
#include "engine/headless/headless_alert.h"

#include <utility>

namespace freerun::engine {

void HeadlessAlert::Show(AlertRequest request, AlertCallback onAnswer) {
  shown_.push_back(std::move(request));
  if (scripted_.empty()) {
    open_.push_back(std::move(onAnswer));
    return;
  }
  const AlertAnswer answer = scripted_.front();
  scripted_.pop_front();
  if (onAnswer) onAnswer(answer);
}

bool HeadlessAlert::Answer(AlertAnswer answer) {
  if (open_.empty()) return false;
  // Taken off the queue before the call, so a callback that shows another alert finds this one
  // already gone.
  AlertCallback onAnswer = std::move(open_.front());
  open_.pop_front();
  if (onAnswer) onAnswer(answer);
  return true;
}

}  // namespace freerun::engine
