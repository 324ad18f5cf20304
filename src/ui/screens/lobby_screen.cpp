/*
 * Runs the lobby: its destinations, the star counts, the quit question and the house ad. The
 * screen's buttons hold the actions, and the view's widgets call them through the links made in
 * Init, which needs the widget pointers that MakeLobbyScreenView fills. Start begins the ad's
 * path: FetchDescription gets the description and either shows the cached picture or starts
 * DownloadImage, and both ways end in setADS. The ad is optional, so a failure on that path is
 * logged and leaves the rest of the lobby working.
 */
#include "ui/screens/lobby_screen.h"

#include <exception>
#include <system_error>
#include <vector>

#include "engine/devices/browser.h"
#include "engine/devices/http.h"
#include "engine/devices/image.h"
#include "engine/log.h"
#include "foundation/cipher/file_utils.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/user_data_manager.h"
#include "shell/sound/sounds_manager.h"
#include "shell/startup/platform_services.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/alert_popup.h"
#include "ui/popups/dialog_layout.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/choose_mode_screen.h"
#include "ui/screens/menu_layout.h"
#include "ui/screens/options_screen.h"
#include "ui/screens/stats_screen.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

void Play(std::initializer_list<SoundType> sounds) {
  if (SoundsManager* manager = SoundsManager::Instance()) manager->PlaySounds(sounds);
}

void Press(const Button& button) {
  // The action is copied before it runs, so one that replaces the button's PressedAction does not
  // destroy the function being executed.
  const Action action = button.PressedAction;
  if (action) action();
}

// Without a manager or a translation the text is empty.
std::string Translate(std::string_view key) {
  if (!LocalizationManager::IsInited()) return {};
  return LocalizationManager::Instance()->GetTranslation(key).value_or("");
}

