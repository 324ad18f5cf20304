#pragma once
// The interface in a real window, played by SDL mouse events as a player's hand would: the events go through
// the window's queue and the SDL input adapter to the interface, and every frame is drawn into the window.
// Needs a display (xvfb-run gives one).

#include <SDL.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/headless_audio.h"
#include "engine/log.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_window_renderer.h"
#include "foundation/resources/sprite_atlas.h"
#include "render/atlas_sprites.h"
#include "shell/sound/sounds_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "../ui/selection_test_support.h"

namespace freerun::window_testing {

namespace fs = std::filesystem;


inline constexpr const char* kNeedsDisplay = "the window tests need a display: run them under xvfb-run (scripts/test does)";

inline void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

inline SDL_Event MouseButton(Uint32 type, engine::Vec2 at) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(at.x);
  e.button.y = static_cast<int>(at.y);
  return e;
}

inline SDL_Event MouseMotion(engine::Vec2 at) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = static_cast<int>(at.x);
  e.motion.y = static_cast<int>(at.y);
  return e;
}

class InterfaceWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) << kNeedsDisplay;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    shell_ = std::make_unique<ui_testing::ShellOnContent>(FREERUN_CONTENT_DIR, ui_testing::ScratchFolder("freerun_window_"));
    ASSERT_TRUE(shell_->Ready());
    SoundsManager::Init(audio_);
    std::string error;
    window_ = engine::SdlWindowRenderer::Open({}, error);
    ASSERT_TRUE(window_) << error;
    window_->SetSpriteResolver(&sprites_);
    window_->SetFontFolders({fs::path(FREERUN_CONTENT_DIR) / "Fonts", "/usr/share/fonts/truetype/dejavu"});
    input_.SetWindowSize(window_->Viewport().width, window_->Viewport().height);
    StartInterface();
    log_.Clear();
  }
  void TearDown() override {
    StopInterface();
    window_.reset();
    SoundsManager::Clear();
    shell_.reset();
  }

  // The engine with the interface over it. Only one engine lives at a time: a headless level run needs the
  // interface stopped first. Its clock moves one 60th of a second a frame, so that what a frame shows (a count
  // running up, a text fading) depends on the frames played, never on the machine's pace.
  void StartInterface() {
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    ui::UiRoot& root = ui::UiRoot::Create(*engine_, window_->Viewport());
    root.Events().onBack = [this] { manager_->Back(); };
    manager_ = std::make_unique<ui::ScreenManager>(root, ui_testing::RegisterWithStandIns);
  }
  void StopInterface() {
    manager_.reset();
    engine_.reset();
    clock_ = nullptr;
  }

  // One frame as the game runs it: the window's events through the input adapter to the interface, the
  // engine's frame a 60th of a second after the last, the drawing; about 60 a second.
  void Frame() {
    window_->PumpEvents(input_, engine_.get());
    std::vector<engine::InputEvent> events;
    while (std::optional<engine::InputEvent> event = input_.PollEvent()) events.push_back(*event);
    if (!events.empty()) ui::UiRoot::Instance()->ProcessInput(events);
    clock_->Advance(engine::GameTime::kFixedDeltaTime);
    engine_->RunFrame();
    window_->BeginFrame();
    ui::UiRoot::Instance()->Draw(*window_);
    if (drawOver) drawOver(*window_);
    window_->EndFrame();
    if (!window_->HasVsync()) SDL_Delay(16);
    ++frames_;
  }
  // Frames until `done` (at most ten seconds' worth); whether it came.
  bool Until(const std::function<bool()>& done) {
    for (int i = 0; i < 600; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Window pixels of a widget's middle.
  engine::Vec2 Middle(const engine::Component& widget) const {
    engine::Vec2 corners[4];
    widget.GetObject().GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
    const float scale = ui::UiRoot::Instance()->GetCanvas().ScaleFactor();
    return {(corners[0].x + corners[2].x) / 2 * scale, (corners[0].y + corners[2].y) / 2 * scale};
  }
  void Click(const engine::Component& widget) {
    const engine::Vec2 at = Middle(widget);
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, at));
    Frame();
    Push(MouseButton(SDL_MOUSEBUTTONUP, at));
    Frame();
  }
  // A drag across the window from `from` by `dx` pixels in `steps` frames.
  void Drag(engine::Vec2 from, float dx, int steps) {
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, from));
    Frame();
    for (int i = 1; i <= steps; ++i) {
      Push(MouseMotion({from.x + dx * static_cast<float>(i) / static_cast<float>(steps), from.y}));
      Frame();
    }
    Push(MouseButton(SDL_MOUSEBUTTONUP, {from.x + dx, from.y}));
    Frame();
  }
  template <class T>
  bool Shown() const {
    const engine::Object* view = manager_->ViewObject<T>();
    return view && view->ActiveSelf();
  }
  template <class TView>
  TView& ViewOf() const {
    return *static_cast<TView*>(manager_->View<typename TView::Model, typename TView::Payload>());
  }

  // Drawn over the interface each frame, as the game draws its notices.
  std::function<void(engine::Renderer&)> drawOver;
  engine::LogCapture log_;
  std::unique_ptr<ui_testing::ShellOnContent> shell_;
  engine::HeadlessAudio audio_;
  SpriteAtlasCache atlases_;
  render::AtlasSprites sprites_{atlases_};
  std::unique_ptr<engine::SdlWindowRenderer> window_;
  engine::SdlInput input_;
  engine::ManualClock* clock_ = nullptr;  // the engine's
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<ui::ScreenManager> manager_;
  int frames_ = 0;
};

}  // namespace freerun::window_testing
