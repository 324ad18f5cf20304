#pragma once
// The level's point of view: a point with a current and a previous position that follows a target node (in
// a level, the runner's camera node) with a spring. It matches the target's velocity, is pulled toward it
// by 0.15 of the distance, changes its own velocity by at most FluencyCurrent per step and never moves more
// than 50 units in one step. It moves no engine camera: it places the level's parallax layers, one
// ZoomContainer per layer container, opposite to the camera point, scaled by the layer's factor and zoom;
// a new zoom eases in over 30 steps.
//
// The tuning values (MinZoom, MaxZoom, CurrentZoom) come from the moves file's Config; FluencyCurrent is
// the camera trigger action's smoothness and starts at its default with every level and every reload.

#include <memory>
#include <vector>

#include "character/animation/animation_settings.h"
#include "character/model/camera_node.h"
#include "character/model/model_node.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "foundation/geometry/vector3d.h"
#include "level/play/level_camera.h"

namespace freerun {

class Sets;

// The camera's hold on one parallax layer.
class ZoomContainer {
 public:
  static constexpr float kEaseSteps = 30;

  // `layer` may be null (the layer's object is gone): the container then only keeps its numbers.
  ZoomContainer(float factor, engine::Object* layer);

  // Heads for the layer zoom of camera zoom `value`: 1 / ((1/value - 1) * Factor + 1), to one decimal.
  // The ease starts from the previous target; with `isStart` the layer takes the new scale at once.
  void Zooming(float value, bool isStart);
  // The eased scale at Frame: quadratic in and out from Scale to ZoomValue over Time steps.
  float FrameScale() const;
  // One step of a running ease.
  void Play();
  // Plays, then puts the layer opposite to camera point `p`: (-(p.x * Factor * s), -(p.y * Factor * s)),
  // s the layer's scale, keeping its z.
  void Move(const Vector3d& p);

  engine::Object* Layer() const { return layer_.Get(); }

  // The layer's depth factor (1 for the figures' layer).
  float Factor;
  // The scale the layer is heading for.
  float ZoomValue = 1;
  // The scale at the start of the current ease.
  float Scale = 1;
  bool IsZoom = false;
  // Steps into the ease.
  int Frame = 0;
  float Time = kEaseSteps;

 private:
  engine::Ref<engine::Object> layer_;
};

class LocationCamera : public LevelCamera {
 public:
  static constexpr float kDefaultFluency = 2.0f;
  // The largest move of one step.
  static constexpr double kMaxStep = 50;

  // At (0, 0) with zoom 1, no layers and no target; becomes Current.
  explicit LocationCamera(const LocationCameraSettings& settings = {});
  // Stops being Current.
  ~LocationCamera() override;
  LocationCamera(const LocationCamera&) = delete;
  LocationCamera& operator=(const LocationCamera&) = delete;

  // The camera of the running level, or none.
  static LocationCamera* Current();
  // No camera is current any more (the level was cleared).
  static void ClearCurrent();

  // The camera point keeps no damping; becomes Current.
  void Init();
  // One ZoomContainer per layer container of the level, in factor order.
  void Layers(const Sets& sets);

  // --- LevelCamera
  // The camera point at (x, y), still, following itself until a target is given.
  void StartPosition(double x, double y) override;
  // One step of the spring, then Update.
  void UpdatePosition() override;
  // Every layer to the camera point.
  void Update() override;
  // Glides to where the target would be 20 steps on and rests there.
  void Stop() override;
  // The camera point to (0, 0), no target, the fluency back to its default; the layers follow.
  void Reset() override;
  // Nothing when `value` is the current zoom; otherwise clamped to MinZoom..MaxZoom and, while MinZoom is
  // below MaxZoom, every layer heads for it.
  void Zooming(float value, bool isStart) override;
  // The level's normal zoom.
  float CurrentZoom() const override { return settings_.CurrentZoom; }
  // The target's current position (move sounds are as loud as the figure is near it).
  Vector3d Position() const override { return node_.Start(); }

  // --- The target and the camera point
  // Followed from the next step on.
  void SetNode(const CameraNode& node) override { node_ = node; }
  const CameraNode& Node() const { return node_; }
  // No target given since the start or the last reset: the camera point follows itself.
  bool FollowsItself() const { return !node_.Node || node_.Node == position_.get(); }
  // Resting on the point a Stop fixed, until another target is given.
  bool IsStopped() const { return stopPoint_ && node_.Node == stopPoint_.get(); }
  // The camera point: Start its current, End its previous position.
  const ModelNode& Point() const { return *position_; }
  float X() const { return static_cast<float>(position_->Start->X); }
  float Y() const { return static_cast<float>(position_->Start->Y); }
  float Zoom() const { return zoom_; }

  // --- Tuning
  const LocationCameraSettings& Settings() const { return settings_; }
  float MinZoom() const { return settings_.MinZoom; }
  float MaxZoom() const { return settings_.MaxZoom; }
  float FluencyCurrent() const { return fluencyCurrent_; }
  void SetFluencyCurrent(float value) { fluencyCurrent_ = value; }

  const std::vector<ZoomContainer>& Containers() const { return containers_; }
  std::vector<ZoomContainer>& Containers() { return containers_; }

 private:
  LocationCameraSettings settings_;
  float fluencyCurrent_ = kDefaultFluency;
  std::vector<ZoomContainer> containers_;
  float zoom_ = 1;
  std::unique_ptr<ModelNode> position_;
  // A fixed point the camera rests on after Stop.
  std::unique_ptr<ModelNode> stopPoint_;
  CameraNode node_;
};

}  // namespace freerun
