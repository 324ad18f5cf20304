// How a run ends: which ends each state accepts, what they set, when the level reloads or leaves, and the
// no-input pause after a failed run.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "character/input/key_variables.h"
#include "character/model/model_human.h"
#include "level/build/level_result.h"
#include "level/play/level_camera.h"
#include "level/play/location.h"
#include "play_test_support.h"

namespace freerun {
namespace {

using play_testing::LevelTest;

// The state the run is put into before the tested end arrives. Name uses the value as an index
// into its priors table, so the two orders must stay the same.
enum class Prior { Playing, Failed, Won };

// One row of the acceptance table. The bot flag picks Hunter instead of Runner as the figure that
// the end is applied to, and accepted is the expected answer.
struct EndCase {
  RunEnd end;
  Prior prior;
  bool bot;
  bool accepted;
};

// Builds the case's label by indexing both tables with the enum values, so a reordered or added
// enumerator needs the same change here. Win after a failure, applied to the bot, gives
// "Win_Failed_Bot". GoogleTest needs each label to be unique, which holds because end, prior and
// bot all take part in it.
std::string Name(const EndCase& c) {
  static const char* ends[] = {"None", "Win", "Death", "Loss", "Arrest", "Murder"};
  static const char* priors[] = {"Playing", "Failed", "Won"};
  return std::string(ends[static_cast<int>(c.end)]) + "_" + priors[static_cast<int>(c.prior)] +
         (c.bot ? "_Bot" : "_Player");
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of EndCase.
// Without it a failed case would be printed as raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) { *os << Name(c); }

// The delay each end is given (Arrest and Murder have fixed ones).
double DelayOf(RunEnd end) {
  switch (end) {
    // The three delays chosen here differ from each other, so an end that used another one's delay
    // would miss its checked time. They are exact in float as well as double, so the cast in End
    // loses nothing.
    case RunEnd::Win:
      return 1.0;
    case RunEnd::Death:
      return 1.5;
    case RunEnd::Loss:
      return 2.0;
    case RunEnd::Arrest:
      return LevelMainController::kArrestDelay;
    case RunEnd::Murder:
      return LevelMainController::kMurderDelay;
    case RunEnd::None:
      break;
  }
  return 0;
}

// Turns the enum into the matching controller call. Arrest and Murder take no delay argument, so
// for them the computed value goes unused and the controller's own constant applies.
void End(LevelMainController& level, RunEnd end, ModelHuman& model) {
  const auto delay = static_cast<float>(DelayOf(end));
  switch (end) {
    case RunEnd::Win:
      return level.Win(model, delay);
    case RunEnd::Death:
      return level.Death(model, delay);
    case RunEnd::Loss:
      return level.Loss(model, delay);
    case RunEnd::Arrest:
      return level.Arrest(model);
    case RunEnd::Murder:
      return level.Murder(model);
    case RunEnd::None:
      return;
  }
}

// TEST_P needs a fixture that also carries the parameter. Deriving from LevelTest keeps the same
// level, clock and services as the plain tests below.
class EndOfRunTest : public LevelTest, public ::testing::WithParamInterface<EndCase> {};

// A refused end must leave everything as the prior state had it. An accepted end is followed over
// time: nothing a quarter second before its delay, and the result screen or the reload exactly on
// it. For a death that means frames at 1.25 and 1.5.
TEST_P(EndOfRunTest, AcceptsOrRefusesWithItsFlagsAndDelay) {
  const EndCase c = GetParam();
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  ASSERT_TRUE(level.IsBuilt());
  ModelHuman& player = *level.GetModelByName("Runner");
  ModelHuman& bot = *level.GetModelByName("Hunter");
  // Puts the clock at 0 before any end is given, so each delay is also the absolute time at which
  // its effect is due.
  FrameAt(0);
  // The prior state comes from the player's end at time 0 with a 1 s delay.
  if (c.prior == Prior::Failed) level.Death(player, 1.0f);
  if (c.prior == Prior::Won) level.Win(player, 1.0f);
  // The snapshot comes after the prior end, so a refused call is compared with the failed or won
  // state and not with a fresh level.
  const bool wasWin = level.IsWin();
  const bool wasDeath = level.IsDeath();
  const RunEnd priorEnd = level.LastEnd();
  const auto screensBefore = services_.screens.size();

  ModelHuman& model = c.bot ? bot : player;
  // After a prior failure the player is already dead, so a refused end is checked for no change
  // rather than for a living figure.
  const bool modelWasDead = model.IsDeath();
  End(level, c.end, model);

  if (!c.accepted) {
    EXPECT_EQ(level.IsWin(), wasWin);
    EXPECT_EQ(level.IsDeath(), wasDeath);
    EXPECT_EQ(level.LastEnd(), priorEnd);
    EXPECT_EQ(model.IsDeath(), modelWasDead);
    EXPECT_EQ(services_.screens.size(), screensBefore);
    return;
  }

  EXPECT_EQ(level.LastEnd(), c.end);
  EXPECT_FALSE(level.CanPauseOrReload());
  const double delay = DelayOf(c.end);
  if (c.end == RunEnd::Win) {
    EXPECT_TRUE(level.IsWin());
    // A win holds: the failure's reload no longer comes.
    EXPECT_FALSE(level.IsReloadPending());
    FrameAt(delay - 0.25);
    EXPECT_TRUE(services_.screens.empty());
    FrameAt(delay);
    // An assertion rather than an expectation, because the next line indexes the list and must not
    // run on an empty one.
    ASSERT_EQ(services_.screens.size(), 1u);
    EXPECT_EQ(services_.screens[0], LevelScreen::Result);
    EXPECT_TRUE(level.IsCleared());
    EXPECT_EQ(services_.sceneUnloads, 1);
    // For a win after a failure, the failure's own 1 s delay is long past at this time, so a
    // reload that had survived the win would be counted here.
    FrameAt(delay + 2);
    EXPECT_EQ(EventCount("Reload"), 0);
    return;
  }

  // Only failures accepted from the Playing state get this far, since AllCases accepts no failure
  // after an earlier end.
  EXPECT_TRUE(level.IsDeath());
  EXPECT_FALSE(level.IsWin());
  EXPECT_TRUE(model.IsDeath());
  // Only a death makes the figure limp, and only a loss stops the camera.
  EXPECT_EQ(model.IsPhysics(), c.end == RunEnd::Death);
  EXPECT_EQ(level.Camera().IsStopped(), c.end == RunEnd::Loss);
  // Before the delay is over the run stays dead and unreloaded. For a loss this frame is at 1.75
  // and the reload comes at 2.0.
  FrameAt(delay - 0.25);
  EXPECT_EQ(EventCount("Reload"), 0);
  EXPECT_TRUE(level.IsDeath());
  FrameAt(delay);
  EXPECT_EQ(EventCount("Reload"), 1);
  // The reload has already run inside the frame above, so the death flag, the step count and the
  // figure are all back at their start values.
  EXPECT_FALSE(level.IsDeath());
  EXPECT_TRUE(level.CanPauseOrReload());
  EXPECT_EQ(level.FrameCount(), 0u);
  EXPECT_FALSE(model.IsDeath());
  // No key was given during the run: it restarts held, with the pause screen.
  EXPECT_TRUE(level.pauseRender());
  ASSERT_EQ(services_.screens.size(), 1u);
  EXPECT_EQ(services_.screens[0], LevelScreen::Pause);
}

// Lists all 5 x 3 x 2 = 30 combinations and states the acceptance rule independently of the
// controller. A deliberate change of that rule has to be made here too.
std::vector<EndCase> AllCases() {
  std::vector<EndCase> cases;
  for (RunEnd end : {RunEnd::Win, RunEnd::Death, RunEnd::Loss, RunEnd::Arrest, RunEnd::Murder}) {
    for (Prior prior : {Prior::Playing, Prior::Failed, Prior::Won}) {
      for (bool bot : {false, true}) {
        // A failure counts only while the run is still being played. Murder from Playing is
        // accepted for either figure, while Murder from Failed or Won is refused.
        bool accepted = prior == Prior::Playing;
        // A win is accepted after a failure, but not after another win.
        if (end == RunEnd::Win) accepted = prior != Prior::Won;
        // A bot's death does not end the run, but its loss, arrest or murder does. This line comes
        // last so that it overrides the general rule.
        if (end == RunEnd::Death && bot) accepted = false;
        cases.push_back({end, prior, bot, accepted});
      }
    }
  }
  return cases;
}

// Using Name as the suffix makes a single case selectable by filter, for example one ending in
// Win_Failed_Bot.
INSTANTIATE_TEST_SUITE_P(Ends, EndOfRunTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) { return Name(info.param); });

TEST_F(LevelTest, TwoFailuresInOneStepOnlyTheFirstCounts) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  ModelHuman& player = *level.UserModel();
  FrameAt(0);
  level.Murder(player);
  // The second failure has the shorter delay on purpose. Had it replaced or joined the murder, a
  // reload would already show in the frame at 0.25.
  level.Death(player, 0.25f);
  EXPECT_EQ(level.LastEnd(), RunEnd::Murder);
  // The statistics must follow the accepted end only, so the refused death adds nothing to the
  // bone-break count.
  EXPECT_EQ(player.controllerStatistics().deathFromHunter(), 1);
  EXPECT_EQ(player.controllerStatistics().deathBoneBreak(), 0);
  FrameAt(0.25);
  EXPECT_EQ(EventCount("Reload"), 0);
  FrameAt(0.5);
  EXPECT_EQ(EventCount("Reload"), 1);
  // Well after both delays there is still one reload, so the refused death left no delayed call
  // behind.
  FrameAt(3);
  EXPECT_EQ(EventCount("Reload"), 1);
}

// The reload looks at whether a key was given during the run that failed, then clears that record.
// The first run had a key and restarts running; the second had none and restarts held.
TEST_F(LevelTest, AKeyDuringTheRunRestartsRunningAndTheNextFailureNeedsANewKey) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  ModelHuman& player = *level.UserModel();
  FrameAt(0);
  level.KeysVariables(KeyVariables(Key::Up));
  EXPECT_TRUE(level.inputBeen());
  level.Murder(player);
  FrameAt(0.5);
  EXPECT_EQ(EventCount("Reload"), 1);
  EXPECT_FALSE(level.pauseRender());
  EXPECT_TRUE(services_.screens.empty());
  EXPECT_FALSE(level.inputBeen());

