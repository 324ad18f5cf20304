#include "ui_shot.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/game_options.h"
#include "app/level_drawing.h"
#include "app/level_session.h"
#include "engine/log.h"
#include "engine/sdl/sdl_offscreen_renderer.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_scene_controller.h"
#include "level/play/location.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/interface.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/save/user_data_manager.h"
#include "ui/popups/alert_popup.h"
#include "ui/popups/boost_popup.h"
#include "ui/popups/consent_popup.h"
#include "ui/popups/countdown_popup.h"
#include "ui/popups/hunter_unlock_popup.h"
#include "ui/popups/purchase_popups.h"
#include "ui/popups/quit_story_popup.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/widgets/in_level_display.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/choose_mode_screen.h"
#include "ui/screens/gameplay_pause_screen.h"
#include "ui/screens/gameplay_screen.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/select_location_screen.h"
#include "ui/screens/result_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/screens/store_screens.h"
#include "ui/ad_placeholder_view.h"

namespace freerun {

namespace {

constexpr std::string_view kUsage =
    "usage: freerun-uishot --content DIR --level FILE [--mode classic|hunter] [--seed N] [--keys \"STEP:KEY,...\"] "
    "[--steps N] --at STEP --dialog quit|alert|comingsoon|hunter|countdown|consent|mode|location|story|unlock|"
    "boost|pregame|pause|display|result|store|tricks|gear|gadgets|coins|freecoins|advideo [--lang CODE] "
    "--out FILE.png";
constexpr engine::ViewportSize kSize{1280, 720};
// Four seconds at 60 frames a second.
constexpr int kResultFrames = 240;
// Half a second.
constexpr int kCarouselFrames = 30;
const std::vector<std::string> kDialogs = {"quit",   "alert",    "comingsoon", "hunter",  "countdown", "consent",
                                           "mode",   "location", "story",      "unlock",  "boost",     "pregame",
                                           "pause",  "display",  "result",     "store",   "tricks",    "gear",
                                           "gadgets", "coins",   "freecoins",  "advideo"};

struct UiShotOptions {
  SimulationOptions play;
  std::uint32_t at = 0;
  std::string dialog;
  std::string lang = "eng";
  std::filesystem::path out;
};

std::optional<UiShotOptions> Parse(std::span<const std::string> args, std::string& error) {
  UiShotOptions options;
  std::vector<std::string> play;
  bool hasAt = false;
  bool hasSteps = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // The screens show a fresh save kept in memory, whatever a data folder holds.
    if (name == "--data") {
      error = "--data is not taken: the level plays without a save and the screens show a fresh one";
      return std::nullopt;
    }
    if (name != "--at" && name != "--dialog" && name != "--lang" && name != "--out") {
      hasSteps = hasSteps || name == "--steps";
      play.push_back(name);
      continue;
    }
    if (i + 1 >= args.size()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (name == "--at") {
      const std::optional<std::uint32_t> step = ParseWholeNumber(value);
      if (!step) {
        error = "bad --at \"" + value + "\": expected a whole number of steps";
        return std::nullopt;
      }
      options.at = *step;
      hasAt = true;
    } else if (name == "--dialog") {
      if (std::find(kDialogs.begin(), kDialogs.end(), value) == kDialogs.end()) {
        error = "bad --dialog \"" + value + "\"";
        return std::nullopt;
      }
      options.dialog = value;
    } else if (name == "--lang") {
      options.lang = value;
    } else {
      options.out = value;
    }
  }
  std::optional<SimulationOptions> simulation = ParseSimulationArguments(play, error);
  if (!simulation) {
    error = error.substr(0, error.find('\n'));
    return std::nullopt;
  }
  options.play = std::move(*simulation);
  if (!hasAt || options.dialog.empty() || options.out.empty()) {
    error = "--at, --dialog and --out are required";
    return std::nullopt;
  }
  // Without --steps the run's default limit bounds the step as well.
  if (options.at > options.play.steps) {
    error = "--at " + std::to_string(options.at) + " lies beyond --steps " + std::to_string(options.play.steps) +
            (hasSteps ? "" : " (the default)");
    return std::nullopt;
  }
  std::string extension = options.out.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension != ".png") {
    error = "--out \"" + options.out.string() + "\" must name a .png file: the picture is written as PNG";
    return std::nullopt;
  }
  return options;
}

std::string Translate(const LocalizationManager& localization, std::string_view key) {
  return localization.GetTranslation(key).value_or("");
}

void OpenDialog(ui::ScreenManager& manager, const LocalizationManager& localization, const std::string& dialog) {
  if (dialog == "quit") manager.Popup<ui::QuitStoryPopup>();
  if (dialog == "hunter") manager.Popup<ui::HunterUnlockPopup>();
  if (dialog == "countdown") manager.Popup<ui::CountdownPopup>();
  if (dialog == "comingsoon") manager.CommingSoon();
  if (dialog == "consent") ui::MakeConsentPopup(*manager.Root().PopupParent, nullptr).Init(nullptr);
  // The selection screens cover the level; the unlock popup over the story selection.
  if (dialog == "mode") manager.Show<ui::ChooseModeScreen>(false, false);
  if (dialog == "location") manager.Show<ui::SelectLocationScreen>(false, false);
  if (dialog == "story" || dialog == "unlock") manager.Show<ui::SelectStoryScreen>(false, false);
  // The pre-game screen of the selected story, and the pause screen over the level.
  if (dialog == "pregame") manager.Show<ui::PreGameplayScreen>(false, false);
  if (dialog == "pause") manager.Show<ui::GameplayPauseScreen>(false, false);
  if (dialog == "unlock") {
    manager.Popup<ui::UnlockStoryPopup, ui::UnlockStoryPopupPayloadData>(
        {3, 150, Translate(localization, "item_DOWNTOWN_STORY_01_HUNTER"),
         Translate(localization, "item_DOWNTOWN") + " (" + Translate(localization, "item_mode_hunter") + ")", nullptr});
  }
  if (dialog == "boost") {
    manager.Popup<ui::BoostPopup, ui::BoostPayloadData>({ui::BoostPayloadData::DialogType::BOOST, nullptr});
  }
  // The result screen of the run (its result when the keys won it before --at), the store's pages.
  if (dialog == "result") manager.Show<ui::PostGameplayWinScreen>(false, false);
  if (dialog == "store") manager.Show<ui::StoreScreen>(false, false);
  if (dialog == "tricks") manager.Show<ui::StoreTricksScreen>(false, false);
  if (dialog == "gear") manager.Show<ui::StoreGearScreen>(false, false);
  if (dialog == "gadgets") {
    manager.Show<ui::StoreGadgetsScreen, ui::GadgetScreenPayloadData>(ui::GadgetScreenPayloadData(false), false, false);
  }
  if (dialog == "coins") manager.Show<ui::BuyCoinsScreen>(false, false);
  if (dialog == "freecoins") manager.Show<ui::GetFreeScreen>(false, false);
  if (dialog == "alert") {
    // The lobby's question whether to quit the game.
    manager.Popup<ui::AlertPopup, ui::AlertPayloadData>(
        {Translate(localization, "msg_quit_tit"), Translate(localization, "msg_quit"),
         Translate(localization, "ctrl_ok"), Translate(localization, "ctrl_cancel"), nullptr});
  }
}

}  // namespace

int UiShotMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    out << kUsage << "\n\n"
        << "Plays the level headless as freerun-sim does up to --at, holds it there, opens the dialog over it in\n"
           "the language --lang (a code of the content's language list; default eng) and writes the frame as a\n"
           "PNG, drawn by the game's own drawing into a 1280x720 offscreen target. No display is needed.\n"
           "--at is at most --steps (default 3600, at most 216000).\n"
           "The result screen shows the run's result when the keys win the level before --at (its stars filled),\n"
           "else the run as it stands at --at: its time, points, bonus items and tricks so far, no star filled\n"
           "and no coins paid;\n"
           "store, tricks, gear, gadgets, coins and freecoins are the store's pages for a fresh save, advideo the\n"
           "ad stand-in's video over the level.\n";
    return 0;
  }
  std::string error;
  const std::optional<UiShotOptions> options = Parse(args, error);
  if (!options) {
    err << "freerun-uishot: " << error << "\n" << kUsage << "\n";
    return 2;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  std::unique_ptr<engine::SdlOffscreenRenderer> target = engine::SdlOffscreenRenderer::Create(kSize, error);
  if (!target) {
    err << "freerun-uishot: " << error << "\n";
    return 1;
  }
  auto clock = std::make_unique<engine::ManualClock>();
  engine::ManualClock& time = *clock;
  std::unique_ptr<LevelSession> session = LevelSession::Start(options->play, std::move(clock), nullptr, error);
  if (!session) {
    err << "freerun-uishot: " << error << "\n";
    return 1;
  }
  LocalizationManager* localization = LocalizationManager::Init();
  if (!localization || localization->Locales().empty()) {
    err << "freerun-uishot: the content has no language list\n";
    return 1;
  }
  const auto& locales = localization->Locales();
  if (std::none_of(locales.begin(), locales.end(), [&](const LanguageData& l) { return l.index == options->lang; })) {
    err << "freerun-uishot: unknown --lang \"" << options->lang << "\": the content's languages are "
        << localization->ListedCodes() << "\n";
    LocalizationManager::Clear();
    return 2;
  }
  localization->ChangeLocale(options->lang);
  // The level's own display, driven by the level from its first step (its scripted messages, its hunter
  // marker), under the in-level screen.
  if (options->dialog == "display") {
    ui::InLevelDisplay& display = ui::InLevelDisplay::Create(session->Engine().Scenes().ActiveScene(), kSize);
    if (LevelMainController* level = session->Level()) {
      level->levelSceneController()->SetDisplay(&display);
      display.InitBots(level->Location()->GetAllBotModels());
    }
  }
  while (session->Steps() < options->at) {
    time.Advance(engine::GameTime::kFixedDeltaTime);
    session->RunFrame();
  }
  // A run the keys have not won by now shows on the result screen as it stands, not as the last win (or a
  // blank result): what it collected so far, and no star nor coins, none of them won.
  const LevelMainController* played = session->Level();
  const bool resultOfRunNotWon = options->dialog == "result" && played && !played->IsWin();
  if (resultOfRunNotWon) LevelResult::LastLevelResult = played->ResultSoFar();
  // The screens read the catalogue and a save; a fresh one, kept in memory.
  StoreManager::Init();
  LocationManager::Init();
  UserDataManager::Init(UserDataSettings{});
  int result = 0;
  {
    std::unique_ptr<ui::ScreenManager> manager = ui::BuildInterface(session->Engine(), kSize);
    // Held, as the screens over a level hold it; not under the in-level display, which hides the level's
    // message and hint while the level is held (no time passes for it either way).
    LevelMainController* level = session->Level();
    if (level && options->dialog != "display") level->SetPauseRender(true);
    manager->Show<ui::GameplayScreen>(false, false);
    if (resultOfRunNotWon) {
      manager->ViewObject<ui::PostGameplayWinScreen>()->GetComponent<ui::PostGameplayWinView>()->RunWon = false;
    }
    OpenDialog(*manager, *localization, options->dialog);
    // No time passes: the views settle (a screen's PostShow runs in the first frame, its carousel follows in the
    // second), the level stays where it is.
    session->RunFrame();
    session->RunFrame();
    // The result screen's stars fill in a few seconds of game time, and a store carousel that opens at an
    // item past its last (the gear page of a fresh save) bounces back to it in a tenth of one, as in the game;
    // the level is held meanwhile.
    const int settleFrames = options->dialog == "result"                             ? kResultFrames
                             : options->dialog == "gear" || options->dialog == "tricks" ? kCarouselFrames
                                                                                     : 0;
    for (int frame = 0; frame < settleFrames; ++frame) {
      time.Advance(engine::GameTime::kFixedDeltaTime);
      session->RunFrame();
    }
    LevelDrawing drawing(*target, options->play.content);
    const bool adVideo = options->dialog == "advideo";
    drawing.DrawFrame(*session, [&](engine::Renderer& renderer) {
      if (const auto* display = session->Engine().FindObjectOfType<ui::InLevelDisplay>()) display->Draw(renderer);
      ui::UiRoot::Instance()->Draw(renderer);
      // The ad stand-in's video, a third of the way through.
      if (adVideo) ui::DrawAdPlaceholder(renderer, {AdPlaceholder{AdPlaceholderKind::RewardedVideo, "DefaultRewardedVideo", 3}, 1.0 / 3});
    });
    std::error_code ec;
    if (options->out.has_parent_path()) std::filesystem::create_directories(options->out.parent_path(), ec);
    if (!target->SavePng(options->out, error)) {
      err << "freerun-uishot: " << error << "\n";
      result = 1;
    } else {
      out << options->out.string() << "\n";
    }
  }
  session.reset();
  UserDataManager::Clear();
  LocationManager::Clear();
  StoreManager::Clear();
  LocalizationManager::Clear();
  return result;
}

}  // namespace freerun
