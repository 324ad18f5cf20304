// The carousel (snapping, flings, bounces, the selection and its event, the scaling of items, the arrow
// keys) and the button press animation, the toggle handler and the toggle group.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "ui/framework/controls.h"
#include "ui/framework/ui_root.h"
#include "ui/widgets/scroll_snap.h"
#include "ui/widgets/touch_button_animator.h"
#include "ui_test_support.h"

namespace freerun::ui {
namespace {

using engine::Vec2;
using ui_testing::kFrame;

// Items 100 wide, 20 apart: one step is 120 units; the view is 600 wide.
constexpr float kItem = 100;
constexpr float kSpacing = 20;
constexpr float kStep = kItem + kSpacing;
constexpr float kViewWidth = 600;

class CarouselTest : public ui_testing::UiTest {
 protected:
  // 10 placeholders, `entries` items, 10 placeholders; StartIndex 10, EndIndex the last entry.
  ScrollSnap& MakeSnap(int entries) {
    snap_ = &MakeCarousel(*root_->ScreensParent, "Carousel", {0.5f, 0.5f}, {kViewWidth, 200}, kSpacing);
    engine::Object& content = snap_->GetObject().GetChild(0);
    for (int i = 0; i < entries + 20; ++i) {
      engine::Object& child = engine_->CreateObject("Child", &content);
      child.AddComponent<uikit::RectTransform>().sizeDelta = {kItem, 160};
      if (i < 10 || i >= entries + 10) continue;
      ScrollSnapItem& item = child.AddComponent<ScrollSnapItem>();
      engine::Object& scaled = MakeWidget(child, "Content");
      item.Content = scaled.GetComponent<uikit::RectTransform>();
    }
    snap_->StartIndex = 10;
    snap_->EndIndex = entries + 9;
    snap_->MinVelocity = 300;
    snap_->_radius = 1;
    snap_->_scale = 0.2f;
    snap_->Recalculate();
    snap_->SnapEvent += [this](int index) { events_.push_back({index, Now()}); };
    return *snap_;
  }
  ScrollSnapItem* Item(int index) const {
    return snap_->GetObject().GetChild(0).GetChild(static_cast<std::size_t>(index)).GetComponent<ScrollSnapItem>();
  }
  float ItemScale(int index) const { return Item(index)->Content->GetObject().LocalScale().x; }
  // The middle of child `index` across the canvas (the view's middle is at 640).
  float MiddleX(int index) const {
    Vec2 corners[4];
    snap_->GetObject().GetChild(0).GetChild(static_cast<std::size_t>(index)).GetComponent<uikit::RectTransform>()
        ->CanvasCorners(corners);
    return (corners[0].x + corners[2].x) / 2;
  }
  float RowMiddleX() const { return (MiddleX(snap_->StartIndex) + MiddleX(snap_->EndIndex)) / 2; }
  uikit::ScrollView& Scroll() const { return *snap_->GetObject().GetComponent<uikit::ScrollView>(); }
  // Puts the centre of the view at `center` (item i is centred at i x kStep).
  void CenterAt(float center) {
    const float scrollable = snap_->Content()->sizeDelta.x;
    Scroll().SetHorizontalNormalizedPosition((center - kViewWidth / 2 + kItem / 2) / scrollable);
  }
  // Frames until the snap in progress ends (at most `seconds`).
  void Settle(double seconds = 3) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame) && snap_->IsSnapping(); ++i) Frame();
    Frame();
  }
  // A release of a drag at the view's position now, with this speed and direction of the last movement.
  void Release(float speed, float lastDeltaX) {
    Scroll().SetVelocity({lastDeltaX < 0 ? -speed : speed, 0});
    uikit::PointerEvent drag;
    drag.delta = {lastDeltaX, 0};
    snap_->OnDrag(drag);
    snap_->OnEndDrag(drag);
  }

  struct SnapAt {
    int index;
    double time;
  };
  ScrollSnap* snap_ = nullptr;
  std::vector<SnapAt> events_;
};

