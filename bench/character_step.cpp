// One runner in full, as the level steps it: the platform carry-along, its own step (physics, keys, moves,
// detectors) and its collision pass against 200 quads in the grid: a long ground and a row of overhead
// platforms out of the runner's reach, so each pass tests a few quads it does not touch. Time per step.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "character/animation/animation_library.h"
#include "character/animation/animation_reaction.h"
#include "character/animation/controller_animations.h"
#include "character/animation/sound_hook.h"
#include "character/controllers/controller_collisions.h"
#include "character/model/model_human.h"
#include "character/model/model_step_context.h"
#include "character/settings/user_data.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/util/random.h"
#include "level/runtime/grid.h"
#include "level/runtime/platform_runner.h"

#include "support/quiet_level.h"

namespace {

using namespace freerun;

constexpr int kQuads = 200;
// A run lasts this many steps before the figure is reset and spawned again (the ground is 20000 long).
constexpr int kRunSteps = 1500;

void BM_CharacterStep(benchmark::State& state) {
  ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
  AnimationLibrary library;
  if (!library.Loader().Init()) {
    state.SkipWithError("the content's moves did not load");
    return;
  }
  library.LoadAllFrames();
  bench::QuietLevel level{3};
  UserData data;
  data.Name = "Runner";
  data.Skins = {"0"};
  data.IsSelf = true;
  data.SetAnimation(library.Moves());
  ModelHuman figure(data, level);
  Grid grid;
  std::vector<std::unique_ptr<PlatformRunner>> quads;
  quads.push_back(std::make_unique<PlatformRunner>("ground", -500, 0, 20000, 200, false));
  for (int k = 1; k < kQuads; ++k) {
    quads.push_back(std::make_unique<PlatformRunner>("overhead", static_cast<float>(k * 100 - 500), -300, 60, 20, false));
  }
  for (const auto& quad : quads) {
    quad->InitRunner({0, 0});
    grid.Add(quad.get());
  }
  const AnimationReaction start("JumpOff", 0);
  const SpawnPoint spawn{Vector3d(0, -94.24, 0), &start};
  figure.Start(&spawn);

  int steps = 0;
  for (auto _ : state) {
    if (figure.IsPlay()) figure.ControllerAnimations()->VelocityQuads();
    figure.Render();
    figure.ControllerCollisions()->Pass(grid, {}, {});
    if (++steps == kRunSteps) {
      steps = 0;
      figure.Reset();
      figure.Start(&spawn);
    }
  }
  state.counters["running"] = figure.IsPlay() ? 1 : 0;
}
BENCHMARK(BM_CharacterStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
