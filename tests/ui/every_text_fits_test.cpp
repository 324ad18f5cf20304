// Every screen and popup of the interface in each language of the content, drawn offscreen by the game's own
// drawing with the real fonts: each text lies inside its box and its panel, covers no other text, icon,
// spinner or button, runs over no panel's edge, and breaks no word. The measures are those of the drawn texts,
// as the renderer placed them.
//
// The views are shown as a player meets them, with the longest names the content has where a view shows one
// of several (every story, location and store item in the carousels; the longest story and trick names on the
// pre-game, pause and result screens), and the wallets with the most coins a save holds.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "character/input/key_variables.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_offscreen_renderer.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/resources/sprite_atlas.h"
#include "level/build/level_result.h"
#include "render/atlas_sprites.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/user_data_manager.h"
#include "ui/ad_placeholder_view.h"
#include "ui/framework/canvas.h"
#include "ui/framework/graphic.h"
#include "ui/framework/ui_root.h"
#include "ui/interface.h"
#include "ui/popups/alert_popup.h"
#include "ui/popups/boost_popup.h"
#include "ui/popups/consent_popup.h"
#include "ui/popups/countdown_popup.h"
#include "ui/popups/hunter_unlock_popup.h"
#include "ui/popups/purchase_popups.h"
#include "ui/popups/quit_story_popup.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/choose_mode_screen.h"
#include "ui/screens/gameplay_pause_screen.h"
#include "ui/screens/gameplay_screen.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/options_screen.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/result_screen.h"
#include "ui/screens/select_location_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/screens/stats_screen.h"
#include "ui/screens/store_screens.h"
#include "ui/screens/video_screen.h"
#include "ui/widgets/in_level_display.h"
#include "ui/widgets/ui_blocker.h"
#include "ui/widgets/wallet_view.h"

namespace freerun::ui {
namespace {

using uikit::Rect;

constexpr engine::ViewportSize kViewport{1280, 720};
// Reference units a text keeps from the edges of its panel (its picture's rim), and from another text or an
// icon (so that two texts never run together).
constexpr float kPanelMargin = 6;
constexpr float kGap = 4;
// Measures are whole pixels, boxes are not.
constexpr float kTolerance = 0.5f;

Rect Inset(Rect r, float by) { return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by}; }
bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kTolerance && inner.y >= outer.y - kTolerance &&
         inner.Right() <= outer.Right() + kTolerance && inner.Bottom() <= outer.Bottom() + kTolerance;
}
std::optional<Rect> Intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.Right(), b.Right()), y1 = std::min(a.Bottom(), b.Bottom());
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return Rect{x0, y0, x1 - x0, y1 - y0};
}
std::string Describe(const Rect& r) {
  std::ostringstream text;
  text << "[" << r.x << ", " << r.y << " .. " << r.Right() << ", " << r.Bottom() << "]";
  return text.str();
}

