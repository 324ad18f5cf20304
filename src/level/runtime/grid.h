#pragma once
// The location's spatial hash of its quads: square cells of 200 level units in all four directions, made
// as quads are entered. A quad that a transformation moves leaves its cells and sits in a moving set that
// every query returns until it stops.
//
// The cell lists grow from the origin, so the grid reaches only so far (Reach): the level build refuses a
// quad beyond it, and indexes beyond it (a quad moved far away, a far query) fall into the outermost cells,
// which keeps the grid's size bounded whatever the content does.
//
// Cells and the moving set keep their quads in the order they came, so a query delivers the moving quads
// first (in the order they started moving), then the cells' quads cell by cell in the order they were
// entered: the same on every run. A quad of several of the cells a query walks is delivered from the first
// of them, found from the cells it was entered into, so a query costs one step per quad it meets in a cell
// and one set lookup per quad it delivers, however many cells they share.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/ref.h"
#include "foundation/geometry/rectangle.h"
#include "level/runtime/quad_runner.h"

namespace freerun {

// An inclusive range of column (X) and row (Y) indexes.
struct RectangleInt {
  int MinX = 0;
  int MaxX = 0;
  int MinY = 0;
  int MaxY = 0;
  friend bool operator==(const RectangleInt&, const RectangleInt&) = default;
};

// One cell: the quads entered into it, in the order they were entered, each with the range of cells it was
// entered into, so that a query over several of those cells hands it on from the first it walks only.
class GridCell {
 public:
  struct Entry {
    QuadRunner* quad;
    RectangleInt cells;
  };
  // `q`, entered into `cells`, this one among them; the grid enters a quad into a cell once.
  void Enter(QuadRunner* q, const RectangleInt& cells) { entries_.push_back({q, cells}); }
  // Takes `q` out, keeping the order of the rest.
  void erase(const QuadRunner* q);
  bool contains(const QuadRunner* q) const;
  std::size_t size() const { return entries_.size(); }
  const std::vector<Entry>& Entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
};

// The cells of one column. Row k >= 0 is Up[k]; row k < 0 is Down[-k]. Down[0] is a placeholder.
struct Rows {
  Rows();
  std::vector<std::unique_ptr<GridCell>> Up;
  std::vector<std::unique_ptr<GridCell>> Down;
};

// Column k >= 0 is Right[k]; column k < 0 is Left[-k]. Left[0] is a placeholder.
struct Columns {
  Columns();
  std::vector<Rows> Left;
  std::vector<Rows> Right;
};

// The grid keeps plain pointers to quads it does not own (the location's runner lists do), so it is dropped
// with them; the quads keep a weak reference back to it, so a quad that outlives its grid stays usable.
class Grid : public engine::Trackable {
 public:
  struct Cell {
    static constexpr float Width = 200;
    static constexpr float Height = 200;
  };
  // The largest column and row indexes, either sign: x within +-200000 and y within +-20000 level units,
  // far beyond any level. At most (2 * 1000 + 1) * (2 * 100 + 1) cells exist.
  struct Reach {
    static constexpr int Columns = 1000;
    static constexpr int Rows = 100;
  };
  // The most cells one quad may be entered into (a zone over a whole long level covers a few thousand).
  static constexpr long long kMaxCellsPerQuad = 65536;
  // The most cells all of a level's quads may be entered into together, each quad once per cell it covers
  // (some 32 bytes each): the level build refuses a level past it, so a level's grid holds some 40 MB at
  // most (a quad that moves keeps its size, and is entered into at most a row and a column more where it
  // stops). The levels we ship enter at most 475 (TECHPARK_STORY_11.xml).
  static constexpr long long kMaxEntries = 1 << 20;

  // Why a quad with this bounding rectangle cannot be entered (beyond the reach, or covering too many cells),
  // or "" when it can.
  static std::string Refusal(const Rectangle& r);
  // The cells a quad with this bounding rectangle is entered into.
  static long long CellsCovered(const Rectangle& r);

  Grid() = default;

  // The column and row index ranges of a rectangle: floor(coordinate / 200), held within the reach.
  static RectangleInt Bounds(const Rectangle& r);

  void Add(const std::vector<QuadRunner*>& quads);
  // Enters the quad into every cell its rectangle meets; nothing for no quad or one already entered. The
  // first time the grid sees a quad it attaches its transformation handlers.
  void Add(QuadRunner* q);
  // Takes the quad out of the cells it was entered into; nothing when it is in none.
  void Remove(QuadRunner* q);
  // Adds every moving quad, then every quad of the existing cells that `r` meets (column by column, row by
  // row; each cell's quads in the order entered), to `result` (which is not cleared). Creates nothing.
  void GetAll(const Rectangle& r, QuadSet& result) const;
  // Re-enters every moving quad (quads already back in cells are skipped) and empties the moving set.
  void Reset();

  // A quad started moving: out of its cells and into the moving set.
  void OnTransformationStart(QuadRunner& q);
  // A quad stopped moving: out of the moving set and into the cells of its new position.
  void OnTransformationEnd(QuadRunner& q);

  // The cells each entered quad was put into, for removal.
  std::unordered_map<QuadRunner*, std::vector<GridCell*>> Cells;
  freerun::Columns Columns;
  // The moving quads, in no cell, in the order they started moving.
  QuadSet Transformation;

 private:
  std::unordered_set<QuadRunner*> attached_;
};

}  // namespace freerun
