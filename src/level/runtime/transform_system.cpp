/*
 * Turns Transformation elements into per-step offsets while a level loads, then plays them back on
 * runners tick by tick. On loading, a reader creates a system, the system its moves and a move its
 * intervals, each interval drawing on the shared budget before its curve is sampled. On running,
 * Run hands the system to the manager, whose update takes one step from every move and applies the
 * results to each runner. A system gets its runner or object node right after creation, and needs
 * it before Run, because with neither it moves nothing and is not started.
 */
#include "level/runtime/transform_system.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>
#include <utility>

#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/geometry/math_round.h"
#include "foundation/util/quoted_text.h"
#include "foundation/util/script_log.h"
#include "foundation/xml/xml_utils.h"
#include "level/build/object_runner.h"
#include "level/build/runner.h"
#include "level/runtime/transform_manager.h"

namespace freerun {

namespace {

// Other negative cycles match neither this nor loop_ > 0, so such a path runs once.
constexpr int kForever = -1;

int Saturate(long long value) { return static_cast<int>(std::min<long long>(value, INT_MAX)); }

// The binomial coefficients of row n.
std::vector<double> BinomialRow(int n) {
  // The ends stay 1 and each inner entry comes from its left neighbour: row 3 goes 1, 1*3/1 = 3,
  // 3*2/2 = 3, 1. Multiplying before dividing avoids fractions on the way.
  std::vector<double> row(static_cast<std::size_t>(n) + 1, 1.0);
  for (int k = 1; k < n; ++k) row[static_cast<std::size_t>(k)] = row[static_cast<std::size_t>(k) - 1] * (n - k + 1) / k;
  return row;
}

}  // namespace

// --- Budget -------------------------------------------------------------------------------------------------

void TransformationBudget::Take(int frames, pugi::xml_node node) {
  const auto wanted = static_cast<std::size_t>(frames);
  // Compared before subtracting because the counter is unsigned and would wrap. A request for
  // exactly what is left passes.
  if (wanted > framesLeft_) {
    throw ContentError("the level's transformations would hold more than " + std::to_string(kMaxLevelFrames) +
                           " steps",
                       ElementPath(node), "FramesToMove");
  }
  framesLeft_ -= wanted;
}

// --- Intervals ------------------------------------------------------------------------------------------------

MoveInterval MoveInterval::Create(pugi::xml_node node, TransformationBudget& budget) {
  MoveInterval interval;
  interval.Number = XmlUtils::ParseInt(node.attribute("Number"), 0);
  interval.Frames = XmlUtils::ParseInt(node.attribute("FramesToMove"), 0);
  interval.Delay = XmlUtils::ParseFloat(node.attribute("Delay"), 0);
  if (interval.Frames < 0 || interval.Frames > TransformationBudget::kMaxIntervalFrames) {
    throw ContentError("FramesToMove must be from 0 to " + std::to_string(TransformationBudget::kMaxIntervalFrames),
                       ElementPath(node), "FramesToMove");
  }
  std::vector<Point> points;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    // Tested before the push, so the 64th point is accepted and the 65th throws. Comments and text
    // between the points are not counted.
    if (static_cast<int>(points.size()) == TransformationBudget::kMaxControlPoints) {
      throw ContentError("an interval has more than " + std::to_string(TransformationBudget::kMaxControlPoints) +
                             " control points",
                         ElementPath(node));
    }
    points.push_back(*Point::Create(child));
  }
  // Taken before sampling, so an interval over the level's limit throws before memory is allocated
  // for its samples.
  budget.Take(interval.Frames, node);
  interval.Points = Sample(points, interval.Frames);
  const auto finite = [](const Point& offset) { return std::isfinite(offset.X) && std::isfinite(offset.Y); };
  // Two finite points can lie further apart than a float can hold, so the differences are tested
  // here and not just the points.
  if (!std::all_of(interval.Points.begin(), interval.Points.end(), finite)) {
    throw ContentError("the interval's points are so far apart that the steps between them are not finite numbers",
                       ElementPath(node));
  }
  return interval;
}

