// The widget toolkit: layout in reference units, the canvas scale, drawing with faders and masks, the hit
// test, pointer routing (clicks, drags, the popup and fade rules), the back key, toggles, sliders and scroll
// views.

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "engine/headless/headless_renderer.h"
#include "ui/framework/canvas.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/ui_root.h"
#include "ui/widgets/ui_blocker.h"
#include "ui_test_support.h"

namespace freerun::uikit {
namespace {

using engine::Vec2;

class ToolkitTest : public ui_testing::UiTest {
 protected:
  // A bare rectangle with no graphic, enough for tests of layout alone.
  RectTransform& Child(engine::Object& parent) {
    return engine_->CreateObject("w", &parent).AddComponent<RectTransform>();
  }
};

// Allows a thousandth of a unit, since corners come out of float sums and rotations.
void ExpectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3);
  EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST_F(ToolkitTest, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
  struct Case {
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Vec2 topLeft, bottomRight;
  };
  // The canvas is 1280 x 720 with y growing downwards. The anchors give a base rectangle,
  // sizeDelta is added to its size, and the pivot lands at the anchor plus the position. In the
  // second case the pivot, the top-right corner, is at 1280 - 10 = 1270 and 0 + 10 = 10, so a
  // width of 100 starts at 1170. In the third, 1280 - 40 = 1240 is centred, from 20 to 1260.
  const Case cases[] = {
      // A fixed size at the centre of the canvas.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310}, {740, 410}},
      // Pinned to the top-right corner by its own top-right corner.
      {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 50}, {1170, 10}, {1270, 60}},
      // Stretched over the whole canvas less 20 on each side.
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20}, {1260, 700}},
      // A bottom strip, the pivot at its left edge.
      {{0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, 80}, {0, 640}, {1280, 720}},
  };
  for (const Case& c : cases) {
    RectTransform& r = Child(*root_->ScreensParent);
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.anchoredPosition = c.position;
    r.sizeDelta = c.sizeDelta;
    Vec2 corners[4];
    r.CanvasCorners(corners);
    // Corner 0 is the top left and corner 2 the bottom right of a rectangle that is not turned.
    ExpectNear(corners[0], c.topLeft);
    ExpectNear(corners[2], c.bottomRight);
  }
}

TEST_F(ToolkitTest, RotationAndScaleTurnAboutThePivotForHits) {
  RectTransform& bar = Child(*root_->ScreensParent);
  bar.Place({0.5f, 0.5f}, {200, 20});  // 540..740 x 350..370
  EXPECT_TRUE(bar.ContainsCanvasPoint({700, 360}));
  // The pivot is the centre, 640, 360, and stays put while the length of 200 and the height of 20
  // trade axes.
  bar.GetObject().SetLocalRotation(90);  // now upright: 630..650 x 260..460
  EXPECT_FALSE(bar.ContainsCanvasPoint({700, 360}));
  EXPECT_TRUE(bar.ContainsCanvasPoint({640, 450}));
  // Counter-clockwise on screen: the rectangle's right end goes up.
  Vec2 corners[4];
  bar.CanvasCorners(corners);
  // Corner 1 is the top right before turning, 100 to the right of the pivot. A quarter turn puts
  // it 100 above: 360 - 100 = 260.
  EXPECT_NEAR(corners[1].y, 260, 1e-3);
  // The scale works about the same pivot: half the length reaches 50 each way, 310 to 410, so 450
  // falls outside and 400 stays in.
  bar.GetObject().SetLocalScale({0.5f, 0.5f});
  EXPECT_FALSE(bar.ContainsCanvasPoint({640, 450}));
  EXPECT_TRUE(bar.ContainsCanvasPoint({640, 400}));
}

