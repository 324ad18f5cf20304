#pragma once
// The lobby, the home screen: the player's stars per location and mode, the way to the mode choice, the
// store, the statistics, the options, free coins and the coin page, the two social pages in the browser,
// three buttons not open yet (the coming-soon popup), the quit question on the back key, and the house-ad
// banner.
//
// The banner is fetched once per run, the first time the lobby is shown, as two step sequences of its view
// (hiding the lobby before they end abandons them): the description from the house-ad host, then, unless the
// cached description has the same Hash and the cached picture is there, the picture it names. Both files are
// cached in the data folder ("current_ads.xml", "current_ads.png"). Network and HTTP failures, a description
// that does not parse, and a picture that cannot be read are logged and change nothing more. Until a
// description has come in this run the banner shows nothing and a press on it does nothing.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/object.h"
#include "engine/sequence.h"
#include "shell/catalogue/location_info.h"
#include "ui/framework/screen.h"
#include "ui/interface.h"
#include "ui/screens/house_ad.h"

namespace freerun::engine {
class HttpAnswer;
struct PixelImage;
}

namespace freerun::uikit {
class Button;
class Label;
class RawImage;
}  // namespace freerun::uikit

namespace freerun::ui {

class LobbyScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "LobbyScreenView";
  explicit LobbyScreen(ScreenManager& manager);

  Button PlayButton;
  Button StoreButton;
  Button StatsButton;
  Button FollowUsFacebookButton;
  Button FollowUsTwitterButton;
  Button GetFreeButton;
  Button MoreGamesButton;
  Button CreditsButton;
  Button OptionsButton;
  Button BuyCoinsButton;
};

// One location's stars in one mode.
struct StarsLobbyItemView {
  uikit::Label* Count = nullptr;
};

class StarsLobbyView : public engine::Component {
 public:
  // Writes every count.
  void Refresh();

  StarsLobbyItemView DowntownClassic;
  StarsLobbyItemView ConstructionYardClassic;
  StarsLobbyItemView TechnologyParkClassic;
  StarsLobbyItemView DowntownHunter;
  StarsLobbyItemView ConstructionYardHunter;
  StarsLobbyItemView TechnologyParkHunter;
};

class LobbyScreenView : public ScreenViewWithCommonPayload<LobbyScreen> {
 public:
  using ConfigData = HouseAdConfig;

  // `context` gives the HTTP client, the picture decoder, the browser, the data folder and the addresses.
  explicit LobbyScreenView(InterfaceContext context) : context_(std::move(context)) {}

  void Init(LobbyScreen& screen) override;
  void PreShow(const CommonPayloadData& payload) override;
  // The quit question.
  void Back() override;
  // The first time the view is active: the house ad's fetch.
  void Start() override;

  // Shows the picture as the banner, keeping its aspect; nothing without one.
  void setADS(std::shared_ptr<const engine::PixelImage> texture);
  // The cached picture, decoded; none when the file is missing or cannot be decoded.
  std::shared_ptr<const engine::PixelImage> LoadPNGFromFile(const std::filesystem::path& path) const;
  const std::string& AdsLink() const { return _adsLink; }
  // Whether the description or the picture is still being fetched.
  bool FetchInProgress() const { return fetch_.IsRunning() || download_.IsRunning(); }

  uikit::Button* PlayButton = nullptr;
  uikit::Button* StoreButton = nullptr;
  uikit::Button* StatsButton = nullptr;
  uikit::Button* FollowUsFacebookButton = nullptr;
  uikit::Button* FollowUsTwitterButton = nullptr;
  uikit::Button* GetFreeButton = nullptr;
  uikit::Button* MoreGamesButton = nullptr;
  uikit::Button* CreditsButton = nullptr;
  uikit::Button* OptionsButton = nullptr;
  uikit::Button* BuyCoinsButton = nullptr;
  ui::StarsLobbyView* StarsLobbyView = nullptr;
  uikit::Button* ADSButton = nullptr;
  uikit::RawImage* ADSImage = nullptr;

 private:
  // A GET of `url` on the context's client, its answer at most `maxBytes`.
  std::shared_ptr<engine::HttpAnswer> Request(const std::string& url, std::size_t maxBytes) const;
  // Waits in the calling sequence until `answer` has come.
  static engine::WaitUntil Arrival(const engine::HttpAnswer& answer);
  engine::Sequence FetchDescription();
  engine::Sequence DownloadImage(std::string url);
  void OpenInBrowser(const std::string& url) const;

  InterfaceContext context_;
  LobbyScreen* screen_ = nullptr;
  std::filesystem::path _adsPath;
  std::filesystem::path _adsConfig;
  std::string _adsUrl;
  std::string _adsLink;
  engine::SequenceHandle fetch_;
  engine::SequenceHandle download_;
};

// The view template "LobbyScreenView".
engine::Object& MakeLobbyScreenView(engine::Object& parent, const InterfaceContext& context);
// The lobby's view template over the context (copied into it).
ViewTemplate LobbyScreenViewTemplate(const InterfaceContext& context);

}  // namespace freerun::ui
