#pragma once
// A consumable gadget the player can use during a run.

#include "character/controllers/gadget_type.h"

namespace freerun {

class Gadget {
 public:
  explicit Gadget(GadgetType type) : _gadgetType(type) {}
  virtual ~Gadget() = default;
  Gadget(const Gadget&) = delete;
  Gadget& operator=(const Gadget&) = delete;

  // Whether the gadget has something to act on now.
  virtual bool IsCanUse() = 0;
  virtual void Play() { _isActive = true; }
  virtual void Stop() { _isActive = false; }

  // Set while the gadget acts.
  bool IsActive() const { return _isActive; }
  GadgetType Type() const { return _gadgetType; }

 protected:
  bool _isActive = false;

 private:
  GadgetType _gadgetType;
};

}  // namespace freerun