  // This murder happens at 0.5 and its reload is seen by 1.0, so the delay counts from the end
  // itself and not from the start of the level.
  level.Murder(player);
  FrameAt(1.0);
  EXPECT_EQ(EventCount("Reload"), 2);
  EXPECT_TRUE(level.pauseRender());
  // Exactly one pause screen over two reloads, which is the one from the run without input.
  EXPECT_EQ(services_.screens, std::vector<LevelScreen>{LevelScreen::Pause});
}

TEST_F(LevelTest, TheNoInputPauseHoldsTheLevelUntilReleased) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  FrameAt(0);
  level.Murder(*level.UserModel());
  FrameAt(0.5);
  ASSERT_TRUE(level.pauseRender());
  for (int i = 0; i < 30; ++i) Tick();
  EXPECT_EQ(level.FrameCount(), 0u);
  // A slide while held still counts as input and reaches the player's keys.
  level.KeysVariables(KeyVariables(Key::Right));
  EXPECT_TRUE(level.inputBeen());
  level.SetPauseRender(false);
  for (int i = 0; i < 30; ++i) Tick();
  // Sixty ticks have passed but only 30 steps are counted: ticks that go by while the level is
  // held are not made up later.
  EXPECT_EQ(level.FrameCount(), 30u);
}

TEST_F(LevelTest, WinSavesTheWinnersStatisticsAndStoresTheResult) {
  services_.hasSave = true;
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  for (int i = 0; i < 60; ++i) Tick();
  ASSERT_EQ(level.FrameCount(), 60u);
  level.Win(*level.UserModel(), 1);
  // No frame has run since the win, so the save belongs to the Win call itself and does not wait
  // for the 1 s delay.
  EXPECT_EQ(services_.saves, 1);
  // The stored time follows the steps: 60 steps at 60 fixed ticks a second are 1000 ms.
  EXPECT_EQ(LevelResult::LastLevelResult.timeSpan, std::chrono::milliseconds(1000));
  EXPECT_EQ(EventCount("Win"), 1);
  // A second win is refused: nothing is saved twice and one result screen follows.
  level.Win(*level.UserModel(), 0);
  EXPECT_EQ(services_.saves, 1);
}

