#include "level/runtime/grid.h"

#include <box2d/b2_common.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace freerun {

namespace {

// floor(coordinate / cellSize), unclamped (NaN stays NaN).
double RawCellIndex(float coordinate, float cellSize) { return std::floor(static_cast<double>(coordinate) / cellSize); }

int CellIndex(float coordinate, float cellSize, int reach) {
  const double index = RawCellIndex(coordinate, cellSize);
  if (std::isnan(index)) return 0;
  return static_cast<int>(std::clamp(index, -static_cast<double>(reach), static_cast<double>(reach)));
}

long long CellCount(const RectangleInt& b) {
  return (static_cast<long long>(b.MaxX) - b.MinX + 1) * (static_cast<long long>(b.MaxY) - b.MinY + 1);
}

// Visits the elements of the signed index range min..max of a pair of lists (index k >= 0 is from0[k],
// k < 0 is below[-k]; below[0] is a placeholder), appending the missing elements first.
template <class T, class Make, class Visit>
void Enter(std::vector<T>& below, std::vector<T>& from0, int min, int max, Make make, Visit visit) {
  if (min < 0) {
    const int last = -min;
    while (static_cast<int>(below.size()) <= last) below.push_back(make());
    for (int k = max < 0 ? -max : 1; k <= last; ++k) visit(below[static_cast<std::size_t>(k)]);
  }
  if (max >= 0) {
    while (static_cast<int>(from0.size()) <= max) from0.push_back(make());
    for (int k = std::max(min, 0); k <= max; ++k) visit(from0[static_cast<std::size_t>(k)]);
  }
}

// The same range over the elements that exist, each with its signed index; nothing is made. The walk goes
// from the index nearest 0 below 0 downward, then from 0 (or min) upward.
template <class T, class Visit>
void VisitExisting(const std::vector<T>& below, const std::vector<T>& from0, int min, int max, Visit visit) {
  const int belowEnd = std::min(static_cast<int>(below.size()), 1 - min);
  for (int k = max < 0 ? -max : 1; k < belowEnd; ++k) visit(below[static_cast<std::size_t>(k)], -k);
  const int from0End = std::min(static_cast<int>(from0.size()), max + 1);
  for (int k = std::max(min, 0); k < from0End; ++k) visit(from0[static_cast<std::size_t>(k)], k);
}

// The index VisitExisting walks first among those of both ranges min..max and otherMin..otherMax.
int FirstWalked(int min, int max, int otherMin, int otherMax) {
  const int from = std::max(min, otherMin);
  return from < 0 ? std::min(std::min(max, otherMax), -1) : from;
}

// Where VisitExisting walks an index: -1, -2, ... first, then 0, 1, ...
long long WalkRank(int index) { return index < 0 ? -1LL - index : (1LL << 32) + index; }

std::unique_ptr<GridCell> MakeCell() { return std::make_unique<GridCell>(); }

// A coordinate held within [low, high], one that is not a number as 0.
float Held(float coordinate, float low, float high) {
  if (coordinate >= low) return coordinate <= high ? coordinate : high;
  return coordinate < low ? low : 0;
}

// The coordinates of the reach's cells, so that a coordinate held within them has the cell Bounds gives it: one
// beyond the reach comes to the outermost cell's near half.
constexpr float kLeftmost = -Grid::Reach::Columns * Grid::Cell::Width;
constexpr float kRightmost = Grid::Reach::Columns * Grid::Cell::Width + Grid::Cell::Width / 2;
constexpr float kTopmost = -Grid::Reach::Rows * Grid::Cell::Height;
constexpr float kBottommost = Grid::Reach::Rows * Grid::Cell::Height + Grid::Cell::Height / 2;

// A quad's movement in one step as the tree's prediction takes it, which stretches the box b2_aabbMultiplier
// times it ahead: scaled to stretch it kStepsAhead steps, and no larger than the reach.
float Predicted(double step) {
  constexpr double kSpan = 2.0 * Grid::Reach::Columns * Grid::Cell::Width;
  const double ahead = step * Grid::kStepsAhead / b2_aabbMultiplier;
  return std::isnan(ahead) ? 0.0f : static_cast<float>(std::clamp(ahead, -kSpan, kSpan));
}

// The moving quads in the order they started.
bool StartedFirst(const GridRecord* a, const GridRecord* b) { return a->started < b->started; }

b2AABB ToAabb(const GridBox& box) {
  b2AABB aabb;
  aabb.lowerBound.Set(box.MinX, box.MinY);
  aabb.upperBound.Set(box.MaxX, box.MaxY);
  return aabb;
}

// The tree's query hands it every box that meets the query's; it calls `visit` with the box's record.
template <class Visit>
struct TreeQuery {
  const b2DynamicTree& tree;
  Visit& visit;
  bool QueryCallback(int32 proxy) {
    visit(*static_cast<const GridRecord*>(tree.GetUserData(proxy)));
    return true;
  }
};

// Walks the existing cells of `b`, column by column and row by row, and calls `visit(slot, column, row)`
// for each quad where the walk first meets it, as a set of the quads of every cell would have it first.
template <class Visit>
void WalkCells(const Columns& columns, const RectangleInt b, Visit visit) {
  VisitExisting(columns.Left, columns.Right, b.MinX, b.MaxX, [&](const Rows& column, int x) {
    VisitExisting(column.Down, column.Up, b.MinY, b.MaxY, [&](const std::unique_ptr<GridCell>& cell, int y) {
      cell->ForEachSlot([&](const GridSlot& slot) {
        if (x == FirstWalked(b.MinX, b.MaxX, slot.cells.MinX, slot.cells.MaxX) &&
            y == FirstWalked(b.MinY, b.MaxY, slot.cells.MinY, slot.cells.MaxY)) {
          visit(slot, x, y);
        }
      });
    });
  });
}

}  // namespace

