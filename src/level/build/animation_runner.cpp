/*
 * Plays a level animation in place, or carries it along an accelerating path while its frames
 * loop. PlayAnimation puts the runner in RunnerRender's list and makes the first Render call
 * itself. The flying class adds each step to DirectionResult, which takes the runner's position
 * only in Move and Reset, so one of them has to come before a flight.
 */
#include "level/build/animation_runner.h"

#include <limits>
#include <string>
#include <utility>

#include "character/animation/animation_xml.h"
#include "character/model/model_step_context.h"
#include "engine/object.h"
#include "foundation/content_error.h"
#include "foundation/xml/xml_utils.h"
#include "level/play/runner_render.h"

namespace freerun {

namespace {

Vector3f ReadVector(pugi::xml_node node, const char* name) {
  const pugi::xml_attribute attr = node.attribute(name);
  if (!attr) return {};
  const Point point = animation_xml::ParsePoint(attr);
  return {point.X, point.Y, 0};
}

// The flight's length in steps at normal speed; a Time whose steps do not fit an int is refused.
int ReadLife(pugi::xml_node node) {
  constexpr int kStepsPerSecond = 60;
  // Keeps the product below within an int: 2147483647 / 60 gives 35791394 seconds, and the lower
  // limit is the same negated. Time 2 becomes 120 steps.
  constexpr int kMaxSeconds = std::numeric_limits<int>::max() / kStepsPerSecond;
  constexpr int kMinSeconds = std::numeric_limits<int>::min() / kStepsPerSecond;
  const pugi::xml_attribute attr = node.attribute("Time");
  const int seconds = XmlUtils::ParseInt(attr, 0);
  if (seconds > kMaxSeconds || seconds < kMinSeconds) {
    throw ContentError::ForAttribute(attr, "a flight's steps (Time x " + std::to_string(kStepsPerSecond) +
                                               ") must fit an int: Time from " + std::to_string(kMinSeconds) +
                                               " to " + std::to_string(kMaxSeconds));
  }
  return seconds * kStepsPerSecond;
}

}  // namespace

AnimationRunner::AnimationRunner(float x, float y, float width, float height, std::string name, pugi::xml_node node,
                                 bool replay, SpriteAtlasCache* atlases)
    : AnimationRendering(std::move(name), x, y, width, height, replay, kSpeed, atlases),
      Type(XmlUtils::ParseInt(node.attribute("Type"), NONE)),
      ScaleX(XmlUtils::ParseFloat(node.attribute("ScaleX"), 1)),
      ScaleY(XmlUtils::ParseFloat(node.attribute("ScaleY"), 1)),
      X(x),
      Y(y) {
  TypeClass = RunnerType::Animation;
}

void AnimationRunner::Init() {
  AnimationRendering::Init();
  if (engine::Object* object = EngineObject()) {
    const engine::Vec2 scale = object->LocalScale();
    // Multiplies the scale already there, so a second Init would apply ScaleX and ScaleY twice.
    object->SetLocalScale({scale.x * ScaleX, scale.y * ScaleY});
  }
}

void AnimationRunner::PlayAnimation() {
  IsPlay = true;
  RunnerRender::AddRunner(this);
  CurrentFrame = 0;
  // A full wait count makes the Render below set frame 0 now instead of after TotalHalf more
  // calls.
  CountHalf = TotalHalf;
  Render();
  // Without Replay, an atlas of two frames or fewer already ends in that Render, whose Stop clears
  // IsPlay and hides; both are undone here.
  IsPlay = true;
  Show(true);
}

void AnimationRunner::Stop(bool) {
  IsPlay = false;
  Show(false);
}

void AnimationRunner::Move(const Point& point) {
  Runner::Move(point);
  Show(false);
}

void AnimationRunner::Reset() {
  Stop(true);
  AnimationRendering::Reset();
}

// Acceleration has to stay declared before AccelerationResult, which copies it: members are
// initialised in declaration order.
AnimationVectorRunner::AnimationVectorRunner(float x, float y, float width, float height, std::string name,
                                             pugi::xml_node node, SpriteAtlasCache* atlases, ModelStepContext& context)
    : AnimationRunner(x, y, width, height, std::move(name), node, true, atlases),
      Direction(ReadVector(node, "Direction")),
      Acceleration(ReadVector(node, "Acceleration")),
      AccelerationResult(Acceleration),
      Life(ReadLife(node)),
      context_(context) {}

bool AnimationVectorRunner::Render() {
  if (!IsPlay) return true;
  // AccelerationResult starts at one Acceleration and grows before use, so step n moves by
  // Direction + (n + 1) x Acceleration: with X values 1 and 0.5, first 2, then 2.5.
  AccelerationResult.Add(Acceleration);
  DirectionResult.Add(Direction);
  DirectionResult.Add(AccelerationResult);
  if (engine::Object* object = EngineObject())
    object->SetLocalPosition({DirectionResult.X, DirectionResult.Y, kFlightZ});
  // The frames loop; only the flight's length ends it.
  AnimationRendering::Render();
  // With a factor of 1 and Life 120, counts 0 to 120 fly on and 121 ends the flight.
  if (context_.SlowModeFrames() * static_cast<float>(Life) < static_cast<float>(Count)) {
    Stop(true);
    return true;
  }
  ++Count;
  return false;
}

void AnimationVectorRunner::Move(const Point& point) {
  // The base call comes first so that Position() below is the new one.
  AnimationRunner::Move(point);
  DirectionResult = Vector3f(Position().X, Position().Y, 0);
}

void AnimationVectorRunner::Reset() {
  DirectionResult = Vector3f(Position().X, Position().Y, 0);
  AccelerationResult = Acceleration;
  Count = 0;
  if (engine::Object* object = EngineObject()) object->SetLocalPosition({Position().X, Position().Y, kRestZ});
  Show(false);
  AnimationRunner::Reset();
}

}  // namespace freerun
