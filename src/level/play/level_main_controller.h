#pragma once
// The running level: builds the level from the selected level file, starts its characters, chooses this
// run's coin values, steps the level once per fixed tick and decides how a run ends (a win leads to the
// result screen, every other end reloads the level after a delay). It carries the run-wide values the
// character and trigger code read: the slow-motion divisor, the step counter and the two hold flags.
//
// `current()` reaches the one live level; the level's state, its delayed calls and its generator belong to
// this object and go with it, so two levels in a row share nothing.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween.h"
#include "foundation/util/color_utils.h"
#include "foundation/util/script_log.h"
#include "foundation/util/random.h"
#include "level/build/level_result.h"
#include "level/runtime/location_camera.h"

namespace freerun {

class ControllerGadgets;
class KeyVariables;
class LevelAreaHooks;
class LevelAreas;
class LevelCharacterHooks;
class LevelCoin;
class LevelSceneController;
class LevelScripting;
class LevelScriptingFactory;
class LevelServices;
class Location;
class ModelHuman;
class TransformManager;
struct CoinSettings;

// How the run ended (or none yet); the last accepted end.
enum class RunEnd { None, Win, Death, Loss, Arrest, Murder };

// One upgrade pass over the coins still plain: `count` tries; a try whose roll (0 to 99) is below
// chance × 100 gives a random coin of `active` the pass's nominal and colour and takes it off the list.
void UpgradeCoins(std::vector<LevelCoin*>& active, const CoinSettings& settings, const Color& color,
                  Random& random);
// This run's coin values: the coins system of the run is taken (a boost serves one run only), every enabled
// coin gets the plain nominal, then the gold pass and the bronze pass upgrade some of them.
void SetUpCoins(const std::vector<LevelCoin*>& coins, LevelServices& services, Random& random);

class LevelMainController {
 public:
  // Depths of the level's objects.
  struct Layer {
    static constexpr float Base = -1;
    static constexpr float Debug = -10;
    static constexpr float Player = -15;
  };
  static constexpr float kSlowModeFrames = 10;
  static constexpr float kArrestDelay = 1;
  static constexpr float kMurderDelay = 0.5f;
  static constexpr Color kGoldColor{1, 0.8117647f, 0.28235295f, 1};
  static constexpr Color kBronzeColor{0.9647059f, 0.2901961f, 0.27450982f, 1};

  // Builds the running level from the selected level file and becomes current. `scene` (may be null) shows
  // the tutorial hint; `seed` seeds the level's one generator; `scripting` (may be null: the trigger zones
  // then have no scripts) makes the level's trigger scripts. The camera takes its zoom settings from the
  // current moves file. A level that cannot be built is still returned: it never steps and can be left.
  static std::unique_ptr<LevelMainController> Init(LevelServices& services, LevelSceneController* scene,
                                                   std::uint32_t seed, LevelScriptingFactory* scripting = nullptr);
  // The crash key "Track" becomes "-" (whether or not a level is current) and no level is current.
  static void Clear(LevelServices& services);
  static LevelMainController* current();
  // The newest level was set up in Hunter mode; kept after it is cleared (the result screen reads it).
  static bool IsHunterMode();

  // Cancels the level's delayed calls; stops being current.
  ~LevelMainController();
  LevelMainController(const LevelMainController&) = delete;
  LevelMainController& operator=(const LevelMainController&) = delete;

  // Set-up finished: the level was built and its characters made.
  bool IsBuilt() const { return isBuilt_; }

  // One step of the level; nothing while held, unbuilt or cleared.
  void Render();
  // A game key from the player: the input is noted and the key goes to the player's key holder.
  void KeysVariables(const KeyVariables& key);

  bool pauseRender() const { return pauseRender_; }
  // Also hides the tutorial hint while held and shows it again when released.
  void SetPauseRender(bool value);
  bool tutorialPause() const { return tutorialPause_; }
  void TutorialLockGame() { tutorialPause_ = true; }
  // Hint hidden, the hold released, normal speed.
  void TutorialUnLockGame();
  // Slow motion and the hint for the area's key.
  void TutorialAreaActivate(const KeyVariables& key, std::string_view description);

  // --- Ends of a run. A run ends once: after a win or a failure every failure end is refused, a second win
  // is refused, and a win cancels a pending failure reload. Refused calls change nothing.
  // `time` is the delay in seconds before the result screen (win) or the reload (the others).
  void Win(ModelHuman& model, float time);
  // Refused for bots too.
  void Death(ModelHuman& model, float time);
  void Loss(ModelHuman& model, float time);
  void Arrest(ModelHuman& model);
  void Murder(ModelHuman& model);

  // The run as it stands: the time so far and what the player's figure collected, against the level's
  // totals (a win keeps it as LevelResult::LastLevelResult).
  LevelResult ResultSoFar() const;