// Works in positions first and turns them into offsets at the end. For (0,0) to (10,0) over 4
// frames the positions are 0, 2, 5, 7 (2.5 and 7.5 truncated) and 10, giving offsets 2, 3, 2, 3.
std::vector<Point> MoveInterval::Sample(const std::vector<Point>& points, int frames) {
  if (frames <= 0) return {};
  // An interval without control points stays where it is.
  const Point first = points.empty() ? Point() : points.front();
  const Point last = points.empty() ? Point() : points.back();
  // With two points or fewer there are no inner points and the degree is 1, a straight line. A
  // single point serves as both first and last.
  const int inner = points.size() > 2 ? static_cast<int>(points.size()) - 2 : 0;
  const int degree = inner + 1;
  const std::vector<double> weights = BinomialRow(degree);

  // One position more than there are frames, because n offsets need n + 1 positions.
  std::vector<Point> samples(static_cast<std::size_t>(frames) + 1);
  const float step = 1.0f / static_cast<float>(frames);
  float t = 0;
  for (int i = 0; i < frames; ++i) {
    const double s = t;
    const double u = 1.0 - s;
    double x = std::pow(u, degree) * first.X + std::pow(s, degree) * last.X;
    double y = std::pow(u, degree) * first.Y + std::pow(s, degree) * last.Y;
    for (int k = 1; k <= inner; ++k) {
      const double w = weights[static_cast<std::size_t>(k)] * std::pow(u, degree - k) * std::pow(s, k);
      x += w * points[static_cast<std::size_t>(k)].X;
      y += w * points[static_cast<std::size_t>(k)].Y;
    }
    samples[static_cast<std::size_t>(i)] = Point(static_cast<float>(std::trunc(x)), static_cast<float>(std::trunc(y)));
    t += step;
  }
  // Set directly instead of computed at t = 1, so neither the error that builds up in t nor
  // truncation shifts the end of the path.
  samples[static_cast<std::size_t>(frames)] = last;
  // Runs backwards so that samples[k - 1] is still a position when it is subtracted; going
  // forwards would subtract an offset already computed.
  for (std::size_t k = samples.size() - 1; k >= 1; --k) {
    samples[k].Subtract(samples[k - 1]);
    samples[k].Round(100);
  }
  // The first entry is still the starting position, not an offset. Dropping it leaves exactly one
  // offset per frame.
  samples.erase(samples.begin());
  return samples;
}

// --- Moves --------------------------------------------------------------------------------------------------

void MoveStep::ApplyTo(Runner& runner) const {
  // None leaves the runner untouched, while Still clears the per-step movement left from an
  // earlier step.
  switch (kind) {
    case Kind::None:
      break;
    case Kind::Still:
      runner.TweenPosition = Vector3d::Zero();
      break;
    case Kind::Offset:
      runner.UpdatePosition(offset);
      break;
  }
}

MoveTransform::MoveTransform(MovePath path) : path_(std::move(path)) {
  loop_ = path_.Cycle;
  Enter(0);
}

std::unique_ptr<MoveTransform> MoveTransform::Create(pugi::xml_node node, std::string_view transformationName,
                                                     TransformationBudget& budget) {
  MovePath path;
  path.Cycle = XmlUtils::ParseInt(node.attribute("Cycle"), 0);
  path.LoopFromInterval = XmlUtils::ParseInt(node.attribute("CycleFromInterval"), 0);
  for (pugi::xml_node child = node.child("MoveInterval"); child; child = child.next_sibling("MoveInterval")) {
    path.Intervals.push_back(MoveInterval::Create(child, budget));
  }
  const int count = static_cast<int>(path.Intervals.size());
  // The max lets a move without intervals keep the default 0 without logging an error.
  if (path.LoopFromInterval < 0 || path.LoopFromInterval >= std::max(count, 1)) {
    ScriptLog::Write(budget.Log(), engine::LogLevel::Error,
                    "Transformation " + Quoted(transformationName) + ": CycleFromInterval " +
                        std::to_string(path.LoopFromInterval) + " names none of its " + std::to_string(count) +
                        " intervals; repeats start from the first");
    path.LoopFromInterval = 0;
  }
  // Summed in 64 bits, since cycles times frames can exceed an int. Intervals of 10, 20 and 30
  // frames with CycleFromInterval 1 and Cycle 2 give 60 + 2 * 50 = 160; with Cycle -1 they give
  // 60.
  long long all = 0;
  long long repeated = 0;
  for (int i = 0; i < count; ++i) {
    all += path.Intervals[static_cast<std::size_t>(i)].Frames;
    if (i >= path.LoopFromInterval) repeated += path.Intervals[static_cast<std::size_t>(i)].Frames;
  }
  path.Frames = Saturate(all + (path.Cycle > 0 ? path.Cycle * repeated : 0));
  return std::unique_ptr<MoveTransform>(new MoveTransform(std::move(path)));
}

