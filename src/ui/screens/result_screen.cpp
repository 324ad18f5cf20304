/*
 * Fills the screen shown after a run and carries out its three exits. PreShow turns
 * LevelResult::LastLevelResult and the current selection into stars, coins, labels and an updated
 * track record, comparing with the old record before changing it. The wallets are held from
 * PreShow until the tween started in PostShow, or OnDisable, lets them go. Back and next pass
 * through the ad decision that PreShow left in force, while replay goes through the boost offer.
 * The factory at the end builds the object tree and sets the widget pointers that Init and PreShow
 * use unchecked.
 */
#include "ui/screens/result_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "level/build/level_result.h"
#include "shell/ads/ad_system.h"
#include "shell/catalogue/location_manager.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/sequence_runner.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/dialog_layout.h"
#include "ui/popups/popup_sounds.h"
#include "ui/popups/purchase_support.h"
#include "ui/popups/reward_extensions.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/select_location_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/screens/selection_layout.h"
#include "ui/widgets/stars_view.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

constexpr engine::Rgba kWhite{1, 1, 1, 1};
constexpr double kWalletHoldSeconds = 1.0;
// The first three Downtown stories never lead to an ad.
constexpr const char* kNoAdStories[] = {"DOWNTOWN_STORY_01", "DOWNTOWN_STORY_02", "DOWNTOWN_STORY_03"};

// The story just played; none (with an error) when the selection names no listed story.
const StoryInfo* CurrentStory() {
  const std::vector<StoryInfo>& stories = SelectStoryScreenView::CurrentStoryModeStoryInfos();
  const int index = UserDataManager::RuntimeInfo().CurrentStory;
  if (index < 0 || index >= static_cast<int>(stories.size())) {
    engine::Log::Error("The result screen: the selection names no story of the current list (index " +
                       std::to_string(index) + ")");
    return nullptr;
  }
  // The pointer goes into the story list itself, so it holds only while that list is left
  // unchanged.
  return &stories[static_cast<std::size_t>(index)];
}

bool AdAllowedAfter(const std::string& storyName) {
  return std::none_of(std::begin(kNoAdStories), std::end(kNoAdStories),
                      [&](const char* name) { return storyName == name; });
}

// Carries out the decision in force, then `then`; without an ad policy, `then` at once.
void ThroughAdDecision(Action then) {
  if (AdSystem* ads = AdSystem::current()) {
    ads->ExecuteDecision(std::move(then));
  } else {
    then();
  }
}

// Both colours are set on every call, so a view that is shown again keeps no highlight from the
// run before.
void Highlight(ItemStoryView& item, bool currentAtLeastAsGood, engine::Rgba color) {
  item.Current->color = currentAtLeastAsGood ? color : kWhite;
  item.BestMax->color = currentAtLeastAsGood ? kWhite : color;
}

}  // namespace

std::function<engine::Sequence(ScreenManager&)> PostGameplayWinView::LevelLoad = PreGameplayView::Load;

PostGameplayWinScreen::PostGameplayWinScreen(ScreenManager& manager) : Screen(manager) {
  BackToLobbyButton.PressedAction = [this] {
    screenManager.Show<LobbyScreen>(true, false);
    PlayClick();
  };
}

void PostGameplayWinView::Init(PostGameplayWinScreen& screen) {
  screen_ = &screen;
  // GoBack sits inside the action handed over, so with an ad system the screen changes when that
  // system calls it, not at the press itself.
  BackToLobbyButton->onClick += [this] { ThroughAdDecision([this] { GoBack(); }); };
  ReplayButton->onClick += [this] {
    if (AdSystem* ads = AdSystem::current()) {
      ads->TryShowBoostDialog([this] { Reload(); });
    } else {
      Reload();
    }
  };
  PlayNextButton->onClick += [this] { ThroughAdDecision([this] { PlayNext(); }); };
}

