/*
 * Builds the parts that the selection screens share and hands them back for the caller to fill and
 * connect; no press is handled here. ScreenRoot comes first, as the heading, wallet and buttons
 * are attached to the object it returns, while entries and placeholders go into a carousel's
 * content. Offsets give the distance of a widget's centre from its anchor, so a box's edges are
 * the offset plus or minus half its size.
 */
#include "ui/screens/selection_layout.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/dialog_layout.h"
#include "ui/widgets/scroll_snap.h"
#include "ui/widgets/ui_art.h"
#include "ui/widgets/wallet_view.h"

namespace freerun::ui::selection {

namespace {

constexpr const char* kBackdrop = "LevelContent/Textures/downtown_sky_dusk";
// The alpha of 0.55 lets 45% of the sky through.
constexpr engine::Rgba kDusk{0.08f, 0.06f, 0.16f, 0.55f};
constexpr engine::Rgba kSelected{1.0f, 0.77f, 0.42f, 1};
constexpr engine::Rgba kPlate{0.165f, 0.118f, 0.255f, 0.96f};
// Room for two lines of an entry's caption.
constexpr float kCaptionHeight = 56;

// Takes no hits, so a press on a picture goes to what lies behind it, such as the root of an
// entry.
uikit::Image& Picture(engine::Object& parent, std::string name, const char* atlas, engine::Vec2 anchor,
                      engine::Vec2 size, engine::Vec2 offset = {}) {
  uikit::Image& image = layout::Widget(parent, std::move(name), anchor, size, offset).AddComponent<uikit::Image>();
  image.SetSprite(atlas);
  image.raycastTarget = false;
  return image;
}

}  // namespace

// The sky sits on the root itself and the veil is its first child, so that parts attached later
// come over both.
engine::Object& ScreenRoot(engine::Object& parent, const char* name) {
  engine::Object& root = MakeWidget(parent, name);
  uikit::Image& sky = root.AddComponent<uikit::Image>();
  sky.SetSprite(kBackdrop);
  // The sky's warm band sits low in its picture: a dimming veil keeps the texts readable over it.
  MakeWidget(root, "Veil").AddComponent<uikit::Image>().color = kDusk;
  return root;
}

uikit::Label& Heading(engine::Object& root, const char* key) {
  // Between the back button and the wallet.
  uikit::Label& heading = layout::Caption(root, "Header", {0.5f, 0}, {520, 80}, 46, {0, 60});
  heading.color = art::kTitle;
  // With a null key the text is left to the caller; the story selection writes it at each PreShow.
  if (key) layout::Translated(heading, key);
  return heading;
}

uikit::Button& BackButton(engine::Object& root, std::string name) {
  uikit::Label* text = nullptr;
  // LabelledButton hands the label back through the pointer, which has to be set before it is
  // translated.
  uikit::Button& button = layout::LabelledButton(root, std::move(name), {0, 0}, {180, 72}, false, &text, {120, 60});
  layout::Translated(*text, "ctrl_caps_back");
  return button;
}

// Returns only the buy button, as the rest needs no connecting. The plate, 330 wide and centred
// 200 in from the right edge, reaches from -365 to -35.
uikit::Button& WalletWithBuyCoins(engine::Object& root) {
  engine::Object& wallet = layout::Widget(root, "Wallet", {1, 0}, {330, 64}, {-200, 60});
  uikit::Image& plate = wallet.AddComponent<uikit::Image>();
  plate.SetSprite(art::kPanel, art::kPanelFrames);
  plate.sliceBorder = art::kSliceBorder;
  // The "+" stands over the plate's right end, from 277 units: the coins end before it, with room for the
  // ten digits of the largest balance a save keeps at the least text size.
  Picture(wallet, "StarIcon", art::kStar, {0, 0.5f}, {36, 36}, {28, 0});
  uikit::Label& stars = layout::Caption(wallet, "Stars", {0, 0.5f}, {60, 50}, 28, {78, 0});
  stars.align = engine::TextAlign::Left;
  Picture(wallet, "CoinIcon", art::kCoin, {0, 0.5f}, {36, 36}, {130, 0});
  // Centred at 211.5 and 119 wide, the coins run from 152 to 271, six units short of the "+".
  uikit::Label& coins = layout::Caption(wallet, "Coins", {0, 0.5f}, {119, 50}, 28, {211.5f, 0});
  coins.align = engine::TextAlign::Left;
  coins.color = art::kTitle;
  // The view gets both labels; their texts are not set here.
  wallet.AddComponent<WalletView>(&stars, &coins);
  uikit::Label* plus = nullptr;
  uikit::Button& buy = layout::LabelledButton(root, "BuyCoinsButton", {1, 0}, {64, 64}, true, &plus, {-0, 60});
  // This position is the one that counts: a centre at -56 and a half width of 32 put the left side
  // at -88, which is 277 from the plate's left edge at -365. The button hangs on the root, so
  // moving the wallet means moving it as well.
  buy.GetObject().GetComponent<uikit::RectTransform>()->anchoredPosition = {-56, 60};
  plus->text = "+";
  plus->fontSize = 36;
  return buy;
}

uikit::Button& TextButton(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size, bool primary,
                          const char* key, engine::Vec2 offset) {
  uikit::Label* text = nullptr;
  uikit::Button& button = layout::LabelledButton(parent, std::move(name), anchor, size, primary, &text, offset);
  layout::Translated(*text, key);
  return button;
}

// The side decides the anchor, the sign of the offset and the glyph together. Both centres lie 64
// in from their edge, so an arrow 84 wide covers 22 to 106.
uikit::Button& ArrowButton(engine::Object& root, std::string name, bool right) {
  uikit::Label* text = nullptr;
  uikit::Button& button = layout::LabelledButton(root, std::move(name), {right ? 1.0f : 0.0f, 0.52f}, {84, 110}, false,
                                                 &text, {right ? -64.0f : 64.0f, 0});
  text->text = right ? ">" : "<";
  text->fontSize = 48;
  return button;
}

// Stacks the parts by their distance from the top: a picture 160 high at the default top of 44
// covers 44 to 204, and the caption 208 to 264. Lock and badge are not switched off here, so the
// caller has to set both for each item it shows.
Entry MakeEntry(engine::Object& content, std::string name, engine::Vec2 size, engine::Vec2 pictureSize,
                float pictureTop) {
  Entry entry;
  entry.root = &content.GetEngine().CreateObject(std::move(name), &content);
  entry.root->AddComponent<uikit::RectTransform>().sizeDelta = size;
  // Clear but hit: the press goes to the entry's button, a drag to the carousel.
  entry.root->AddComponent<uikit::Image>().color = {0, 0, 0, 0};
  entry.button = &entry.root->AddComponent<uikit::Button>();
  entry.item = &entry.root->AddComponent<ScrollSnapItem>();
  entry.panel = &MakeWidget(*entry.root, "Content");
  // Plain plates: the carousel scales them, and a scaled picture of nine pieces would show its seams.
  uikit::Image& plate = entry.panel->AddComponent<uikit::Image>();
  plate.color = kPlate;
  // Off here and on the other images of the panel, so that the clear image on the root stays the
  // one that is hit.
  plate.raycastTarget = false;
  engine::Object& rim = layout::Widget(*entry.panel, "Rim", {0.5f, 0}, {size.x, 4}, {0, 2});
  uikit::Image& light = rim.AddComponent<uikit::Image>();
  light.color = art::kWarm;
  light.raycastTarget = false;
  // Only the panel is scaled; the root keeps its size, and with it the spacing of the row.
  entry.item->Content = entry.panel->GetComponent<uikit::RectTransform>();
  // The hunter badge across the top, the picture under it and the caption under the picture.
  entry.picture = &Picture(*entry.panel, "Icon", "", {0.5f, 0}, pictureSize, {0, pictureTop + pictureSize.y / 2});
  entry.caption = &layout::Caption(*entry.panel, "Caption", {0.5f, 0}, {size.x - 24, kCaptionHeight}, 28,
                                   {0, pictureTop + pictureSize.y + 4 + kCaptionHeight / 2});
  entry.item->SelectionText = entry.caption;
  entry.item->SelectionColor = kSelected;
  entry.item->RegularColor = art::kCream;
  // Starts in the item's regular colour, to match an entry that is not selected yet.
  entry.caption->color = art::kCream;
  // 30 high around 24, the badge covers 9 to 39 and ends 5 units above a picture at the default
  // top.
  engine::Object& hunter = layout::Widget(*entry.panel, "HunterCaption", {0.5f, 0}, {150, 30}, {0, 24});
  uikit::Image& badge = hunter.AddComponent<uikit::Image>();
  badge.color = {0.835f, 0.275f, 0.227f, 0.92f};
  badge.raycastTarget = false;
  layout::Translated(layout::Caption(hunter, "Text", {0.5f, 0.5f}, {140, 30}, 22), "item_mode_hunter");
  entry.hunterCaption = &hunter;
  // The same rectangle as the picture, so the shade dims the picture and leaves the caption clear.
  engine::Object& lock = layout::Widget(*entry.panel, "Lock", {0.5f, 0}, pictureSize, {0, pictureTop + pictureSize.y / 2});
  uikit::Image& shade = lock.AddComponent<uikit::Image>();
  shade.color = {0.04f, 0.03f, 0.08f, 0.6f};
  shade.raycastTarget = false;
  Picture(lock, "LockIcon", art::kLock, {0.5f, 0.5f}, {72, 72});
  entry.lock = &lock;
  return entry;
}

// Has a size but no image, button or ScrollSnapItem, so it takes up a slot without reacting to a
// press. It should get the size of the entries, or the slots of the row become uneven.
engine::Object& MakePlaceholder(engine::Object& content, std::string name, engine::Vec2 size) {
  engine::Object& placeholder = content.GetEngine().CreateObject(std::move(name), &content);
  placeholder.AddComponent<uikit::RectTransform>().sizeDelta = size;
  return placeholder;
}

}  // namespace freerun::ui::selection
