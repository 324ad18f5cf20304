/*
 * Feeds hand-made input events to the touch and keyboard watchers and checks the slides,
 * directions and key events they report. Window y grows downward while slides are reported with y
 * growing upward, so most expected values come from flipping y against the 600-pixel height. A
 * finger's start point is kept between calls, so the grouping of events into frames is part of
 * what each test checks. The last fixture runs the same watchers as scene components, where the
 * engine's event hook has to fill the shared frame list before their updates read it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "character/input/direction.h"
#include "character/input/input_frame.h"
#include "character/input/keyboard_controller.h"
#include "character/input/touch_controller.h"
#include "engine/engine.h"
#include "engine/headless/headless_input.h"

namespace freerun {
namespace {

using engine::InputEvent;
using engine::InputEventType;
using engine::KeyCode;
using engine::Vec2;

// One reported slide in screen coordinates. The defaulted comparison lets whole vectors of slides
// be checked at once, with exact float equality.
struct Slide {
  int finger;
  Vec2 from;
  Vec2 to;
  friend bool operator==(const Slide&, const Slide&) = default;
};

// Coordinates are window pixels with y counted from the top, so a smaller y is higher on the
// screen.
InputEvent Down(int finger, float x, float y) { return InputEvent::Pointer(InputEventType::PointerDown, finger, x, y); }
InputEvent Move(int finger, float x, float y) { return InputEvent::Pointer(InputEventType::PointerMove, finger, x, y); }
InputEvent Up(int finger, float x, float y) { return InputEvent::Pointer(InputEventType::PointerUp, finger, x, y); }

// A touch watcher on a 600-pixel-high screen, fed one frame of window-pixel events at a time.
class InputTouch : public ::testing::Test {
 protected:
  InputTouch() {
    touch.SetScreenHeight(kHeight);
    touch.OnSlide.Add([this](int finger, Vec2 from, Vec2 to) { slides.push_back({finger, from, to}); });
  }
  // One call stands for one frame. Splitting the same events over more calls can change the
  // result, because moves within a call are merged.
  void Frame(std::vector<InputEvent> events) { touch.HandleTouchControl(events); }
  // Slide lengths along screen y (positive: up the screen).
  std::vector<float> RiseOfSlides() const {
    std::vector<float> rises;
    for (const Slide& s : slides) rises.push_back(s.to.y - s.from.y);
    return rises;
  }

  static constexpr float kHeight = 600;
  TouchController touch;
  std::vector<Slide> slides;
};

// With y flipped, 600 - 500 = 100 and 600 - 405 = 195. The move already reports the slide and
// restarts the finger there, so the release at the same point is zero pixels long and adds
// nothing.
TEST_F(InputTouch, FastSwipeInOneFrameIsOneSlideInScreenCoordinates) {
  Frame({Down(3, 100, 500)});
  Frame({Move(3, 100, 405)});  // 95 pixels up the window
  Frame({Up(3, 100, 405)});
  ASSERT_EQ(slides, (std::vector<Slide>{{3, {100, 100}, {100, 195}}}));
  EXPECT_EQ(TouchController::GetDirection(slides[0].from, slides[0].to), Direction::Up);
}

// The moves are 32, 32 and 31 pixels apart, so handling them one by one would give three slides.
// Only the last position of the frame is measured, giving 500 - 405 = 95.
TEST_F(InputTouch, SeveralMotionEventsInOneFrameCountAsTheFramesLatestMove) {
  Frame({Down(1, 100, 500), Move(1, 100, 468), Move(1, 100, 436), Move(1, 100, 405)});
  Frame({Up(1, 100, 405)});
  EXPECT_EQ(RiseOfSlides(), std::vector<float>{95});
}

// Each slide makes its end the next start, so slides fire at pixels 31, 62 and 93. The release at
// 95 is only 2 pixels past the last start, which is too short for a slide and also keeps the
// finger tracked.
TEST_F(InputTouch, SlowDragGivesASlideEveryThirtyOnePixelsAndNoneOnRelease) {
  Frame({Down(0, 100, 500)});
  for (int px = 1; px <= 95; ++px) Frame({Move(0, 100, 500.0f - static_cast<float>(px))});
  ASSERT_EQ(RiseOfSlides(), (std::vector<float>{31, 31, 31}));
  EXPECT_EQ(slides[2].to.y, 100 + 93);
  Frame({Up(0, 100, 405)});
  EXPECT_EQ(slides.size(), 3u);
  EXPECT_TRUE(touch.IsTracking(0)) << "a finger ending within the threshold stays remembered";
}

// Length is Euclidean: 21 and 22 give the root of 925, about 30.4, which slides, while 18 and 24
// give exactly 30, which does not. The release cases have no move before them, so the release
// itself is measured from the touch-down point.
TEST_F(InputTouch, ThresholdIsStrictlyMoreThanThirtyPixelsOfStraightDistance) {
  const struct {
    const char* name;
    float dx, dy;
    bool slide;
  } cases[] = {
      {"exactly 30", 0, 30, false}, {"30.5", 0, 30.5f, true}, {"29 sideways", 29, 0, false},
      {"diagonal 21,22 is 30.4", 21, 22, true}, {"diagonal 18,24 is 30", 18, 24, false},
  };
  for (bool onRelease : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (onRelease ? " on release" : " on move"));
      slides.clear();
      // The same finger may still be remembered from the case before; going down again replaces
      // its start, so cases do not affect each other.
      Frame({Down(2, 200, 300)});
      Frame({onRelease ? Up(2, 200 + c.dx, 300 - c.dy) : Move(2, 200 + c.dx, 300 - c.dy)});
      EXPECT_EQ(slides.size(), c.slide ? 1u : 0u);
      // A release that slides forgets the finger; a short one leaves it remembered.
      if (onRelease) {
        EXPECT_EQ(touch.IsTracking(2), !c.slide);
      }
    }
  }
}

TEST_F(InputTouch, FingerDownAgainRestartsItsSlide) {
  Frame({Down(0, 100, 500)});
  Frame({Up(0, 100, 480)});  // within the threshold: still remembered
  Frame({Down(0, 300, 300)});
  Frame({Move(0, 300, 280)});  // 20 from the new start, 220 from the old one
  EXPECT_TRUE(slides.empty());
  // This is 35 across and 20 up from the new start, about 40 pixels, so it slides. The start's y
  // of 300 is half the height and reads the same in both coordinate systems.
  Frame({Move(0, 335, 280)});
  ASSERT_EQ(slides.size(), 1u);
  EXPECT_EQ(slides[0].from, (Vec2{300, 300}));
}

TEST_F(InputTouch, FingersAreTrackedApartAndStrayEventsIgnored) {
  Frame({Move(9, 0, 0), Up(9, 500, 500)});  // never went down
  Frame({Down(1, 100, 300), Down(2, 400, 300), InputEvent::Key(InputEventType::KeyDown, KeyCode::Escape)});
  // Finger 1 travels 40 and slides. Finger 2 travels 10, which must leave its start at 400: the
  // release at 440 is then 40 away and slides, whereas from 410 it would be exactly 30 and would
  // not.
  Frame({Move(1, 60, 300), Move(2, 410, 300)});
  Frame({Up(2, 440, 300)});
  ASSERT_EQ(slides.size(), 2u);
  EXPECT_EQ(slides[0].finger, 1);
  EXPECT_EQ(TouchController::GetDirection(slides[0].from, slides[0].to), Direction::Left);
  EXPECT_EQ(slides[1].finger, 2);
  EXPECT_EQ(TouchController::GetDirection(slides[1].from, slides[1].to), Direction::Right);
}

TEST_F(InputTouch, DraggingDownTheWindowIsBottom) {
  Frame({Down(0, 100, 100)});
  Frame({Up(0, 100, 160)});
  ASSERT_EQ(slides.size(), 1u);
  EXPECT_EQ(TouchController::GetDirection(slides[0].from, slides[0].to), Direction::Bottom);
}

// The larger absolute difference picks the axis and its sign the direction. A lead of one is
// enough, as with 40 and -41, while equal sizes, including zero, give None.
TEST(InputDirection, DominantAxisDecidesAndDiagonalsGiveNone) {
  const struct {
    float dx, dy;
    Direction direction;
  } cases[] = {
      {0, 95, Direction::Up},      {10, 50, Direction::Up},         {-10, -50, Direction::Bottom},
      {40, -41, Direction::Bottom}, {-50, 10, Direction::Left},     {50, -10, Direction::Right},
      {40, 40, Direction::None},   {-40, 40, Direction::None},      {-40, -40, Direction::None},
      {0, 0, Direction::None},     {31, 0, Direction::Right},       {0, -31, Direction::Bottom},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dx " << c.dx << " dy " << c.dy);
    const Vec2 from{200, 300};
    EXPECT_EQ(TouchController::GetDirection(from, {from.x + c.dx, from.y + c.dy}), c.direction);
  }
}

TEST(InputDirection, EachDirectionToItsKey) {
  EXPECT_EQ(KeyOfDirection(Direction::Up), Key::Up);
  EXPECT_EQ(KeyOfDirection(Direction::Bottom), Key::Down);
  EXPECT_EQ(KeyOfDirection(Direction::Left), Key::Left);
  EXPECT_EQ(KeyOfDirection(Direction::Right), Key::Right);
  EXPECT_EQ(KeyOfDirection(Direction::None), std::nullopt);
}

// Space goes down and up within one frame, so both events are raised although it is no longer held
// afterwards. Escape stays held into the next call, and the pointer event between them is passed
// over.
TEST(InputKeyboard, RaisesDownAndUpAndTracksHeldKeys) {
  KeyboardController keyboard;
  std::vector<std::pair<char, KeyCode>> raised;
  keyboard.OnKeyDown.Add([&](KeyCode k) { raised.emplace_back('d', k); });
  const auto upId = keyboard.OnKeyUp.Add([&](KeyCode k) { raised.emplace_back('u', k); });

  const std::vector<InputEvent> frame = {
      InputEvent::Key(InputEventType::KeyDown, KeyCode::Escape),
      Down(0, 1, 1),
      InputEvent::Key(InputEventType::KeyDown, KeyCode::Space),
      InputEvent::Key(InputEventType::KeyUp, KeyCode::Space),
  };
  keyboard.HandleKeyboard(frame);
  EXPECT_EQ(raised, (std::vector<std::pair<char, KeyCode>>{
                        {'d', KeyCode::Escape}, {'d', KeyCode::Space}, {'u', KeyCode::Space}}));
  EXPECT_TRUE(keyboard[KeyCode::Escape]);
  EXPECT_FALSE(keyboard[KeyCode::Space]);

  EXPECT_TRUE(keyboard.OnKeyUp.Remove(upId));
  EXPECT_FALSE(keyboard.OnKeyUp.Remove(upId));
  raised.clear();
  const std::vector<InputEvent> release = {InputEvent::Key(InputEventType::KeyUp, KeyCode::Escape)};
  keyboard.HandleKeyboard(release);
  EXPECT_TRUE(raised.empty());
  // The held state is cleared even though no key-up handler is left to be called.
  EXPECT_FALSE(keyboard[KeyCode::Escape]);
}

TEST(InputSignalTest, HandlerRemovedDuringARaiseIsNotCalled) {
  InputSignal<int> signal;
  std::vector<int> calls;
  // Declared before the first handler because that handler captures it by reference; it receives
  // its real id below, before the raise.
  InputSignal<int>::Id second = 0;
  signal.Add([&](int v) {
    calls.push_back(v);
    signal.Remove(second);
    signal.Add([&](int w) { calls.push_back(100 + w); });
  });
  second = signal.Add([&](int v) { calls.push_back(-v); });
  signal.Raise(1);
  EXPECT_EQ(calls, std::vector<int>{1}) << "removed handler skipped, added one waits for the next raise";
}

// The watchers as scene components: the frame loop's event hook drains the device into the frame's
// list, and each watcher's Update reads it.
class InputWatchersInEngine : public ::testing::Test {
 protected:
  InputWatchersInEngine() {
    auto manual = std::make_unique<engine::ManualClock>();
    // The raw pointer is taken before ownership moves to the engine, so the tests can still
    // advance the time.
    clock = manual.get();
    eng = std::make_unique<engine::Engine>(std::move(manual));
    // Draining in the event hook puts the device's events into the list both watchers were given,
    // so they read the same frame.
    eng->Hooks().onEvents = [this] { frame.Drain(device); };
    engine::Object& scene = eng->CreateObject("Level");
    touch = &scene.AddComponent<TouchController>(&frame);
    keyboard = &scene.AddComponent<KeyboardController>(&frame);
    touch->OnSlide.Add([this](int, Vec2 from, Vec2 to) { directions.push_back(TouchController::GetDirection(from, to)); });
    keyboard->OnKeyDown.Add([this](KeyCode k) { keys.push_back(k); });
  }
  void RunFrame() {
    clock->Advance(1.0 / 60.0);
    eng->RunFrame();
  }

  engine::ManualClock* clock = nullptr;
  std::unique_ptr<engine::Engine> eng;
  engine::HeadlessInput device;
  InputFrame frame;
  TouchController* touch = nullptr;
  KeyboardController* keyboard = nullptr;
  std::vector<Direction> directions;
  std::vector<KeyCode> keys;
};

TEST_F(InputWatchersInEngine, EachFrameTheWatchersSeeTheDevicesEventsOnce) {
  device.Push(Down(0, 100, 100));
  device.PushKey(KeyCode::Escape);
  RunFrame();
  device.Push(Move(0, 160, 100));
  RunFrame();
  RunFrame();  // an empty frame repeats nothing
  EXPECT_EQ(directions, std::vector<Direction>{Direction::Right});
  EXPECT_EQ(keys, std::vector<KeyCode>{KeyCode::Escape});
}

TEST_F(InputWatchersInEngine, DisabledWatchersReportNothing) {
  TouchController::SetEnabledAll(false);
  KeyboardController::SetEnabledAll(false);
  EXPECT_FALSE(touch->Enabled());
  EXPECT_FALSE(keyboard->Enabled());
  device.Push(Down(0, 100, 100));
  device.Push(Up(0, 100, 200));
  device.Push(InputEvent::Key(InputEventType::KeyDown, KeyCode::Space));
  RunFrame();
  EXPECT_TRUE(directions.empty());
  EXPECT_TRUE(keys.empty());

  // The single Bottom expected below also shows that the slide made while disabled is not reported
  // late. The switch is static, so turning it back on restores it for other watchers too.
  TouchController::SetEnabledAll(true);
  KeyboardController::SetEnabledAll(true);
  device.Push(Down(0, 100, 100));
  device.Push(Up(0, 100, 200));
  RunFrame();
  EXPECT_EQ(directions, std::vector<Direction>{Direction::Bottom});
}

}  // namespace
}  // namespace freerun