// --- Cells --------------------------------------------------------------------------------------------------

void GridCell::Link(GridEntry& entry, QuadRunner* quad, const RectangleInt& cells, std::uint64_t entered) {
  entry.cell = this;
  entry.slot = static_cast<std::uint32_t>(slots_.size());
  slots_.push_back({quad, cells, entered, &entry});
}

void GridCell::Unlink(GridEntry& entry) {
  GridCell& cell = *entry.cell;
  cell.slots_[entry.slot] = GridSlot{};
  entry.cell = nullptr;
  if (++cell.empty_ * 2 > cell.slots_.size()) cell.Pack();
}

void GridCell::Pack() {
  std::size_t kept = 0;
  for (const GridSlot& slot : slots_) {
    if (!slot.quad) continue;
    slot.entry->slot = static_cast<std::uint32_t>(kept);
    slots_[kept++] = slot;
  }
  slots_.resize(kept);
  empty_ = 0;
}

bool GridCell::contains(const QuadRunner* q) const {
  return std::any_of(slots_.begin(), slots_.end(), [q](const GridSlot& slot) { return slot.quad == q; });
}

Rows::Rows() { Down.push_back(MakeCell()); }

Columns::Columns() { Left.emplace_back(); }

// --- The grid -----------------------------------------------------------------------------------------------

Grid::Grid(long long cellsAtRest) : cellsAtRest_(cellsAtRest), tree_(std::make_unique<b2DynamicTree>()) {}

Grid::~Grid() = default;

RectangleInt Grid::Bounds(const Rectangle& r) {
  RectangleInt b;
  b.MinX = CellIndex(r.MinX(), Cell::Width, Reach::Columns);
  b.MaxX = CellIndex(r.MaxX(), Cell::Width, Reach::Columns);
  b.MinY = CellIndex(r.MinY(), Cell::Height, Reach::Rows);
  b.MaxY = CellIndex(r.MaxY(), Cell::Height, Reach::Rows);
  return b;
}

std::string Grid::Refusal(const Rectangle& r) {
  const auto within = [](float coordinate, float cellSize, int reach) {
    const double index = RawCellIndex(coordinate, cellSize);
    return index >= -reach && index <= reach;  // false for NaN
  };
  if (!within(r.MinX(), Cell::Width, Reach::Columns) || !within(r.MaxX(), Cell::Width, Reach::Columns) ||
      !within(r.MinY(), Cell::Height, Reach::Rows) || !within(r.MaxY(), Cell::Height, Reach::Rows)) {
    return "it reaches beyond the level's extent (x within +-" +
           std::to_string(static_cast<int>(Reach::Columns * Cell::Width)) + ", y within +-" +
           std::to_string(static_cast<int>(Reach::Rows * Cell::Height)) + ")";
  }
  const long long cells = CellsCovered(r);
  if (cells > kMaxCellsPerQuad) {
    return "it covers " + std::to_string(cells) + " grid cells, more than " + std::to_string(kMaxCellsPerQuad);
  }
  return {};
}

long long Grid::CellsCovered(const Rectangle& r) { return CellCount(Bounds(r)); }

GridBox Grid::TreeBox(const Rectangle& r) {
  GridBox box{Held(r.MinX(), kLeftmost, kRightmost), Held(r.MinY(), kTopmost, kBottommost),
              Held(r.MaxX(), kLeftmost, kRightmost), Held(r.MaxY(), kTopmost, kBottommost)};
  if (box.MaxX < box.MinX) std::swap(box.MinX, box.MaxX);
  if (box.MaxY < box.MinY) std::swap(box.MinY, box.MaxY);
  return box;
}

