/*
 * Turns a frame's pointer events into slides. Moves wait per finger and are applied just before
 * that finger's next down or up, or else at the end of the frame. Each applied point is measured
 * from the start remembered in touches_, and only one past the threshold raises OnSlide.
 */
#include "character/input/touch_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "character/input/enable_all.h"

namespace freerun {

using engine::InputEvent;
using engine::InputEventType;
using engine::Vec2;

void TouchController::Update() {
  if (frame_) HandleTouchControl(frame_->Events());
}

void TouchController::HandleTouchControl(std::span<const InputEvent> events) {
  std::vector<std::pair<int, Vec2>> pendingMoves;  // latest move per finger, in order of first move
  auto applyMove = [&](int id) {
    auto it = std::find_if(pendingMoves.begin(), pendingMoves.end(), [id](const auto& m) { return m.first == id; });
    if (it == pendingMoves.end()) return;
    const Vec2 point = it->second;
    // Erased before it is applied, so the loop at the end of the frame cannot apply the same move
    // again.
    pendingMoves.erase(it);
    Moved(id, point);
  };

  for (const InputEvent& event : events) {
    const Vec2 point{event.x, screenHeight_ - event.y};
    switch (event.type) {
      case InputEventType::PointerDown:
        // A waiting move belongs to the slide before this down. Applied after Began, it would be
        // measured from the new start.
        applyMove(event.pointerId);
        Began(event.pointerId, point);
        break;
      case InputEventType::PointerMove: {
        auto it = std::find_if(pendingMoves.begin(), pendingMoves.end(),
                               [&](const auto& m) { return m.first == event.pointerId; });
        if (it == pendingMoves.end()) {
          pendingMoves.emplace_back(event.pointerId, point);
        } else {
          it->second = point;
        }
        break;
      }
      case InputEventType::PointerUp:
        // The move may shift the start, and the up is then measured from there: from x 0, a move
        // to 100 and an up at 110 give one slide, since the last 10 pixels are within the
        // threshold.
        applyMove(event.pointerId);
        Ended(event.pointerId, point);
        break;
      default:
        break;
    }
  }
  for (const auto& [id, point] : pendingMoves) Moved(id, point);
}

const Vec2* TouchController::SlideStart(int id, Vec2 point) const {
  auto it = touches_.find(id);
  if (it == touches_.end()) return nullptr;
  const float distance = std::hypot(point.x - it->second.x, point.y - it->second.y);
  return distance > kMinimumDistance ? &it->second : nullptr;
}

void TouchController::Moved(int id, Vec2 point) {
  const Vec2* start = SlideStart(id, point);
  if (!start) return;
  // Copied because start points into the map entry that the next line overwrites.
  const Vec2 from = *start;
  touches_[id] = point;
  OnSlide.Raise(id, from, point);
}

void TouchController::Ended(int id, Vec2 point) {
  const Vec2* start = SlideStart(id, point);
  if (!start) return;
  // Copied because the erase destroys the entry that start points to.
  const Vec2 from = *start;
  touches_.erase(id);
  OnSlide.Raise(id, from, point);
}

Direction TouchController::GetDirection(Vec2 from, Vec2 to) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float ax = std::abs(dx);
  const float ay = std::abs(dy);
  if (dy > 0 && ax < ay) return Direction::Up;
  if (dx < 0 && ax > ay) return Direction::Left;
  if (dx > 0 && ax > ay) return Direction::Right;
  if (dy < 0 && ax < ay) return Direction::Bottom;
  return Direction::None;
}

void TouchController::SetEnabledAll(bool enabled) { SetEnabledOfAll<TouchController>(enabled); }

}  // namespace freerun
