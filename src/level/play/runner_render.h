#pragma once
// The runners stepped once per tick after the characters until their step reports them finished (playing
// sprite animations and particles, trigger zones whose timer runs). One list belongs to each live location;
// the static accessors reach the list of the live one, so nothing of a dropped level is stepped again.

#include <vector>

namespace freerun {

class Runner;

class RunnerRender {
 public:
  // Becomes the current list.
  RunnerRender();
  // Stops being current (when it still is).
  ~RunnerRender();
  RunnerRender(const RunnerRender&) = delete;
  RunnerRender& operator=(const RunnerRender&) = delete;

  // The list of the live location, or none.
  static RunnerRender* Current();
  // Appends to the current list; nothing without one.
  static void AddRunner(Runner* runner);

  // Appends unless the same runner is already listed.
  void Add(Runner* runner);
  // Steps the list from its last runner to its first; a runner whose step reports it finished leaves at
  // once. A runner added during the walk is first stepped on the next call.
  void RenderRunners();
  void Reset() { renderRunners_.clear(); }
  const std::vector<Runner*>& Runners() const { return renderRunners_; }

 private:
  std::vector<Runner*> renderRunners_;
};

}  // namespace freerun
