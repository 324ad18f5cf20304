#pragma once
// The catch (arrest) area: a hunter that enters it far enough ahead of its target lies in wait, and its
// arrest move ends the run. The runner disarms the area by reaching it first, until the level reloads.

#include <vector>

#include "level/runtime/area_runner.h"

namespace freerun {

class ArrestAreaRunner : public AreaRunner {
 public:
  static constexpr float kDefaultDistance = 200;

  // Reads Distance (float, required when there is an element; kDefaultDistance without one).
  ArrestAreaRunner(float x, float y, float width, float height, std::string name, pugi::xml_node node);

  std::string_view ClassName() const override { return "ArrestAreaRunner"; }

  // The catch area a hunter entered last, or none (of the live level).
  static ArrestAreaRunner* ActiveArrest();

  // A figure without arrest targets switches the area off. Otherwise, while the area is on, the hunter
  // becomes ActiveModel and this area the active one, and every target found by name that is behind the
  // hunter (against its facing) by more than Distance is listed and arms the area.
  void Activate(ModelHuman& model) override;
  // Whichever figure leaves: disarmed, no active catch area.
  void Deactivate(ModelHuman& model) override;
  // Also: on again and no targets listed.
  void Reset() override;
  ReactionArea ReactionInfo(const ModelHuman& model) const override;

  // The hunter started its arrest move: for the player among the listed targets the camera follows the
  // hunter and the run ends by arrest.
  void Arresting();

  // A hunter inside has a target far enough behind it.
  bool IsArrest = false;
  // The hunter that entered last.
  ModelHuman* ActiveModel = nullptr;
  // The targets found since the last reset (a target may be listed more than once).
  std::vector<ModelHuman*> ArrestModels;
  // How far the target must be behind the hunter.
  float Distance = kDefaultDistance;

 private:
  // Lists the targets behind the hunter `model` by more than Distance; any arms the area.
  void Arm(ModelHuman& model);
};

}  // namespace freerun
