/*
 * Walks the children of a Content element in document order and makes a runner for each element
 * kind it knows. A table leads from the element name to a maker, which reads the attributes,
 * builds the runner and files a borrowed pointer in one of the block's typed lists, while runners_
 * owns the runner. AddElement then checks quads against the grid and sets layer, transformations
 * and index. Nested objects go back to the parent ObjectRunner, which parses them recursively with
 * the same running number. Init must follow a change of owner, because runners point back to their
 * block.
 */
#include "level/build/elements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "character/animation/animation_xml.h"
#include "foundation/xml/xml_utils.h"
#include "level/build/animation_runner.h"
#include "level/build/build_context.h"
#include "level/build/object_runner.h"
#include "level/build/particle_runner.h"
#include "level/build/placeholder_runner.h"
#include "level/build/primitive_runner.h"
#include "level/build/spawn_runner.h"
#include "level/build/trigger_zone_factory.h"
#include "level/runtime/area_runner.h"
#include "level/runtime/coin_runner.h"
#include "level/build/visual_runner.h"
#include "level/runtime/grid.h"
#include "level/runtime/platform_runner.h"
#include "level/runtime/trapezoid_runner.h"

namespace freerun {

namespace {

float Float(pugi::xml_node node, const char* name, float defVal = 0) {
  return XmlUtils::ParseFloat(node.attribute(name), defVal);
}
int Int(pugi::xml_node node, const char* name, int defVal = 0) { return XmlUtils::ParseInt(node.attribute(name), defVal); }
std::string ClassName(pugi::xml_node node) { return XmlUtils::ParseName(node.attribute("ClassName"), ""); }

// The runner of one element and the typed list it is filed in.
using Maker = std::unique_ptr<Runner> (*)(Elements& block, pugi::xml_node node, const BuildContext& context);

// The raw pointer is filed before ownership moves on to the caller, so the list only borrows it.
// It stays valid as long as the runner lives, whichever container holds the unique_ptr.
template <class T, class List>
std::unique_ptr<Runner> File(std::unique_ptr<T> runner, List& list) {
  list.push_back(runner.get());
  return runner;
}

std::unique_ptr<Runner> MakeImage(Elements& block, pugi::xml_node node, const BuildContext& context) {
  // The mere presence of TrMatrix, whatever its value, switches the size to NativeX and NativeY. A
  // missing size becomes kNoSize rather than 0, so the runner can tell "not given" from a real
  // zero.
  const bool native = static_cast<bool>(node.attribute("TrMatrix"));
  const float width = Float(node, native ? "NativeX" : "Width", VisualRunner::kNoSize);
  const float height = Float(node, native ? "NativeY" : "Height", VisualRunner::kNoSize);
  const Pointd position(Float(node, "X"), Float(node, "Y"));
  return File(std::make_unique<VisualRunner>(Int(node, "Type"), ClassName(node), position, width, height, node,
                                             context.atlases, context.log),
              block.Visuals);
}

std::unique_ptr<Runner> MakePlatform(Elements& block, pugi::xml_node node, const BuildContext&) {
  return File(std::make_unique<PlatformRunner>(ClassName(node), Float(node, "X"), Float(node, "Y"),
                                               Float(node, "Width"), Float(node, "Height"),
                                               Int(node, "Sticky", 1) != 0),
              block.Platforms);
}

std::unique_ptr<Runner> MakeTrapezoid(Elements& block, pugi::xml_node node, const BuildContext& context) {
  // Height1 is fetched through Require because it has no default, unlike the other measures, which
  // fall back to 0.
  const float height1 = XmlUtils::ParseFloat(context.Require(node, "Height1"), 0);
  return File(std::make_unique<TrapezoidRunner>(ClassName(node), Int(node, "Type", 1), Float(node, "X"),
                                                Float(node, "Y"), Float(node, "Width"), Float(node, "Height"),
                                                height1, XmlUtils::ParseBool(node.attribute("Sticky"), true)),
              block.Trapezoids);
}

std::unique_ptr<PlaceholderQuadRunner> Zone(RunnerType type, std::string name, int quadType, pugi::xml_node node) {
  return std::make_unique<PlaceholderQuadRunner>(type, node.name(), std::move(name), Float(node, "X"),
                                                 Float(node, "Y"), Float(node, "Width"), Float(node, "Height"),
                                                 quadType, node);
}

std::unique_ptr<Runner> MakeTrigger(Elements& block, pugi::xml_node node, const BuildContext& context) {
  // The zone's name and statistic are names like any other, whoever makes the zone.
  std::string name = XmlUtils::ParseName(node.attribute("Name"), "");
  if (const pugi::xml_attribute statistic = node.attribute("Statistic")) XmlUtils::NameOf(statistic);
  if (context.triggers) {
    std::unique_ptr<QuadRunner> zone = context.triggers->CreateTrigger(
        Float(node, "X"), Float(node, "Y"), Float(node, "Width"), Float(node, "Height"), node, context.FileOf(node));
    // The factory may decline a zone by returning null. AddElement then stores nothing, but the
    // element still uses up its number in Parse.
    return zone ? File(std::move(zone), block.Triggers) : nullptr;
  }
  return File(Zone(RunnerType::Trigger, std::move(name), 0, node), block.Triggers);
}

std::unique_ptr<Runner> MakeArea(Elements& block, pugi::xml_node node, const BuildContext& context) {
  return File(AreaRunner::Create(Float(node, "X"), Float(node, "Y"), Float(node, "Width"), Float(node, "Height"),
                                 node, context.atlases),
              block.Areas);
}

std::unique_ptr<Runner> MakeItem(Elements& block, pugi::xml_node node, const BuildContext& context) {
  std::unique_ptr<ItemRunner> item;
  // Type 0 is a score item; any other number makes a coin.
  if (XmlUtils::ParseInt(context.Require(node, "Type"), 0) == 0) {
    item = std::make_unique<ItemScoreRunner>(node, context.atlases);
  } else {
    item = std::make_unique<CoinRunner>(node, context.atlases);
  }
  // Init comes before filing, so the item is set up by the time AddElement checks its corners and
  // gives it layer and index.
  item->Init();
  return File(std::move(item), block.Items);
}

std::unique_ptr<Runner> MakeProp(Elements& block, pugi::xml_node node, const BuildContext& context) {
  const Vector3f delta(Float(node, "X"), Float(node, "Y"), 0);
  const float impulse = Float(node, "Impuls", 30);
  // A sound without a name plays nothing, so it is not listed.
  std::vector<std::string> sounds;
  for (std::string& sound : animation_xml::SplitPipe(XmlUtils::ParseName(node.attribute("Sounds"), ""))) {
    if (!sound.empty()) sounds.push_back(std::move(sound));
  }
  constexpr LineColor kClear{0, 0, 0, 0};
  // Both kinds take the step by reference, so context.step must point to a step before a Model is
  // parsed. The same holds for Particle elements and vector animations.
  if (Int(node, "Type") != 0) {
    return File(std::make_unique<PrimitiveAnimatedRunner>(ClassName(node), kClear, delta, impulse,
                                                          std::move(sounds), *context.step),
                block.Primitives);
  }
  return File(std::make_unique<PrimitiveRunner>(ClassName(node), kClear, delta, impulse, std::move(sounds),
                                                *context.step),
              block.Primitives);
}

std::unique_ptr<Runner> MakeParticle(Elements& block, pugi::xml_node node, const BuildContext& context) {
  return File(std::make_unique<ParticleRunner>(Float(node, "X"), Float(node, "Y"), Float(node, "Width"),
                                               Float(node, "Height"), ClassName(node), context.atlases,
                                               *context.step),
              block.Particles);
}

std::unique_ptr<Runner> MakeAnimation(Elements& block, pugi::xml_node node, const BuildContext& context) {
  // The dust of the figures' feet is drawn by the figures themselves.
  if (ClassName(node) == "p_dust2") return nullptr;
  const float x = Float(node, "X");
  const float y = Float(node, "Y");
  const float width = Float(node, "Width");
  const float height = Float(node, "Height");
  // Only the vector kind is handed the step; every other Type value falls through to the plain
  // AnimationRunner.
  if (Int(node, "Type") == AnimationRunner::VECTOR) {
    return File(std::make_unique<AnimationVectorRunner>(x, y, width, height, ClassName(node), node, context.atlases,
                                                        *context.step),
                block.Animations);
  }
  return File(std::make_unique<AnimationRunner>(x, y, width, height, ClassName(node), node, false, context.atlases),
              block.Animations);
}

std::unique_ptr<Runner> MakeSpawn(Elements& block, pugi::xml_node node, const BuildContext&) {
  return File(std::make_unique<SpawnRunner>(node), block.Spawns);
}

std::unique_ptr<Runner> MakeCamera(Elements& block, pugi::xml_node node, const BuildContext&) {
  return File(std::make_unique<CameraRunner>(node), block.Cameras);
}

// A quad the grid cannot hold is refused here, where its file and element are known; `offset` is the
// owning object's position, by which the object's Init will move it. The cells the quad covers are counted
// for the level, with its element.
void CheckGridReach(const QuadRunner& quad, pugi::xml_node element, const Point& offset, BuildContext& context) {
  const std::array<const Vector3d*, 4> corners{&quad.Point1, &quad.Point2, &quad.Point3, &quad.Point4};
  double minX = corners[0]->X, maxX = minX, minY = corners[0]->Y, maxY = minY;
  for (const Vector3d* corner : corners) {
    // This test has to come before the comparisons: std::min and std::max keep the old value when
    // the new one is NaN, so a bad corner would otherwise vanish from the bounds unnoticed.
    if (!std::isfinite(corner->X) || !std::isfinite(corner->Y)) {
      throw ContentError("the element cannot be placed: its corners are not finite numbers");
    }
    minX = std::min(minX, corner->X);
    maxX = std::max(maxX, corner->X);
    minY = std::min(minY, corner->Y);
    maxY = std::max(maxY, corner->Y);
  }
  // The offset shifts the corner but not the size. Corners from x 10 to 60 in an object at x 100
  // give a rectangle that starts at 110 and is 50 wide. The sum is made in double and narrowed to
  // float once, at the end.
  const Rectangle placed(static_cast<float>(minX + offset.X), static_cast<float>(minY + offset.Y),
                         static_cast<float>(maxX - minX), static_cast<float>(maxY - minY));
  if (const std::string refusal = Grid::Refusal(placed); !refusal.empty()) {
    throw ContentError("the element cannot be placed: " + refusal);
  }
  // Reached only when the grid gave no refusal, so cells are counted just for quads that can be
  // placed.
  context.CountGridCells(Grid::CellsCovered(placed), element);
}

struct ElementKind {
  std::string_view element;
  Maker make;
};

// A new element kind needs a maker and a row here. Names are compared exactly, case included.
// "Object" has no row because Parse handles it before the table is searched.
constexpr ElementKind kKinds[] = {
    {"Image", MakeImage},       {"Platform", MakePlatform}, {"Trapezoid", MakeTrapezoid},
    {"Trigger", MakeTrigger},   {"Area", MakeArea},         {"Item", MakeItem},
    {"Model", MakeProp},        {"Particle", MakeParticle}, {"Animation", MakeAnimation},
    {"Spawn", MakeSpawn},       {"Camera", MakeCamera},
};

}  // namespace

Elements::Elements(ObjectRunner* parent, std::uint32_t index) : Index(index), parent_(parent) {}

// A nested object's contents start one above its own number. With Index 5, an Image takes 5 and an
// Object 6; two images inside that object take 7 and 8, its subtree returns 9, and the increment
// at the end of the loop makes the next child 10. An Object child is created through parent_, so a
// block without a parent can hold plain elements only.
std::uint32_t Elements::Parse(pugi::xml_node content, BuildContext& context) {
  std::uint32_t number = Index;
  for (pugi::xml_node child = content.first_child(); child; child = child.next_sibling()) {
    // Text and comments between elements take no number.
    if (child.type() != pugi::node_element) continue;
    try {
      // Tested before anything is counted, and the jump also passes over the increment below, so
      // an unselected child leaves no gap in the numbering.
      if (!context.Selected(child)) continue;
      context.CountElement();
      if (std::string_view(child.name()) == "Object") {
        number = parent_->CreateChild(child, context, number);
      } else {
        AddElement(child, number, context);
      }
    } catch (const ContentError& e) {
      // Caught inside the loop, where the failing child is still at hand to name the place. The
      // error is thrown on, so one bad element ends the parse of the block.
      throw context.Locate(e, child);
    }
    ++number;
  }
  Init();
  return number;
}

void Elements::AddElement(pugi::xml_node child, std::uint32_t number, BuildContext& context) {
  const std::string_view name = child.name();
  const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds),
                                 [name](const ElementKind& k) { return k.element == name; });
  // An unknown element is passed over without an error.
  if (kind == std::end(kKinds)) return;
  std::unique_ptr<Runner> runner = kind->make(*this, child, context);
  if (!runner) return;
  // The corners are still relative to the object here, because the object's Init has not run yet;
  // that is why its position is passed along.
  if (const auto* quad = dynamic_cast<const QuadRunner*>(runner.get())) {
    CheckGridReach(*quad, child, parent_ ? parent_->Position : Point(), context);
    if (quad->TypeClass == RunnerType::Trigger) context.CountZone();
    if (quad->TypeClass == RunnerType::Area) context.CountArea();
  }
  runner->SetLayer(parent_ ? parent_->Layer() : nullptr);
  if (context.readers.forRunner) runner->ParseTransformation(child, context.readers.forRunner);
  // In a block with Index 7, an Item that comes third gets 7, while any other runner in that place
  // gets 9.
  runner->SetIndex(runner->TypeClass == RunnerType::Item ? Index : number);
  runners_.push_back(std::move(runner));
}

// Runs after Parse and again after CopyFrom, when the runners would otherwise still point to the
// block they came from.
void Elements::Init() {
  for (const auto& runner : runners_) {
    runner->ParentElements = this;
    runner->UpdateLog();
  }
}

void Elements::CopyFrom(Elements& other) {
  // The typed lists are copied as plain pointers. They stay valid because the next line moves the
  // owning pointers, not the runners themselves.
  static_cast<RunnerLists&>(*this) = other;
  runners_ = std::move(other.runners_);
  // Clears the copied lists of `other`, which would otherwise keep pointers to runners it no
  // longer owns.
  other.Reset();
  Init();
}

void Elements::Reset() {
  // The lists go first, so that none of them points to a destroyed runner while the runners are
  // being freed.
  ClearLists();
  runners_.clear();
  HiddenVisuals = 0;
}

}  // namespace freerun
