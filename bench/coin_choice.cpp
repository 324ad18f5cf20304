// The coin choice of a level start or reload (CoinSetter::SetCoins) on spots made from elements, without a
// level: a shipped level's spots, and levels of many spots where a try seldom fits (the shuffles of a whole
// group for each try made these quadratic) or where a spot below 0 keeps groups that cannot fit in play.
// Each iteration switches every spot off first, as a reload does.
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

// n spots, spot i of weight `weight(i)` in group `group(i)`, chosen for `total`.
template <class Weight, class Group>
void Choose(benchmark::State& state, int n, Weight weight, Group group, int total) {
  Spots spots;
  for (int i = 0; i < n; ++i) spots.Add(weight(i), group(i));
  spots.Choose(state, total);
}

// A shipped level's size: 15 spots of weight 1 in one group and 3 in another, total 10.
void BM_CoinChoiceShippedLevel(benchmark::State& state) {
  Choose(state, 18, [](int) { return 1; }, [](int i) { return i < 15 ? 2 : 3; }, 10);
}
BENCHMARK(BM_CoinChoiceShippedLevel)->Unit(benchmark::kMicrosecond);

// n - 1 spots of weight 2 and one of weight 1 in one group, total 1: a try fits with odds of 1 in n.
void BM_CoinChoiceSeldomFits(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  Choose(state, n, [n](int i) { return i == n / 2 ? 1 : 2; }, [](int) { return 0; }, 1);
}
BENCHMARK(BM_CoinChoiceSeldomFits)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Arg(19001)
    ->Unit(benchmark::kMillisecond);

// n spots without a Score (weight 0) in the default group, total 1: every spot comes, one a round.
void BM_CoinChoiceWeightZero(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  Choose(state, n, [](int) { return 0; }, [](int) { return 0; }, 1);
}
BENCHMARK(BM_CoinChoiceWeightZero)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Arg(19001)
    ->Unit(benchmark::kMillisecond);

// n groups of one spot of weight 1, total n / 2: one round.
void BM_CoinChoiceGroupsOfOne(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  Choose(state, n, [](int) { return 1; }, [](int i) { return i; }, n / 2);
}
BENCHMARK(BM_CoinChoiceGroupsOfOne)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Arg(19001)
    ->Unit(benchmark::kMillisecond);

// n spots, total 1: n / 2 groups of one spot of weight 2, and the other spots in one group, one of weight
// `weight` and the rest of weight 0. While a spot below 0 is off, what remains may still grow to fit the
// groups of weight 2.
void BM_CoinChoiceOneOddSpot(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const auto weight = static_cast<int>(state.range(1));
  const int firstOfTwo = n - n / 2;
  Choose(state, n, [weight, firstOfTwo](int i) { return i == 0 ? weight : i < firstOfTwo ? 0 : 2; },
         [firstOfTwo](int i) { return i < firstOfTwo ? 0 : i; }, 1);
}
BENCHMARK(BM_CoinChoiceOneOddSpot)->Args({1 << 14, -1})->Args({100001, -1})->Args({100001, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
