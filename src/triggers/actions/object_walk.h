#pragma once
// A walk of an object and its descendants, each object before its children and the children in order, that
// keeps its place between steps: the actions that walk the level's objects (Activate, Transform) stop
// where their zone's reads of a step run out and go on from there in the next. Its state is the path from
// the first object down to the one given last, so it costs no more than the objects' nesting.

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
  void SkipChildren();

 private:
  const ObjectRunner* first_ = nullptr;
  // The objects from the first down to the one given last, each with the position of its next child to
  // give.
  std::vector<std::pair<const ObjectRunner*, std::size_t>> path_;
};

}  // namespace freerun