// The error_code form reports trouble as false instead of throwing. An empty path, as when there
// is no data folder, is also false.
bool IsFile(const std::filesystem::path& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

LobbyScreen::LobbyScreen(ScreenManager& manager) : Screen(manager) {
  PlayButton.PressedAction = [this] {
    screenManager.Show<ChooseModeScreen>(true, false);
    Play({SoundType::ui_click});
  };
  StoreButton.PressedAction = [this] {
    screenManager.Show<StoreScreen>(true, false);
    Play({SoundType::ui_click, SoundType::ui_window_shop});
  };
  StatsButton.PressedAction = [this] {
    screenManager.Show<StatsScreen>(true, false);
    Play({SoundType::ui_click});
  };
  OptionsButton.PressedAction = [this] {
    screenManager.Show<OptionsScreen>(true, false);
    Play({SoundType::ui_click, SoundType::ui_window_options});
  };
  GetFreeButton.PressedAction = [this] { screenManager.CommingSoon(); };
  MoreGamesButton.PressedAction = [this] { screenManager.CommingSoon(); };
  CreditsButton.PressedAction = [this] { screenManager.CommingSoon(); };
  // The social pages open in the browser; the view gives the addresses (it knows the settings).
}

// --- Stars ------------------------------------------------------------------------------------------------

void StarsLobbyView::Refresh() {
  // Without a save the labels keep the text they had.
  if (!UserDataManager::IsInited()) return;
  const GameStats& stats = UserDataManager::Instance()->GameStats();
  // An item whose label has not been set is skipped, so a template may leave some counts out.
  const auto write = [&](const StarsLobbyItemView& item, LocationModeType mode, LocationType location) {
    if (item.Count) item.Count->text = std::to_string(stats.GetLocationStars(mode, location));
  };
  write(DowntownClassic, LocationModeType::Classic, LocationType::Downtown);
  write(ConstructionYardClassic, LocationModeType::Classic, LocationType::Construction);
  write(TechnologyParkClassic, LocationModeType::Classic, LocationType::Techpark);
  write(DowntownHunter, LocationModeType::Hunter, LocationType::Downtown);
  write(ConstructionYardHunter, LocationModeType::Hunter, LocationType::Construction);
  write(TechnologyParkHunter, LocationModeType::Hunter, LocationType::Techpark);
}

// --- The view ---------------------------------------------------------------------------------------------

void LobbyScreenView::Init(LobbyScreen& screen) {
  screen_ = &screen;
  // The addresses are copied into the actions, which therefore keep their own text whatever
  // happens to these locals.
  const std::string facebook = context_.addresses.facebookPage;
  const std::string twitter = context_.addresses.twitterPage;
  screen.FollowUsFacebookButton.PressedAction = [this, facebook] { OpenInBrowser(facebook); };
  screen.FollowUsTwitterButton.PressedAction = [this, twitter] { OpenInBrowser(twitter); };
  // The command is captured by reference and read at the press, so a later change of PressedAction
  // takes effect. It must be a button that lives as long as the widget, as the screen's members do
  // here, and not a temporary.
  const auto bind = [](uikit::Button* widget, const Button& command) {
    widget->onClick += [&command] { Press(command); };
  };
  bind(PlayButton, screen.PlayButton);
  bind(StoreButton, screen.StoreButton);
  bind(StatsButton, screen.StatsButton);
  bind(FollowUsFacebookButton, screen.FollowUsFacebookButton);
  bind(FollowUsTwitterButton, screen.FollowUsTwitterButton);
  bind(MoreGamesButton, screen.MoreGamesButton);
  bind(CreditsButton, screen.CreditsButton);
  bind(OptionsButton, screen.OptionsButton);
  // These two go their own way: free coins and the coin page keep the back stack, so they can return here.
  GetFreeButton->onClick += [&screen] { screen.screenManager.Show<GetFreeScreen>(true, true); };
  BuyCoinsButton->onClick += [&screen] {
    screen.screenManager.Show<BuyCoinsScreen>(true, true);
    Play({SoundType::ui_click});
  };
  ADSButton->onClick += [this] {
    // The link is read at the press. Until a description has arrived it is empty and the press
    // does nothing.
    if (!_adsLink.empty()) OpenInBrowser(_adsLink);
  };
}

void LobbyScreenView::PreShow(const CommonPayloadData&) {
  // The counts are read again at each showing, since nothing here follows changes in the stats.
  if (StarsLobbyView) StarsLobbyView->Refresh();
}

void LobbyScreenView::Back() {
  ScreenManager& manager = screen_->screenManager;
  // The question's title, text and two captions are translated at the time of asking, so they
  // follow the language then in use.
  manager.Popup<AlertPopup, AlertPayloadData>(
      {Translate("msg_quit_tit"), Translate("msg_quit"), Translate("ctrl_ok"), Translate("ctrl_cancel"),
       [&manager](bool quit) {
         // The popup is closed for either answer, and before the game is asked to quit; a cancel
         // ends there.
         manager.ClosePopup();
         if (quit) Utils::QuitGame();
       }});
}

void LobbyScreenView::OpenInBrowser(const std::string& url) const {
  // Without a browser the press is ignored.
  if (context_.browser) context_.browser->OpenURL(url);
}

void LobbyScreenView::Start() {
  // With no data folder both paths stay empty. The later steps take that as having no cache:
  // nothing is read or written, but the banner can still be downloaded and shown.
  if (!context_.dataFolder.empty()) {
    _adsPath = context_.dataFolder / HouseAdConfig::kPictureFile;
    _adsConfig = context_.dataFolder / HouseAdConfig::kConfigFile;
  }
  if (context_.addresses.houseAdHost.empty()) {
    engine::Log::Info("House ad: no host set; the banner stays empty");
    return;
  }
  // The path begins with a slash, so the host is expected without one at its end.
  _adsUrl = context_.addresses.houseAdHost + HouseAdConfig::kPath;
  // Request dereferences the client without a check, so the sequences must not start without one.
  if (!context_.http) {
    engine::Log::Info("House ad: no HTTP client; the banner stays empty");
    return;
  }
  fetch_ = engine::StartSequence(*this, FetchDescription());
}

// The caller gets a shared answer that is filled in later; it has to hold it until Ready is true
// and only then take the response. The byte limit goes with the request, so each kind of download
// has its own.
std::shared_ptr<engine::HttpAnswer> LobbyScreenView::Request(const std::string& url, std::size_t maxBytes) const {
  engine::HttpRequest request;
  request.url = url;
  request.maxBytes = maxBytes;
  return engine::HttpAnswer::Get(*context_.http, request);
}

engine::WaitUntil LobbyScreenView::Arrival(const engine::HttpAnswer& answer) {
  // The predicate holds a plain pointer (the caller's frame keeps the answer as long as the wait): a
  // temporary with a non-trivial capture inside co_await is not destroyed reliably by every compiler.
  const engine::HttpAnswer* slot = &answer;
  return engine::WaitUntil([slot] { return slot->Ready(); });
}

engine::Sequence LobbyScreenView::FetchDescription() {
  // The answer lives in the sequence's own frame, which keeps it alive over the wait for the plain
  // pointer that Arrival holds.
  const std::shared_ptr<engine::HttpAnswer> answer = Request(_adsUrl, HouseAdConfig::kMaxDescriptionBytes);
  co_await Arrival(*answer);
  const engine::HttpResponse response = answer->Take();
  if (!response.Succeeded()) {
    engine::Log::Warning("House ad: " + response.error);
    co_return;
  }
  std::string error;
  // Parsing comes before the cache is touched, so a text that does not parse leaves the stored
  // description as it was.
  const std::optional<ConfigData> config = ConfigData::Parse(response.body, error);
  if (!config) {
    engine::Log::Error("House ad: the description from " + _adsUrl + " is " + error);
    co_return;
  }
  // The cached description has to be compared before SaveConfig below replaces it. With "7" in the
  // cache and "8" from the host the banner is downloaded; saved first, "8" would be compared with
  // itself and the old picture would be shown. The picture file must exist too, since a matching
  // Hash alone gives nothing to show.
  if (ConfigData::LoadConfig(_adsConfig).Equals(*config) && IsFile(_adsPath)) {
    setADS(LoadPNGFromFile(_adsPath));
  } else {
    // The download is a sequence of its own, so saving the description and setting the link do not
    // wait for the picture.
    download_ = engine::StartSequence(*this, DownloadImage(config->Url));
  }
  // The received text is stored as it came and not rebuilt from the parsed values.
  if (!_adsConfig.empty()) ConfigData::SaveConfig(response.body, _adsConfig);
  _adsLink = config->Link;
}

// The address is taken by value because it is still used after the wait, when the caller's
// description may be gone.
engine::Sequence LobbyScreenView::DownloadImage(std::string url) {
  // The picture is hidden first, so a download that fails leaves an empty frame and not a banner
  // that no longer fits the link.
  if (ADSImage) ADSImage->GetObject().SetActive(false);
  const std::shared_ptr<engine::HttpAnswer> answer = Request(url, HouseAdConfig::kMaxPictureBytes);
  co_await Arrival(*answer);
  const engine::HttpResponse response = answer->Take();
  if (!response.Succeeded()) {
    engine::Log::Warning("House ad: " + response.error);
    co_return;
  }
  if (!context_.images) {
    engine::Log::Warning("House ad: no picture decoder; the banner stays empty");
    co_return;
  }
  // This is only a view of the response's bytes, so the response must stay in place until Decode
  // has returned.
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(response.body.data()),
                                            response.body.size());
  std::string error;
  // The side limit is separate from the byte limit: a small file can still unpack to a very large
  // picture.
  std::optional<engine::PixelImage> picture = context_.images->Decode(bytes, HouseAdConfig::kMaxPictureSide, error);
  if (!picture) {
    engine::Log::Error("House ad: the banner from " + url + " is refused: " + error);
    co_return;
  }
  // The pixels are shared, because the widget keeps them while this sequence goes on to encode
  // them.
  auto texture = std::make_shared<const engine::PixelImage>(std::move(*picture));
  setADS(texture);
  // The banner is already on show here, so without a data folder only the caching is left out.
  if (_adsPath.empty()) co_return;
  // The cache gets a PNG made from the decoded pixels, not the bytes received.
  const std::optional<std::vector<std::uint8_t>> png = context_.images->EncodePng(*texture, error);
  if (!png) {
    engine::Log::Warning("House ad: the banner is not cached: " + error);
    co_return;
  }
  // A failed write costs only the cache, so the exception is caught here and does not leave the
  // sequence.
  try {
    FileUtils::WriteAllBytes(_adsPath, *png);
  } catch (const std::exception& e) {
    engine::Log::Warning("House ad: cannot write " + _adsPath.string() + ": " + e.what());
  }
}

