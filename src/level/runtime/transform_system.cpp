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

constexpr int kForever = -1;

int Saturate(long long value) { return static_cast<int>(std::min<long long>(value, INT_MAX)); }

// The binomial coefficients of row n.
std::vector<double> BinomialRow(int n) {
  std::vector<double> row(static_cast<std::size_t>(n) + 1, 1.0);
  for (int k = 1; k < n; ++k) row[static_cast<std::size_t>(k)] = row[static_cast<std::size_t>(k) - 1] * (n - k + 1) / k;
  return row;
}

}  // namespace

// --- Budget -------------------------------------------------------------------------------------------------

void TransformationBudget::Take(int frames, pugi::xml_node node) {
  const auto wanted = static_cast<std::size_t>(frames);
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
    if (static_cast<int>(points.size()) == TransformationBudget::kMaxControlPoints) {
      throw ContentError("an interval has more than " + std::to_string(TransformationBudget::kMaxControlPoints) +
                             " control points",
                         ElementPath(node));
    }
    points.push_back(*Point::Create(child));
  }
  budget.Take(interval.Frames, node);
  interval.Points = Sample(points, interval.Frames);
  return interval;
}

std::vector<Point> MoveInterval::Sample(const std::vector<Point>& points, int frames) {
  if (frames <= 0) return {};
  // An interval without control points stays where it is.
  const Point first = points.empty() ? Point() : points.front();
  const Point last = points.empty() ? Point() : points.back();
  const int inner = points.size() > 2 ? static_cast<int>(points.size()) - 2 : 0;
  const int degree = inner + 1;
  const std::vector<double> weights = BinomialRow(degree);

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
  samples[static_cast<std::size_t>(frames)] = last;
  for (std::size_t k = samples.size() - 1; k >= 1; --k) {
    samples[k].Subtract(samples[k - 1]);
    samples[k].Round(100);
  }
  samples.erase(samples.begin());
  return samples;
}

// --- Moves --------------------------------------------------------------------------------------------------

MoveTransform::MoveTransform(std::shared_ptr<const MovePath> path) : path_(std::move(path)) {
  loop_ = path_->Cycle;
  Enter(0);
}

std::unique_ptr<MoveTransform> MoveTransform::Create(pugi::xml_node node, std::string_view transformationName,
                                                     TransformationBudget& budget) {
  auto path = std::make_shared<MovePath>();
  path->Cycle = XmlUtils::ParseInt(node.attribute("Cycle"), 0);
  path->LoopFromInterval = XmlUtils::ParseInt(node.attribute("CycleFromInterval"), 0);
  for (pugi::xml_node child = node.child("MoveInterval"); child; child = child.next_sibling("MoveInterval")) {
    path->Intervals.push_back(MoveInterval::Create(child, budget));
  }
  const int count = static_cast<int>(path->Intervals.size());
  if (path->LoopFromInterval < 0 || path->LoopFromInterval >= std::max(count, 1)) {
    ScriptLog::Write(budget.Log(), engine::LogLevel::Error,
                    "Transformation " + Quoted(transformationName) + ": CycleFromInterval " +
                        std::to_string(path->LoopFromInterval) + " names none of its " + std::to_string(count) +
                        " intervals; repeats start from the first");
    path->LoopFromInterval = 0;
  }
  long long all = 0;
  long long repeated = 0;
  for (int i = 0; i < count; ++i) {
    all += path->Intervals[static_cast<std::size_t>(i)].Frames;
    if (i >= path->LoopFromInterval) repeated += path->Intervals[static_cast<std::size_t>(i)].Frames;
  }
  path->Frames = Saturate(all + (path->Cycle > 0 ? path->Cycle * repeated : 0));
  return std::unique_ptr<MoveTransform>(new MoveTransform(std::move(path)));
}

void MoveTransform::Enter(int interval) {
  currentInterval_ = interval;
  currentFrame_ = 0;
  // Past the last interval there is no wait: the next step repeats or ends the chain.
  const auto& intervals = path_->Intervals;
  const auto index = static_cast<std::size_t>(interval);
  currentDelay_ = index < intervals.size() ? intervals[index].Delay : 0;
}

bool MoveTransform::StepInterval() {
  const MoveInterval& interval = path_->Intervals[static_cast<std::size_t>(currentInterval_)];
  if (currentDelay_ > 0) {
    runner_->TweenPosition = Vector3d::Zero();
    currentDelay_ -= 1;
    return true;
  }
  if (interval.Frames == 0) {
    runner_->TweenPosition = Vector3d::Zero();
    return false;
  }
  runner_->UpdatePosition(interval.Points[static_cast<std::size_t>(currentFrame_)]);
  return ++currentFrame_ < interval.Frames;
}

