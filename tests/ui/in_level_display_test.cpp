// The level's own display: the scripted message, the floating trick texts, the tutorial's swipe hint and the
// hunter marker, on a manual clock, driven as the level scene drives them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../level/play_test_support.h"
#include "character/input/key_variables.h"
#include "character/model/model_human.h"
#include "character/model/model_object.h"
#include "engine/object.h"
#include "level/play/location.h"
#include "shell/localization/localization_manager.h"
#include "ui/framework/canvas.h"
#include "ui/framework/graphic.h"
#include "ui/framework/rect_transform.h"
#include "ui/widgets/bot_icon.h"
#include "ui/widgets/in_level_display.h"
#include "ui/widgets/message_on_screen.h"
#include "ui/widgets/trick_description.h"
#include "ui/widgets/tutorial_ui_controller.h"

namespace freerun::ui {
namespace {

// 1/32 s frames: every timing below falls exactly on a frame.
constexpr double kFrame = 1.0 / 32.0;
// Adding 0.5 before the cast rounds to the nearest frame instead of down. 2.5 s gives exactly 80
// frames, while 0.7 s is 22.4 frames and gives 22, which is 0.6875 s.
constexpr int FramesOf(double seconds) { return static_cast<int>(seconds * 32 + 0.5); }

// Drives the display in a real engine scene on the manual clock. A test either calls the display
// directly or builds a level with MakeScene and goes through the scene and level, so that the
// wiring between them is covered too.
class InLevelDisplayTest : public play_testing::LevelTest {
 protected:
  std::string ContentFixture() const override { return "ui_play"; }

  // The string table is loaded and switched to English before the display is created, because the
  // tests compare the English texts word for word.
  void SetUp() override {
    LevelTest::SetUp();
    ASSERT_TRUE(LocalizationManager::Init());
    LocalizationManager::Instance()->ChangeLocale("eng");
    display_ = &InLevelDisplay::Create(engine_->Scenes().ActiveScene(), {1280, 720});
    // The level, when a test makes one, is stepped by its scene.
    engine_->Hooks().onFixedTick = nullptr;
  }
  // Goes backwards through the setup. The level scene was built on services_, so its object is
  // destroyed before the base class tears down, and the string table is cleared last. Tests that
  // never call MakeScene leave sceneRoot_ null.
  void TearDown() override {
    if (sceneRoot_) sceneRoot_->DestroyImmediate();
    LevelTest::TearDown();
    LocalizationManager::Clear();
  }

  // The level of `file` built by its scene, with this display.
  LevelSceneController& MakeScene(const std::string& file) {
    // The choice of level has to be in the services before the scene starts in the RunFrame below.
    // The display is attached before that frame as well, so the scene has it from its first step.
    services_.selection.locationFile = file;
    sceneRoot_ = &engine_->CreateObject("Level");
    scene_ = &sceneRoot_->AddComponent<LevelSceneController>(services_, 3);
    scene_->SetDisplay(display_);
    engine_->RunFrame();  // no time passes: the scene starts
    return *scene_;
  }

  // The clock moves before the engine runs, so a frame already sees the time it stands for. After
  // n calls exactly n/32 s have passed, with no rounding, since 1/32 is exact in binary.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock_->Advance(kFrame);
      engine_->RunFrame();
    }
  }
  // Frames up to the first one at `seconds` of the clock or later (what is due by then has happened).
  void RunUntil(double seconds) {
    while (clock_->Now() < seconds) Frames(1);
  }
  // Frames up to the last one before `seconds`.
  void RunUntilJustBefore(double seconds) { RunUntil(seconds - kFrame); }

  // Looked up by object name on every call and dereferenced without a check, so renaming the
  // "Message" object under the canvas breaks these tests.
  uikit::Label& MessageText() const {
    return *display_->GetCanvas().GetObject().Find("Message")->GetComponent<uikit::Label>();
  }
  // Reads the object's own active flag. This is separate from the label's Enabled(), which a held
  // level turns off while the message stays active.
  bool MessageShown() const { return MessageText().GetObject().ActiveSelf(); }

  InLevelDisplay* display_ = nullptr;
  // Null until MakeScene runs; scene_ is a component of this object and goes with it in TearDown.
  engine::Object* sceneRoot_ = nullptr;
  LevelSceneController* scene_ = nullptr;
};

