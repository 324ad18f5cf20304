#pragma once
// The base of every level element (images, quads, zones, items, props, particles, sprite animations, spawn
// and camera points): its kind, name, position and start position, depth, layer, the engine object that
// shows it, and the transformations that move it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/object.h"
#include "engine/ref.h"
#include "foundation/geometry/point.h"
#include "foundation/geometry/vector3d.h"
#include "foundation/geometry/vector3f.h"
#include "level/build/runner_type.h"

namespace freerun {

class Elements;
class MoveTransform;
class Runner;

// What a runner needs of the transformations it owns: TransformSystem derives from this, so the runner can
// own and reset them without depending on the transformation code.
class RunnerTransformation {
 public:
  virtual ~RunnerTransformation() = default;
  virtual void Reset() = 0;
  // How many moves it runs side by side: each moves every runner it moves once a step.
  virtual std::size_t Moves() const = 0;
};

// Makes the transformation of one "Transformation" element for `runner` (setting the runner as its
// parent), or nothing when the element yields none.
using TransformationReader =
    std::function<std::unique_ptr<RunnerTransformation>(pugi::xml_node transformation, Runner& runner)>;

class Runner {
 public:
  Runner(float x, float y);
  virtual ~Runner() = default;
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // The string hash used for runner and quad names (NameHash): equal texts give equal values on every run,
  // and a quad's name matches a reaction's trigger name.
  static int HashCode(std::string_view text);

  // The class name, for the engine object's name "[" + ClassName() + "]".
  virtual std::string_view ClassName() const = 0;
  virtual std::string ToString() const { return std::string(ClassName()); }

  // --- Virtual slots, in order ------------------------------------------------------------------
  // The object that shows the runner; nothing before GenerateObject (or once the object is destroyed).
  virtual engine::Object* EngineObject() const { return engineObject_.Get(); }
  virtual bool IsDebug() const { return isDebug_; }
  virtual void SetIsDebug(bool value) { isDebug_ = value; }
  virtual engine::Object* Layer() const { return layer_.Get(); }
  // Re-parents an existing engine object under the layer keeping its local transform (a root of its scene
  // when the layer is nothing).
  virtual void SetLayer(engine::Object* layer);
  virtual bool IsEnabled() const { return isEnabled_; }
  // Shows or hides EngineObject() accordingly.
  virtual void SetIsEnabled(bool value);
  virtual Vector3f& Position() { return position_; }
  virtual const Vector3f& Position() const { return position_; }
  virtual void SetPosition(const Vector3f& value) { position_ = value; }
  // GenerateObject for the kinds that are shown; platforms, trapezoids, spawn and camera points have no
  // engine object of their own. Marks the runner initialized.
  virtual void Generate();
  // A new engine object "[ClassName]" at the start position (z 0), under the layer when one is set.
  virtual void GenerateObject();
  // The engine object's local position := Position.
  virtual void UpdateEngineObjectPosition();
  // Moves by the owning object's absolute position; the result is the start position.
  virtual void InitRunner(const Point& point);
  virtual void Move(const Point& point);
  // Back to the start position with no transformation or move running.
  virtual void Reset();
  virtual void ResetPosition();
  // One step of a running move: records the offset as TweenPosition, then moves by it.
  virtual void UpdatePosition(const Point& point);
  // One step; true when the runner is finished and leaves the per-tick list.
  virtual bool Render() = 0;
  virtual void UpdateLog() {}
  virtual void TransformationStart() { ++ActiveTransformation; }
  virtual void TransformationEnd() { --ActiveTransformation; }

  // --- Other operations ------------------------------------------------------------------------
  // Position += point, the engine object untouched.
  void Shift(const Point& point);
  // Reads each Properties/Dynamic/Transformation child of `node` with `reader` and keeps the ones made.
  void ParseTransformation(pugi::xml_node node, const TransformationReader& reader);
  void AddMoveSystem(MoveTransform* move) { ActiveMoveSystem.push_back(move); }
  // Removes the first occurrence.
  void RemoveMoveSystem(MoveTransform* move);
  // Stores the name and its hash.
  void SetName(std::string name);
  // Stores the depth number and sets Position.z := Index * -0.0001 - 1.
  void SetIndex(std::uint32_t index);

  // --- Fields ----------------------------------------------------------------------------------
  // Depth number within the level's element order.
  std::uint32_t Index = 0;
  bool IsInitialized = false;
  // Hash of Name; -1 while unnamed.
  int Hash = -1;
  std::string Name;
  RunnerType TypeClass = RunnerType::Platform;
  // The start position, restored by ResetPosition.
  Vector3f DefautPosition;
  // How many transformations are moving the runner now.
  int ActiveTransformation = 0;
  std::vector<std::unique_ptr<RunnerTransformation>> TransformationData;
  // The moves running on the runner now; owned by their transformations.
  std::vector<MoveTransform*> ActiveMoveSystem;
  // The element block the runner belongs to.
  Elements* ParentElements = nullptr;
  // The last per-step offset of a running move (zero when reset).
  Vector3d TweenPosition;

 protected:
  // The runner's own engine object (MatrixSupport may show its content on a child instead).
  engine::Object* OwnEngineObject() const { return engineObject_.Get(); }

 private:
  engine::Ref<engine::Object> engineObject_;
  engine::Ref<engine::Object> layer_;
  bool isDebug_ = true;
  bool isEnabled_ = true;
  Vector3f position_;
};

}  // namespace freerun
