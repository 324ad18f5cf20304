/*
 * Tracks which trick area a trick-capable figure is in, rewards the trick performed there and
 * keeps the area's view in step with ownership. Activate and Deactivate write the live level's
 * shared trickCurrent, which TrickGetByModel reads when a trick starts. Ownership is cached in
 * isActive, and Reset and Refresh ask the level for it again.
 */
#include "level/runtime/trick_area_runner.h"

#include <utility>

#include "character/model/model_human.h"
#include "engine/object.h"
#include "foundation/xml/xml_utils.h"
#include "level/runtime/level_areas.h"
#include "level/runtime/trick_view.h"

namespace freerun {

namespace {
constexpr std::string_view kActivateSound = "trick_activate";
constexpr float kViewDepth = -10;
}  // namespace

TrickAreaRunner::TrickAreaRunner(float x, float y, float width, float height, std::string name, pugi::xml_node node,
                                 SpriteAtlasCache* atlases)
    : AreaRunner(x, y, width, height, std::move(name), node, AreaType::Trick),
      itemName(XmlUtils::ParseName(node.attribute("ItemName"), "")),
      score(XmlUtils::ParseInt(node.attribute("Score"), 0)),
      atlases_(atlases) {
  // Asked in the body because isActive is declared before itemName: a member initialiser for it
  // would run before the name is parsed.
  isActive = IsTrickBought(itemName);
}

TrickAreaRunner* TrickAreaRunner::Current() {
  LevelAreas* areas = LevelAreas::Live();
  return areas ? areas->trickCurrent : nullptr;
}

bool TrickAreaRunner::IsTrickBought(std::string_view itemName) {
  AreaLevel* level = LevelAreas::Level();
  return level && level->IsTrickBought(itemName);
}

// The figure collects the trick and the view plays even when there is no level to ask; only the
// sound and the display of the trick are then skipped.
void TrickAreaRunner::TrickGetByModel(ModelHuman& model) {
  TrickAreaRunner* current = Current();
  if (!current || !model.IsSelf()) return;
  AreaLevel* level = LevelAreas::Level();
  if (level) level->PlaySound(kActivateSound);
  model.CollectTrick(current, current->score);
  if (TrickGO* view = current->content()) view->RunActivate();
  if (level) level->ShowActivatedTrick(current->itemName, current->score);
}

void TrickAreaRunner::GenerateObject() {
  Runner::GenerateObject();
  if (engine::Object* object = EngineObject()) content_ = object->AddComponent<TrickGO>(atlases_);
  // Without an engine object no view is made, and InitView then does nothing.
  InitView();
}

void TrickAreaRunner::InitRunner(const Point& offset) {
  AreaRunner::InitRunner(offset);
  UpdateEngineObjectPosition();
}

void TrickAreaRunner::Move(const Point& d) {
  AreaRunner::Move(d);
  // The view follows the bounding rectangle, which the quad moves after the runner.
  UpdateEngineObjectPosition();
}

void TrickAreaRunner::UpdateEngineObjectPosition() {
  if (engine::Object* object = EngineObject()) {
    object->SetLocalPosition({rectangle.MidX(), rectangle.MidY(), kViewDepth});
  }
}

void TrickAreaRunner::Reset() {
  AreaRunner::Reset();
  if (LevelAreas* areas = LevelAreas::Live()) areas->trickCurrent = nullptr;
  // The flag is refreshed before InitView, which chooses between the trick's icon and the lock
  // from it.
  isActive = IsTrickBought(itemName);
  NoteOffers();
  InitView();
}

void TrickAreaRunner::Activate(ModelHuman& model) {
  if (!model.IsTrick()) return;
  if (LevelAreas* areas = LevelAreas::Live()) areas->trickCurrent = this;
}

void TrickAreaRunner::Deactivate(ModelHuman& model) {
  if (!model.IsTrick()) return;
  if (LevelAreas* areas = LevelAreas::Live()) areas->trickCurrent = nullptr;
}

ReactionArea TrickAreaRunner::ReactionInfo(const ModelHuman& model) const {
  ReactionArea area = AreaRunner::ReactionInfo(model);
  area.AreaKind = ReactionArea::Kind::Trick;
  // This is the cached flag, so a purchase shows here only after Refresh or Reset.
  area.TrickBought = isActive;
  return area;
}

void TrickAreaRunner::Refresh() {
  const bool bought = IsTrickBought(itemName);
  // Initialising the view shows both of its sprites again and restarts the idle animation, so an
  // unchanged ownership must leave a running or finished activation alone.
  if (bought == isActive) return;
  isActive = bought;
  NoteOffers();
  InitView();
}

void TrickAreaRunner::InitView() {
  if (TrickGO* view = content()) view->Init(itemName, isActive);
}

}  // namespace freerun
