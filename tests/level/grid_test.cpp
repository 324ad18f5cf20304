// The spatial grid: which cells a quad enters (negative and boundary coordinates), queries that create
// nothing, moving quads found by every query until they stop, and the reset at a reload.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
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
  EXPECT_EQ(grid.Cells.at(q.get()).size(), 2u);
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
  EXPECT_EQ(grid.Cells.at(q.get()).size(), 1u);
  EXPECT_EQ(Query(grid, -410, -410, 1, 1), (QuadSet{q.get()}));
  EXPECT_TRUE(Query(grid, -250, -250, 1, 1).empty());
}

TEST(GridAdd, AddingTwiceEntersOnceAndAttachesOnce) {
  Grid grid;
  const auto q = MakePlatform(0, 0, 300, 50);
  grid.Add(q.get());
  grid.Add(q.get());
  EXPECT_EQ(grid.Cells.at(q.get()).size(), 2u);
  grid.Remove(q.get());
  grid.Add(std::vector<QuadRunner*>{q.get(), nullptr, q.get()});
  EXPECT_EQ(grid.Cells.at(q.get()).size(), 2u);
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
  EXPECT_FALSE(grid.Cells.contains(q.get()));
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
  const auto early = MakePlatform(3000, 0, 10, 10);
  const auto late = MakePlatform(4000, 0, 10, 10);
  grid.Add({b.get(), c.get(), a.get(), late.get(), early.get()});
  early->TransformationStart();
  late->TransformationStart();

  QuadSet result{a.get()};  // added to, not cleared
  grid.GetAll(Rectangle(-1, -1, 2, 2), result);
  EXPECT_EQ(result, (QuadSet{a.get(), early.get(), late.get(), c.get(), b.get()}));

  // A quad that stops and starts again goes to the end of the moving set.
  early->TransformationEnd();
  early->TransformationStart();
  result.clear();
  grid.GetAll(Rectangle(9000, 9000, 1, 1), result);
  EXPECT_EQ(result, (QuadSet{late.get(), early.get()}));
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

TEST(GridMoving, AMovingQuadIsFoundEverywhereUntilItStops) {
  Grid grid;
  const auto mover = MakePlatform(0, 0, 100, 20);
  const auto still = MakePlatform(0, 0, 100, 20);
  grid.Add({mover.get(), still.get()});

  mover->TransformationStart();
  EXPECT_FALSE(grid.Cells.contains(mover.get()));
  EXPECT_EQ(Query(grid, 9000, 9000, 1, 1), (QuadSet{mover.get()}));
  EXPECT_EQ(Query(grid, -9000, 9000, 1, 1), (QuadSet{mover.get()}));
  EXPECT_EQ(Query(grid, 10, 10, 1, 1), (QuadSet{mover.get(), still.get()}));

  for (int step = 0; step < 10; ++step) mover->UpdatePosition({100, 0});  // to x = 1000
  mover->TransformationStart();  // a second transformation on it
  mover->TransformationEnd();
  EXPECT_EQ(Query(grid, 9000, 9000, 1, 1), (QuadSet{mover.get()}));

  mover->TransformationEnd();
  EXPECT_TRUE(grid.Transformation.empty());
  EXPECT_TRUE(Query(grid, 9000, 9000, 1, 1).empty());
  EXPECT_EQ(Query(grid, 10, 10, 1, 1), (QuadSet{still.get()}));
  EXPECT_EQ(Query(grid, 1050, 10, 1, 1), (QuadSet{mover.get()}));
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
  EXPECT_EQ(grid.Cells.at(mover.get()).size(), 1u);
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
  EXPECT_TRUE(grid.Cells.contains(mover.get()));
  grid.Reset();

  EXPECT_TRUE(grid.Transformation.empty());
  EXPECT_EQ(mover->ActiveTransformation, 0);
  EXPECT_EQ(Query(grid, 50, 10, 1, 1), (QuadSet{mover.get()}));
  EXPECT_EQ(Query(grid, 550, 10, 1, 1), (QuadSet{resting.get()}));
  EXPECT_TRUE(Query(grid, 1050, 10, 1, 1).empty());
  EXPECT_EQ(grid.Cells.at(mover.get()).size(), 1u);

  // The next run moves it again from a clean state.
  mover->TransformationStart();
  EXPECT_EQ(Query(grid, 9000, 9000, 1, 1), (QuadSet{mover.get()}));
}

TEST(GridReset, ReEntersQuadsThatNoResetPutBack) {
  Grid grid;
  const auto mover = MakePlatform(0, 0, 100, 20);
  grid.Add(mover.get());
  mover->TransformationStart();
  grid.Reset();
  EXPECT_TRUE(grid.Transformation.empty());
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