// The upright rectangle a widget covers on the canvas.
Rect CanvasRect(const engine::Object& object) {
  engine::Vec2 corners[4];
  object.GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
  float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  for (const engine::Vec2& c : corners) {
    x0 = std::min(x0, c.x), y0 = std::min(y0, c.y), x1 = std::max(x1, c.x), y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool IsAncestor(const engine::Object& ancestor, const engine::Object& object) {
  for (const engine::Object* o = object.Parent(); o; o = o->Parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

std::string PathOf(const engine::Object& object) {
  std::string path = object.Name();
  for (const engine::Object* o = object.Parent(); o && o->GetComponent<uikit::RectTransform>(); o = o->Parent()) {
    path = o->Name() + "/" + path;
  }
  return path;
}

// What a view draws that a text must keep clear of or stay inside.
struct DrawnLabel {
  const uikit::Label* label = nullptr;
  std::string drawnText;
  Rect area;                   // canvas units, as drawn
  std::optional<Rect> clip;    // the masks above it (a carousel's viewport)
};
// A picture, or a plate: a button's (which a text must not run onto) or a panel's (which a text stands wholly
// on or keeps clear of).
struct DrawnIcon {
  enum class Kind { Picture, Button, Panel };
  const engine::Object* object = nullptr;
  Rect area;
  std::optional<Rect> clip;
  Kind kind = Kind::Picture;
};

// The screens' backdrops (pictures of the level behind the menus) are no icons.
bool IsBackdrop(const engine::Object& object) { return object.Name() == "Backdrop" || object.Name() == "Skyline"; }

class EveryTextFits : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    savedRoot_ = ResourceManager::Root();
    ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
    localization_ = LocalizationManager::Init();
    ASSERT_NE(localization_, nullptr);
    // The screens read a save (in memory here, which it warns of) and the catalogues.
    ASSERT_NE(UserDataManager::Init(UserDataSettings{}), nullptr);
    ASSERT_TRUE(StoreManager::Init() && LocationManager::Init());
    // The coins saturate at the int's range: the widest count a wallet is given.
    Save().MainData().SetCoins(std::numeric_limits<int>::max());
    localization_->ChangeLocale(GetParam());
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    std::string error;
    target_ = engine::SdlOffscreenRenderer::Create(kViewport, error);
    ASSERT_NE(target_, nullptr) << error;
    target_->SetSpriteResolver(&sprites_);
    target_->SetFontFolders({std::filesystem::path(FREERUN_CONTENT_DIR) / "Fonts", "/usr/share/fonts/truetype/dejavu"});
    manager_ = BuildInterface(*engine_, kViewport);
  }
  void TearDown() override {
    manager_.reset();
    engine_.reset();
    target_.reset();
    UserDataManager::Clear();
    StoreManager::Clear();
    LocationManager::Clear();
    LocalizationManager::Clear();
    ResourceManager::SetRoot(savedRoot_);
  }

  std::string Translate(std::string_view key) const { return localization_->GetTranslation(key).value_or(""); }
  UserDataManager& Save() const { return *UserDataManager::Instance(); }
  RuntimeInfo& Selection() const { return UserDataManager::RuntimeInfo(); }

  // Frames without time passing: a shown view's PostShow runs, its carousel settles.
  void Settle(int frames = 2) {
    for (int i = 0; i < frames; ++i) engine_->RunFrame();
  }
  void Pass(double seconds) {
    clock_->Advance(seconds);
    engine_->RunFrame();
  }

  void Draw(const std::function<void(engine::Renderer&)>& more = {}) {
    target_->BeginFrame();
    UiRoot::Instance()->Draw(*target_);
    if (more) more(*target_);
    target_->EndFrame();
  }

  // Draws the frame and checks the texts of `view` (and whatever of `alsoOver` it must keep clear of: the
  // blocker's spinner).
  void Check(const std::string& what, const engine::Object& view, const engine::Object* alsoOver = nullptr,
             const uikit::Canvas* canvas = nullptr, const std::function<void(engine::Renderer&)>& more = {}) {
    Draw(more);
    const uikit::Canvas& on = canvas ? *canvas : UiRoot::Instance()->GetCanvas();
    std::vector<DrawnLabel> labels;
    std::vector<DrawnIcon> icons;
    const Rect canvasRect{0, 0, on.Size().x, on.Size().y};
    Collect(view, on.ScaleFactor(), canvasRect, 1, std::nullopt, labels, icons);
    if (alsoOver) Collect(*alsoOver, on.ScaleFactor(), canvasRect, 1, std::nullopt, labels, icons);
    const std::string where = what + " [" + GetParam() + "]";
    EXPECT_FALSE(labels.empty()) << where << ": no text drawn";
    for (const DrawnLabel& drawn : labels) {
      const uikit::Label& label = *drawn.label;
      const std::string name = "\"" + label.text + "\" (" + PathOf(label.GetObject()) + ")";
      const Rect box = CanvasRect(label.GetObject());
      EXPECT_TRUE(Inside(drawn.area, box)) << where << ": " << name << " runs out of its box: drawn "
                                           << Describe(drawn.area) << ", box " << Describe(box);
      const Rect panel = PanelOf(label.GetObject(), canvasRect);
      EXPECT_TRUE(Inside(drawn.area, panel)) << where << ": " << name << " runs past its panel: drawn "
                                             << Describe(drawn.area) << ", panel less its rim " << Describe(panel);
      if (!drawn.clip) {
        EXPECT_TRUE(Inside(drawn.area, canvasRect)) << where << ": " << name << " leaves the screen";
      }
      EXPECT_TRUE(BreaksOnlyBetweenWords(label.text, drawn.drawnText))
          << where << ": " << name << " is drawn as \"" << drawn.drawnText << "\"";
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
      const std::optional<Rect> a = Visible(labels[i].area, labels[i].clip, kGap / 2);
      if (!a) continue;
      const engine::Object& object = labels[i].label->GetObject();
      for (std::size_t j = i + 1; j < labels.size(); ++j) {
        const std::optional<Rect> b = Visible(labels[j].area, labels[j].clip, kGap / 2);
        if (!b || !Intersection(*a, *b)) continue;
        ADD_FAILURE() << where << ": \"" << labels[i].label->text << "\" (" << PathOf(object) << ") and \""
                      << labels[j].label->text << "\" (" << PathOf(labels[j].label->GetObject())
                      << ") run into each other: " << Describe(labels[i].area) << " and " << Describe(labels[j].area);
      }
      for (const DrawnIcon& icon : icons) {
        if (IsAncestor(*icon.object, object) || IsAncestor(object, *icon.object)) continue;
        const std::optional<Rect> b = Visible(icon.area, icon.clip, 0);
        if (!b || !Intersection(*a, *b)) continue;
        if (icon.kind == DrawnIcon::Kind::Panel && Inside(*a, *b)) continue;
        const char* covers = icon.kind == DrawnIcon::Kind::Button  ? "runs onto the button "
                             : icon.kind == DrawnIcon::Kind::Panel ? "runs over the edge of the panel "
                                                                   : "covers the picture ";
        ADD_FAILURE() << where << ": \"" << labels[i].label->text << "\" (" << PathOf(object) << ") " << covers
                      << PathOf(*icon.object) << ": " << Describe(labels[i].area) << " and " << Describe(icon.area);
      }
    }
  }

  template <class TScreen>
  void CheckScreen(const std::string& what) {
    manager_->Show<TScreen>(false, false);
    Settle();
    Check(what, *manager_->ViewObject<TScreen>());
  }
  template <class TPopup, class TPayload>
  void CheckPopup(const std::string& what, const TPayload& payload) {
    manager_->Popup<TPopup, TPayload>(payload);
    Settle();
    Check(what, *manager_->ViewObject<TPopup>());
    manager_->ClosePopup();
  }
  template <class TPopup>
  void CheckPopup(const std::string& what) {
    CheckPopup<TPopup, CommonPayloadData>(what, {});
  }

  // The stories of every location in Classic mode, with the names they are shown by.
  std::vector<std::pair<LocationType, const StoryInfo*>> AllStories() const {
    std::vector<std::pair<LocationType, const StoryInfo*>> stories;
    for (const auto& [type, modes] : LocationManager::Instance()->locations()) {
      for (const StoryInfo* story : modes.at(LocationModeType::Classic).CurrentStoryInfos()) stories.emplace_back(type, story);
    }
    return stories;
  }
  static std::size_t Characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  }
  // Selects the story that `better` puts first.
  void SelectStory(const std::function<std::size_t(const StoryInfo&)>& length) {
    const auto stories = AllStories();
    const auto longest = std::max_element(stories.begin(), stories.end(), [&](const auto& a, const auto& b) {
      return length(*a.second) < length(*b.second);
    });
    const LocationInfo* location = LocationManager::Instance()->GetLocationInfo(longest->first, LocationModeType::Classic);
    const std::vector<const StoryInfo*> group = location->CurrentStoryInfos();
    Selection().CurentLocationType = longest->first;
    Selection().StoryType = longest->second->Type;
    const std::vector<StoryInfo>& list = *location->Stories(longest->second->Type);
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].Name == longest->second->Name) Selection().CurrentStory = static_cast<int>(i);
    }
  }
  std::string Title(const StoryInfo& story) const { return localization_->GetTranslationByID(story.Name).value_or(""); }
  std::size_t TitleLength(const StoryInfo& story) const { return Characters(Title(story)); }
  std::size_t LongestTrickName(const StoryInfo& story) const {
    std::size_t longest = 0;
    for (const std::string& id : story.TrickIds) longest = std::max(longest, Characters(Translate("item_" + id)));
    return longest;
  }

  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<ScreenManager> manager_;
  std::unique_ptr<engine::SdlOffscreenRenderer> target_;

 private:
  void Collect(const engine::Object& object, float scale, const Rect& canvas, float alpha, std::optional<Rect> clip,
               std::vector<DrawnLabel>& labels, std::vector<DrawnIcon>& icons) const {
    if (!object.ActiveSelf()) return;
    if (const auto* fader = object.GetComponent<uikit::GroupFader>()) alpha *= fader->alpha;
    if (const auto* mask = object.GetComponent<uikit::RectMask>()) {
      const Rect area = mask->CanvasArea();
      clip = clip ? Intersection(*clip, area).value_or(Rect{area.x, area.y, 0, 0}) : area;
    }
    if (const auto* label = object.GetComponent<uikit::Label>();
        label && label->Enabled() && !label->text.empty() && label->color.a * alpha > 0) {
      const engine::TextDraw laidOut = label->Layout(*target_, scale);
      const auto& drawn = target_->LastFrameTexts();
      const auto it = std::find_if(drawn.begin(), drawn.end(), [&](const engine::SdlRenderer::DrawnText& d) {
        return d.text == laidOut.text && std::abs(d.position.x - laidOut.position.x) < 0.01f &&
               std::abs(d.position.y - laidOut.position.y) < 0.01f;
      });
      if (it == drawn.end()) {
        ADD_FAILURE() << "\"" << label->text << "\" (" << PathOf(object) << ") was not drawn as laid out";
      } else {
        labels.push_back({label, it->text,
                          Rect{it->min.x / scale, it->min.y / scale, (it->max.x - it->min.x) / scale,
                               (it->max.y - it->min.y) / scale},
                          clip});
      }
    }
    // A picture at its own size: a star that pops or a flash that grows for a moment is an effect over the
    // layout, not a part of it.
    const bool atRest = object.LocalScale().x == 1 && object.LocalScale().y == 1;
    if (const auto* image = object.GetComponent<uikit::Image>();
        image && image->Enabled() && atRest && image->color.a * alpha > 0 && !IsBackdrop(object)) {
      const Rect area = CanvasRect(object);
      const bool covers = area.width >= canvas.width && area.height >= canvas.height;
      const auto* button = object.GetComponent<uikit::Button>();
      if (button && button->Enabled() && !covers) {
        icons.push_back({&object, area, clip, DrawnIcon::Kind::Button});
      } else if (image->sliceBorder > 0 && !covers) {
        icons.push_back({&object, area, clip, DrawnIcon::Kind::Panel});
      } else if (!image->atlas.empty() && !(image->sliceBorder > 0)) {
        icons.push_back({&object, area, clip, DrawnIcon::Kind::Picture});
      }
    }
    for (const auto& child : object.Children()) Collect(*child, scale, canvas, alpha, clip, labels, icons);
  }

  // The nearest widget above `object` that draws a picture or a plate, less its rim; the canvas for a
  // widget that stands on the whole screen.
  static Rect PanelOf(const engine::Object& object, const Rect& canvas) {
    for (const engine::Object* o = object.Parent(); o && o->GetComponent<uikit::RectTransform>(); o = o->Parent()) {
      const auto* image = o->GetComponent<uikit::Image>();
      if (!image || !image->Enabled() || !(image->color.a > 0)) continue;
      const Rect area = CanvasRect(*o);
      if (area.width >= canvas.width && area.height >= canvas.height) return canvas;
      // A sliced picture (a panel, a button) has a rim; a plate of colour has none.
      return image->sliceBorder > 0 ? Inset(area, kPanelMargin) : area;
    }
    return canvas;
  }

  // The part of `area` that shows through the masks, grown by `grow` on every side.
  static std::optional<Rect> Visible(const Rect& area, const std::optional<Rect>& clip, float grow) {
    const std::optional<Rect> shown = clip ? Intersection(area, *clip) : area;
    if (!shown) return std::nullopt;
    return Inset(*shown, -grow);
  }

  // The drawn text is the text with some spaces turned into line breaks.
  static bool BreaksOnlyBetweenWords(const std::string& text, const std::string& drawn) {
    if (text.size() != drawn.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != drawn[i] && !(text[i] == ' ' && drawn[i] == '\n')) return false;
    }
    return true;
  }

  std::filesystem::path savedRoot_;
  LocalizationManager* localization_ = nullptr;
  SpriteAtlasCache atlases_;
  render::AtlasSprites sprites_{atlases_};
};

