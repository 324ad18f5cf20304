/*
 * Runs one level from build to result. Init registers the controller as the current level and
 * builds location, figures, coins and camera; Render then advances it step by step. A failure end
 * schedules a Reload and a win schedules the result screen, each through a delayed callback that a
 * later outcome can kill. The flags for built, cleared, won and dead decide which calls still take
 * effect. Reload starts a new run on the same location, while ClearScene is final.
 */
#include "level/play/level_main_controller.h"

#include <utility>

#include "character/animation/animation_library.h"
#include "character/gadgets/controller_gadgets.h"
#include "character/input/controller_keys.h"
#include "character/input/key_variables.h"
#include "character/model/model_human.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "level/build/level_result.h"
#include "level/play/level_area_hooks.h"
#include "level/play/level_character_hooks.h"
#include "level/play/level_scene_controller.h"
#include "level/play/level_scripting.h"
#include "level/play/level_services.h"
#include "level/play/location.h"
#include "level/play/location_parts.h"
#include "level/runtime/coin_runner.h"
#include "level/runtime/coin_setter.h"
#include "level/runtime/level_areas.h"
#include "level/runtime/transform_manager.h"
#include "level/runtime/transform_system.h"

namespace freerun {

namespace {

// Not an owner: Init sets it, and Clear or the destructor sets it back to null.
LevelMainController* currentLevel = nullptr;
// The mode of the newest level; it outlives the level, for the result screen.
bool hunterMode = false;

constexpr std::string_view kTrackEvent = "Track";
constexpr int kEndVideoStory = 10;

}  // namespace

// Makes `settings.count` tries, each with a roll from 0 to 99 that wins when chance * 100 is
// greater: a chance of 0.25 wins on 0 to 24, and a chance of 0 on no roll. A winning coin leaves
// `active`, so it cannot be upgraded twice, and a later call with the same list sees only the
// rest.
void UpgradeCoins(std::vector<LevelCoin*>& active, const CoinSettings& settings, const Color& color,
                  Random& random) {
  for (int i = 0; i < settings.count; ++i) {
    // Each draw advances the level's shared generator, so adding or removing one changes the later
    // random results for the same seed.
    const int roll = random.NextInt(0, 100);
    // More lucky tries than plain coins: the rest find nothing to upgrade.
    if (!(settings.chance * 100 > static_cast<float>(roll)) || active.empty()) continue;
    const int pick = random.NextInt(0, static_cast<int>(active.size()));
    LevelCoin* coin = active[static_cast<std::size_t>(pick)];
    coin->SetCoinScore(settings.nominal);
    coin->SetCoinColor(color);
    active.erase(active.begin() + pick);
  }
}

// --- Set-up and life ------------------------------------------------------------------------------------

namespace {

// The camera settings of the moves file, else the defaults.
LocationCameraSettings CameraSettings() {
  const AnimationLibrary* library = AnimationLibrary::Current();
  return library ? library->Camera : LocationCameraSettings{};
}

}  // namespace

// The hooks receive the level while it is still under construction and may only store the
// reference. The areas keep working through the raw pointer to areaHooks_, so that object has to
// live as long as they use it. The build itself waits for Init.
LevelMainController::LevelMainController(LevelServices& services, LevelSceneController* scene, std::uint32_t seed)
    : services_(services),
      levelSceneController_(scene),
      random_(seed),
      log_(services.Selection().locationFile),
      camera_(std::make_unique<LocationCamera>(CameraSettings())),
      hooks_(std::make_unique<LevelCharacterHooks>(*this)),
      areaHooks_(std::make_unique<LevelAreaHooks>(*this)),
      areas_(std::make_unique<LevelAreas>(areaHooks_.get())),
      transformManager_(std::make_unique<freerun::TransformManager>()) {}

// The result is not null even when the build fails: the level then has no location and is not
// marked as built, so steps, reloads and ends of a run do nothing.
std::unique_ptr<LevelMainController> LevelMainController::Init(LevelServices& services, LevelSceneController* scene,
                                                               std::uint32_t seed, LevelScriptingFactory* scripting) {
  std::unique_ptr<LevelMainController> level(new LevelMainController(services, scene, seed));
  level->isHunterMode_ = services.Selection().hunterMode;
  hunterMode = level->isHunterMode_;
  // Registered before scripting and the build, so code that asks for current() during them finds
  // this level.
  currentLevel = level.get();
  if (scripting) level->scripting_ = scripting->Create(*level);
  level->InitLevel();
  return level;
}

LevelMainController::~LevelMainController() {
  // Both callbacks capture `this`, so they are killed before anything is torn down.
  failureReload_.Kill();
  winScene_.Kill();
  // The figures go before the hooks they call up through.
  controllerGadgets_.reset();
  location_.reset();
  // A newer level may have registered itself by now; its entry is left alone.
  if (currentLevel == this) currentLevel = nullptr;
}

// Forgets the current level without destroying it; whoever holds the pointer from Init still owns
// it.
void LevelMainController::Clear(LevelServices& services) {
  services.SetCrashKey("Track", "-");
  if (currentLevel) currentLevel->areas_->Clear();
  currentLevel = nullptr;
}

LevelMainController* LevelMainController::current() { return currentLevel; }

bool LevelMainController::IsHunterMode() { return hunterMode; }

void LevelMainController::InitLevel() {
  levelFile_ = services_.Selection().locationFile;
  trackIDForAnalytic_ = levelFile_;
  constexpr std::string_view kXml = ".xml";
  // Cuts out every ".xml", wherever it stands: "park.xml" becomes "park", and "park_h" in hunter
  // mode.
  for (std::size_t at = trackIDForAnalytic_.find(kXml); at != std::string::npos; at = trackIDForAnalytic_.find(kXml, at)) {
    trackIDForAnalytic_.erase(at, kXml.size());
  }
  if (isHunterMode_) trackIDForAnalytic_ += "_h";
  Track("Start");
  services_.SetCrashKey("Track", levelFile_);
  services_.SetCrashKey("IsHunterMode", isHunterMode_ ? "1" : "0");
  // The figures are created through the location, so it has to come first. If either step fails,
  // the location is dropped and isBuilt_ is not set, which Render, Reload and the ends of a run
  // check.
  if (!CreateLocation() || !AddModeles()) {
    location_.reset();
    return;
  }
  InitCoins();
  CreateCamera();
  controllerGadgets_ = std::make_unique<freerun::ControllerGadgets>(*hooks_);
  services_.PlayBackground(location_->Music(), true);
  location_->Start(*camera_);
  canPauseOrReload_ = true;
  // Marked only after Start, so a step or an end of the run reported during the set-up is ignored.
  isBuilt_ = true;
  services_.UnloadUnusedAssets();
}

bool LevelMainController::CreateLocation() {
  LevelBuildOptions options;
  options.hunterMode = isHunterMode_;
  // The props, particles and flights draw from the level's generator and follow its slow motion.
  options.stepContext = hooks_.get();
  options.gear = services_.Gear();
  options.transformations = MakeTransformationReaders(*transformManager_, &log_);
  if (scripting_) options.triggers = &scripting_->Zones();
  options.log = &log_;
  // The build logs what is wrong, naming the file.
  std::unique_ptr<freerun::Sets> sets = freerun::Sets::Load(levelFile_, options);
  if (!sets) return false;
  location_ = std::make_unique<freerun::Location>(std::move(sets), *hooks_, hooks_.get(), hooks_.get());
  location_->SetTransformations(transformManager_.get());
  // The zones had to be known before the build, but the actions and the script side need the
  // finished location.
  if (scripting_) {
    location_->SetTriggerActions(&scripting_->Actions());
    scripting_->Attach(*location_);
  }
  return true;
}

// One figure that cannot be made fails the whole level. The hooks keep their own list of the bots,
// so it is filled only after the loop, when all figures exist.
bool LevelMainController::AddModeles() {
  for (const freerun::UserData& entry : location_->UserData()) {
    ModelHuman* model = location_->CreateModelHuman(entry);
    if (!model) return false;
    if (scripting_) scripting_->AddFigure(*model);
  }
  hooks_->SetBots(location_->GetAllBotModels());
  return true;
}

// Gives each enabled coin the plain value, then tries gold before bronze on one shrinking list, so
// a gold coin cannot turn bronze. With 10 enabled coins, a gold count of 2 and a bronze count of
// 3, both at chance 1, the result is 2 gold, 3 bronze and 5 plain. Disabled coins keep the score
// they had.
void SetUpCoins(const std::vector<LevelCoin*>& coins, LevelServices& services, Random& random) {
  // Taken once, so that the three settings come from the same coin system.
  const int coinsSystem = services.TakeCoinsSystemType();
  const CoinSettings plain = services.GetCoinsSettings(coinsSystem, CoinType::CT_DEFAULT);
  const CoinSettings bronze = services.GetCoinsSettings(coinsSystem, CoinType::CT_BRONZE);
  const CoinSettings gold = services.GetCoinsSettings(coinsSystem, CoinType::CT_GOLD);
  std::vector<LevelCoin*> active;
  for (LevelCoin* coin : coins) {
    if (!coin->IsCoinEnabled()) continue;
    coin->SetCoinScore(plain.nominal);
    active.push_back(coin);
  }
  UpgradeCoins(active, gold, LevelMainController::kGoldColor, random);
  UpgradeCoins(active, bronze, LevelMainController::kBronzeColor, random);
}

// Runs at the build and again on each Reload. The generator is not reseeded in between, so the
// coins can differ from run to run.
void LevelMainController::InitCoins() {
  const std::vector<CoinRunner*> coins = location_->GetAllCoins();
  CoinSetter::SetCoins(coins, location_->Sets().TotalCoins, random_);
  SetUpCoins(std::vector<LevelCoin*>(coins.begin(), coins.end()), services_, random_);
}

void LevelMainController::CreateCamera() {
  camera_->Init();
  camera_->Layers(location_->Sets());
  // The zoom is set at once rather than eased, before Update places the layers.
  camera_->Zooming(camera_->CurrentZoom(), true);
  camera_->Update();
}

void LevelMainController::Track(std::string_view value) { services_.SendEvent(kTrackEvent, trackIDForAnalytic_, value); }

// --- The step and input ---------------------------------------------------------------------------------

void LevelMainController::Render() {
  // The pause and the tutorial hold are separate flags, so lifting one does not lift the other.
  if (!isBuilt_ || isCleared_ || pauseRender_ || tutorialPause_) return;
  // The camera moves before the location steps, so it follows where the previous step left its
  // target.
  camera_->UpdatePosition();
  location_->Render();
  // Counts only steps that ran, so paused time does not enter the result.
  ++frameCount_;
  if (scripting_) scripting_->AfterStep();
}

void LevelMainController::KeysVariables(const KeyVariables& key) {
  // Set even when there is no player to take the key; CheckInputBeen reads it after a failed run.
  inputBeen_ = true;
  if (ModelHuman* player = UserModel(); player && player->Keys()) player->Keys()->SetKeyVariable(key);
}

void LevelMainController::SetPauseRender(bool value) {
  pauseRender_ = value;
  if (levelSceneController_) levelSceneController_->SetVisibleTutorialOnPause(!value);
}

// Reload calls this too, so it has to work when no tutorial is active. A slow-motion value of 1 is
// normal speed.
void LevelMainController::TutorialUnLockGame() {
  if (levelSceneController_) levelSceneController_->HideTutorialUIController();
  tutorialPause_ = false;
  slowModeFrames_ = 1;
}

void LevelMainController::TutorialAreaActivate(const KeyVariables& key, std::string_view description) {
  slowModeFrames_ = kSlowModeFrames;
  if (levelSceneController_) levelSceneController_->ShowTutorialUIController(key, description);
}

// --- Ends of a run --------------------------------------------------------------------------------------

bool LevelMainController::RefusesFailure() const { return !isBuilt_ || isCleared_ || isWin_ || isDeath_; }

void LevelMainController::Death(ModelHuman& model, float time) {
  // A bot's death does not end the run.
  if (RefusesFailure() || model.IsBot()) return;
  canPauseOrReload_ = false;
  model.SetIsGadget(false);
  model.Death(GameEndType::GE_DEATH);
  model.StartPhysics();
  engine::Log::Info("Death");
  Fail(RunEnd::Death, time);
}

// Unlike Death, this stops the camera and makes no check for a bot.
void LevelMainController::Loss(ModelHuman& model, float time) {
  if (RefusesFailure()) return;
  canPauseOrReload_ = false;
  camera_->Stop();
  model.SetIsGadget(false);
  model.Death(GameEndType::GE_LOSS);
  engine::Log::Info("Loss");
  Fail(RunEnd::Loss, time);
}

void LevelMainController::Arrest(ModelHuman& model) {
  if (RefusesFailure()) return;
  canPauseOrReload_ = false;
  model.SetIsGadget(false);
  model.Death(GameEndType::GE_ARREST);
  engine::Log::Info("Arrest");
  Fail(RunEnd::Arrest, kArrestDelay);
}

void LevelMainController::Murder(ModelHuman& model) {
  if (RefusesFailure()) return;
  canPauseOrReload_ = false;
  model.SetIsGadget(false);
  model.Death(GameEndType::GE_MURDER);
  engine::Log::Info("Murder");
  Fail(RunEnd::Murder, kMurderDelay);
}

// Schedules the reload instead of doing it now, so the end can be seen for `delay` seconds. Until
// then isDeath_ makes RefusesFailure turn away further failures, so a second one does not schedule
// another reload. A win is still accepted and kills this one.
void LevelMainController::Fail(RunEnd end, float delay) {
  lastEnd_ = end;
  failureReload_ = services_.Delay(delay, [this] {
    failureReload_ = {};
    // Reload comes first because it lifts the pause that CheckInputBeen may then set.
    Reload();
    CheckInputBeen();
  });
  isDeath_ = true;
}

// A run that failed without any input ends in the pause screen, so an unattended level does not
// fail and reload forever. After a run with input the flag is lowered, and the next run has to see
// input of its own. Reload leaves the flag alone for this reason.
void LevelMainController::CheckInputBeen() {
  if (!inputBeen_) {
    services_.Show(LevelScreen::Pause);
    SetPauseRender(true);
  } else {
    TryShowAd();
    inputBeen_ = false;
  }
}

// Without a location the result is empty; without a player only the collected part stays at its
// defaults.
LevelResult LevelMainController::ResultSoFar() const {
  if (!location_) return {};
  LevelResult::Collected collected;
  if (const ModelHuman* player = location_->GetUserModel()) {
    collected = {player->CollectedPoints(), player->collectedBonusesCount(), player->collectedTricksCount()};
  }
  return LevelResult(location_->Sets(), collected, frameCount_);
}

void LevelMainController::Win(ModelHuman& model, float time) {
  // isDeath_ is not tested here, so a win can still follow a failure while its reload is pending.
  if (!isBuilt_ || isCleared_ || isWin_) return;
  // The win holds: a failure end before it does not reload the level under the result.
  failureReload_.Kill();
  failureReload_ = {};
  model.SetIsGadget(false);
  isWin_ = true;
  canPauseOrReload_ = false;
  lastEnd_ = RunEnd::Win;
  Track("Win");
  if (services_.HasSave()) services_.AddRunStatistics(model.controllerStatistics());
  // Taken now rather than in the callback, because steps go on during the delay and frameCount_
  // with them.
  LevelResult::LastLevelResult = ResultSoFar();
  winScene_ = services_.Delay(time, [this] {
    winScene_ = {};
    GoToWinScene();
  });
}

void LevelMainController::GoToWinScene() {
  ClearScene();
  const LevelSelection selection = services_.Selection();
  const bool endVideo = selection.location == LocationType::Techpark && selection.storyIndex == kEndVideoStory &&
                        selection.classicLocationMode;
  services_.Show(endVideo ? LevelScreen::EndVideoThenResult : LevelScreen::Result);
}

// Takes effect once: Reload does not lower isCleared_, so afterwards steps, reloads and ends of a
// run are ignored. Both timers go as well, so neither can fire into the cleared scene.
void LevelMainController::ClearScene() {
  if (isCleared_) return;
  isCleared_ = true;
  failureReload_.Kill();
  winScene_.Kill();
  areas_->Clear();
  if (scripting_) scripting_->Clear();
  // Nothing reaches the cleared level's camera through the static any more.
  camera_->SetFluencyCurrent(LocationCamera::kDefaultFluency);
  // Only this level's camera is withdrawn; one that a newer level has set stays.
  if (LocationCamera::Current() == camera_.get()) LocationCamera::ClearCurrent();
  // The engine may already be gone. The name matches the layer objects, and destroying those takes
  // the runner objects under them along.
  if (engine::Engine* engine = engine::Engine::CurrentOrNull()) {
    for (engine::Object* object : engine->FindAll([](const engine::Object& o) {
           return o.Name().find("Visual Container") != std::string::npos;
         })) {
      object->Destroy();
    }
  }
  services_.UnloadLevelScene();
}

// --- Reload ---------------------------------------------------------------------------------------------

void LevelMainController::Reload() {
  if (!isBuilt_ || isCleared_) return;
  // The result screen of a won run belongs to that run: the new run must not be cleared under it.
  winScene_.Kill();
  winScene_ = {};
  engine::Log::Info("Reload");
  Track("Reload");
  location_->Reload();
  if (scripting_) scripting_->Reload();
  areas_->Clear();
  // Lifts a tutorial hold left from the old run, which would otherwise keep Render from stepping
  // the new one.
  TutorialUnLockGame();
  InitCoins();
  camera_->Reset();
  camera_->Zooming(camera_->CurrentZoom(), true);
  location_->Start(*camera_);
  // Update follows Start here, so the layers are placed for the start position and not for where
  // the last run ended.
  camera_->Update();
  pauseRender_ = false;
  isWin_ = false;
  slowModeFrames_ = 1;
  canPauseOrReload_ = true;
  // After a failure the flag stays up until this point, so another failure reported during the
  // reset is refused.
  isDeath_ = false;
  frameCount_ = 0;
  lastEnd_ = RunEnd::None;
}

void LevelMainController::RefreshTricks() {
  if (location_) location_->RefreshTricks();
}

void LevelMainController::ReloadButton() {
  Reload();
  TryShowAd();
}

void LevelMainController::TryShowAd() {}

// --- Lookups --------------------------------------------------------------------------------------------

ModelHuman* LevelMainController::GetModelByName(std::string_view name) const {
  return location_ ? location_->GetModelByName(name) : nullptr;
}

// Keeps the order of `names`. An unknown name is skipped, so the result can be shorter, and a name
// given twice yields its figure twice.
std::vector<ModelHuman*> LevelMainController::GetModelsByNames(std::span<const std::string> names) const {
  std::vector<ModelHuman*> models;
  for (const std::string& name : names) {
    if (ModelHuman* model = GetModelByName(name)) models.push_back(model);
  }
  return models;
}

// The first figure that is not a bot, or null when there is none or the level has no location.
ModelHuman* LevelMainController::UserModel() const {
  if (!location_) return nullptr;
  for (ModelHuman* model : location_->Models()) {
    if (!model->IsBot()) return model;
  }
  return nullptr;
}

// Each call moves one figure on and passes through none at the end: with two figures the sequence
// is first, second, none, first. A selected figure that is no longer in the list also leads to
// none.
void LevelMainController::SelectDebugModel() {
  if (!location_) return;
  const std::vector<ModelHuman*>& models = location_->Models();
  if (!debugModel_) {
    debugModel_ = models.empty() ? nullptr : models.front();
    return;
  }
  for (std::size_t i = 0; i < models.size(); ++i) {
    if (models[i] == debugModel_) {
      debugModel_ = i + 1 < models.size() ? models[i + 1] : nullptr;
      return;
    }
  }
  debugModel_ = nullptr;
}

}  // namespace freerun
