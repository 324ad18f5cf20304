// The local ad stand-in's video in a real window: from the free-coins page a player clicks the video offer
// and confirms it; while the stand-in plays, its placeholder covers the window with its bar filling, and once
// it closes the reward is paid and the congratulations wait over the page until the back key leaves them. The
// same frames drawn offscreen show what the window shows.

#include <optional>

#include "engine/sdl/sdl_offscreen_renderer.h"
#include "shell/ads/ad_services.h"
#include "shell/ads/local_ad_service.h"
#include "ui/ad_placeholder_view.h"
#include "ui/interface_ad_presentation.h"
#include "ui/popups/alert_popup.h"
#include "ui/screens/store_screens.h"
#include "ui/widgets/ui_blocker.h"
#include "interface_window_support.h"
#include "../ui/store_result_test_support.h"

namespace freerun {
namespace {

class AdPlaceholderWindow : public window_testing::InterfaceWindow {
 protected:
  void SetUp() override {
    InterfaceWindow::SetUp();
    if (HasFatalFailure()) return;
    ui::UIBlocker::Create(*ui::UiRoot::Instance());
    presentation_ = std::make_unique<ui::InterfaceAdPresentation>(*manager_);
    ads_ = ui_testing::MakeLocalAds(*presentation_, random_, 0.05, 1, &board_);
    drawOver = [this](engine::Renderer& renderer) { ui::DrawAdPlaceholder(renderer, board_); };
    std::string error;
    offscreen_ = engine::SdlOffscreenRenderer::Create(window_->Viewport(), error);
    ASSERT_TRUE(offscreen_) << error;
    offscreen_->SetSpriteResolver(&sprites_);
    offscreen_->SetFontFolders({std::filesystem::path(FREERUN_CONTENT_DIR) / "Fonts", "/usr/share/fonts/truetype/dejavu"});
  }
  void TearDown() override {
    ads_.reset();
    presentation_.reset();
    InterfaceWindow::TearDown();
  }
  // The frame as the window has just drawn it, into the offscreen target.
  engine::SdlOffscreenRenderer& Drawn() {
    offscreen_->BeginFrame();
    ui::UiRoot::Instance()->Draw(*offscreen_);
    drawOver(*offscreen_);
    offscreen_->EndFrame();
    return *offscreen_;
  }

  Random random_{1};
  AdPlaceholderBoard board_;
  std::unique_ptr<ui::InterfaceAdPresentation> presentation_;
  std::unique_ptr<AdServices> ads_;
  std::unique_ptr<engine::SdlOffscreenRenderer> offscreen_;
};

TEST_F(AdPlaceholderWindow, TheRewardedVideoCoversTheWindowWhileItPlaysAndPaysWhenItCloses) {
  manager_->Show<ui::GetFreeScreen>(false, false);
  Frames(3);
  const engine::ViewportSize size = window_->Viewport();
  const engine::Pixel page = *Drawn().PixelAt(4, 4);
  const engine::Pixel pageMiddle = *Drawn().PixelAt(size.width / 2, size.height / 2);
  const int coins = UserDataManager::Instance()->MainData().GetCoins();
  Click(*ViewOf<ui::GetFreeScreenView>().VideoButton);
  ASSERT_TRUE(Shown<ui::AlertPopup>());
  Click(*ViewOf<ui::AlertPopupView>().QuitButton);
  ASSERT_TRUE(Until([&] { return board_.Current().has_value(); }));

  // The backdrop covers the corner; the bar's fill grows from its left end.
  const int barY = static_cast<int>(size.height * 0.62f) + 8;
  const int barLeft = static_cast<int>(size.width * 0.2f) + 4;
  const int barRight = static_cast<int>(size.width * 0.8f) - 4;
  const engine::Pixel covered = *Drawn().PixelAt(4, 4);
  EXPECT_NE(covered, page);
  ASSERT_TRUE(Until([&] { return board_.Current() && board_.Current()->progress > 0.2; }));
  const engine::Pixel filled = *Drawn().PixelAt(barLeft, barY);
  const engine::Pixel track = *Drawn().PixelAt(barRight, barY);
  EXPECT_NE(filled, track);

  const int paid = coins + AdSystem::kRewardCoins;
  ASSERT_TRUE(Until([&] { return !board_.Current() && UserDataManager::Instance()->MainData().GetCoins() == paid; }));
  // The congratulations are the game's alert over the page, drawn in the window, until the back key leaves them.
  ASSERT_TRUE(Until([&] { return Shown<ui::AlertPopup>(); }));
  Frames(20);
  EXPECT_TRUE(Shown<ui::AlertPopup>());
  EXPECT_NE(*Drawn().PixelAt(size.width / 2, size.height / 2), pageMiddle);
  EXPECT_FALSE(ads_->Policy().isDecisionNone());
  SDL_Event back{};
  back.type = SDL_KEYDOWN;
  back.key.keysym.sym = SDLK_ESCAPE;
  window_testing::Push(back);
  Frames(20);
  EXPECT_FALSE(Shown<ui::AlertPopup>());
  EXPECT_TRUE(ads_->Policy().isDecisionNone());
  EXPECT_EQ(*Drawn().PixelAt(4, 4), page);
  EXPECT_EQ(*Drawn().PixelAt(size.width / 2, size.height / 2), pageMiddle);
  EXPECT_TRUE(Shown<ui::GetFreeScreen>());
}

}  // namespace
}  // namespace freerun
