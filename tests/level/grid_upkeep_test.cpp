// What the grid's upkeep of moving quads costs: a hop, a sway, a start and an end allocate nothing once the
// grid has grown to its working size, a sway within a moving quad's margin leaves the tree alone, and a query
// meets only the moving and once-moved quads near it, however many are held elsewhere.

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "../../bench/support/allocation_counter.h"
#include "level/runtime/grid.h"
#include "level/runtime/platform_runner.h"

// The counter's deletes free what malloc gave, so the forms of new that it leaves alone (the standard sorts'
// buffers use them) must take malloc too; the sanitizer build checks that the two match.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  freerun::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }

namespace freerun {
namespace {

using Platforms = std::vector<std::unique_ptr<PlatformRunner>>;

PlatformRunner* AddPlatform(Grid& grid, Platforms& platforms, float x, float y, float width, float height) {
  auto platform = std::make_unique<PlatformRunner>("p", x, y, width, height, false);
  platform->InitRunner({0, 0});
  grid.Add(platform.get());
  platforms.push_back(std::move(platform));
  return platforms.back().get();
}

QuadSet Query(const Grid& grid, float x, float y, float width, float height) {
  QuadSet result;
  grid.GetAll(Rectangle(x, y, width, height), result);
  return result;
}

// Every heap allocation, by operator new or by malloc (the tree's nodes are malloc'd).
struct Heap {
  long long allocations = bench::Allocations();
  std::size_t bytesInUse = mallinfo2().uordblks;
};

// Platforms hopping a cell every step, swaying astride a cell boundary, quads over many cells started and
// stopped again and again, small ones that go back into their cells when they stop, and figures' queries
// among them: once one round has grown everything, further rounds allocate nothing.
TEST(GridUpkeep, HopsSwaysStartsAndEndsAllocateNothingOnceGrown) {
  Grid grid;
  Platforms platforms;
  std::vector<PlatformRunner*> hoppers, swayers, large, small;
  for (int i = 0; i < 200; ++i) hoppers.push_back(AddPlatform(grid, platforms, 400.0f * i, 0, 390, 390));
  for (int i = 0; i < 20; ++i) swayers.push_back(AddPlatform(grid, platforms, 195, 1000.0f + 20 * i, 10, 10));
  for (int i = 0; i < 10; ++i) large.push_back(AddPlatform(grid, platforms, 2000.0f * i, 3000, 1590, 1590));
  for (int i = 0; i < 10; ++i) small.push_back(AddPlatform(grid, platforms, 50.0f * i, 6000, 10, 10));
  QuadSet result;
  const auto look = [&](float x, float y) {
    result.clear();
    grid.GetAll(Rectangle(x, y, 60, 150), result);
  };
  const auto round = [&] {
    for (PlatformRunner* p : hoppers) p->TransformationStart();
    for (PlatformRunner* p : swayers) p->TransformationStart();
    for (int step = 0; step < 60; ++step) {
      const float hop = step < 30 ? 200.0f : -200.0f;
      for (PlatformRunner* p : hoppers) p->UpdatePosition({hop, 0});
      for (PlatformRunner* p : swayers) p->UpdatePosition({step % 2 == 0 ? 10.0f : -10.0f, 0});
      for (PlatformRunner* p : large) (step % 2 == 0 ? p->TransformationStart() : p->TransformationEnd());
      for (PlatformRunner* p : small) {
        if (step % 2 == 0) {
          p->TransformationStart();
          p->UpdatePosition({1, 0});
        } else {
          p->UpdatePosition({-1, 0});
          p->TransformationEnd();
        }
      }
      look(10, 10);
      look(4000, 100);
      look(190, 1100);
      look(2500, 3500);
      look(100, 6000);
    }
    for (PlatformRunner* p : hoppers) p->TransformationEnd();
    for (PlatformRunner* p : swayers) p->TransformationEnd();
  };
  round();
  const Heap before;
  for (int i = 0; i < 3; ++i) round();
  const Heap after;
  EXPECT_EQ(after.allocations - before.allocations, 0);
  EXPECT_EQ(after.bytesInUse, before.bytesInUse);
  // Where they all came to rest.
  EXPECT_EQ(Query(grid, 10, 10, 1, 1), (QuadSet{hoppers[0]}));
  EXPECT_EQ(grid.MovingCount(), 0u);
  EXPECT_TRUE(grid.RestsInTree(large[0]));
  EXPECT_FALSE(grid.RestsInTree(small[0]));
}

// A moving quad astride a cell boundary swaying 10 units: its cells change every step, its box in the tree
// never does, and every query meets it exactly while its cells meet the query's. A quad hopping a cell every
// step moves its box only now and then.
TEST(GridUpkeep, ASwayWithinTheMarginMovesNoBoxInTheTree) {
  Grid grid;
  Platforms platforms;
  PlatformRunner* sway = AddPlatform(grid, platforms, 195, 0, 10, 10);  // columns 0 and 1
  PlatformRunner* hop = AddPlatform(grid, platforms, 0, 1000, 390, 390);
  sway->TransformationStart();
  hop->TransformationStart();
  const std::uint64_t placed = grid.Done().boxesPlaced;
  EXPECT_EQ(placed, 2u);
  for (int step = 0; step < 100; ++step) {
    sway->UpdatePosition({step % 2 == 0 ? 10.0f : -10.0f, 0});
    const bool inColumn0 = Grid::Bounds(sway->rectangle).MinX == 0;
    EXPECT_EQ(Query(grid, 100, 5, 1, 1).contains(sway), inColumn0) << "step " << step;
    EXPECT_TRUE(Query(grid, 300, 5, 1, 1).contains(sway)) << "step " << step;
  }
  EXPECT_EQ(grid.Done().boxesPlaced, placed);

  for (int step = 0; step < 100; ++step) {
    hop->UpdatePosition({200, 0});
    const float x = hop->rectangle.MinX();
    EXPECT_EQ(Query(grid, x + 5, 1005, 1, 1), (QuadSet{hop})) << "step " << step;
    EXPECT_TRUE(Query(grid, x - 205, 1005, 1, 1).empty()) << "step " << step;
  }
  // The box reaches some steps ahead of a quad that moves on.
  EXPECT_LE(grid.Done().boxesPlaced - placed, 100u / 8);
}

// A level's shape decides nothing: thousands of quads moving at one far spot, moving below the query's rows,
// or resting in the tree once they have moved, cost a query near a few others only those few.
TEST(GridUpkeep, AQueryMeetsOnlyTheQuadsNearIt) {
  constexpr int kMany = 2000;
  struct Shape {
    const char* name;
    std::function<void(Grid&, Platforms&)> make;
  };
  const Shape shapes[] = {
      {"moving at one far spot",
       [](Grid& grid, Platforms& platforms) {
         for (int i = 0; i < kMany; ++i) AddPlatform(grid, platforms, 60000, -6000, 10, 10)->TransformationStart();
       }},
      {"moving over 65 columns below the query",
       [](Grid& grid, Platforms& platforms) {
         for (int i = 0; i < kMany; ++i) {
           AddPlatform(grid, platforms, -6000, 1000.0f + 5 * (i % 100), 12900, 10)->TransformationStart();
         }
       }},
      {"at rest in the tree far off",
       [](Grid& grid, Platforms& platforms) {
         for (int i = 0; i < kMany; ++i) {
           PlatformRunner* p = AddPlatform(grid, platforms, 30000, 10000, 1790, 1790);
           p->TransformationStart();
           p->UpdatePosition({1, 0});
           p->TransformationEnd();
         }
       }},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    Grid grid;
    Platforms platforms;
    shape.make(grid, platforms);
    PlatformRunner* nearMoving = AddPlatform(grid, platforms, 100, 100, 10, 10);
    PlatformRunner* nearResting = AddPlatform(grid, platforms, 300, 100, 13000, 10);  // 66 columns
    nearMoving->TransformationStart();
    nearResting->TransformationStart();
    nearResting->TransformationEnd();
    EXPECT_TRUE(grid.RestsInTree(nearResting));
    const std::uint64_t met = grid.Done().boxesMet;
    // A query over 50 x 4 cells, more than the figures' own.
    EXPECT_EQ(Query(grid, -5000, 0, 10000, 600), (QuadSet{nearMoving, nearResting}));
    EXPECT_LE(grid.Done().boxesMet - met, 4u);
  }
}

}  // namespace
}  // namespace freerun