// --- The scripted message -----------------------------------------------------------------------------

TEST_F(InLevelDisplayTest, AMessageFadesInHoldsForItsStepsFadesOutAndHides) {
  struct Case {
    bool fadeIn;
    bool fadeOut;
    int steps;
    // Steps count at 60 a second and each fade adds 0.5 s. So 120 steps with both fades last 0.5 +
    // 2.0 + 0.5 = 3.0 s, and 30 steps with a fade out last 0.5 + 0.5 = 1.0 s.
    double shownSeconds;
  };
  for (const Case c : {Case{true, true, 120, 3.0}, Case{false, false, 120, 2.0}, Case{true, false, 60, 1.5},
                       Case{false, true, 30, 1.0}}) {
    SCOPED_TRACE(testing::Message() << "in " << c.fadeIn << " out " << c.fadeOut << " steps " << c.steps);
    display_->ShowMessage("msg_gap", c.steps, Color{1, 0.5f, 0, 1}, c.fadeIn, c.fadeOut);
    EXPECT_TRUE(MessageShown());
    EXPECT_EQ(MessageText().text, "Mind the gap");
    EXPECT_FLOAT_EQ(MessageText().color.g, 0.5f);
    // Checked before any frame runs: a fade in starts fully transparent, and without one the
    // message is opaque from the start.
    EXPECT_FLOAT_EQ(MessageText().color.a, c.fadeIn ? 0.0f : 1.0f);
    // With a fade in this is the frame on which the fade completes. Without one it is a moment
    // inside the hold, which is at least 0.5 s in these cases.
    Frames(FramesOf(c.fadeIn ? 0.5 : 0.25));
    EXPECT_FLOAT_EQ(MessageText().color.a, 1.0f) << "held at full colour";
    // Takes off the frames already run and one more. In the first case that is 96 - 16 - 1 = 79,
    // which puts the clock at frame 95 of 96.
    Frames(FramesOf(c.shownSeconds) - FramesOf(c.fadeIn ? 0.5 : 0.25) - 1);
    EXPECT_TRUE(MessageShown()) << "still there a frame before its end";
    // One frame is 1/16 of a 0.5 s fade, so the text should be almost gone by now. The 0.2 limit
    // leaves room for the shape of the curve.
    if (c.fadeOut) {
      EXPECT_LT(MessageText().color.a, 0.2f);
    }
    // The message hides on the very frame that reaches its length, not one later. The next case
    // then starts from a hidden message.
    Frames(1);
    EXPECT_FALSE(MessageShown());
  }
}

TEST_F(InLevelDisplayTest, ANewMessageReplacesTheOneShowingAndIsNotCutShortByIt) {
  display_->ShowMessage("msg_gap", 60, Color{1, 1, 1, 1}, false, false);
  Frames(FramesOf(0.5));
  display_->ShowMessage("msg_run", 120, Color{1, 1, 1, 1}, false, false);
  EXPECT_EQ(MessageText().text, "Run!");
  // The clock is now 2.0 s past the first message's start, well beyond its end at 1.0 s. An end
  // still pending from the first would have hidden the second by now.
  Frames(FramesOf(1.5));
  EXPECT_TRUE(MessageShown()) << "the first message's end (at 1 s) left the second alone";
  EXPECT_EQ(MessageText().text, "Run!");
  Frames(FramesOf(0.5));
  EXPECT_FALSE(MessageShown()) << "the second ends 2 s after it started";
}

TEST_F(InLevelDisplayTest, AMessageKeyTheTableDoesNotHoldShowsNoTextAndResetHidesAtOnce) {
  // 600 steps are 10 s before the fades are added, so the message is nowhere near its end when
  // Reset is called and cannot have hidden by itself.
  display_->ShowMessage("msg_nowhere", 600, Color{1, 1, 1, 1}, true, true);
  EXPECT_EQ(MessageText().text, "");
  display_->Message().Reset();
  EXPECT_FALSE(MessageShown());
  // Running on after the reset shows that nothing left over from the message brings it back.
  Frames(FramesOf(1));
  EXPECT_FALSE(MessageShown());
}

