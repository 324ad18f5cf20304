// The screen manager over fake screens: the fade timeline on real time, PreShow and PostShow, the back
// stack, ShowPrevious, Back and the one popup slot.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui_test_support.h"

namespace freerun::ui {
namespace {

using ui_testing::kFrame;

// The one payload here that carries data, so a recorded call shows which payload reached a view.
// CommonPayloadData records as nothing after the call's name.
struct TextPayload {
  std::string value;
};

// What the fake views were asked to do, in order ("A.pre:x", "A.post:x", "A.back").
std::vector<std::string>& Calls() {
  // One list for the whole process, returned by reference so a test can read or clear it. It
  // outlives each test, so SetUp clears it.
  static std::vector<std::string> calls;
  return calls;
}

template <char Name>
class FakeScreen : public Screen {
 public:
  // The letter and a closing zero make a C string in static storage, so kViewPath can point at it
  // for good. A different letter gives a different type, and with it a different screen to the
  // manager.
  static constexpr char kName[2] = {Name, 0};
  static constexpr const char* kViewPath = kName;
  using Screen::Screen;
};

// Overrides the view's hooks only to record them. Nothing here touches visibility, so the active
// flags the tests read are the manager's doing.
template <class TScreen, class TPayload>
class FakeView : public ScreenView<TScreen, TPayload> {
 public:
  void Init(TScreen&) override {}
  void PreShow(const TPayload& payload) override { Calls().push_back(Name() + ".pre" + Value(payload)); }
  void PostShow(const TPayload& payload) override { Calls().push_back(Name() + ".post" + Value(payload)); }
  void Back() override { Calls().push_back(Name() + ".back"); }

 private:
  static std::string Name() { return TScreen::kViewPath; }
  static std::string Value(const TPayload& payload) {
    // The test has to be made at compile time: CommonPayloadData takes this path too, and a plain
    // if would still need it to have a member named value. TextPayload{"x"} gives ":x".
    if constexpr (std::is_same_v<TPayload, TextPayload>) return ":" + payload.value;
    return "";
  }
};

using ScreenA = FakeScreen<'A'>;
using ScreenB = FakeScreen<'B'>;
using PopupP = FakeScreen<'P'>;
using PopupQ = FakeScreen<'Q'>;
using Unregistered = FakeScreen<'U'>;

template <class TScreen, class TPayload>
engine::Object& MakeFakeView(engine::Object& parent) {
  engine::Object& object = MakeWidget(parent, "fake");
  object.AddComponent<FakeView<TScreen, TPayload>>();
  return object;
}

class ScreenManagerTest : public ui_testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Calls().clear();
    // The views are registered while the manager is being constructed, so they exist as soon as it
    // does. It is built on *root_, which the base SetUp must have made first.
    manager_ = std::make_unique<ScreenManager>(*root_, [](ScreenManager& m) {
      m.Register<ScreenA, TextPayload>(ViewParent::Screens, MakeFakeView<ScreenA, TextPayload>);
      m.Register<ScreenB, CommonPayloadData>(ViewParent::Screens, MakeFakeView<ScreenB, CommonPayloadData>);
      m.Register<PopupP, CommonPayloadData>(ViewParent::Popups, MakeFakeView<PopupP, CommonPayloadData>);
      m.Register<PopupQ, CommonPayloadData>(ViewParent::Popups, MakeFakeView<PopupQ, CommonPayloadData>);
    });
  }
  void TearDown() override {
    // The manager works on *root_, so it goes before the base takes its own things down.
    manager_.reset();
    UiTest::TearDown();
  }

  template <class T>
  bool Active() const {
    // Works only for a screen whose view was registered: ViewObject gives null for one left out,
    // and the result is used unchecked.
    return manager_->ViewObject<T>()->ActiveSelf();
  }
  bool Faded() const { return root_->FadeInOUt->GetObject().ActiveSelf(); }
  float FadeAlpha() const { return root_->FadeInOUt->color.a; }

  std::unique_ptr<ScreenManager> manager_;
};

TEST_F(ScreenManagerTest, ViewsAreMadeInactiveInRegistrationOrder) {
  EXPECT_FALSE(Active<ScreenA>());
  EXPECT_FALSE(Active<PopupP>());
  // Sibling indexes count within one parent. The screens are numbered 0 and 1 under ScreensParent,
  // while the popups hang under PopupParent.
  EXPECT_EQ(manager_->ViewObject<ScreenA>()->GetSiblingIndex(), 0);
  EXPECT_EQ(manager_->ViewObject<ScreenB>()->GetSiblingIndex(), 1);
  EXPECT_EQ(manager_->ViewObject<PopupQ>()->Parent(), root_->PopupParent);
}

