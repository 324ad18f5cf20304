#pragma once
// The story choice: a carousel of the current location's stories (or, with the Bonus switch, its bonus
// stories), each with its picture, name, stars, points and lock. It starts at the entry last snapped to for
// this location, mode and group. The first press on an entry off the centre only centres it; a press on the
// centred one plays it (RuntimeInfo.CurrentStory, then the pre-game screen) or, when it is locked, opens the
// unlock popup. Play plays the entry last snapped to.
//
// The view keeps its entries and placeholders for its whole life and reuses them: the content always holds
// 10 placeholders, the entries in story order, then placeholders, so that entry i is child i + 10.

#include <utility>
#include <vector>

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
class Toggle;
}  // namespace freerun::uikit

namespace freerun::ui {

class ScrollSnap;
class StarsView;

class SelectStoryScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "SelectStoryScreen";
  explicit SelectStoryScreen(ScreenManager& manager);
  Button BackToSelectLocationButton;
  Button PlayButton;
  Toggle StoryButton;
  Toggle BonusButton;
  Button SelectButton;
};

// A story's entry (the templates "StoryHolder" and, for placeholders, "StoryHolderDummy").
class StoryItem : public engine::Component {
 public:
  uikit::Button* Button = nullptr;
  engine::Object* HunterCaption = nullptr;
  uikit::Label* Caption = nullptr;
  ui::StarsView* StarsView = nullptr;
  uikit::Image* Icon = nullptr;
  engine::Object* Lock = nullptr;
  uikit::Label* Points = nullptr;
};

class SelectStoryScreenView : public ScreenViewWithCommonPayload<SelectStoryScreen> {
 public:
  static constexpr int kPlaceholders = 10;

  void Init(SelectStoryScreen& screen) override;
  void PreShow(const CommonPayloadData& payload) override;
  // Centres the entry last snapped to.
  void PostShow(const CommonPayloadData& payload) override;
  void Back() override;

  // A press on a story's entry.
  void Play(const StoryInfo& story, StoryItem* storyItem, UserDataManager& playerData, int index);
  // The stories of the selected group of the current location; empty without one.
  static const std::vector<StoryInfo>& CurrentStoryModeStoryInfos();

  uikit::Button* BackToSelectLocationButton = nullptr;
  uikit::Button* PlayButton = nullptr;
  uikit::Toggle* StoryButton = nullptr;
  uikit::Toggle* BonusButton = nullptr;
  uikit::Button* SelectButton = nullptr;
  uikit::Button* BuyCoinsButton = nullptr;
  uikit::Label* Header = nullptr;
  engine::Object* ContentParent = nullptr;
  ui::ScrollSnap* ScrollSnap = nullptr;
  uikit::Label* Title = nullptr;

  // The placeholders in the order they were made, each with whether this fill uses it.
  const std::vector<std::pair<StoryItem*, bool>>& Dummies() const { return _dummies; }
  const std::vector<StoryItem*>& Entries() const { return _storiesItem; }

 private:
  void FillWithContent();
  StoryItem& TakeDummy();
  StoryItem& MakeStoryEntry();
  void FillEntry(StoryItem& entry, const StoryInfo& story, int index);

  SelectStoryScreen* _selectStoryScreen = nullptr;
  std::vector<std::pair<StoryItem*, bool>> _dummies;
  std::vector<StoryItem*> _storiesItem;
};

engine::Object& MakeSelectStoryScreenView(engine::Object& parent);

}  // namespace freerun::ui
