/*
 * Spots start and reset switched off, so a selection has to follow each reset before coins can be
 * collected. Until a face value replaces it, score holds the weight that the selection reads.
 */
#include "level/runtime/coin_runner.h"

#include "character/model/character_level_hooks.h"
#include "character/model/model_human.h"
#include "foundation/xml/xml_utils.h"
#include "level/runtime/item_view.h"

namespace freerun {

CoinRunner::CoinRunner(pugi::xml_node node, SpriteAtlasCache* atlases)
    : ItemScoreRunner(node, atlases, "CoinItem"), groupID(XmlUtils::ParseInt(node.attribute("GroupId"), 0)) {
  defaultScore = score;
}

void CoinRunner::GenerateObject() {
  ItemScoreRunner::GenerateObject();
  SetEnable(false);
}

void CoinRunner::Collision(ModelHuman& model) {
  if (enabled) ItemScoreRunner::Collision(model);
}

void CoinRunner::AddBonus(ModelHuman& model) {
  if (CharacterLevelHooks* hooks = model.Hooks()) hooks->PlaySound("bonus_pickup");
  model.AddCoin(score);
}

void CoinRunner::Reset() {
  ItemScoreRunner::Reset();
  SetEnable(false);
  // SetCoinScore may have overwritten the weight, and the next selection adds up score.
  score = defaultScore;
  SetColor(kWhite);
}

void CoinRunner::SetEnable(bool on) {
  enabled = on;
  // Runs opposite to enabled, so both change only here together.
  inclusion = !on;
  SetIsEnabled(on);
}

void CoinRunner::SetColor(const Color& color) {
  CurrentColor = color;
  if (ItemGO* view = content()) view->SetColor(color);
}

}  // namespace freerun
