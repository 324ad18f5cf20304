#pragma once
// The location's spatial hash of its quads: square cells of 200 level units in all four directions, made
// as quads are entered, and beside them a hash of the quads too large for the cells and of the moving ones.
//
// The cell lists grow from the origin, so the grid reaches only so far (Reach): the level build refuses a
// quad beyond it, and indexes beyond it (a quad moved far away, a far query) fall into the outermost cells,
// which keeps the grid's size bounded whatever the content does.
//
// Where each quad is held:
// - A resting quad over at most kFineCellsPerQuad cells (every quad of the levels we ship) is entered into
//   each of its cells. A cell keeps its quads side by side in the order entered; one leaves in constant time
//   (amortized) and the rest keep their order.
// - A resting quad over more cells, and every quad while a transformation moves it, is held in a QuadHash:
//   at the finest level of cells at which it covers at most 2 x 2. A start, an end or a step of a moving
//   quad therefore changes a bounded number of cells and buckets, however large the quad is, and a query
//   meets only the moving quads near it.
//
// A query delivers, into a set that keeps the order of insertion:
// 1. the moving quads whose cells meet the query's, in the order they started moving;
// 2. the resting quads whose cells meet the query's, as a walk of the cells column by column, row by row
//    delivers them: each quad where the walk first meets it, the quads of one cell in the order they were
//    entered. The large quads, which are in no cell, are merged into that walk where it would have met them.
// The same on every run, and the same as if every quad had been entered into all of its cells.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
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
  // The ranges share a column and a row.
  bool Meets(const RectangleInt& o) const {
    return MinX <= o.MaxX && o.MinX <= MaxX && MinY <= o.MaxY && o.MinY <= MaxY;
  }
};

class GridCell;
struct GridEntry;

// A quad as one cell holds it.
struct GridSlot {
  // None once the quad has left (the slot is then skipped until the cell packs its slots).
  QuadRunner* quad = nullptr;
  // Every cell the quad was entered into, so that a query over several of them hands it on from the first
  // it walks only.
  RectangleInt cells;
  // When the quad was entered: the slots of a cell are in this order.
  std::uint64_t entered = 0;
  // The quad's record of this slot, kept where the slot is as the cell packs its slots.
  GridEntry* entry = nullptr;
};

// One quad's entry in one cell: where the cell holds it. The grid keeps the entries in the quad's record.
struct GridEntry {
  GridCell* cell = nullptr;
  std::uint32_t slot = 0;
};

// One cell: the quads entered into it, in the order entered, side by side so that a query's walk reads them
// in one sweep. A quad leaves in constant time, its slot emptied; the cell packs its slots, in order, once
// half of them are empty, so the empty ones cost a walk at most as much as the quads held.
class GridCell {
 public:
  GridCell() = default;
  GridCell(const GridCell&) = delete;
  GridCell& operator=(const GridCell&) = delete;

  // Appends the quad (its entry must stay where it is until it leaves).
  void Link(GridEntry& entry, QuadRunner* quad, const RectangleInt& cells, std::uint64_t entered);
  // Takes the entry's quad out of the cell it is in; the others keep their order.
  static void Unlink(GridEntry& entry);

  bool contains(const QuadRunner* q) const;
  std::size_t size() const { return slots_.size() - empty_; }
  template <class Visit>
  void ForEach(Visit visit) const {
    for (const GridSlot& slot : slots_) {
      if (slot.quad) visit(slot);
    }
  }

 private:
  void Pack();

  std::vector<GridSlot> slots_;
  std::size_t empty_ = 0;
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

// Quads by where they are, each at the finest level of cells at which it covers at most 2 x 2 (a level L
// cell is 2^L x 2^L grid cells), so that placing, moving or taking out a quad touches at most four buckets
// whatever its size. Buckets exist only while they hold a quad. The hash holds places, which their owner
// keeps where they stay.
class QuadHash {
 public:
  // Levels 0 to kLevels - 1: the coarsest cell holds the grid's whole reach in 2 x 2 cells.
  static constexpr int kLevels = 11;

  struct Place {
    QuadRunner* quad = nullptr;
    // What the owner orders the quads by.
    std::uint64_t order = 0;
    // The grid cells the quad covers.
    RectangleInt cells;
    // While held: its level (else -1), its cells at that level, and its index in each of their buckets.
    int level = -1;
    RectangleInt levelCells;
    std::array<std::uint32_t, 4> slots{};
  };

  // Holds `place`, by its cells.
  void Insert(Place& place);
  // Lets go of `place`; nothing when it is not held.
  void Erase(Place& place);
  // `place` now covers `cells`: moved between buckets only when its cells at its level change.
  void Move(Place& place, const RectangleInt& cells);
  // Appends every held place whose cells meet `cells`, each once, in no defined order. Costs the smaller of
  // the cells' count and the buckets' (and the places met).
  void Gather(const RectangleInt& cells, std::vector<const Place*>& out) const;
  bool empty() const { return held_ == 0; }

 private:
  struct Item {
    Place* place;
    // Which of its up to four buckets this is: (row - first row) * 2 + (column - first column).
    std::uint32_t corner;
  };
  static std::uint64_t Key(int level, int column, int row);
  // The finest level at which `cells` span at most 2 x 2.
  static int LevelOf(const RectangleInt& cells);

