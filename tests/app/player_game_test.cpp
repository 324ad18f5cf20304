// The game as a player starts it, on headless devices and the game's content: the first start asks for
// consent, the next goes straight through the bar to the lobby with its music; the lobby's quit question ends
// the game; the back key during a run pauses it; each start of a level draws on from the session's seed.
// freerun-playshot draws it.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "app/player_game.h"
#include "engine/headless/headless_alert.h"
#include "engine/headless/headless_devices.h"
#include "engine/log.h"
#include "engine/sdl/sdl_image_codec.h"
#include "foundation/cipher/encrypt_util.h"
#include "foundation/cipher/file_utils.h"
#include "level/play/level_main_controller.h"
#include "level/play/location.h"
#include "level/runtime/coin_runner.h"
#include "program_runner.h"
#include "shell/analytics/analytics_services.h"
#include "shell/save/user_data_manager.h"
#include "shell/startup/back_button_manager.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/alert_popup.h"
#include "ui/popups/countdown_popup.h"
#include "ui/screens/gameplay_pause_screen.h"
#include "ui/screens/gameplay_screen.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/widgets/translation.h"

namespace freerun {
namespace {

const std::string kContent = FREERUN_CONTENT_DIR;
constexpr double kFrame = 1.0 / 60.0;

class PlayerGameTest : public tools_test::ScratchDir {
 protected:
  // Starts the game with `seed` on the scratch folder (or its subfolder `data`) as its data folder.
  void Launch(std::uint32_t seed = 1, const std::string& data = {}) {
    LaunchOn(data.empty() ? dir_ : dir_ / data, seed);
  }
  // Starts the game on `folder` as its data folder (none when empty) and `content`.
  void LaunchOn(const std::filesystem::path& folder, std::uint32_t seed = 1,
                const std::filesystem::path& content = kContent) {
    game_.reset();
    headless_ = engine::MakeHeadlessDevices(folder.empty() ? dir_ : folder);
    PlayerDevices devices = HeadlessPlayerDevices(headless_, &images_);
    devices.dataFolder = folder;
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    game_ = std::make_unique<PlayerGame>(devices, content, std::move(clock), seed);
  }
  void TearDown() override {
    game_.reset();
    ScratchDir::TearDown();
  }
  void Frame() {
    clock_->Advance(kFrame);
    headless_.Update(kFrame);
    game_->RunFrame();
  }
  template <class F>
  bool FramesUntil(F&& done, int limit = 10 * 60) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
    return done();
  }
  template <class TScreen>
  bool Shown() const {
    const ui::ScreenManager* screens = game_->Screens();
    const engine::Object* view = screens ? screens->ViewObject<TScreen>() : nullptr;
    return view && view->ActiveSelf();
  }
  bool LobbyShown() const { return Shown<ui::LobbyScreen>(); }
  void TapAt(const engine::Object& widget) {
    engine::Vec2 corners[4];
    widget.GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
    const float x = (corners[0].x + corners[2].x) / 2;
    const float y = (corners[0].y + corners[2].y) / 2;
    headless_.input->Push(engine::InputEvent::Pointer(engine::InputEventType::PointerDown, 0, x, y));
    headless_.input->Push(engine::InputEvent::Pointer(engine::InputEventType::PointerUp, 0, x, y));
    Frame();
  }

  // The first start's consent given, the lobby uncovered.
  bool ToTheLobby() {
    if (const engine::Object* ok = game_->Engine().Find("UI/Popups/GDPRPopup/Panel/OkButton")) TapAt(*ok);
    if (!FramesUntil([&] { return LobbyShown(); })) return false;
    for (int i = 0; i < 30; ++i) Frame();  // the fade uncovers the lobby
    return true;
  }
  // The pre-game screen's Play: true once its level runs under the in-level display.
  bool PlayFromThePreGameScreen() {
    game_->Screens()->Show<ui::PreGameplayScreen>(false, false);
    Frame();
    const auto* preGame = static_cast<const ui::PreGameplayView*>(
        game_->Screens()->View<ui::PreGameplayScreen, ui::CommonPayloadData>());
    TapAt(preGame->PlayButton->GetObject());
    return FramesUntil([&] {
      const LevelMainController* level = game_->Level();
      return Shown<ui::GameplayScreen>() && level && level->CanPauseOrReload() && !level->pauseRender();
    });
  }

