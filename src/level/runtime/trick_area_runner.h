#pragma once
// The trick area: inside it a trick-capable figure may perform the trick that the player bought (the store
// item ItemName) for Score points. The area's view shows the trick's icon and plays its animation; the
// trick's reactions are offered only while the trick is owned.

#include <string>
#include <string_view>

#include "engine/ref.h"
#include "level/runtime/area_runner.h"

namespace freerun {

class TrickGO;

class TrickAreaRunner : public AreaRunner {
 public:
  // Reads ItemName (text, none) and Score (int, 0); the ownership of the trick is asked at once. The view's
  // atlases come from `atlases`.
  TrickAreaRunner(float x, float y, float width, float height, std::string name, pugi::xml_node node,
                  SpriteAtlasCache* atlases = nullptr);

  std::string_view ClassName() const override { return "TrickAreaRunner"; }

  // The trick area that a trick-capable figure is in, or none (of the live level).
  static TrickAreaRunner* Current();
  // A trick move started for `model`: for the player inside the current trick area the trick counts (the
  // sound "trick_activate", the figure collects it, the view plays its activation, the display names it).
  // Nothing for a bot or outside every trick area.
  static void TrickGetByModel(ModelHuman& model);

  // The view (a TrickGO on the runner's engine object), initialised with the trick's ownership.
  void GenerateObject() override;
  void InitRunner(const Point& offset) override;
  void Move(const Point& d) override;
  // The view stands at the centre of the area's bounding rectangle, z -10.
  void UpdateEngineObjectPosition() override;
  // Also: no current trick area, and the ownership asked again.
  void Reset() override;
  void Activate(ModelHuman& model) override;
  void Deactivate(ModelHuman& model) override;
  ReactionArea ReactionInfo(const ModelHuman& model) const override;

  // Asks the ownership again; the view is initialised anew only when it changed (after a purchase).
  void Refresh();

  TrickGO* content() const { return content_.Get(); }

  // The player owns the trick.
  bool isActive = false;
  // The trick's store item id.
  std::string itemName;
  // Points for the trick.
  int score = 0;

 private:
  static bool IsTrickBought(std::string_view itemName);
  void InitView();

  SpriteAtlasCache* atlases_;
  engine::Ref<TrickGO> content_;
};

}  // namespace freerun
