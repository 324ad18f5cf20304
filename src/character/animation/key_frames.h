#pragma once
// A pool of pose frames for the animation player. Frames and their points are reused: the pool only grows,
// and every new move or segment overwrites the pooled points in place.

#include <vector>

#include "foundation/geometry/vector3d.h"
#include "foundation/geometry/vector3f.h"

namespace freerun {

class Provider;

class KeyFrames {
 public:
  using Frame = std::vector<Vector3d>;

  // Point count of the main human skeleton; the size of the frames a new pool starts with.
  static constexpr int kDefaultPoints = 46;

  // Two frames of kDefaultPoints points.
  KeyFrames();
  virtual ~KeyFrames() = default;

  // Appends `count` frames of `size` points at (0, 0, 0).
  void ResizeData(int count, int size);

  int Size() const { return _Size; }
  int ActiveFrame() const { return _ActiveFrame; }
  int SizeMinusActiveFrame() const { return _Size - _ActiveFrame; }
  // Number of frames the pool holds, in use or not.
  int PoolLength() const { return static_cast<int>(_Data.size()); }

  void NextActiveFrame() { ++_ActiveFrame; }
  // Frames 0 and 1 (the interrupt frames) are in use.
  void InterruptFramesSeted() { _Size = 2; }
  virtual void Reset();

  // The frame at `index`, or nullptr when it is not in use.
  Frame* GetFrame(int index);
  // The pooled frame at ActiveFrame + shift, whether in use or not; nullptr outside the pool.
  Frame* GetActiveFrame(int shift);

  // Makes every pooled frame hold exactly `size` points (new points at the origin).
  void ResizeIfNeed(int size);
  // Appends the frames `from` to `to` (inclusive) of `frames`, after sizing the pool to frame `from`'s point
  // count. Indexes outside the set are skipped.
  void SetFrames(int from, int to, const Provider& frames);
  // Appends one frame; a frame whose point count differs from the pooled one logs an error and keeps the
  // pooled values.
  void SetFrame(const std::vector<Vector3f>& points);

 protected:
  std::vector<Frame> _Data;
  int _Size = 0;
  int _ActiveFrame = 0;
};

}  // namespace freerun
