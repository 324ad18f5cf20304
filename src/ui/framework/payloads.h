/*
 * Carries the arguments of one show or popup call from the caller to the view's PreShow. The
 * struct's type matters as much as its values: ScreenManager registers each model with one payload
 * type and refuses a call made with another. Show moves the payload into a shared const copy that
 * PreShow, PostShow and the back stack entry all read, so what it holds, callbacks included, lives
 * at least as long as that entry. Popup only lends its payload to PreShow, so a popup's view must
 * copy whatever it needs later.
 */
#pragma once
// The data a screen or popup is shown with. Each constructor stores its arguments.

#include <optional>
#include <string>
#include <utility>

#include "foundation/runtime/action_extenstions.h"
#include "level/build/current_track_info.h"
#include "shell/catalogue/location_info.h"
#include "shell/catalogue/store_manager.h"

namespace freerun::ui {

// A sprite of the content's atlases, by atlas and frame.
struct SpriteRef {
  std::string atlas;
  std::string frame;
};

// Screens and popups without data.
struct CommonPayloadData {};

// The alert popup. A missing button text is not the empty text: it still shows its button.
struct AlertPayloadData {
  AlertPayloadData() = default;
  // The first four arguments share one type, so a swapped title and message, or OK and Cancel
  // text, still compiles. The callback comes last here although its field is declared before the
  // button texts.
  AlertPayloadData(std::optional<std::string> title, std::optional<std::string> message,
                   std::optional<std::string> buttonOKText, std::optional<std::string> buttonCancelText,
                   Callback<bool> onClick)
      : Title(std::move(title)),
        Message(std::move(message)),
        OnClick(std::move(onClick)),
        ButtonOKText(std::move(buttonOKText)),
        ButtonCancelText(std::move(buttonCancelText)) {}

  std::optional<std::string> Title;
  std::optional<std::string> Message;
  Callback<bool> OnClick;
  std::optional<std::string> ButtonOKText;
  std::optional<std::string> ButtonCancelText;
};

// One payload type serves both dialogs, so a single registered pair can show either; Type tells
// them apart.
struct BoostPayloadData {
  enum class DialogType { BOOST = 0, AFTER_BOOST = 1 };
  BoostPayloadData(DialogType type, Callback<bool> onClick) : OnClick(std::move(onClick)), Type(type) {}
  Callback<bool> OnClick;
  DialogType Type = DialogType::BOOST;
};

// The optional part of BuyItemPayloadData; it travels inside that struct and not as a payload of
// its own there.
struct BuyItemAdditionalPayloadData {
  BuyItemAdditionalPayloadData(std::string description, bool multiplePurchase)
      : Description(std::move(description)), MultiplePurchase(multiplePurchase) {}
  std::string Description;
  bool MultiplePurchase = false;
};

struct BuyItemPayloadData {
  BuyItemPayloadData(SpriteRef sprite, std::string itemId, StoreItemType itemType, bool canEquip,
                     std::optional<BuyItemAdditionalPayloadData> additional, int index)
      : Sprite(std::move(sprite)),
        ItemId(std::move(itemId)),
        ItemType(itemType),
        CanEquip(canEquip),
        AdditionalPayloadData(std::move(additional)),
        Index(index) {}
  SpriteRef Sprite;
  std::string ItemId;
  StoreItemType ItemType = StoreItemType::Tricks;
  bool CanEquip = false;
  // Empty when the caller has no description or multiple-purchase flag to pass, so test it before
  // reading.
  std::optional<BuyItemAdditionalPayloadData> AdditionalPayloadData;
  int Index = 0;
};

struct BuyCoinsPayloadData {
  // Explicit, so a bare int never turns into a payload unnoticed.
  explicit BuyCoinsPayloadData(int price) : Price(price) {}
  int Price = 0;
};

struct BuyLocationPayloadData {
  BuyLocationPayloadData(std::string locationId, int price) : LocationId(std::move(locationId)), Price(price) {}
  std::string LocationId;
  int Price = 0;
};

struct UnlockLocationPopupPayloadData {
  UnlockLocationPopupPayloadData(freerun::StoryInfo storyInfo, freerun::LocationType locationType, int starsNumber, int price)
      : LocationType(locationType), StarsNumber(starsNumber), Price(price), StoryInfo(std::move(storyInfo)) {}
  // The field hides the type of the same name inside this struct, which is why the type is written
  // with its namespace here and in the constructor.
  freerun::LocationType LocationType = freerun::LocationType::Downtown;
  int StarsNumber = 0;
  int Price = 0;
  freerun::StoryInfo StoryInfo;
};

struct UnlockStoryPopupPayloadData {
  // Caption comes before the story name, the reverse of the field order below. Both are strings,
  // so swapping them compiles and shows the wrong texts.
  UnlockStoryPopupPayloadData(int starsNumber, int price, std::string caption, std::string storyName, Action action)
      : StarsNumber(starsNumber),
        Price(price),
        StoryName(std::move(storyName)),
        Caption(std::move(caption)),
        Action(std::move(action)) {}
  int StarsNumber = 0;
  int Price = 0;
  std::string StoryName;
  std::string Caption;
  freerun::Action Action;
};

struct GadgetScreenPayloadData {
  explicit GadgetScreenPayloadData(bool backToPrevious) : BackToPrevious(backToPrevious) {}
  bool BackToPrevious = false;
};

enum class VideoType { Intro = 0, End = 1 };

struct VideoScreenPayloadData {
  VideoScreenPayloadData(ui::VideoType videoType, freerun::Action action)
      : VideoType(videoType), Action(std::move(action)) {}
  // Qualified for the same reason as LocationType above: the plain name means the field once it is
  // declared.
  ui::VideoType VideoType = ui::VideoType::Intro;
  freerun::Action Action;
};

}  // namespace freerun::ui
