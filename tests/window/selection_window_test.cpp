// The way from the mode screen to a story in a real window, played by SDL mouse events as a player's hand
// would: the events go through the window's queue and the SDL input adapter to the interface. A fling and a
// drag move the location carousel, clicks choose, and the story chosen is the level file the pre-game step
// loads. Needs a display (xvfb-run gives one).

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
#include "foundation/resources/resource_manager.h"
#include "foundation/resources/sprite_atlas.h"
#include "level/build/current_track_info.h"
#include "render/atlas_sprites.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/user_data_manager.h"
#include "shell/sound/sounds_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/interface.h"
#include "ui/popups/purchase_popups.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/choose_mode_screen.h"
#include "ui/screens/select_location_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/widgets/scroll_snap.h"
#include "../ui/selection_test_support.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNeedsDisplay = "the window tests need a display: run them under xvfb-run (scripts/test does)";

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

SDL_Event MouseButton(Uint32 type, engine::Vec2 at) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(at.x);
  e.button.y = static_cast<int>(at.y);
  return e;
}

SDL_Event MouseMotion(engine::Vec2 at) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = static_cast<int>(at.x);
  e.motion.y = static_cast<int>(at.y);
  return e;
}

class SelectionWindow : public ::testing::Test {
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
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::SteadyClock>());
    ui::UiRoot& root = ui::UiRoot::Create(*engine_, window_->Viewport());
    root.Events().onBack = [this] { manager_->Back(); };
    manager_ = std::make_unique<ui::ScreenManager>(root, ui_testing::RegisterWithStandIns);
    log_.Clear();
  }
  void TearDown() override {
    manager_.reset();
    engine_.reset();
    window_.reset();
    SoundsManager::Clear();
    shell_.reset();
  }

  // One frame as the game runs it: the window's events through the input adapter to the interface, the
  // engine's frame, the drawing; about 60 a second.
  void Frame() {
    window_->PumpEvents(input_, engine_.get());
    std::vector<engine::InputEvent> events;
    while (std::optional<engine::InputEvent> event = input_.PollEvent()) events.push_back(*event);
    if (!events.empty()) ui::UiRoot::Instance()->ProcessInput(events);
    engine_->RunFrame();
    window_->BeginFrame();
    ui::UiRoot::Instance()->Draw(*window_);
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

  engine::LogCapture log_;
  std::unique_ptr<ui_testing::ShellOnContent> shell_;
  engine::HeadlessAudio audio_;
  SpriteAtlasCache atlases_;
  render::AtlasSprites sprites_{atlases_};
  std::unique_ptr<engine::SdlWindowRenderer> window_;
  engine::SdlInput input_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<ui::ScreenManager> manager_;
  int frames_ = 0;
};

TEST_F(SelectionWindow, APlayerGoesFromTheModesToTheStoryThePreGameStepLoads) {
  manager_->Show<ui::ChooseModeScreen>(false, false);
  Frames(3);
  auto& mode = ViewOf<ui::ChooseModeScreenView>();
  EXPECT_TRUE(mode.HunterModeItemView->Lock->ActiveSelf()) << "a fresh save has no stars for Hunter mode";
  Click(*mode.ClassicModeItemView->Button);
  ASSERT_TRUE(Until([&] { return Shown<ui::SelectLocationScreen>() && !Shown<ui::ChooseModeScreen>(); }));
  Frames(30);  // the fade uncovers

  // A quick swipe to the left flings the carousel to its last location; a steadier drag back brings the first.
  auto& locations = ViewOf<ui::SelectLocationScreenView>();
  ui::ScrollSnap& carousel = *locations.ScrollSnap;
  ASSERT_EQ(carousel.CurrentIndex(), 10);
  Drag({1000, 370}, -600, 4);
  ASSERT_TRUE(Until([&] { return !carousel.IsSnapping() && carousel.CurrentIndex() == 12; }));
  Drag({200, 370}, 780, 60);
  ASSERT_TRUE(Until([&] { return !carousel.IsSnapping() && carousel.CurrentIndex() == 10; }));

  // A locked location offers its unlock; Cancel leaves it.
  carousel.Snap(11, false);
  ASSERT_TRUE(Until([&] { return !carousel.IsSnapping(); }));
  Click(*carousel.Content()->GetObject().GetChild(11).GetComponent<ui::LocationItem>());
  ASSERT_TRUE(Shown<ui::UnlockStoryPopup>());
  Click(*ViewOf<ui::UnlockStoryPopupView>().CancelButton);
  EXPECT_FALSE(Shown<ui::UnlockStoryPopup>());
  Click(*locations.LeftButton);
  ASSERT_TRUE(Until([&] { return !carousel.IsSnapping() && carousel.CurrentIndex() == 10; }));

  Click(*carousel.Content()->GetObject().GetChild(10).GetComponent<ui::LocationItem>());
  ASSERT_TRUE(Until([&] { return Shown<ui::SelectStoryScreen>() && !Shown<ui::SelectLocationScreen>(); }));
  Frames(30);
  auto& stories = ViewOf<ui::SelectStoryScreenView>();
  Click(*stories.ContentParent->GetChild(10).GetComponent<ui::StoryItem>());
  ASSERT_TRUE(Until([&] { return Shown<ui::PreGameplayScreen>(); }));

  const RuntimeInfo& selection = UserDataManager::RuntimeInfo();
  const std::optional<std::string> file =
      CurrentTrackInfo::LevelFileName(selection.CurentLocationType, selection.StoryType, selection.CurrentStory);
  ASSERT_TRUE(file);
  EXPECT_EQ(*file, "DOWNTOWN_STORY_01.xml");
  EXPECT_FALSE(selection.IsHunterMode);
  EXPECT_TRUE(fs::exists(fs::path(FREERUN_CONTENT_DIR) / "LevelXmls" / *file));
  EXPECT_EQ(log_.Errors(), 0);
}

}  // namespace
}  // namespace freerun
