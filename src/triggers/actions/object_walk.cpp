/*
 * Walks the tree with an explicit stack: for A with children B and D, and C under B, Next gives A,
 * B, C, D.
 */
#include "triggers/actions/object_walk.h"

#include "level/build/object_runner.h"

namespace freerun {

void ObjectWalk::Start(const ObjectRunner* first) {
  first_ = first;
  entered_ = nullptr;
  open_.clear();
}

bool ObjectWalk::AtEnd() const {
  // The children of entered_ count separately, being not yet on the stack.
  return !first_ && open_.empty() && !(entered_ && !entered_->Childs.empty());
}

const ObjectRunner* ObjectWalk::Next() {
  if (first_) {
    entered_ = first_;
    first_ = nullptr;
    return entered_;
  }
  // Opened only now, so SkipChildren can still drop them.
  if (entered_ && !entered_->Childs.empty()) open_.push_back({entered_, 0});
  entered_ = nullptr;
  if (open_.empty()) return nullptr;
  auto& [parent, next] = open_.back();
  const ObjectRunner* child = parent->Childs[next++].get();
  // A parent whose last child is given has nothing more to give.
  if (next == parent->Childs.size()) open_.pop_back();
  entered_ = child;
  return child;
}

}  // namespace freerun