TEST_P(EveryTextFits, TheMenus) {
  CheckScreen<LobbyScreen>("the lobby");
  // The lobby's question before the game quits, over it.
  manager_->Back();
  Settle();
  Check("the quit question", *manager_->ViewObject<AlertPopup>());
  manager_->ClosePopup();
  CheckScreen<OptionsScreen>("the options");
  CheckScreen<StatsScreen>("the statistics");
}

// Every screen's wallet: its coins' box ends before the "+" beside it, so that no count reaches under it.
TEST_P(EveryTextFits, EveryWalletsCoinsEndBeforeItsBuyButton) {
  int wallets = 0;
  for (const auto& view : manager_->Root().ScreensParent->Children()) {
    std::vector<const WalletView*> found;
    const std::function<void(const engine::Object&)> find = [&](const engine::Object& object) {
      if (const auto* wallet = object.GetComponent<WalletView>()) found.push_back(wallet);
      for (const auto& child : object.Children()) find(*child);
    };
    find(*view);
    const engine::Object* buy = view->FindDeep("BuyCoinsButton");
    for (const WalletView* wallet : found) {
      if (!wallet->GetObject().ActiveSelf() || !buy || !buy->ActiveSelf()) continue;
      ++wallets;
      const Rect coins = CanvasRect(wallet->CoinsText->GetObject());
      const Rect button = CanvasRect(*buy);
      EXPECT_LE(coins.Right() + kGap, button.x + kTolerance)
          << view->Name() << ": the coins " << Describe(coins) << ", the button " << Describe(button);
    }
  }
  EXPECT_GE(wallets, 10) << "the lobby, options, statistics, selection and store screens";
}

