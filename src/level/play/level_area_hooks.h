#pragma once
// The running level as the areas see it: the trick ownership from the save, the mode and the run's state,
// the tutorial slow-down and hold, the figures by name, the camera, the arrest end, sounds and the in-level
// display's trick texts.

#include "level/runtime/level_areas.h"

namespace freerun {

class LevelMainController;

class LevelAreaHooks : public AreaLevel {
 public:
  explicit LevelAreaHooks(LevelMainController& level) : level_(level) {}

  bool IsTrickBought(std::string_view itemId) const override;
  bool IsHunterMode() const override;
  bool IsDeath() const override;
  void TutorialAreaActivate(const KeyVariables& key, std::string_view description) override;
  void TutorialUnLockGame() override;
  void TutorialLockGame() override;
  std::vector<ModelHuman*> GetModelsByNames(std::span<const std::string> names) const override;
  void FollowCamera(ModelHuman& model) override;
  void Arrest(ModelHuman& player) override;
  void PlaySound(std::string_view name) override;
  void ShowActivatedTrick(std::string_view itemName, int score) override;

 private:
  LevelMainController& level_;
};

}  // namespace freerun
