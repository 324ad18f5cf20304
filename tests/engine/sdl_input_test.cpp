/*
 * Feeds hand-made SDL events to SdlInput and compares the engine events that come out. Handle()
 * translates an event and queues the results, and its return value tells whether the event was
 * taken; Drain() then empties the queue in order. Mouse, fingers and arrow keys all end up as
 * pointer events, kept apart by pointer id. No window or real device is needed, as the small
 * builders fill in the fields of each SDL_Event by hand.
 */
#include "engine/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <vector>

namespace freerun::engine {
namespace {

// Polls until the queue is empty, so a test compares everything its input produced, and an
// unexpected extra event fails it.
std::vector<InputEvent> Drain(SdlInput& input) {
  std::vector<InputEvent> events;
  while (auto e = input.PollEvent()) events.push_back(*e);
  return events;
}

// The which field names the source device; SDL_TOUCH_MOUSEID there marks a mouse event that SDL
// made from a touch.
SDL_Event Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The state field is a mask of the buttons held during the motion, with 0 for plain hovering.
SDL_Event Motion(Uint32 state, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.state = state;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not as pixels. The default device
// differs from SDL_MOUSE_TOUCHID, so the finger counts as real.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A nonzero repeat marks a key-down sent again because the key is held.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

InputEvent Pointer(InputEventType type, int id, float x, float y) { return InputEvent::Pointer(type, id, x, y); }

TEST(SdlInput, LeftMouseDragIsTouchZero) {
  SdlInput input;
  // True means the event was taken, even though it queues nothing.
  EXPECT_TRUE(input.Handle(Motion(0, 5, 5)));  // hovering: no touch
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20));
  input.Handle(Motion(SDL_BUTTON_LMASK, 15, 60));
  input.Handle(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 15, 61));
  input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 1));  // other buttons make nothing
  input.Handle(Motion(SDL_BUTTON_RMASK, 2, 2));
  EXPECT_EQ(Drain(input), (std::vector<InputEvent>{
                              Pointer(InputEventType::PointerDown, 0, 10, 20),
                              Pointer(InputEventType::PointerMove, 0, 15, 60),
                              Pointer(InputEventType::PointerUp, 0, 15, 61),
                          }));
}

TEST(SdlInput, FingersBecomeTouchesInWindowPixels) {
  SdlInput input;
  // Needed before any finger event, since the fractions are scaled by this size: 0.5 of 800 is 400
  // and 0.25 of 600 is 150.
  input.SetWindowSize(800, 600);
  input.Handle(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.25f));
  input.Handle(Finger(SDL_FINGERMOTION, 0, 0.5f, 0.5f));
  SDL_Event resize{};
  resize.type = SDL_WINDOWEVENT;
  resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resize.window.data1 = 400;
  resize.window.data2 = 300;
  // Handle returns false yet still notes the new size: the finger lifts at the same fractions, 0.5
  // and 0.5, but now at (200,150) in place of (400,300).
  EXPECT_FALSE(input.Handle(resize)) << "window events are left to the window's owner";
  input.Handle(Finger(SDL_FINGERUP, 0, 0.5f, 0.5f));
  const int id = SdlInput::FingerPointerId(0);
  EXPECT_EQ(Drain(input), (std::vector<InputEvent>{
                              Pointer(InputEventType::PointerDown, id, 400, 150),
                              Pointer(InputEventType::PointerMove, id, 400, 300),
                              Pointer(InputEventType::PointerUp, id, 200, 150),
                          }));
}

TEST(SdlInput, FingerIdsNeverClashWithTheMouseOrTheArrowSwipes) {
  // SDL finger ids are 64-bit and may be negative or too large for an int, so the mapping is tried
  // at such extremes as well as at small ids.
  for (SDL_FingerID finger : {SDL_FingerID{0}, SDL_FingerID{1}, SDL_FingerID{-1}, SDL_FingerID{0x7FFFFFFFFFFFLL},
                              SDL_FingerID{0x40000000}}) {
    const int id = SdlInput::FingerPointerId(finger);
    EXPECT_GE(id, 1) << finger;
    EXPECT_NE(id, SdlInput::kMousePointerId);
    EXPECT_NE(id, SdlInput::kArrowSwipePointerId);
  }
  EXPECT_NE(SdlInput::FingerPointerId(0), SdlInput::FingerPointerId(1));
}

