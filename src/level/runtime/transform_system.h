#pragma once
// Moving objects: named, precomputed paths that trigger actions start and the location advances by one
// step per tick. A path (MoveTransform) is a chain of intervals; an interval is a curve through control
// points, sampled at load time into per-step offsets rounded to 0.01 units, with an optional wait before
// it; the chain can repeat a number of times or forever, optionally from a later interval. A
// TransformSystem is one "Transformation" element: its moves run side by side on the runner it belongs to,
// or, for an object node's transformation, on copies made for every runner below the node.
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
#include "level/build/object_transformation.h"

namespace freerun {

class ObjectRunner;
class Runner;
class ScriptLog;
class TransformManager;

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

// One interval as read and sampled. Nothing in it changes once it is loaded: every copy of its move shares
// it, and the running state lives in the move.
struct MoveInterval {
  // Read from the element; no effect.
  int Number = 0;
  // Steps of the interval.
  int Frames = 0;
  // Steps to wait before moving.
  float Delay = 0;
  // Exactly Frames per-step offsets.
  std::vector<Point> Points;

  // Reads and samples an interval. Throws ContentError for a malformed number, a negative FramesToMove or
  // one above the limit, too many control points, or a level budget used up.
  static MoveInterval Create(pugi::xml_node node, TransformationBudget& budget);
  // The offsets of a curve through `points` (first, inner, last) over `frames` steps: samples of the
  // Bezier curve of degree points - 1 truncated to whole units, the last point itself appended,
  // differences of successive samples rounded to 0.01. Every inner point is weighted by its binomial
  // coefficient, however many there are, so the weights always sum to one: with three or more inner points
  // the path is still a Bezier curve, and a path through equal points stays where it is.
  static std::vector<Point> Sample(const std::vector<Point>& points, int frames);
};

// What a Move element says, shared by the move and all its copies: its intervals, its repeats and the steps
// it reports.
struct MovePath {
  std::vector<MoveInterval> Intervals;
  // The Cycle read from the element: repeats after the first pass, -1 for ever.
  int Cycle = 0;
  // The interval repeats start from.
  int LoopFromInterval = 0;
  // See MoveTransform::Frames.
  int Frames = 0;
};

class MoveTransform {
 public:
  // Reads a Move element. Throws ContentError like MoveInterval::Create; a CycleFromInterval naming no
  // interval is logged and repeats start from the first interval.
  static std::unique_ptr<MoveTransform> Create(pugi::xml_node node, std::string_view transformationName,
                                               TransformationBudget& budget);

  // The steps a run takes: every pass the repeats make (Cycle N gives the intervals once and then N more
  // times from LoopFromInterval), the waits not counted; for ever (-1) counts one pass.
  int Frames() const { return path_->Frames; }
  // One step; false once the chain has finished (that step moves nothing). A waiting step leaves the runner
  // still with a zero per-step movement; an interval without steps ends on the step after its wait.
  bool Iteration();
  // From the first interval again with its whole repeat count.
  void Reset();
  // A copy from its start, with the same repeats and the same repeat start (CycleFromInterval); the source
  // keeps its own too. So a transformation of an object node, which runs as such copies, repeats from the
  // interval its content names, as one of an element does, rather than always from the first. The copy
  // shares the source's path: it holds only where it is on it.
  std::unique_ptr<MoveTransform> Clone() const;

  // What the move runs through, shared with its copies.
  const MovePath& Path() const { return *path_; }
  Runner* GetRunner() const { return runner_; }
  void SetRunner(Runner* runner) { runner_ = runner; }

 private:
  explicit MoveTransform(std::shared_ptr<const MovePath> path);
  // Puts the move at the start of `interval` (its first step, its whole wait).
  void Enter(int interval);
  // One step of the current interval; false when the interval has ended with this step.
  bool StepInterval();

  std::shared_ptr<const MovePath> path_;
  Runner* runner_ = nullptr;
  // Finished; kept until the next Reset.
  bool pause_ = false;
  // Repeats left; -1 repeats for ever.
  int loop_ = 0;
  int currentInterval_ = 0;
  // The current interval's next offset and the wait it has left.
  int currentFrame_ = 0;
  float currentDelay_ = 0;
};

class TransformSystem : public ObjectTransformation {
 public:
  // None when the element yields no move. Throws ContentError for a missing Name and for the errors of
  // its moves; each Size, Color or Rotation child logs "Unsupported transform: " and its name.
  static std::unique_ptr<TransformSystem> Create(pugi::xml_node node, TransformManager& manager,
                                                 TransformationBudget& budget);

  const std::string& Name() const override { return *name_; }
  // Sum of the moves' Frames.
  int FramesCount() const override;
  // Starts the system: an element's goes into the manager (a system already running is restarted where it
  // is, not added twice); an object node's runs as copies on every runner below the node. Returns
  // FramesCount.
  int Run() override;
  // Paused, every move from its start.
  void Reset() override;
  // One step of every move; false once none runs. True at once while paused.
  bool Update();
  // A copy for another runner: same name and pause, each move cloned; `source` is remembered so that a
  // rerun of the source restarts its copies. What does not change while it runs (the name, the moves'
  // paths) is shared with the source, so a copy costs the same whatever the length of its paths.
  std::unique_ptr<TransformSystem> Clone() const;

  // The runner the moves drive (set for an element's transformations).
  Runner* Parent() const { return parent_; }
  void SetParent(Runner* runner);
  // The object node the system belongs to (set for an object node's transformations).
  ObjectRunner* MainParent() const { return mainParent_; }
  void SetMainParent(ObjectRunner* node) { mainParent_ = node; }
  bool IsPaused() const { return isPaused_; }
  // For an object node's system, also pauses or releases its running copies.
  void SetIsPaused(bool value);
  // The object node's system this one was copied from, or none.
  const TransformSystem* Source() const { return source_; }

  const std::vector<std::unique_ptr<MoveTransform>>& Storage() const { return storage_; }
  // Set on the copies made for an object tree.
  bool IsSystemTemplate = false;

 private:
  explicit TransformSystem(TransformManager& manager) : manager_(manager) {}
  void RunTransformOnObjectRunner(ObjectRunner& node);

  TransformManager& manager_;
  std::vector<std::unique_ptr<MoveTransform>> storage_;
  Runner* parent_ = nullptr;
  ObjectRunner* mainParent_ = nullptr;
  const TransformSystem* source_ = nullptr;
  bool isPaused_ = false;
  std::shared_ptr<const std::string> name_;
};

// The readers the level build uses for "Transformation" elements, making systems that run in `manager`
// and sharing one budget; they log through `log` (may be null: the engine log).
TransformationReaders MakeTransformationReaders(TransformManager& manager, ScriptLog* log = nullptr);

}  // namespace freerun
