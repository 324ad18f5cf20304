#include "level/runtime/grid.h"

#include <algorithm>
#include <cmath>

namespace freerun {

namespace {

// floor(coordinate / cellSize), unclamped (NaN stays NaN).
double RawCellIndex(float coordinate, float cellSize) { return std::floor(static_cast<double>(coordinate) / cellSize); }

int CellIndex(float coordinate, float cellSize, int reach) {
  const double index = RawCellIndex(coordinate, cellSize);
  if (std::isnan(index)) return 0;
  return static_cast<int>(std::clamp(index, -static_cast<double>(reach), static_cast<double>(reach)));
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

std::unique_ptr<GridCell> MakeCell() { return std::make_unique<GridCell>(); }

}  // namespace

void GridCell::erase(const QuadRunner* q) {
  const auto it = std::find_if(entries_.begin(), entries_.end(), [q](const Entry& entry) { return entry.quad == q; });
  if (it != entries_.end()) entries_.erase(it);
}

bool GridCell::contains(const QuadRunner* q) const {
  return std::any_of(entries_.begin(), entries_.end(), [q](const Entry& entry) { return entry.quad == q; });
}

Rows::Rows() { Down.push_back(MakeCell()); }

Columns::Columns() { Left.emplace_back(); }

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

long long Grid::CellsCovered(const Rectangle& r) {
  const RectangleInt b = Bounds(r);
  return (static_cast<long long>(b.MaxX) - b.MinX + 1) * (static_cast<long long>(b.MaxY) - b.MinY + 1);
}

void Grid::Add(const std::vector<QuadRunner*>& quads) {
  for (QuadRunner* q : quads) Add(q);
}

void Grid::Add(QuadRunner* q) {
  if (!q || Cells.contains(q)) return;
  if (attached_.insert(q).second) {
    const engine::Ref<Grid> self(this);
    q->OnTransformationStart.push_back([self](QuadRunner& quad) {
      if (Grid* grid = self.Get()) grid->OnTransformationStart(quad);
    });
    q->OnTransformationEnd.push_back([self](QuadRunner& quad) {
      if (Grid* grid = self.Get()) grid->OnTransformationEnd(quad);
    });
    q->grid_ = self;
  }
  const RectangleInt b = Bounds(q->rectangle);
  std::vector<GridCell*> entered;
  Enter(Columns.Left, Columns.Right, b.MinX, b.MaxX, [] { return Rows(); }, [&](Rows& column) {
    Enter(column.Down, column.Up, b.MinY, b.MaxY, MakeCell, [&](std::unique_ptr<GridCell>& cell) {
      cell->Enter(q, b);
      entered.push_back(cell.get());
    });
  });
  Cells.emplace(q, std::move(entered));
}

void Grid::Remove(QuadRunner* q) {
  const auto it = Cells.find(q);
  if (it == Cells.end()) return;
  for (GridCell* cell : it->second) cell->erase(q);
  Cells.erase(it);
}

void Grid::GetAll(const Rectangle& r, QuadSet& result) const {
  result.insert(Transformation.begin(), Transformation.end());
  const RectangleInt b = Bounds(r);
  VisitExisting(Columns.Left, Columns.Right, b.MinX, b.MaxX, [&](const Rows& column, int x) {
    VisitExisting(column.Down, column.Up, b.MinY, b.MaxY, [&](const std::unique_ptr<GridCell>& cell, int y) {
      for (const GridCell::Entry& entry : cell->Entries()) {
        // Where the query first meets the quad, as a set of the quads of every cell would have it first.
        if (x == FirstWalked(b.MinX, b.MaxX, entry.cells.MinX, entry.cells.MaxX) &&
            y == FirstWalked(b.MinY, b.MaxY, entry.cells.MinY, entry.cells.MaxY)) {
          result.insert(entry.quad);
        }
      }
    });
  });
}

void Grid::OnTransformationStart(QuadRunner& q) {
  Remove(&q);
  Transformation.insert(&q);
}

void Grid::OnTransformationEnd(QuadRunner& q) {
  Transformation.erase(&q);
  Add(&q);
}

void Grid::Reset() {
  for (QuadRunner* q : Transformation) Add(q);
  Transformation.clear();
}

}  // namespace freerun
