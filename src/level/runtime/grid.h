#pragma once
// The location's spatial hash of its quads: square cells of 200 level units in all four directions, made
// as quads are entered, and beside them a tree of boxes for the quads that move.
//
// The cell lists grow from the origin, so the grid reaches only so far (Reach): the level build refuses a
// quad beyond it, and indexes beyond it (a quad moved far away, a far query) fall into the outermost cells,
// which keeps the grid's size bounded whatever the content does.
//
// Where each quad is held:
// - A quad the grid is given (the level's build, a reload) rests in each of its cells, unless it covers more
//   than kCellsAtRest of them. A cell keeps its quads side by side in the order entered; one leaves in
//   constant time (amortized) and the rest keep their order.
// - A quad that starts moving leaves its cells for a dynamic AABB tree, where it keeps a box fattened by a
//   margin and by a few steps of its movement: a step within that box changes nothing, a step out of it
//   moves the box in the tree (logarithmic, allocating nothing once the tree has grown). When it stops it
//   rests where it is: in its cells again when it covers at most kCellsReentered of them, otherwise in
//   the tree, in the box it already has, so that starting and stopping again and again touch no cells.
//   It keeps its box while it rests in the cells, so starting again costs its cells only. A quad too large
//   for the cells rests in the tree from the start.
//
// A query delivers, into a set that keeps the order of insertion:
// 1. the moving quads whose cells meet the query's, in the order they started moving;
// 2. the resting quads whose cells meet the query's, as a walk of the cells column by column, row by row
//    delivers them: each quad where the walk first meets it, the quads of one cell in the order they were
//    entered. The quads resting in the tree are merged into that walk where it would have met them.
// The same on every run, and the same as if every quad had been entered into all of its cells. A query
// costs the cells it walks and the quads in them, and, while quads move or rest in the tree, the tree's
// boxes that meet it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/ref.h"
#include "foundation/geometry/rectangle.h"
#include "level/runtime/quad_runner.h"

class b2DynamicTree;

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

// A column and row index beyond every cell.
inline constexpr int kNoCell = 1 << 30;