TEST_F(ScreenManagerTest, ShowWithoutFadeSwitchesAtOnceAndRunsPostShowNextFrame) {
  // After the payload come two flags: whether to fade, and whether to keep the earlier screens on
  // the back stack. Without a fade PreShow and the switch both happen inside this call.
  manager_->Show<ScreenA>(TextPayload{"x"}, false, true);
  EXPECT_TRUE(Active<ScreenA>());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.pre:x"}));
  Frame();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.pre:x", "A.post:x"}));

  manager_->Show<ScreenB>(false, true);
  EXPECT_TRUE(Active<ScreenB>());
  EXPECT_FALSE(Active<ScreenA>());
  // The newest screen is drawn over the others.
  EXPECT_EQ(manager_->ViewObject<ScreenB>()->GetSiblingIndex(), 1);
}

TEST_F(ScreenManagerTest, FadeSwitchesAfterDurationOfRealTimeThenUncovers) {
  manager_->Show<ScreenA>(TextPayload{"first"}, false, true);
  Frame();
  // Game time stands still: the fade runs on real time all the same.
  engine_->Time().SetTimeScale(0);
  // A's calls are dropped so that the list holds B's alone; the loop below takes a size of 2 to
  // mean that B.post has come.
  Calls().clear();
  const double start = Now();
  manager_->Show<ScreenB>(true, true);
  // PreShow runs at the start of the fade, before the cover has any opacity, and A stays on until
  // the cover is full.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"B.pre"}));
  EXPECT_TRUE(Faded());
  EXPECT_FLOAT_EQ(FadeAlpha(), 0);

  // -1 means not seen yet. A moment that never comes keeps it and fails the checks after the loop.
  double switchedAt = -1, postShowAt = -1, uncoveredAt = -1;
  float alphaAtQuarter = -1;
  // The limit of 2 s ends the loop even if the cover never goes; a whole fade in and out needs
  // about 0.84 s.
  while (Now() - start < 2 && uncoveredAt < 0) {
    Frame();
    const double t = Now() - start;
    // An exact comparison, so some frame must land on 0.125 s precisely. With frames of 1/32 s the
    // fourth does, without rounding; a step that misses it would leave alphaAtQuarter at -1.
    if (t == 0.125 + 0.0) alphaAtQuarter = FadeAlpha();
    if (switchedAt < 0 && Active<ScreenB>()) {
      switchedAt = t;
      EXPECT_FALSE(Active<ScreenA>());
    }
    if (postShowAt < 0 && Calls().size() == 2) postShowAt = t;
    if (uncoveredAt < 0 && !Faded()) uncoveredAt = t;
  }
  // The alpha rises linearly from 0 to 1 over 0.4 s, so at 0.125 s it is 0.3125.
  EXPECT_NEAR(alphaAtQuarter, 0.125 / 0.4, 1e-5);
  // The first frame at or past 0.4 s switches; PostShow a frame later; the cover is gone 0.4 s after that.
  EXPECT_DOUBLE_EQ(switchedAt, 13 * kFrame);
  // With frames of 1/32 s, frame 12 is at 0.375 s and frame 13 at 0.40625 s, so 13 switches and 14
  // runs PostShow. Fading out from there, at 0.4375 s, ends at the first frame past 0.8375 s,
  // which is frame 27.
  EXPECT_DOUBLE_EQ(postShowAt, 14 * kFrame);
  EXPECT_EQ(Calls().back(), "B.post");
  EXPECT_GE(uncoveredAt, postShowAt + 0.4);
  EXPECT_LT(uncoveredAt, postShowAt + 0.4 + kFrame);
  EXPECT_GE(uncoveredAt, 0.8);
}

TEST_F(ScreenManagerTest, ShowWithoutStackLeavesOnlyTheNewScreen) {
  manager_->Show<ScreenA>(TextPayload{"a"}, false, true);
  manager_->Show<ScreenB>(false, true);
  EXPECT_EQ(manager_->StackSize(), 2u);
  // A false last flag drops what was stacked: A and B give way to a single new A, instead of a
  // third entry.
  manager_->Show<ScreenA>(TextPayload{"again"}, false, false);
  EXPECT_EQ(manager_->StackSize(), 1u);
  EXPECT_EQ(manager_->TopOfStack(), std::type_index(typeid(ScreenA)));
}

