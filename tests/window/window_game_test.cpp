// The game in a real window: these tests need a display (CI gives them a virtual one with xvfb-run) and fail,
// saying so, without one. Input is pushed as SDL events, so it takes the way a player's does: the window's event
// queue, the SDL input adapter, the swipe detector and the level scene.

#include <SDL.h>
#include <gtest/gtest.h>

#include "shell/sound/sounds_manager.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>

#include "../app/program_runner.h"
#include "app/game.h"
#include "app/recorded_run.h"
#include "app/level_session.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "level/play/level_main_controller.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;

const std::string kContent = FREERUN_CONTENT_DIR;
const fs::path kRuns = fs::path(FREERUN_TEST_DATA_DIR) / "app" / "runs";
// The first level's recorded runs, the ones the simulator tests prove.
const fs::path kRecordedRuns = fs::path(FREERUN_TEST_DATA_DIR).parent_path() / "runs";
const fs::path kWindowData = fs::path(FREERUN_TEST_DATA_DIR) / "window";
constexpr const char* kNeedsDisplay = "the window tests need a display: run them under xvfb-run (scripts/test does)";

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void PushKey(SDL_Keycode key) {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    Push(e);
  }
}

SDL_Event MouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// A drag with the left button from (x, y0) to (x, y1), window pixels.
void PushDrag(int x, int y0, int y1) {
  Push(MouseButton(SDL_MOUSEBUTTONDOWN, x, y0));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.state = SDL_BUTTON_LMASK;
  motion.motion.x = x;
  motion.motion.y = y1;
  Push(motion);
  Push(MouseButton(SDL_MOUSEBUTTONUP, x, y1));
}

void PushWindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  Push(e);
}

// The game's content with the window tests' levels (tests/data/window) beside its own, made once per test
// process and removed when it ends.
class WindowContent {
 public:
  static const fs::path& Root() {
    static const WindowContent content;
    return content.root_;
  }
  ~WindowContent() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

 private:
  WindowContent() : root_(fs::temp_directory_path() / ("freerun_window_" + std::to_string(::getpid()))) {
    fs::remove_all(root_);
    fs::copy(kContent, root_, fs::copy_options::recursive);
    fs::copy(kWindowData / "LevelXmls", root_ / "LevelXmls", fs::copy_options::recursive);
  }
  fs::path root_;
};

GameOptions Options(std::vector<std::string> args) {
  std::string error;
  std::optional<GameOptions> options = ParseGameArguments(args, error);
  EXPECT_TRUE(options) << error;
  return *options;
}

GameOptions FirstLevel(std::uint32_t quitAfter) {
  return Options({"--content", kContent, "--quit-after", std::to_string(quitAfter)});
}

// The first level's start without its tutorial: given no key, the runner dies in the first gap.
GameOptions GapLevel(std::uint32_t quitAfter) {
  return Options({"--content", WindowContent::Root().string(), "--level", "WINDOW_GAP.xml", "--quit-after",
                  std::to_string(quitAfter)});
}

// The steps at which a key jumps the first level's first two gaps (content-src/levels/README.md's table of key
// windows; not read from tests/runs, whose files are remade when the moves or levels change).
constexpr std::uint32_t kFirstJump = 150;
constexpr std::uint32_t kSecondJump = 264;

// What the game printed: the outcome line and the summary.
struct Played {
  int exitCode = 0;
  std::string out;
  std::string err;
};

Played Play(const GameOptions& options, const GameHooks& hooks) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = RunGame(options, out, err, hooks);
  return {code, out.str(), err.str()};
}

class WindowGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) << kNeedsDisplay;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
};

// The program runs below check what it prints and how it exits. Under the sanitizers its leak check stays off:
// it would report the system libraries SDL unloads at exit (see sanitizer_support.cpp); the same code is
// leak-checked in this process by the tests above.
tools_test::ToolResult RunGameProgram(const std::vector<std::string>& args) {
  if (const char* options = std::getenv("ASAN_OPTIONS")) {
    setenv("ASAN_OPTIONS", (std::string(options) + ":detect_leaks=0").c_str(), 1);
  }
  std::string command = tools_test::Quote(tools_test::ToolPath("freerun").string());
  for (const std::string& arg : args) command += " " + tools_test::Quote(arg);
  return app_testing::RunCommand(command);
}

