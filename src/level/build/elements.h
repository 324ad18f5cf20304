#pragma once
// The element block of one level object: the element factory that turns the children of a "Content"
// element into runners of the right kind (and nested objects), numbers them depth-first, gives each its
// depth, and keeps them in typed lists.
//
// Numbering: the running number starts at the block's Index; every child takes one number (unknown
// elements too), except a child whose Properties/Static/Selection does not match, which takes none. A
// nested "Object" takes the current number, its subtree follows, and the count continues one after the
// subtree's end. Every Item of a block takes the block's Index as its own.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "level/build/runner.h"
#include "level/build/runner_lists.h"

namespace freerun {

class BuildContext;
class ObjectRunner;

// The block's typed lists (RunnerLists) point into Runners().
class Elements : public RunnerLists {
 public:
  Elements(ObjectRunner* parent, std::uint32_t index);
  Elements(const Elements&) = delete;
  Elements& operator=(const Elements&) = delete;

  // The factory over the children of `content`; returns the next free number. Throws ContentError (with
  // the file and element) on bad content.
  std::uint32_t Parse(pugi::xml_node content, BuildContext& context);
  // Links every runner to this block.
  void Init();
  // Takes over every runner of `other`, which is left empty; this block's own runners are dropped.
  void CopyFrom(Elements& other);
  // Empties every list (the runners go with them).
  void Reset();

  ObjectRunner* ParentObject() const { return parent_; }
  std::uint32_t Index = 0;
  // The vanishing images of Visuals hidden (by trigger actions) since they were all last shown lie among
  // its first HiddenVisuals, so showing them all again walks no further.
  std::size_t HiddenVisuals = 0;

  // Every runner of the block in document order (owned here).
  const std::vector<std::unique_ptr<Runner>>& Runners() const { return runners_; }

 private:
  // Makes the runner of one element and files it; nothing for an element that makes none.
  void AddElement(pugi::xml_node child, std::uint32_t number, BuildContext& context);

  ObjectRunner* parent_;
  std::vector<std::unique_ptr<Runner>> runners_;
};

}  // namespace freerun
