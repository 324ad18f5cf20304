// The coin choice of a level start or reload (CoinSetter::SetCoins) on spots made from elements, without a
// level: a shipped level's spots, and levels of many spots where a try seldom fits (the shuffles of a whole
// group for each try made these quadratic). Each iteration switches every spot off first, as a reload does.
// Results per machine: coin_choice.md beside this file.

#include <benchmark/benchmark.h>

#include <memory>
#include <pugixml.hpp>
#include <vector>

#include "foundation/util/random.h"
#include "level/runtime/coin_runner.h"
#include "level/runtime/coin_setter.h"

namespace {

using namespace freerun;

class Spots {
 public:
  void Add(int weight, int group) {
    pugi::xml_node node = document_.append_child("Item");
    node.append_attribute("Type") = 1;
    node.append_attribute("Score") = weight;
    node.append_attribute("GroupId") = group;
    coins_.push_back(std::make_unique<CoinRunner>(node));
    pointers_.push_back(coins_.back().get());
  }

  void Choose(benchmark::State& state, int total) {
    Random random(1);
    int switchedOn = 0;
    for (auto _ : state) {
      for (CoinRunner* coin : pointers_) coin->Reset();
      CoinSetter::SetCoins(pointers_, total, random);
      benchmark::DoNotOptimize(pointers_.front()->enabled);
    }
    for (const CoinRunner* coin : pointers_) switchedOn += coin->enabled;
    state.counters["switched on"] = switchedOn;
  }

 private:
  pugi::xml_document document_;
  std::vector<std::unique_ptr<CoinRunner>> coins_;
  std::vector<CoinRunner*> pointers_;
};

// The first level's: 15 spots of weight 1 in one group and 3 in another, total 10.
void BM_CoinChoiceShippedLevel(benchmark::State& state) {
  Spots spots;
  for (int i = 0; i < 18; ++i) spots.Add(1, i < 15 ? 2 : 3);
  spots.Choose(state, 10);
}
BENCHMARK(BM_CoinChoiceShippedLevel)->Unit(benchmark::kMicrosecond);

// n - 1 spots of weight 2 and one of weight 1 in one group, total 1: a try fits with odds of 1 in n.
void BM_CoinChoiceSeldomFits(benchmark::State& state) {
  Spots spots;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) spots.Add(i == n / 2 ? 1 : 2, 0);
  spots.Choose(state, 1);
}
BENCHMARK(BM_CoinChoiceSeldomFits)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Arg(19001)
    ->Unit(benchmark::kMillisecond);

// n spots without a Score (weight 0) in the default group, total 1: every spot comes, one a round.
void BM_CoinChoiceWeightZero(benchmark::State& state) {
  Spots spots;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) spots.Add(0, 0);
  spots.Choose(state, 1);
}
BENCHMARK(BM_CoinChoiceWeightZero)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Arg(19001)
    ->Unit(benchmark::kMillisecond);

// n groups of one spot of weight 1, total n / 2: one round.
void BM_CoinChoiceGroupsOfOne(benchmark::State& state) {
  Spots spots;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) spots.Add(1, i);
  spots.Choose(state, n / 2);
}
BENCHMARK(BM_CoinChoiceGroupsOfOne)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Arg(19001)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
