#pragma once
// The statistics: the player's lifetime totals and finished tracks, read from the save each time the screen
// is shown. Leads back to the lobby and to the coin page (which returns here).

#include "engine/object.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
class Label;
}  // namespace freerun::uikit

namespace freerun::ui {

class StatsScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "StatsScreen";
  explicit StatsScreen(ScreenManager& manager);

  Button BackToLobbyButton;
  Button BuyCoinsButton;
};

class StatsScreenView : public ScreenViewWithCommonPayload<StatsScreen> {
 public:
  void Init(StatsScreen& screen) override;
  void PreShow(const CommonPayloadData& payload) override;
  // As the back button.
  void Back() override;

  uikit::Button* BackToLobbyButton = nullptr;
  uikit::Button* BuyCoinsButton = nullptr;
  uikit::Label* TotalRunningDistance = nullptr;
  uikit::Label* JumpsCount = nullptr;
  uikit::Label* SlidesCount = nullptr;
  uikit::Label* BonusCollected = nullptr;
  uikit::Label* CoinsCollected = nullptr;
  uikit::Label* TricksPerformed = nullptr;
  uikit::Label* TracksPassed = nullptr;
  uikit::Label* TracksPassedWith3Stars = nullptr;
  uikit::Label* Death = nullptr;
  uikit::Label* DeathByHunter = nullptr;
  uikit::Label* HuntersKilled = nullptr;
  uikit::Label* GlassBroken = nullptr;
};

// The view template "StatsScreen".
engine::Object& MakeStatsScreenView(engine::Object& parent);

}  // namespace freerun::ui