bool MoveTransform::Iteration() {
  if (!runner_ || pause_) return false;
  const auto& intervals = path_->Intervals;
  if (currentInterval_ >= static_cast<int>(intervals.size())) {
    // A move without intervals has nothing to repeat either.
    const bool repeats = !intervals.empty() && (loop_ > 0 || loop_ == kForever);
    if (!repeats) {
      runner_->TweenPosition = Vector3d::Zero();
      pause_ = true;
      return false;
    }
    if (loop_ > 0) --loop_;
    Enter(path_->LoopFromInterval);
  }
  if (!StepInterval()) Enter(currentInterval_ + 1);
  return true;
}

void MoveTransform::Reset() {
  pause_ = false;
  loop_ = path_->Cycle;
  Enter(0);
}

std::unique_ptr<MoveTransform> MoveTransform::Clone() const {
  std::unique_ptr<MoveTransform> copy(new MoveTransform(path_));
  copy->loop_ = loop_;
  return copy;
}

// --- Systems ------------------------------------------------------------------------------------------------

std::unique_ptr<TransformSystem> TransformSystem::Create(pugi::xml_node node, TransformManager& manager,
                                                         TransformationBudget& budget) {
  if (!node) return nullptr;
  std::unique_ptr<TransformSystem> system(new TransformSystem(manager));
  system->name_ = std::make_shared<const std::string>(XmlUtils::RequireName(node, "Name"));
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view kind = child.name();
    if (kind == "Move") {
      system->storage_.push_back(MoveTransform::Create(child, *system->name_, budget));
    } else if (kind == "Size" || kind == "Color" || kind == "Rotation") {
      ScriptLog::Write(budget.Log(), engine::LogLevel::Error, "Unsupported transform: " + ShortText(kind));
    }
  }
  if (system->storage_.empty()) return nullptr;
  return system;
}

int TransformSystem::FramesCount() const {
  long long frames = 0;
  for (const auto& move : storage_) frames += move->Frames();
  return Saturate(frames);
}

void TransformSystem::SetParent(Runner* runner) {
  parent_ = runner;
  for (const auto& move : storage_) move->SetRunner(runner);
}

void TransformSystem::SetIsPaused(bool value) {
  isPaused_ = value;
  if (!mainParent_) return;
  for (TransformSystem* running : manager_.Find(*name_)) running->isPaused_ = value;
}

int TransformSystem::Run() {
  const int frames = FramesCount();
  SetIsPaused(false);
  if (mainParent_) {
    RunTransformOnObjectRunner(*mainParent_);
  } else if (!manager_.IsRunning(*this)) {
    manager_.Add(*this);
  }
  return frames;
}

void TransformSystem::RunTransformOnObjectRunner(ObjectRunner& node) {
  // A rerun while the copies still run restarts them where they are.
  bool restarted = false;
  for (TransformSystem* running : manager_.Storage()) {
    if (running->source_ != this || !manager_.IsRunning(*running)) continue;
    running->Reset();
    running->isPaused_ = false;
    restarted = true;
  }
  if (restarted) return;
  auto copyFor = [this](ObjectRunner& object, auto& self) -> void {
    for (const auto& runner : object.Element().Runners()) {
      std::unique_ptr<TransformSystem> copy = Clone();
      copy->SetParent(runner.get());
      copy->IsSystemTemplate = true;
      manager_.Add(std::move(copy));
    }
    for (const auto& child : object.Childs) self(*child, self);
  };
  copyFor(node, copyFor);
}

void TransformSystem::Reset() {
  isPaused_ = true;
  for (const auto& move : storage_) move->Reset();
}

bool TransformSystem::Update() {
  if (isPaused_) return true;
  bool running = false;
  for (const auto& move : storage_) {
    if (move->Iteration()) running = true;
  }
  return running;
}

std::unique_ptr<TransformSystem> TransformSystem::Clone() const {
  std::unique_ptr<TransformSystem> copy(new TransformSystem(manager_));
  copy->name_ = name_;
  copy->isPaused_ = isPaused_;
  copy->source_ = this;
  for (const auto& move : storage_) copy->storage_.push_back(move->Clone());
  return copy;
}

TransformationReaders MakeTransformationReaders(TransformManager& manager, ScriptLog* log) {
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
