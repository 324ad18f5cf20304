#pragma once
// The running level as the characters, their catching and the gadgets see it: the step services (slow
// motion, the level's generator, sounds, the camera) and the calls that go up (ends of the run, coins, the
// save). Kept apart from LevelMainController because the figures' hooks and the level's own ends share
// names with different meanings (a figure's Arrest starts the active catch area, the level's ends the run).

#include <span>
#include <string_view>
#include <vector>

#include "character/animation/sound_hook.h"
#include "character/controllers/controller_catching.h"
#include "character/gadgets/gadget_level.h"
#include "character/model/character_level_hooks.h"
#include "character/model/model_step_context.h"

namespace freerun {

class LevelMainController;

class LevelCharacterHooks : public ModelStepContext,
                            public SoundHook,
                            public CharacterLevelHooks,
                            public CatchingHooks,
                            public GadgetLevel {
 public:
  explicit LevelCharacterHooks(LevelMainController& level) : level_(level) {}

  // The bots, in level order, once the figures exist.
  void SetBots(std::vector<ModelHuman*> bots) { bots_ = std::move(bots); }

  // --- ModelStepContext
  float SlowModeFrames() const override;
  Random& GetRandom() override;
  SoundHook& Sounds() override { return *this; }
  float CameraZoom() const override;
  Vector3d CameraPosition() const override;

  // --- SoundHook
  void PlaySoundsOnce(std::string_view name, float volume) override;

  // --- CharacterLevelHooks
  void Death(ModelHuman& model, float delaySeconds) override;
  void StopCamera() override;
  void PlaySound(std::string_view name) override;
  void AddCoins(int score) override;
  void AddRunStatistics(const ControllerStatistics& statistics) override;
  // The level's current catch, trick and tutorial areas answer.
  void Arrest(ModelHuman& model) override;
  void TrickGetByModel(ModelHuman& model) override;
  bool TutorialRefuses(ModelHuman& model, const KeyVariables& key) override;
  bool TrickNotBought() const override;
  void ShowTrickNotBought() override;

  // --- CatchingHooks
  bool IsHunterMode() const override;
  void Murder(ModelHuman& model) override;
  void Win(ModelHuman& model, float delaySeconds) override;
  void Vibrate() override;

  // --- GadgetLevel
  bool IsDeath() const override;
  ModelHuman* GetUserModel() const override;
  std::span<ModelHuman* const> GetAllBotModels() const override { return bots_; }
  int GetCount(std::string_view itemId) const override;
  void Consume(std::string_view itemId) override;

 private:
  LevelMainController& level_;
  std::vector<ModelHuman*> bots_;
};

}  // namespace freerun
