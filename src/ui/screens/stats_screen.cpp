/*
 * Shows the player's running totals in a table of twelve labels, with ways back to the lobby and
 * on to the coins screen. MakeStatsScreenView builds the table and stores each value label in the
 * view, Init connects the two buttons to the screen's commands, and PreShow writes the numbers
 * from the save. The labels have to exist before PreShow, which writes to them without a check.
 */
#include "ui/screens/stats_screen.h"

#include <cstdio>

#include "shell/save/user_data_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/popups/dialog_layout.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/menu_layout.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

// "{0:F}": fixed point with two decimals, a point whatever the language.
std::string FixedTwo(float value) {
  // Room enough for any float: the largest has 39 digits before the point, which makes 44
  // characters with sign, point, decimals and terminator. 1234.567 gives "1234.57".
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

}  // namespace

StatsScreen::StatsScreen(ScreenManager& manager) : Screen(manager) {
  BackToLobbyButton.PressedAction = [this] { screenManager.Show<LobbyScreen>(true, false); };
  BuyCoinsButton.PressedAction = [this] { screenManager.Show<BuyCoinsScreen>(true, true); };
}

void StatsScreenView::Init(StatsScreen& screen) {
  const auto bind = [](uikit::Button* widget, const Button& command) {
    // Keeps a reference to the screen's command, so the screen has to outlive the button.
    widget->onClick += [&command] {
      // Runs a copy, which stays alive even if the action replaces the command's own; an empty
      // action does nothing.
      const Action action = command.PressedAction;
      if (action) action();
    };
  };
  bind(BackToLobbyButton, screen.BackToLobbyButton);
  bind(BuyCoinsButton, screen.BuyCoinsButton);
}

void StatsScreenView::PreShow(const CommonPayloadData&) {
  // Without a save the labels keep the texts they had.
  if (!UserDataManager::IsInited()) return;
  UserDataManager& data = *UserDataManager::Instance();
  const Stats& stats = data.Stats();
  const GameStats& games = data.GameStats();
  TotalRunningDistance->text = FixedTwo(stats.TotalRunningDistance);
  // Whole numbers only; the distance is written apart because it needs decimals. A new row in the
  // table needs an entry here too, or its label stays without a number.
  const std::pair<uikit::Label*, int> counts[] = {
      {JumpsCount, stats.JumpsCount},
      {SlidesCount, stats.SlidesCount},
      {BonusCollected, stats.BonusCollected},
      {CoinsCollected, stats.CoinsCollected},
      {TricksPerformed, stats.TricksPerformed},
      {TracksPassed, games.GetAllTrackCompleted(0)},
      {TracksPassedWith3Stars, games.GetAllTrackCompleted(3)},
      {Death, stats.Death},
      {DeathByHunter, stats.DeathByHunter},
      {HuntersKilled, stats.HuntersKilled},
      {GlassBroken, stats.GlassBroken},
  };
  for (const auto& [label, value] : counts) label->text = std::to_string(value);
}

void StatsScreenView::Back() { BackToLobbyButton->Click(); }

engine::Object& MakeStatsScreenView(engine::Object& parent) {
  engine::Object& root = menu::ScreenRoot(parent, StatsScreen::kViewPath);
  StatsScreenView& view = root.AddComponent<StatsScreenView>();
  menu::Heading(root, "stats_title");
  view.BackToLobbyButton = &menu::BackButton(root);
  menu::WalletBar(root, &view.BuyCoinsButton);

  // Two columns of six rows: the caption at the left of its cell, the value at the right.
  engine::Object& panel = layout::Panel(root, {1080, 500}, {0, 50});
  // Holds the addresses of the view's fields, which the loop fills in. The order runs down the
  // left column first, so the first six entries, distance to tricks, stand on the left.
  const std::pair<const char*, uikit::Label**> rows[] = {
      {"stats_distance", &view.TotalRunningDistance},  {"stats_jumps", &view.JumpsCount},
      {"stats_slides", &view.SlidesCount},             {"stats_bonuses", &view.BonusCollected},
      {"stats_coins", &view.CoinsCollected},           {"stats_tricks", &view.TricksPerformed},
      {"stats_tracks", &view.TracksPassed},            {"stats_tracks_3stars", &view.TracksPassedWith3Stars},
      {"stats_deaths", &view.Death},                   {"stats_deaths_hunter", &view.DeathByHunter},
      {"stats_hunters_killed", &view.HuntersKilled},   {"stats_glass", &view.GlassBroken},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const float x = i < 6 ? 40 : 560;
    // Entry 7 goes to x 560 and y 70 + 1 * 72 = 142. The last row lies at 430 and ends at 458,
    // inside the panel's 500.
    const float y = 70 + static_cast<float>(i % 6) * 72;
    uikit::Label& caption = layout::Caption(panel, rows[i].first, {0, 0}, {360, 56}, 26, {x + 180, y});
    caption.align = engine::TextAlign::Left;
    layout::Translated(caption, rows[i].first);
    // The caption is 360 wide and the value 120, centred at 180 and 420 from the cell's left, so
    // they meet at 360 without overlapping. The right column ends at 560 + 480 = 1040, which
    // leaves the same margin of 40 as on the left.
    uikit::Label& value = layout::Caption(panel, "Value", {0, 0}, {120, 56}, 30, {x + 420, y});
    value.align = engine::TextAlign::Right;
    value.color = art::kTitle;
    *rows[i].second = &value;
  }
  return root;
}

}  // namespace freerun::ui
