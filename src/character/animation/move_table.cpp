/*
 * One list owns the records, while the order list and the name index only refer to them, so
 * replacing a name redirects lookups without freeing the earlier record.
 */
#include "character/animation/move_table.h"

#include "character/animation/animation_info.h"

namespace freerun {

MoveTable::MoveTable() = default;
MoveTable::~MoveTable() = default;

AnimationInfo& MoveTable::Add(std::unique_ptr<AnimationInfo> info) {
  AnimationInfo* record = info.get();
  _records.push_back(std::move(info));
  // The offered index is the slot push_back fills next; a known name keeps its old slot.
  auto [it, added] = _index.try_emplace(record->Name, _order.size());
  if (added) {
    _order.push_back(record);
  } else {
    _order[it->second] = record;
  }
  return *record;
}

AnimationInfo* MoveTable::Find(std::string_view name) const {
  auto it = _index.find(name);
  return it == _index.end() ? nullptr : _order[it->second];
}

void MoveTable::Clear() {
  _order.clear();
  _index.clear();
  _records.clear();
}

}  // namespace freerun