  engine::LogCapture log_;
  engine::SdlImageCodec images_;
  engine::HeadlessDevices headless_;
  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<PlayerGame> game_;
};

TEST_F(PlayerGameTest, TheFirstStartAsksForConsentTheNextGoesStraightToTheLobbyWithItsMusic) {
  Launch();
  for (int i = 0; i < 60; ++i) Frame();
  const engine::Object* popup = game_->Engine().Find("UI/Popups/GDPRPopup");
  ASSERT_TRUE(popup) << "the consent popup asks";
  EXPECT_FALSE(game_->Screens());
  TapAt(*popup->Find("Panel/OkButton"));
  ASSERT_TRUE(FramesUntil([&] { return LobbyShown(); }));
  EXPECT_EQ(headless_.audio->MusicName(), "menu");
  // The remote services started with the load: the analytics stand-in's start-up check (on its own thread, in
  // real time) completes.
  AnalyticsHandler& analytics = game_->Analytics().Analytics();
  for (int i = 0; i < 500 && !analytics.isFullInit(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Frame();
  }
  EXPECT_TRUE(analytics.isFullInit());

  Launch();
  Frame();
  EXPECT_FALSE(game_->Engine().Find("UI/Popups/GDPRPopup")) << "the consent is kept";
  ASSERT_TRUE(FramesUntil([&] { return LobbyShown(); }));
  EXPECT_EQ(headless_.audio->MusicName(), "menu");
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(PlayerGameTest, TheLobbysQuitQuestionEndsTheGame) {
  Launch();
  ASSERT_TRUE(ToTheLobby());
  headless_.input->PushKey(engine::KeyCode::Escape);
  Frame();
  const auto* alert = static_cast<const ui::AlertPopupView*>(game_->Screens()->View<ui::AlertPopup, ui::AlertPayloadData>());
  ASSERT_TRUE(alert->GetObject().ActiveSelf()) << "the back key asks";
  EXPECT_FALSE(game_->QuitRequested());
  TapAt(alert->QuitButton->GetObject());
  EXPECT_TRUE(game_->QuitRequested());
}

// The back key during a run reaches both the in-level display's own Escape check and the back-key watcher, in
// the game's order: the display's update first, then the watcher's. One Escape pauses the level, and the
// pause screen stays: the same press does not also resume it.
TEST_F(PlayerGameTest, OneEscapeDuringARunPausesTheLevelAndThePauseScreenStays) {
  Launch();
  ASSERT_TRUE(ToTheLobby());
  ASSERT_TRUE(PlayFromThePreGameScreen());

  headless_.input->PushKey(engine::KeyCode::Escape);
  Frame();
  const LevelMainController& level = *game_->Level();
  EXPECT_TRUE(Shown<ui::GameplayPauseScreen>());
  EXPECT_TRUE(level.pauseRender());
  const std::uint32_t held = level.FrameCount();
  for (int i = 0; i < 4 * 60; ++i) Frame();
  EXPECT_TRUE(Shown<ui::GameplayPauseScreen>()) << "still paused after four seconds";
  EXPECT_FALSE(Shown<ui::EmptyScreen>()) << "no resume";
  EXPECT_FALSE(Shown<ui::CountdownPopup>()) << "no countdown";
  EXPECT_TRUE(level.pauseRender());
  EXPECT_EQ(level.FrameCount(), held);

  // The next Escape, on the pause screen, resumes through the countdown.
  headless_.input->PushKey(engine::KeyCode::Escape);
  Frame();
  EXPECT_TRUE(Shown<ui::CountdownPopup>());
  EXPECT_TRUE(Shown<ui::EmptyScreen>());
  EXPECT_EQ(log_.Errors(), 0);
}

// A data folder whose save cannot keep the session's progress: the player is told once, in the game's own
// alert over the lobby (no native box), and the game can say why, naming the folder, when it ends.
struct UnusableData {
  const char* name;
  // Makes the case in the scratch folder; the data folder the game is given.
  std::function<std::filesystem::path(const std::filesystem::path& scratch)> make;
  const char* text;
  const char* reason;  // "{folder}" stands for the data folder
};

void PrintTo(const UnusableData& c, std::ostream* out) { *out << c.name; }

class UnusableDataFolder : public PlayerGameTest, public ::testing::WithParamInterface<UnusableData> {
 protected:
  void TearDown() override {
    FileUtils::SetWriteFault(std::nullopt);
    PlayerGameTest::TearDown();
  }
};

TEST_P(UnusableDataFolder, IsToldOnceInTheGamesAlertAndNamedAtTheEnd) {
  const std::filesystem::path folder = GetParam().make(dir_);
  LaunchOn(folder);
  ASSERT_TRUE(ToTheLobby());
  const auto* alert = static_cast<const ui::AlertPopupView*>(game_->Screens()->View<ui::AlertPopup, ui::AlertPayloadData>());
  ASSERT_TRUE(alert->GetObject().ActiveSelf()) << "the player is told over the lobby";
  EXPECT_EQ(alert->Title->text, ui::Translate("save_not_kept_title"));
  EXPECT_EQ(alert->Message->text, ui::Translate(GetParam().text));
  EXPECT_FALSE(alert->Message->text.empty());
  EXPECT_TRUE(headless_.alert->Shown().empty()) << "no native box";
  TapAt(alert->QuitButton->GetObject());
  EXPECT_FALSE(alert->GetObject().ActiveSelf());
  for (int i = 0; i < 5 * 60; ++i) Frame();
  EXPECT_FALSE(alert->GetObject().ActiveSelf()) << "once";
  EXPECT_FALSE(game_->QuitRequested()) << "the player plays on";
  std::string reason = GetParam().reason;
  if (const auto at = reason.find("{folder}"); at != std::string::npos) reason.replace(at, 8, folder.string());
  EXPECT_EQ(game_->ProgressNotKept(), reason);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableDataFolder,
    ::testing::Values(
        UnusableData{"none", [](const std::filesystem::path&) { return std::filesystem::path(); },
                     "save_not_kept_folder", "the system gave no data folder"},
        UnusableData{"a_file",
                     [](const std::filesystem::path& scratch) {
                       std::ofstream(scratch / "file") << "not a folder";
                       return scratch / "file";
                     },
                     "save_not_kept_write", "the save in \"{folder}\" cannot be written (Not a directory)"},
        UnusableData{"a_save_it_cannot_read",
                     [](const std::filesystem::path& scratch) {
                       std::filesystem::create_directories(scratch / "data" / UserDataManager::kFileName);
                       return scratch / "data";
                     },
                     "save_not_kept_read", "the save in \"{folder}\" cannot be read (Is a directory)"},
        UnusableData{"writes_that_fail",
                     [](const std::filesystem::path& scratch) {
                       FileUtils::SetWriteFault(WriteStage::Sync);
                       return scratch / "data";
                     },
                     "save_not_kept_write", "the save in \"{folder}\" cannot be written (Input/output error)"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the save has to tell the player after the lobby, each once: a saved progress set aside as damaged (the
// player starts afresh, or keeps the progress when only an older save was damaged), and a save that starts
// failing later in the session, at once outside a run and after the run within one.
class SaveNews : public PlayerGameTest {
 protected:
  void TearDown() override {
    FileUtils::SetWriteFault(std::nullopt);
    PlayerGameTest::TearDown();
  }
  const ui::AlertPopupView& Alert() const {
    return *static_cast<const ui::AlertPopupView*>(game_->Screens()->View<ui::AlertPopup, ui::AlertPayloadData>());
  }
  bool AlertShown() const { return Alert().GetObject().ActiveSelf(); }
  // The alert says `title` and `text`; its button closes it, and five seconds later it has not come back.
  void ExpectToldOnce(const char* title, const char* text) {
    ASSERT_TRUE(AlertShown()) << "the player is told";
    EXPECT_EQ(Alert().Title->text, ui::Translate(title));
    EXPECT_EQ(Alert().Message->text, ui::Translate(text));
    EXPECT_FALSE(Alert().Message->text.empty());
    TapAt(Alert().QuitButton->GetObject());
    for (int i = 0; i < 5 * 60; ++i) Frame();
    EXPECT_FALSE(AlertShown()) << "once";
    EXPECT_TRUE(headless_.alert->Shown().empty()) << "no native box";
  }
};

// A damaged save is told as a fresh start; a damaged older save takes nothing from the progress the start
// carried over (a save beside it, or another older save imported) and is told in words of its own, and with
// nothing carried over it is told as a fresh start beside the older file.
TEST_F(SaveNews, ASaveSetAsideAsDamagedIsToldOverTheLobbyInTheWordsOfWhatWasSetAside) {
  const Bytes soundOlderJson = EncryptUtil::Encrypt(R"({"playerDataWallet": {"Coins": 55}})");
  const std::string soundLegacy = R"(<Root><User><GameStats><Coins Value="55"/></GameStats></User></Root>)";
  const struct {
    const char* name;
    bool save;            // a save of this version holding 777 coins
    const char* damaged;  // the file of the data folder that cannot be read
    std::string_view sound;  // an older save beside it that is imported, holding 55 coins; none when empty
    const char* text;
    int coins;  // the player's coins once the game has started
  } cases[] = {
      {"the save", true, UserDataManager::kFileName, "", "save_set_aside", 0},
      {"an older JSON save beside the save", true, "playerData.dat", "", "save_older_set_aside", 777},
      {"the previous engine's save beside the save", true, "Records.dat", "", "save_older_set_aside", 777},
      {"an older JSON save alone", false, "playerData.dat", "", "save_older_set_aside_afresh", 0},
      {"the previous engine's save alone", false, "Records.dat", "", "save_older_set_aside_afresh", 0},
      {"the previous engine's save beside a sound older JSON save", false, "Records.dat", "playerData.dat",
       "save_older_set_aside", 55},
      {"an older JSON save beside a sound previous engine's save", false, "playerData.dat", "Records.dat",
       "save_older_set_aside", 55},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path data = dir_ / c.name;
    std::filesystem::create_directories(data);
    if (c.save) {
      FileUtils::WriteAllText(data / UserDataManager::kFileName, R"({"V": 1, "MainData": {"Coins": 777}})", true);
    }
    FileUtils::WriteAllBytes(data / c.damaged, Bytes(40, 9));
    if (c.sound == "playerData.dat") FileUtils::WriteAllBytes(data / c.sound, soundOlderJson);
    if (c.sound == "Records.dat") std::ofstream(data / c.sound) << soundLegacy;
    LaunchOn(data);
    ASSERT_TRUE(ToTheLobby());
    const bool theSave = c.damaged == std::string_view(UserDataManager::kFileName);
    ExpectToldOnce(theSave ? "save_set_aside_title" : "save_older_set_aside_title", c.text);
    EXPECT_EQ(UserDataManager::Instance()->SetAsideThisStart().size(), 1u);
    EXPECT_EQ(UserDataManager::Instance()->MainData().GetCoins(), c.coins);
    EXPECT_EQ(game_->ProgressNotKept(), std::nullopt) << "this session's progress is kept";
  }
}

TEST_F(SaveNews, ASaveThatStartsFailingInTheLobbyIsToldAtOnce) {
  Launch();
  ASSERT_TRUE(ToTheLobby());
  EXPECT_FALSE(AlertShown());
  FileUtils::SetWriteFault(WriteStage::Sync);
  UserDataManager::Instance()->Options().SaveData();  // as an option the player changes saves
  Frame();
  ExpectToldOnce("save_not_kept_title", "save_not_kept_write");
  UserDataManager::Instance()->Options().SaveData();
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FALSE(AlertShown()) << "a later failure is not told again";
  EXPECT_NE(game_->ProgressNotKept(), std::nullopt);
}

TEST_F(SaveNews, ASaveThatStartsFailingInARunIsToldOnceTheLevelHasGone) {
  Launch();
  ASSERT_TRUE(ToTheLobby());
  ASSERT_TRUE(PlayFromThePreGameScreen());
  FileUtils::SetWriteFault(WriteStage::Sync);
  UserDataManager::Instance()->MainData().AddCoins(1);  // as a coin the runner picks up saves
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FALSE(AlertShown()) << "the run goes on untold";
  EXPECT_FALSE(game_->Level()->pauseRender());
  game_->Level()->ClearScene();  // as the pause screen's quit does
  ASSERT_TRUE(FramesUntil([&] { return AlertShown(); }));
  ExpectToldOnce("save_not_kept_title", "save_not_kept_write");
}

TEST_F(PlayerGameTest, ASaveThatKeepsTheProgressIsNotMentioned) {
  Launch();
  ASSERT_TRUE(ToTheLobby());
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_FALSE(game_->Screens()->PopupSlot());
  EXPECT_EQ(game_->ProgressNotKept(), std::nullopt);
}

// Which coin spots the level switched on, in level order.
std::vector<bool> CoinSpots(const LevelMainController& level) {
  std::vector<bool> on;
  for (const CoinRunner* coin : level.Location()->GetAllCoins()) on.push_back(coin->enabled);
  return on;
}

// Each start of a level in a session draws on: the first takes the session's seed, so it puts the coins where
// `--level` with that seed does, and a replay from the pre-game screen puts them elsewhere. A session with the
// same seed plays its starts alike.
TEST_F(PlayerGameTest, EachStartOfALevelInASessionDrawsOnFromTheSessionsSeed) {
  constexpr std::uint32_t kSeed = 7;
  std::vector<bool> starts[2][2];
  for (int session = 0; session < 2; ++session) {
    SCOPED_TRACE(session);
    Launch(kSeed, "session" + std::to_string(session));
    ASSERT_TRUE(ToTheLobby());
    for (std::vector<bool>& spots : starts[session]) {
      ASSERT_TRUE(PlayFromThePreGameScreen());
      spots = CoinSpots(*game_->Level());
      game_->Level()->ClearScene();  // as the pause screen's quit does
      ASSERT_TRUE(FramesUntil([&] { return !game_->Level(); }));
    }
  }
  game_.reset();
  EXPECT_NE(starts[0][0], starts[0][1]) << "the replay puts the coins on the same spots";
  EXPECT_EQ(starts[0][0], starts[1][0]);
  EXPECT_EQ(starts[0][1], starts[1][1]);

  SimulationOptions level;
  level.content = kContent;
  level.level = "DOWNTOWN_STORY_01.xml";
  level.seed = kSeed;
  std::string error;
  const std::unique_ptr<LevelSession> session =
      LevelSession::Start(level, std::make_unique<engine::ManualClock>(), nullptr, error);
  ASSERT_TRUE(session) << error;
  EXPECT_EQ(CoinSpots(*session->Level()), starts[0][0]);
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(PlayerGameTest, PlayShotDrawsTheGameAsItStarts) {
  const auto result = tools_test::RunTool("freerun-playshot", "--content", kContent, "--data", (dir_ / "data").string(),
                                          "--taps", "0.5:810,490", "--at", "0.3,7", "--out", (dir_ / "shots").string());
  ASSERT_EQ(result.exitCode, 0) << result.output;
  for (const char* at : {"0.3", "7"}) {
    const std::filesystem::path file = dir_ / "shots" / (std::string("play-") + at + ".png");
    SDL_Surface* picture = IMG_Load(file.c_str());
    ASSERT_TRUE(picture) << file;
    EXPECT_EQ(picture->w, 1280);
    SDL_FreeSurface(picture);
  }
  EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "UserData.data")) << "the consent given by the tap";
  // Moments past an hour of play, or taps off the canvas, are refused before the game starts.
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  for (const Case& c : {Case{{"--at", "x"}, "bad --at \"x\""},
                        Case{{"--at", "99999999"}, "bad --at \"99999999\": expected seconds from 0 to 3600"},
                        Case{{"--at", "1", "--back", "3600.5"}, "bad --back \"3600.5\""},
                        Case{{"--at", "1", "--taps", "4000:10,10"}, "bad --taps \"4000:10,10\""},
                        Case{{"--at", "1", "--taps", "1:1281,10"}, "bad --taps \"1:1281,10\""}}) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--out", (dir_ / "refused").string()});
    const auto bad = tools_test::RunToolWith("freerun-playshot", args);
    EXPECT_EQ(bad.exitCode, 2) << c.says;
    EXPECT_NE(bad.output.find(c.says), std::string::npos) << bad.output;
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "refused"));
}

// --lang takes the codes of the content's language list, as freerun-uishot does; a device tag or another code is
// refused with the list. The consent question of a first start shows in the language asked.
TEST_F(PlayerGameTest, PlayShotTakesTheContentsLanguageCodes) {
  for (const char* lang : {"eng", "ger"}) {
    const auto result = tools_test::RunTool("freerun-playshot", "--content", kContent, "--lang", lang, "--at", "0.3",
                                            "--out", (dir_ / lang).string());
    ASSERT_EQ(result.exitCode, 0) << lang << ": " << result.output;
  }
  EXPECT_NE(tools_test::ReadFile(dir_ / "eng" / "play-0.3.png"), tools_test::ReadFile(dir_ / "ger" / "play-0.3.png"));
  for (const char* lang : {"de", "xx"}) {
    const auto bad = tools_test::RunTool("freerun-playshot", "--content", kContent, "--lang", lang, "--at", "0.3",
                                         "--out", (dir_ / "bad").string());
    EXPECT_EQ(bad.exitCode, 2) << lang;
    const std::string says = "unknown --lang \"" + std::string(lang) + "\": the content's languages are eng, ger, rus";
    EXPECT_NE(bad.output.find(says), std::string::npos) << bad.output;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "bad")) << lang;
  }
}

}  // namespace
}  // namespace freerun
