/*
 * Keeps alerts in a queue and deals with the front one. Show appends, Process removes the front
 * when a fitting event arrives and calls its callback, and Draw paints whatever is then at the
 * front. Process and Draw share nothing but the queue.
 */
#include "app/window_alert.h"

#include <algorithm>
#include <utility>

#include "engine/devices/renderer.h"

namespace freerun {

namespace {

// Over every other draw of the frame, the interface's included.
constexpr int kSortOrder = (1 << 30) + 10;
constexpr float kPanelWidth = 760;
constexpr float kMargin = 36;

// Presses count and releases do not, so letting go of a key held before the alert opened leaves it
// open.
bool Answers(const engine::InputEvent& event) {
  if (event.type == engine::InputEventType::PointerDown) return true;
  if (event.type != engine::InputEventType::KeyDown) return false;
  return event.key == engine::KeyCode::Enter || event.key == engine::KeyCode::Space ||
         event.key == engine::KeyCode::Escape || event.key == engine::KeyCode::Back;
}

}  // namespace

void WindowAlert::Show(engine::AlertRequest request, engine::AlertCallback onAnswer) {
  alerts_.push_back({std::move(request), std::move(onAnswer)});
}

void WindowAlert::Process(std::span<const engine::InputEvent> events) {
  if (alerts_.empty() || std::none_of(events.begin(), events.end(), Answers)) return;
  // Taken off the queue before its callback runs, so a callback that calls Show or IsOpen finds
  // the queue without it. One call answers one alert however many events match; the next waits for
  // a later call.
  const Open answered = std::move(alerts_.front());
  alerts_.pop_front();
  if (answered.onAnswer) answered.onAnswer(engine::AlertAnswer::FirstButton);
}

void WindowAlert::Draw(engine::Renderer& renderer) const {
  if (alerts_.empty()) return;
  const engine::AlertRequest& request = alerts_.front().request;
  const engine::ViewportSize size = renderer.Viewport();
  renderer.SetView(engine::ViewTransform::Pixels(size));
  const float width = static_cast<float>(size.width);
  const float height = static_cast<float>(size.height);
  renderer.FillRect({{0, 0}, {width, height}, {0, 0, 0, 0.6f}, kSortOrder});
  const float left = (width - kPanelWidth) / 2;
  // The panel is 300 pixels high and centred: at 1280 by 720 its left is 260, its top 210, and the
  // button starts at 426.
  const float top = height / 2 - 150;
  renderer.FillRect({{left, top}, {left + kPanelWidth, top + 300}, {0.1f, 0.08f, 0.16f, 1}, kSortOrder + 1});
  const float textWidth = kPanelWidth - 2 * kMargin;
  auto text = [&](const std::string& line, float size, float y, engine::Rgba color) {
    engine::TextDraw draw;
    draw.text = line;
    draw.size = size;
    draw.color = color;
    draw.position = {width / 2, y};
    draw.align = engine::TextAlign::Center;
    draw.wrapWidth = textWidth;
    draw.sortOrder = kSortOrder + 2;
    renderer.DrawText(std::move(draw));
  };
  text(request.title, 34, top + kMargin, {1, 0.93f, 0.8f, 1});
  text(request.message, 24, top + kMargin + 60, {1, 1, 1, 1});
  const float buttonTop = top + 300 - kMargin - 48;
  renderer.FillRect({{width / 2 - 90, buttonTop}, {width / 2 + 90, buttonTop + 48}, {0.9f, 0.55f, 0.2f, 1},
                     kSortOrder + 1});
  text(request.firstButton, 26, buttonTop + 9, {0.1f, 0.08f, 0.16f, 1});
}

}  // namespace freerun
