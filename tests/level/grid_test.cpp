// The spatial grid: which cells a quad enters (negative and boundary coordinates), queries that create
// nothing, moving quads found where they are until they stop, quads over many cells held apart from the cells
// without changing what a query delivers, and the reset at a reload.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "level/runtime/grid.h"
#include "level/runtime/platform_runner.h"

namespace freerun {
namespace {

std::unique_ptr<PlatformRunner> MakePlatform(float x, float y, float width, float height) {
  auto platform = std::make_unique<PlatformRunner>("p", x, y, width, height, false);
  platform->InitRunner({0, 0});
  return platform;
}

QuadSet Query(const Grid& grid, float x, float y, float width, float height) {
  QuadSet result;
  grid.GetAll(Rectangle(x, y, width, height), result);
  return result;
}

bool Holds(const std::unique_ptr<GridCell>& cell, QuadRunner* q) { return cell->contains(q); }

// The set behind the cells and the collision pass: each quad once, walked in the order added, through the
// growth of its table and the removals that rebuild it.
TEST(GridQuadSet, KeepsEntryOrderThroughGrowthAndRemoval) {
  std::vector<std::unique_ptr<PlatformRunner>> quads;
  for (int i = 0; i < 100; ++i) quads.push_back(MakePlatform(static_cast<float>(i), 0, 1, 1));
  QuadSet set;
  for (int i = 99; i >= 0; --i) EXPECT_TRUE(set.insert(quads[static_cast<std::size_t>(i)].get()));
  EXPECT_FALSE(set.insert(quads[50].get()));
  EXPECT_FALSE(set.insert(nullptr));
  for (int i = 0; i < 100; i += 3) EXPECT_TRUE(set.erase(quads[static_cast<std::size_t>(i)].get()));
  EXPECT_FALSE(set.erase(quads[0].get()));

  std::vector<QuadRunner*> expected;
  for (int i = 99; i >= 0; --i) {
    if (i % 3 != 0) expected.push_back(quads[static_cast<std::size_t>(i)].get());
  }
  EXPECT_EQ(std::vector<QuadRunner*>(set.begin(), set.end()), expected);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(set.contains(quads[static_cast<std::size_t>(i)].get()), i % 3 != 0) << i;

  set.clear();
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(set.contains(quads[1].get()));
  EXPECT_TRUE(set.insert(quads[1].get()));
}

TEST(GridBounds, CellIndexesRoundTowardMinusInfinity) {
  const struct {
    float min, max;
    int first, last;
  } cases[] = {
      {-10, 10, -1, 0}, {0, 200, 0, 1},   {199.9f, 199.9f, 0, 0}, {-0.5f, -0.5f, -1, -1},
      {-200, -200, -1, -1}, {-200.5f, -200.5f, -2, -2}, {400, 400, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
    const RectangleInt x = Grid::Bounds(Rectangle(c.min, 0, c.max - c.min, 0));
    EXPECT_EQ(x.MinX, c.first);
    EXPECT_EQ(x.MaxX, c.last);
    const RectangleInt y = Grid::Bounds(Rectangle(0, c.min, 0, c.max - c.min));
    EXPECT_EQ(y.MinY, c.first);
    EXPECT_EQ(y.MaxY, c.last);
  }
}

TEST(GridAdd, AQuadAcrossZeroIsInColumnsMinusOneAndZero) {
  Grid grid;
  const auto q = MakePlatform(-10, 0, 20, 50);
  grid.Add(q.get());
  ASSERT_EQ(grid.Columns.Left.size(), 2u);
  ASSERT_EQ(grid.Columns.Right.size(), 1u);
  ASSERT_EQ(grid.Columns.Left[1].Up.size(), 1u);
  EXPECT_TRUE(Holds(grid.Columns.Left[1].Up[0], q.get()));
  EXPECT_TRUE(Holds(grid.Columns.Right[0].Up[0], q.get()));
  EXPECT_EQ(grid.EnteredCells(q.get()), 2);
  EXPECT_TRUE(grid.Columns.Left[0].Up.empty());  // the placeholder stays unused
}

TEST(GridAdd, ARightEdgeOnABoundaryReachesTheNextColumn) {
  Grid grid;
  const auto q = MakePlatform(0, 0, 200, 50);
  grid.Add(q.get());
  ASSERT_EQ(grid.Columns.Right.size(), 2u);
  EXPECT_TRUE(Holds(grid.Columns.Right[0].Up[0], q.get()));
  EXPECT_TRUE(Holds(grid.Columns.Right[1].Up[0], q.get()));
  EXPECT_EQ(grid.Columns.Left.size(), 1u);
}

TEST(GridAdd, NegativeRowsGrowWithoutGaps) {
  Grid grid;
  const auto q = MakePlatform(-450, -450, 10, 10);  // column -3, row -3 only
  grid.Add(q.get());
  ASSERT_EQ(grid.Columns.Left.size(), 4u);
  const Rows& column = grid.Columns.Left[3];
  ASSERT_EQ(column.Down.size(), 4u);
  EXPECT_TRUE(Holds(column.Down[3], q.get()));
  EXPECT_FALSE(Holds(column.Down[2], q.get()));
  EXPECT_TRUE(column.Up.empty());
  EXPECT_EQ(grid.EnteredCells(q.get()), 1);
  EXPECT_EQ(Query(grid, -410, -410, 1, 1), (QuadSet{q.get()}));
  EXPECT_TRUE(Query(grid, -250, -250, 1, 1).empty());
}

TEST(GridAdd, AddingTwiceEntersOnceAndAttachesOnce) {
  Grid grid;
  const auto q = MakePlatform(0, 0, 300, 50);
  grid.Add(q.get());
  grid.Add(q.get());
  EXPECT_EQ(grid.EnteredCells(q.get()), 2);
  grid.Remove(q.get());
  grid.Add(std::vector<QuadRunner*>{q.get(), nullptr, q.get()});
  EXPECT_EQ(grid.EnteredCells(q.get()), 2);
  EXPECT_EQ(grid.Columns.Right[0].Up[0]->size(), 1u);
  EXPECT_EQ(q->OnTransformationStart.size(), 1u);
  EXPECT_EQ(q->OnTransformationEnd.size(), 1u);
}

TEST(GridRemove, TakesTheQuadOutOfEveryCellAndIgnoresStrangers) {
  Grid grid;
  const auto q = MakePlatform(-10, -10, 20, 20);
  const auto stranger = MakePlatform(0, 0, 1, 1);
  grid.Add(q.get());
  grid.Remove(stranger.get());
  EXPECT_EQ(Query(grid, -5, -5, 10, 10), (QuadSet{q.get()}));
  grid.Remove(q.get());
  EXPECT_FALSE(grid.IsEntered(q.get()));
  EXPECT_TRUE(Query(grid, -5, -5, 10, 10).empty());
}

TEST(GridQuery, CreatesNothingAndVisitsBoundaryColumns) {
  Grid grid;
  const auto inColumn2 = MakePlatform(400, 0, 50, 50);
  const auto atOrigin = MakePlatform(0, 0, 10, 10);
  grid.Add(inColumn2.get());
  grid.Add(atOrigin.get());
  ASSERT_EQ(grid.Columns.Right.size(), 3u);

  EXPECT_EQ(Query(grid, 0, 0, 400, 10), (QuadSet{atOrigin.get(), inColumn2.get()}));  // MaxX = 400
  EXPECT_EQ(Query(grid, 0, 0, 399, 10), (QuadSet{atOrigin.get()}));
  EXPECT_TRUE(Query(grid, -5000, -5000, 100, 100).empty());
  EXPECT_TRUE(Query(grid, 5000, 5000, 100, 100).empty());
  EXPECT_TRUE(Query(grid, 0, 1000, 100, 100).empty());  // an existing column, rows never made
  EXPECT_TRUE(Query(grid, 0, -1000, 100, 100).empty());

  EXPECT_EQ(grid.Columns.Left.size(), 1u);
  EXPECT_EQ(grid.Columns.Right.size(), 3u);
  EXPECT_EQ(grid.Columns.Right[0].Up.size(), 1u);
  EXPECT_EQ(grid.Columns.Right[0].Down.size(), 1u);
}

// The order is the one the level gives, not the quads' construction or addresses: the moving quads in the
// order they started moving, then the cells column by column, each cell's quads in the order entered.
TEST(GridQuery, DeliversMovingQuadsFirstThenEachCellInEntryOrder) {
  Grid grid;
  const auto a = MakePlatform(0, 0, 10, 10);
  const auto b = MakePlatform(5, 5, 10, 10);
  const auto c = MakePlatform(-5, -5, 10, 10);  // cells of columns -1 and 0, rows -1 and 0
  const auto early = MakePlatform(150, 150, 10, 10);
  const auto late = MakePlatform(-150, 50, 10, 10);
  grid.Add({b.get(), c.get(), a.get(), late.get(), early.get()});
  early->TransformationStart();
  late->TransformationStart();

  QuadSet result{a.get()};  // added to, not cleared
  grid.GetAll(Rectangle(-1, -1, 2, 2), result);
  EXPECT_EQ(result, (QuadSet{a.get(), early.get(), late.get(), c.get(), b.get()}));

  // A quad that stops and starts again goes to the end of the moving quads.
  early->TransformationEnd();
  early->TransformationStart();
  EXPECT_EQ(Query(grid, -1, -1, 2, 2), (QuadSet{late.get(), early.get(), c.get(), b.get(), a.get()}));
}

// An entry leaves its cell in one step: the quads before and after it keep their order, and a quad entered
// again comes last.
TEST(GridQuery, AQuadLeavingACellKeepsTheOrderOfTheRest) {
  Grid grid;
  std::vector<std::unique_ptr<PlatformRunner>> quads;
  for (int i = 0; i < 5; ++i) quads.push_back(MakePlatform(static_cast<float>(10 * i), 0, 10, 10));
  const auto at = [&](int i) { return quads[static_cast<std::size_t>(i)].get(); };
  for (int i = 0; i < 5; ++i) grid.Add(at(i));
  grid.Remove(at(0));
  grid.Remove(at(2));
  grid.Remove(at(4));
  EXPECT_EQ(Query(grid, 0, 0, 1, 1), (QuadSet{at(1), at(3)}));
  grid.Add(at(2));
  grid.Add(at(0));
  EXPECT_EQ(Query(grid, 0, 0, 1, 1), (QuadSet{at(1), at(3), at(2), at(0)}));
  EXPECT_EQ(grid.Columns.Right[0].Up[0]->size(), 4u);
  // The cell packed its quads together as they left: each still leaves from where it now is.
  grid.Remove(at(3));
  grid.Remove(at(0));
  EXPECT_EQ(Query(grid, 0, 0, 1, 1), (QuadSet{at(1), at(2)}));
  grid.Add(at(4));
  grid.Remove(at(1));
  EXPECT_EQ(Query(grid, 0, 0, 1, 1), (QuadSet{at(2), at(4)}));
  EXPECT_EQ(grid.Columns.Right[0].Up[0]->size(), 2u);
}

// A quad over several of the cells a query walks comes once, where the walk first meets it: the columns
// below 0 from -1 down, then those from 0 up, and within each column the rows alike.
TEST(GridQuery, AQuadOverManyCellsComesOnceFromTheFirstCellTheQueryWalks) {
  Grid grid;
  const auto across = MakePlatform(-350, -350, 700, 700);  // columns and rows -2 to 1
  const auto belowLeft = MakePlatform(-500, -500, 10, 10);  // column and row -3
  const auto up = MakePlatform(150, -500, 100, 100);         // columns 0 and 1, rows -3 and -2
  const auto left = MakePlatform(-150, 50, 10, 10);          // column -1, row 0
  const auto right = MakePlatform(450, 450, 400, 10);        // columns 2 to 4, row 2
  grid.Add({across.get(), belowLeft.get(), up.get(), left.get(), right.get()});

  // Walked: column -1 (rows -1, -2, -3, 0, 1, 2), column -2, column -3, then columns 0, 1, 2.
  EXPECT_EQ(Query(grid, -599, -599, 1100, 1100),
            (QuadSet{across.get(), left.get(), belowLeft.get(), up.get(), right.get()}));
  // A query over part of each: the first cells it walks differ, the quads still come once each.
  EXPECT_EQ(Query(grid, 0, -450, 600, 400), (QuadSet{across.get(), up.get()}));
  EXPECT_EQ(Query(grid, 500, 460, 10, 10), (QuadSet{right.get()}));
}

TEST(GridMoving, AMovingQuadIsFoundWhereverItMovesUntilItStops) {
  Grid grid;
  const auto mover = MakePlatform(0, 0, 100, 20);
  const auto still = MakePlatform(0, 0, 100, 20);
  grid.Add({mover.get(), still.get()});

  mover->TransformationStart();
  EXPECT_FALSE(grid.IsEntered(mover.get()));
  EXPECT_TRUE(grid.IsMoving(mover.get()));
  EXPECT_EQ(Query(grid, 10, 10, 1, 1), (QuadSet{mover.get(), still.get()}));

  for (int step = 0; step < 10; ++step) mover->UpdatePosition({100, 0});  // to x = 1000
  EXPECT_EQ(Query(grid, 10, 10, 1, 1), (QuadSet{still.get()}));
  EXPECT_EQ(Query(grid, 1050, 10, 1, 1), (QuadSet{mover.get()}));
  mover->TransformationStart();  // a second transformation on it
  mover->TransformationEnd();
  EXPECT_EQ(Query(grid, 1050, 10, 1, 1), (QuadSet{mover.get()}));
  mover->TransformationEnd();
  EXPECT_EQ(grid.MovingCount(), 0u);
  EXPECT_EQ(Query(grid, 10, 10, 1, 1), (QuadSet{still.get()}));
  EXPECT_EQ(Query(grid, 1050, 10, 1, 1), (QuadSet{mover.get()}));
  EXPECT_TRUE(Query(grid, 9000, 9000, 1, 1).empty());

  // Beyond the reach a moving quad is held in the outermost cells, where a query out there still finds it.
  mover->TransformationStart();
  mover->UpdatePosition({1e30f, 0});
  EXPECT_EQ(Query(grid, 5e29f, 10, 1, 1), (QuadSet{mover.get()}));
  EXPECT_TRUE(Query(grid, 1050, 10, 1, 1).empty());
}

// A query meets the moving quads whose cells meet its own, in the order they started, whatever their size,
// and none of the others: the far ones cost a figure nothing. A rectangle that is not a number meets every
// rectangle, as the figures' collision tests see it, so it meets every moving quad.
TEST(GridMoving, AQueryMeetsOnlyTheMovingQuadsNearIt) {
  Grid grid;
  const auto near = MakePlatform(0, 0, 10, 10);
  const auto edge = MakePlatform(-200, 380, 10, 20);  // column -1, rows 1 and 2
  const auto far = MakePlatform(3000, 0, 10, 10);
  const auto farBelow = MakePlatform(0, 3000, 10, 10);
  const auto wide = MakePlatform(-30000, -1000, 60000, 100);  // 301 columns, row -5
  const auto resting = MakePlatform(20, 20, 10, 10);
  grid.Add({near.get(), edge.get(), far.get(), farBelow.get(), wide.get(), resting.get()});
  const std::initializer_list<QuadRunner*> startOrder{wide.get(), far.get(), edge.get(), farBelow.get(), near.get()};
  for (QuadRunner* q : startOrder) q->TransformationStart();
  EXPECT_EQ(Query(grid, 0, 0, 5, 5), (QuadSet{near.get(), resting.get()}));
  EXPECT_EQ(Query(grid, -1, -1000, 2, 1199), (QuadSet{wide.get(), near.get(), resting.get()}));
  // MaxY on row 1's edge: that row too.
  EXPECT_EQ(Query(grid, -1, -1000, 2, 1200), (QuadSet{wide.get(), edge.get(), near.get(), resting.get()}));
  EXPECT_EQ(Query(grid, 25000, -950, 1, 1), (QuadSet{wide.get()}));
  EXPECT_EQ(Query(grid, 3005, 5, 1, 1), (QuadSet{far.get()}));

  // Moved: found where it is now, not where it was.
  for (int step = 0; step < 30; ++step) far->UpdatePosition({-100, 0});
  EXPECT_TRUE(Query(grid, 3005, 5, 1, 1).empty());
  EXPECT_EQ(Query(grid, 0, 0, 5, 5), (QuadSet{far.get(), near.get(), resting.get()}));

  // A query over the whole reach (far more cells than the moving quads fill) and one that is not a number.
  QuadSet everyMover(startOrder);
  everyMover.insert(resting.get());
  EXPECT_EQ(Query(grid, -1e30f, -1e30f, 2e30f, 2e30f), everyMover);
  EXPECT_EQ(Query(grid, std::numeric_limits<float>::quiet_NaN(), 0, 5, 5), everyMover);
}

// A quad over many cells rests in all of them as the level gives it, unless it covers more than the cells
// take (then in the tree from the start). Once it has moved it rests in the tree, so that its starts, steps
// and ends make, fill and empty no cells, whatever its size, and every query over any part of it finds it
// once, where the walk of the cells would have met it.
TEST(GridLarge, AQuadOverManyCellsRestsInTheTreeOnceItHasMoved) {
  Grid grid;
  const auto zone = MakePlatform(-36000, -18000, 71999, 35999);  // 360 x 180 = 64,800 cells
  const auto other = MakePlatform(-6000, -6000, 11999, 11999);   // 60 x 60 = 3,600 cells
  const auto small = MakePlatform(100, 100, 10, 10);
  grid.Add({zone.get(), small.get(), other.get()});
  EXPECT_EQ(grid.EnteredCells(zone.get()), 64800);
  EXPECT_TRUE(grid.RestsInTree(zone.get()));
  EXPECT_EQ(grid.EnteredCells(other.get()), 3600);
  EXPECT_FALSE(grid.RestsInTree(other.get()));
  const auto cellsMade = [&] {
    std::size_t cells = 0;
    for (const auto* side : {&grid.Columns.Left, &grid.Columns.Right}) {
      for (const Rows& column : *side) cells += column.Up.size() + column.Down.size() - 1;
    }
    return cells;
  };
  EXPECT_EQ(cellsMade(), 3600u);
  const GridCell& origin = *grid.Columns.Right[0].Up[0];
  const GridCell& corner = *grid.Columns.Left[30].Down[30];
  EXPECT_EQ(origin.size(), 2u);
  EXPECT_EQ(corner.size(), 1u);

  EXPECT_EQ(Query(grid, 105, 105, 1, 1), (QuadSet{zone.get(), small.get(), other.get()}));
  EXPECT_EQ(Query(grid, -30000, 15000, 1, 1), (QuadSet{zone.get()}));
  for (int round = 0; round < 3; ++round) {
    zone->TransformationStart();
    zone->UpdatePosition({1, 0});
    other->TransformationStart();
    EXPECT_EQ(Query(grid, 105, 105, 1, 1), (QuadSet{zone.get(), other.get(), small.get()}));
    zone->TransformationEnd();
    other->TransformationEnd();
    EXPECT_TRUE(grid.RestsInTree(zone.get()));
    EXPECT_TRUE(grid.RestsInTree(other.get()));
    EXPECT_EQ(origin.size(), 1u);
    EXPECT_EQ(corner.size(), 0u);
  }
  EXPECT_EQ(grid.EnteredCells(zone.get()), 361 * 180);
  EXPECT_EQ(Query(grid, 105, 105, 1, 1), (QuadSet{small.get(), zone.get(), other.get()}));
  EXPECT_EQ(Query(grid, 5990, -5990, 1, 1), (QuadSet{zone.get(), other.get()}));
  EXPECT_EQ(Query(grid, 35990, 0, 1, 1), (QuadSet{zone.get()}));
  EXPECT_EQ(Query(grid, 36050, 0, 1, 1), (QuadSet{zone.get()}));  // moved into column 180
  EXPECT_TRUE(Query(grid, 36250, 0, 1, 1).empty());
  EXPECT_EQ(cellsMade(), 3600u);

  // A quad over a few cells goes back into them when it stops, as the levels we ship have it.
  small->TransformationStart();
  small->UpdatePosition({95, 95});  // over columns and rows 0 and 1
  small->TransformationEnd();
  EXPECT_FALSE(grid.RestsInTree(small.get()));
  EXPECT_EQ(grid.EnteredCells(small.get()), 4);
  EXPECT_EQ(origin.size(), 1u);
  EXPECT_EQ(grid.Columns.Right[1].Up[1]->size(), 1u);
}

// Where a walk of the cells visits column (or row) k: those below 0 from -1 down, then those from 0 up.
long long WalkOrder(int k) { return k < 0 ? -1LL - k : (1LL << 40) + k; }

// The quads a query delivers by the grid's rules alone, as if every resting quad were in every cell it
// covers and a query walked them all: the moving quads whose cells meet the query's in the order they
// started, then each resting quad from the first of its cells that the walk visits, the quads of one cell
// in the order entered.
class ModelGrid {
 public:
  void Add(QuadRunner* q) {
    if (!resting_.contains(q)) resting_[q] = {++entered_, Grid::Bounds(q->rectangle)};
  }
  void Remove(QuadRunner* q) { resting_.erase(q); }
  void Start(QuadRunner* q) {
    Remove(q);
    if (!moving_.contains(q)) moving_[q] = ++started_;
  }
  void End(QuadRunner* q) {
    moving_.erase(q);
    Add(q);
  }
  void Reset() {
    for (QuadRunner* q : InStartOrder()) Add(q);
    moving_.clear();
  }
  QuadSet Query(const Rectangle& r) const {
    const RectangleInt b = Grid::Bounds(r);
    const bool notANumber =
        std::isnan(r.MinX()) || std::isnan(r.MaxX()) || std::isnan(r.MinY()) || std::isnan(r.MaxY());
    QuadSet result;
    for (QuadRunner* q : InStartOrder()) {
      if (notANumber || Grid::Bounds(q->rectangle).Meets(b)) result.insert(q);
    }
    std::map<std::tuple<long long, long long, std::uint64_t>, QuadRunner*> walked;
    for (const auto& [q, rest] : resting_) {
      if (!rest.cells.Meets(b)) continue;
      const auto first = [](int min, int max, int otherMin, int otherMax) {
        long long best = std::numeric_limits<long long>::max();
        for (int k = std::max(min, otherMin); k <= std::min(max, otherMax); ++k) best = std::min(best, WalkOrder(k));
        return best;
      };
      walked[{first(b.MinX, b.MaxX, rest.cells.MinX, rest.cells.MaxX),
              first(b.MinY, b.MaxY, rest.cells.MinY, rest.cells.MaxY), rest.entered}] = q;
    }
    for (const auto& [where, q] : walked) result.insert(q);
    return result;
  }

 private:
  struct Rest {
    std::uint64_t entered;
    RectangleInt cells;
  };
  std::vector<QuadRunner*> InStartOrder() const {
    std::map<std::uint64_t, QuadRunner*> byStart;
    for (const auto& [q, started] : moving_) byStart[started] = q;
    std::vector<QuadRunner*> quads;
    for (const auto& [started, q] : byStart) quads.push_back(q);
    return quads;
  }

  std::map<QuadRunner*, Rest> resting_;
  std::map<QuadRunner*, std::uint64_t> moving_;
  std::uint64_t entered_ = 0;
  std::uint64_t started_ = 0;
};

// Where the grid holds its quads changes nothing a query delivers: with the quads it is given in the cells as
// usual, all of them, none, or those over at most 16, every query gives the quads the grid's rules give, in
// their order, through entries, starts, steps, ends (over a few cells and over many), restarts, removals and
// a reload.
TEST(GridOrder, EveryQueryDeliversWhatTheRulesGiveInTheirOrder) {
  // Quads over one cell, a few, a few dozen and tens of thousands (8 and 14 alike).
  const Rectangle kQuads[] = {
      {0, 0, 10, 10},          {5, 5, 10, 10},          {-5, -5, 10, 10},
      {195, 195, 10, 10},      {-205, -5, 10, 10},      {-350, -350, 700, 700},
      {150, -500, 100, 100},   {450, 450, 400, 10},     {-2000, -1000, 3000, 2000},
      {-36000, -18000, 71999, 35999}, {-10000, 90, 20000, 20}, {-5000, -3000, 1000, 1000},
      {-400, 0, 800, 600},     {0, 0, 200, 200},        {-2000, -1000, 3000, 2000},
  };
  const Rectangle kQueries[] = {
      {-1, -1, 2, 2},          {0, 0, 400, 10},         {-599, -599, 1100, 1100},
      {-3000, -2000, 6000, 4000}, {100, 100, 1, 1},     {-30000, 15000, 1, 1},
      {-210, -10, 20, 20},     {400, 400, 0, 0},        {-9000, 0, 400, 300},
      {1200, 80, 900, 50},     {-1e30f, -1e30f, 2e30f, 2e30f},
      {std::numeric_limits<float>::quiet_NaN(), 0, 5, 5},
  };
  for (const long long cellsAtRest : {Grid::kCellsAtRest, Grid::kMaxCellsPerQuad, 0LL, 16LL}) {
    SCOPED_TRACE(cellsAtRest);
    Grid grid(cellsAtRest);
    ModelGrid model;
    std::vector<std::unique_ptr<PlatformRunner>> quads;
    for (const Rectangle& r : kQuads) quads.push_back(MakePlatform(r.MinX(), r.MinY(), r.Size.Width, r.Size.Height));
    const auto at = [&](std::size_t i) { return quads[i].get(); };
    const auto add = [&](std::size_t i) {
      grid.Add(at(i));
      model.Add(at(i));
    };
    const auto remove = [&](std::size_t i) {
      grid.Remove(at(i));
      model.Remove(at(i));
    };
    int looks = 0;
    const auto look = [&] {
      ++looks;
      for (const Rectangle& r : kQueries) {
        QuadSet result;
        grid.GetAll(r, result);
        EXPECT_EQ(result, model.Query(r)) << "look " << looks << " at " << r.MinX() << ", " << r.MinY();
      }
    };
    for (std::size_t i : {3u, 9u, 0u, 14u, 5u, 1u, 10u, 2u, 8u, 4u, 11u, 6u, 12u, 7u, 13u}) {
      add(i);
      at(i)->OnTransformationStart.push_back([&model](QuadRunner& q) { model.Start(&q); });
      at(i)->OnTransformationEnd.push_back([&model](QuadRunner& q) { model.End(&q); });
    }
    look();
    for (std::size_t i : {8u, 3u, 10u, 1u}) at(i)->TransformationStart();
    for (int step = 0; step < 7; ++step) {
      at(8)->UpdatePosition({250, 30});
      at(3)->UpdatePosition({-120, 0});
      look();
    }
    at(8)->TransformationEnd();
    at(3)->TransformationEnd();
    remove(5);
    add(5);
    remove(13);
    at(9)->TransformationStart();
    at(9)->UpdatePosition({300, -200});
    look();
    at(9)->TransformationEnd();
    at(1)->TransformationEnd();
    look();
    // Moved again from where they rest, and one taken out and given back where it stopped.
    at(8)->TransformationStart();
    at(3)->TransformationStart();
    at(8)->UpdatePosition({-600, 0});
    look();
    at(3)->TransformationEnd();
    at(8)->TransformationEnd();
    remove(8);
    look();
    add(8);
    at(10)->TransformationStart();
    look();
    // The reload: every quad's reset (it leaves the grid and is given back at its start), then the grid's.
    for (std::size_t i = quads.size(); i-- > 0;) {
      at(i)->Reset();
      model.Remove(at(i));
      model.Add(at(i));
    }
    look();
    grid.Reset();
    model.Reset();
    look();
  }
}

// A quad moved far beyond the grid's reach (nothing a level build accepts) falls into the outermost cells:
// the grid stays small and a query out there still finds it.
TEST(GridReach, AQuadMovedFarAwayIsHeldInTheOutermostCells) {
  Grid grid;
  const auto mover = MakePlatform(0, 0, 100, 20);
  grid.Add(mover.get());
  mover->TransformationStart();
  mover->UpdatePosition({1e30f, -1e30f});
  mover->TransformationEnd();
  EXPECT_EQ(grid.Columns.Right.size(), static_cast<std::size_t>(Grid::Reach::Columns) + 1);
  EXPECT_EQ(grid.EnteredCells(mover.get()), 1);
  EXPECT_TRUE(grid.Columns.Right.back().Down.back()->contains(mover.get()));
  EXPECT_EQ(Query(grid, 5e29f, -5e29f, 1, 1), (QuadSet{mover.get()}));
  EXPECT_TRUE(Query(grid, 0, 0, 1, 1).empty());
}

// What the level build refuses: beyond the reach (or not a number), or more cells than one quad may cover.
TEST(GridReach, RefusalNamesWhatIsWrong) {
  const struct {
    Rectangle r;
    const char* mention;  // "" when accepted
  } cases[] = {
      {Rectangle(-200000, -20000, 10, 10), ""},
      {Rectangle(200100, 20100, 99, 99), ""},
      {Rectangle(-10000, -5000, 200000, 10000), ""},  // a zone over a whole long level
      {Rectangle(-200001, 0, 10, 10), "extent"},
      {Rectangle(0, 20200, 10, 10), "extent"},
      {Rectangle(0, std::numeric_limits<float>::quiet_NaN(), 10, 10), "extent"},
      {Rectangle(0, 0, 3e38f, 3e38f), "extent"},
      {Rectangle(-100000, -10000, 200000, 20000), "grid cells"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mention);
    const std::string refusal = Grid::Refusal(c.r);
    if (*c.mention == 0) {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_NE(refusal.find(c.mention), std::string::npos) << refusal;
    }
  }
}

TEST(GridReset, AfterAReloadEveryQuadRestsAtItsDefaultCells) {
  Grid grid;
  const auto mover = MakePlatform(0, 0, 100, 20);
  const auto resting = MakePlatform(500, 0, 100, 20);
  grid.Add({mover.get(), resting.get()});
  mover->TransformationStart();
  for (int step = 0; step < 10; ++step) mover->UpdatePosition({100, 0});

  // The reload: every runner is reset, then the grid.
  mover->Reset();
  resting->Reset();
  EXPECT_TRUE(grid.IsEntered(mover.get()));
  grid.Reset();

  EXPECT_EQ(grid.MovingCount(), 0u);
  EXPECT_EQ(mover->ActiveTransformation, 0);
  EXPECT_EQ(Query(grid, 50, 10, 1, 1), (QuadSet{mover.get()}));
  EXPECT_EQ(Query(grid, 550, 10, 1, 1), (QuadSet{resting.get()}));
  EXPECT_TRUE(Query(grid, 1050, 10, 1, 1).empty());
  EXPECT_EQ(grid.EnteredCells(mover.get()), 1);

  // The next run moves it again from a clean state.
  mover->TransformationStart();
  EXPECT_EQ(grid.MovingCount(), 1u);
  EXPECT_EQ(Query(grid, 50, 10, 1, 1), (QuadSet{mover.get()}));
  mover->UpdatePosition({1000, 0});
  EXPECT_TRUE(Query(grid, 50, 10, 1, 1).empty());
}

TEST(GridReset, ReEntersQuadsThatNoResetPutBack) {
  Grid grid;
  const auto mover = MakePlatform(0, 0, 100, 20);
  grid.Add(mover.get());
  mover->TransformationStart();
  grid.Reset();
  EXPECT_EQ(grid.MovingCount(), 0u);
  EXPECT_EQ(Query(grid, 50, 10, 1, 1), (QuadSet{mover.get()}));
}

TEST(GridLifetime, QuadsOutlivingTheirGridStayUsable) {
  const auto q = MakePlatform(0, 0, 100, 20);
  {
    Grid grid;
    grid.Add(q.get());
  }
  q->TransformationStart();
  q->TransformationEnd();
  q->Move({10, 0});
  q->ResetPosition();
  EXPECT_EQ(q->Point1, Vector3d(0, 0));
}

}  // namespace
}  // namespace freerun
