#pragma once
// A coin spot. A level places more spots than it pays out: each run a seeded selection (CoinSetter) switches
// on spots whose weights (Score) add up to the level's coin total, and the running level then gives each
// switched-on coin its face value and colour. A spot that is off shows nothing and ignores every figure.

#include "level/runtime/item_runner.h"

namespace freerun {

class CoinRunner : public ItemScoreRunner, public LevelCoin {
 public:
  // Reads GroupId (int, 0); the weight is Score. The view's atlases come from `atlases`.
  explicit CoinRunner(pugi::xml_node node, SpriteAtlasCache* atlases = nullptr);

  std::string_view ClassName() const override { return "CoinRunner"; }

  // The view, then the spot is switched off.
  void GenerateObject() override;
  // Only while the spot is on.
  void Collision(ModelHuman& model) override;
  // The sound "bonus_pickup", then the figure's wallet gets the coin's score.
  void AddBonus(ModelHuman& model) override;
  // Off again, the weight as score, white.
  void Reset() override;

  // On: collectable and shown; off: neither.
  void SetEnable(bool on);
  void SetColor(const Color& color);

  // --- LevelCoin
  bool IsCoinEnabled() const override { return enabled; }
  void SetCoinScore(int value) override { score = value; }
  void SetCoinColor(const Color& value) override { SetColor(value); }

  bool enabled = false;
  int groupID = 0;
  // The element's Score: the spot's weight in the selection.
  int defaultScore = 0;
};

}  // namespace freerun