TEST_P(EveryTextFits, TheDialogs) {
  struct Alert {
    const char* what;
    const char* title;
    const char* message;
    const char* ok;
    const char* cancel;
  };
  // Every alert the game opens: the lobby's quit question, the withdrawal of consent, the free-coins offer,
  // the notices after a video and the notices of a save that cannot keep the progress or was set aside.
  const Alert alerts[] = {{"the quit question", "msg_quit_tit", "msg_quit", "ctrl_ok", "ctrl_cancel"},
                          {"the consent withdrawal", "terms_of_use_title", "terms_of_use_reject", "withdraw", "ctrl_caps_back"},
                          {"the free-coins offer", "tapjoy_get", "store_getfree_video_text", "ctrl_ok", "ctrl_cancel"},
                          {"the no-video notice", "store_getfree_video_error_title", "store_getfree_video_error_text",
                           "ctrl_ok", nullptr},
                          {"the coins notice", "store_congrats_title", "store_congrats_text", "ctrl_ok", nullptr},
                          {"the unusable data folder", "save_not_kept_title", "save_not_kept_folder", "ctrl_ok", nullptr},
                          {"the unreadable save", "save_not_kept_title", "save_not_kept_read", "ctrl_ok", nullptr},
                          {"the unwritable save", "save_not_kept_title", "save_not_kept_write", "ctrl_ok", nullptr},
                          {"the save set aside", "save_set_aside_title", "save_set_aside", "ctrl_ok", nullptr},
                          {"an older save set aside", "save_older_set_aside_title", "save_older_set_aside", "ctrl_ok",
                           nullptr},
                          {"an older save set aside, nothing kept", "save_older_set_aside_title",
                           "save_older_set_aside_afresh", "ctrl_ok", nullptr}};
  for (const Alert& alert : alerts) {
    CheckPopup<AlertPopup, AlertPayloadData>(
        alert.what, {Translate(alert.title), Translate(alert.message), Translate(alert.ok),
                     alert.cancel ? Translate(alert.cancel) : std::string(), nullptr});
  }
  CheckPopup<BoostPopup, BoostPayloadData>("the boost offer", {BoostPayloadData::DialogType::BOOST, nullptr});
  CheckPopup<BoostPopup, BoostPayloadData>("the boost thanks", {BoostPayloadData::DialogType::AFTER_BOOST, nullptr});
  CheckPopup<YesNoPopup>("the yes/no question");
  manager_->CommingSoon();
  Settle();
  Check("coming soon", *manager_->ViewObject<ComingSoonPopup>());
  manager_->ClosePopup();
  CheckPopup<HunterUnlockPopup>("the hunter lock");
  CheckPopup<QuitStoryPopup>("the quit-story question");
  CheckPopup<CountdownPopup>("the countdown");
  GDPRPopupView& consent = MakeConsentPopup(*manager_->Root().PopupParent, nullptr);
  consent.Init(nullptr);
  Settle();
  Check("the consent question", consent.GetObject());
}