// Negative spans count as zero. A hundredth is 100'000 ticks, so 754'300'000 ticks give 7543
// hundredths: 7543 / 6000 = 1 minute, 75 % 60 = 15 seconds and 43 left, "01:15:43". Minutes wrap
// at 60, so exactly one hour reads "00:00:00". Every field stays two digits wide, which is why 16
// characters are enough.
std::string PostGameplayWinView::FormatTime(std::int64_t ticks) {
  if (ticks < 0) ticks = 0;
  const std::int64_t hundredths = ticks / 100'000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(hundredths / 6000 % 60),
                static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100));
  return text;
}

void PostGameplayWinView::UpdateTimeLabel(const LevelResult& result, const Record* record) {
  const std::int64_t time = result.timeSpan.count();
  Time->Current->text = FormatTime(time);
  Time->BestMax->GetObject().SetActive(record != nullptr);
  Time->BestMax->text = record ? FormatTime(record->TimeSpan) : "";
  // Less is better for time, and a tie highlights the run's own value. `!record` comes first
  // because a first win has nothing to dereference.
  Highlight(*Time, !record || time <= record->TimeSpan, Color);
}

void PostGameplayWinView::UpdateScoreLabel(const LevelResult& result, const Record* record) {
  Score->Current->text = std::to_string(result.pointsCollected);
  Score->BestMax->GetObject().SetActive(record != nullptr);
  Score->BestMax->text = record ? std::to_string(record->Points) : "";
  // More is better for points, so the comparison is the reverse of the one for time; a tie again
  // favours the run.
  Highlight(*Score, !record || result.pointsCollected >= record->Points, Color);
}

void PostGameplayWinView::PreShow(const CommonPayloadData&) {
  UserDataManager* data = PlayerData();
  const StoryInfo* story = CurrentStory();
  const LevelResult& result = LevelResult::LastLevelResult;
  // A maximum of zero counts as reached, since 0 == 0: a level without bonus items gives that star
  // to every won run. The result is 0 for a run not won and otherwise 1 to 3.
  _starRecord = RunWon ? 1 + (result.bonusCollected == result.bonusMax ? 1 : 0) +
                             (result.trickCollected == result.trickMax ? 1 : 0)
                       : 0;
  // One slot per star, where -1 means that the star brings no coins. Slots are reset here because
  // the view can be filled more than once.
  _coinsByStars.assign(3, -1);
  // The wallets are held before AddCoins below, so that the new balance does not show until
  // ReleaseWallets.
  if (UiRoot* root = UiRoot::Instance()) root->OffWalletAnimation();
  // Without a save or a story nothing is paid or recorded. The stars and the empty coin slots are
  // already set, so PostShow still has valid values to animate.
  if (!data || !story) return;

  GameStats& stats = data->GameStats();
  Record* record = stats.GetTrackStats(story->Name);
  const Record run{result.pointsCollected, _starRecord, result.timeSpan.count()};
  // Read now, because the record's stars are raised further down and the reward depends on the
  // count before this run.
  const int baseStars = record ? record->Stars : 0;

  int amount = 0;
  if (_starRecord > baseStars) {
    const LocationManager* locations = LocationManager::Instance();
    const LocationManager::Rewards* rewards = locations ? locations->GetRewards(story->RewardTemplate) : nullptr;
    if (!rewards) {
      engine::Log::Error("The result screen: story \"" + story->Name + "\" names the reward template \"" +
                         story->RewardTemplate + "\", which the location catalogue lacks; no coins paid");
    } else {
      amount = RewardExtensions::GetReward(*rewards, baseStars, _starRecord).value_or(0);
      // Slot i belongs to star i + 1. With one star on record and three in this run, i takes 1 and
      // 2, looks up rewards 2 and 3 and leaves slot 0 at -1, as that star was paid before. The
      // star count never exceeds 3, so the index stays inside the three slots.
      for (int i = baseStars; i < _starRecord; ++i) {
        const auto coins = rewards->find(i + 1);
        _coinsByStars[static_cast<std::size_t>(i)] = coins == rewards->end() ? -1 : coins->second;
      }
    }
  }
  data->MainData().AddCoins(amount);

  const LocalizationManager* localization = LocalizationManager::Instance();
  Title->text = localization ? localization->GetTranslationByID(story->Name).value_or("") : "";
  // Both labels must be filled before the record is merged below. Afterwards a better run would be
  // compared with itself and its own value would appear as the old best.
  UpdateTimeLabel(result, record);
  UpdateScoreLabel(result, record);
  Bonuses->Current->text = std::to_string(result.bonusCollected) + "/" + std::to_string(result.bonusMax);
  Tricks->Current->text = std::to_string(result.trickCollected) + "/" + std::to_string(result.trickMax);

  bool decide = false;
  if (record) {
    // Each figure is kept on its own, so the record can mix runs: 500 points in 60 s followed by
    // 400 points in 50 s leaves 500 points and 50 s.
    record->Points = std::max(record->Points, run.Points);
    record->Stars = std::max(record->Stars, run.Stars);
    record->TimeSpan = std::min(record->TimeSpan, run.TimeSpan);
    decide = AdAllowedAfter(story->Name);
  } else {
    stats.TrackStatsAdd(story->Name, run);
  }
  stats.SaveData();
  // Clearing matters as much as making: a decision left from an earlier run would otherwise still
  // be carried out by this screen's buttons.
  if (AdSystem* ads = AdSystem::current()) {
    if (decide) {
      ads->MakeDecision();
    } else {
      ads->ClearDecision();
    }
  }
}

