#pragma once
// The kill gadget: strikes down the first live, appeared bot (in level order, not the nearest) whose centre
// of mass is within reach of the player's. The bot goes limp, dies and is thrown away from the player; the
// running level is not told, so the run goes on.

#include "character/gadgets/gadget.h"

namespace freerun {

class GadgetLevel;
class ModelHuman;
class ModelNode;

class GadgetKillBot : public Gadget {
 public:
  // The reach between the two centres of mass, level units.
  static constexpr int Distance = 300;
  // The size of the push given to each line of the struck bot.
  static constexpr double Impulse = 20;

  // Takes the level's player and its first bot now; the level must outlive the gadget.
  explicit GadgetKillBot(const GadgetLevel& level);

  // False once the run is lost or without a live player; otherwise whether some bot qualifies, the first
  // one in level order becoming the target.
  bool IsCanUse() override;
  void Play() override;
  // Strikes the target of the last IsCanUse.
  void KillBot();

  ModelHuman* Target() const { return _botModel; }

 private:
  const GadgetLevel& level_;
  ModelHuman* _selfModel;
  ModelHuman* _botModel;
  ModelNode* _COMnode;
};

}  // namespace freerun
