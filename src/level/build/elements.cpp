#include "level/build/elements.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <utility>

#include "foundation/xml/xml_utils.h"
#include "level/build/build_context.h"
#include "level/build/object_runner.h"
#include "level/build/placeholder_runner.h"
#include "level/build/spawn_runner.h"
#include "level/runtime/grid.h"
#include "level/runtime/platform_runner.h"
#include "level/runtime/trapezoid_runner.h"

namespace freerun {

namespace {

float Float(pugi::xml_node node, const char* name, float defVal = 0) {
  return XmlUtils::ParseFloat(node.attribute(name), defVal);
}
int Int(pugi::xml_node node, const char* name, int defVal = 0) { return XmlUtils::ParseInt(node.attribute(name), defVal); }
std::string ClassName(pugi::xml_node node) { return XmlUtils::ParseString(node.attribute("ClassName"), ""); }

// The runner of one element and the typed list it is filed in.
using Maker = std::unique_ptr<Runner> (*)(Elements& block, pugi::xml_node node, const BuildContext& context);

template <class T, class List>
std::unique_ptr<Runner> File(std::unique_ptr<T> runner, List& list) {
  list.push_back(runner.get());
  return runner;
}

std::unique_ptr<PlaceholderRunner> Placeholder(RunnerType type, pugi::xml_node node) {
  auto runner = std::make_unique<PlaceholderRunner>(type, node.name(), Float(node, "X"), Float(node, "Y"), node);
  runner->Type = Int(node, "Type");
  if (std::string name = ClassName(node); !name.empty()) runner->SetName(std::move(name));
  return runner;
}

std::unique_ptr<Runner> MakeImage(Elements& block, pugi::xml_node node, const BuildContext&) {
  constexpr float kNoSize = std::numeric_limits<float>::quiet_NaN();
  const bool native = static_cast<bool>(node.attribute("TrMatrix"));
  // The size goes to the image runner; read here so that a malformed one fails the build.
  (void)Float(node, native ? "NativeX" : "Width", kNoSize);
  (void)Float(node, native ? "NativeY" : "Height", kNoSize);
  return File(Placeholder(RunnerType::Visual, node), block.Visuals);
}

std::unique_ptr<Runner> MakePlatform(Elements& block, pugi::xml_node node, const BuildContext&) {
  return File(std::make_unique<PlatformRunner>(ClassName(node), Float(node, "X"), Float(node, "Y"),
                                               Float(node, "Width"), Float(node, "Height"),
                                               Int(node, "Sticky", 1) != 0),
              block.Platforms);
}

std::unique_ptr<Runner> MakeTrapezoid(Elements& block, pugi::xml_node node, const BuildContext& context) {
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

std::unique_ptr<Runner> MakeTrigger(Elements& block, pugi::xml_node node, const BuildContext&) {
  return File(Zone(RunnerType::Trigger, XmlUtils::ParseString(node.attribute("Name"), ""), 0, node),
                block.Triggers);
}

std::unique_ptr<Runner> MakeArea(Elements& block, pugi::xml_node node, const BuildContext& context) {
  const std::string typeName = context.Require(node, "Type").value();
  auto area = Zone(RunnerType::Area, context.Require(node, "Name").value(), 1, node);
  area->TypeName = typeName;
  if (typeName == "Trick") area->Score = Int(node, "Score");
  if (typeName == "Catch") (void)XmlUtils::ParseFloat(context.Require(node, "Distance"), 0);
  return File(std::move(area), block.Areas);
}

std::unique_ptr<Runner> MakeItem(Elements& block, pugi::xml_node node, const BuildContext& context) {
  auto item = std::make_unique<PlaceholderRunner>(RunnerType::Item, node.name(), Float(node, "X"), Float(node, "Y"),
                                                  node);
  item->Type = XmlUtils::ParseInt(context.Require(node, "Type"), 0);
  item->Score = Int(node, "Score");
  if (item->Type != 0) (void)Int(node, "GroupId");
  return File(std::move(item), block.Items);
}

std::unique_ptr<Runner> MakeProp(Elements& block, pugi::xml_node node, const BuildContext&) {
  (void)Float(node, "Impuls", 30);
  return File(Placeholder(RunnerType::Primitive, node), block.Primitives);
}

std::unique_ptr<Runner> MakeParticle(Elements& block, pugi::xml_node node, const BuildContext&) {
  (void)Float(node, "Width");
  (void)Float(node, "Height");
  return File(Placeholder(RunnerType::Particle, node), block.Particles);
}

std::unique_ptr<Runner> MakeAnimation(Elements& block, pugi::xml_node node, const BuildContext&) {
  // The dust of the figures' feet is drawn by the figures themselves.
  if (ClassName(node) == "p_dust2") return nullptr;
  (void)Float(node, "Width");
  (void)Float(node, "Height");
  return File(Placeholder(RunnerType::Animation, node), block.Animations);
}

std::unique_ptr<Runner> MakeSpawn(Elements& block, pugi::xml_node node, const BuildContext&) {
  return File(std::make_unique<SpawnRunner>(node), block.Spawns);
}

std::unique_ptr<Runner> MakeCamera(Elements& block, pugi::xml_node node, const BuildContext&) {
  return File(std::make_unique<CameraRunner>(node), block.Cameras);
}

// A quad the grid cannot hold is refused here, where its file and element are known; `offset` is the
// owning object's position, by which the object's Init will move it.
void CheckGridReach(const QuadRunner& quad, const Point& offset) {
  const std::array<const Vector3d*, 4> corners{&quad.Point1, &quad.Point2, &quad.Point3, &quad.Point4};
  double minX = corners[0]->X, maxX = minX, minY = corners[0]->Y, maxY = minY;
  for (const Vector3d* corner : corners) {
    if (!std::isfinite(corner->X) || !std::isfinite(corner->Y)) {
      throw ContentError("the element cannot be placed: its corners are not finite numbers");
    }
    minX = std::min(minX, corner->X);
    maxX = std::max(maxX, corner->X);
    minY = std::min(minY, corner->Y);
    maxY = std::max(maxY, corner->Y);
  }
  const Rectangle placed(static_cast<float>(minX + offset.X), static_cast<float>(minY + offset.Y),
                         static_cast<float>(maxX - minX), static_cast<float>(maxY - minY));
  if (const std::string refusal = Grid::Refusal(placed); !refusal.empty()) {
    throw ContentError("the element cannot be placed: " + refusal);
  }
}

struct ElementKind {
  std::string_view element;
  Maker make;
};

constexpr ElementKind kKinds[] = {
    {"Image", MakeImage},       {"Platform", MakePlatform}, {"Trapezoid", MakeTrapezoid},
    {"Trigger", MakeTrigger},   {"Area", MakeArea},         {"Item", MakeItem},
    {"Model", MakeProp},        {"Particle", MakeParticle}, {"Animation", MakeAnimation},
    {"Spawn", MakeSpawn},       {"Camera", MakeCamera},
};

}  // namespace

Elements::Elements(ObjectRunner* parent, std::uint32_t index) : Index(index), parent_(parent) {}

std::uint32_t Elements::Parse(pugi::xml_node content, BuildContext& context) {
  std::uint32_t number = Index;
  for (pugi::xml_node child = content.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    try {
      if (!context.Selected(child)) continue;
      context.CountElement();
      if (std::string_view(child.name()) == "Object") {
        number = parent_->CreateChild(child, context, number);
      } else {
        AddElement(child, number, context);
      }
    } catch (const ContentError& e) {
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
  if (kind == std::end(kKinds)) return;
  std::unique_ptr<Runner> runner = kind->make(*this, child, context);
  if (!runner) return;
  if (const auto* quad = dynamic_cast<const QuadRunner*>(runner.get())) {
    CheckGridReach(*quad, parent_ ? parent_->Position : Point());
  }
  runner->SetLayer(parent_ ? parent_->Layer() : nullptr);
  if (context.readers.forRunner) runner->ParseTransformation(child, context.readers.forRunner);
  runner->SetIndex(runner->TypeClass == RunnerType::Item ? Index : number);
  runners_.push_back(std::move(runner));
}

void Elements::Init() {
  for (const auto& runner : runners_) {
    runner->ParentElements = this;
    runner->UpdateLog();
  }
}

void Elements::CopyFrom(Elements& other) {
  static_cast<RunnerLists&>(*this) = other;
  runners_ = std::move(other.runners_);
  other.Reset();
  Init();
}

void Elements::Reset() {
  ClearLists();
  runners_.clear();
}

}  // namespace freerun