TEST_P(EveryTextFits, ThePurchaseAndUnlockPopups) {
  const StoreManager& store = *StoreManager::Instance();
  for (StoreItemType type : {StoreItemType::Tricks, StoreItemType::Gear, StoreItemType::Gadgets}) {
    for (const Item& item : store.GetItems(type)) {
      std::optional<BuyItemAdditionalPayloadData> more;
      if (type == StoreItemType::Gadgets) more.emplace(Translate("store_blaster_des"), true);
      CheckPopup<BuyItemPopup, BuyItemPayloadData>("buying " + item.Id,
                                                   {{}, item.Id, type, type != StoreItemType::Tricks, more, 0});
    }
  }
  CheckPopup<BuyCoinsPopup, BuyCoinsPayloadData>("not enough coins", BuyCoinsPayloadData(123456));
  for (const auto& [type, modes] : LocationManager::Instance()->locations()) {
    for (const auto& [mode, location] : modes) {
      CheckPopup<BuyLocationPopup, BuyLocationPayloadData>("buying " + location.Name, {location.Name, 12000});
    }
  }
  // The unlock popups name a story and its location in either mode.
  SelectStory([this](const StoryInfo& story) { return TitleLength(story); });
  const StoryInfo& story = SelectStoryScreenView::CurrentStoryModeStoryInfos()[Selection().CurrentStory];
  for (const char* mode : {"item_mode_story", "item_mode_hunter"}) {
    const std::string location = Translate("item_" + std::string(LocationManager::Instance()
                                                                     ->GetLocationInfo(Selection().CurentLocationType,
                                                                                       LocationModeType::Classic)
                                                                     ->Name));
    CheckPopup<UnlockStoryPopup, UnlockStoryPopupPayloadData>(
        std::string("unlocking a story, ") + mode,
        {45, 12000, Title(story), location + " (" + Translate(mode) + ")",
         nullptr});
    Selection().IsHunterMode = std::string(mode) == "item_mode_hunter";
    CheckPopup<UnlockLocationPopup, UnlockLocationPopupPayloadData>(std::string("unlocking a location, ") + mode,
                                                                  {story, Selection().CurentLocationType, 45, 12000});
  }
}

