#pragma once
// The result screen after a won run. When it is filled it counts the run's stars (1, +1 with every bonus
// item, +1 with every trick area), pays the coins of the stars the track had not earned before, compares
// time and points with the track's best record, keeps the best of each in the save and saves, then makes
// or clears the ad decision that its buttons carry out before they leave: back to story selection, replay
// (after the boost offer) or on to the next story.
//
// A track's first win never leads to an ad decision, nor does any win of the first three Downtown stories.

#include <functional>
#include <vector>

#include "engine/object.h"
#include "engine/devices/renderer.h"
#include "engine/sequence.h"
#include "engine/tween.h"
#include "ui/framework/screen.h"

namespace freerun {
class LevelResult;
struct Record;
}  // namespace freerun

namespace freerun::uikit {
class Button;
class Label;
}  // namespace freerun::uikit

namespace freerun::ui {

class StarsView;

// Registered with CommonPayloadData.
class PostGameplayWinScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "PostGameplayWinScreen";
  explicit PostGameplayWinScreen(ScreenManager& manager);
  // The lobby, with a fade and the click; the view does not bind it.
  Button BackToLobbyButton;
};

// A value of the run beside the track's best.
class ItemStoryView : public engine::Component {
 public:
  uikit::Label* Current = nullptr;
  uikit::Label* BestMax = nullptr;
};

class PostGameplayWinView : public ScreenViewWithCommonPayload<PostGameplayWinScreen> {
 public:
  // The level-load sequence the replay starts: the pre-game screen's (tests put their own in its place;
  // without one the replay only logs that there is nothing to load).
  static std::function<engine::Sequence(ScreenManager&)> LevelLoad;
  // The highlight of a value that is new or at least as good as the best.
  static constexpr engine::Rgba kHighlight{1.0f, 0.77f, 0.42f, 1};

  void Init(PostGameplayWinScreen& screen) override;
  // Stars, rewards, labels, record, save and the ad decision.
  void PreShow(const CommonPayloadData& payload) override;
  // The star animation; the wallets count on a second later.
  void PostShow(const CommonPayloadData& payload) override;
  // The device back key presses the back button.
  void Back() override;
  // A screen left within that second lets the wallets go at once.
  void OnDisable() override;

  // The run's time and points against the record as it was before the run (none: the track's first win).
  void UpdateTimeLabel(const LevelResult& result, const Record* record);
  void UpdateScoreLabel(const LevelResult& result, const Record* record);

  // "mm:ss:ff" (minutes, seconds, hundredths) of 100-nanosecond ticks.
  static std::string FormatTime(std::int64_t ticks);

  int StarRecord() const { return _starRecord; }
  const std::vector<int>& CoinsByStars() const { return _coinsByStars; }

  uikit::Button* BackToLobbyButton = nullptr;
  uikit::Button* ReplayButton = nullptr;
  uikit::Button* PlayNextButton = nullptr;
  ui::StarsView* StarsView = nullptr;
  ItemStoryView* Time = nullptr;
  ItemStoryView* Score = nullptr;
  ItemStoryView* Bonuses = nullptr;
  ItemStoryView* Tricks = nullptr;
  uikit::Label* Title = nullptr;
  engine::Rgba Color = kHighlight;
  // Whether the run shown was won, as every run the game shows here is. A run still under way (a picture of
  // one) shows as it stands: no star filled and no coins paid.
  bool RunWon = true;

 private:
  void GoBack();
  void Reload();
  void PlayNext();
  void ReleaseWallets();

  PostGameplayWinScreen* screen_ = nullptr;
  int _starRecord = 1;
  std::vector<int> _coinsByStars;
  engine::TweenHandle walletHold_;
};

engine::Object& MakePostGameplayWinView(engine::Object& parent);

}  // namespace freerun::ui