// Each failure gives null, which setADS accepts and ignores. The cached file is held to the same
// side limit as a downloaded one.
std::shared_ptr<const engine::PixelImage> LobbyScreenView::LoadPNGFromFile(const std::filesystem::path& path) const {
  if (!context_.images || !IsFile(path)) return nullptr;
  Bytes bytes;
  try {
    bytes = FileUtils::ReadAllBytes(path);
  } catch (const std::exception& e) {
    engine::Log::Warning("House ad: cannot read " + path.string() + ": " + e.what());
    return nullptr;
  }
  std::string error;
  std::optional<engine::PixelImage> picture = context_.images->Decode(bytes, HouseAdConfig::kMaxPictureSide, error);
  if (!picture) {
    engine::Log::Warning("House ad: the cached banner " + path.string() + " cannot be shown: " + error);
    return nullptr;
  }
  return std::make_shared<const engine::PixelImage>(std::move(*picture));
}

void LobbyScreenView::setADS(std::shared_ptr<const engine::PixelImage> texture) {
  // A null picture leaves the banner as it is, hidden or showing.
  if (!texture || !ADSImage) return;
  ADSImage->GetObject().SetActive(true);
  ADSImage->SetTexture(std::move(texture));
  // The picture keeps its own proportions and is not stretched to the widget's 300 by 180.
  ADSImage->preserveAspect = true;
}