// A quad as one cell holds it.
struct GridSlot {
  // None once the quad has left (the slot stays until the cell packs its slots).
  QuadRunner* quad = nullptr;
  // Every cell the quad was entered into, so that a query over several of them hands it on from the first
  // it walks only. An empty slot's range is past every column and row, so no query hands it on.
  RectangleInt cells{kNoCell, kNoCell, kNoCell, kNoCell};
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
  // Visits every slot in order, the empty ones too (see GridSlot::cells).
  template <class Visit>
  void ForEachSlot(Visit visit) const {
    for (const GridSlot& slot : slots_) visit(slot);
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

// A box in the tree, in level units: a quad's rectangle held within the grid's reach (Grid::TreeBox), fattened.
struct GridBox {
  float MinX = 0;
  float MinY = 0;
  float MaxX = 0;
  float MaxY = 0;
  // Holds the rectangle (none holds one that is not a number). A box of the tree holds a point within the
  // reach, so one that holds a rectangle also holds it held within the reach.
  bool Holds(const Rectangle& r) const {
    return MinX <= r.MinX() && MinY <= r.MinY() && r.MaxX() <= MaxX && r.MaxY() <= MaxY;
  }
};

// What a grid keeps of each quad it has seen, for the grid's life.
struct GridRecord {
  enum class Rest : std::uint8_t { No, InCells, InTree };

  QuadRunner* quad = nullptr;
  // Where it rests, since which entry (the quads a walk of the cells meets come in this order where they
  // share a cell, the tree's merged by it), and over which cells.
  Rest rest = Rest::No;
  std::uint64_t entered = 0;
  RectangleInt cells;
  // Its entries while it rests in the cells (reserved whole first, as the cells keep pointers to them).
  std::vector<GridEntry> entries;
  // While it moves: the number of its start (the moving quads come in this order) and its index among them.
  bool moving = false;
  std::uint64_t started = 0;
  std::uint32_t movingIndex = 0;
  // Its box in the tree, fattened, from its first start on (-1: none yet).
  int proxy = -1;
  GridBox box;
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
  // The most cells one quad may cover (a zone over a whole long level covers a few thousand).
  static constexpr long long kMaxCellsPerQuad = 65536;
  // The most cells all of a level's quads may cover together, each quad once per cell it covers: the level
  // build refuses a level past it. The cells' entries (some 56 bytes each, and a cell's emptied slots at
  // most as many as it holds) take some 100 MB at most. The levels we ship cover at most 475
  // (TECHPARK_STORY_11.xml).
  static constexpr long long kMaxEntries = 1 << 20;
  // The most cells a quad the grid is given rests in (a zone over a whole long level covers a few thousand);
  // a larger one rests in the tree. The largest quad of the levels we ship covers 48 (8 x 6).
  static constexpr long long kCellsAtRest = 4096;
  // The most cells a quad that stops moving is entered into again (about what moving its box in the tree
  // costs); a larger one rests in the tree. The moving quads of the levels we ship cover at most 6.
  static constexpr long long kCellsReentered = 16;
  // How far a moving quad's box in the tree reaches beyond the quad, in level units (a quad swaying within it
  // changes nothing), and how many steps of its movement it reaches ahead in the direction it moves.
  static constexpr float kBoxMargin = 50;
  static constexpr float kStepsAhead = 32;

  // Why a quad with this bounding rectangle cannot be entered (beyond the reach, or covering too many cells),
  // or "" when it can.
  static std::string Refusal(const Rectangle& r);
  // The cells a quad with this bounding rectangle covers.
  static long long CellsCovered(const Rectangle& r);

  // `cellsAtRest`: the most cells a quad the grid is given rests in (tests compare other values).
  explicit Grid(long long cellsAtRest = kCellsAtRest);
  ~Grid();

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
  // The quad's rectangle changed: a moving quad's box follows it.
  void OnMoved(QuadRunner& q);

  // The quad rests in the grid, and the cells it rests over.
  bool IsEntered(const QuadRunner* q) const;
  long long EnteredCells(const QuadRunner* q) const;
  // The quad rests in the tree rather than in its cells.
  bool RestsInTree(const QuadRunner* q) const;
  // The quad is moving, and how many are.
  bool IsMoving(const QuadRunner* q) const;
  std::size_t MovingCount() const { return moving_.size(); }

  // What the tree has cost since the grid was made: the boxes the queries met there, and the boxes put into
  // it or moved in it.
  struct Work {
    std::uint64_t boxesMet = 0;
    std::uint64_t boxesPlaced = 0;
  };
  const Work& Done() const { return work_; }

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

  // The quad's box in the tree's terms: its rectangle with every coordinate held within the cells of the
  // reach (a coordinate that is not a number as 0), so that its cells are those of the rectangle.
  static GridBox TreeBox(const Rectangle& r);
  // The quad rests where it is: in its cells when it covers at most `cellsInCells`, else in the tree.
  void Rest(GridRecord& record, long long cellsInCells);
  void EnterCells(GridRecord& record);
  // The quad's box in the tree holds where it is now (made the first time).
  void Place(GridRecord& record);
  // Adds the quads of the cells of `b` to `result`, the quads of met_ merged in where the walk would have met
  // them.
  void WalkMerged(const RectangleInt& b, QuadSet& result) const;
  // Fills movingMet_ with the moving quads and met_ with the quads resting in the tree whose cells meet
  // `cells` (those of `r`), each in the order it is delivered.
  void MeetInTree(const Rectangle& r, const RectangleInt& cells) const;
  // The quad's record, found through the quad when this grid is the one it knows.
  GridRecord* Find(const QuadRunner* q);
  const GridRecord* Find(const QuadRunner* q) const;

  long long cellsAtRest_;
  std::unordered_map<const QuadRunner*, GridRecord> records_;
  // Every quad that has moved or rests in the tree, by its box (Box2D's dynamic tree of fattened boxes).
  std::unique_ptr<b2DynamicTree> tree_;
  // The moving quads, in no order (each knows its index), and how many quads rest in the tree.
  std::vector<GridRecord*> moving_;
  std::size_t restingInTree_ = 0;
  // Counts entries and starts, so each gets a number of its own.
  std::uint64_t entered_ = 0;
  std::uint64_t started_ = 0;
  // Scratch of a query.
  mutable std::vector<const GridRecord*> movingMet_;
  mutable std::vector<Met> met_;
  mutable Work work_;
};

}  // namespace freerun
