#include "level/runtime/grid.h"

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

// The cells at a level of the hash are 2^level grid cells wide: an arithmetic shift floors toward minus infinity.
RectangleInt AtLevel(const RectangleInt& cells, int level) {
  return {cells.MinX >> level, cells.MaxX >> level, cells.MinY >> level, cells.MaxY >> level};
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

// --- The hash of large and moving quads ---------------------------------------------------------------------

std::uint64_t QuadHash::Key(int level, int column, int row) {
  // Column and row are within +-2^27 (the reach, or less at the coarser levels).
  constexpr std::int64_t kOffset = 1 << 27;
  return static_cast<std::uint64_t>(level) << 56 | static_cast<std::uint64_t>(column + kOffset) << 28 |
         static_cast<std::uint64_t>(row + kOffset);
}

int QuadHash::LevelOf(const RectangleInt& cells) {
  int level = 0;
  for (RectangleInt at = cells; level + 1 < kLevels && (at.MaxX - at.MinX > 1 || at.MaxY - at.MinY > 1);) {
    at = AtLevel(cells, ++level);
  }
  return level;
}

void QuadHash::Insert(Place& place) {
  const int level = LevelOf(place.cells);
  const RectangleInt at = AtLevel(place.cells, level);
  place.level = level;
  place.levelCells = at;
  for (int row = at.MinY; row <= at.MaxY; ++row) {
    for (int column = at.MinX; column <= at.MaxX; ++column) {
      const auto corner = static_cast<std::uint32_t>((row - at.MinY) * 2 + (column - at.MinX));
      std::vector<Item>& bucket = buckets_[Key(level, column, row)];
      place.slots[corner] = static_cast<std::uint32_t>(bucket.size());
      bucket.push_back({&place, corner});
    }
  }
  ++perLevel_[static_cast<std::size_t>(level)];
  ++held_;
}

void QuadHash::Erase(Place& place) {
  if (place.level < 0) return;
  const RectangleInt& at = place.levelCells;
  for (int row = at.MinY; row <= at.MaxY; ++row) {
    for (int column = at.MinX; column <= at.MaxX; ++column) {
      const auto bucket = buckets_.find(Key(place.level, column, row));
      std::vector<Item>& items = bucket->second;
      // The last item takes the place's slot.
      const std::uint32_t slot = place.slots[static_cast<std::size_t>((row - at.MinY) * 2 + (column - at.MinX))];
      items[slot] = items.back();
      items[slot].place->slots[items[slot].corner] = slot;
      items.pop_back();
      if (items.empty()) buckets_.erase(bucket);
    }
  }
  --perLevel_[static_cast<std::size_t>(place.level)];
  --held_;
  place.level = -1;
}

void QuadHash::Move(Place& place, const RectangleInt& cells) {
  const int level = LevelOf(cells);
  if (level == place.level && AtLevel(cells, level) == place.levelCells) {
    place.cells = cells;
    return;
  }
  Erase(place);
  place.cells = cells;
  Insert(place);
}

void QuadHash::Gather(const RectangleInt& cells, std::vector<const Place*>& out) const {
  if (held_ == 0) return;
  const auto offer = [&](const Place& place) {
    if (place.cells.Meets(cells)) out.push_back(&place);
  };
  // A query over more cells than there are buckets looks at every bucket instead, so that it costs the
  // smaller of the two; each place is offered from its first bucket.
  if (CellCount(cells) > static_cast<long long>(buckets_.size())) {
    for (const auto& [key, items] : buckets_) {
      for (const Item& item : items) {
        if (item.corner == 0) offer(*item.place);
      }
    }
    return;
  }
  for (int level = 0; level < kLevels; ++level) {
    if (perLevel_[static_cast<std::size_t>(level)] == 0) continue;
    const RectangleInt at = AtLevel(cells, level);
    for (int row = at.MinY; row <= at.MaxY; ++row) {
      for (int column = at.MinX; column <= at.MaxX; ++column) {
        const auto bucket = buckets_.find(Key(level, column, row));
        if (bucket == buckets_.end()) continue;
        for (const Item& item : bucket->second) {
          // Once: from the first of its buckets that the query meets.
          const Place& place = *item.place;
          if (column == std::max(at.MinX, place.levelCells.MinX) && row == std::max(at.MinY, place.levelCells.MinY)) {
            offer(place);
          }
        }
      }
    }
  }
}

// --- The grid -----------------------------------------------------------------------------------------------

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
  }
  if (record.resting) return;
  record.resting = true;
  const RectangleInt b = Bounds(q->rectangle);
  const std::uint64_t entered = ++entered_;
  const long long cells = CellCount(b);
  if (cells > fineCellsPerQuad_) {
    record.large.quad = q;
    record.large.order = entered;
    record.large.cells = b;
    large_.Insert(record.large);
    return;
  }
  // Reserved whole, so the entries the cells link to stay where they are.
  record.entries.reserve(static_cast<std::size_t>(std::max(cells, 0LL)));
  Enter(Columns.Left, Columns.Right, b.MinX, b.MaxX, [] { return Rows(); }, [&](Rows& column) {
    Enter(column.Down, column.Up, b.MinY, b.MaxY, MakeCell, [&](std::unique_ptr<GridCell>& cell) {
      record.entries.emplace_back();
      cell->Link(record.entries.back(), q, b, entered);
    });
  });
}

