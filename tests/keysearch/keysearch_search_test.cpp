// The key search on scripted levels: obstacles that end the run unless the right key comes within a window
// of steps, items that a key inside its window collects, traps that a key springs. The search must find the
// scripts that win (or fail), collect what it can, stay within its budget and give the same answer each time.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "search.h"

namespace freerun::keysearch {
namespace {

// Ends the run at `at` unless `key` comes at a step from `earliest` to `latest`.
struct Obstacle {
  std::uint32_t at;
  Key key;
  std::uint32_t earliest;
  std::uint32_t latest;
  const char* end = "death";
};

// Collected by `key` at a step from `from` to `to`; collecting it delays everything after it by `delay`
// steps (a detour the rest of the script must allow for).
struct Item {
  std::uint32_t from;
  std::uint32_t to;
  Key key;
  ItemKind kind = ItemKind::Bonus;
  int id = 0;
  std::uint32_t delay = 0;
};

// `key` at any step ends the run 5 steps later with `end`.
struct Trap {
  Key key;
  const char* end;
};

// A level of obstacles, items and traps that wins at step `length`. Progress is 7 units a step.
class ScriptedLevel : public Simulator {
 public:
  std::uint32_t length = 1000;
  std::vector<Obstacle> obstacles;
  std::vector<Item> items;
  std::vector<Trap> traps;
  int plays = 0;
  bool broken = false;

  std::optional<Playthrough> Play(const KeyScript& keys, std::uint32_t steps, std::string& error) override {
    ++plays;
    if (broken) {
      error = "the level cannot be built";
      return std::nullopt;
    }
    return Outcome(keys, steps);
  }

  LevelTotals Totals() const override {
    LevelTotals totals;
    for (const Item& item : items) (item.kind == ItemKind::Coin ? totals.coins : totals.bonuses) += 1;
    return totals;
  }

