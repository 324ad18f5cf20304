/*
 * Turns entering and leaving a help area into slow-down, hold and release calls on the live level.
 * Activate stores the area in the shared tutorialCurrent, Deactivate asks for the hold while that
 * is set, and OnKeyClick clears it when the expected key comes.
 */
#include "level/runtime/tutorial_area_runner.h"

#include <utility>

#include "character/model/model_human.h"
#include "foundation/xml/xml_utils.h"
#include "level/runtime/level_areas.h"

namespace freerun {

TutorialAreaRunner::TutorialAreaRunner(float x, float y, float width, float height, std::string name,
                                       pugi::xml_node node)
    : AreaRunner(x, y, width, height, std::move(name), node, AreaType::Help),
      Key(XmlUtils::ParseName(node.attribute("Key"), "")),
      Description(XmlUtils::ParseName(node.attribute("Description"), "")) {}

TutorialAreaRunner* TutorialAreaRunner::current() {
  LevelAreas* areas = LevelAreas::Live();
  return areas ? areas->tutorialCurrent : nullptr;
}

void TutorialAreaRunner::Activate(ModelHuman& model) {
  LevelAreas* areas = LevelAreas::Live();
  AreaLevel* level = LevelAreas::Level();
  // The checks precede the write to tutorialCurrent, so a refused entry does not make this area
  // the waiting one.
  if (!level || level->IsHunterMode() || level->IsDeath() || model.IsBot() || !model.IsActionInterval()) return;
  areas->tutorialCurrent = this;
  level->TutorialAreaActivate(Key, Description);
}

void TutorialAreaRunner::Deactivate(ModelHuman& /*model*/) {
  AreaLevel* level = LevelAreas::Level();
  if (current() && level) level->TutorialLockGame();
}

bool TutorialAreaRunner::OnKeyClick(const KeyVariables& key) {
  if (!key.IsEqual(Key)) return false;
  if (AreaLevel* level = LevelAreas::Level()) level->TutorialUnLockGame();
  // With no area waiting, Deactivate no longer locks the game when the figure leaves after
  // pressing the key.
  if (LevelAreas* areas = LevelAreas::Live()) areas->tutorialCurrent = nullptr;
  return true;
}

}  // namespace freerun