const GridRecord* Grid::Find(const QuadRunner* q) const {
  if (!q) return nullptr;
  if (q->grid_.Get() == this) return q->gridRecord_;
  const auto it = records_.find(q);
  return it == records_.end() ? nullptr : &it->second;
}

GridRecord* Grid::Find(const QuadRunner* q) { return const_cast<GridRecord*>(std::as_const(*this).Find(q)); }

void Grid::Add(const std::vector<QuadRunner*>& quads) {
  for (QuadRunner* q : quads) Add(q);
}

void Grid::Add(QuadRunner* q) {
  if (!q) return;
  const auto [it, seen] = records_.try_emplace(q);
  GridRecord& record = it->second;
  if (seen) {
    const engine::Ref<Grid> self(this);
    q->OnTransformationStart.push_back([self](QuadRunner& quad) {
      if (Grid* grid = self.Get()) grid->OnTransformationStart(quad);
    });
    q->OnTransformationEnd.push_back([self](QuadRunner& quad) {
      if (Grid* grid = self.Get()) grid->OnTransformationEnd(quad);
    });
    q->grid_ = self;
    q->gridRecord_ = &record;
    record.quad = q;
  }
  if (record.rest == GridRecord::Rest::No) Rest(record, cellsAtRest_);
}

void Grid::Rest(GridRecord& record, long long cellsInCells) {
  record.entered = ++entered_;
  record.cells = Bounds(record.quad->rectangle);
  // A quad rests in the tree only while it does not move, so that its box there is where it rests (one given
  // back to the grid while it still moves, at a reload, rests in its cells until the grid's reset).
  if (record.moving || CellCount(record.cells) <= cellsInCells) {
    EnterCells(record);
    return;
  }
  Place(record);
  record.rest = GridRecord::Rest::InTree;
  ++restingInTree_;
}

void Grid::EnterCells(GridRecord& record) {
  record.rest = GridRecord::Rest::InCells;
  const RectangleInt& b = record.cells;
  // Reserved whole, so the entries the cells link to stay where they are.
  record.entries.reserve(static_cast<std::size_t>(std::max(CellCount(b), 0LL)));
  Enter(Columns.Left, Columns.Right, b.MinX, b.MaxX, [] { return Rows(); }, [&](Rows& column) {
    Enter(column.Down, column.Up, b.MinY, b.MaxY, MakeCell, [&](std::unique_ptr<GridCell>& cell) {
      record.entries.emplace_back();
      cell->Link(record.entries.back(), record.quad, b, record.entered);
    });
  });
}

void Grid::Place(GridRecord& record) {
  if (record.proxy >= 0 && record.box.Holds(record.quad->rectangle)) return;
  const GridBox tight = TreeBox(record.quad->rectangle);
  const GridBox fat{tight.MinX - kBoxMargin, tight.MinY - kBoxMargin, tight.MaxX + kBoxMargin,
                    tight.MaxY + kBoxMargin};
  if (record.proxy < 0) {
    record.proxy = tree_->CreateProxy(ToAabb(fat), &record);
  } else {
    // Stretched ahead in the direction the quad moves, so that one moving on moves its box only now and then.
    const Vector3d& step = record.quad->TweenPosition;
    tree_->MoveProxy(record.proxy, ToAabb(fat), b2Vec2(Predicted(step.X), Predicted(step.Y)));
  }
  const b2AABB& placed = tree_->GetFatAABB(record.proxy);
  record.box = {placed.lowerBound.x, placed.lowerBound.y, placed.upperBound.x, placed.upperBound.y};
  ++work_.boxesPlaced;
}

void Grid::Remove(QuadRunner* q) {
  GridRecord* record = Find(q);
  if (!record) return;
  switch (record->rest) {
    case GridRecord::Rest::No:
      return;
    case GridRecord::Rest::InCells:
      for (GridEntry& entry : record->entries) GridCell::Unlink(entry);
      record->entries.clear();
      break;
    case GridRecord::Rest::InTree:
      --restingInTree_;
      break;
  }
  record->rest = GridRecord::Rest::No;
}

