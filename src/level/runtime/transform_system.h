#pragma once
// Moving objects: named, precomputed paths that trigger actions start and the location advances by one
// step per tick. A path (MoveTransform) is a chain of intervals; an interval is a curve through control
// points, sampled at load time into per-step offsets rounded to 0.01 units, with an optional wait before
// it; the chain can repeat a number of times or forever, optionally from a later interval. A
// TransformSystem is one "Transformation" element: its moves run side by side on the runner it belongs to,
// or, for an object node's transformation, on every runner below the node.
//
// Element format (a child of Properties/Dynamic of an object node or an element):
//   Transformation  Name (required); children Move (each one move); Size, Color, Rotation are reported as
//                   unsupported and skipped; other children are ignored.
//   Move            Cycle (int, 0): repeats; -1 for ever, other negatives run once.
//                   CycleFromInterval (int, 0): the interval repeats start from.
//                   children MoveInterval.
//   MoveInterval    Number (int, no effect), FramesToMove (int, 0), Delay (decimal steps, 0); every child
//                   element is a control point (X, Y; 0 when missing): first, inner points, last.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/geometry/point.h"
#include "level/build/object_runner.h"
#include "level/build/object_transformation.h"

namespace freerun {

class Runner;
class ScriptLog;
class TransformManager;
class TransformSystem;

// What the transformations of one level build may hold, so that a hostile level fails to load instead of
// exhausting memory, and where they log. One budget serves a whole build.
class TransformationBudget {
 public:
  // `log` (may be null: the engine log) bounds the lines the build's transformations log.
  explicit TransformationBudget(ScriptLog* log = nullptr) : log_(log) {}

  // Steps of one interval (10 minutes).
  static constexpr int kMaxIntervalFrames = 36000;
  // Control points of one interval.
  static constexpr int kMaxControlPoints = 64;
  // Sampled steps of every transformation of a level together.
  static constexpr std::size_t kMaxLevelFrames = 1000000;

  // Takes `frames` sampled steps for the interval `node`; a ContentError naming it once the level's
  // transformations would hold more than kMaxLevelFrames.
  void Take(int frames, pugi::xml_node node);
  ScriptLog* Log() const { return log_; }

 private:
  ScriptLog* log_;
  std::size_t framesLeft_ = kMaxLevelFrames;
};

// One interval as read and sampled. Nothing in it changes once it is loaded: the running state lives in
// the move.
struct MoveInterval {
  // Read from the element; no effect.
  int Number = 0;
  // Steps of the interval.
  int Frames = 0;
  // Steps to wait before moving.
  float Delay = 0;
  // Exactly Frames per-step offsets, each a finite number.
  std::vector<Point> Points;

  // Reads and samples an interval. Throws ContentError for a malformed number, a negative FramesToMove or
  // one above the limit, too many control points, a level budget used up, or points so far apart that the
  // offsets between them are not finite numbers (they would move the runner to infinity and make its
  // rectangle not-a-number).
  static MoveInterval Create(pugi::xml_node node, TransformationBudget& budget);
  // The offsets of a curve through `points` (first, inner, last) over `frames` steps: samples of the
  // Bezier curve of degree points - 1 truncated to whole units, the last point itself appended,
  // differences of successive samples rounded to 0.01. Every inner point is weighted by its binomial
  // coefficient, however many there are, so the weights always sum to one: with three or more inner points
  // the path is still a Bezier curve, and a path through equal points stays where it is.
  static std::vector<Point> Sample(const std::vector<Point>& points, int frames);
};

// What a Move element says: its intervals, its repeats and the steps it reports.
struct MovePath {
  std::vector<MoveInterval> Intervals;
  // The Cycle read from the element: repeats after the first pass, -1 for ever.
  int Cycle = 0;
  // The interval repeats start from.
  int LoopFromInterval = 0;
  // See MoveTransform::Frames.
  int Frames = 0;
};

// What one step of a move does to each runner it moves.
struct MoveStep {
  enum class Kind {
    // Nothing: the move had finished already.
    None,
    // The runner stays where it is with a zero per-step movement (a wait, the step that ends the chain).
    Still,
    // The runner moves by `offset` (Runner::UpdatePosition).
    Offset,
  };
  Kind kind = Kind::None;
  Point offset;

  void ApplyTo(Runner& runner) const;
};

// One move of a transformation and where it is on its path. It moves every runner of its transformation
// alike: a step is taken once (Iteration) and then applied to each of them.
class MoveTransform {
 public:
  // Reads a Move element. Throws ContentError like MoveInterval::Create; a CycleFromInterval naming no
  // interval is logged and repeats start from the first interval.
  static std::unique_ptr<MoveTransform> Create(pugi::xml_node node, std::string_view transformationName,
                                               TransformationBudget& budget);

