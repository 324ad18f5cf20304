#pragma once
// A walk of an object and its descendants, each object before its children and the children in order, that
// keeps its place between steps: the actions that walk the level's objects (Activate, Transform) stop
// where their zone's reads of a step run out and go on from there in the next. Its state is a stack of the
// objects whose children are still to give, so it costs no more than the objects' nesting, and each step of
// it (Next, AtEnd, SkipChildren) costs the same however deep the walk is.

#include <cstddef>
#include <utility>
#include <vector>

namespace freerun {

class ObjectRunner;

class ObjectWalk {
 public:
  // A walk that starts at `first` (none: a walk of nothing).
  void Start(const ObjectRunner* first);
  // No walk: nothing to give.
  void Clear() { Start(nullptr); }
  // Every object was given.
  bool AtEnd() const;
  // The next object; none at the end.
  const ObjectRunner* Next();
  // The children of the object given last are left out of the walk.
  void SkipChildren() { entered_ = nullptr; }

 private:
  // The object to give first, until it is given.
  const ObjectRunner* first_ = nullptr;
  // The object given last, whose children come next unless they are skipped.
  const ObjectRunner* entered_ = nullptr;
  // The objects with children still to give, each with the position of its next child to give: the
  // innermost last.
  std::vector<std::pair<const ObjectRunner*, std::size_t>> open_;
};

}  // namespace freerun
