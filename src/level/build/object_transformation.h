#pragma once
// What the object tree needs of a named transformation (a moving-object script): objects keep a table of
// them by name, and trigger actions start them and wait for their frame count. The transformation code
// derives its transformations from this, so the tree can be built and tested without it.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "level/build/runner.h"

namespace freerun {

class ObjectRunner;

class ObjectTransformation : public RunnerTransformation {
 public:
  virtual const std::string& Name() const = 0;
  // Starts the transformation; returns its frame count.
  virtual int Run() = 0;
  // The work Reset and Run would do now, in units of one runner started on one move (so that a trigger
  // action can pay for a run before it makes it).
  virtual std::size_t RunCost() const = 0;
  virtual int FramesCount() const = 0;
};

// Makes the transformation of one "Transformation" element of an object node (the object is its main
// parent), or nothing when the element yields none.
using ObjectTransformationReader =
    std::function<std::unique_ptr<ObjectTransformation>(pugi::xml_node transformation, ObjectRunner& object)>;

// The readers the level build uses for "Properties/Dynamic/Transformation" elements. Without a reader the
// elements are not read.
struct TransformationReaders {
  TransformationReader forRunner;
  ObjectTransformationReader forObject;
};

}  // namespace freerun
