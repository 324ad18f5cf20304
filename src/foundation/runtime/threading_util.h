#pragma once
// Which thread is this?

namespace freerun {

class MirrinThreadingUtil {
 public:
  // True on the thread that made the live engine (the one that runs its frames); false on every
  // other thread and when no engine is alive.
  static bool IsMainThread();
};

}  // namespace freerun