TEST_F(ScreenManagerTest, ShowPreviousReplaysTheFirstPayloadWithAFadeAndNoPostShow) {
  manager_->Show<ScreenA>(TextPayload{"a"}, false, true);
  Frame();
  manager_->Show<ScreenB>(false, true);
  Frame();
  Calls().clear();
  // The stack goes from A, B to A. A's payload "a" was kept with its entry and is handed to
  // PreShow again, at once, while B still shows under the rising cover.
  manager_->ShowPrevious();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.pre:a"}));
  EXPECT_TRUE(Faded());
  EXPECT_TRUE(Active<ScreenB>());  // still covered
  // Enough frames for both halves of the fade, so the unchanged call list afterwards proves that
  // PostShow was left out rather than late.
  Frames(40);
  EXPECT_TRUE(Active<ScreenA>());
  EXPECT_FALSE(Active<ScreenB>());
  EXPECT_FALSE(Faded());
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.pre:a"}));
  EXPECT_EQ(manager_->StackSize(), 1u);
  EXPECT_EQ(manager_->TopOfStack(), std::type_index(typeid(ScreenA)));
}

TEST_F(ScreenManagerTest, TooShortAStackMakesBackAndShowPreviousDoNothing) {
  // With an empty stack there is no top to ask and nothing to return to. With one entry,
  // ShowPrevious has nothing below it. Neither case counts as an error, so the log stays empty.
  manager_->Back();
  manager_->ShowPrevious();
  manager_->Show<ScreenA>(TextPayload{"a"}, false, true);
  Frame();
  Calls().clear();
  manager_->ShowPrevious();
  Frames(40);
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(Active<ScreenA>());
  EXPECT_EQ(manager_->StackSize(), 1u);
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(ScreenManagerTest, ShowingTheCurrentScreenAgainKeepsItOn) {
  manager_->Show<ScreenA>(TextPayload{"a"}, false, true);
  // Old and new screen are the same object here. Hiding the old one after showing the new one
  // would leave nothing on screen, so the manager has to tell this case apart.
  manager_->Show<ScreenA>(TextPayload{"b"}, true, false);
  Frames(40);
  EXPECT_TRUE(Active<ScreenA>());
  EXPECT_EQ(Calls().back(), "A.post:b");
}

TEST_F(ScreenManagerTest, BackClosesThePopupFirstThenAsksTheTopScreen) {
  manager_->Show<ScreenA>(TextPayload{"a"}, false, true);
  manager_->Show<ScreenB>(false, true);
  manager_->Popup<PopupP>();
  EXPECT_TRUE(Active<PopupP>());
  Calls().clear();
  // An open popup uses up the whole call: it is hidden, the slot is emptied and the screen's Back
  // is not run.
  manager_->Back();
  EXPECT_FALSE(Active<PopupP>());
  EXPECT_EQ(manager_->PopupSlot(), nullptr);
  EXPECT_TRUE(Calls().empty());
  manager_->Back();
  manager_->Back();
  // The top's Back runs each time; the stack is not popped.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"B.back", "B.back"}));
  EXPECT_EQ(manager_->StackSize(), 2u);
}

TEST_F(ScreenManagerTest, AShowHidesTheOpenPopupButLeavesItInTheSlot) {
  manager_->Show<ScreenA>(TextPayload{"a"}, false, true);
  manager_->Popup<PopupP>();
  manager_->Show<ScreenB>(false, true);
  EXPECT_FALSE(Active<PopupP>());
  // Show turns the popup's object off without clearing the slot, so a hidden popup still counts as
  // open to the next Back.
  EXPECT_EQ(manager_->PopupSlot(), manager_->ViewObject<PopupP>());
  Calls().clear();
  manager_->Back();  // only empties the slot
  EXPECT_EQ(manager_->PopupSlot(), nullptr);
  EXPECT_TRUE(Calls().empty());
  manager_->Back();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"B.back"}));
}

TEST_F(ScreenManagerTest, ASecondPopupLeavesBothVisibleAndCloseHidesOnlyTheSecond) {
  manager_->Popup<PopupP>();
  // The slot holds one popup, and Q takes P's place in it without hiding P. ClosePopup acts on the
  // slot alone, so P stays visible with nothing pointing at it.
  manager_->Popup<PopupQ>();
  EXPECT_TRUE(Active<PopupP>());
  EXPECT_TRUE(Active<PopupQ>());
  manager_->ClosePopup();
  EXPECT_TRUE(Active<PopupP>());
  EXPECT_FALSE(Active<PopupQ>());
  EXPECT_EQ(manager_->PopupSlot(), nullptr);
}

