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
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/choose_mode_screen.h"
#include "ui/screens/select_location_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/widgets/scroll_snap.h"
#include "interface_window_support.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;

using SelectionWindow = window_testing::InterfaceWindow;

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
