#pragma once
// The building blocks of the menu screens' view templates (lobby, options, statistics, credits):
// the dusk backdrop, round icon buttons, the wallet bar with its buy-coins button, headings
// and rows of text, in the look of the dialogs (dialog_layout.h).

#include <string>

#include "engine/math_types.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"

namespace freerun::engine {
class Object;
}

namespace freerun::ui {
class WalletView;
}

namespace freerun::ui::menu {

// The menu icons (content/UI/ui_icons, painted by content-src/art/ui_menu_art.py): one frame each.
inline constexpr const char* kIcons = "UI/ui_icons";
inline constexpr const char* kIconPlay = "icon_play";
inline constexpr const char* kIconStore = "icon_store";
inline constexpr const char* kIconStats = "icon_stats";
inline constexpr const char* kIconOptions = "icon_options";
inline constexpr const char* kIconCredits = "icon_credits";
inline constexpr const char* kIconMoreGames = "icon_more";
inline constexpr const char* kIconGift = "icon_gift";
inline constexpr const char* kIconPlus = "icon_plus";
inline constexpr const char* kIconLike = "icon_like";
inline constexpr const char* kIconTalk = "icon_talk";
inline constexpr const char* kIconMusic = "icon_music";
inline constexpr const char* kIconSound = "icon_sound";
inline constexpr const char* kIconLanguage = "icon_language";
inline constexpr const char* kIconBack = "icon_back";
inline constexpr const char* kIconKnob = "icon_knob";
// The two level pictures the backdrop is made of.
inline constexpr const char* kSky = "LevelContent/Textures/downtown_sky_dusk";
inline constexpr const char* kSkyline = "LevelContent/Textures/skyline_far";

// A screen's own object, filling the canvas over the dusk backdrop: the sky, the far skyline along the bottom
// and a shade that keeps texts readable.
engine::Object& ScreenRoot(engine::Object& parent, std::string name);
// An icon of kIcons, `size` units square.
uikit::Image& Icon(engine::Object& parent, std::string name, const char* frame, engine::Vec2 anchor, float size,
                   engine::Vec2 offset = {});
// A round violet button of `size` carrying an icon of kIcons; `primary` picks the warm picture.
uikit::Button& IconButton(engine::Object& parent, std::string name, const char* frame, engine::Vec2 anchor,
                          float size, bool primary = false, engine::Vec2 offset = {});
// A wide labelled button showing the translation of `key` (see layout::LabelledButton); `label` may be null.
uikit::Button& TextButton(engine::Object& parent, std::string name, const std::string& key, engine::Vec2 anchor,
                          engine::Vec2 size, bool primary, engine::Vec2 offset = {}, uikit::Label** label = nullptr);
// The screen's heading across the top, the translation of `key`.
uikit::Label& Heading(engine::Object& screen, const std::string& key);
// The back button at the top left.
uikit::Button& BackButton(engine::Object& screen);
// The wallet at the top right: the stars and the coins with the buy-coins button beside them.
WalletView& WalletBar(engine::Object& screen, uikit::Button** buyCoinsButton);

}  // namespace freerun::ui::menu
