// The game in a real window: these tests need a display (CI gives them a virtual one with xvfb-run) and fail,
// saying so, without one. Input is pushed as SDL events, so it takes the way a player's does: the window's event
// queue, the SDL input adapter, the swipe detector and the level scene.

#include <SDL.h>
#include <gtest/gtest.h>

#include "shell/sound/sounds_manager.h"

#include <cstdlib>
#include <regex>
#include <sstream>

#include "../app/program_runner.h"
#include "app/game.h"
#include "app/level_session.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "level/play/level_main_controller.h"

namespace freerun {
namespace {

const std::string kContent = FREERUN_CONTENT_DIR;
const std::filesystem::path kRuns = std::filesystem::path(FREERUN_TEST_DATA_DIR) / "app" / "runs";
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

GameOptions FirstLevel(std::uint32_t quitAfter) {
  std::string error;
  std::optional<GameOptions> options =
      ParseGameArguments(std::vector<std::string>{"--content", kContent, "--quit-after", std::to_string(quitAfter)}, error);
  EXPECT_TRUE(options) << error;
  return *options;
}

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
  GameHooks hooks;
  hooks.beforeStep = [](std::uint32_t step) {
    if (step == 110) PushKey(SDLK_UP);      // jump the first gap (its window is steps 106 to 134)
    if (step == 222) PushDrag(640, 500, 380);  // and the second with an upward drag (220 to 244)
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

TEST_F(WindowGame, LosingTheFocusHoldsTheLevelUntilItComesBack) {
  std::uint32_t heldAt60 = 0;
  bool heldMidway = false;
  std::uint32_t levelSteps = 0;
  GameHooks hooks;
  hooks.beforeStep = [](std::uint32_t step) {
    if (step == 30) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    if (step == 90) PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  };
  hooks.afterFrame = [&](LevelSession& session) {
    if (const LevelMainController* level = session.Level()) {
      if (session.Steps() >= 60 && !heldMidway) {
        heldMidway = level->pauseRender();
        heldAt60 = level->FrameCount();
      }
      levelSteps = level->FrameCount();
    }
  };
  const Played played = Play(FirstLevel(150), hooks);
  ASSERT_NE(played.exitCode, kExitNoWindow) << played.err;
  EXPECT_TRUE(heldMidway);
  EXPECT_NEAR(heldAt60, 31, 3);
  EXPECT_NEAR(levelSteps, 90, 4) << "the level made no step for the 60 steps out of focus";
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
  const Played played = Play(FirstLevel(500), hooks);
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

TEST_F(WindowGame, RecordedRunsPlayToTheirEndAndFailWhenTheyComeOutOtherwise) {
  struct Case {
    const char* run;
    int exitCode;
    const char* shows;
  };
  for (const Case& c : {Case{"DOWNTOWN_STORY_01.classic.fall.json", 0, R"({"result":"death","steps":151,)"},
                        Case{"DOWNTOWN_STORY_01.classic.across.json", 0, R"({"result":"none","steps":900,)"},
                        Case{"DOWNTOWN_STORY_01.classic.wrong.json", 1, "did not come out as recorded: result death"}}) {
    const auto result = RunGameProgram({"--content", kContent, "--run", (kRuns / c.run).string()});
    ASSERT_NE(result.exitCode, kExitNoWindow) << result.output;
    EXPECT_EQ(result.exitCode, c.exitCode) << c.run << "\n" << result.output;
    EXPECT_NE(result.output.find(c.shows), std::string::npos) << c.run << "\n" << result.output;
  }
}

}  // namespace
}  // namespace freerun