TEST_F(InLevelDisplayTest, TheMessageActionReachesTheDisplayThroughTheScene) {
  LevelSceneController& scene = MakeScene("UI_NO_BOTS.xml");
  // The scene's call takes no fade flags. 90 steps are 1.5 s, and the 2.5 s checked below show
  // that both fades are added.
  scene.MessageOnScreen("msg_gap", 90, Color{0, 1, 0, 1});
  EXPECT_TRUE(MessageShown());
  EXPECT_EQ(MessageText().text, "Mind the gap");
  EXPECT_FLOAT_EQ(MessageText().color.a, 0.0f) << "the action's style is a fade in";
  Frames(FramesOf(2.5) - 1);
  EXPECT_TRUE(MessageShown());
  Frames(1);
  EXPECT_FALSE(MessageShown()) << "0.5 + 1.5 + 0.5 s";
}

// The pause screen's panel is narrower than a message: a held level's message is not drawn, and its time stands
// still as the level's does, however long the pause and the countdown take.
TEST_F(InLevelDisplayTest, AHeldLevelsMessageIsNotDrawnAndGoesOnWhereItStoodOnceTheLevelGoesOn) {
  LevelSceneController& scene = MakeScene("UI_NO_BOTS.xml");
  LevelMainController& level = *scene.Level();
  scene.MessageOnScreen("msg_gap", 90, Color{0, 1, 0, 1});  // 0.5 s in, 1.5 s held, 0.5 s out
  // Eight frames, half of the 0.5 s fade in, so the hold catches the alpha strictly between its
  // two ends. A frozen value can then be told from a finished or restarted fade.
  Frames(FramesOf(0.25));
  level.SetPauseRender(true);
  Frames(1);
  // Holding switches off the label's drawing and not its object, which is why MessageShown() still
  // holds during the pause below.
  EXPECT_FALSE(MessageText().Enabled()) << "not drawn while held";
  const float alpha = MessageText().color.a;
  EXPECT_GT(alpha, 0.5f);
  EXPECT_LT(alpha, 1.0f) << "held halfway through its fade";
  // 128 held frames against a message of 80 in all. If time went on during the hold, the message
  // would have ended here.
  Frames(FramesOf(4));
  EXPECT_TRUE(MessageShown()) << "a hold longer than the whole message";
  EXPECT_FLOAT_EQ(MessageText().color.a, alpha);
  level.SetPauseRender(false);
  Frames(1);
  EXPECT_TRUE(MessageText().Enabled());
  EXPECT_FLOAT_EQ(MessageText().color.a, alpha) << "it goes on where it stood";
  // Drawn for the frames it had left: as long as without the hold.
  Frames(FramesOf(2.5) - FramesOf(0.25) - 2);
  EXPECT_TRUE(MessageShown());
  EXPECT_TRUE(MessageText().Enabled());
  // The whole message takes 80 frames: 8 before the hold, 71 after the release frame and one at
  // the edge of the hold. The alpha did not change on the release frame, so the one that counts is
  // the first held frame.
  Frames(1);
  EXPECT_FALSE(MessageShown());
}

// --- The floating trick texts -------------------------------------------------------------------------