TEST_F(ToolkitTest, CanvasMatchesHeightAtSixteenByNineOrWiderAndWidthBelow) {
  struct Case {
    engine::ViewportSize window;
    float scale;
    Vec2 size;
  };
  // 2560 x 1080 is wider than 16:9, so the scale is 1080 / 720 = 1.5 and the canvas grows sideways
  // to about 1706.7. 1024 x 768 is narrower, so it is 1024 / 1280 = 0.8 and the canvas grows in
  // height to 768 / 0.8 = 960.
  const Case cases[] = {
      {{1280, 720}, 1, {1280, 720}},
      {{1920, 1080}, 1.5f, {1280, 720}},
      {{2560, 1080}, 1.5f, {2560 / 1.5f, 720}},  // wider: height matched
      {{1024, 768}, 0.8f, {1280, 960}},          // 4:3: width matched
  };
  for (const Case& c : cases) {
    root_->UpdateCanvasScaler(c.window);
    EXPECT_FLOAT_EQ(root_->GetCanvas().ScaleFactor(), c.scale) << c.window.width;
    ExpectNear(root_->GetCanvas().Size(), c.size);
  }
}

TEST_F(ToolkitTest, DrawingFollowsTreeOrderFadersActiveFlagsAndMasks) {
  engine::Object& group = engine_->CreateObject("group", root_->ScreensParent);
  // Centred on the canvas, it covers 440 to 840 by 260 to 460 reference units; the expected pixels
  // below are these times 1.5.
  group.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {400, 200});
  group.AddComponent<GroupFader>().alpha = 0.5f;
  RectMask& mask = group.AddComponent<RectMask>();
  mask.paddingRight = 100;
  Image& back = group.AddComponent<Image>();
  back.color = {1, 0, 0, 0.8f};
  engine::Object& hidden = engine_->CreateObject("hidden", &group);
  hidden.AddComponent<RectTransform>();
  hidden.AddComponent<Image>();
  hidden.SetActive(false);
  engine::Object& icon = engine_->CreateObject("icon", &group);
  // Anchored to the middle of the group's right edge, so its centre is at 840, 360, which is 1260,
  // 540 in pixels.
  icon.AddComponent<RectTransform>().Place({1, 0.5f}, {50, 50});
  icon.AddComponent<Image>().SetSprite("UI/ui_coin");

  engine::HeadlessRenderer renderer({1920, 1080});
  root_->UpdateCanvasScaler({1920, 1080});
  renderer.BeginFrame();
  root_->Draw(renderer);
  renderer.EndFrame();
  const auto& calls = renderer.LastFrame();
  // Two calls: the inactive object draws nothing, and the parent's image comes before its child's.
  // An assertion, since both entries are read below.
  ASSERT_EQ(calls.size(), 2u);
  const auto* rect = std::get_if<engine::RectDraw>(&calls[0].command);
  ASSERT_NE(rect, nullptr);
  // The image's own alpha times the fader's: 0.8 * 0.5 = 0.4. The fader also acts on the image of
  // the object it sits on.
  EXPECT_FLOAT_EQ(rect->color.a, 0.4f);
  ExpectNear(rect->min, {660, 390});  // 440 x 260 reference units at 1.5 pixels each
  const auto* sprite = std::get_if<engine::SpriteDraw>(&calls[1].command);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->atlas, "UI/ui_coin");
  ExpectNear(sprite->center, {1260, 540});
  EXPECT_FLOAT_EQ(sprite->width, 75);
  // Both clipped to the mask less its right padding.
  ASSERT_TRUE(calls[1].clip.has_value());
  ExpectNear(calls[1].clip->min, {660, 390});
  // The right edge is (840 - 100) * 1.5 = 1110. The icon lies wholly to the right of that and is
  // still submitted, so cutting is left to the clip carried by each call.
  ExpectNear(calls[1].clip->max, {1110, 690});
  // The mask clips the image on its own object just as it clips the children.
  EXPECT_EQ(calls[0].clip, calls[1].clip);
}