TEST_P(EveryTextFits, TheWayToALevel) {
  for (LocationModeType mode : {LocationModeType::Classic, LocationModeType::Hunter}) {
    Selection().LocationModeType = mode;
    Selection().IsHunterMode = mode == LocationModeType::Hunter;
    const std::string inMode = mode == LocationModeType::Hunter ? " in Hunter mode" : "";
    CheckScreen<ChooseModeScreen>("the mode choice");
    CheckScreen<SelectLocationScreen>("the locations" + inMode);
    for (const auto& [type, modes] : LocationManager::Instance()->locations()) {
      for (StoryType group : {StoryType::Story, StoryType::Bonus}) {
        Selection().CurentLocationType = type;
        Selection().StoryType = group;
        CheckScreen<SelectStoryScreen>("the stories of " + modes.at(mode).Name +
                                       (group == StoryType::Bonus ? " (bonus)" : "") + inMode);
      }
    }
  }
  Selection().LocationModeType = LocationModeType::Classic;
  Selection().IsHunterMode = false;
  // The pre-game and pause screens name the story and show its tricks.
  const std::pair<const char*, std::function<std::size_t(const StoryInfo&)>> picks[] = {
      {"the longest story name", [this](const StoryInfo& s) { return TitleLength(s); }},
      {"the longest trick name", [this](const StoryInfo& s) { return LongestTrickName(s); }}};
  for (const auto& [what, length] : picks) {
    SelectStory(length);
    CheckScreen<PreGameplayScreen>(std::string("the pre-game screen with ") + what);
    CheckScreen<GameplayScreen>(std::string("the in-level screen with ") + what);
    CheckScreen<GameplayPauseScreen>(std::string("the pause screen with ") + what);
  }
  CheckScreen<LoadingScreen>("the loading screen");
}

