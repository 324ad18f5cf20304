// Reading an expression value of ten operators: a constant one (computed once when made, then read back)
// and one over zone variables (evaluated again at every read). Reports the time and the allocations per
// read, which must stay 0 for both.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "triggers/values/trigger_expression.h"
#include "triggers/values/trigger_scope.h"
#include "triggers/values/variable.h"

#include "support/allocation_counter.h"
#include "../tests/triggers/value_views.h"

namespace {

using namespace freerun;

// A zone declaring _a .. _k.
class BenchScope : public TriggerScope {
 public:
  BenchScope() {
    for (char c = 'a'; c <= 'k'; ++c) {
      const std::string name(1, c);
      variables_[c - 'a'] = Variable::createVariable(std::to_string(c - 'a' + 2), name, this);
    }
  }
  Variable* FindVar(std::string_view key) override {
    if (key.size() != 2 || key[0] != '_' || key[1] < 'a' || key[1] > 'k') return nullptr;
    return variables_[key[1] - 'a'].get();
  }
  std::string_view ZoneName() const override { return "bench"; }
  std::optional<Pointd> ZoneCorner() const override { return Pointd(); }
  TriggerWorld* World() const override { return nullptr; }

 private:
  std::unique_ptr<Variable> variables_[11];
};

void ReadExpression(benchmark::State& state, const char* text) {
  BenchScope scope;
  const std::unique_ptr<Variable> value = Variable::createVariable(text, "bench", &scope);
  const long long before = freerun::bench::Allocations();
  for (auto _ : state) benchmark::DoNotOptimize(ReadFloat(*value));
  const long long allocations = freerun::bench::Allocations() - before;
  state.counters["allocs_per_read"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_CachedExpression(benchmark::State& state) { ReadExpression(state, "{1+2*3-4/2+5%3^2-6*7+8}"); }

void BM_UncachedExpression(benchmark::State& state) {
  ReadExpression(state, "{_a+_b*_c-_d/_e+_f%_g^_h-_i*_j+_k}");
}

BENCHMARK(BM_CachedExpression);
BENCHMARK(BM_UncachedExpression);

}  // namespace

BENCHMARK_MAIN();
