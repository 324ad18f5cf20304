#pragma once
// An alert device with scripted answers: a scripted answer is given before Show returns (as a blocking
// system dialog would); without one the alert stays open until the test answers it.

#include <deque>
#include <vector>

#include "engine/devices/alert.h"

namespace freerun::engine {

class HeadlessAlert final : public Alert {
 public:
  void Show(AlertRequest request, AlertCallback onAnswer) override;

  // Queues the answer for the next alert shown.
  void ScriptAnswer(AlertAnswer answer) { scripted_.push_back(answer); }
  // Answers the oldest open alert; false when none is open.
  bool Answer(AlertAnswer answer);

  std::size_t OpenCount() const { return open_.size(); }
  // Every alert shown, in order.
  const std::vector<AlertRequest>& Shown() const { return shown_; }

 private:
  std::deque<AlertAnswer> scripted_;
  std::deque<AlertCallback> open_;
  std::vector<AlertRequest> shown_;
};

}  // namespace freerun::engine
