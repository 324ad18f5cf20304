#pragma once
// Items, the collectables of a level: bonus items (ItemScoreRunner), whose collection counts toward the
// level's stars, and coins (CoinRunner), which pay into the player's wallet. A player's centre of mass that
// comes within 80 units of an item picks it up, once per run; bots never pick anything up.

#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "engine/ref.h"
#include "foundation/geometry/vector3d.h"
#include "foundation/geometry/vector3f.h"
#include "foundation/util/color_utils.h"
#include "level/build/runner.h"
#include "level/play/location_parts.h"

namespace freerun {

class ItemGO;
class ModelHuman;
class SpriteAtlasCache;

class ItemRunner : public Runner, public CollidingItem {
 public:
  static constexpr float kRadius = 80;
  static constexpr Color kWhite{1, 1, 1, 1};

  // Reads X, Y (0) and Type (int, required); throws ContentError.
  explicit ItemRunner(pugi::xml_node node);

  // The pickup centre at the position (the element factory calls it once the item is made).
  virtual void Init();
  // The pickup test against one figure (every step, for every figure): nothing once picked up, for a bot
  // or outside the radius; otherwise the pickup plays, the item counts as taken and the figure gets it.
  void Collision(ModelHuman& model) override;
  // What the figure gets for the item.
  virtual void AddBonus(ModelHuman& model) = 0;
  // The pickup shows.
  virtual void Play() = 0;

  // Also moves the pickup centre.
  void Move(const Point& d) override;
  bool Render() override { return true; }
  // Collectable again, the pickup centre back at the start position.
  void Reset() override;

  // Strictly within Radius of the pickup centre in x and y (each square in double, then float).
  bool Inside(const Vector3d& p) const;

  // 0 makes a bonus item, anything else a coin.
  int Type = 0;
  float Radius = kRadius;
  Vector3f CentrPoint;
  // Cannot be picked up: taken already, or a coin spot switched off.
  bool inclusion = false;
  Color DefaultColor = kWhite;
  Color CurrentColor = kWhite;
};

// A bonus item: its score counts for the level's points and its collection for the stars.
class ItemScoreRunner : public ItemRunner {
 public:
  // Reads Score (int, 0: a bonus item's points, a coin spot's weight in the selection). The view's atlases
  // come from `atlases`.
  explicit ItemScoreRunner(pugi::xml_node node, SpriteAtlasCache* atlases = nullptr,
                           std::string_view templateName = "ScoreItem");

  std::string_view ClassName() const override { return "ItemScoreRunner"; }

  // The view of the template, under the layer, initialised.
  void GenerateObject() override;
  // The view stands at the position, z -10.
  void UpdateEngineObjectPosition() override;
  void Reset() override;
  // The view shows "+score".
  void Play() override;
  // The figure collects the bonus; the sound "bonus_pickup".
  void AddBonus(ModelHuman& model) override;

  ItemGO* content() const { return content_.Get(); }

  int score = 0;
  std::string templateName;

 private:
  SpriteAtlasCache* atlases_;
  engine::Ref<ItemGO> content_;
};

}  // namespace freerun
