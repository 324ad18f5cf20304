// From a won level to gear on the figure, as a player goes: the first level is won headless against the save
// (its trigger scripts running, the recorded winning keys), the result screen shows that run's stars and
// record in a real window, the player buys the scarf on the gear page with mouse clicks, and the next run's
// figure wears it. With FREERUN_SHOTS_DIR set the pictures are written there (the README's come from here).

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "engine/sdl/sdl_offscreen_renderer.h"
#include "level/build/level_result.h"
#include "character/model/model_human.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_simulation.h"
#include "render/level_view.h"
#include "render/palette.h"
#include "shell/play/shell_level_services.h"
#include "triggers/level/trigger_level.h"
#include "ui/popups/purchase_popups.h"
#include "ui/popups/purchase_support.h"
#include "ui/screens/result_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/screens/store_screens.h"
#include "ui/widgets/stars_view.h"
#include "interface_window_support.h"

namespace freerun {
namespace {

constexpr const char* kLevel = "DOWNTOWN_STORY_01.xml";
constexpr const char* kWinningKeys = "150:Up,264:Up,710:Up,832:Up";

class WinToGearWindow : public window_testing::InterfaceWindow {
 protected:
  void SetUp() override {
    InterfaceWindow::SetUp();
    if (HasFatalFailure()) return;
    std::string error;
    simulator_ = LevelSimulator::Open(FREERUN_CONTENT_DIR, error);
    ASSERT_TRUE(simulator_) << error;
    offscreen_ = engine::SdlOffscreenRenderer::Create(window_->Viewport(), error);
    ASSERT_TRUE(offscreen_) << error;
    offscreen_->SetSpriteResolver(&sprites_);
    offscreen_->SetFontFolders({std::filesystem::path(FREERUN_CONTENT_DIR) / "Fonts", "/usr/share/fonts/truetype/dejavu"});
    if (const char* shots = std::getenv("FREERUN_SHOTS_DIR")) shots_ = shots;
  }

  // A run of the first level against the save, the interface stopped meanwhile; `observe` sees every step.
  std::optional<nlohmann::ordered_json> Play(const std::string& keys, std::uint32_t steps,
                                             const SimulationObserver& observe) {
    StopInterface();
    SimulationOptions options;
    options.level = kLevel;
    options.seed = 1;
    options.steps = steps;
    // A run with a data folder plays against the save, through the services below.
    options.data = shell_->DataFolder();
    std::string error;
    options.keys = ParseSimulationKeys(keys, error).value_or(std::vector<SimulationKey>{});
    TriggerScripting scripting;
    const auto services = [](const SimulationOptions&, std::string&) -> std::unique_ptr<LevelServices> {
      return std::make_unique<ShellLevelServices>(*UserDataManager::Instance(), kLevel);
    };
    std::optional<nlohmann::ordered_json> report = simulator_->Run(options, error, services, &scripting, observe);
    EXPECT_TRUE(report) << error;
    StartInterface();
    return report;
  }
  // Until the fade has uncovered the screen (it takes every click while it is up).
  bool Uncovered() {
    return Until([] { return !ui::UiRoot::Instance()->FadeInOUt->GetObject().ActiveInHierarchy(); });
  }
  static bool WearsScarf(const LevelMainController& level) {
    const ModelHuman* player = level.UserModel();
    if (!player) return false;
    const std::vector<std::string>& skins = player->UserData().Skins;
    return std::find(skins.begin(), skins.end(), "GEAR_SCARF.xml") != skins.end();
  }
  // The interface as the window shows it once its animations are over (the wallet's count, the reward's
  // "+100"), written to the shots folder when there is one. The interface's clock moves a 60th of a second a
  // frame, so the picture is the same in every run.
  void Shot(const char* name) {
    if (shots_.empty()) return;
    ASSERT_TRUE(Until([&] { return engine_->Tweens().ActiveCount() == 0; })) << "still animating";
    offscreen_->BeginFrame();
    ui::UiRoot::Instance()->Draw(*offscreen_);
    offscreen_->EndFrame();
    std::string error;
    EXPECT_TRUE(offscreen_->SavePng(shots_ / name, error)) << error;
  }

