#pragma once
// A node of the level's object tree: a position, a parallax factor, the layer its runners hang under, its
// element block, its nested objects and a table of named transformations.
//
// An object node is a Track child, a definition in an Objects element, or an Object element inside a
// Content block: attributes Name, X, Y, Factor; Properties/Static/Selection (Choice, Variant);
// Properties/Dynamic/Transformation children; a Content element holding its elements and nested objects.
// A nested Object names the definition it instantiates; the instance keeps its own position, factor and
// nested objects, but its elements are the definition's.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "engine/object.h"
#include "engine/ref.h"
#include "foundation/geometry/point.h"
#include "level/build/elements.h"
#include "level/build/object_transformation.h"

namespace freerun {

class BuildContext;

class ObjectRunner {
 public:
  ObjectRunner(std::uint32_t index, ObjectRunner* parent);
  virtual ~ObjectRunner() = default;
  ObjectRunner(const ObjectRunner&) = delete;
  ObjectRunner& operator=(const ObjectRunner&) = delete;

  // Builds the object from its node and, for an instance, from its definition `data` (may be empty).
  // Returns the next free element number. Throws ContentError on bad content.
  std::uint32_t Parse(pugi::xml_node node, pugi::xml_node data, BuildContext& context);
  // Makes the engine objects of its runners, places them at their absolute start positions and builds
  // the transformation table (the object's own entries win over its children's, which win over its
  // runners').
  void Init();
  // Builds the nested object of an Object element starting at number `index`; returns the next free
  // number (`index` when its Selection does not match).
  std::uint32_t CreateChild(pugi::xml_node node, BuildContext& context, std::uint32_t index);
  // Parses `content` into a new element block starting at `index`; a second block replaces the
  // elements of the first. A missing content returns `index`.
  std::uint32_t CreateElement(pugi::xml_node content, BuildContext& context, std::uint32_t index);

  // Resets and runs the named transformation of this object, else of its descendants (the first object on
  // each path that has it); the frame count, the largest among descendants, or 0 when none has it.
  // `visited`, when given, counts the objects the search went through.
  int RunTranformation(std::string_view name, int* visited = nullptr);
  // The same search, giving the frame count without starting anything.
  int GetTransformationFrame(std::string_view name, int* visited = nullptr) const;

  engine::Object* Layer() const { return layer_.Get(); }
  // Sets the layer on every nested object and every runner (existing engine objects are re-parented).
  void SetLayer(engine::Object* layer);
  bool IsEnabled() const { return isEnabled_; }
  virtual void SetIsEnabled(bool value);
  bool DebugMode() const { return debugMode_; }
  void SetDebugMode(bool value);

  Elements& Element() { return *element_; }
  const Elements& Element() const { return *element_; }
  // The runners of this object and of every object below it (known once it is parsed).
  std::size_t RunnersBelow() const { return runnersBelow_; }
  // Gives every runner below this object room for a move of each transformation that may run on it (its
  // own, this object's and those of the objects above it, `above` moves), so that starting one never
  // allocates. For a top-level object once its tree is built.
  void ReserveMoveRoom(std::size_t above = 0);

  ObjectRunner* Parent;
  std::vector<std::unique_ptr<ObjectRunner>> Childs;
  // Absolute after parsing.
  Point Position;
  // Not owned: the entries belong to this object, its children or its runners.
  std::map<std::string, ObjectTransformation*, std::less<>> TransformationDictionary;
  std::vector<std::unique_ptr<ObjectTransformation>> TransformationData;
  float Factor = 0;
  std::string Name;
  bool IsInitialized = false;
  // The object's place in the depth-first numbering (its elements start here after parsing).
  std::uint32_t Index;

 private:
  // The answer of `found` on the first object of each path whose table has `name`; the largest of them.
  int Search(std::string_view name, int (*found)(ObjectTransformation&), int* visited) const;
  void ReadTransformations(pugi::xml_node node, BuildContext& context);
  // Counts the runners below the parsed object and the moves of its transformations and its runners'
  // over them for the level's bound on copies.
  void CountCopies(BuildContext& context);

  std::unique_ptr<Elements> element_;
  // Whether element_ holds a parsed Content yet (a later one is copied into it).
  bool hasBlock_ = false;
  std::size_t runnersBelow_ = 0;
  engine::Ref<engine::Object> layer_;
  bool isEnabled_ = true;
  bool debugMode_ = true;
};

}  // namespace freerun
