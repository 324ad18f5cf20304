// The start-up: the consent, the load sequence and its bar, the interface scene, the application object's
// start (the intro, the lobby, the menu music) and the back key, on a headless engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "character/animation/animation_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/headless/headless_alert.h"
#include "engine/headless/headless_audio.h"
#include "foundation/cipher/file_utils.h"
#include "foundation/json/json_utils.h"
#include "foundation/resources/resource_manager.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/user_data_manager.h"
#include "shell/services/shell_service_hooks.h"
#include "shell/sound/sounds_manager.h"
#include "shell/startup/back_button_manager.h"
#include "shell/startup/platform_services.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/interface.h"
#include "ui/popups/consent_popup.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/video_screen.h"
#include "ui/startup/game.h"
#include "ui/startup/preloader.h"

namespace freerun::ui {
namespace {

namespace fs = std::filesystem;

// Runs the start-up on an engine whose clock is moved by hand and checks what a player would see:
// the bar, popups, alerts, screens and music. A test first prepares the disk (a stored consent, a
// damaged catalogue), then starts the preloader, then advances frames of this length; what the
// start-up reads must be in place before it begins. The fixture passes its counters and headless
// devices in through a context, so quits, remote service starts and alerts are recorded in members
// instead of acted on. Application-wide managers and the resource root are shared between tests,
// so the fixture restores them afterwards.
constexpr double kFrame = 1.0 / 60.0;

// A content root of its own: the game's catalogues, languages and one frame file, and a moves file of
// `moves` moves (the game's own when 0).
fs::path MakeContent(const fs::path& folder, int moves) {
  const fs::path game = FREERUN_CONTENT_DIR;
  fs::create_directories(folder);
  for (const char* part : {"Commons", "Localization", "UI", "Fonts"}) fs::copy(game / part, folder / part, fs::copy_options::recursive);
  fs::create_directories(folder / "Animations" / "Data");
  // A generated moves file names this frame file for all its moves, so one copy is enough whatever
  // the number of moves.
  fs::copy(game / "Animations" / "Data" / "run.bytes", folder / "Animations" / "Data" / "run.bytes");
  if (moves == 0) {
    fs::copy(game / "Animations" / "moves.xml", folder / "Animations" / "moves.xml");
    // run.bytes has just been copied, so without overwrite_existing the copy of the whole folder
    // would throw on that duplicate.
    fs::copy(game / "Animations" / "Data", folder / "Animations" / "Data",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return folder;
  }
  std::ofstream file(folder / "Animations" / "moves.xml");
  file << R"(<root><Config><Camera MinZoom="0.1" MaxZoom="1.3" CurrZoom="0.5"/>)"
       << R"(<Taser Distance="250" Time="0.3" HeightFactor="1"/></Config>)"
       << "<EventGroups/><ReactionGroups/><Moves>";
  // For i = 0 this writes <Move0 FileName="run" PivotNode="DetectorH"/>; the index in the element
  // name keeps the moves distinct although they share their frames.
  for (int i = 0; i < moves; ++i) file << "<Move" << i << " FileName=\"run\" PivotNode=\"DetectorH\"/>";
  file << "</Moves></root>";
  return folder;
}

// Owns the engine, the folders and the recorded results of one test. Derived fixtures vary the
// content through Moves() or by damaging files after the base SetUp has copied them.
class StartupTest : public ::testing::Test {
 protected:
  // Called from SetUp, when the object is fully constructed, so an override in a derived fixture
  // takes effect; from the constructor it would not.
  virtual int Moves() const { return 0; }

  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');  // a parameterised test's "Name/0"
    // The process id and the test name keep test processes that run side by side out of each
    // other's folders.
    folder_ = fs::temp_directory_path() / ("freerun_startup_" + std::to_string(::getpid()) + "_" + name);
    // A folder left by an interrupted run would make the plain copies in MakeContent fail on files
    // that already exist.
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "data");
    savedRoot_ = ResourceManager::Root();
    ResourceManager::SetRoot(MakeContent(folder_ / "content", Moves()));
    auto clock = std::make_unique<engine::ManualClock>();
    // The engine takes ownership of the clock on the next line, so the raw pointer is taken first;
    // it is valid until TearDown resets the engine.
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    // The interface scene is built in code under this one name. A context that asks for another
    // name, such as "Scenes/Missing", finds no scene.
    engine_->Scenes().RegisterScene(StartupContext::kInterfaceScene,
                                    [this](engine::Scene&) { BuildInterfaceRoot(*engine_, {1280, 720}); });
    // Counts the request, so that a quit can be checked while the test process keeps running.
    Utils::SetQuitHandler([this] { ++quits_; });
  }
  void TearDown() override {
    Game::Clear();
    engine_.reset();
    // The unary plus turns each captureless lambda into a plain function pointer. Without it every
    // lambda has its own type and the braced list would not compile.
    for (auto clear : {+[] { UserDataManager::Clear(); }, +[] { StoreManager::Clear(); },
                       +[] { LocationManager::Clear(); }, +[] { LocalizationManager::Clear(); },
                       +[] { SoundsManager::Clear(); }}) {
      clear();
    }
    // The handler captures this fixture, so it has to go before the fixture is destroyed.
    Utils::SetQuitHandler(nullptr);
    ResourceManager::SetRoot(savedRoot_);
    fs::remove_all(folder_);
  }

