#pragma once
// A set of quads walked in the order they were added, each once. The collision pass, the grid's cells and
// its moving set all keep their quads in one, so a pass visits quads in the same order on every run (the
// order the level was built and the quads started moving), whatever their addresses. Clearing keeps the
// memory, so a set refilled every step allocates nothing once it has grown to its working size. A few
// quads are looked up by a plain scan; past kScanLimit a hash table over them takes over.

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace freerun {

class QuadRunner;

class QuadSet {
 public:
  using const_iterator = std::vector<QuadRunner*>::const_iterator;
  static constexpr std::size_t kScanLimit = 16;

  QuadSet() = default;
  QuadSet(std::initializer_list<QuadRunner*> quads);

  // Appends `q` unless it is already held; false when it was. Nothing for no quad.
  bool insert(QuadRunner* q);
  // Appends `q`, which the caller knows is a quad the set does not hold (a walk that meets each quad once),
  // without looking for it first.
  void append(QuadRunner* q);
  template <class Iterator>
  void insert(Iterator first, Iterator last) {
    for (; first != last; ++first) insert(*first);
  }
  // Takes `q` out, keeping the order of the rest; false when it was not held.
  bool erase(QuadRunner* q);
  bool contains(const QuadRunner* q) const;
  // Empties the set and keeps its memory.
  void clear();

  std::size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  const_iterator begin() const { return order_.begin(); }
  const_iterator end() const { return order_.end(); }

  // The same quads in the same order.
  friend bool operator==(const QuadSet& a, const QuadSet& b) { return a.order_ == b.order_; }

 private:
  std::size_t Slot(const QuadRunner* q) const;
  void Place(QuadRunner* q);
  // Rebuilds the table with at least twice as many slots as quads.
  void Rehash();

  std::vector<QuadRunner*> order_;
  // While hashed_: open addressing with linear probing over a power-of-two table, at most half full; null
  // marks a free slot.
  std::vector<QuadRunner*> slots_;
  bool hashed_ = false;
};

}  // namespace freerun