// Only the saving depends on hasSave, which this test leaves unset; the win itself still stands.
TEST_F(LevelTest, WithoutASaveManagerAWinSavesNothing) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  level.Win(*level.UserModel(), 1);
  EXPECT_EQ(services_.saves, 0);
  EXPECT_TRUE(level.IsWin());
}

// The first case meets all three conditions and each of the others breaks exactly one, so every
// condition is shown to be needed.
TEST_F(LevelTest, TheEndVideoPlaysOnlyForTheLastTechparkStoryInClassic) {
  struct Case {
    LocationType location;
    int story;
    bool classic;
    LevelScreen expected;
  } cases[] = {
      {LocationType::Techpark, 10, true, LevelScreen::EndVideoThenResult},
      {LocationType::Techpark, 10, false, LevelScreen::Result},
      {LocationType::Techpark, 9, true, LevelScreen::Result},
      {LocationType::Downtown, 10, true, LevelScreen::Result},
  };
  for (const Case& c : cases) {
    // Fresh services for each case keep the screens of the previous one from adding up. The
    // replacement is done while no level exists, because a level works with the services it was
    // started on.
    services_ = HeadlessLevelServices();
    services_.selection.location = c.location;
    services_.selection.storyIndex = c.story;
    services_.selection.classicLocationMode = c.classic;
    LevelMainController& level = StartLevel("PLAY_FLAT.xml");
    // Called directly, without a win or a delay, so the screen is expected at once and no frame is
    // run.
    level.GoToWinScene();
    EXPECT_EQ(services_.screens, std::vector<LevelScreen>{c.expected}) << c.story;
    level_.reset();
  }
}