TEST_F(InLevelDisplayTest, TricksInQuickSuccessionFloatAsCopiesAndEachGoes1Point7SecondsAfterItStarted) {
  TrickDescription& trick = display_->Trick();
  // The label named "Trick" is the main text. Texts that start while it is in the air are separate
  // objects named "Trick (copy)".
  uikit::Label& main = *display_->GetCanvas().GetObject().Find("Trick")->GetComponent<uikit::Label>();
  const float home = main.Transform().anchoredPosition.y;
  EXPECT_FALSE(main.GetObject().ActiveSelf()) << "hidden until a trick";

  const double t0 = clock_->Now();
  trick.Show("TRICK_JUMPTUMBLE", "50");
  // The name comes from the string table, followed by a line break and the value with a plus sign.
  EXPECT_EQ(main.text, "Jump tumble\n+50");
  RunUntil(t0 + 0.25);
  trick.Show("TRICK_SPINNINGVAULT", "80");
  RunUntil(t0 + 0.5);
  trick.ShowTrickNotBuy();
  // The list runs from the oldest text to the newest, and the checks below rely on that order.
  std::vector<uikit::Label*> floating = trick.Floating();
  ASSERT_EQ(floating.size(), 3u);
  EXPECT_EQ(floating[0], &main) << "the first uses the main text";
  EXPECT_EQ(floating[1]->text, "Spinning vault\n+80");
  EXPECT_EQ(floating[2]->text, "Locked trick");
  EXPECT_NE(floating[1], &main);
  EXPECT_FLOAT_EQ(floating[2]->color.a, 1.0f) << "white and opaque at its start";
  EXPECT_FLOAT_EQ(floating[2]->Transform().anchoredPosition.y, home) << "a copy starts at the text's place";
  // At 0.5 s the first has risen part of the way and started fading (from 0.4 s on).
  EXPECT_LT(main.Transform().anchoredPosition.y, home);
  EXPECT_LT(main.color.a, 1.0f);
  EXPECT_FLOAT_EQ(floating[1]->color.a, 1.0f) << "the second, 0.25 s old, has not begun to fade";

  // Texts still in the air after the first, second and third have ended.
  const std::size_t expected[] = {2, 1, 0};
  for (int i = 0; i < 3; ++i) {
    // The texts started 0.25 s apart, so they end at 1.7, 1.95 and 2.2 s. 1.7 s is 54.4 frames:
    // the first check falls on frame 54 (1.6875 s) and the second on frame 55 (1.71875 s).
    const double end = t0 + 0.25 * i + TrickDescription::kSeconds;
    RunUntilJustBefore(end);
    EXPECT_EQ(trick.Floating().size(), expected[i] + 1) << "text " << i << " just before its 1.7 s";
    RunUntil(end);
    EXPECT_EQ(trick.Floating().size(), expected[i]) << "text " << i << " at its 1.7 s";
  }
  EXPECT_FALSE(main.GetObject().ActiveSelf()) << "the main text hides";
  Frames(1);
  EXPECT_EQ(display_->GetCanvas().GetObject().Find("Trick (copy)"), nullptr) << "no copy is left over";

  // A trick after the main text has come down uses the main text again, risen 150 units near its end.
  const double t1 = clock_->Now();
  trick.Show("TRICK_JUMPTUMBLE", "5");
  // Comparing the whole list proves both that the main label is used again and that no copy was
  // made beside it.
  EXPECT_EQ(trick.Floating(), std::vector<uikit::Label*>{&main});
  RunUntilJustBefore(t1 + TrickDescription::kSeconds);
  // Y runs downward, so rising means subtracting. The tolerance is for the last 0.0125 s of the
  // rise, which has not happened yet on this frame.
  EXPECT_NEAR(main.Transform().anchoredPosition.y, home - TrickDescription::kRise, 1.0f);
}

TEST_F(InLevelDisplayTest, TheSceneShowsAPerformedTrickAndTheLockedNotice) {
  LevelSceneController& scene = MakeScene("UI_NO_BOTS.xml");
  scene.ShowActivatedTrick("TRICK_SPINNINGVAULT", 120);
  // Both calls come without a frame between them, so the notice must find the main text taken and
  // go to a copy.
  scene.TrickNotBuy();
  const std::vector<uikit::Label*> floating = display_->Trick().Floating();
  ASSERT_EQ(floating.size(), 2u);
  EXPECT_EQ(floating[0]->text, "Spinning vault\n+120");
  EXPECT_EQ(floating[1]->text, "Locked trick");
}

// --- The swipe hint -----------------------------------------------------------------------------------

