/*
 * Builds the tree of level objects and finds named transformations in it. Parse reads an object's
 * placement, then hands its content to an Elements block, which calls back into CreateChild for
 * nested objects. Each child is parsed and initialised before it joins Childs, so the tree is
 * finished from the leaves up. Init generates the runners and fills a name dictionary, which
 * Search later uses to start a transformation or ask its length.
 */
#include "level/build/object_runner.h"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/xml/xml_utils.h"
#include "level/build/build_context.h"

namespace freerun {

namespace {

// Far deeper than any level nests; each level of the tree is a few frames of recursion, so a malformed file
// nesting thousands deep would otherwise run out of stack.
constexpr int kMaxNesting = 100;

std::size_t MovesOf(const auto& transformations) {
  std::size_t moves = 0;
  for (const auto& transformation : transformations) moves += transformation->Moves();
  return moves;
}

}  // namespace

// The empty block made here keeps element_ non-null before the first parse.
ObjectRunner::ObjectRunner(std::uint32_t index, ObjectRunner* parent)
    : Parent(parent), Index(index), element_(std::make_unique<Elements>(this, index)) {}

// Layer, position and factor must be set before the content is read, because children inherit them
// and the grid check uses the position. Positions add up: a child at (10, 5) in an object at (100,
// 50) gets (110, 55).
std::uint32_t ObjectRunner::Parse(pugi::xml_node node, pugi::xml_node data, BuildContext& context) {
  if (Parent) layer_ = Parent->layer_;
  Name = XmlUtils::ParseName(node.attribute("Name"), "");
  Position = Point(XmlUtils::ParseFloat(node.attribute("X"), 0), XmlUtils::ParseFloat(node.attribute("Y"), 0));
  pugi::xml_attribute factor = node.attribute("Factor");
  Factor = XmlUtils::ParseFloat(factor, 0);
  if (Parent) {
    // Inherited only when the attribute is absent; an explicit 0 is kept.
    if (!factor) Factor = Parent->Factor;
    Position.X += Parent->Position.X;
    Position.Y += Parent->Position.Y;
  }
  ReadTransformations(node, context);
  ++Index;
  std::uint32_t next = CreateElement(node.child("Content"), context, Index);
  if (data) {
    ReadTransformations(data, context);
    // Numbering goes on where the node's own content stopped. The runners of this second block
    // replace those of the first, while nested objects and transformations from both are kept.
    next = CreateElement(data.child("Content"), context, next);
  }
  CountCopies(context);
  return next;
}

void ObjectRunner::CountCopies(BuildContext& context) {
  // Each runner moves once a step for each move of its own transformations and of this object's, which
  // run on every runner below it; the objects below counted theirs as they were parsed.
  long long own = 0;
  runnersBelow_ = element_->Runners().size();
  for (const auto& runner : element_->Runners()) own += static_cast<long long>(MovesOf(runner->TransformationData));
  for (const auto& child : Childs) runnersBelow_ += child->runnersBelow_;
  // With 3 runners of its own and children holding 4 and 5, an object with two moves reports 2
  // moves over 12 runners.
  context.CountCopies(own, MovesOf(TransformationData), runnersBelow_);
}

// Carries the move count down the tree. Each runner gets room for its own moves plus those of
// every object above it: 2 on the object and 1 on the runner reserve 3.
void ObjectRunner::ReserveMoveRoom(std::size_t above) {
  above += MovesOf(TransformationData);
  for (const auto& runner : element_->Runners()) {
    runner->ActiveMoveSystem.reserve(above + MovesOf(runner->TransformationData));
  }
  for (const auto& child : Childs) child->ReserveMoveRoom(above);
}

void ObjectRunner::ReadTransformations(pugi::xml_node node, BuildContext& context) {
  if (!context.readers.forObject) return;
  const pugi::xml_node dynamic = node.child("Properties").child("Dynamic");
  for (pugi::xml_node child = dynamic.child("Transformation"); child; child = child.next_sibling("Transformation")) {
    if (auto transformation = context.readers.forObject(child, *this)) {
      TransformationData.push_back(std::move(transformation));
    }
  }
}

std::uint32_t ObjectRunner::CreateElement(pugi::xml_node content, BuildContext& context, std::uint32_t index) {
  auto block = std::make_unique<Elements>(this, index);
  const std::uint32_t next = content ? block->Parse(content, context) : index;
  if (!hasBlock_) {
    element_ = std::move(block);
    hasBlock_ = true;
  } else {
    // CopyFrom moves the new runners into the existing block, so the address of element_'s block
    // and its Index do not change.
    element_->CopyFrom(*block);
  }
  return next;
}

std::uint32_t ObjectRunner::CreateChild(pugi::xml_node node, BuildContext& context, std::uint32_t index) {
  if (!context.Selected(node)) return index;
  int depth = 1;
  // The count includes the child about to be made, so a direct child of the root has depth 2. It
  // is checked before the recursion goes deeper.
  for (const ObjectRunner* ancestor = this; ancestor; ancestor = ancestor->Parent) ++depth;
  if (depth > kMaxNesting) {
    context.Fail(node, "objects are nested more than " + std::to_string(kMaxNesting) + " deep");
  }
  pugi::xml_node data;
  pugi::xml_attribute name = node.attribute("Name");
  if (name) data = context.ObjectNode(XmlUtils::NameOf(name));
  auto child = std::make_unique<ObjectRunner>(index, this);
  std::uint32_t next;
  // Enter and Leave bracket the parse only when a definition was found under the name; without
  // one, the node's own content is all there is.
  if (data) {
    context.Enter(name.value(), node);
    next = child->Parse(node, data, context);
    context.Leave();
  } else {
    next = child->Parse(node, data, context);
  }
  child->Init();
  Childs.push_back(std::move(child));
  return next;
}

// The dictionary borrows its pointers from the TransformationData lists. On equal names the later
// entry wins: runners come first, then direct children, then this object's own transformations.
// The children's lists are complete by now, because CreateChild finishes them first.
void ObjectRunner::Init() {
  const Point position = Position;
  for (const auto& runner : element_->Runners()) {
    runner->Generate();
    runner->InitRunner(position);
    for (const auto& transformation : runner->TransformationData) {
      if (auto* named = dynamic_cast<ObjectTransformation*>(transformation.get())) {
        TransformationDictionary[named->Name()] = named;
      }
    }
  }
  for (const auto& child : Childs) {
    for (const auto& transformation : child->TransformationData) {
      TransformationDictionary[transformation->Name()] = transformation.get();
    }
  }
  for (const auto& transformation : TransformationData) {
    TransformationDictionary[transformation->Name()] = transformation.get();
  }
  IsInitialized = true;
}

// A hit ends the search below this object, but sibling branches are still searched by the caller.
// The largest result is returned, so branches giving 20 and 35 yield 35, and 0 means that nothing
// matched or every match gave no more. `visited` counts the objects looked at.
int ObjectRunner::Search(std::string_view name, int (*found)(ObjectTransformation&), int* visited) const {
  if (visited) ++*visited;
  if (auto it = TransformationDictionary.find(name); it != TransformationDictionary.end()) return found(*it->second);
  int largest = 0;
  for (const auto& child : Childs) largest = std::max(largest, child->Search(name, found, visited));
  return largest;
}

int ObjectRunner::RunTranformation(std::string_view name, int* visited) {
  return Search(
      name,
      [](ObjectTransformation& transformation) {
        // Reset before Run, so a transformation that was started earlier begins anew.
        transformation.Reset();
        return transformation.Run();
      },
      visited);
}

// Takes the same path as RunTranformation but starts nothing.
int ObjectRunner::GetTransformationFrame(std::string_view name, int* visited) const {
  return Search(
      name, [](ObjectTransformation& transformation) { return transformation.FramesCount(); }, visited);
}

void ObjectRunner::SetLayer(engine::Object* layer) {
  layer_ = layer;
  for (const auto& child : Childs) child->SetLayer(layer);
  for (const auto& runner : element_->Runners()) runner->SetLayer(layer);
}

// Reaches this object's own runners only; unlike the layer and debug setters, it does not descend
// into Childs.
void ObjectRunner::SetIsEnabled(bool value) {
  isEnabled_ = value;
  for (const auto& runner : element_->Runners()) runner->SetIsEnabled(value);
}

void ObjectRunner::SetDebugMode(bool value) {
  debugMode_ = value;
  for (const auto& child : Childs) child->SetDebugMode(value);
  for (const auto& runner : element_->Runners()) runner->SetIsDebug(value);
}

}  // namespace freerun
