#pragma once
// The moves of the moves file by name, in the order their names first appeared.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace freerun {

class AnimationInfo;

class MoveTable {
 public:
  MoveTable();
  ~MoveTable();
  MoveTable(const MoveTable&) = delete;
  MoveTable& operator=(const MoveTable&) = delete;

  // Stores `info` under its name. A later move of the same name takes the earlier one's place in the order;
  // the earlier record stays alive (a trick read before may hold it as a part).
  AnimationInfo& Add(std::unique_ptr<AnimationInfo> info);
  AnimationInfo* Find(std::string_view name) const;
  // A new list of the moves in table order.
  std::vector<AnimationInfo*> ToList() const { return _order; }
  int Count() const { return static_cast<int>(_order.size()); }
  void Clear();

 private:
  std::vector<std::unique_ptr<AnimationInfo>> _records;
  std::vector<AnimationInfo*> _order;
  std::map<std::string, std::size_t, std::less<>> _index;
};

}  // namespace freerun