  // The run of `keys` (no play counted).
  Playthrough Outcome(const KeyScript& keys, std::uint32_t steps = 100000) const {
    const auto pressed = [&](Key key, std::uint32_t from, std::uint32_t to) {
      return std::any_of(keys.begin(), keys.end(),
                         [&](const SimulationKey& k) { return k.key == key && k.step >= from && k.step <= to; });
    };
    Playthrough run;
    std::string state;
    std::uint32_t end = length;
    std::string result = "win";
    for (const SimulationKey& key : keys) {
      for (const Trap& trap : traps) {
        if (key.key == trap.key && key.step + 5 < end) {
          end = key.step + 5;
          result = trap.end;
        }
      }
    }
    // Obstacles and items in step order, each item's delay moving everything after it.
    std::uint32_t delay = 0;
    std::size_t nextItem = 0;
    for (const Obstacle& obstacle : obstacles) {
      for (; nextItem < items.size() && items[nextItem].from < obstacle.at; ++nextItem) {
        const Item& item = items[nextItem];
        if (item.from + delay < end && pressed(item.key, item.from + delay, item.to + delay)) {
          run.pickups.push_back({item.to + delay, item.kind, 1, item.id});
          delay += item.delay;
        }
      }
      if (obstacle.at + delay >= end) break;
      if (!pressed(obstacle.key, obstacle.earliest + delay, obstacle.latest + delay)) {
        end = obstacle.at + delay;
        result = obstacle.end;
        break;
      }
      state += "o" + std::to_string(obstacle.at);
    }
    for (; nextItem < items.size() && result == "win"; ++nextItem) {
      const Item& item = items[nextItem];
      if (item.from + delay < end && pressed(item.key, item.from + delay, item.to + delay)) {
        run.pickups.push_back({item.to + delay, item.kind, 1, item.id});
        delay += item.delay;
      }
    }
    if (result == "win") end += delay;
    if (end > steps) {
      end = steps;
      result = "none";
      std::erase_if(run.pickups, [&](const Pickup& pickup) { return pickup.step > steps; });
    }
    run.result = result;
    run.steps = end;
    run.progress = 7.0 * end;
    for (const Pickup& pickup : run.pickups) {
      (pickup.kind == ItemKind::Coin ? run.coins : run.bonuses) += 1;
      state += "i" + std::to_string(pickup.item);
    }
    run.stateHash = state;
    return run;
  }
};

SearchOptions Options(Goal goal = Goal::Win) {
  SearchOptions options;
  options.goal = goal;
  options.steps = 5000;
  return options;
}

TEST(KeySearch, FindsTheKeysEachObstacleNeeds) {
  struct Case {
    const char* name;
    std::vector<Obstacle> obstacles;
  } cases[] = {
      {"no obstacle", {}},
      {"one gap", {{150, Key::Up, 100, 130}}},
      {"a slide, then two gaps",
       {{200, Key::Down, 160, 190}, {400, Key::Up, 350, 380}, {700, Key::Up, 640, 660}}},
      // Narrower than the spacing of the first decision points: only the finer ones hit it.
      {"a tight window", {{300, Key::Up, 241, 242}}},
      // Far before the end it causes: only the wider windows reach it.
      {"a key long before its obstacle", {{900, Key::Right, 300, 310}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedLevel level;
    level.obstacles = c.obstacles;
    const SearchResult result = Search(level, Options());
    ASSERT_TRUE(result.found);
    EXPECT_EQ(result.run.result, "win");
    EXPECT_EQ(level.Outcome(result.keys).result, "win") << FormatKeys(result.keys);
    EXPECT_EQ(result.keys.size(), c.obstacles.size()) << "one key per obstacle: " << FormatKeys(result.keys);
    EXPECT_TRUE(std::is_sorted(result.keys.begin(), result.keys.end(),
                               [](const auto& a, const auto& b) { return a.step < b.step; }));
    EXPECT_EQ(result.stats.runs, static_cast<std::size_t>(level.plays));
    EXPECT_FALSE(result.stats.budgetReached);
  }
}

TEST(KeySearch, AnUnwinnableLevelEndsTheSearchWithoutAWin) {
  ScriptedLevel level;
  level.obstacles = {{100, Key::Up, 60, 90}, {300, Key::Up, 1, 0}};  // the second has no window at all
  const SearchResult result = Search(level, Options());
  EXPECT_FALSE(result.found);
  EXPECT_TRUE(result.error.empty());
  EXPECT_FALSE(result.stats.budgetReached) << "the search ran out of scripts, not of time";
  EXPECT_TRUE(result.keys.empty()) << FormatKeys(result.keys);
  EXPECT_EQ(result.run.result, "death");
}

TEST(KeySearch, TheBudgetStopsASearchThatWouldRunOnAndItSaysSo) {
  ScriptedLevel level;
  level.length = 55000;
  level.obstacles = {{50000, Key::Up, 1, 0}};
  SearchOptions options = Options();
  options.steps = 60000;
  options.budgetSeconds = 1;
  SearchHooks hooks;
  hooks.now = [&level] { return level.plays * 0.01; };  // each run takes a hundredth of a second
  const SearchResult result = Search(level, options, hooks);
  EXPECT_FALSE(result.found);
  EXPECT_TRUE(result.stats.budgetReached);
  EXPECT_LE(level.plays, 101);
  EXPECT_DOUBLE_EQ(result.stats.seconds, level.plays * 0.01);
}

TEST(KeySearch, TheSameLevelAndOptionsGiveTheSameScript) {
  const auto search = [] {
    ScriptedLevel level;
    level.obstacles = {{200, Key::Down, 160, 190}, {400, Key::Up, 350, 380}};
    level.items = {{250, 300, Key::Up, ItemKind::Bonus, 1}, {420, 430, Key::Up, ItemKind::Coin, 2}};
    SearchOptions options = Options();
    options.collect = {true, true, false};
    const SearchResult result = Search(level, options);
    return std::pair{FormatKeys(result.keys), result.stats.runs};
  };
  EXPECT_EQ(search(), search());
}

TEST(KeySearch, AWinCollectsTheItemsAskedForAndKeepsNoKeyItDoesNotNeed) {
  ScriptedLevel level;
  level.obstacles = {{200, Key::Up, 150, 180}, {600, Key::Up, 540, 570}};
  level.items = {
      {100, 120, Key::Up, ItemKind::Coin, 1},
      {300, 310, Key::Up, ItemKind::Bonus, 2},
      // Collecting it costs 30 steps, so the second obstacle's key must come later than before.
      {400, 420, Key::Down, ItemKind::Bonus, 3, 30},
      {800, 805, Key::Up, ItemKind::Coin, 4},
  };
  SearchOptions options = Options();
  options.collect = {true, true, false};
  const SearchResult result = Search(level, options);
  ASSERT_TRUE(result.found);
  const Playthrough replay = level.Outcome(result.keys);
  EXPECT_EQ(replay.result, "win");
  EXPECT_EQ(replay.coins, 2) << FormatKeys(result.keys);
  EXPECT_EQ(replay.bonuses, 2) << FormatKeys(result.keys);
  EXPECT_EQ(result.run.coins, replay.coins);
  EXPECT_EQ(result.run.bonuses, replay.bonuses);
  for (std::size_t i = 0; i < result.keys.size(); ++i) {
    KeyScript fewer = result.keys;
    fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
    const Playthrough without = level.Outcome(fewer);
    EXPECT_TRUE(without.result != "win" || without.coins + without.bonuses < replay.coins + replay.bonuses)
        << "key " << i << " of " << FormatKeys(result.keys) << " changes nothing";
  }
}

TEST(KeySearch, ItemsNotAskedForAreNotHuntedFor) {
  ScriptedLevel level;
  level.obstacles = {{200, Key::Up, 150, 180}};
  level.items = {{300, 310, Key::Down, ItemKind::Bonus, 1}, {400, 410, Key::Down, ItemKind::Coin, 2}};
  SearchOptions options = Options();
  options.collect = {true, false, false};
  const SearchResult result = Search(level, options);
  ASSERT_TRUE(result.found);
  EXPECT_EQ(result.run.coins, 1);
  EXPECT_EQ(result.run.bonuses, 0) << FormatKeys(result.keys);
}

TEST(KeySearch, AFailureIsTheRunWithoutKeysWhenThatFails) {
  ScriptedLevel level;
  level.obstacles = {{150, Key::Up, 100, 130}};
  const SearchResult result = Search(level, Options(Goal::Fail));
  ASSERT_TRUE(result.found);
  EXPECT_TRUE(result.keys.empty()) << FormatKeys(result.keys);
  EXPECT_EQ(result.run.result, "death");
  EXPECT_EQ(level.plays, 1);
}

TEST(KeySearch, AFailureOfALevelThatWinsWithoutKeysTakesOneKey) {
  ScriptedLevel level;
  level.traps = {{Key::Left, "arrest"}};
  const SearchResult result = Search(level, Options(Goal::Fail));
  ASSERT_TRUE(result.found);
  ASSERT_EQ(result.keys.size(), 1u);
  EXPECT_EQ(result.keys[0].key, Key::Left);
  EXPECT_EQ(result.run.result, "arrest");
  EXPECT_TRUE(IsFailure(level.Outcome(result.keys).result));
}

TEST(KeySearch, AFailingSimulatorStopsTheSearchWithItsMessage) {
  ScriptedLevel level;
  level.broken = true;
  const SearchResult result = Search(level, Options());
  EXPECT_FALSE(result.found);
  EXPECT_EQ(result.error, "the level cannot be built");
  EXPECT_EQ(level.plays, 1);
}

TEST(KeySearch, ProgressLinesComeAsItSearches) {
  ScriptedLevel level;
  level.obstacles = {{150, Key::Up, 100, 130}};
  std::vector<std::string> lines;
  SearchHooks hooks;
  hooks.progress = [&](const std::string& line) { lines.push_back(line); };
  ASSERT_TRUE(Search(level, Options(), hooks).found);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front().rfind("without keys: death at step 150", 0), 0u) << lines.front();
  EXPECT_EQ(lines.back().rfind("found: win", 0), 0u) << lines.back();
}

TEST(KeySearch, KeysAreWrittenAsTheSimulatorReadsThem) {
  EXPECT_EQ(FormatKeys({}), "");
  EXPECT_EQ(FormatKeys({{0, Key::Up}, {12, Key::Down}, {300, Key::Left}, {4000, Key::Right}}),
            "0:Up,12:Down,300:Left,4000:Right");
}

}  // namespace
}  // namespace freerun::keysearch