TEST_F(InLevelDisplayTest, TheHintSlidesTheHandTowardTheKeyWhileTheRotatedTrackFadesInA1Point5SecondCycle) {
  struct Case {
    Key key;
    engine::Vec2 offset;
    float rotation;
    const char* text;
  };
  engine::Object& tutorial = display_->TutorialObject();
  uikit::RectTransform& hand = *tutorial.Find("Swipe/Hand")->GetComponent<uikit::RectTransform>();
  uikit::Image& track = *tutorial.Find("Swipe/Track")->GetComponent<uikit::Image>();
  uikit::Label& text = *tutorial.Find("Hint/Text")->GetComponent<uikit::Label>();
  // Read once before the first case. Later cases compare with the same point, so showing a new key
  // must also bring the hand back from wherever the last case left it.
  const engine::Vec2 home = hand.anchoredPosition;
  // Y runs downward, so the swipe up has a negative offset. The track picture points up without
  // rotation and is turned for the other three directions.
  for (const Case c : {Case{Key::Up, {0, -80}, 0, "Swipe up\nto jump"}, Case{Key::Down, {0, 80}, 180, "Swipe down\nto jump"},
                       Case{Key::Left, {-80, 0}, 90, "Swipe left\nto jump"},
                       Case{Key::Right, {80, 0}, -90, "Swipe right\nto jump"}}) {
    SCOPED_TRACE(KeyVariables(c.key).ToString());
    const double t0 = clock_->Now();
    display_->ShowTutorialKey(KeyVariables(c.key), "hint_jump");
    EXPECT_TRUE(tutorial.ActiveSelf());
    EXPECT_EQ(text.text, c.text);
    EXPECT_FLOAT_EQ(track.GetObject().LocalRotation(), c.rotation);
    // 0.2 s is 6.4 frames, so this stops on frame 6 (0.1875 s), the last one before the hand
    // starts to move.
    RunUntilJustBefore(t0 + 0.2);
    EXPECT_EQ(hand.anchoredPosition, home) << "still for 0.2 s";
    EXPECT_FLOAT_EQ(track.color.a, 1.0f);
    // The slide takes the 0.5 s from 0.2 to 0.7 s. The first frame past it is frame 23 (0.71875
    // s), when the hand has arrived and the track has faded out.
    RunUntil(t0 + 0.7);
    EXPECT_NEAR(hand.anchoredPosition.x, home.x + c.offset.x, 1e-3);
    EXPECT_NEAR(hand.anchoredPosition.y, home.y + c.offset.y, 1e-3);
    EXPECT_FLOAT_EQ(track.color.a, 0.0f);
    RunUntilJustBefore(t0 + 1.5);
    EXPECT_NEAR(hand.anchoredPosition.x, home.x + c.offset.x, 1e-3) << "still at the target for 0.8 s";
    // The next cycle starts over from the hand's place.
    RunUntil(t0 + 1.5);
    EXPECT_EQ(hand.anchoredPosition, home);
    EXPECT_FLOAT_EQ(track.color.a, 1.0f);
    // 2.2 s is one full cycle of 1.5 s plus the 0.7 s the hand needs to arrive.
    RunUntil(t0 + 2.2);
    EXPECT_NEAR(hand.anchoredPosition.x, home.x + c.offset.x, 1e-3) << "the second cycle slides the same way";
    // Hiding must also stop the cycle, or it would go on moving the hand when the next case
    // begins.
    display_->HideTutorial();
    EXPECT_FALSE(tutorial.ActiveSelf());
    EXPECT_FALSE(display_->Tutorial().IsCycling());
  }
}

TEST_F(InLevelDisplayTest, AnotherKeyLeavesTheHandWhereItIsAndTheTextAsItWas) {
  uikit::Label& text = *display_->TutorialObject().Find("Hint/Text")->GetComponent<uikit::Label>();
  uikit::RectTransform& hand = *display_->TutorialObject().Find("Swipe/Hand")->GetComponent<uikit::RectTransform>();
  const engine::Vec2 home = hand.anchoredPosition;
  display_->ShowTutorialKey(KeyVariables(Key::Up), "hint_jump");
  // Key::None has no swipe direction. It keeps the text of the key before it but ends that key's
  // slide, which would otherwise have the hand almost at its target after the 22 frames below.
  display_->ShowTutorialKey(KeyVariables(Key::None), "hint_jump");
  EXPECT_EQ(text.text, "Swipe up\nto jump");
  Frames(FramesOf(0.7));
  EXPECT_EQ(hand.anchoredPosition, home);
}