  // Every trick area of the level asks again whether its trick is owned (after a purchase).
  void RefreshTricks();

  // Restarts the run in place.
  void Reload();
  void ReloadButton();
  // The in-run interstitial hook: no level of this game offers one.
  void TryShowAd();
  void OnInterstitialEnd() {}
  // Destroys the level's layer containers and unloads the level scene; nothing of the level acts afterwards.
  void ClearScene();
  void GoToWinScene();

  ModelHuman* GetModelByName(std::string_view name) const;
  // In the order of the names; names without a model skipped.
  std::vector<ModelHuman*> GetModelsByNames(std::span<const std::string> names) const;
  // The first model that is not a bot.
  ModelHuman* UserModel() const;
  // Steps a debug selection through the models: the first, then each next, then none.
  void SelectDebugModel();

  freerun::Location* Location() const { return location_.get(); }
  // The level's trigger scripts, or none.
  LevelScripting* Scripting() const { return scripting_.get(); }
  LocationCamera& Camera() const { return *camera_; }
  // The level's running transformations (moving objects).
  freerun::TransformManager& TransformManager() const { return *transformManager_; }
  freerun::ControllerGadgets* controllerGadgets() const { return controllerGadgets_.get(); }
  LevelServices& Services() const { return services_; }
  // The budget of the lines the level logs, its build's and its scripts', from its load on.
  ScriptLog& Log() { return log_; }
  LevelSceneController* levelSceneController() const { return levelSceneController_; }
  Random& GetRandom() { return random_; }

  float slowModeFrames() const { return slowModeFrames_; }
  void SetSlowModeFrames(float value) { slowModeFrames_ = value; }
  void SetSlowMode(bool value) { slowModeFrames_ = value ? kSlowModeFrames : 1; }
  bool isHunterMode() const { return isHunterMode_; }
  std::uint32_t FrameCount() const { return frameCount_; }
  bool CanPauseOrReload() const { return canPauseOrReload_; }
  void SetCanPauseOrReload(bool value) { canPauseOrReload_ = value; }
  bool IsDeath() const { return isDeath_; }
  void SetIsDeath(bool value) { isDeath_ = value; }
  bool IsWin() const { return isWin_; }
  void SetIsWin(bool value) { isWin_ = value; }
  bool inputBeen() const { return inputBeen_; }
  RunEnd LastEnd() const { return lastEnd_; }
  // A failure reload is waiting for its delay.
  bool IsReloadPending() const { return failureReload_.IsActive(); }
  bool IsCleared() const { return isCleared_; }
  const std::string& trackIDForAnalytic() const { return trackIDForAnalytic_; }
  ModelHuman* debugModel() const { return debugModel_; }

 private:
  LevelMainController(LevelServices& services, LevelSceneController* scene, std::uint32_t seed);

  void InitLevel();
  bool CreateLocation();
  bool AddModeles();
  void InitCoins();
  void CreateCamera();
  // A failure end's common close: the reload after `delay`, then the run counts as failed.
  void Fail(RunEnd end, float delay);
  bool RefusesFailure() const;
  void CheckInputBeen();
  void Track(std::string_view value);

  LevelServices& services_;
  LevelSceneController* levelSceneController_;
  Random random_;
  // Before everything that logs through it.
  ScriptLog log_;
  std::unique_ptr<LocationCamera> camera_;
  std::unique_ptr<LevelCharacterHooks> hooks_;
  // The areas' view of this level and the areas current in it; made before the level is built.
  std::unique_ptr<LevelAreaHooks> areaHooks_;
  std::unique_ptr<LevelAreas> areas_;
  // Before the location, which holds it: the location's runners own the systems it runs.
  std::unique_ptr<freerun::TransformManager> transformManager_;
  // Before the location too: its zones and figures refer to it.
  std::unique_ptr<LevelScripting> scripting_;
  std::unique_ptr<freerun::Location> location_;
  std::unique_ptr<freerun::ControllerGadgets> controllerGadgets_;
  float slowModeFrames_ = 1;
  bool isHunterMode_ = false;
  bool pauseRender_ = false;
  bool tutorialPause_ = false;
  std::uint32_t frameCount_ = 0;
  bool canPauseOrReload_ = false;
  bool isDeath_ = false;
  bool isWin_ = false;
  bool inputBeen_ = false;
  bool isBuilt_ = false;
  bool isCleared_ = false;
  RunEnd lastEnd_ = RunEnd::None;
  ModelHuman* debugModel_ = nullptr;
  std::string trackIDForAnalytic_;
  std::string levelFile_;
  // The level's own delayed calls, cancelled with it.
  engine::TweenHandle failureReload_;
  engine::TweenHandle winScene_;
};

}  // namespace freerun
