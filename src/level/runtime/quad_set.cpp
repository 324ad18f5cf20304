#include "level/runtime/quad_set.h"

#include <algorithm>
#include <cstdint>

namespace freerun {

namespace {

constexpr std::size_t kFirstTable = 64;

}  // namespace

QuadSet::QuadSet(std::initializer_list<QuadRunner*> quads) {
  for (QuadRunner* q : quads) insert(q);
}

std::size_t QuadSet::Slot(const QuadRunner* q) const {
  // Fibonacci hashing of the address; only the slot depends on it, never the order of the walk.
  const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(q));
  return static_cast<std::size_t>((bits >> 3) * 0x9E3779B97F4A7C15ull >> 20) & (slots_.size() - 1);
}

void QuadSet::Place(QuadRunner* q) {
  std::size_t i = Slot(q);
  while (slots_[i]) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = q;
}

void QuadSet::Rehash() {
  std::size_t slots = std::max(kFirstTable, slots_.size());
  while (slots < order_.size() * 2) slots *= 2;
  slots_.assign(slots, nullptr);
  for (QuadRunner* q : order_) Place(q);
}

bool QuadSet::contains(const QuadRunner* q) const {
  if (!q) return false;
  if (!hashed_) return std::find(order_.begin(), order_.end(), q) != order_.end();
  for (std::size_t i = Slot(q); slots_[i]; i = (i + 1) & (slots_.size() - 1)) {
    if (slots_[i] == q) return true;
  }
  return false;
}

bool QuadSet::insert(QuadRunner* q) {
  if (!q || contains(q)) return false;
  append(q);
  return true;
}

void QuadSet::append(QuadRunner* q) {
  order_.push_back(q);
  if (hashed_ && order_.size() * 2 <= slots_.size()) {
    Place(q);
  } else if (hashed_ || order_.size() > kScanLimit) {
    hashed_ = true;
    Rehash();
  }
}

bool QuadSet::erase(QuadRunner* q) {
  const auto it = std::find(order_.begin(), order_.end(), q);
  if (it == order_.end()) return false;
  order_.erase(it);
  // Rare (a quad starting or stopping to move, a figure's standing quads): rebuilding keeps the probing simple.
  if (hashed_) Rehash();
  return true;
}

void QuadSet::clear() {
  order_.clear();
  if (!hashed_) return;
  std::fill(slots_.begin(), slots_.end(), nullptr);
  hashed_ = false;
}

}  // namespace freerun