TEST_F(InLevelDisplayTest, HoldingTheLevelHidesTheHintAndAReleaseShowsItWhileItsAreaWaits) {
  LevelSceneController& scene = MakeScene("UI_NO_BOTS.xml");
  LevelMainController& level = *scene.Level();
  engine::Object& tutorial = display_->TutorialObject();
  // The hint and the swipe are switched separately from their parent: the parent tells whether an
  // area waits, and these two whether the level lets them be seen.
  engine::Object& hint = *tutorial.Find("Hint");
  engine::Object& swipe = *tutorial.Find("Swipe");

  level.SetPauseRender(true);
  EXPECT_FALSE(tutorial.ActiveSelf()) << "no area waits: holding shows nothing";
  level.SetPauseRender(false);
  EXPECT_FALSE(tutorial.ActiveSelf());

  level.TutorialAreaActivate(KeyVariables(Key::Up), "hint_jump");
  EXPECT_TRUE(tutorial.ActiveSelf());
  EXPECT_TRUE(hint.ActiveSelf() && swipe.ActiveSelf());
  level.SetPauseRender(true);
  EXPECT_TRUE(tutorial.ActiveSelf());
  EXPECT_FALSE(hint.ActiveSelf() || swipe.ActiveSelf()) << "text and hand go together";
  level.SetPauseRender(false);
  EXPECT_TRUE(hint.ActiveSelf() && swipe.ActiveSelf());

  // Held, then reloaded: the area lets go and the next area's hint shows again.
  level.SetPauseRender(true);
  // Reloading without a release first leaves the text and the hand switched off by the hold. The
  // next area has to switch them on again itself, not just their parent.
  level.Reload();
  EXPECT_FALSE(tutorial.ActiveSelf());
  level.TutorialAreaActivate(KeyVariables(Key::Left), "hint_jump");
  EXPECT_TRUE(hint.ActiveSelf() && swipe.ActiveSelf());
  // Letting the game go on ends the hint completely: the parent is hidden and the cycle stops.
  level.TutorialUnLockGame();
  EXPECT_FALSE(tutorial.ActiveSelf());
  EXPECT_FALSE(display_->Tutorial().IsCycling());
}

// --- The hunter marker --------------------------------------------------------------------------------

class HunterMarkerTest : public InLevelDisplayTest {
 protected:
  uikit::RectTransform& Marker() const {
    return *display_->GetCanvas().GetObject().Find("Hunter Marker")->GetComponent<uikit::RectTransform>();
  }
  uikit::Image& MarkerPicture() const { return *Marker().GetObject().GetComponent<uikit::Image>(); }
  bool MarkerShown() const { return Marker().GetObject().ActiveSelf(); }

  // Moves the bot's layer so that its marker point lands at `viewport` (fractions of the screen, y down), then
  // steps once with the level held (the camera keeps still; the marker follows).
  void PutBotAt(ModelHuman& bot, engine::Vec2 viewport) {
    engine::Object& layer = *bot.ModelObject()->Layer();
    // The marker point is in the layer's own coordinates, so moving the layer moves it on screen
    // without touching the bot's position.
    const Vector3d& at = *bot.GetPositionForIcon();
    const engine::Vec2 canvas = display_->GetCanvas().Size();
    // World coordinates with the origin at the screen's centre and a view 720 units high. On a
    // 1280 by 720 canvas a viewport of (-0.4, 0.25) becomes (-0.9 * 1280, -0.25 * 720) = (-1152,
    // -180).
    const engine::Vec2 target{(viewport.x - 0.5f) * 720 * canvas.x / canvas.y, (viewport.y - 0.5f) * 720};
    // Each pass measures where the point is now and moves the layer by what is left, so later
    // passes take up the float rounding of earlier ones.
    for (int pass = 0; pass < 3; ++pass) {
      const engine::Vec2 now = layer.LocalToWorld().Apply({static_cast<float>(at.X), static_cast<float>(at.Y)});
      // The local position is in the parent's units, so the world distance is divided by the
      // parent's scale. A layer without a parent uses a scale of 1.
      const engine::Vec2 scale = layer.Parent() ? layer.Parent()->LossyScale() : engine::Vec2{1, 1};
      const engine::Vec3 local = layer.LocalPosition();
      layer.SetLocalPosition({local.x + (target.x - now.x) / scale.x, local.y + (target.y - now.y) / scale.y, local.z});
    }
    Frames(1);
  }
};

