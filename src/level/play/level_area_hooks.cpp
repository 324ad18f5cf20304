/*
 * Passes the areas' questions and requests on to the running level, its services, camera and scene
 * controller. Nothing is stored but the reference to the level, so the level must outlive this
 * object, and answers reflect the moment of the call.
 */
#include "level/play/level_area_hooks.h"

#include "character/model/model_human.h"
#include "character/model/model_object.h"
#include "level/play/level_camera.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_scene_controller.h"
#include "level/play/level_services.h"

namespace freerun {

bool LevelAreaHooks::IsTrickBought(std::string_view itemId) const {
  // Owning a trick means a count above zero in the save.
  return level_.Services().GetItemCount(itemId) > 0;
}

bool LevelAreaHooks::IsHunterMode() const { return level_.isHunterMode(); }

bool LevelAreaHooks::IsDeath() const { return level_.IsDeath(); }

void LevelAreaHooks::TutorialAreaActivate(const KeyVariables& key, std::string_view description) {
  level_.TutorialAreaActivate(key, description);
}

void LevelAreaHooks::TutorialUnLockGame() { level_.TutorialUnLockGame(); }

void LevelAreaHooks::TutorialLockGame() { level_.TutorialLockGame(); }

std::vector<ModelHuman*> LevelAreaHooks::GetModelsByNames(std::span<const std::string> names) const {
  return level_.GetModelsByNames(names);
}

void LevelAreaHooks::FollowCamera(ModelHuman& model) {
  // A figure without a body leaves the camera on its present target.
  if (const ModelObject* body = model.ModelObject()) level_.Camera().SetNode(body->CameraNode());
}

void LevelAreaHooks::Arrest(ModelHuman& player) { level_.Arrest(player); }

void LevelAreaHooks::PlaySound(std::string_view name) { level_.Services().PlaySound(name); }

void LevelAreaHooks::ShowActivatedTrick(std::string_view itemName, int score) {
  // A level may run without a scene controller; the trick text is then dropped.
  if (LevelSceneController* scene = level_.levelSceneController()) scene->ShowActivatedTrick(itemName, score);
}

}  // namespace freerun
