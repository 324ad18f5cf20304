#pragma once
// A built level: the parsed level (Sets), the spatial grid of its quads, the list of per-tick runners and
// the characters. One step of the level runs in a fixed order (Render); Reload restarts it in place.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/build/sets.h"
#include "level/play/runner_render.h"
#include "level/runtime/grid.h"

namespace freerun {

class CatchingHooks;
class CharacterLevelHooks;
class CoinRunner;
class LevelCamera;
class LocationTransformations;
class LocationTriggerActions;
class ModelHuman;
class ModelPrimitive;
class ModelStepContext;
class SpawnRunner;

class Location {
 public:
  // Takes the built level and enters every quad of Sets::QuadsAll into the grid. The figures made later get
  // `context` and `hooks` (may be null) and, when `catching` is given, a taser.
  Location(std::unique_ptr<freerun::Sets> sets, ModelStepContext& context, CharacterLevelHooks* hooks = nullptr,
           CatchingHooks* catching = nullptr);
  ~Location();
  Location(const Location&) = delete;
  Location& operator=(const Location&) = delete;

  // The camera goes to the first Camera element of the level, else to (0, 0), and moves once.
  void Start(LevelCamera& camera);
  // One step: moving objects, running trigger actions, then each figure in level order (platform
  // carry-along, its step, its collision pass), then the props, then the per-tick runners.
  void Render();
  // One figure's collision pass against the level.
  void Collision(ModelHuman& model);
  // Per-tick runners and trigger actions dropped, every runner reset, the grid reset, every figure reset and
  // started again at its birth spawn, no transformation running.
  void Reload();

  // Makes a figure from a character entry in the layer of factor 1 and starts it at its birth spawn. None,
  // with a logged error, when the level has no layer of factor 1 or the figure's model files do not load
  // (the level build then fails).
  ModelHuman* CreateModelHuman(const freerun::UserData& userData);

  // The first match in level order, or none.
  SpawnRunner* GetSpawnByName(std::string_view name) const;
  ModelHuman* GetModelByName(std::string_view name) const;
  ModelHuman* GetUserModel() const;
  ModelHuman* GetBotModel() const;
  std::vector<ModelHuman*> GetAllBotModels() const;
  // Every item that is a coin, in list order.
  std::vector<CoinRunner*> GetAllCoins() const;
  // Every trick area asks again whether its trick is owned (after a purchase).
  void RefreshTricks();

  // The moving objects and the running trigger actions, once their modules give them; may be null.
  void SetTransformations(LocationTransformations* transformations) { transformManager_ = transformations; }
  void SetTriggerActions(LocationTriggerActions* actions) { triggerActions_ = actions; }
  LocationTransformations* transformManager() const { return transformManager_; }

  bool DebugMode() const { return isDebugMode_; }
  void SetDebugMode(bool value);

  const std::vector<ModelHuman*>& Models() const { return models_; }
  freerun::Sets& Sets() { return *sets_; }
  const freerun::Sets& Sets() const { return *sets_; }
  freerun::Grid& Grid() { return grid_; }
  RunnerRender& Runners() { return runnerRender_; }
  const std::string& Music() const { return sets_->Music(); }
  const std::vector<freerun::UserData>& UserData() const { return sets_->UserData(); }
  int PointsOnLocation() const { return sets_->totalPoints(); }
  int BonusOnLocation() const { return sets_->totalBonus(); }
  int TrickOnLocation() const { return sets_->totalTricks(); }

 private:
  void StartAtBirthSpawn(ModelHuman& model);

  std::unique_ptr<freerun::Sets> sets_;
  freerun::Grid grid_;
  RunnerRender runnerRender_;
  ModelStepContext& context_;
  CharacterLevelHooks* hooks_;
  CatchingHooks* catching_;
  LocationTransformations* transformManager_ = nullptr;
  LocationTriggerActions* triggerActions_ = nullptr;
  bool isDebugMode_ = false;
  std::vector<ModelPrimitive*> propModels_;
  std::vector<ModelHuman*> passFigures_;
  // Declared last: the figures go before the level whose layers their objects hang under.
  std::vector<std::unique_ptr<ModelHuman>> ownedModels_;
  std::vector<ModelHuman*> models_;
};

}  // namespace freerun