  // The steps a run takes: every pass the repeats make (Cycle N gives the intervals once and then N more
  // times from LoopFromInterval), the waits not counted; for ever (-1) counts one pass.
  int Frames() const { return path_.Frames; }
  // One step, into `step`; false once the chain has finished (that step moves nothing). A waiting step
  // leaves the runners still with a zero per-step movement; an interval without steps ends on the step
  // after its wait.
  bool Iteration(MoveStep& step);
  // From the first interval again with its whole repeat count, and the same repeat start
  // (CycleFromInterval), for an element's transformation and an object node's alike.
  void Reset();

  const MovePath& Path() const { return path_; }

 private:
  explicit MoveTransform(MovePath path);
  // Puts the move at the start of `interval` (its first step, its whole wait).
  void Enter(int interval);
  // One step of the current interval; false when the interval has ended with this step.
  bool StepInterval(MoveStep& step);

  MovePath path_;
  // Finished; kept until the next Reset.
  bool pause_ = false;
  // Repeats left; -1 repeats for ever.
  int loop_ = 0;
  int currentInterval_ = 0;
  // The current interval's next offset and the wait it has left.
  int currentFrame_ = 0;
  float currentDelay_ = 0;
};

// The transformations of one name: the running ones, which pausing one of an object node pauses too.
// Made by the manager as the level is read, for the level's life.
struct TransformName {
  std::string text;
  // Systems of this name the level holds (the running list has room for them all).
  std::size_t systems = 0;
  // The running systems of this name, in no particular order.
  std::vector<TransformSystem*> running;
};

// One "Transformation" element: its moves run side by side on the runners it moves. An element's moves
// its own runner; an object node's moves every runner below the node, its own elements first and then
// the nested objects', depth first. Either way it is one running system: each step is taken once and
// applied to each runner, so every runner stands at the same place on the path, and starting or ending
// it costs its runners once and allocates nothing.
class TransformSystem : public ObjectTransformation {
 public:
  // None when the element yields no move. Throws ContentError for a missing Name and for the errors of
  // its moves; each Size, Color or Rotation child logs "Unsupported transform: " and its name.
  static std::unique_ptr<TransformSystem> Create(pugi::xml_node node, TransformManager& manager,
                                                 TransformationBudget& budget);

  const std::string& Name() const override { return name_->text; }
  // Sum of the moves' Frames.
  int FramesCount() const override;
  std::size_t Moves() const override { return storage_.size(); }
  // Starts the system in the manager (one that moves no runner is not started). One already running is
  // not added again: an object node's starts its path again from where its runners stand; an element's
  // goes on (a rerun resets it first). Returns FramesCount.
  int Run() override;
  // Its moves reset, the running systems of its name its pause reaches, and, unless it runs already, each
  // runner it moves started on each move.
  std::size_t RunCost() const override;
  // Paused, every move from its start.
  void Reset() override;
  // One step of every move, applied to every runner; false once none runs. True at once while paused.
  bool Update();

  // The runner the moves drive (set for an element's transformations).
  Runner* Parent() const { return parent_; }
  void SetParent(Runner* runner) { parent_ = runner; }
  // The object node the system belongs to (set for an object node's transformations).
  ObjectRunner* MainParent() const { return mainParent_; }
  void SetMainParent(ObjectRunner* node) { mainParent_ = node; }
  bool IsPaused() const { return isPaused_; }
  // For an object node's system, also pauses or releases every running system of the same name.
  void SetIsPaused(bool value);

  // How many runners it moves, and each of them in the order they start.
  std::size_t RunnersMoved() const;
  template <class Visit>
  void ForEachRunner(Visit&& visit) const {
    if (parent_) visit(*parent_);
    if (mainParent_) VisitBelow(*mainParent_, visit);
  }

  const std::vector<std::unique_ptr<MoveTransform>>& Storage() const { return storage_; }

 private:
  friend class TransformManager;

  explicit TransformSystem(TransformManager& manager) : manager_(manager) {}
  template <class Visit>
  static void VisitBelow(const ObjectRunner& node, Visit& visit) {
    for (const auto& runner : node.Element().Runners()) visit(*runner);
    for (const auto& child : node.Childs) VisitBelow(*child, visit);
  }

  TransformManager& manager_;
  std::vector<std::unique_ptr<MoveTransform>> storage_;
  // Each move's step, taken once a step for all the runners.
  std::vector<MoveStep> steps_;
  Runner* parent_ = nullptr;
  ObjectRunner* mainParent_ = nullptr;
  bool isPaused_ = false;
  TransformName* name_ = nullptr;
  // Kept by the manager: how often the system is in its storage, how often it ended in this step, and its
  // place in its name's running list.
  int stored_ = 0;
  int ending_ = 0;
  std::size_t runningAt_ = 0;
};

// The readers the level build uses for "Transformation" elements, making systems that run in `manager`
// and sharing one budget; they log through `log` (may be null: the engine log).
TransformationReaders MakeTransformationReaders(TransformManager& manager, ScriptLog* log = nullptr);

}  // namespace freerun