TEST_F(ToolkitTest, APressAndReleaseOverAButtonClicksOnce) {
  int clicks = 0;
  MakeButton(*root_->ScreensParent, {640, 360}, {200, 80}, &clicks);
  Frame({Down(640, 360)});
  EXPECT_EQ(clicks, 0);
  // The button covers 540 to 740 by 320 to 400, so a release ten units from the press is still on
  // it. The press alone does not click.
  Frame({Up(650, 370)});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ToolkitTest, APressDraggedOffTheButtonGivesNoClick) {
  int clicks = 0;
  int other = 0;
  MakeButton(*root_->ScreensParent, {640, 360}, {200, 80}, &clicks);
  MakeButton(*root_->ScreensParent, {640, 600}, {200, 80}, &other);
  // The pointer leaves through the gap between the two buttons and is released on the second. That
  // one saw no press, so neither clicks.
  Frame({Down(640, 360), Move(640, 500)});
  Frame({Up(640, 600)});  // released over another button
  Frame({Down(640, 360), Move(900, 360), Up(900, 360)});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(other, 0);
  // Dragged off and back on before the release: still a click.
  Frame({Down(640, 360), Move(900, 360), Move(660, 360), Up(660, 360)});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ToolkitTest, OnlyTheTopmostOpenPopupTakesInput) {
  int screen = 0;
  int lower = 0;
  int upper = 0;
  MakeButton(*root_->ScreensParent, {640, 360}, {200, 80}, &screen);
  engine::Object& popupA = ui::MakeWidget(*root_->PopupParent, "A");
  MakeButton(popupA, {300, 100}, {100, 100}, &lower);
  engine::Object& popupB = ui::MakeWidget(*root_->PopupParent, "B");
  MakeButton(popupB, {1000, 100}, {100, 100}, &upper);
  popupB.SetActive(false);

  // A popup without a cover over the button still keeps the screen from it.
  Tap(640, 360);
  Tap(300, 100);
  EXPECT_EQ(screen, 0);
  EXPECT_EQ(lower, 1);
  // B comes later under PopupParent, so it is the topmost once active, and A's button stops
  // answering although nothing covers it.
  popupB.SetActive(true);
  Tap(300, 100);
  Tap(1000, 100);
  EXPECT_EQ(lower, 1);
  EXPECT_EQ(upper, 1);
  popupA.SetActive(false);
  popupB.SetActive(false);
  Tap(640, 360);
  EXPECT_EQ(screen, 1);
}

TEST_F(ToolkitTest, TheFadeImageSwallowsInputEvenAPressStartedBeforeIt) {
  int clicks = 0;
  MakeButton(*root_->ScreensParent, {640, 360}, {200, 80}, &clicks);
  root_->FadeInOUt->GetObject().SetActive(true);  // alpha 0: invisible, but up
  Tap(640, 360);
  root_->FadeInOUt->GetObject().SetActive(false);
  // The second half presses with the image down and releases with it up: a click needs the pointer
  // to reach the button at both ends.
  Frame({Down(640, 360)});
  root_->FadeInOUt->GetObject().SetActive(true);
  Frame({Up(640, 360)});
  EXPECT_EQ(clicks, 0);
}

TEST_F(ToolkitTest, TheBlockerTakesEveryTouchWhileShown) {
  int clicks = 0;
  MakeButton(*root_->ScreensParent, {640, 360}, {200, 80}, &clicks);
  ui::UIBlocker::Create(*root_);
  // Block and UnBlock are called on the class, not on an object, so the blocker from Create is
  // shared state. Two taps, one away from the button, check that a touch elsewhere changes
  // nothing.
  ui::UIBlocker::Block();
  Tap(640, 360);
  Tap(10, 10);
  EXPECT_EQ(clicks, 0);
  ui::UIBlocker::UnBlock();
  Tap(640, 360);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ToolkitTest, TheBackKeyIsDispatchedOncePerFrame) {
  int backs = 0;
  root_->Events().onBack = [&] { ++backs; };
  // Escape and the Back key count as the same request, so three presses in one frame give one
  // call. Without this a single frame could step back several times.
  Frame({Escape(), Escape(), engine::InputEvent::Key(engine::InputEventType::KeyDown, engine::KeyCode::Back)});
  EXPECT_EQ(backs, 1);
  Frame({Escape()});
  EXPECT_EQ(backs, 2);
  // Only the press counts; a release would otherwise double each step back.
  Frame({engine::InputEvent::Key(engine::InputEventType::KeyUp, engine::KeyCode::Escape)});
  EXPECT_EQ(backs, 2);
}