void MoveTransform::Enter(int interval) {
  currentInterval_ = interval;
  currentFrame_ = 0;
  // Past the last interval there is no wait: the next step repeats or ends the chain.
  const auto& intervals = path_.Intervals;
  const auto index = static_cast<std::size_t>(interval);
  currentDelay_ = index < intervals.size() ? intervals[index].Delay : 0;
}

bool MoveTransform::StepInterval(MoveStep& step) {
  const MoveInterval& interval = path_.Intervals[static_cast<std::size_t>(currentInterval_)];
  // A fractional wait is rounded up to whole steps: a Delay of 2.5 goes to 1.5, 0.5 and -0.5,
  // which makes three still steps.
  if (currentDelay_ > 0) {
    step.kind = MoveStep::Kind::Still;
    currentDelay_ -= 1;
    return true;
  }
  // Points is empty here, so this must return before the indexing below. The interval still uses
  // up one step after its wait.
  if (interval.Frames == 0) {
    step.kind = MoveStep::Kind::Still;
    return false;
  }
  step.kind = MoveStep::Kind::Offset;
  step.offset = interval.Points[static_cast<std::size_t>(currentFrame_)];
  return ++currentFrame_ < interval.Frames;
}

// The end of the chain is noticed on the step after the last offset. One interval of 3 frames with
// Cycle 1 moves on steps 1 to 6, step 7 is Still and returns false, and later steps give None
// until Reset.
bool MoveTransform::Iteration(MoveStep& step) {
  step.kind = MoveStep::Kind::None;
  if (pause_) return false;
  const auto& intervals = path_.Intervals;
  if (currentInterval_ >= static_cast<int>(intervals.size())) {
    // A move without intervals has nothing to repeat either.
    const bool repeats = !intervals.empty() && (loop_ > 0 || loop_ == kForever);
    if (!repeats) {
      step.kind = MoveStep::Kind::Still;
      pause_ = true;
      return false;
    }
    // The endless value -1 is not counted down. Control then falls through to StepInterval, so
    // starting a repeat costs no extra step.
    if (loop_ > 0) --loop_;
    Enter(path_.LoopFromInterval);
  }
  // Returns true even when this step finished the last interval, because the closing Still step
  // has yet to come.
  if (!StepInterval(step)) Enter(currentInterval_ + 1);
  return true;
}

void MoveTransform::Reset() {
  pause_ = false;
  loop_ = path_.Cycle;
  Enter(0);
}

// --- Systems ------------------------------------------------------------------------------------------------

std::unique_ptr<TransformSystem> TransformSystem::Create(pugi::xml_node node, TransformManager& manager,
                                                         TransformationBudget& budget) {
  if (!node) return nullptr;
  std::unique_ptr<TransformSystem> system(new TransformSystem(manager));
  const std::string name = XmlUtils::RequireName(node, "Name");
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view kind = child.name();
    if (kind == "Move") {
      system->storage_.push_back(MoveTransform::Create(child, name, budget));
    } else if (kind == "Size" || kind == "Color" || kind == "Rotation") {
      ScriptLog::Write(budget.Log(), engine::LogLevel::Error, "Unsupported transform: " + ShortText(kind));
    }
  }
  // Left before the name is requested, so an element without moves is not counted among the
  // manager's systems.
  if (system->storage_.empty()) return nullptr;
  // Sized once, with steps_[i] belonging to storage_[i], so Update needs no allocation.
  system->steps_.resize(system->storage_.size());
  system->name_ = &manager.Name(name);
  return system;
}

