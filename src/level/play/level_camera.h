#pragma once
// What the location asks of the level camera to start it (LocationCamera is the level's camera), and what
// the running level asks of it while the level runs.

#include "character/model/camera_node.h"
#include "foundation/geometry/vector3d.h"

namespace freerun {

class LevelCamera {
 public:
  virtual ~LevelCamera() = default;

  // Puts the camera at a level point.
  virtual void StartPosition(double x, double y) = 0;
  // One step of following.
  virtual void UpdatePosition() = 0;
  // Places the layers for the camera position.
  virtual void Update() = 0;
  // Stops following its target.
  virtual void Stop() = 0;
  virtual void Reset() = 0;
  virtual void Zooming(float zoom, bool immediately) = 0;
  // The level's normal zoom.
  virtual float CurrentZoom() const = 0;
  // The position of what it follows (the loudness of move sounds depends on it).
  virtual Vector3d Position() const = 0;
  // Follows `node` from the next step (a catch area turns it to its hunter).
  virtual void SetNode(const CameraNode& node) = 0;
};

}  // namespace freerun