TEST_P(EveryTextFits, TheResultScreenAsItsStarsFill) {
  SelectStory([this](const StoryInfo& story) { return TitleLength(story); });
  LevelResult::LastLevelResult = {};
  LevelResult::LastLevelResult.timeSpan = std::chrono::minutes(59) + std::chrono::seconds(59);
  LevelResult::LastLevelResult.pointsCollected = 123456;
  LevelResult::LastLevelResult.bonusCollected = LevelResult::LastLevelResult.bonusMax = 12;
  LevelResult::LastLevelResult.trickCollected = LevelResult::LastLevelResult.trickMax = 12;
  // The first win pays every star, whose amount floats up; a later one shows the best beside the run.
  for (const char* what : {"the result screen of a first win", "the result screen beside the best"}) {
    manager_->Show<PostGameplayWinScreen>(false, false);
    Settle();
    const engine::Object& view = *manager_->ViewObject<PostGameplayWinScreen>();
    for (int step = 0; step < 40; ++step) {
      Check(std::string(what) + " at " + std::to_string(step * 0.1).substr(0, 3) + " s", view);
      Pass(0.1);
    }
  }
}

TEST_P(EveryTextFits, TheStore) {
  CheckScreen<StoreScreen>("the store");
  CheckScreen<StoreTricksScreen>("the tricks");
  CheckScreen<StoreGearScreen>("the gear");
  manager_->Show<StoreGadgetsScreen, GadgetScreenPayloadData>(GadgetScreenPayloadData(false), false, false);
  Settle();
  Check("the gadgets", *manager_->ViewObject<StoreGadgetsScreen>());
  // Owned: the tricks' checks, the gear's equip buttons (the longer text is unequip), the gadget's count.
  ShopData& shop = Save().ShopData();
  for (StoreItemType type : {StoreItemType::Tricks, StoreItemType::Gear, StoreItemType::Gadgets}) {
    for (const Item& item : StoreManager::Instance()->GetItems(type)) shop.Add(item.Id, 99, true);
  }
  CheckScreen<StoreTricksScreen>("the tricks owned");
  CheckScreen<StoreGearScreen>("the gear owned and worn");
  manager_->Show<StoreGadgetsScreen, GadgetScreenPayloadData>(GadgetScreenPayloadData(false), false, false);
  Settle();
  Check("the gadgets owned", *manager_->ViewObject<StoreGadgetsScreen>());
  CheckScreen<BuyCoinsScreen>("the coin page");
  CheckScreen<GetFreeScreen>("the free coins");
  // While a video loads, the blocker's spinner stands over the screen that asked for it.
  UIBlocker::Block();
  Settle();
  for (const auto& [what, show] : std::initializer_list<std::pair<const char*, std::function<void()>>>{
           {"the free coins while the video loads", [this] { manager_->Show<GetFreeScreen>(false, false); }},
           {"the pre-game screen while the video loads", [this] { manager_->Show<PreGameplayScreen>(false, false); }},
           {"the result screen while the video loads", [this] { manager_->Show<PostGameplayWinScreen>(false, false); }}}) {
    show();
    Settle();
    Check(what, *manager_->Root().ScreensParent, UIBlocker::current() ? &UIBlocker::current()->GetObject() : nullptr);
  }
  UIBlocker::UnBlock();
}

