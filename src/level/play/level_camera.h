#pragma once
// What the running level and the location ask of the level camera. The camera module implements it; until
// a level is given one, HeadlessLevelCamera stands still where the level starts it, which is all a headless
// run needs.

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
  virtual float CurrentZoom() const = 0;
  // The position of what it follows (the loudness of move sounds depends on it).
  virtual Vector3d Position() const = 0;
  // Follows `node` from the next step (a catch area turns it to its hunter).
  virtual void SetNode(const CameraNode& node) = 0;
};

class HeadlessLevelCamera : public LevelCamera {
 public:
  static constexpr float kDefaultZoom = 0.5f;

  void StartPosition(double x, double y) override { position_ = Vector3d(x, y, 0); }
  void UpdatePosition() override {}
  void Update() override {}
  void Stop() override { stopped_ = true; }
  void Reset() override { stopped_ = false; }
  void Zooming(float zoom, bool) override { zoom_ = zoom; }
  float CurrentZoom() const override { return zoom_; }
  Vector3d Position() const override { return position_; }
  void SetNode(const CameraNode& node) override { node_ = node; }

  bool IsStopped() const { return stopped_; }
  const CameraNode& Node() const { return node_; }

 private:
  Vector3d position_;
  float zoom_ = kDefaultZoom;
  bool stopped_ = false;
  CameraNode node_;
};

}  // namespace freerun
