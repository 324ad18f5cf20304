/*
 * Owns the gadgets by type and gates each use on a charge and a target. The check has to come
 * right before Play, because the kill gadget's IsCanUse also picks the bot that Play strikes.
 */
#include "character/gadgets/controller_gadgets.h"

#include "character/gadgets/gadget_kill_bot.h"
#include "character/gadgets/gadget_level.h"
#include "character/model/model_human.h"

namespace freerun {

ControllerGadgets::ControllerGadgets(GadgetLevel& level) : level_(level) {
  AddGadget(std::make_unique<GadgetKillBot>(level));
}

void ControllerGadgets::ActivateGadget(GadgetType type) {
  Gadget* gadget = GetGadget(type);
  if (!gadget || !CanActivateGadget(*gadget)) return;
  SpendCharge(type);
  gadget->Play();
  if (ModelHuman* player = level_.GetUserModel()) player->UseGadget(gadget->Type());
}

Gadget* ControllerGadgets::GetGadget(GadgetType type) const {
  auto it = _allGadgets.find(type);
  return it == _allGadgets.end() ? nullptr : it->second.get();
}

bool ControllerGadgets::CanActivateGadget(Gadget& gadget) const {
  // Without a charge the gadget is not asked at all, so its current target stays as it was.
  return GetChargeCount(gadget.Type()) > 0 && gadget.IsCanUse();
}

int ControllerGadgets::GetChargeCount(GadgetType) const { return level_.GetCount(ChargeItem); }

void ControllerGadgets::SpendCharge(GadgetType) { level_.Consume(ChargeItem); }

void ControllerGadgets::AddGadget(std::unique_ptr<Gadget> gadget) {
  const GadgetType type = gadget->Type();
  // The gadget must not be null; one already stored under that type is destroyed.
  _allGadgets.insert_or_assign(type, std::move(gadget));
}

}  // namespace freerun
