/*
 * Sets the range of poses to draw, growing the pool when needed, and shifts the undrawn ones,
 * staying within both _Size and the pool.
 */
#include "character/animation/buffer_frames.h"

namespace freerun {

void BufferFrames::InitBuffer(int frames) {
  _Size = frames;
  _ActiveFrame = 0;
  if (PoolLength() < frames) ResizeData(frames - PoolLength(), kDefaultPoints);
}

void BufferFrames::VelocityBuffer(const Vector3d& p) {
  for (int f = _ActiveFrame; f < _Size && f < PoolLength(); ++f) {
    for (Vector3d& point : _Data[static_cast<std::size_t>(f)]) point.Add(p);
  }
}

}  // namespace freerun
