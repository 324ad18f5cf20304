/*
 * Hands out pooled pose frames by moving a count, not by allocating: appending raises the count
 * and overwrites the slot it reaches, and a reset only zeroes the count and the active index, so
 * old points stay until overwritten. Growing the pool may move the frame objects, so don't hold a
 * frame pointer across an append.
 */
#include "character/animation/key_frames.h"

#include <algorithm>

#include "character/animation/provider.h"
#include "engine/log.h"

namespace freerun {

KeyFrames::KeyFrames() { ResizeData(2, kDefaultPoints); }

void KeyFrames::ResizeData(int count, int size) {
  for (int i = 0; i < count; ++i) _Data.emplace_back(static_cast<std::size_t>(std::max(size, 0)));
}

void KeyFrames::Reset() {
  _Size = 0;
  _ActiveFrame = 0;
}

KeyFrames::Frame* KeyFrames::GetFrame(int index) {
  if (index < 0 || index >= _Size || index >= PoolLength()) return nullptr;
  return &_Data[static_cast<std::size_t>(index)];
}

KeyFrames::Frame* KeyFrames::GetActiveFrame(int shift) {
  const int index = _ActiveFrame + shift;
  if (index < 0 || index >= PoolLength()) return nullptr;
  return &_Data[static_cast<std::size_t>(index)];
}

void KeyFrames::ResizeIfNeed(int size) {
  for (Frame& frame : _Data) frame.resize(static_cast<std::size_t>(std::max(size, 0)));
}

void KeyFrames::SetFrames(int from, int to, const Provider& frames) {
  if (from < 0 || from >= frames.Length()) return;
  ResizeIfNeed(static_cast<int>(frames[from].size()));
  // Clamps the end to the set: from 3 to 9 in a set of 6 frames appends frames 3, 4 and 5.
  const int last = std::min(to, frames.Length() - 1);
  for (int i = from; i <= last; ++i) SetFrame(frames[i]);
}

void KeyFrames::SetFrame(const std::vector<Vector3f>& points) {
  // Counted before the point check, so a mismatched frame still takes its slot.
  ++_Size;
  if (PoolLength() < _Size) ResizeData(1, static_cast<int>(points.size()));
  Frame& frame = _Data[static_cast<std::size_t>(_Size - 1)];
  if (frame.size() != points.size()) {
    engine::Log::Error("Input and data size don't match");
    return;
  }
  for (std::size_t i = 0; i < points.size(); ++i) frame[i].Set(points[i].X, points[i].Y, points[i].Z);
}

}  // namespace freerun
