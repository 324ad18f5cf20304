#pragma once
// The in-between poses of the current segment still to be drawn: frames ActiveFrame to Size - 1.

#include "character/animation/key_frames.h"

namespace freerun {

class BufferFrames : public KeyFrames {
 public:
  bool IsBufferEmpty() const { return _Size == _ActiveFrame; }
  // Empties the buffer; the pool keeps its frames.
  void Reset() override { _Size = _ActiveFrame; }
  // `frames` poses to draw from the first; the pool grows with default-sized frames when too small.
  void InitBuffer(int frames);
  // Adds `p` to every point still to be drawn.
  void VelocityBuffer(const Vector3d& p);
};

}  // namespace freerun