TEST_P(EveryTextFits, TheLevelsOwnDisplayAndTheAdStandIn) {
  InLevelDisplay& display = InLevelDisplay::Create(engine_->Scenes().ActiveScene(), kViewport);
  const auto drawDisplay = [&display](engine::Renderer& renderer) { display.Draw(renderer); };
  const uikit::Canvas& canvas = *display.GetObject().GetComponent<uikit::Canvas>();
  // The scripted messages of the levels, under each trick with its points as it floats up and fades.
  for (const char* message : {"msg_hunter_behind", "msg_catch_target"}) {
    for (const Item& trick : StoreManager::Instance()->GetItems(StoreItemType::Tricks)) {
      display.ShowMessage(message, 600, Color{1, 1, 1, 1}, false, false);
      display.ShowTrick(trick.Id, "12345");
      for (int step = 0; step < 9; ++step) {
        Check("the level's display, " + trick.Id + " at " + std::to_string(step * 0.2).substr(0, 3) + " s",
              display.GetObject(), nullptr, &canvas, drawDisplay);
        Pass(0.2);
      }
    }
  }
  const std::pair<Key, const char*> hints[] = {
      {Key::Up, "hint_jump"}, {Key::Down, "hint_slide"}, {Key::Left, "hint_turn"}, {Key::Right, "hint_trick"}};
  // The hand slides along its track and back once in 1.5 s.
  for (const auto& [key, hint] : hints) {
    display.ShowTutorialKey(KeyVariables(key), hint);
    for (int step = 0; step < 6; ++step) {
      Pass(0.25);
      Check(std::string("the level's display, ") + hint, display.GetObject(), nullptr, &canvas, drawDisplay);
    }
    display.HideTutorial();
  }
  // The stand-in's video: its lines stay on the screen and apart.
  const auto drawAd = [](engine::Renderer& renderer) {
    DrawAdPlaceholder(renderer, {AdPlaceholder{AdPlaceholderKind::RewardedVideo, "DefaultRewardedVideo", 3}, 0.5});
  };
  Draw(drawAd);
  std::vector<Rect> lines;
  for (const engine::SdlRenderer::DrawnText& text : target_->LastFrameTexts()) {
    lines.push_back({text.min.x, text.min.y, text.max.x - text.min.x, text.max.y - text.min.y});
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_TRUE(Inside(lines[i], {0, 0, 1280, 720})) << GetParam() << ": an ad line leaves the screen";
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      EXPECT_FALSE(Intersection(lines[i], lines[j])) << GetParam() << ": two ad lines run into each other";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryTextFits, ::testing::Values("eng", "ger", "rus"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
}  // namespace freerun::ui
