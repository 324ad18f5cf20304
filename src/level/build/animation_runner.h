#pragma once
// Sprite animations of a level (Animation elements) that trigger scripts start: a plain one plays its frames
// once in place and hides; a flying one (Type 1) moves along a path of constant acceleration, looping its
// frames, for Time seconds.
//
// Element attributes: ClassName (the atlas in LevelContent/Animations/), Type, X, Y, Width, Height, ScaleX,
// ScaleY (1); a flying one also Direction and Acceleration ("x|y", per step; (0, 0) when missing) and Time
// (whole seconds, 0).

#include <pugixml.hpp>
#include <string>

#include "foundation/geometry/vector3f.h"
#include "level/build/animation_rendering.h"

namespace freerun {

class ModelStepContext;

class AnimationRunner : public AnimationRendering {
 public:
  static constexpr int NONE = 0;
  static constexpr int VECTOR = 1;
  // Steps between frames.
  static constexpr int kSpeed = 2;

  // Throws ContentError on a malformed attribute.
  AnimationRunner(float x, float y, float width, float height, std::string name, pugi::xml_node node, bool replay,
                  SpriteAtlasCache* atlases);

  std::string_view ClassName() const override { return "AnimationRunner"; }
  // Also scales the engine object by ScaleX and ScaleY.
  void Init() override;
  // Joins the per-tick list and shows frame 0 at once.
  virtual void PlayAnimation();
  // Hides, whatever `hide` says.
  void Stop(bool hide) override;
  // A carried animation is hidden.
  void Move(const Point& point) override;
  // Stopped and hidden, back to frame 0; the position stays.
  void Reset() override;

  int Type = NONE;
  float ScaleX = 1;
  float ScaleY = 1;
  float X;
  float Y;
};

class AnimationVectorRunner : public AnimationRunner {
 public:
  // The flight's depth while it plays and where a reload leaves it.
  static constexpr float kFlightZ = -11;
  static constexpr float kRestZ = -1;

  // `context` stretches the flight in slow motion. Throws ContentError on a malformed attribute.
  AnimationVectorRunner(float x, float y, float width, float height, std::string name, pugi::xml_node node,
                        SpriteAtlasCache* atlases, ModelStepContext& context);

  std::string_view ClassName() const override { return "AnimationVectorRunner"; }
  // One step of the flight; true once it has flown slowModeFrames × Life steps past its start.
  bool Render() override;
  // Also starts the flight from the new position.
  void Move(const Point& point) override;
  // Back at the start, not flying, hidden.
  void Reset() override;

  // Displacement per step.
  Vector3f Direction;
  // Growth of the velocity per step.
  Vector3f Acceleration;
  // The flight's current position.
  Vector3f DirectionResult;
  // The accumulated acceleration term.
  Vector3f AccelerationResult;
  // Steps of flight at normal speed.
  int Life = 0;
  // Steps flown.
  int Count = 0;

 private:
  ModelStepContext& context_;
};

}  // namespace freerun