TEST_F(LevelTest, TheLevelsDelayedCallsDieWithIt) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  FrameAt(0);
  level.Death(*level.UserModel(), 1);
  // From here the level reference dangles, so the checks go through the static accessor and the
  // services. The engine lives on, and a delayed call that had survived would run in the frame at
  // 2.
  level_.reset();
  EXPECT_EQ(LevelMainController::current(), nullptr);
  FrameAt(2);
  EXPECT_EQ(EventCount("Reload"), 0);
  EXPECT_TRUE(services_.screens.empty());
}

TEST_F(LevelTest, AReloadAfterAWinDropsItsResultScreen) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  FrameAt(0);
  level.Win(*level.UserModel(), 1);
  // The reload comes at time 0, inside the win's 1 s delay, so the pending result screen has to be
  // cancelled along with the win state.
  level.Reload();
  FrameAt(2);
  EXPECT_TRUE(services_.screens.empty());
  EXPECT_FALSE(level.IsCleared());
  EXPECT_EQ(level.LastEnd(), RunEnd::None);
}

TEST_F(LevelTest, QuittingDuringAFailureDelayStopsTheReload) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  FrameAt(0);
  level.Death(*level.UserModel(), 1);
  level.ClearScene();
  FrameAt(2);
  EXPECT_EQ(EventCount("Reload"), 0);
  // The one unload comes from ClearScene itself. The level object still exists after it, which is
  // why a win can be tried next.
  EXPECT_EQ(services_.sceneUnloads, 1);
  // Nothing of a cleared level acts any more.
  level.Win(*level.UserModel(), 0);
  EXPECT_FALSE(level.IsWin());
  // The search goes through the engine rather than the level, so an object left behind by the
  // clear would still be found.
  EXPECT_TRUE(engine_->FindAll([](const engine::Object& o) { return o.Name() == "[Visual Container]"; }).empty());
}

TEST_F(LevelTest, HoldFlagsStopTheStepAndReloadClearsThem) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  Tick();
  EXPECT_EQ(level.FrameCount(), 1u);
  level.TutorialLockGame();
  Tick();
  EXPECT_EQ(level.FrameCount(), 1u);
  level.TutorialUnLockGame();
  // The tutorial lock is released first, so this shows that the pause flag holds the step by
  // itself.
  level.SetPauseRender(true);
  Tick();
  EXPECT_EQ(level.FrameCount(), 1u);
  level.TutorialLockGame();
  level.SetSlowMode(true);
  // Both holds and the slow mode are set at this point, so one call must clear all three. No key
  // was given, yet the level is not held afterwards, unlike the restart after a failed run.
  level.ReloadButton();
  EXPECT_FALSE(level.pauseRender());
  EXPECT_FALSE(level.tutorialPause());
  EXPECT_EQ(level.slowModeFrames(), 1);
  EXPECT_EQ(level.FrameCount(), 0u);
  Tick();
  EXPECT_EQ(level.FrameCount(), 1u);
}