  std::unique_ptr<LevelSimulator> simulator_;
  std::unique_ptr<engine::SdlOffscreenRenderer> offscreen_;
  std::filesystem::path shots_;
};

TEST_F(WinToGearWindow, AWinShowsItsStarsThenTheScarfBoughtInTheStoreIsWornInTheNextRun) {
  UserDataManager& data = *UserDataManager::Instance();
  bool scarfInFirstRun = true;
  const auto first = Play(kWinningKeys, 1100, [&](const LevelMainController& level, std::uint32_t steps) {
    if (steps == 0) scarfInFirstRun = WearsScarf(level);
    return true;
  });
  ASSERT_TRUE(first);
  ASSERT_EQ((*first)["result"], "win");
  EXPECT_FALSE(scarfInFirstRun);
  const LevelResult won = LevelResult::LastLevelResult;
  const int expectedStars = 1 + (won.bonusCollected == won.bonusMax) + (won.trickCollected == won.trickMax);
  EXPECT_EQ(won.bonusCollected, (*first)["bonuses"].get<int>());

  // The result screen, as the running level shows it after the win.
  const int coinsBefore = data.MainData().GetCoins();
  manager_->Show<ui::PostGameplayWinScreen>(true, false);
  ASSERT_TRUE(Uncovered());
  Frames(200);
  auto& result = ViewOf<ui::PostGameplayWinView>();
  EXPECT_EQ(result.StarRecord(), expectedStars);
  int filled = 0;
  for (const ui::StarView* star : result.StarsView->StarViews) filled += star->IsEnabled();
  EXPECT_EQ(filled, expectedStars);
  EXPECT_GT(data.MainData().GetCoins(), coinsBefore);
  const Record* record = data.GameStats().GetTrackStats("DOWNTOWN_STORY_01");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Stars, expectedStars);
  EXPECT_EQ(record->Points, won.pointsCollected);
  EXPECT_EQ(result.Score->Current->text, std::to_string(won.pointsCollected));
  Shot("interface-result.png");
  Click(*result.BackToLobbyButton);
  ASSERT_TRUE(Until([&] { return Shown<ui::SelectStoryScreen>() && !Shown<ui::PostGameplayWinScreen>(); }));
  ASSERT_TRUE(Uncovered());

  // The store, as the lobby opens it: the gear page, the scarf centred, bought.
  data.MainData().AddCoins(1000);
  manager_->Show<ui::StoreScreen>(true, false);
  ASSERT_TRUE(Uncovered());
  Click(*ViewOf<ui::StoreScreenView>().GearButton);
  ASSERT_TRUE(Until([&] { return Shown<ui::StoreGearScreen>() && !Shown<ui::StoreScreen>(); }));
  ASSERT_TRUE(Uncovered());
  Frames(20);
  auto& gear = ViewOf<ui::StoreGearScreenView>();
  Click(*gear.BuyButton);
  ASSERT_TRUE(Shown<ui::BuyItemPopup>());
  Click(*ViewOf<ui::BuyItemPopupView>().BuyButton);
  ASSERT_TRUE(Until([&] { return !Shown<ui::BuyItemPopup>(); }));
  Frames(30);
  const ui::HolderItem& scarf = *gear.ContentParent->GetChild(10).GetComponent<ui::HolderItem>();
  EXPECT_TRUE(data.ShopData().IsEquipped("GEAR_SCARF"));
  EXPECT_EQ(scarf.EquipButtonText->text, ui::Translate("store_unequip_but"));
  EXPECT_TRUE(scarf.ItemShopView->IconCheck->ActiveSelf());
  Shot("interface-gear.png");
  // Taken off and put on again with the holder's own button.
  Click(*scarf.EquipButton);
  EXPECT_FALSE(data.ShopData().IsEquipped("GEAR_SCARF"));
  Click(*scarf.EquipButton);
  EXPECT_TRUE(data.ShopData().IsEquipped("GEAR_SCARF"));

  // The next run wears it; the picture is of the figure mid-run.
  bool scarfInNextRun = false;
  const render::LevelView view(sprites_, render::Palette::Load());
  const auto next = Play(kWinningKeys, 200, [&](const LevelMainController& level, std::uint32_t steps) {
    if (steps == 0) scarfInNextRun = WearsScarf(level);
    if (steps == 190 && !shots_.empty()) {
      offscreen_->BeginFrame();
      view.Draw(*offscreen_, engine::Engine::Current(), &level);
      offscreen_->EndFrame();
      std::string error;
      EXPECT_TRUE(offscreen_->SavePng(shots_ / "interface-next-run-scarf.png", error)) << error;
    }
    return true;
  });
  ASSERT_TRUE(next);
  EXPECT_TRUE(scarfInNextRun);
  EXPECT_EQ(log_.Errors(), 0);
}

}  // namespace
}  // namespace freerun
