// The animation player's step for one figure of the game's content: the start move into the run loop, with
// a turn on Left every 200 steps. Reports the allocations per step (a replaced global operator new counts
// every allocation of the process), which must stay 0 in the steady state.

#include <benchmark/benchmark.h>

#include <memory>
#include <span>
#include <string>

#include "character/animation/animation_library.h"
#include "character/animation/animations.h"
#include "character/animation/controller_animations.h"
#include "character/animation/player_owner.h"
#include "character/animation/reaction_filter.h"
#include "character/animation/sound_hook.h"
#include "character/input/controller_keys.h"
#include "character/model/model_object.h"
#include "character/model/model_step_context.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/util/random.h"

#include "support/allocation_counter.h"
#include "support/quiet_level.h"


namespace {

using namespace freerun;

// A runner in an empty level: keys, the real reaction filter and the moves of the content.
class Runner : public PlayerOwner, public KeyContext {
 public:
  // The player is built on *body_, not on the body parameter, which has been moved from by then
  // and is null.
  Runner(std::unique_ptr<ModelObject> body, bench::QuietLevel& level)
      : body_(std::move(body)), level_(level), keys_(*this), player_(*this, *body_, level) {}

  ControllerAnimations& Player() { return player_; }
  ControllerKeys& HeldKeys() { return keys_; }

  bool IsHuman() const override { return true; }
  bool IsBot() const override { return false; }
  ControllerKeys* Keys() override { return &keys_; }
  // The setter below drops what it is given, so this stays null and no reaction is carried from
  // one step to a later one.
  const AnimationReaction* DelayReaction() const override { return nullptr; }
  void SetDelayReaction(const AnimationReaction*) override {}
  // Describes the figure by its body and the player's current sign, then lets the filter pick one
  // of the offered reactions with the level's random numbers.
  AnimationReaction* SortAnimation(std::span<AnimationReaction* const> reactions, const AnimationDeltaData* delta,
                                   const QuadRunner* platform) override {
    AnimationDeltaData h;
    AnimationDeltaData v;
    ReactionQuery query = ReactionFilter::FigureQuery(*body_, player_.Sign(), Vector3d::Zero(), platform, h, v);
    // FigureQuery isn't given the delta, so it is added by hand before the filter reads the query.
    query.DeltaC = delta;
    return filter_.GetReaction(reactions, query, level_.GetRandom());
  }
  // The reaction carries its move by name, so the move is looked up in the loaded animations on
  // every call.
  void PlayAnimation(const AnimationReaction& r) override {
    player_.Play(Animations::Animation().Find(r.Name), r.Reverse, r.FirstFrame);
  }
  // No physics is stepped in this benchmark; a request for it just clears the player.
  void StartPhysics() override { player_.Clear(); }
  void Death(float) override {}
  void TrickGetByModel() override {}
  void Arrest() override {}
  Vector3d VelocityQuadCurrent() const override { return Vector3d::Zero(); }
  void SetVelocityQuads(const Vector3d&) override {}

  bool TutorialRefuses(const KeyVariables&) override { return false; }
  bool TrickNotBought() const override { return false; }
  void ShowTrickNotBought() override {}
  void ReportKeyToTriggers(const std::string&) override {}

 private:
  // Members are built in this order: body_ must stay above player_, whose constructor dereferences
  // it.
  std::unique_ptr<ModelObject> body_;
  bench::QuietLevel& level_;
  ControllerKeys keys_;
  ReactionFilter filter_;
  ControllerAnimations player_;
};

void BM_AnimationPlayerStep(benchmark::State& state) {
  // The root comes first: neither the loader nor ModelObject::Load is given a folder.
  ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
  AnimationLibrary library;
  if (!library.Loader().Init()) {
    state.SkipWithError("content/Animations/moves.xml did not load");
    return;
  }
  library.LoadAllFrames();
  std::unique_ptr<ModelObject> body = ModelObject::Load({"0"});
  // Runner dereferences the body in its constructor, so a null one has to be caught here.
  if (!body) {
    state.SkipWithError("content/Models/0.xml did not load");
    return;
  }
  // Declared before the runner, which keeps a reference to it, and so destroyed after it.
  bench::QuietLevel level{1};
  Runner runner(std::move(body), level);
  if (!runner.Player().Play(Animations::Animation().Find("JumpOff"), false, -1)) {
    state.SkipWithError("the start move JumpOff cannot be played");
    return;
  }
  long long step = 0;
  auto oneStep = [&] {
    // The count runs on from the warm-up: its 2000 steps hold 10 turns, and the first measured
    // turn falls in step 2200, the 200th iteration.
    if (++step % 200 == 0) runner.HeldKeys().SetKeyVariable_force(KeyVariables(Key::Left));
    runner.HeldKeys().Render();
    runner.Player().Render();
  };
  // Warm up until every pool has grown to the largest move.
  for (int i = 0; i < 2000; ++i) oneStep();

  // Read after the warm-up, so loading and pool growth are left out.
  const long long before = freerun::bench::Allocations();
  for (auto _ : state) {
    oneStep();
    benchmark::DoNotOptimize(runner.Player().CurrentFrame());
  }
  // Taken before the counter below is stored, as that may allocate too.
  const long long allocations = freerun::bench::Allocations() - before;
  // A stopped player would make an allocation count of 0 meaningless.
  if (!runner.Player().IsPlay()) state.SkipWithError("the run loop stopped");
  // kAvgIterations divides by the iterations: one allocation per turn would show as 1 / 200 =
  // 0.005.
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_AnimationPlayerStep);

}  // namespace

BENCHMARK_MAIN();