TEST_F(HunterMarkerTest, TheMarkerFollowsTheFlaggedHunterToEitherEdgeAtItsHeightAndHidesWhileItIsOnScreen) {
  LevelSceneController& scene = MakeScene("UI_MARKER.xml");
  LevelMainController& level = *scene.Level();
  BotIcon& marker = display_->Bots();
  ModelHuman& marked = *level.GetModelByName("Marked");
  ASSERT_EQ(marker.Followed(), &marked) << "the bot with the icon flag, not the first bot";

  Frames(2);
  EXPECT_TRUE(MarkerShown()) << "far to the right of the screen";
  EXPECT_EQ(marker.Side(), 1);
  EXPECT_TRUE(MarkerPicture().flipX) << "mirrored on the right";
  EXPECT_EQ(Marker().anchorMin, (engine::Vec2{1, 0.5f}));
  EXPECT_EQ(Marker().pivot, (engine::Vec2{1, 0.5f}));

  // Held before the bot is placed: a running level could move the camera or the bot and spoil the
  // chosen viewport position.
  level.SetPauseRender(true);
  struct Case {
    engine::Vec2 viewport;
    bool shown;
    int side;
    float y;  ///< the marker's anchored y when shown
  };
  const float h = display_->GetCanvas().Size().y;
  // Only the horizontal position decides whether the marker shows, so a bot straight above the
  // screen at (0.5, -0.6) has none. The height is (y - 0.5) * h, kept within half the canvas: 1.8
  // would give 1.3 * h and is clamped to 0.5 * h.
  for (const Case c : {Case{{-0.4f, 0.25f}, true, -1, -0.25f * h}, Case{{0.5f, 0.5f}, false, 0, 0},
                       Case{{-2.0f, 0.75f}, true, -1, 0.25f * h}, Case{{0.5f, -0.6f}, false, 0, 0},
                       Case{{1.3f, 1.8f}, true, 1, 0.5f * h}, Case{{1.5f, -0.2f}, true, 1, -0.5f * h}}) {
    SCOPED_TRACE(testing::Message() << "viewport " << c.viewport.x << ", " << c.viewport.y);
    PutBotAt(marked, c.viewport);
    // Checks the helper itself first: the marker's own conversion must put the bot at the viewport
    // x that was asked for.
    EXPECT_NEAR(marker.ToViewport(marked.ModelObject()->Layer()->LocalToWorld().Apply(
                                      {static_cast<float>(marked.GetPositionForIcon()->X),
                                       static_cast<float>(marked.GetPositionForIcon()->Y)}))
                    .x,
                c.viewport.x, 1e-3);
    EXPECT_EQ(MarkerShown(), c.shown);
    // A hidden marker's side and place are not part of what is tested, so those cases end here.
    if (!c.shown) continue;
    EXPECT_EQ(marker.Side(), c.side);
    EXPECT_EQ(MarkerPicture().flipX, c.side > 0);
    EXPECT_EQ(Marker().anchorMin.x, c.side > 0 ? 1.0f : 0.0f);
    EXPECT_NEAR(Marker().anchoredPosition.y, c.y, 0.5f) << "at the hunter's height, clamped to the screen";
  }

  // The last case left the bot beyond the right edge, so the enabled flag alone decides here. The
  // level is still held, and the marker reacts all the same.
  marked.SetIsEnabled(false);
  Frames(1);
  EXPECT_FALSE(MarkerShown()) << "a disabled hunter has no marker";
  marked.SetIsEnabled(true);
  Frames(1);
  EXPECT_TRUE(MarkerShown()) << "and it comes back as soon as the hunter does";
}

TEST_F(HunterMarkerTest, ALevelWithoutBotsShowsNoMarker) {
  MakeScene("UI_NO_BOTS.xml");
  EXPECT_EQ(display_->Bots().Followed(), nullptr);
  // Several frames, so that a marker appearing late would be noticed too.
  Frames(10);
  EXPECT_FALSE(MarkerShown());
}

TEST_F(HunterMarkerTest, WithTheDebugHoldNothingIsSteppedNotEvenTheMarker) {
  LevelSceneController& scene = MakeScene("UI_MARKER.xml");
  // Unlike the hold by SetPauseRender, under which the marker goes on following, this stops the
  // scene's stepping altogether. In the same level two running frames are enough to show the
  // marker, so five would reveal any step.
  scene.debugPause = true;
  Frames(5);
  EXPECT_FALSE(MarkerShown());
  EXPECT_EQ(scene.Level()->FrameCount(), 0u);
}

}  // namespace
}  // namespace freerun::ui
