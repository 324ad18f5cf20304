/*
 * Tests a figure's centre of mass against a circle around an item and, on a hit, plays the pickup,
 * marks the item as taken and hands over the bonus. The circle's centre is a copy of the runner's
 * position, so Init, Move and Reset each take it anew. A bonus item's view shows the score while
 * the figure collects it; without a view the bonus is still collected.
 */
#include "level/runtime/item_runner.h"

#include <cmath>

#include "character/model/character_level_hooks.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "engine/object.h"
#include "foundation/xml/xml_utils.h"
#include "level/runtime/item_view.h"

namespace freerun {

namespace {

constexpr std::string_view kPickupSound = "bonus_pickup";
constexpr float kViewDepth = -10;

void PlaySound(ModelHuman& model, std::string_view name) {
  if (CharacterLevelHooks* hooks = model.Hooks()) hooks->PlaySound(name);
}

}  // namespace

// --- ItemRunner -----------------------------------------------------------------------------------------

ItemRunner::ItemRunner(pugi::xml_node node)
    : Runner(XmlUtils::ParseFloat(node.attribute("X"), 0), XmlUtils::ParseFloat(node.attribute("Y"), 0)),
      Type(XmlUtils::ParseInt(XmlUtils::Require(node, "Type"), 0)) {
  TypeClass = RunnerType::Item;
}

void ItemRunner::Init() { CentrPoint = Vector3f(Position().X, Position().Y, 0); }

void ItemRunner::Move(const Point& d) {
  Runner::Move(d);
  CentrPoint = Vector3f(Position().X, Position().Y, 0);
}

void ItemRunner::Reset() {
  Runner::Reset();
  CentrPoint = Vector3f(Position().X, Position().Y, 0);
  inclusion = false;
}

// Depth is ignored. With the default radius, offsets of 48 and 64 give 2304 + 4096 = 6400, whose
// root is 80, so that point is outside.
bool ItemRunner::Inside(const Vector3d& p) const {
  const auto dx = static_cast<float>(std::pow(p.X - CentrPoint.X, 2));
  const auto dy = static_cast<float>(std::pow(p.Y - CentrPoint.Y, 2));
  return std::sqrt(dx + dy) < Radius;
}

// A figure without a body or a centre node leaves the item collectable. The item is marked as
// taken before the bonus is handed over, so a test made from within AddBonus finds it gone.
void ItemRunner::Collision(ModelHuman& model) {
  if (inclusion || model.IsBot()) return;
  const ModelObject* body = model.ModelObject();
  const ModelNode* centre = body ? body->CenterOfMassNode() : nullptr;
  if (!centre || !Inside(*centre->Start)) return;
  Play();
  inclusion = true;
  AddBonus(model);
}

// --- ItemScoreRunner ------------------------------------------------------------------------------------

ItemScoreRunner::ItemScoreRunner(pugi::xml_node node, SpriteAtlasCache* atlases, std::string_view templateName)
    : ItemRunner(node),
      score(XmlUtils::ParseInt(node.attribute("Score"), 0)),
      templateName(templateName),
      atlases_(atlases) {}

// When the base makes no engine object, content_ is not set, which is why Reset and Play check for
// a view.
void ItemScoreRunner::GenerateObject() {
  Runner::GenerateObject();
  engine::Object* object = EngineObject();
  if (!object) return;
  content_ = object->AddComponent<ItemGO>(templateName, atlases_);
  content_->Init();
}

void ItemScoreRunner::UpdateEngineObjectPosition() {
  if (engine::Object* object = EngineObject()) object->SetLocalPosition({Position().X, Position().Y, kViewDepth});
}

void ItemScoreRunner::Reset() {
  ItemRunner::Reset();
  if (ItemGO* view = content()) view->Reset();
}

void ItemScoreRunner::Play() {
  if (ItemGO* view = content()) view->PlayEnd(score);
}

void ItemScoreRunner::AddBonus(ModelHuman& model) {
  model.CollectBonus(this, score);
  PlaySound(model, kPickupSound);
}

}  // namespace freerun
