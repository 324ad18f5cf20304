// The figure's rag-doll step against a Box2D rag doll of the same size (one body per node, one distance
// joint per line). Prints both times per step and their ratio, and fails when the figure's step
// allocates.

#include <benchmark/benchmark.h>

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <unordered_map>
#include <vector>

#include "character/model/controller_physics.h"
#include "character/model/model_object.h"
#include "engine/log.h"
#include "foundation/resources/resource_manager.h"

#include "support/allocation_counter.h"


namespace {

using freerun::ControllerPhysics;
using freerun::ModelObject;

// Carries the results out of the benchmark functions, which return nothing, to main, which prints
// them once all runs are done. The flag stays false when a benchmark was filtered out or its body
// did not load, and main then leaves out its line and the ratio.
struct StepTime {
  double nanosecondsPerStep = 0;
  long long allocationsPerRun = 0;
  bool measured = false;
};

StepTime g_figure;
StepTime g_box2d;

std::unique_ptr<ModelObject> LoadBody() {
  freerun::ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
  return ModelObject::Load({"0"});
}

// A later call overwrites the earlier time, so the last run of a benchmark is the one printed. The
// early return avoids a division by zero. For example, 3 ms over 1,000 steps is stored as 3,000 ns
// per step.
void Record(StepTime& time, std::chrono::steady_clock::duration elapsed, benchmark::IterationCount steps) {
  if (steps == 0) return;
  time.nanosecondsPerStep = std::chrono::duration<double, std::nano>(elapsed).count() / static_cast<double>(steps);
  time.measured = true;
}

void BM_FigureRagDollStep(benchmark::State& state) {
  std::unique_ptr<ModelObject> model = LoadBody();
  if (!model) {
    state.SkipWithError("content/Models/0.xml did not load");
    return;
  }
  ControllerPhysics physics(*model);
  physics.Start();
  physics.Render(1);  // warm up outside the count

  const long long before = freerun::bench::Allocations();
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    physics.Render(1);
    benchmark::DoNotOptimize(model->PivotNode()->Start->Y);
  }
  const auto elapsed = std::chrono::steady_clock::now() - begin;
  const long long allocations = freerun::bench::Allocations() - before;

  Record(g_figure, elapsed, state.iterations());
  // The library may call this function several times while it looks for a good iteration count.
  // Keeping the maximum means a clean later run cannot hide an allocation in an earlier one.
  g_figure.allocationsPerRun = std::max(g_figure.allocationsPerRun, allocations);
  state.counters["nodes"] = static_cast<double>(model->NodesAll().size());
  state.counters["lines"] = static_cast<double>(model->EdgesAll().size());
  state.counters["allocations"] = static_cast<double>(allocations);
  // This only marks the run as failed in the library's report; the process's exit status comes
  // from main, through g_figure.
  if (allocations != 0) state.SkipWithError("the figure's physics step allocated");
}
BENCHMARK(BM_FigureRagDollStep);

// Box2D works in metres: a level unit is taken as a centimetre.
constexpr float kMetresPerUnit = 0.01f;

// The loaded model serves only as a blueprint here and is never stepped itself. The world owns the
// bodies and joints, and the map only finds a node's body again. There is no ground, so the doll
// falls freely.
void BM_Box2DRagDollStep(benchmark::State& state) {
  std::unique_ptr<ModelObject> model = LoadBody();
  if (!model) {
    state.SkipWithError("content/Models/0.xml did not load");
    return;
  }
  b2World world(b2Vec2(0.0f, -9.8f));
  std::unordered_map<const freerun::ModelNode*, b2Body*> bodies;
  for (const freerun::ModelNode* node : model->NodesAll()) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // Y changes sign because it grows downwards in the level and upwards in Box2D: a node at (160,
    // 500) lands at (1.6, -5.0).
    def.position.Set(static_cast<float>(node->Start->X) * kMetresPerUnit,
                     -static_cast<float>(node->Start->Y) * kMetresPerUnit);
    b2Body* body = world.CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.02f;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    fixture.filter.groupIndex = -1;  // the parts of one body never collide with each other
    body->CreateFixture(&fixture);
    // The fixture has already set a mass from its density, so the node's weight must be written
    // after it. Centre and inertia stay as the fixture gave them. Nodes without a positive weight
    // get 0.1.
    b2MassData mass;
    body->GetMassData(&mass);
    mass.mass = node->Weight > 0 ? static_cast<float>(node->Weight) : 0.1f;
    body->SetMassData(&mass);
    bodies[node] = body;
  }
  for (const freerun::ModelLine* line : model->EdgesAll()) {
    b2DistanceJointDef def;
    b2Body* a = bodies[line->Start];
    b2Body* b = bodies[line->End];
    // Both ends must be among the model's nodes, or the lookup yields a null body. Initialize
    // takes the length from the current distance, so the line's own length is set afterwards;
    // equal minimum and maximum make the joint a rigid rod.
    def.Initialize(a, b, a->GetPosition(), b->GetPosition());
    def.length = static_cast<float>(line->Length) * kMetresPerUnit;
    def.minLength = def.length;
    def.maxLength = def.length;
    world.CreateJoint(&def);
  }
  // The same kick the figure's tests give, so both tumble.
  bodies[model->GetNode("NChest")]->ApplyLinearImpulseToCenter(b2Vec2(0.6f, 0.4f), true);

  const long long before = freerun::bench::Allocations();
  const auto begin = std::chrono::steady_clock::now();
  for (auto _ : state) {
    // A sixtieth of a second with 8 velocity and 3 position iterations; changing these numbers
    // changes the printed ratio.
    world.Step(1.0f / 60.0f, 8, 3);
    benchmark::DoNotOptimize(bodies.begin()->second->GetPosition());
  }
  const auto elapsed = std::chrono::steady_clock::now() - begin;
  Record(g_box2d, elapsed, state.iterations());
  g_box2d.allocationsPerRun = freerun::bench::Allocations() - before;
  state.counters["bodies"] = static_cast<double>(world.GetBodyCount());
  state.counters["joints"] = static_cast<double>(world.GetJointCount());
}
BENCHMARK(BM_Box2DRagDollStep);

}  // namespace

int main(int argc, char** argv) {
  freerun::engine::Log::SetConsoleLevel(freerun::engine::LogLevel::Warning);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  if (g_figure.measured) std::printf("figure rag doll: %.1f ns per step\n", g_figure.nanosecondsPerStep);
  if (g_box2d.measured) std::printf("Box2D rag doll:  %.1f ns per step\n", g_box2d.nanosecondsPerStep);
  // Above 1 the figure is the faster: 3,000 ns against 1,500 ns prints 2.00.
  if (g_figure.measured && g_box2d.measured && g_figure.nanosecondsPerStep > 0) {
    std::printf("Box2D / figure:  %.2f\n", g_box2d.nanosecondsPerStep / g_figure.nanosecondsPerStep);
  }
  // Checked last, so the times are printed even when the exit status reports failure.
  if (g_figure.allocationsPerRun != 0) {
    std::fprintf(stderr, "FAILED: the figure's physics step allocated %lld times\n", g_figure.allocationsPerRun);
    return 1;
  }
  return 0;
}