TEST_F(CarouselTest, ReleaseSnapsFlingsOrBouncesAndReportsWhereItSettled) {
  struct Case {
    const char* what;
    int entries;
    float center;  // in steps
    float speed;
    float lastDeltaX;
    int target;
    double seconds;  // of the snap that selects the target
  };
  const Case cases[] = {
      {"a slow release between 12 and 13, nearer 13, snaps to 13", 6, 12.7f, 100, -2, 13, 0.5},
      {"a slow release nearer 12 snaps back to 12", 6, 12.3f, 100, 2, 12, 0.5},
      {"a leftward fling at 9000 from 11 moves three items on", 6, 11, 9000, -40, 14, 1.05},
      {"a rightward fling at 4000 from 14 moves two items back", 6, 14, 4000, 40, 12, 0.7},
      {"a fling past the last entry stops at it", 3, 11, 9000, -40, 12, 1.05},
      {"a fling past the first entry stops at it", 6, 11, 9000, 40, 10, 1.05},
      {"a release at 500, under one item's speed, snaps at once", 6, 12.3f, 500, -10, 12, 0},
      {"a slow release beyond the first entry snaps to it", 6, 8.6f, 100, 2, 10, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScrollSnap& snap = MakeSnap(c.entries);
    Frame();
    CenterAt(c.center * kStep);
    const double released = Now();
    Release(c.speed, c.lastDeltaX);
    Settle();
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].index, c.target);
    EXPECT_GE(events_[0].time - released, c.seconds - 1e-9);
    EXPECT_LT(events_[0].time - released, c.seconds + kFrame + 1e-9);
    EXPECT_EQ(snap.CurrentIndex(), c.target);
    EXPECT_TRUE(Item(c.target)->IsSelected);
    EXPECT_NEAR(snap.GetCenterPos(), c.target * kStep, 0.01);
    // The fling stopped the view: it stays where the snap put it.
    Frames(10);
    EXPECT_NEAR(snap.GetCenterPos(), c.target * kStep, 0.01);
    snap.GetObject().DestroyImmediate();
    events_.clear();
  }
}

TEST_F(CarouselTest, SnapPastAnEndOvershootsThenComesBackToTheEnd) {
  ScrollSnap& snap = MakeSnap(4);
  Frame();
  snap.Snap(10, true);
  const float atStart = Scroll().HorizontalNormalizedPosition();
  snap.Snap(8, false);
  std::optional<float> furthest;
  for (int i = 0; i < 3; ++i) {  // 0.1 s of bounce
    Frame();
    furthest = std::min(furthest.value_or(atStart), Scroll().HorizontalNormalizedPosition());
  }
  EXPECT_NEAR(*furthest, atStart - ScrollSnap::kBounceOvershoot, 1e-4);
  EXPECT_TRUE(events_.empty());
  Settle();
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].index, 10);
  EXPECT_NEAR(Scroll().HorizontalNormalizedPosition(), atStart, 1e-4);

  // The right end likewise.
  snap.Snap(13, true);
  Frame();
  const float atEnd = Scroll().HorizontalNormalizedPosition();
  snap.ScrollToRight();
  Frames(3);
  EXPECT_NEAR(Scroll().HorizontalNormalizedPosition(), atEnd + ScrollSnap::kBounceOvershoot, 1e-4);
  Settle();
  EXPECT_EQ(events_.back().index, 13);
}

TEST_F(CarouselTest, InstantSnapMovesWithoutAnEventAndTheFrameSelectsTheItemUnderTheCentre) {
  ScrollSnap& snap = MakeSnap(5);
  Frame();
  snap.Snap(12, true);
  EXPECT_NEAR(snap.GetCenterPos(), 12 * kStep, 0.01);
  EXPECT_TRUE(events_.empty());
  Frame();
  EXPECT_EQ(snap.CurrentIndex(), 12);
  EXPECT_TRUE(Item(12)->IsSelected);
  // The selection follows a drag, within the entries.
  CenterAt(13.2f * kStep);
  Frame();
  EXPECT_EQ(snap.CurrentIndex(), 13);
  EXPECT_FALSE(Item(12)->IsSelected);
  CenterAt(20 * kStep);
  Frame();
  EXPECT_EQ(snap.CurrentIndex(), 14);
  EXPECT_TRUE(events_.empty());
}

TEST_F(CarouselTest, ItemsGrowTowardTheCentre) {
  ScrollSnap& snap = MakeSnap(5);
  snap.Snap(12, true);
  Frame();
  EXPECT_NEAR(ItemScale(12), 1.2f, 1e-4);
  EXPECT_NEAR(ItemScale(11), 1.0f, 1e-4);
  EXPECT_NEAR(ItemScale(13), 1.0f, 1e-4);
  CenterAt(12.5f * kStep);
  Frame();
  EXPECT_NEAR(ItemScale(12), 1.1f, 1e-4);
  EXPECT_NEAR(ItemScale(13), 1.1f, 1e-4);
  EXPECT_NEAR(ItemScale(14), 1.0f, 1e-4);
}

TEST_F(CarouselTest, IndexUnderThePointRoundsHalvesToEven) {
  ScrollSnap& snap = MakeSnap(5);
  EXPECT_EQ(snap.GetIndex(11.5f * kStep), 12);
  EXPECT_EQ(snap.GetIndex(12.5f * kStep), 12);
  EXPECT_EQ(snap.GetIndex(12.49f * kStep), 12);
  EXPECT_EQ(snap.GetIndex(12.51f * kStep), 13);
}