TEST_F(WindowGame, AScriptedPlayWithAnArrowKeyAndAMouseDragRunsTenSecondsOverTheFirstGaps) {
  bool failed = false;
  bool musicPlayed = false;
  std::size_t moveSounds = 0;
  double farthest = 0;
  // The tutorial holds the runner at the first gap until Up.
  GameHooks hooks;
  // Its keys fall on their steps whatever has the focus, as a recorded run's do: another window opening on the
  // display now and then holds no step.
  hooks.inputAtFixedSteps = true;
  hooks.beforeStep = [&](std::uint32_t step) {
    if (step == kFirstJump) PushKey(SDLK_UP);            // the first gap with the arrow key
    if (step == kSecondJump) PushDrag(640, 500, 380);  // and the second with an upward drag
  };
  hooks.afterFrame = [&](LevelSession& session) {
    const LevelMainController* level = session.Level();
    if (!level) return;
    failed = failed || level->LastEnd() != RunEnd::None;
    farthest = std::max(farthest, level->UserModel()->ModelObject()->CenterOfMassNode()->Start->X);
    if (const SoundsManager* sound = SoundsManager::Instance()) musicPlayed = musicPlayed || sound->Audio().IsMusicPlaying();
    moveSounds = session.Services().soundsOnce.size();
  };
  const Played played = Play(FirstLevel(600), hooks);
  ASSERT_NE(played.exitCode, kExitNoWindow) << played.err;
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_NE(played.err.find("played 600 steps; 0 errors logged"), std::string::npos) << played.err;
  EXPECT_FALSE(failed) << "both gaps were jumped";
  EXPECT_GT(farthest, 2500) << "past the second gap and up the ledge";
  EXPECT_TRUE(musicPlayed) << "the level's music plays on the sound device";
  EXPECT_GT(moveSounds, 10u) << "the footfalls and the jumps play at their distance-based volume";
}

// The focus events are pushed between the steps and read at the next frame's start, however many steps a late
// frame makes up: from the first step after the frame that read the loss to the first after the frame that read
// the return, the level makes no step, and every other step it makes. All is counted in steps, so the
// machine's pace changes nothing (a slow start may even make steps before the hooks are called).
TEST_F(WindowGame, LosingTheFocusHoldsTheLevelUntilItComesBack) {
  constexpr std::uint32_t kLostAt = 30;
  constexpr std::uint32_t kHeldFor = 60;
  std::uint32_t heldSteps = 0;
  std::uint32_t playedSteps = 0;
  std::optional<std::uint32_t> heldFrom;
  std::uint32_t levelStepsAtHold = 0;
  std::optional<std::uint32_t> playedAgainFrom;
  // The steps made by the end of the frame in which each event was pushed.
  std::optional<std::uint32_t> lostPushed;
  std::optional<std::uint32_t> gainedPushed;
  bool pushingLost = false;
  bool pushingGained = false;
  std::optional<std::uint32_t> levelStepsBefore;
  std::uint32_t levelSteps = 0;
  GameHooks hooks;
  hooks.beforeStep = [&](std::uint32_t step) {
    const LevelMainController* level = LevelMainController::current();
    if (level && !levelStepsBefore) levelStepsBefore = level->FrameCount();
    if (level && level->pauseRender()) {
      ++heldSteps;
      if (!heldFrom) {
        heldFrom = step;
        levelStepsAtHold = level->FrameCount();
      }
    } else {
      ++playedSteps;
      if (heldFrom && !playedAgainFrom) playedAgainFrom = step;
    }
    if (step == kLostAt) {
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
      pushingLost = true;
    }
    if (heldSteps == kHeldFor && !pushingGained) {
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
      pushingGained = true;
    }
  };
  hooks.afterFrame = [&](LevelSession& session) {
    if (pushingLost && !lostPushed) lostPushed = session.Steps();
    if (pushingGained && !gainedPushed) gainedPushed = session.Steps();
    if (const LevelMainController* level = session.Level()) levelSteps = level->FrameCount();
  };
  const Played played = Play(FirstLevel(180), hooks);
  ASSERT_NE(played.exitCode, kExitNoWindow) << played.err;
  ASSERT_TRUE(lostPushed && heldFrom) << "the level was held";
  EXPECT_EQ(*heldFrom, *lostPushed) << "from the frame after the loss";
  ASSERT_TRUE(gainedPushed && playedAgainFrom) << "the level played on";
  EXPECT_EQ(*playedAgainFrom, *gainedPushed) << "from the frame after the return";
  EXPECT_EQ(heldSteps, *playedAgainFrom - *heldFrom);
  EXPECT_GE(heldSteps, kHeldFor);
  ASSERT_TRUE(levelStepsBefore);
  EXPECT_EQ(levelSteps - *levelStepsBefore, playedSteps) << "the level stepped exactly when it was not held";
  EXPECT_GT(levelSteps, levelStepsAtHold) << "and stepped again after the return";
}