int TransformSystem::FramesCount() const {
  long long frames = 0;
  for (const auto& move : storage_) frames += move->Frames();
  return Saturate(frames);
}

std::size_t TransformSystem::RunnersMoved() const {
  return (parent_ ? 1 : 0) + (mainParent_ ? mainParent_->RunnersBelow() : 0);
}

void TransformSystem::SetIsPaused(bool value) {
  // Set on this system directly because the name's list holds just the running ones, and this one
  // may not be among them.
  isPaused_ = value;
  if (!mainParent_) return;
  for (TransformSystem* running : name_->running) running->isPaused_ = value;
  manager_.work_ += static_cast<long long>(name_->running.size());
}

int TransformSystem::Run() {
  const int frames = FramesCount();
  SetIsPaused(false);
  // Also false for a system removed earlier in the same step. Run then adds it a second time, and
  // the manager's flush drops one entry and keeps the other, so the rerun survives.
  const bool running = manager_.IsRunning(*this);
  if (!running && RunnersMoved() == 0) return frames;
  // Each run of an object node's transformation starts from its path's start, its repeats whole, a rerun
  // while it runs too (from where its runners stand); an element's is reset before it is rerun.
  if (mainParent_) {
    for (const auto& move : storage_) move->Reset();
  }
  if (!running) manager_.Add(*this);
  return frames;
}

std::size_t TransformSystem::RunCost() const {
  // With 2 moves, 5 runners, one running system of the same name and this one idle, an object
  // node's system costs 2 + 1 + 2 * 5 = 13.
  std::size_t cost = storage_.size();
  if (mainParent_) cost += name_->running.size();
  if (!manager_.IsRunning(*this)) cost += storage_.size() * RunnersMoved();
  return cost;
}

void TransformSystem::Reset() {
  isPaused_ = true;
  for (const auto& move : storage_) move->Reset();
}

bool TransformSystem::Update() {
  // Returning true keeps a paused system in the manager's storage; false would have it removed.
  if (isPaused_) return true;
  bool running = false;
  // Every move is stepped, even once one is known to be running, so side-by-side moves stay in
  // time with each other.
  for (std::size_t i = 0; i < storage_.size(); ++i) {
    if (storage_[i]->Iteration(steps_[i])) running = true;
  }
  // Applied after all moves have stepped, since calling Iteration per runner would advance the
  // path once for each of them. The closing step is applied too, before false is returned.
  ForEachRunner([this](Runner& runner) {
    for (const MoveStep& step : steps_) step.ApplyTo(runner);
  });
  return running;
}

TransformationReaders MakeTransformationReaders(TransformManager& manager, ScriptLog* log) {
  // Both readers hold a share of this one budget, so elements and object nodes draw on the same
  // limit and it lives as long as either reader. The manager is captured by reference and must
  // outlive them.
  auto budget = std::make_shared<TransformationBudget>(log);
  TransformationReaders readers;
  readers.forRunner = [&manager, budget](pugi::xml_node node, Runner& runner) -> std::unique_ptr<RunnerTransformation> {
    std::unique_ptr<TransformSystem> system = TransformSystem::Create(node, manager, *budget);
    if (system) system->SetParent(&runner);
    return system;
  };
  readers.forObject = [&manager, budget](pugi::xml_node node,
                                         ObjectRunner& object) -> std::unique_ptr<ObjectTransformation> {
    std::unique_ptr<TransformSystem> system = TransformSystem::Create(node, manager, *budget);
    if (system) system->SetMainParent(&object);
    return system;
  };
  return readers;
}

}  // namespace freerun