TEST(SdlInput, EventsSdlMadeUpFromTheOtherDeviceAreDropped) {
  SdlInput input;
  input.SetWindowSize(800, 600);
  // Taken but dropped. SDL can report one touch as a finger and a mouse event, and passing both on
  // would give two pointers for one gesture.
  EXPECT_TRUE(input.Handle(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID)));
  input.Handle(Motion(SDL_BUTTON_LMASK, 10, 50, SDL_TOUCH_MOUSEID));
  input.Handle(Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
  EXPECT_TRUE(Drain(input).empty());
}

TEST(SdlInput, ArrowPressIsASwipeOnTheReservedPointer) {
  const struct {
    SDL_Keycode sym;
    float dx, dy;  // window pixels, y down
  } cases[] = {{SDLK_UP, 0, -40}, {SDLK_DOWN, 0, 40}, {SDLK_LEFT, -40, 0}, {SDLK_RIGHT, 40, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    // A fresh input per key, so no pointer or queued event carries over between directions.
    SdlInput input;
    input.Handle(Key(SDL_KEYDOWN, c.sym));
    input.Handle(Key(SDL_KEYDOWN, c.sym, 1));  // a held key's repeat
    input.Handle(Key(SDL_KEYUP, c.sym));
    const float x = SdlInput::kArrowSwipeOriginX, y = SdlInput::kArrowSwipeOriginY;
    const int id = SdlInput::kArrowSwipePointerId;
    // The press and release make one full swipe and the repeat adds nothing. For the up key the
    // pointer goes down at (x, y), moves to (x, y - 40) and lifts there.
    EXPECT_EQ(Drain(input), (std::vector<InputEvent>{
                                Pointer(InputEventType::PointerDown, id, x, y),
                                Pointer(InputEventType::PointerMove, id, x + c.dx, y + c.dy),
                                Pointer(InputEventType::PointerUp, id, x + c.dx, y + c.dy),
                            }));
  }
  // A right or down swipe ends one length past the origin. Asking for twice that to be negative
  // keeps its whole path at negative coordinates, with a length to spare.
  EXPECT_LT(SdlInput::kArrowSwipeOriginX + 2 * SdlInput::kArrowSwipeLength, 0) << "stays off the window";
  EXPECT_LT(SdlInput::kArrowSwipeOriginY + 2 * SdlInput::kArrowSwipeLength, 0);
}

TEST(SdlInput, CommandKeysAndQuit) {
  SdlInput input;
  input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  // The repeat is swallowed, so holding Escape gives a single KeyDown.
  input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE, 1));
  input.Handle(Key(SDL_KEYUP, SDLK_ESCAPE));
  input.Handle(Key(SDL_KEYDOWN, SDLK_AC_BACK));
  input.Handle(Key(SDL_KEYDOWN, SDLK_RETURN));
  // Return and the keypad's Enter share one key code, hence two equal KeyDown events in the
  // expected list.
  input.Handle(Key(SDL_KEYDOWN, SDLK_KP_ENTER));
  input.Handle(Key(SDL_KEYDOWN, SDLK_SPACE));
  input.Handle(Key(SDL_KEYDOWN, SDLK_a));  // unused keys make nothing
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Quit goes through the same queue, so it comes out after the keys pressed before it.
  EXPECT_TRUE(input.Handle(quit));
  EXPECT_EQ(Drain(input), (std::vector<InputEvent>{
                              InputEvent::Key(InputEventType::KeyDown, KeyCode::Escape),
                              InputEvent::Key(InputEventType::KeyUp, KeyCode::Escape),
                              InputEvent::Key(InputEventType::KeyDown, KeyCode::Back),
                              InputEvent::Key(InputEventType::KeyDown, KeyCode::Enter),
                              InputEvent::Key(InputEventType::KeyDown, KeyCode::Enter),
                              InputEvent::Key(InputEventType::KeyDown, KeyCode::Space),
                              InputEvent::QuitRequest(),
                          }));
}

}  // namespace
}  // namespace freerun::engine