// --- The template -----------------------------------------------------------------------------------------

namespace {

// The stars panel's two columns, Classic and Hunter, each as wide as its header.
constexpr float kClassicColumn = 160;
constexpr float kHunterColumn = 268;
// The columns are 108 apart, so headers 104 wide leave a gap of 4.
constexpr float kColumnWidth = 104;

// One location's row: its icon, then the Classic and the Hunter count, each beside a star.
void StarsRow(engine::Object& panel, const char* icon, float y, StarsLobbyItemView& classic, StarsLobbyItemView& hunter) {
  uikit::Image& picture = layout::Widget(panel, "Location", {0, 0}, {80, 54}, {52, y}).AddComponent<uikit::Image>();
  picture.SetSprite(std::string("Icons/Locations/") + icon);
  // The pictures in the row are only for show and must not catch presses.
  picture.raycastTarget = false;
  // Places a star and its count around the column's x: for Classic at 130 and 180, for Hunter at
  // 238 and 288. The label is handed to the item, where Refresh later writes the number.
  const auto count = [&](float column, StarsLobbyItemView& item) {
    uikit::Image& star = layout::Widget(panel, "Star", {0, 0}, {30, 30}, {column - 30, y}).AddComponent<uikit::Image>();
    star.SetSprite(art::kStar);
    star.raycastTarget = false;
    item.Count = &layout::Caption(panel, "Count", {0, 0}, {60, 40}, 28, {column + 20, y});
    item.Count->align = engine::TextAlign::Left;
  };
  count(kClassicColumn, classic);
  count(kHunterColumn, hunter);
}

}  // namespace

ViewTemplate LobbyScreenViewTemplate(const InterfaceContext& context) {
  // The context is captured by value, since the template may be called after the caller's
  // reference has ended.
  return [context](engine::Object& parent) -> engine::Object& { return MakeLobbyScreenView(parent, context); };
}