TEST_F(ToolkitTest, TogglesAndSlidersCanBeSetWithoutNotifying) {
  engine::Object& object = ui::MakeWidget(*root_->ScreensParent, "toggle");
  object.GetComponent<RectTransform>()->Place({0, 0}, {100, 100}, {100, 100});
  object.AddComponent<Image>();
  Toggle& toggle = object.AddComponent<Toggle>();
  engine::Object& check = ui::MakeWidget(object, "check");
  toggle.graphic = &check.AddComponent<Image>();
  std::vector<bool> changes;
  toggle.onValueChanged += [&](bool on) { changes.push_back(on); };
  // Updates the check mark but leaves the event alone, so the list below holds only the change
  // from the tap.
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(check.ActiveSelf());
  Tap(100, 100);
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_FALSE(check.ActiveSelf());
  EXPECT_EQ(changes, std::vector<bool>{false});

  engine::Object& track = ui::MakeWidget(*root_->ScreensParent, "slider");
  track.GetComponent<RectTransform>()->Place({0, 0}, {400, 40}, {640, 500});  // 440..840
  track.AddComponent<Image>();
  Slider& slider = track.AddComponent<Slider>();
  engine::Object& fill = ui::MakeWidget(track, "fill");
  slider.fillRect = fill.GetComponent<RectTransform>();
  std::vector<float> values;
  slider.onValueChanged += [&](float v) { values.push_back(v); };
  // The fill follows the value through its right anchor: 0.25 puts its edge at a quarter of the
  // track.
  slider.SetValueWithoutNotify(0.25f);
  EXPECT_FLOAT_EQ(slider.fillRect->anchorMax.x, 0.25f);
  EXPECT_TRUE(values.empty());
  // The value is the pointer's share of the track: (540 - 440) / 400 = 0.25, which it already has.
  Frame({Down(540, 500)});  // where it already is: no change, no event
  // 740 gives 300 / 400 = 0.75; 2000 is past the end and is held at 1. The release at the same
  // place adds no third event.
  Frame({Move(740, 500), Move(2000, 500), Up(2000, 500)});
  EXPECT_EQ(values, (std::vector<float>{0.75f, 1.0f}));
  // NaN fails every ordered comparison, so a plain clamp could let it through into the layout; it
  // has to end up as 0.
  slider.SetValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider.Value(), 0);
}

TEST_F(ToolkitTest, ScrollViewDragsItsContentWithinItsEndsAndTakesTheDragFromAButton) {
  engine::Object& view = ui::MakeWidget(*root_->ScreensParent, "scroll");
  view.GetComponent<RectTransform>()->Place({0, 0}, {400, 200}, {640, 360});  // 440..840
  view.AddComponent<Image>();
  ScrollView& scroll = view.AddComponent<ScrollView>();
  // Without it the content could glide on after the release, and the exact positions below would
  // not hold.
  scroll.inertia = false;
  RectTransform& content = Child(view);
  content.anchorMin = content.anchorMax = {0, 0.5f};
  content.pivot = {0, 0.5f};
  content.sizeDelta = {1200, 200};
  scroll.content = &content;
  int clicks = 0;
  MakeButton(content.GetObject(), {100, 100}, {150, 150}, &clicks);  // at canvas 540, 360

  // The button moves with the content, from 540 to 340, so the pointer is still over it at the
  // release. There is no click because the scroll view has taken over the press.
  Frame({Down(540, 360), Move(440, 360), Move(340, 360), Up(340, 360)});
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(content.anchoredPosition.x, -200);
  // The content is 1200 wide in a view of 400, so it can travel 800; 200 of that is 0.25.
  EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 0.25f);
  // Pressed beside the button. The long drag stops at the end, an offset of -800.
  Frame({Down(700, 360), Move(-2000, 360), Up(-2000, 360)});
  EXPECT_FLOAT_EQ(scroll.HorizontalNormalizedPosition(), 1);
  // Set from code, it may go past an end (a carousel's bounce).
  scroll.SetHorizontalNormalizedPosition(1.05f);
  // 1.05 * 800 = 840, past the 800 a drag is held to.
  EXPECT_FLOAT_EQ(content.anchoredPosition.x, -840);
  // Back at the start, the button is under 540, 360 again, and a tap without a drag clicks it.
  scroll.SetHorizontalNormalizedPosition(0);
  Tap(540, 360);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace freerun::uikit
