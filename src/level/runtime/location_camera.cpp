/*
 * Steps a camera point after its target and turns the result into layer positions. UpdatePosition
 * carries the point on by inertia, corrects its velocity, then calls Update, which has every
 * ZoomContainer advance its ease and place its layer. Zooming mostly sets goals that those later
 * Update calls reach. A file-level pointer names the camera constructed or initialised last.
 */
#include "level/runtime/location_camera.h"

#include <algorithm>

#include "foundation/geometry/math_round.h"
#include "level/build/sets.h"

namespace freerun {

namespace {

LocationCamera* currentCamera = nullptr;

// The share of the distance to the target that pulls the camera each step (a single-precision constant).
constexpr double kPull = static_cast<double>(0.15f);
// How far ahead a stopping camera looks, in steps of the target's motion.
constexpr double kStopLookAhead = 20;

}  // namespace

// --- Layers ---------------------------------------------------------------------------------------------------

ZoomContainer::ZoomContainer(float factor, engine::Object* layer) : Factor(factor), layer_(layer) {}

void ZoomContainer::Zooming(float value, bool isStart) {
  Frame = 0;
  Scale = ZoomValue;
  // With value 0.5, a layer of Factor 0.5 gets 1 / (1 * 0.5 + 1) = 0.667, rounded to 0.7; Factor 1
  // gets 0.5 itself.
  ZoomValue = Math::Round(1.0f / ((1.0f / value - 1.0f) * Factor + 1.0f), 10.0f);
  if (isStart) {
    // Equal ends make an ease that is still running hold the new scale.
    Scale = ZoomValue;
    if (engine::Object* layer = layer_.Get()) layer->SetLocalScale({ZoomValue, ZoomValue});
  } else {
    IsZoom = true;
  }
}

float ZoomContainer::FrameScale() const {
  const float u = 2.0f * static_cast<float>(Frame) / Time;
  // Over 30 steps, frame 6 gives a share of 0.08, frame 15 gives 0.5 in the second branch, where
  // the halves meet, and frame 30 gives 1.
  const float share = static_cast<float>(Frame) < Time / 2 ? 0.5f * u * u : 0.5f * (4 * u - 2 - u * u);
  return Scale + (ZoomValue - Scale) * share;
}

void ZoomContainer::Play() {
  if (!IsZoom) return;
  ++Frame;
  const float scale = FrameScale();
  if (engine::Object* layer = layer_.Get()) layer->SetLocalScale({scale, scale});
  if (static_cast<float>(Frame) >= Time) IsZoom = false;
}

void ZoomContainer::Move(const Vector3d& p) {
  Play();
  engine::Object* layer = layer_.Get();
  if (!layer) return;
  // Read after Play, so the offset matches the scale of this very step.
  const double s = layer->LocalScale().x;
  layer->SetPosition({static_cast<float>(-(p.X * Factor * s)), static_cast<float>(-(p.Y * Factor * s)),
                      layer->LocalPosition().z});
}

// --- The camera -----------------------------------------------------------------------------------------------

LocationCamera::LocationCamera(const LocationCameraSettings& settings)
    : settings_(settings), position_(std::make_unique<ModelNode>(Vector3d::Zero())) {
  currentCamera = this;
}

LocationCamera::~LocationCamera() {
  if (currentCamera == this) currentCamera = nullptr;
}

LocationCamera* LocationCamera::Current() { return currentCamera; }

void LocationCamera::ClearCurrent() { currentCamera = nullptr; }

void LocationCamera::Init() {
  position_->Attenuation = 0;
  currentCamera = this;
}

void LocationCamera::Layers(const Sets& sets) {
  // Zooming reaches only containers that exist, and new ones begin at scale 1, so a level's first
  // zoom has to follow this call.
  containers_.clear();
  for (const auto& [factor, container] : sets.Containers()) containers_.emplace_back(factor, container->Object());
}

void LocationCamera::StartPosition(double x, double y) {
  position_ = std::make_unique<ModelNode>(Vector3d(x, y, 0));
  node_ = CameraNode(position_.get());
}

void LocationCamera::UpdatePosition() {
  Vector3d& current = *position_->Start;
  Vector3d& previous = *position_->End;
  const Vector3d next = current + (current - previous);
  previous = current;
  current = next;
  current.Z = 0;
  previous.Z = 0;
  if (ModelNode* target = node_.Node) {
    target->Start->Z = 0;
    target->End->Z = 0;
  }
  // Read after the inertia step: a point that follows itself then sees its own new values and gets
  // no correction.
  const Vector3d targetCurrent = node_.Start();
  const Vector3d targetPrevious = node_.End();
  // With a target speed of 5, an own speed of 3 and 10 units still to go, this is 5 - 3 + 1.5 =
  // 3.5, which the default fluency cuts to 2.
  Vector3d a = (targetCurrent - targetPrevious) - (current - previous) + (targetCurrent - current) * kPull;
  const double fluency = fluencyCurrent_;
  if (const double length = a.Length(); length > fluency) a = a * (fluency / length);
  current.Add(a);
  const Vector3d d = current - previous;
  if (const double length = d.Length(); length > kMaxStep) current = previous + d * (kMaxStep / length);
  Update();
}

void LocationCamera::Update() {
  // Each call also advances a running ease, so extra calls in a step shorten the zoom.
  for (ZoomContainer& container : containers_) container.Move(*position_->Start);
}

void LocationCamera::Stop() {
  const Vector3d current = node_.Start();
  // A target at x = 100 moving 5 per step gives a resting point at 200.
  const Vector3d ahead = current + (current - node_.End()) * kStopLookAhead;
  // The old resting point may be the target the new one is measured from: replaced only after.
  auto point = std::make_unique<ModelNode>(ahead);
  node_ = CameraNode(point.get());
  stopPoint_ = std::move(point);
}

void LocationCamera::Reset() {
  position_->Start->Set(Vector3d::Zero());
  position_->End->Set(Vector3d::Zero());
  node_ = CameraNode();
  fluencyCurrent_ = kDefaultFluency;
  Update();
}

void LocationCamera::Zooming(float value, bool isStart) {
  // Repeating a zoom would restart the ease from its goal, and the layers would jump there.
  if (value == zoom_) return;
  value = std::min(std::max(value, settings_.MinZoom), settings_.MaxZoom);
  zoom_ = value;
  if (!(settings_.MinZoom < settings_.MaxZoom)) return;
  for (ZoomContainer& container : containers_) container.Zooming(value, isStart);
}

}  // namespace freerun
