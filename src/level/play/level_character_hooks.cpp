/*
 * Answers the calls of figures, catching and gadgets by passing them to the running level, its
 * services and camera, or to the area that is current. The current catch, trick and tutorial areas
 * are found through static accessors and may be absent, so those lookups are checked before use.
 */
#include "level/play/level_character_hooks.h"

#include "level/play/level_camera.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_scene_controller.h"
#include "level/play/level_services.h"
#include "level/runtime/arrest_area_runner.h"
#include "level/runtime/trick_area_runner.h"
#include "level/runtime/tutorial_area_runner.h"

namespace freerun {

float LevelCharacterHooks::SlowModeFrames() const { return level_.slowModeFrames(); }
Random& LevelCharacterHooks::GetRandom() { return level_.GetRandom(); }
// This asks for Zoom(), not CurrentZoom(), which is the level's normal zoom.
float LevelCharacterHooks::CameraZoom() const { return level_.Camera().Zoom(); }
Vector3d LevelCharacterHooks::CameraPosition() const { return level_.Camera().Position(); }

void LevelCharacterHooks::PlaySoundsOnce(std::string_view name, float volume) {
  level_.Services().PlaySoundOnce(name, volume);
}

// The level ignores this for a bot, and once the run has failed, been won or been cleared.
void LevelCharacterHooks::Death(ModelHuman& model, float delaySeconds) { level_.Death(model, delaySeconds); }
void LevelCharacterHooks::StopCamera() { level_.Camera().Stop(); }
void LevelCharacterHooks::PlaySound(std::string_view name) { level_.Services().PlaySound(name); }
void LevelCharacterHooks::AddCoins(int score) { level_.Services().AddCoins(score); }

void LevelCharacterHooks::AddRunStatistics(const ControllerStatistics& statistics) {
  level_.Services().AddRunStatistics(statistics);
}

// The model is not used: the active catch area takes over, and with none active the call does
// nothing.
void LevelCharacterHooks::Arrest(ModelHuman& /*model*/) {
  if (ArrestAreaRunner* area = ArrestAreaRunner::ActiveArrest()) area->Arresting();
}

void LevelCharacterHooks::TrickGetByModel(ModelHuman& model) { TrickAreaRunner::TrickGetByModel(model); }

// Without a current tutorial area no key is refused. The question is put through OnKeyClick, so
// asking also hands the key to the area.
bool LevelCharacterHooks::TutorialRefuses(ModelHuman& /*model*/, const KeyVariables& key) {
  TutorialAreaRunner* area = TutorialAreaRunner::current();
  return area && !area->OnKeyClick(key);
}

// False outside a trick area as well, so false does not prove that a trick is owned.
bool LevelCharacterHooks::TrickNotBought() const {
  const TrickAreaRunner* area = TrickAreaRunner::Current();
  return area && !area->isActive;
}

void LevelCharacterHooks::ShowTrickNotBought() {
  if (LevelSceneController* scene = level_.levelSceneController()) scene->TrickNotBuy();
}

bool LevelCharacterHooks::IsHunterMode() const { return level_.isHunterMode(); }
void LevelCharacterHooks::Murder(ModelHuman& model) { level_.Murder(model); }
void LevelCharacterHooks::Win(ModelHuman& model, float delaySeconds) { level_.Win(model, delaySeconds); }
void LevelCharacterHooks::Vibrate() { level_.Services().Vibrate(); }

bool LevelCharacterHooks::IsDeath() const { return level_.IsDeath(); }
ModelHuman* LevelCharacterHooks::GetUserModel() const { return level_.UserModel(); }
int LevelCharacterHooks::GetCount(std::string_view itemId) const { return level_.Services().GetItemCount(itemId); }
void LevelCharacterHooks::Consume(std::string_view itemId) { level_.Services().ConsumeItem(itemId); }

}  // namespace freerun
