#include "triggers/actions/object_walk.h"

#include "level/build/object_runner.h"

namespace freerun {

void ObjectWalk::Start(const ObjectRunner* first) {
  first_ = first;
  path_.clear();
}

bool ObjectWalk::AtEnd() const {
  if (first_) return false;
  for (const auto& [object, next] : path_) {
    if (next < object->Childs.size()) return false;
  }
  return true;
}

const ObjectRunner* ObjectWalk::Next() {
  if (first_) {
    path_.push_back({first_, 0});
    first_ = nullptr;
    return path_.back().first;
  }
  while (!path_.empty()) {
    auto& [object, next] = path_.back();
    if (next < object->Childs.size()) {
      const ObjectRunner* child = object->Childs[next++].get();
      path_.push_back({child, 0});
      return child;
    }
    path_.pop_back();
  }
  return nullptr;
}

void ObjectWalk::SkipChildren() {
  if (!path_.empty()) path_.back().second = path_.back().first->Childs.size();
}

}  // namespace freerun