TEST_F(CarouselTest, ArrowKeysStepOneItemAndStayWithinTheEntries) {
  ScrollSnap& snap = MakeSnap(3);
  Frame();
  snap.Snap(10, true);
  Frame();
  const auto key = [this](engine::KeyCode code) {
    Frame({engine::InputEvent::Key(engine::InputEventType::KeyDown, code)});
    Settle();
  };
  key(engine::KeyCode::Right);
  key(engine::KeyCode::Right);
  key(engine::KeyCode::Right);  // at the last entry: nothing
  key(engine::KeyCode::Left);
  std::vector<int> indexes;
  for (const SnapAt& e : events_) indexes.push_back(e.index);
  EXPECT_EQ(indexes, (std::vector<int>{11, 12, 11}));
  // A hidden carousel does not follow the keys.
  snap.GetObject().SetActive(false);
  key(engine::KeyCode::Right);
  EXPECT_EQ(events_.size(), 3u);
}

TEST_F(CarouselTest, ACarouselWithoutEntriesNeitherSnapsNorSelects) {
  ScrollSnap& snap = MakeSnap(0);
  Frame();
  const float before = Scroll().HorizontalNormalizedPosition();
  snap.Snap(10, false);
  snap.ScrollToRight();
  Frame({engine::InputEvent::Key(engine::InputEventType::KeyDown, engine::KeyCode::Right)});
  Frames(40);
  EXPECT_TRUE(events_.empty());
  EXPECT_EQ(Scroll().HorizontalNormalizedPosition(), before);
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(CarouselTest, ADragThroughThePointerMovesTheViewAndANewDragStopsASnap) {
  ScrollSnap& snap = MakeSnap(6);
  Frame();
  snap.Snap(12, true);
  Frame();
  // A slow drag to the left by 80 units: the nearest item is then 13 (12 + 80 / 120 = 12.67).
  Frame({Down(640, 360)});
  for (int i = 1; i <= 8; ++i) Frame({Move(640 - 10.0f * i, 360)});
  Frame({Up(560, 360)});
  Settle();
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].index, 13);
  // A snap that a new drag interrupts raises nothing.
  snap.Snap(10, false);
  Frames(2);
  Frame({Down(640, 360)});
  Frame({Move(620, 360)});
  EXPECT_FALSE(snap.IsSnapping());
  Frame({Up(620, 360)});
  Settle();
  EXPECT_EQ(events_.size(), 2u);
  EXPECT_NE(events_.back().index, 10 - 1);
}

// A carousel that centres a fitting row keeps the row in the view's middle whichever entry is chosen, by a
// snap, a key or a drag: the centre, and with it the enlargement, moves to the entry instead. A row too long for
// the view moves as in any carousel.
TEST_F(CarouselTest, AFittingRowThatStandsInTheMiddleStaysThereWhicheverEntryIsChosen) {
  ScrollSnap& snap = MakeSnap(3);  // 340 units wide in a view of 600
  snap.centreFittingRow = true;
  Frame();
  snap.Snap(10, true);
  Frame();
  EXPECT_NEAR(RowMiddleX(), 640, 0.01);
  EXPECT_EQ(snap.CurrentIndex(), 10);
  EXPECT_NEAR(ItemScale(10), 1.2f, 1e-4);
  snap.Snap(12, false);
  Frames(5);
  EXPECT_NEAR(RowMiddleX(), 640, 0.01) << "not even while it snaps";
  Settle();
  ASSERT_EQ(events_.size(), 1u);
  EXPECT_EQ(events_[0].index, 12);
  EXPECT_EQ(snap.CurrentIndex(), 12);
  EXPECT_NEAR(ItemScale(12), 1.2f, 1e-4);
  EXPECT_NEAR(ItemScale(10), 1.0f, 1e-4);
  EXPECT_NEAR(RowMiddleX(), 640, 0.01);
  Frame({engine::InputEvent::Key(engine::InputEventType::KeyDown, engine::KeyCode::Left)});
  Settle();
  EXPECT_EQ(events_.back().index, 11);
  EXPECT_NEAR(RowMiddleX(), 640, 0.01);
  // A slow drag to the left by 80 units chooses the next entry (11 + 80 / 120, nearer 12); the row goes back.
  Frame({Down(640, 360)});
  for (int i = 1; i <= 8; ++i) Frame({Move(640 - 10.0f * i, 360)});
  Frame({Up(560, 360)});
  Settle();
  EXPECT_EQ(events_.back().index, 12);
  EXPECT_EQ(snap.CurrentIndex(), 12);
  EXPECT_NEAR(RowMiddleX(), 640, 0.01);

  snap.GetObject().DestroyImmediate();
  ScrollSnap& wide = MakeSnap(6);  // 700 units wide
  wide.centreFittingRow = true;
  Frame();
  wide.Snap(10, true);
  Frame();
  EXPECT_NEAR(MiddleX(10), 640, 0.01);
  wide.Snap(12, false);
  Settle();
  EXPECT_NEAR(MiddleX(12), 640, 0.01) << "the chosen entry in the middle";
}

