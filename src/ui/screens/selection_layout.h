#pragma once
// The look shared by the mode, location and story selection: a dusk backdrop, the heading, the back button
// at the top left, the wallet with its buy-coins button at the top right, and the panels of carousel entries.

#include <string>

#include "engine/math_types.h"

namespace freerun::engine {
class Object;
}

namespace freerun::uikit {
class Button;
class Image;
class Label;
}  // namespace freerun::uikit

namespace freerun::ui {
class ScrollSnap;
class ScrollSnapItem;
}  // namespace freerun::ui

namespace freerun::ui::selection {

// Resource paths of the entries' pictures.
inline constexpr const char* kLocationIcons = "Icons/Locations/";
inline constexpr const char* kStoryIcons = "Icons/Stories/";

// The screen's own object, filling the canvas over the backdrop.
engine::Object& ScreenRoot(engine::Object& parent, const char* name);
// The heading across the top; `key` (may be null) makes it a translated text.
uikit::Label& Heading(engine::Object& root, const char* key);
// The round back button at the top left.
uikit::Button& BackButton(engine::Object& root, std::string name);
// The wallet (stars and coins of the save) at the top right and its "+" that opens the coins store.
uikit::Button& WalletWithBuyCoins(engine::Object& root);
// A button with a translated label.
uikit::Button& TextButton(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size, bool primary,
                          const char* key, engine::Vec2 offset = {});

// The carousel's arrow at the left or right edge.
uikit::Button& ArrowButton(engine::Object& root, std::string name, bool right);

// A carousel entry of `size`: its root (laid out by the carousel) carries the ScrollSnapItem and the button;
// the panel that the carousel scales is the item's Content. `picture` (may be null) gets the entry's picture.
struct Entry {
  engine::Object* root = nullptr;
  engine::Object* panel = nullptr;
  uikit::Button* button = nullptr;
  ScrollSnapItem* item = nullptr;
  uikit::Image* picture = nullptr;
  uikit::Label* caption = nullptr;
  engine::Object* lock = nullptr;
  engine::Object* hunterCaption = nullptr;
};
// The picture's top is `pictureTop` from the entry's: below the hunter badge by default.
inline constexpr float kEntryPictureTop = 44;
Entry MakeEntry(engine::Object& content, std::string name, engine::Vec2 size, engine::Vec2 pictureSize,
                float pictureTop = kEntryPictureTop);
// A placeholder of `size`: an empty slot of the carousel, not selectable.
engine::Object& MakePlaceholder(engine::Object& content, std::string name, engine::Vec2 size);

}  // namespace freerun::ui::selection
