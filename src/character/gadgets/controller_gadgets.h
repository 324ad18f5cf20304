#pragma once
// The player's gadgets in one level. Charges are the owned count of the store item "GADGET_FORCEBLASTER";
// each use consumes one, and only a use that has something to act on.

#include <map>
#include <memory>
#include <string_view>

#include "character/controllers/gadget_type.h"
#include "character/gadgets/gadget.h"

namespace freerun {

class GadgetLevel;

class ControllerGadgets {
 public:
  static constexpr std::string_view ChargeItem = "GADGET_FORCEBLASTER";

  // Made after the level's figures exist; makes the kill gadget. `level` must outlive the controller.
  explicit ControllerGadgets(GadgetLevel& level);

  // With a charge and something to act on: spends a charge, plays the gadget and counts the use in the
  // player's run statistics. Otherwise nothing.
  void ActivateGadget(GadgetType type);
  // None when no gadget of that type exists.
  Gadget* GetGadget(GadgetType type) const;
  bool CanActivateGadget(Gadget& gadget) const;
  // The same charges serve every type.
  int GetChargeCount(GadgetType type) const;
  void SpendCharge(GadgetType type);
  // Replaces a gadget of the same type.
  void AddGadget(std::unique_ptr<Gadget> gadget);

 private:
  GadgetLevel& level_;
  std::map<GadgetType, std::unique_ptr<Gadget>> _allGadgets;
};

}  // namespace freerun
