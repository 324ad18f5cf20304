/*
 * Whether a hunter may arrest is settled once, on entry: Activate has Arm measure the targets,
 * ReactionInfo passes the result to the reaction filter, and Arresting later acts on the targets
 * listed. A target that moves while the hunter stays inside does not change IsArrest. The active
 * area is kept in the live LevelAreas, so a later entry replaces it.
 */
#include "level/runtime/arrest_area_runner.h"

#include <cmath>
#include <utility>

#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "foundation/xml/xml_utils.h"
#include "level/runtime/level_areas.h"

namespace freerun {

namespace {

const Vector3d* CentreOfMass(const ModelHuman& model) {
  const ModelObject* body = model.ModelObject();
  const ModelNode* node = body ? body->CenterOfMassNode() : nullptr;
  return node ? node->Start : nullptr;
}

}  // namespace

ArrestAreaRunner::ArrestAreaRunner(float x, float y, float width, float height, std::string name,
                                   pugi::xml_node node)
    : AreaRunner(x, y, width, height, std::move(name), node, AreaType::Catch) {
  if (node) Distance = XmlUtils::ParseFloat(XmlUtils::Require(node, "Distance"), kDefaultDistance);
}

ArrestAreaRunner* ArrestAreaRunner::ActiveArrest() {
  LevelAreas* areas = LevelAreas::Live();
  return areas ? areas->activeArrest : nullptr;
}

void ArrestAreaRunner::Activate(ModelHuman& model) {
  if (model.Arrests().empty()) {
    // The runner got here first: the area stays off until the level reloads.
    SetIsEnabled(false);
    return;
  }
  if (!IsEnabled()) return;
  // Cleared first, because Arm only ever sets it; the targets listed by earlier entries stay.
  IsArrest = false;
  ActiveModel = &model;
  if (LevelAreas* areas = LevelAreas::Live()) areas->activeArrest = this;
  Arm(model);
  // Told after Arm, so that holders asking again get the new IsArrest.
  NoteOffers();
}

void ArrestAreaRunner::Arm(ModelHuman& model) {
  AreaLevel* level = LevelAreas::Level();
  const Vector3d* hunter = CentreOfMass(model);
  if (!level || !hunter) return;
  const int sign = model.Sign();
  for (ModelHuman* target : level->GetModelsByNames(model.Arrests())) {
    const Vector3d* prey = CentreOfMass(*target);
    if (!prey) continue;
    const double dx = hunter->X - prey->X;
    // With sign 1, a hunter at 500 and a target at 250 give dx 250, which is behind and beyond a
    // Distance of 200. A target at 300 gives exactly 200 and does not arm.
    const bool behind = (dx > 0 && sign == 1) || (dx < 0 && sign == -1);
    if (behind && std::fabs(dx) > Distance) {
      IsArrest = true;
      ArrestModels.push_back(target);
    }
  }
}

void ArrestAreaRunner::Deactivate(ModelHuman& /*model*/) {
  IsArrest = false;
  if (LevelAreas* areas = LevelAreas::Live()) areas->activeArrest = nullptr;
  NoteOffers();
}

void ArrestAreaRunner::Reset() {
  AreaRunner::Reset();
  SetIsEnabled(true);
  ArrestModels.clear();
}

ReactionArea ArrestAreaRunner::ReactionInfo(const ModelHuman& model) const {
  ReactionArea area = AreaRunner::ReactionInfo(model);
  area.AreaKind = ReactionArea::Kind::Catch;
  area.CatchArmed = IsEnabled() && IsArrest;
  return area;
}

void ArrestAreaRunner::Arresting() {
  AreaLevel* level = LevelAreas::Level();
  if (!level) return;
  for (ModelHuman* model : ArrestModels) {
    if (!model->IsSelf()) continue;
    // Deactivate leaves ActiveModel set, so the camera can follow a hunter that has already left.
    if (ActiveModel) level->FollowCamera(*ActiveModel);
    level->Arrest(*model);
  }
}

}  // namespace freerun