void Grid::Remove(QuadRunner* q) {
  GridRecord* record = Find(q);
  if (!record || !record->resting) return;
  record->resting = false;
  for (GridEntry& entry : record->entries) GridCell::Unlink(entry);
  record->entries.clear();
  large_.Erase(record->large);
}

void Grid::AddMoving(const Rectangle& r, const RectangleInt& cells, QuadSet& result) const {
  if (moving_.empty()) return;
  if (std::isnan(r.MinX()) || std::isnan(r.MaxX()) || std::isnan(r.MinY()) || std::isnan(r.MaxY())) {
    // Such a rectangle meets every rectangle, as the collision tests see it: every moving quad.
    for (const auto& [started, quad] : moving_) result.insert(quad);
    return;
  }
  gathered_.clear();
  movingHash_.Gather(cells, gathered_);
  std::sort(gathered_.begin(), gathered_.end(),
            [](const QuadHash::Place* a, const QuadHash::Place* c) { return a->order < c->order; });
  for (const QuadHash::Place* place : gathered_) result.insert(place->quad);
}

void Grid::MeetLarge(const RectangleInt& cells) const {
  met_.clear();
  if (large_.empty()) return;
  gathered_.clear();
  large_.Gather(cells, gathered_);
  for (const QuadHash::Place* place : gathered_) {
    met_.push_back({WalkRank(FirstWalked(cells.MinX, cells.MaxX, place->cells.MinX, place->cells.MaxX)),
                    WalkRank(FirstWalked(cells.MinY, cells.MaxY, place->cells.MinY, place->cells.MaxY)),
                    place->order, place->quad});
  }
  std::sort(met_.begin(), met_.end());
}

void Grid::GetAll(const Rectangle& r, QuadSet& result) const {
  const RectangleInt b = Bounds(r);
  AddMoving(r, b, result);
  // The large quads go in where the walk of the cells would have met them.
  MeetLarge(b);
  std::size_t nextMet = 0;
  const auto addMetBefore = [&](const Met& walked) {
    for (; nextMet < met_.size() && met_[nextMet] < walked; ++nextMet) result.insert(met_[nextMet].quad);
  };
  VisitExisting(Columns.Left, Columns.Right, b.MinX, b.MaxX, [&](const Rows& column, int x) {
    VisitExisting(column.Down, column.Up, b.MinY, b.MaxY, [&](const std::unique_ptr<GridCell>& cell, int y) {
      cell->ForEach([&](const GridSlot& slot) {
        // Where the query first meets the quad, as a set of the quads of every cell would have it first.
        if (x != FirstWalked(b.MinX, b.MaxX, slot.cells.MinX, slot.cells.MaxX) ||
            y != FirstWalked(b.MinY, b.MaxY, slot.cells.MinY, slot.cells.MaxY)) {
          return;
        }
        if (nextMet < met_.size()) addMetBefore({WalkRank(x), WalkRank(y), slot.entered, slot.quad});
        result.insert(slot.quad);
      });
    });
  });
  for (; nextMet < met_.size(); ++nextMet) result.insert(met_[nextMet].quad);
}

void Grid::OnTransformationStart(QuadRunner& q) {
  Remove(&q);
  GridRecord* record = Find(&q);
  if (!record || record->moving) return;  // a quad keeps the place of its first start
  record->moving = true;
  record->moved.quad = &q;
  record->moved.order = ++started_;
  record->moved.cells = Bounds(q.rectangle);
  movingHash_.Insert(record->moved);
  moving_.emplace(record->moved.order, &q);
}

void Grid::OnTransformationEnd(QuadRunner& q) {
  if (GridRecord* record = Find(&q); record && record->moving) {
    record->moving = false;
    movingHash_.Erase(record->moved);
    moving_.erase(record->moved.order);
  }
  Add(&q);
}

void Grid::OnMoved(QuadRunner& q) {
  GridRecord* record = Find(&q);
  if (!record || !record->moving) return;
  const RectangleInt cells = Bounds(q.rectangle);
  if (cells != record->moved.cells) movingHash_.Move(record->moved, cells);
}

void Grid::Reset() {
  for (const auto& [started, quad] : moving_) {
    Add(quad);
    GridRecord& record = *Find(quad);
    record.moving = false;
    movingHash_.Erase(record.moved);
  }
  moving_.clear();
}

bool Grid::IsEntered(const QuadRunner* q) const {
  const GridRecord* record = Find(q);
  return record && record->resting;
}

long long Grid::EnteredCells(const QuadRunner* q) const {
  const GridRecord* record = Find(q);
  if (!record || !record->resting) return 0;
  return record->large.level >= 0 ? CellCount(record->large.cells) : static_cast<long long>(record->entries.size());
}

bool Grid::IsMoving(const QuadRunner* q) const {
  const GridRecord* record = Find(q);
  return record && record->moving;
}

}  // namespace freerun
