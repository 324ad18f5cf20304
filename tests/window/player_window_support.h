#pragma once
// The game as a player starts it, in a real window (a virtual display in CI): a scripted play presses the
// buttons by pushing mouse clicks and keys through SDL's event queue, as a player's would go. Needs a display
// (xvfb-run gives one).

#include <SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/player_game.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/alert_popup.h"
#include "native_alert_guard.h"

namespace freerun::window_testing {

inline void PushEvent(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

inline void PushClick(engine::Vec2 at) {
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    PushEvent(e);
  }
}

// A key pressed and let go.
inline void PushKey(SDL_Keycode key) {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    PushEvent(e);
  }
}

inline void PushEscape() { PushKey(SDLK_ESCAPE); }

// The middle of a widget in the window's logical pixels (the canvas is the logical size).
inline engine::Vec2 MiddleOf(const engine::Object& widget) {
  engine::Vec2 corners[4];
  widget.GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
  const float scale = ui::UiRoot::Instance()->GetCanvas().ScaleFactor();
  return {(corners[0].x + corners[2].x) / 2 * scale, (corners[0].y + corners[2].y) / 2 * scale};
}

inline void PushClickOn(const engine::Component& widget) { PushClick(MiddleOf(widget.GetObject())); }

// The screen is up and no fade covers it (the fade takes every click while it is up).
template <class TScreen>
bool ShownIn(const PlayerGame& game) {
  const ui::ScreenManager* screens = game.Screens();
  const engine::Object* view = screens ? screens->ViewObject<TScreen>() : nullptr;
  return view && view->ActiveSelf() && !ui::UiRoot::Instance()->FadeInOUt->GetObject().ActiveSelf();
}

template <class TView>
TView& ViewIn(const PlayerGame& game) {
  return *static_cast<TView*>(game.Screens()->View<typename TView::Model, typename TView::Payload>());
}

// One step of a script: when `ready` holds after a frame, `act` runs once and the script moves on.
struct ScriptStep {
  const char* what;
  std::function<bool(PlayerGame&)> ready;
  std::function<void(PlayerGame&)> act;
};

// The last steps of most plays: the lobby's quit question, answered.
inline std::vector<ScriptStep> QuitFromLobby() {
  return {
      {"the quit question", [](PlayerGame& game) { return ShownIn<ui::AlertPopup>(game); },
       [](PlayerGame& game) { PushClickOn(*ViewIn<ui::AlertPopupView>(game).QuitButton); }},
  };
}

class PlayerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        << "the window tests need a display: run them under xvfb-run (scripts/test does)";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    data_ = std::filesystem::temp_directory_path() /
            ("freerun_window_player_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  }
  void TearDown() override { std::filesystem::remove_all(data_); }

  // Plays the game as `freerun` starts it, on `content_` and the test's data folder, for at most `quitAfter`
  // steps while `script` runs through, and expects it to end with `exitCode`; the summary the game wrote to its
  // error stream. `hooks.afterFrame`, when given, sees each frame before the script does. A native box the game
  // opens fails the test, unless `hooks.alert` takes it.
  std::string Play(const std::vector<ScriptStep>& script, const std::string& quitAfter, PlayerGameHooks hooks = {},
                   int exitCode = 0) {
    std::size_t next = 0;
    hooks.afterFrame = [&, watch = hooks.afterFrame](PlayerGame& game) {
      if (watch) watch(game);
      if (next < script.size() && script[next].ready(game)) script[next++].act(game);
    };
    NativeAlertGuard guard;
    if (!hooks.alert) hooks.alert = &guard;
    std::string error;
    // A fixed seed: the game draws alike in every run of the test.
    const std::optional<GameOptions> options = ParseGameArguments(
        std::vector<std::string>{"--content", content_.string(), "--data", data_.string(), "--quit-after", quitAfter},
        error, [] { return 0u; });
    EXPECT_TRUE(options) << error;
    if (!options) return {};
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunPlayerGame(*options, out, err, hooks);
    EXPECT_NE(code, kExitNoWindow) << err.str();
    EXPECT_EQ(code, exitCode) << err.str();
    EXPECT_EQ(next, script.size()) << "stopped before " << (next < script.size() ? script[next].what : "the end");
    EXPECT_EQ(err.str().find("played " + quitAfter + " steps"), std::string::npos) << "it quit, not at the limit";
    return err.str();
  }

  std::filesystem::path content_ = FREERUN_CONTENT_DIR;
  std::filesystem::path data_;
};

}  // namespace freerun::window_testing