void Grid::MeetInTree(const Rectangle& r, const RectangleInt& cells) const {
  movingMet_.clear();
  met_.clear();
  if (moving_.empty() && restingInTree_ == 0) return;
  // A rectangle that is not a number meets every rectangle, as the collision tests see it: every moving quad.
  const bool notANumber = std::isnan(r.MinX()) || std::isnan(r.MaxX()) || std::isnan(r.MinY()) || std::isnan(r.MaxY());
  if (notANumber) movingMet_.assign(moving_.begin(), moving_.end());
  if (!notANumber || restingInTree_ > 0) {
    // Every box of a quad whose cells meet `cells` meets the cells' own.
    const float left = static_cast<float>(cells.MinX) * Cell::Width;
    const float right = static_cast<float>(cells.MaxX + 1) * Cell::Width;
    const float top = static_cast<float>(cells.MinY) * Cell::Height;
    const float bottom = static_cast<float>(cells.MaxY + 1) * Cell::Height;
    const GridBox box{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
    std::uint64_t boxesMet = 0;
    auto visit = [&](const GridRecord& record) {
      ++boxesMet;
      if (record.moving && !notANumber && Bounds(record.quad->rectangle).Meets(cells)) movingMet_.push_back(&record);
      if (record.rest == GridRecord::Rest::InTree && record.cells.Meets(cells)) {
        met_.push_back({WalkRank(FirstWalked(cells.MinX, cells.MaxX, record.cells.MinX, record.cells.MaxX)),
                        WalkRank(FirstWalked(cells.MinY, cells.MaxY, record.cells.MinY, record.cells.MaxY)),
                        record.entered, record.quad});
      }
    };
    TreeQuery<decltype(visit)> query{*tree_, visit};
    tree_->Query(&query, ToAabb(box));
    work_.boxesMet += boxesMet;
  }
  std::sort(movingMet_.begin(), movingMet_.end(), StartedFirst);
  std::sort(met_.begin(), met_.end());
}

void Grid::GetAll(const Rectangle& r, QuadSet& result) const {
  const RectangleInt b = Bounds(r);
  if (moving_.empty() && restingInTree_ == 0 && result.empty()) {
    // The walk meets each quad once, so it needs no look into the set.
    WalkCells(Columns, b, [&result](const GridSlot& slot, int, int) { result.append(slot.quad); });
    return;
  }
  MeetInTree(r, b);
  for (const GridRecord* record : movingMet_) result.insert(record->quad);
  if (!met_.empty()) {
    WalkMerged(b, result);
    return;
  }
  // A moving quad given back to the grid at a reload also rests in its cells until the grid's reset.
  WalkCells(Columns, b, [&result](const GridSlot& slot, int, int) { result.insert(slot.quad); });
}

void Grid::WalkMerged(const RectangleInt& b, QuadSet& result) const {
  // The quads resting in the tree go in where the walk of the cells would have met them.
  std::size_t nextMet = 0;
  WalkCells(Columns, b, [&](const GridSlot& slot, int x, int y) {
    const Met walked{WalkRank(x), WalkRank(y), slot.entered, slot.quad};
    for (; nextMet < met_.size() && met_[nextMet] < walked; ++nextMet) result.insert(met_[nextMet].quad);
    result.insert(slot.quad);
  });
  for (; nextMet < met_.size(); ++nextMet) result.insert(met_[nextMet].quad);
}

void Grid::OnTransformationStart(QuadRunner& q) {
  Remove(&q);
  GridRecord* record = Find(&q);
  if (!record || record->moving) return;  // a quad keeps the place of its first start
  record->moving = true;
  record->started = ++started_;
  record->movingIndex = static_cast<std::uint32_t>(moving_.size());
  moving_.push_back(record);
  Place(*record);
}

void Grid::OnTransformationEnd(QuadRunner& q) {
  GridRecord* record = Find(&q);
  if (!record) return;
  if (record->moving) {
    record->moving = false;
    // The last moving quad takes its index.
    GridRecord* last = moving_.back();
    moving_[record->movingIndex] = last;
    last->movingIndex = record->movingIndex;
    moving_.pop_back();
  }
  if (record->rest == GridRecord::Rest::No) Rest(*record, std::min(cellsAtRest_, kCellsReentered));
}

void Grid::OnMoved(QuadRunner& q) {
  GridRecord* record = Find(&q);
  if (record && record->moving) Place(*record);
}

void Grid::Reset() {
  // Entered again in the order they started, as they would have stopped.
  std::sort(moving_.begin(), moving_.end(), StartedFirst);
  for (GridRecord* record : moving_) {
    record->moving = false;
    if (record->rest == GridRecord::Rest::No) Rest(*record, cellsAtRest_);
  }
  moving_.clear();
}

bool Grid::IsEntered(const QuadRunner* q) const {
  const GridRecord* record = Find(q);
  return record && record->rest != GridRecord::Rest::No;
}

long long Grid::EnteredCells(const QuadRunner* q) const {
  return IsEntered(q) ? CellCount(Find(q)->cells) : 0;
}

bool Grid::RestsInTree(const QuadRunner* q) const {
  const GridRecord* record = Find(q);
  return record && record->rest == GridRecord::Rest::InTree;
}

bool Grid::IsMoving(const QuadRunner* q) const {
  const GridRecord* record = Find(q);
  return record && record->moving;
}

}  // namespace freerun