engine::Object& MakeLobbyScreenView(engine::Object& parent, const InterfaceContext& context) {
  engine::Object& root = menu::ScreenRoot(parent, LobbyScreen::kViewPath);
  LobbyScreenView& view = root.AddComponent<LobbyScreenView>(context);

  uikit::Label& logo = layout::Caption(root, "Logo", {0, 0}, {420, 90}, 64, {290, 62});
  logo.text = "FREERUN";
  logo.color = art::kTitle;
  // The address of the view's field is passed so that the bar can put its coin button there; Init
  // uses that pointer without a check.
  menu::WalletBar(root, &view.BuyCoinsButton);

  view.PlayButton = &menu::TextButton(root, "PlayButton", "lobby_play", {0.5f, 0.5f}, {340, 110}, true, {0, -30});
  menu::Icon(view.PlayButton->GetObject(), "PlayIcon", menu::kIconPlay, {0, 0.5f}, 56, {54, -4});

  // The row of the other destinations under the play button.
  struct Destination {
    const char* name;
    const char* icon;
    uikit::Button** button;
  };
  // Each entry carries the address of the view's field, so the loop both creates the button and
  // stores it. A new entry needs its field linked in Init as well, or its press does nothing.
  const Destination row[] = {{"StoreButton", menu::kIconStore, &view.StoreButton},
                             {"StatsButton", menu::kIconStats, &view.StatsButton},
                             {"OptionsButton", menu::kIconOptions, &view.OptionsButton},
                             {"GetFreeButton", menu::kIconGift, &view.GetFreeButton},
                             {"MoreGamesButton", menu::kIconMoreGames, &view.MoreGamesButton},
                             {"CreditsButton", menu::kIconCredits, &view.CreditsButton}};
  // Subtracting 2.5, the middle of 0 to 5, centres the six buttons: x runs -240, -144, -48, 48,
  // 144, 240. Another number of entries needs another middle. A step of 96 leaves 12 between
  // buttons 84 wide.
  for (std::size_t i = 0; i < std::size(row); ++i) {
    *row[i].button = &menu::IconButton(root, row[i].name, row[i].icon, {0.5f, 0.5f}, 84, false,
                                       {(static_cast<float>(i) - 2.5f) * 96, 120});
  }
  view.FollowUsFacebookButton = &menu::IconButton(root, "FollowUsFacebookButton", menu::kIconLike, {0, 1}, 76, false,
                                                  {64, -60});
  view.FollowUsTwitterButton = &menu::IconButton(root, "FollowUsTwitterButton", menu::kIconTalk, {0, 1}, 76, false,
                                                 {150, -60});

  // The stars per location and mode, on a panel at the left.
  engine::Object& stars = layout::Panel(root, {330, 290}, {-450, 10});
  view.StarsLobbyView = &stars.AddComponent<ui::StarsLobbyView>();
  layout::Translated(layout::Caption(stars, "Story", {0, 0}, {kColumnWidth, 34}, 22, {kClassicColumn, 32}),
                     "item_mode_story");
  layout::Translated(layout::Caption(stars, "Hunter", {0, 0}, {kColumnWidth, 34}, 22, {kHunterColumn, 32}),
                     "item_mode_hunter");
  StarsLobbyView& s = *view.StarsLobbyView;
  // The rows are 76 apart, and each passes the Classic item before the Hunter one, in the order of
  // the column headers.
  StarsRow(stars, "DOWNTOWN", 92, s.DowntownClassic, s.DowntownHunter);
  StarsRow(stars, "CONSTRUCTION", 168, s.ConstructionYardClassic, s.ConstructionYardHunter);
  StarsRow(stars, "TECHPARK", 244, s.TechnologyParkClassic, s.TechnologyParkHunter);

  // The house ad at the right: a frame, the picture inside it (hidden until one is set) and the press over it.
  engine::Object& banner = layout::Panel(root, {330, 210}, {450, 10});
  banner.SetName("Banner");
  engine::Object& picture = layout::Widget(banner, "ADSImage", {0.5f, 0.5f}, {300, 180});
  view.ADSImage = &picture.AddComponent<uikit::RawImage>();
  view.ADSImage->raycastTarget = false;
  picture.SetActive(false);
  engine::Object& press = MakeWidget(banner, "ADSButton");
  // Fully transparent: it gives the button a surface to press without covering the picture, which
  // itself takes no presses.
  press.AddComponent<uikit::Image>().color = {0, 0, 0, 0};
  view.ADSButton = &press.AddComponent<uikit::Button>();
  return root;
}

}  // namespace freerun::ui
