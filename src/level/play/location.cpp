/*
 * Holds a built level together with its characters and plays it one step per Render call. In a
 * step each character moves and then collides against the grid, the props and the other figures,
 * after which the props and the runners take their turn. The characters are owned by ownedModels_,
 * while models_ lists the same objects for stepping and for the lookups. Reload resets everything
 * in place and sends the characters back to their birth spawns without recreating them.
 */
#include "level/play/location.h"

#include "character/animation/controller_animations.h"
#include "character/controllers/controller_catching.h"
#include "character/controllers/controller_collisions.h"
#include "character/controllers/controller_model_effect.h"
#include "character/model/model_human.h"
#include "engine/log.h"
#include "level/build/primitive_runner.h"
#include "level/build/spawn_runner.h"
#include "level/play/level_camera.h"
#include "level/play/location_parts.h"
#include "level/runtime/coin_runner.h"
#include "level/runtime/trick_area_runner.h"

namespace freerun {

namespace {
// Characters always live in the layer of this factor.
constexpr float kCharacterFactor = 1.0f;
}  // namespace

Location::Location(std::unique_ptr<freerun::Sets> sets, ModelStepContext& context, CharacterLevelHooks* hooks,
                   CatchingHooks* catching)
    : sets_(std::move(sets)), context_(context), hooks_(hooks), catching_(catching) {
  grid_.Add(sets_->QuadsAll);
  // Props without a model are left out, so the collision pass gets a list free of null pointers.
  for (PrimitiveRunner* prop : sets_->Primitives) {
    if (ModelPrimitive* model = prop->Model()) propModels_.push_back(model);
  }
}

Location::~Location() = default;

// The first camera in the level sets the position; a level without cameras starts at 0, 0.
void Location::Start(LevelCamera& camera) {
  double x = 0;
  double y = 0;
  if (!sets_->Cameras.empty()) {
    const Vector3f& position = sets_->Cameras.front()->Position();
    x = position.X;
    y = position.Y;
  }
  camera.StartPosition(x, y);
  camera.UpdatePosition();
}

void Location::Render() {
  // Both the transform manager and the trigger actions are optional, and they run before any
  // figure moves.
  if (transformManager_) transformManager_->Update();
  if (triggerActions_) triggerActions_->Render();
  // By index, the count read anew each time: a figure added during the step is stepped in the same step.
  for (std::size_t i = 0; i < models_.size(); ++i) {
    ModelHuman& model = *models_[i];
    // The carry-along follows the platform binding, so a figure whose move has stopped still rides along.
    if (ControllerAnimations* animations = model.ControllerAnimations()) animations->VelocityQuads();
    // Each figure collides straight after its own move, so the next figure in the list meets it
    // where its pass left it.
    model.Render();
    Collision(model);
  }
  // Props come after all the figures, so in their passes the figures meet props that have not yet
  // had their turn in this step.
  for (PrimitiveRunner* prop : sets_->Primitives) prop->Render(sets_->Quads);
  runnerRender_.RenderRunners();
}

// A figure without a collision controller is skipped altogether, items included.
void Location::Collision(ModelHuman& model) {
  freerun::ControllerCollisions* collisions = model.ControllerCollisions();
  if (!collisions) return;
  // A copy kept between passes: a figure added during the pass must not move the list being walked.
  passFigures_.assign(models_.begin(), models_.end());
  collisions->Pass(grid_, propModels_, passFigures_, [this](ModelHuman& figure) {
    for (ItemRunner* item : sets_->Items) item->Collision(figure);
  });
}

void Location::Reload() {
  runnerRender_.Reset();
  if (triggerActions_) triggerActions_->Reset();
  // Runners and grid are reset before the figures, so these start again in a level that is already
  // back to its beginning.
  for (Runner* runner : sets_->AllRunners()) runner->Reset();
  grid_.Reset();
  for (ModelHuman* model : models_) {
    model->Reset();
    StartAtBirthSpawn(*model);
  }
  if (transformManager_) transformManager_->Clear();
}

// Returns null, after logging the reason, when the character layer or the model is missing; the
// figure is then in neither list. Otherwise the location owns the figure and the caller only
// borrows the pointer.
ModelHuman* Location::CreateModelHuman(const freerun::UserData& userData) {
  const auto& containers = sets_->Containers();
  const auto layer = containers.find(kCharacterFactor);
  if (layer == containers.end() || !layer->second->Object()) {
    engine::Log::Error("The level has no layer of factor 1 for the character \"" + userData.Name + "\"");
    return nullptr;
  }
  auto model = std::make_unique<ModelHuman>(userData, context_, hooks_);
  if (!model->ModelObject()) {
    std::string files;
    // Builds a quoted list for the log: skins a and b give "Models/a", "Models/b".
    for (const std::string& skin : userData.Skins) files += (files.empty() ? "\"Models/" : ", \"Models/") + skin + "\"";
    engine::Log::Error("Level build failed: the model of the character \"" + userData.Name +
                       "\" cannot be loaded from " + files);
    return nullptr;
  }
  model->SetControllerModelEffect(std::make_unique<ControllerModelEffect>(*model));
  model->SetLayer(layer->second->Object());
  if (catching_ && model->ControllerCollisions()) {
    model->ControllerCollisions()->SetControllerCatching(std::make_unique<ControllerCatching>(*model, catching_));
  }
  // Taken before the move, which leaves `model` empty.
  ModelHuman* figure = model.get();
  ownedModels_.push_back(std::move(model));
  models_.push_back(figure);
  // Comes last, so the figure starts with its layer and controllers set and can already be found
  // by the lookups.
  StartAtBirthSpawn(*figure);
  return figure;
}

void Location::StartAtBirthSpawn(ModelHuman& model) {
  const SpawnRunner* spawn = GetSpawnByName(model.BirthSpawn());
  if (!spawn) {
    // An unknown spawn name is not an error: the figure starts without a spawn point.
    model.Start(nullptr);
    return;
  }
  const Vector3f& position = spawn->Position();
  // Only X and Y come from the spawn; depth is set to 0. The point is a local that lasts just for
  // this call, and the spawn keeps ownership of its reaction.
  const SpawnPoint point{Vector3d(position.X, position.Y, 0), spawn->Reaction.get()};
  model.Start(&point);
}

// With duplicate names the first spawn in the list wins; null means none matches.
SpawnRunner* Location::GetSpawnByName(std::string_view name) const {
  for (SpawnRunner* spawn : sets_->Spawns) {
    if (spawn->Name == name) return spawn;
  }
  return nullptr;
}

ModelHuman* Location::GetModelByName(std::string_view name) const {
  for (ModelHuman* model : models_) {
    if (model->Name() == name) return model;
  }
  return nullptr;
}

ModelHuman* Location::GetUserModel() const {
  for (ModelHuman* model : models_) {
    if (model->IsSelf()) return model;
  }
  return nullptr;
}

ModelHuman* Location::GetBotModel() const {
  for (ModelHuman* model : models_) {
    if (model->IsBot()) return model;
  }
  return nullptr;
}

// Bots come in the order they were created, so the first is the one GetBotModel returns.
std::vector<ModelHuman*> Location::GetAllBotModels() const {
  std::vector<ModelHuman*> bots;
  for (ModelHuman* model : models_) {
    if (model->IsBot()) bots.push_back(model);
  }
  return bots;
}

std::vector<CoinRunner*> Location::GetAllCoins() const {
  std::vector<CoinRunner*> coins;
  for (ItemRunner* item : sets_->Items) {
    // Coins share the list with other items, and the cast gives null for those.
    if (auto* coin = dynamic_cast<CoinRunner*>(item)) coins.push_back(coin);
  }
  return coins;
}

void Location::RefreshTricks() {
  for (AreaRunner* area : sets_->Areas) {
    if (auto* trick = dynamic_cast<TrickAreaRunner*>(area)) trick->Refresh();
  }
}

void Location::SetDebugMode(bool value) {
  isDebugMode_ = value;
  sets_->SetDebugMode(value);
  // Reaches the figures that are in the list at the time of the call.
  for (ModelHuman* model : models_) model->SetDebugMode(value);
}

}  // namespace freerun