void PostGameplayWinView::PostShow(const CommonPayloadData&) {
  StarsView->SetWithAnimation(_starRecord, _coinsByStars);
  // A hold still running from an earlier show is dropped first, so that it cannot release the
  // wallets too early.
  walletHold_.Kill();
  walletHold_ = GetObject().GetEngine().Tweens().DelayedCall(kWalletHoldSeconds, [this] { ReleaseWallets(); });
  walletHold_.SetOwner(GetObject());
}

void PostGameplayWinView::OnDisable() {
  // An inactive hold means there is no pending release to bring forward. An active one is killed
  // before the release, so its callback does not run a second time.
  if (!walletHold_.IsActive()) return;
  walletHold_.Kill();
  ReleaseWallets();
}

void PostGameplayWinView::ReleaseWallets() {
  if (UiRoot* root = UiRoot::Instance()) root->OnWalletAnimation();
}

// Clicking the widget rather than calling GoBack keeps the ad decision in the path.
void PostGameplayWinView::Back() { BackToLobbyButton->Click(); }

void PostGameplayWinView::GoBack() {
  screen_->screenManager.Show<SelectStoryScreen>(true, false);
  PlayClick();
  PlayMenuMusic();
}

void PostGameplayWinView::Reload() {
  // Calling an empty std::function would throw, so a missing sequence is logged instead.
  if (LevelLoad) {
    SequenceRunner::Run(LevelLoad(screen_->screenManager));
  } else {
    engine::Log::Error("The result screen's replay: no level-load sequence is set; nothing loads");
  }
  PlayClick();
}

