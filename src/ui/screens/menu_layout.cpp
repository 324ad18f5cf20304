/*
 * Builds the shared parts of the menu screens as objects with uikit components attached.
 * ScreenRoot comes first, since the object it returns is the parent the other functions hang their
 * widgets on. IconButton and BackButton are layers over Icon, and WalletBar puts pictures,
 * captions and an IconButton on one plate. Nothing here binds a handler or keeps state: the caller
 * gets the finished button or label and wires it up itself.
 */
#include "ui/screens/menu_layout.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/dialog_layout.h"
#include "ui/widgets/ui_art.h"
#include "ui/widgets/wallet_view.h"

namespace freerun::ui::menu {

namespace {

// The far skyline at three quarters of its level size, side by side along the bottom.
constexpr engine::Vec2 kSkylineSize{600, 240};
// With copies 600 wide and shifted left by 100, the centres fall at 200, 800 and 1400, so the row
// runs from -100 to 1700 without gaps. A wider canvas would need another copy.
constexpr int kSkylineCopies = 3;

uikit::Image& Picture(engine::Object& parent, std::string name, const char* atlas, engine::Vec2 anchor,
                      engine::Vec2 size, engine::Vec2 offset) {
  uikit::Image& image = layout::Widget(parent, std::move(name), anchor, size, offset).AddComponent<uikit::Image>();
  image.SetSprite(atlas);
  image.raycastTarget = false;
  return image;
}

}  // namespace

// The pictures are added from back to front: sky, skyline copies, then the shade over both.
// Widgets the caller adds to the returned root come after the shade and are not dimmed by it.
engine::Object& ScreenRoot(engine::Object& parent, std::string name) {
  engine::Object& root = MakeWidget(parent, std::move(name));
  engine::Object& backdrop = MakeWidget(root, "Backdrop");
  uikit::Image& sky = backdrop.AddComponent<uikit::Image>();
  sky.SetSprite(kSky);
  // The sky's middle band, with the sunset, fills the screen; its top and bottom lie outside it.
  backdrop.GetComponent<uikit::RectTransform>()->sizeDelta = {0, 900};
  for (int i = 0; i < kSkylineCopies; ++i) {
    Picture(root, "Skyline", kSkyline, {0, 1}, kSkylineSize,
            {kSkylineSize.x * (i + 0.5f) - 100, -kSkylineSize.y / 2 + 10});
  }
  engine::Object& shade = MakeWidget(root, "Shade");
  uikit::Image& dim = shade.AddComponent<uikit::Image>();
  dim.color = {0.04f, 0.03f, 0.08f, 0.35f};
  dim.raycastTarget = false;
  return root;
}

uikit::Image& Icon(engine::Object& parent, std::string name, const char* frame, engine::Vec2 anchor, float size,
                   engine::Vec2 offset) {
  uikit::Image& image = layout::Widget(parent, std::move(name), anchor, {size, size}, offset).AddComponent<uikit::Image>();
  image.SetSprite(kIcons, frame);
  image.raycastTarget = false;
  return image;
}

// The icon is a child that takes no touches, so a press on it goes to the plate beneath, which
// carries the button. It scales with the button: a size of 88 gives an icon of about 55, set 3
// units above the centre.
uikit::Button& IconButton(engine::Object& parent, std::string name, const char* frame, engine::Vec2 anchor,
                          float size, bool primary, engine::Vec2 offset) {
  engine::Object& object = layout::Widget(parent, std::move(name), anchor, {size, size}, offset);
  uikit::Image& plate = object.AddComponent<uikit::Image>();
  plate.SetSprite(primary ? art::kButton : art::kButtonAlt, primary ? art::kButtonFrames : art::kButtonAltFrames);
  plate.sliceBorder = art::kSliceBorder;
  uikit::Button& button = object.AddComponent<uikit::Button>();
  Icon(object, "Icon", frame, {0.5f, 0.5f}, size * 0.62f, {0, -3});
  return button;
}

uikit::Button& TextButton(engine::Object& parent, std::string name, const std::string& key, engine::Vec2 anchor,
                          engine::Vec2 size, bool primary, engine::Vec2 offset, uikit::Label** label) {
  // The label is always fetched into a local, because the translation has to be attached even when
  // the caller passes no `label`.
  uikit::Label* text = nullptr;
  uikit::Button& button = layout::LabelledButton(parent, std::move(name), anchor, size, primary, &text, offset);
  layout::Translated(*text, key);
  if (label) *label = text;
  return button;
}

uikit::Label& Heading(engine::Object& screen, const std::string& key) {
  // Clear of the wallet at the right, and as far from the middle on the left.
  uikit::Label& heading = layout::Caption(screen, "Heading", {0.5f, 0}, {340, 80}, 50, {0, 58});
  heading.color = art::kTitle;
  layout::Translated(heading, key);
  return heading;
}

uikit::Button& BackButton(engine::Object& screen) {
  return IconButton(screen, "BackToLobbyButton", kIconBack, {0, 0}, 88, false, {76, 62});
}

// `buyCoinsButton` may be null when the caller does not need the button. The two captions are
// handed to the WalletView, so they must exist before it is added.
WalletView& WalletBar(engine::Object& screen, uikit::Button** buyCoinsButton) {
  engine::Object& bar = layout::Widget(screen, "Wallet", {1, 0}, {420, 76}, {-250, 60});
  uikit::Image& plate = bar.AddComponent<uikit::Image>();
  plate.SetSprite(art::kPanel, art::kPanelFrames);
  plate.sliceBorder = art::kSliceBorder;
  plate.raycastTarget = false;
  // The "+" takes the bar's right end, from 352 units: the coins end before it, with room for the ten digits
  // of the largest balance a save keeps.
  Picture(bar, "StarIcon", art::kStar, {0, 0.5f}, {46, 46}, {40, 0});
  uikit::Label& stars = layout::Caption(bar, "StarsText", {0, 0.5f}, {70, 60}, 30, {101, 0});
  stars.align = engine::TextAlign::Left;
  Picture(bar, "CoinIcon", art::kCoin, {0, 0.5f}, {46, 46}, {162, 0});
  // A width of 157 centred on 267.5 covers 189 to 346: it starts after the coin picture, which
  // ends at 185, and stops 6 units short of the "+" button. Changing the width means moving the
  // centre by half as much to keep the left edge.
  uikit::Label& coins = layout::Caption(bar, "CoinsText", {0, 0.5f}, {157, 60}, 30, {267.5f, 0});
  coins.align = engine::TextAlign::Left;
  uikit::Button& buy = IconButton(bar, "BuyCoinsButton", kIconPlus, {1, 0.5f}, 64, true, {-36, 0});
  if (buyCoinsButton) *buyCoinsButton = &buy;
  return bar.AddComponent<WalletView>(&stars, &coins);
}

}  // namespace freerun::ui::menu
