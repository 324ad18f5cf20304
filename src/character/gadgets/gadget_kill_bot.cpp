#include "character/gadgets/gadget_kill_bot.h"

#include "character/controllers/controller_model_effect.h"
#include "character/gadgets/gadget_level.h"
#include "character/model/controller_physics.h"
#include "character/model/model_human.h"
#include "character/model/model_line.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "character/model/node_names.h"

namespace freerun {

GadgetKillBot::GadgetKillBot(const GadgetLevel& level)
    : Gadget(GadgetType::KillBot),
      level_(level),
      _selfModel(level.GetUserModel()),
      _botModel(level.GetAllBotModels().empty() ? nullptr : level.GetAllBotModels().front()),
      _COMnode(_selfModel ? _selfModel->GetNode(NodeName::CenterOfMass) : nullptr) {}

bool GadgetKillBot::IsCanUse() {
  if (level_.IsDeath() || !_selfModel || _selfModel->IsDeath()) return false;
  for (ModelHuman* bot : level_.GetAllBotModels()) {
    _botModel = bot;
    // A missing node gives NaN, which is never below the reach.
    if (!bot->IsDeath() && bot->IsDelayEnd() &&
        ModelHuman::Distance(*_selfModel, *bot, NodeName::CenterOfMass, NodeName::CenterOfMass) < Distance) {
      return true;
    }
  }
  return false;
}

void GadgetKillBot::Play() {
  _isActive = true;
  KillBot();
  _isActive = false;
}

void GadgetKillBot::KillBot() {
  ModelHuman* bot = _botModel;
  if (!bot || !bot->ModelObject() || !_COMnode) return;
  bot->StartPhysics();
  bot->Death(GameEndType::GE_MURDER);
  const Vector3d c = *_COMnode->Start;
  ModelObject& body = *bot->ModelObject();
  for (ModelLine* line : body.EdgesAll()) {
    const Vector3d m = line->Center();
    // A line centred on the player has no direction away from it: a zero vector normalizes to zero, so it
    // gets no push rather than a NaN.
    bot->Strike(*line, m, (m - c).Normalized() * Impulse);
  }
  body.RenderMacroNode();
  bot->ControllerPhysics()->Render(bot->SlowModeFrames());
  body.RenderMacroNode();
  if (ControllerModelEffect* effects = ControllerModelEffect::Of(*_selfModel)) effects->RunAntibotEffect();
}

}  // namespace freerun