void PostGameplayWinView::PlayNext() {
  ScreenManager& manager = screen_->screenManager;
  const std::vector<StoryInfo>& stories = SelectStoryScreenView::CurrentStoryModeStoryInfos();
  RuntimeInfo& selection = UserDataManager::RuntimeInfo();
  // With five stories and CurrentStory at 4, 5 < 5 fails and the player goes on to the location
  // selection.
  if (selection.CurrentStory + 1 < static_cast<int>(stories.size())) {
    const StoryInfo& next = stories[static_cast<std::size_t>(selection.CurrentStory + 1)];
    const UserDataManager* data = PlayerData();
    // A locked next story leaves the selection where it was and opens the story list instead of
    // the pre-game screen.
    if (!data || SelectLocationScreenView::IsItemLocked(*data, next.Unlock, next.Name)) {
      manager.Show<SelectStoryScreen>(true, true);
      return;
    }
    // The selection moves before the pre-game screen is shown, so that screen opens on the new
    // story.
    selection.CurrentStory += 1;
    manager.Show<PreGameplayScreen>(true, false);
    PlayClick();
    return;
  }
  manager.Show<SelectLocationScreen>(true, false);
  PlayClick();
}

// --- Template ------------------------------------------------------------------------------------------

namespace {

// The rows of the run's figures fill the panel's left part, the stars stand in its right part with the room
// above them that their coins float up through.
constexpr float kRowsX = -190;
constexpr engine::Vec2 kStarsAt{335, 100};

// Builds caption, current value and best value side by side; their widths, 220 + 200 + 200, fit
// into the row's 640. The best label is created even when `withBest` is false and is only switched
// off, so BestMax is never null.
ItemStoryView& Row(engine::Object& panel, const char* name, const char* key, float y, bool withBest) {
  engine::Object& row = layout::Widget(panel, name, {0.5f, 0}, {640, 56}, {kRowsX, y});
  ItemStoryView& item = row.AddComponent<ItemStoryView>();
  uikit::Label& caption = layout::Caption(row, "Caption", {0, 0.5f}, {220, 52}, 28, {110, 0});
  caption.align = engine::TextAlign::Left;
  caption.color = art::kCream;
  layout::Translated(caption, key);
  item.Current = &layout::Caption(row, "Current", {0, 0.5f}, {200, 52}, 32, {330, 0});
  item.BestMax = &layout::Caption(row, "BestMax", {0, 0.5f}, {200, 52}, 28, {530, 0});
  item.BestMax->GetObject().SetActive(withBest);
  return item;
}

}  // namespace

engine::Object& MakePostGameplayWinView(engine::Object& parent) {
  engine::Object& root = selection::ScreenRoot(parent, PostGameplayWinScreen::kViewPath);
  PostGameplayWinView& view = root.AddComponent<PostGameplayWinView>();
  // No translation key is given because PreShow writes the story's own title here.
  view.Title = &selection::Heading(root, nullptr);
  // The wallet counts the star coins once the stars are in; the result screen sells nothing.
  selection::WalletWithBuyCoins(root).GetObject().SetActive(false);
  engine::Object& panel = layout::Panel(root, {1080, 430}, {0, 10});
  view.StarsView = &MakeStarsView(panel, 96, 24, {0.5f, 0.5f}, kStarsAt);
  view.Time = &Row(panel, "Time", "result_time", 100, true);
  // The best column's heading comes and goes with the best time.
  uikit::Label& best = layout::Caption(view.Time->BestMax->GetObject(), "Best", {0.5f, 0}, {200, 34}, 22, {0, -22});
  best.color = art::kWarm;
  layout::Translated(best, "result_best");
  view.Score = &Row(panel, "Score", "result_points", 170, true);
  view.Bonuses = &Row(panel, "Bonuses", "result_bonuses", 240, false);
  view.Tricks = &Row(panel, "Tricks", "result_tricks", 310, false);
  view.BackToLobbyButton = &selection::TextButton(root, "BackToLobbyButton", {0.5f, 1}, {280, 84}, false,
                                                  "result_stories_but", {-320, -64});
  view.ReplayButton =
      &selection::TextButton(root, "ReplayButton", {0.5f, 1}, {280, 84}, false, "result_replay_but", {0, -64});
  view.PlayNextButton =
      &selection::TextButton(root, "PlayNextButton", {0.5f, 1}, {280, 84}, true, "result_next_but", {320, -64});
  return root;
}

}  // namespace freerun::ui