TEST_F(ScreenManagerTest, RefreshRerunsPreShowAtOnceAndPostShowNextFrame) {
  manager_->Show<ScreenA>(TextPayload{"a"}, false, true);
  Frame();
  Calls().clear();
  // Uses the payload kept for the top screen, in the same rhythm as a Show without a fade: PreShow
  // inside the call, PostShow a frame later.
  manager_->Refresh();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.pre:a"}));
  Frame();
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.pre:a", "A.post:a"}));
}

TEST_F(ScreenManagerTest, FadesRunTheirActionWhenDone) {
  bool covered = false;
  manager_->FadeIn([&] { covered = true; });
  // Twelve frames stay short of 0.4 s and the thirteenth passes it. After FadeIn the image stays
  // on, as a cover, until a FadeOut.
  Frames(12);
  EXPECT_FALSE(covered);
  Frame();
  EXPECT_TRUE(covered);
  EXPECT_TRUE(Faded());
  bool uncovered = false;
  // The action stores what Faded() says at the moment it runs, which shows the order of the two
  // steps.
  manager_->FadeOut([&] { uncovered = Faded(); });
  Frames(13);
  EXPECT_FALSE(Faded());
  EXPECT_FALSE(uncovered);  // the image went off before the action ran
}

TEST_F(ScreenManagerTest, AManagerGoneMidFadeLeavesNothingRunningOnIt) {
  bool covered = false;
  manager_->Show<ScreenB>(true, true);
  manager_->FadeIn([&] { covered = true; });
  // Both a fading Show and a FadeIn are under way. The action holds a reference to a local, and 40
  // frames are far more than the fade needs, so anything still running would have set it.
  manager_.reset();
  Frames(40);
  EXPECT_FALSE(covered);
  // The manager takes the view objects with it, so a new manager on the same root starts with
  // empty parents.
  EXPECT_EQ(root_->ScreensParent->ChildCount(), 0u);
  EXPECT_EQ(root_->PopupParent->ChildCount(), 0u);
}

TEST_F(ScreenManagerTest, WrongTypesAreLoggedAndChangeNothing) {
  manager_->Show<Unregistered>(false, true);
  EXPECT_EQ(manager_->Popup<Unregistered>(), nullptr);
  manager_->Show<ScreenA>(false, true);  // registered with another payload
  // One message from Show and one from Popup. The ScreenA call is a different error: the screen is
  // known, but not together with CommonPayloadData.
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "is not registered"), 2);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "another payload"), 1);
  EXPECT_EQ(manager_->StackSize(), 0u);
  EXPECT_FALSE(Active<ScreenA>());
}

TEST_F(ScreenManagerTest, ATemplateWithoutItsViewIsLoggedAndLeftOut) {
  // The factory makes an object but puts no view on it. The manager logs that and registers
  // nothing, so ViewObject gives null instead of an object without a view.
  ScreenManager broken(*root_, [](ScreenManager& m) {
    m.Register<ScreenA, TextPayload>(ViewParent::Screens,
                                     [](engine::Object& parent) -> engine::Object& { return MakeWidget(parent, "empty"); });
  });
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "has no view of its model"), 1);
  EXPECT_EQ(broken.ViewObject<ScreenA>(), nullptr);
}

TEST_F(ScreenManagerTest, APairRegisteredAgainReplacesTheEarlierViewWhole) {
  // The fixture's views hang under the same ScreensParent and would be counted below, so they go
  // first.
  manager_.reset();
  engine::Object* later = nullptr;
  ScreenManager twice(*root_, [&later](ScreenManager& m) {
    m.Register<ScreenA, TextPayload>(ViewParent::Screens, MakeFakeView<ScreenA, TextPayload>);
    m.Register<ScreenA, TextPayload>(ViewParent::Screens, [&later](engine::Object& parent) -> engine::Object& {
      // Only the second factory stores its object, so comparing with it shows which of the two
      // views the manager kept.
      later = &MakeFakeView<ScreenA, TextPayload>(parent);
      return *later;
    });
  });
  EXPECT_EQ(root_->ScreensParent->ChildCount(), 1) << "the earlier view is gone, not left bound to a lost model";
  EXPECT_EQ(twice.ViewObject<ScreenA>(), later);
  // The payload type is written out because a braced list cannot be deduced. No frame follows, so
  // a single A.pre:x is expected; an earlier view still listening would have added its own.
  twice.Show<ScreenA, TextPayload>({"x"}, false, false);
  EXPECT_TRUE(later->ActiveSelf());
  EXPECT_EQ(Calls(), std::vector<std::string>{"A.pre:x"});
}

}  // namespace
}  // namespace freerun::ui
