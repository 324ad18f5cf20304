#pragma once
// The location choice: a carousel of the catalogue's locations in the selected mode, each with its picture,
// name, lock and star counter ("stars/3 x (stories + bonus stories)"). An open location goes on to the story
// selection; a locked one with a star rule opens the unlock popup (paying unlocks it), a locked one without
// opens the buy popup. The arrows step the carousel within its entries.
//
// IsItemLocked is the lock rule of locations and stories that the selection and result screens share.

#include <optional>
#include <string_view>

#include "engine/object.h"
#include "shell/catalogue/location_info.h"
#include "ui/framework/screen.h"

namespace freerun {
class UserDataManager;
}

namespace freerun::uikit {
class Button;
class Image;
class Label;
}  // namespace freerun::uikit

namespace freerun::ui {

class ScrollSnap;

class SelectLocationScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "SelectLocationScreen";
  explicit SelectLocationScreen(ScreenManager& manager);
  Button BackToChooseModeButton;
  Button ContinueButton;
  Button SelectButton;
  Button BuyCoinsButton;
};

// A location's entry (the template "TownItem").
class LocationItem : public engine::Component {
 public:
  uikit::Button* Button = nullptr;
  engine::Object* HunterCaption = nullptr;
  uikit::Image* IconLocation = nullptr;
  uikit::Label* Caption = nullptr;
  engine::Object* Lock = nullptr;
  uikit::Label* StarsCounter = nullptr;
};

class SelectLocationScreenView : public ScreenViewWithCommonPayload<SelectLocationScreen> {
 public:
  static constexpr int kPlaceholders = 10;

  // Open when the player owns the item or it has no rule; else locked without a star rule, or while the
  // counted stars are fewer than the rule asks. `currentStory` is not used.
  static bool IsItemLocked(const UserDataManager& playerData, const std::optional<UnlockInfo>& unlockInfo,
                           std::string_view itemName, const StoryInfo* currentStory = nullptr);

  void Init(SelectLocationScreen& screen) override;
  // Rebuilds the carousel from the catalogue.
  void PreShow(const CommonPayloadData& payload) override;
  // Centres the first location.
  void PostShow(const CommonPayloadData& payload) override;
  void Back() override;

  uikit::Button* BackToChooseModeButton = nullptr;
  uikit::Button* ContinueButton = nullptr;
  uikit::Button* SelectButton = nullptr;
  uikit::Button* BuyCoinsButton = nullptr;
  ui::ScrollSnap* ScrollSnap = nullptr;
  uikit::Button* LeftButton = nullptr;
  uikit::Button* RightButton = nullptr;

 private:
  void AddLocation(const LocationInfo& location);
  void Press(const LocationInfo& location);

  SelectLocationScreen* _selectLocationScreen = nullptr;
};

engine::Object& MakeSelectLocationScreenView(engine::Object& parent);

}  // namespace freerun::ui