TEST_F(LevelTest, SetUpReportsTheTrackAndStartsTheMusic) {
  services_.coinsSystemType = 2;  // a boost bought for the next run
  LevelMainController& level = StartLevel("PLAY_FLAT.xml", true);
  // The boost is used up by the set-up, so the type is back at the default 0 before the run is
  // played.
  EXPECT_EQ(services_.coinsSystemType, 0);
  EXPECT_TRUE(LevelMainController::IsHunterMode());
  EXPECT_EQ(level.trackIDForAnalytic(), "PLAY_FLAT_h");
  // Guards the indexing below. The track report is expected to be the very first event of the
  // level.
  ASSERT_FALSE(services_.events.empty());
  EXPECT_EQ(services_.events[0].event, "Track");
  EXPECT_EQ(services_.events[0].parameter, "PLAY_FLAT_h");
  EXPECT_EQ(services_.events[0].value, "Start");
  EXPECT_EQ(services_.crashKeys["Track"], "PLAY_FLAT.xml");
  EXPECT_EQ(services_.crashKeys["IsHunterMode"], "1");
  EXPECT_EQ(services_.backgroundMusic, "music_test");
  EXPECT_TRUE(level.CanPauseOrReload());
  ASSERT_NE(level.controllerGadgets(), nullptr);
  // The boost served the set-up's coin choice; the reload's choice is on the default system.
  level.Reload();
  // Each pass asks three times: the first three entries belong to the set-up and the last three to
  // the reload.
  EXPECT_EQ(services_.coinsSystemsAsked, (std::vector<int>{2, 2, 2, 0, 0, 0}));
  LevelMainController::Clear(services_);
  EXPECT_EQ(services_.crashKeys["Track"], "-");
  EXPECT_EQ(LevelMainController::current(), nullptr);
  // The result screen still reads the mode after the level is cleared.
  EXPECT_TRUE(LevelMainController::IsHunterMode());
  services_.crashKeys["Track"] = "stale";
  // There is no current level by now, and the call must still reset the crash key.
  LevelMainController::Clear(services_);
  EXPECT_EQ(services_.crashKeys["Track"], "-");
}

// The analytics id is the file name with every ".xml" taken out, even where the level is not built.
TEST_F(LevelTest, TheTrackIdDropsEveryXmlOfTheFileName) {
  EXPECT_EQ(StartLevel("STORY.xml_COPY.xml").trackIDForAnalytic(), "STORY_COPY");
  // A name without the ending is kept as it is, and the hunter suffix is still added. The
  // assignment in StartLevel destroys the first level only after the second has been made, so the
  // two overlap for a moment.
  EXPECT_EQ(StartLevel("NO_SUFFIX", true).trackIDForAnalytic(), "NO_SUFFIX_h");
}

// A level that cannot be built logs the file, never steps, refuses every end, and can still be left.
TEST_F(LevelTest, AFailedBuildLeavesALevelThatCanBeLeft) {
  for (const char* file :
       {"MISSING.xml", "PLAY_BROKEN.xml", "PLAY_NO_MUSIC.xml", "PLAY_NO_LAYER.xml", "PLAY_BAD_MODEL.xml"}) {
    // The log and the services start afresh for each file, so the error check and the single
    // unload below concern this file alone.
    log_.Clear();
    services_ = HeadlessLevelServices();
    LevelMainController& level = StartLevel(file);
    EXPECT_FALSE(level.IsBuilt()) << file;
    EXPECT_EQ(level.Location(), nullptr) << file;
    EXPECT_FALSE(level.CanPauseOrReload()) << file;
    EXPECT_TRUE(services_.backgroundMusic.empty()) << file;
    EXPECT_GE(log_.Errors(), 1) << file;
    if (std::string(file) == "MISSING.xml") {
      EXPECT_TRUE(log_.Contains("Can't open location file MISSING.xml"));
    }
    if (std::string(file) == "PLAY_BAD_MODEL.xml") {
      // The character's error names the model file that failed; no figure is left behind.
      EXPECT_TRUE(log_.Contains("Models/NO_SUCH_GEAR.xml")) << file;
      EXPECT_TRUE(log_.Contains("\"Hunter\"")) << file;
    }
    // Stepping and reloading an unbuilt level must be harmless and leave the step count at 0.
    level.Render();
    level.Reload();
    EXPECT_EQ(level.FrameCount(), 0u);
    EXPECT_EQ(level.UserModel(), nullptr);
    level.ClearScene();
    EXPECT_EQ(services_.sceneUnloads, 1) << file;
    level_.reset();
  }
}

TEST_F(LevelTest, ModelLookupsFollowTheLevelOrder) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  const std::vector<std::string> names = {"Hunter", "Nobody", "Runner"};
  // An unknown name is skipped and leaves no null entry, so three names give two figures.
  const std::vector<ModelHuman*> found = level.GetModelsByNames(names);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->Name(), "Hunter");
  EXPECT_EQ(found[1]->Name(), "Runner");
  EXPECT_EQ(level.UserModel()->Name(), "Runner");
  EXPECT_EQ(level.GetModelByName("Nobody"), nullptr);
  // The selection walks backwards from none: Runner, the last figure, then Hunter, then none
  // again.
  level.SelectDebugModel();
  EXPECT_EQ(level.debugModel(), found[1]);
  level.SelectDebugModel();
  EXPECT_EQ(level.debugModel(), found[0]);
  level.SelectDebugModel();
  EXPECT_EQ(level.debugModel(), nullptr);
}

}  // namespace
}  // namespace freerun