TEST_F(WindowGame, AfterAFailedRunWithoutAKeyTheLevelWaitsForAClick) {
  std::optional<std::uint32_t> heldFrom;
  std::uint32_t stepsAfterClick = 0;
  std::uint32_t clickedAt = 0;
  GameHooks hooks;
  hooks.afterFrame = [&](LevelSession& session) {
    const LevelMainController* level = session.Level();
    if (!level) return;
    if (!heldFrom && level->pauseRender()) {
      heldFrom = session.Steps();
      clickedAt = session.Steps() + 60;
    }
    if (clickedAt && session.Steps() >= clickedAt) stepsAfterClick = std::max(stepsAfterClick, level->FrameCount());
  };
  hooks.beforeStep = [&](std::uint32_t step) {
    if (clickedAt && step == clickedAt) {
      Push(MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360));
      Push(MouseButton(SDL_MOUSEBUTTONUP, 640, 360));
    }
  };
  const Played played = Play(GapLevel(500), hooks);
  ASSERT_NE(played.exitCode, kExitNoWindow) << played.err;
  ASSERT_TRUE(heldFrom) << "the runner fell into the first gap, the level reloaded and held itself";
  EXPECT_LT(*heldFrom, 300u);
  EXPECT_GT(stepsAfterClick, 100u) << "the click played on: the level stepped again";
  EXPECT_NE(played.err.find("0 errors logged"), std::string::npos) << played.err;
}

TEST_F(WindowGame, EscapeAndTheCloseButtonEndTheGame) {
  for (const bool escape : {true, false}) {
    GameHooks hooks;
    hooks.beforeStep = [escape](std::uint32_t step) {
      if (step != 20) return;
      if (escape) {
        PushKey(SDLK_ESCAPE);
      } else {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        Push(quit);
      }
    };
    const Played played = Play(FirstLevel(600), hooks);
    ASSERT_NE(played.exitCode, kExitNoWindow) << played.err;
    EXPECT_EQ(played.exitCode, 0);
    const std::regex summary("played ([0-9]+) steps");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(played.err, match, summary)) << played.err;
    EXPECT_LT(std::stoi(match[1]), 40) << (escape ? "Escape" : "the close button");
  }
}

TEST_F(WindowGame, TheProgramPlaysTheFirstLevelAndQuitsAfterItsSteps) {
  const auto result = RunGameProgram({"--content", kContent, "--level", "DOWNTOWN_STORY_01.xml", "--quit-after", "600"});
  ASSERT_NE(result.exitCode, kExitNoWindow) << result.output;
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("played 600 steps; 0 errors logged"), std::string::npos) << result.output;
}

// A level played from the command line prints its run's own outcome: the result and step of its end, though the
// game plays on (the level reloads) until --quit-after. The gap is near the spawn, so the test is short.
TEST_F(WindowGame, ALevelPrintsTheStepItsRunEndedAtNotTheStepItQuitAt) {
  const Played played = Play(
      Options({"--content", WindowContent::Root().string(), "--level", "WINDOW_EDGE.xml", "--quit-after", "80"}), {});
  ASSERT_NE(played.exitCode, kExitNoWindow) << played.err;
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_NE(played.out.find(R"({"result":"death","steps":65,)"), std::string::npos) << played.out;
  EXPECT_NE(played.err.find("played 80 steps"), std::string::npos) << played.err;
}

TEST_F(WindowGame, TheFirstLevelsRecordedRunsPlayInTheWindowToTheirEnd) {
  int played = 0;
  for (const auto& entry : fs::directory_iterator(kRecordedRuns)) {
    if (entry.path().extension() != ".json" || !entry.path().filename().string().starts_with("DOWNTOWN_STORY_01.")) {
      continue;
    }
    std::string error;
    const std::optional<RecordedRun> run = RecordedRun::Read(entry.path(), kContent, error);
    ASSERT_TRUE(run) << error;
    const auto result = RunGameProgram({"--content", kContent, "--run", entry.path().string()});
    ASSERT_NE(result.exitCode, kExitNoWindow) << result.output;
    EXPECT_EQ(result.exitCode, 0) << entry.path() << "\n" << result.output;
    EXPECT_NE(result.output.find(R"({"result":")" + run->expect.result + "\""), std::string::npos) << result.output;
    EXPECT_NE(result.output.find(" 0 errors logged"), std::string::npos) << result.output;
    ++played;
  }
  EXPECT_GE(played, 1);
}

TEST_F(WindowGame, RecordedRunsEndWhereTheyEndAndFailWhenTheyComeOutOtherwise) {
  struct Case {
    fs::path run;
    const std::string content;
    int exitCode;
    const char* shows;
  };
  for (const Case& c : {Case{kWindowData / "runs" / "WINDOW_GAP.classic.fall.json", WindowContent::Root().string(), 0,
                             R"({"result":"death","steps":152,)"},
                        Case{kRuns / "DOWNTOWN_STORY_01.classic.across.json", kContent, 0, R"({"result":"none","steps":900,)"},
                        Case{kRuns / "DOWNTOWN_STORY_01.classic.wrong.json", kContent, 1,
                             "did not come out as recorded: result none, expected win"}}) {
    const auto result = RunGameProgram({"--content", c.content, "--run", c.run.string()});
    ASSERT_NE(result.exitCode, kExitNoWindow) << result.output;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.run << "\n" << result.output;
    EXPECT_NE(result.output.find(c.shows), std::string::npos) << c.run << "\n" << result.output;
  }
}

}  // namespace
}  // namespace freerun
