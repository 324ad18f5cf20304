/*
 * Feeds events into the headless input device and polls them back, checking that it works as a
 * first-in, first-out queue.
 */
#include "engine/headless/headless_input.h"

#include <gtest/gtest.h>

#include <vector>

using namespace freerun::engine;

TEST(DevicesInput, EventsComeOutInTheOrderTheyWentIn) {
  HeadlessInput input;
  const std::vector<InputEvent> sent = {
      InputEvent::Pointer(InputEventType::PointerDown, 1, 10.0f, 20.0f),
      InputEvent::Pointer(InputEventType::PointerMove, 1, 45.0f, 21.0f),
      InputEvent::Key(InputEventType::KeyDown, KeyCode::Escape),
      InputEvent::Pointer(InputEventType::PointerUp, 1, 45.0f, 21.0f),
      InputEvent::QuitRequest(),
  };
  for (const InputEvent& e : sent) input.Push(e);
  // One PushKey stands for a whole key press and queues two events, down then up, so the five sent
  // events become seven.
  input.PushKey(KeyCode::Up);

  std::vector<InputEvent> received;
  while (auto e = input.PollEvent()) received.push_back(*e);

  std::vector<InputEvent> expected = sent;
  expected.push_back(InputEvent::Key(InputEventType::KeyDown, KeyCode::Up));
  expected.push_back(InputEvent::Key(InputEventType::KeyUp, KeyCode::Up));
  EXPECT_EQ(received, expected);
  EXPECT_EQ(input.PendingCount(), 0u);
  // Polling an empty queue gives no value, which is also what ends the loop above.
  EXPECT_FALSE(input.PollEvent());
}
