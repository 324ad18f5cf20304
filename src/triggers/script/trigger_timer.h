#pragma once
// A zone's frame timer. Started with n, it is ticked once at the end of every step (the zone sits in the
// level's list of per-tick runners meanwhile) and raises Timeout on the tick that finds the count at 1:
// started during a step's figures' pass, n = 1 fires in that same step and n fires n - 1 steps later;
// restarted by the actions of its own Timeout, it fires n steps later. n <= 0 behaves like 1. A tick whose
// zone cannot pay for reading $Model fires at the next tick that can.

namespace freerun {

class TriggerScript;

class TriggerTimer {
 public:
  explicit TriggerTimer(TriggerScript& parent) : _Parent(parent) {}

  // Asks the zone to be ticked, then counts from `frames` (a running timer simply restarts).
  void Start(int frames);
  // One tick: true when the timer is idle afterwards, which takes the zone off the per-tick list. The
  // Timeout is checked with the figure that $Model names at that moment (normally none).
  bool Render();
  void Reset() { _IsActiv = false; }

  bool IsActive() const { return _IsActiv; }
  int Counter() const { return _Counter; }

 private:
  bool _IsActiv = false;
  int _Counter = 0;
  TriggerScript& _Parent;
};

}  // namespace freerun