// --- The press animation -------------------------------------------------------------------------------

class ButtonAnimatorTest : public ui_testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    button_ = &MakeButton(*root_->ScreensParent, {640, 360}, {200, 100}, nullptr);
    engine::Object& object = button_->GetObject();
    animator_ = &object.AddComponent<TouchButtonAnimator>();
    animator_->_scaleTransform = object.GetComponent<uikit::RectTransform>();
    engine::Object& glow = MakeWidget(object, "Glow");
    glow.SetActive(false);
    animator_->_alphaChangeImage = &glow.AddComponent<uikit::GroupFader>();
    animator_->onClick += [this] { clicks_.push_back(Now()); };
  }
  float Scale() const { return button_->GetObject().LocalScale().x; }
  engine::Object& Glow() const { return animator_->_alphaChangeImage->GetObject(); }

  uikit::Button* button_ = nullptr;
  TouchButtonAnimator* animator_ = nullptr;
  std::vector<double> clicks_;
};

TEST_F(ButtonAnimatorTest, PressGrowsAndLightsAndTheClickComesWhenTheReleaseAnimationEnds) {
  Frame({Down(640, 360)});
  EXPECT_TRUE(Glow().ActiveSelf());
  Frames(8);  // 0.25 s: the press animation is over
  EXPECT_NEAR(Scale(), 1.2f, 1e-4);
  EXPECT_NEAR(animator_->_alphaChangeImage->alpha, 1.0f, 1e-4);
  Frame({Up(640, 360)});
  const double released = Now();
  Frames(5);
  EXPECT_TRUE(clicks_.empty());  // 0.156 s
  Frames(2);
  ASSERT_EQ(clicks_.size(), 1u);
  EXPECT_NEAR(clicks_[0] - released, 0.2, kFrame);
  EXPECT_NEAR(Scale(), 1.0f, 1e-4);
  EXPECT_FALSE(Glow().ActiveSelf());
}

TEST_F(ButtonAnimatorTest, AQuickReleaseReplacesThePressAndClicksWhereverTheFingerWasLifted) {
  Frame({Down(640, 360)});
  Frame();
  const float midway = Scale();
  EXPECT_GT(midway, 1.0f);
  EXPECT_LT(midway, 1.2f);
  // Lifted off the button, 0.0625 s after the press.
  Frame({Move(100, 100), Up(100, 100)});
  const double released = Now();
  Frames(12);
  ASSERT_EQ(clicks_.size(), 1u);
  EXPECT_GE(clicks_[0] - released, 0.2 - 1e-9);
  EXPECT_LT(clicks_[0] - released, 0.2 + kFrame);
  EXPECT_NEAR(Scale(), 1.0f, 1e-4);
}

TEST_F(ButtonAnimatorTest, ADisabledAnimatorClicksAtOnceWithoutAnimating) {
  animator_->SetDisabled(true);
  Frame({Down(640, 360)});
  Frames(3);
  EXPECT_EQ(Scale(), 1.0f);
  EXPECT_FALSE(Glow().ActiveSelf());
  Frame({Up(640, 360)});
  ASSERT_EQ(clicks_.size(), 1u);
  EXPECT_EQ(clicks_[0], Now());
}

TEST_F(ButtonAnimatorTest, ToggleOnIsNotClickableUntilAnotherOfItsGroupTakesOver) {
  engine::Object& groupObject = MakeWidget(*root_->ScreensParent, "Group");
  ToggleGroup& group = groupObject.AddComponent<ToggleGroup>();
  uikit::Toggle* toggles[2];
  for (int i = 0; i < 2; ++i) {
    engine::Object& object = engine_->CreateObject("Toggle", &groupObject);
    object.AddComponent<uikit::RectTransform>().Place({0, 0}, {100, 100}, {100.0f + 200.0f * i, 600});
    object.AddComponent<uikit::Image>();
    toggles[i] = &object.AddComponent<uikit::Toggle>();
    object.AddComponent<ToggleHandler>();
    group.Add(*toggles[i]);
  }
  toggles[0]->SetIsOn(true);
  EXPECT_FALSE(toggles[0]->interactable);
  EXPECT_TRUE(toggles[1]->interactable);
  Tap(100, 600);  // the one on: nothing changes
  EXPECT_TRUE(toggles[0]->IsOn());
  Tap(300, 600);
  EXPECT_TRUE(toggles[1]->IsOn());
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_TRUE(toggles[0]->interactable);
  EXPECT_FALSE(toggles[1]->interactable);
}

}  // namespace
}  // namespace freerun::ui
