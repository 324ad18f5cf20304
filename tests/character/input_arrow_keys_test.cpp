// The desktop's arrow keys go through the SDL adapter as swipes and must come out of the swipe
// detector as the same game keys a finger swipe gives, and only once.

#include <gtest/gtest.h>

#include <vector>

#include "character/input/direction.h"
#include "character/input/input_frame.h"
#include "character/input/keyboard_controller.h"
#include "character/input/touch_controller.h"
#include "engine/sdl/sdl_input.h"

namespace freerun {
namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

// Presses and releases `sym` on the adapter, runs one frame of the watchers and returns the game keys
// the level would get from slides and from key-down events.
std::vector<Key> GameKeysOfOneFrame(engine::SdlInput& sdl, const std::vector<SDL_Event>& sdlEvents) {
  for (const SDL_Event& e : sdlEvents) sdl.Handle(e);
  InputFrame frame;
  frame.Drain(sdl);

  std::vector<Key> keys;
  TouchController touch;
  touch.SetScreenHeight(600);
  touch.OnSlide.Add([&](int, engine::Vec2 from, engine::Vec2 to) {
    if (auto key = KeyOfDirection(TouchController::GetDirection(from, to))) keys.push_back(*key);
  });
  KeyboardController keyboard;
  keyboard.OnKeyDown.Add([&](engine::KeyCode code) {
    // The level's own arrow mapping: it must never fire, or the key would come twice.
    if (code == engine::KeyCode::Up || code == engine::KeyCode::Down || code == engine::KeyCode::Left ||
        code == engine::KeyCode::Right) {
      keys.push_back(Key::None);
    }
  });
  touch.HandleTouchControl(frame.Events());
  keyboard.HandleKeyboard(frame.Events());
  return keys;
}

TEST(InputArrowKeys, EachArrowGivesItsGameKeyOnceThroughTheSwipeDetector) {
  const struct {
    SDL_Keycode sym;
    Key key;
  } cases[] = {{SDLK_UP, Key::Up}, {SDLK_DOWN, Key::Down}, {SDLK_LEFT, Key::Left}, {SDLK_RIGHT, Key::Right}};
  engine::SdlInput sdl;
  sdl.SetWindowSize(800, 600);
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    EXPECT_EQ(GameKeysOfOneFrame(sdl, {KeyEvent(SDL_KEYDOWN, c.sym), KeyEvent(SDL_KEYUP, c.sym)}),
              std::vector<Key>{c.key});
  }
}

TEST(InputArrowKeys, HeldArrowRepeatsGiveNoMoreKeys) {
  engine::SdlInput sdl;
  EXPECT_EQ(GameKeysOfOneFrame(sdl, {KeyEvent(SDL_KEYDOWN, SDLK_UP), KeyEvent(SDL_KEYDOWN, SDLK_UP, 1),
                                     KeyEvent(SDL_KEYDOWN, SDLK_UP, 1)}),
            std::vector<Key>{Key::Up});
}

TEST(InputArrowKeys, ArrowSwipeDoesNotDisturbAFingerOrTheMouseMidSlide) {
  engine::SdlInput sdl;
  sdl.SetWindowSize(800, 600);
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 400;
  press.button.y = 300;
  SDL_Event drag{};
  drag.type = SDL_MOUSEMOTION;
  drag.motion.state = SDL_BUTTON_LMASK;
  drag.motion.x = 400;
  drag.motion.y = 380;  // 80 pixels down the window
  EXPECT_EQ(GameKeysOfOneFrame(sdl, {press, KeyEvent(SDL_KEYDOWN, SDLK_LEFT), drag}),
            (std::vector<Key>{Key::Left, Key::Down}));
}

}  // namespace
}  // namespace freerun