  // A save whose consent is given.
  void StoreConsent() {
    // Goes through the real manager, so the file has the format the start-up reads. No hooks are
    // passed, because this manager lives for these three lines.
    UserDataManager::Init(UserDataSettings{folder_ / "data", {}, nullptr})->Options().GDPR = true;
    UserDataManager::Instance()->Options().SaveData();
    // Drops the live manager, so the start-up has to get the consent from the file and not from
    // memory.
    UserDataManager::Clear();
  }
  // Reads the file itself, so a consent that was changed in memory but not saved does not count.
  bool StoredConsent() const {
    const auto document =
        JsonUtils::Json::parse(FileUtils::ReadAllText(folder_ / "data" / UserDataManager::kFileName, true));
    return document["Options"]["GDPR"].get<bool>();
  }
  // Setting preloader_ also switches on the recording in Frame, so bar_ holds one value per frame
  // from here on.
  Preloader& Start() {
    preloader_ = &BuildStartScene(*engine_, {1280, 720}, Context());
    return *preloader_;
  }
  // Reads interfaceScene_ at the time of the call, so a test that wants another scene sets it
  // before Start. The context points at fixture members, which therefore have to outlive the
  // preloader.
  StartupContext Context() {
    StartupContext context;
    context.save = UserDataSettings{folder_ / "data", {}, &hooks_};
    context.animations = &library_;
    context.initRemoteServices = [this] { ++remoteInits_; };
    // The check makes a repeated call harmless: the sound manager is set up the first time and
    // left alone after that.
    context.ensureSoundService = [this] {
      if (!SoundsManager::IsInited()) SoundsManager::Init(audio_);
    };
    context.alert = &alert_;
    context.interfaceScene = interfaceScene_;
    return context;
  }
  // One frame; the bar's value after it is noted.
  void Frame(const std::vector<engine::InputEvent>& events = {}) {
    // The clock moves before the frame runs, so that frame sees 1/60 s pass. Input comes after the
    // frame: a press takes effect within this call, but its consequences get their first frame in
    // the next one.
    clock_->Advance(kFrame);
    engine_->RunFrame();
    if (!events.empty()) UiRoot::Instance()->ProcessInput(events);
    // The preloader's object survives the change of scene, so the pointer can still be read after
    // the start scene has gone.
    if (preloader_) bar_.push_back(preloader_->Progress());
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Gives false while the application object has no screen manager yet, so loops can poll it from
  // the first frame.
  bool LobbyShown() const {
    ScreenManager* screens = Game::Instance().ScreenManager();
    const engine::Object* lobby = screens ? screens->ViewObject<LobbyScreen>() : nullptr;
    return lobby && lobby->ActiveSelf();
  }

  engine::LogCapture log_;
  std::string interfaceScene_ = StartupContext::kInterfaceScene;
  fs::path folder_;
  fs::path savedRoot_;
  engine::HeadlessAudio audio_;
  // Built with the address of audio_, which is declared above it and so is destroyed after it.
  ShellServiceHooks hooks_{&audio_, nullptr};
  engine::HeadlessAlert alert_;
  AnimationLibrary library_;
  // Not owned: it points into engine_.
  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  Preloader* preloader_ = nullptr;
  // The bar's value after each call of Frame since preloader_ was set; index 0 is the first frame.
  std::vector<float> bar_;
  int remoteInits_ = 0;
  int quits_ = 0;
};

TEST_F(StartupTest, WithConsentStoredItLoadsThroughTheBarToTheLobbyWithTheMenuMusic) {
  StoreConsent();
  Preloader& preloader = Start();
  EXPECT_TRUE(preloader.IsLoading()) << "at once, without asking";
  EXPECT_FALSE(engine_->Find("UI/Popups/GDPRPopup")) << "the consent popup never shows";
  // The start scene's bar, then the interface scene in its place; the preloader's object stays.
  Frames(10);
  EXPECT_TRUE(StoreManager::IsInited() && LocationManager::IsInited());
  EXPECT_EQ(remoteInits_, 1);
  EXPECT_GT(library_.Moves().Count(), 0);
  EXPECT_TRUE(engine_->Find("Preloader"));
  ASSERT_TRUE(Game::Instance().ScreenManager()) << "the application object has started";
  EXPECT_FALSE(engine_->Find("UI/Screens/PreloaderUI")) << "the start scene has gone";
  EXPECT_TRUE(audio_.MusicName().empty()) << "the music waits for the lobby";
  // The intro, then the lobby with a fade and the menu music.
  const engine::Object& intro = *Game::Instance().ScreenManager()->ViewObject<VideoScreen>();
  bool introShown = false;
  // Waits at most 360 frames, six seconds of game time, and stops as soon as the lobby is up, so
  // the test does not depend on the intro's exact length.
  for (int i = 0; i < 6 * 60 && !LobbyShown(); ++i) {
    Frame();
    // The intro has gone by the time the loop ends, so its being shown has to be noted along the
    // way.
    introShown = introShown || intro.ActiveSelf();
  }
  EXPECT_TRUE(introShown);
  EXPECT_TRUE(LobbyShown());
  EXPECT_EQ(audio_.MusicName(), "menu");
  EXPECT_TRUE(audio_.MusicLooping());
  EXPECT_EQ(Game::Instance().ScreenManager()->StackSize(), 1u) << "the lobby alone";
  EXPECT_TRUE(StoredConsent());
  EXPECT_EQ(engine_->TargetFrameRate(), 60);
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(StartupTest, WithoutConsentNothingLoadsUntilThePopupIsConfirmedWhichStoresIt) {
  Preloader& preloader = Start();
  Frames(30);
  EXPECT_FALSE(preloader.IsLoading());
  EXPECT_FALSE(StoreManager::IsInited());
  // Thirty frames give thirty values, and exact equality with zero shows that the bar did not move
  // at all during the wait.
  EXPECT_EQ(bar_, std::vector<float>(30, 0.0f));
  engine::Object* popup = engine_->Find("UI/Popups/GDPRPopup");
  ASSERT_TRUE(popup);
  EXPECT_FALSE(engine_->Find("UI/Screens/PreloaderUI")) << "the bar hides while the popup asks";
  // OK, as a player presses it.
  engine::Vec2 corners[4];
  popup->Find("Panel/OkButton")->GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
  // Corners 0 and 2 lie diagonally opposite, so their average is the button's centre: x of 500 and
  // 780 would give 640.
  const engine::Vec2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  // Down and up at the same point in one call make a complete press. Both are handled after the
  // frame has run, so the checks below see the state before any further frame.
  Frame({engine::InputEvent::Pointer(engine::InputEventType::PointerDown, 0, middle.x, middle.y),
         engine::InputEvent::Pointer(engine::InputEventType::PointerUp, 0, middle.x, middle.y)});
  EXPECT_TRUE(StoredConsent()) << "stored before anything loads";
  EXPECT_TRUE(preloader.IsLoading());
  EXPECT_FALSE(popup->ActiveSelf());
  EXPECT_TRUE(engine_->Find("UI/Screens/PreloaderUI"));
  // Allows 480 frames, since loading starts only with the press above.
  for (int i = 0; i < 8 * 60 && !LobbyShown(); ++i) Frame();
  EXPECT_TRUE(LobbyShown());
}

TEST_F(StartupTest, WithoutAConsentPopupConsentIsNotGivenAndNothingLoads) {
  preloader_ = &engine_->CreatePersistentObject("Preloader").AddComponent<Preloader>(Context());
  // With no popup to ask with, the preloader has to treat the question as unanswered and not as a
  // yes.
  preloader_->Begin(nullptr, nullptr, nullptr);
  Frames(30);
  // Checks the file and the manager's copy, as either one alone could hold a consent that was not
  // given.
  EXPECT_FALSE(StoredConsent());
  EXPECT_FALSE(UserDataManager::Instance()->Options().GDPR);
  EXPECT_FALSE(preloader_->IsLoading());
  EXPECT_FALSE(StoreManager::IsInited());
  // The player is told why the game goes no further, and it closes once they have read it.
  ASSERT_EQ(alert_.Shown().size(), 1u);
  EXPECT_NE(alert_.Shown()[0].message.find("consent"), std::string::npos) << alert_.Shown()[0].message;
  alert_.Answer(engine::AlertAnswer::FirstButton);
  EXPECT_EQ(quits_, 1);
  EXPECT_FALSE(StoredConsent());
}

class StartupWith45MovesTest : public StartupTest {
 protected:
  // 45 is two full twenties and a rest of five, so the last move does not fall on a twentieth and
  // the frame after it can be told apart.
  int Moves() const override { return 45; }
};

TEST_F(StartupWith45MovesTest, TheBarMovesAFrameAfterEveryTwentiethMove) {
  StoreConsent();
  Start();
  Frames(8);
  // Frame by frame: the frame rate, the catalogues and services, the moves file, then a frame after moves 0,
  // 20 and 40, one after the last move, and the interface scene's load (done in one frame here).
  const std::vector<float> expected{0.1f, 0.15f, 0.2f, 0.2f, 0.5f, 0.8f, 0.8f, 0.8f};
  // Eight frames give eight values. Frames 4 to 6 stand at 0.2, 0.5 and 0.8 for moves 0, 20 and
  // 40; the remaining moves and the scene leave the bar at 0.8.
  ASSERT_EQ(bar_.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(bar_[i], expected[i], 1e-5) << "frame " << i + 1;
  EXPECT_EQ(library_.Moves().Count(), 45);
}

class StartupWithoutCatalogueTest : public StartupTest {
 protected:
  void SetUp() override {
    // The base copies the content first; damage done before that would be wiped with the folder.
    StartupTest::SetUp();
    // Opening the stream empties the copied file, and the unclosed tag makes what is left invalid
    // XML. The file exists but cannot be parsed.
    std::ofstream(folder_ / "content" / "Commons" / "list_paid_mob.xml") << "<Locations><Location";
  }
};

TEST_F(StartupWithoutCatalogueTest, ACatalogueThatCannotBeReadTellsThePlayerAndQuits) {
  StoreConsent();
  Start();
  Frames(10);
  ASSERT_EQ(alert_.Shown().size(), 1u);
  EXPECT_NE(alert_.Shown()[0].message.find("catalogue"), std::string::npos) << alert_.Shown()[0].message;
  EXPECT_EQ(quits_, 0) << "once the player has read it";
  alert_.Answer(engine::AlertAnswer::FirstButton);
  EXPECT_EQ(quits_, 1);
  // A further second of frames shows that the start-up stays stopped after the answer and does not
  // carry on with the next step.
  Frames(60);
  EXPECT_FALSE(Game::Instance().ScreenManager()) << "nothing goes on";
  // 0.15 is the bar's value once the catalogues are loaded, so a lower one means that step did not
  // complete.
  EXPECT_LT(bar_.back(), 0.15f);
}

// Each way the start-up stops tells the player in the alert, in sentences that begin with a capital letter
// (the reason is also the end of the start-up's line, where it is written in lower case).
struct StartUpStop {
  // Also becomes the end of the test's name, where GoogleTest accepts letters, digits and
  // underscores; hence "interface_scene" without a space.
  const char* name;
  // Damages the content root; the interface scene loaded is `scene`.
  std::function<void(const fs::path& content)> damage;
  const char* scene;
  // Compared as a whole, so a change of wording in the start-up has to be made here too.
  std::string message;
  // GoogleTest finds this by argument-dependent lookup and prints the name in reports in place of
  // the struct's raw bytes.
  friend void PrintTo(const StartUpStop& stop, std::ostream* os) { *os << stop.name; }
};

class StartupStops : public StartupTest, public ::testing::WithParamInterface<StartUpStop> {};

TEST_P(StartupStops, TellsThePlayerWhyInSentences) {
  // The content was copied in SetUp and is first read by the start-up after Start, so the damage
  // belongs between the two.
  GetParam().damage(folder_ / "content");
  interfaceScene_ = GetParam().scene;
  StoreConsent();
  Start();
  Frames(10);
  ASSERT_EQ(alert_.Shown().size(), 1u);
  EXPECT_EQ(alert_.Shown()[0].message, GetParam().message);
}

// For the case whose fault lies in the scene's name, with the files left whole.
const auto kNoDamage = [](const fs::path&) {};

INSTANTIATE_TEST_SUITE_P(
    EachWay, StartupStops,
    ::testing::Values(
        StartUpStop{"texts", [](const fs::path& content) { fs::remove_all(content / "Localization"); },
                    StartupContext::kInterfaceScene,
                    "The game's texts cannot be read (Localization/localization_list.xml cannot be read). The game "
                    "cannot start and will close."},
        StartUpStop{"catalogue",
                    [](const fs::path& content) {
                      std::ofstream(content / "Commons" / "list_paid_mob.xml") << "<Locations><Location";
                    },
                    StartupContext::kInterfaceScene,
                    "The store or the location catalogue cannot be read. The game cannot start and will close."},
        StartUpStop{"moves",
                    [](const fs::path& content) {
                      std::ofstream(content / "Animations" / "moves.xml") << "<root><Moves";
                    },
                    StartupContext::kInterfaceScene,
                    "The moves file cannot be read. The game cannot start and will close."},
        StartUpStop{"interface_scene", kNoDamage, "Scenes/Missing",
                    "The interface scene \"Scenes/Missing\" cannot be loaded. The game cannot start and will close."}),
    [](const ::testing::TestParamInfo<StartUpStop>& info) { return std::string(info.param.name); });

TEST_F(StartupTest, TheBackKeyReachesTheScreensOnlyOnceTheGameHasStartedAndOnAPlatformWithOne) {
  StoreConsent();
  Start();
  BackButtonManager::ReportBackKey();  // no watcher yet: nothing to hear it
  for (int i = 0; i < 6 * 60 && !LobbyShown(); ++i) Frame();
  ScreenManager& screens = *Game::Instance().ScreenManager();
  // Fills the popup slot, which gives the back key something visible to close.
  screens.CommingSoon();
  BackButtonManager& watcher = BackButtonManager::Instance();
  // The key is reported here as well, yet the popup has to stay: the platform flag decides, not
  // the report.
  watcher.platformHasBackKey = false;
  BackButtonManager::ReportBackKey();
  Frame();
  EXPECT_TRUE(screens.PopupSlot()) << "no back key on this platform";
  watcher.platformHasBackKey = true;
  // Two reports before one frame have to count as one back. A second back would act on the lobby
  // once the popup had closed.
  BackButtonManager::ReportBackKey();
  BackButtonManager::ReportBackKey();
  Frame();
  EXPECT_FALSE(screens.PopupSlot()) << "the popup closed";
  EXPECT_TRUE(LobbyShown()) << "and only that: one back per frame";
}

}  // namespace
}  // namespace freerun::ui