  std::unordered_map<std::uint64_t, std::vector<Item>> buckets_;
  std::array<std::size_t, kLevels> perLevel_{};
  std::size_t held_ = 0;
};

// What a grid keeps of each quad it has seen, for the grid's life.
struct GridRecord {
  // While it rests: its entries in the cells (reserved whole first, as the cells keep pointers to them), or its
  // place among the large quads.
  bool resting = false;
  std::vector<GridEntry> entries;
  QuadHash::Place large;
  // While it moves: its place among the moving quads, ordered by its start.
  bool moving = false;
  QuadHash::Place moved;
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
  static_assert(Reach::Columns <= 1 << (QuadHash::kLevels - 1) && Reach::Rows <= 1 << (QuadHash::kLevels - 1),
                "the hash's coarsest level holds the whole reach in 2 x 2 cells");
  // The most cells one quad may cover (a zone over a whole long level covers a few thousand).
  static constexpr long long kMaxCellsPerQuad = 65536;
  // The most cells all of a level's quads may cover together, each quad once per cell it covers: the level
  // build refuses a level past it. Only quads over at most kFineCellsPerQuad cells are entered into them
  // (some 56 bytes an entry, and a cell's emptied slots at most as many as it holds), so the cells' entries
  // take some 100 MB at most. The levels we ship cover at most 475 (TECHPARK_STORY_11.xml).
  static constexpr long long kMaxEntries = 1 << 20;
  // The most cells a resting quad is entered into; a larger one is held in the hash. The largest quad of
  // the levels we ship covers 48 (8 x 6).
  static constexpr long long kFineCellsPerQuad = 64;

  // Why a quad with this bounding rectangle cannot be entered (beyond the reach, or covering too many cells),
  // or "" when it can.
  static std::string Refusal(const Rectangle& r);
  // The cells a quad with this bounding rectangle covers.
  static long long CellsCovered(const Rectangle& r);

  // `fineCellsPerQuad`: the most cells a resting quad is entered into (tests compare other values).
  explicit Grid(long long fineCellsPerQuad = kFineCellsPerQuad) : fineCellsPerQuad_(fineCellsPerQuad) {}

  // The column and row index ranges of a rectangle: floor(coordinate / 200), held within the reach.
  static RectangleInt Bounds(const Rectangle& r);

  void Add(const std::vector<QuadRunner*>& quads);
  // Enters the resting quad where its rectangle is; nothing for no quad or one already entered. The first
  // time the grid sees a quad it attaches its transformation handlers.
  void Add(QuadRunner* q);
  // Takes the resting quad out of where it was entered; nothing when it is not entered.
  void Remove(QuadRunner* q);
  // Adds the moving quads, then the resting ones, whose cells meet those of `r` to `result` (which is not
  // cleared), in the order the header gives. Creates nothing.
  void GetAll(const Rectangle& r, QuadSet& result) const;
  // Re-enters every moving quad (quads already back at rest are skipped) and stops holding them as moving.
  void Reset();

  // A quad started moving: from rest into the moving quads.
  void OnTransformationStart(QuadRunner& q);
  // A quad stopped moving: out of the moving quads and to rest where it now is.
  void OnTransformationEnd(QuadRunner& q);
  // The quad's rectangle changed: a moving quad follows it.
  void OnMoved(QuadRunner& q);

  // The quad rests in the grid, and the cells it was entered into (or covers, when it is held in the hash).
  bool IsEntered(const QuadRunner* q) const;
  long long EnteredCells(const QuadRunner* q) const;
  // The quad is moving, and how many are.
  bool IsMoving(const QuadRunner* q) const;
  std::size_t MovingCount() const { return moving_.size(); }

  freerun::Columns Columns;

 private:
  // A quad met by a query, ordered where a walk of the cells meets it: the walk's column, its row, then the
  // quad's entry.
  struct Met {
    long long column;
    long long row;
    std::uint64_t entered;
    QuadRunner* quad;
    bool operator<(const Met& o) const {
      return std::tie(column, row, entered) < std::tie(o.column, o.row, o.entered);
    }
  };

  // Adds the moving quads whose cells meet `cells` (those of `r`), in the order they started.
  void AddMoving(const Rectangle& r, const RectangleInt& cells, QuadSet& result) const;
  // Fills met_ with the large quads whose cells meet `cells`, in the order a walk of the cells meets them.
  void MeetLarge(const RectangleInt& cells) const;
  // The quad's record, found through the quad when this grid is the one it knows.
  GridRecord* Find(const QuadRunner* q);
  const GridRecord* Find(const QuadRunner* q) const;

  long long fineCellsPerQuad_;
  std::unordered_map<const QuadRunner*, GridRecord> records_;
  // The resting quads too large for the cells, ordered by their entry.
  QuadHash large_;
  // The moving quads, in the order they started moving, and by where they are.
  std::map<std::uint64_t, QuadRunner*> moving_;
  QuadHash movingHash_;
  // Counts entries and starts, so each gets a number of its own.
  std::uint64_t entered_ = 0;
  std::uint64_t started_ = 0;
  // Scratch of a query.
  mutable std::vector<const QuadHash::Place*> gathered_;
  mutable std::vector<Met> met_;
};

}  // namespace freerun
