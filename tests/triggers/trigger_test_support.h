#pragma once
// Fakes for the trigger tests and fuzz targets: figures and a world that answer what the functions and
// events read, a zone host that runs the instant actions of fired loops (SetVariable, AppendValue,
// SetTimer) and steps like a level (the figures' pass, then the per-tick runners), and helpers to read a
// zone from XML text. Free of the test framework, so the fuzz targets can use it too.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/util/random.h"
#include "foundation/xml/xml_utils.h"
#include "triggers/script/trigger_script.h"
#include "triggers/templates/template_module.h"
#include "triggers/values/trigger_scope.h"
#include "triggers/values/variable.h"
#include "triggers/world/trigger_world.h"
#include "value_views.h"

namespace freerun::trigger_testing {

// One sample of a line watcher, outside any step's work.
inline void Sample(TriggerLine& line, TriggerFigure& figure) {
  ValueReads reads = ValueReads::Unmetered();
  line.Check(figure, reads);
}

class FakeFigure : public TriggerFigure {
 public:
  explicit FakeFigure(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const override { return name_; }
  int AI() const override { return ai; }
  std::optional<NodePosition> Node(std::string_view name) const override {
    auto it = nodes.find(std::string(name));
    if (it == nodes.end()) return std::nullopt;
    return it->second;
  }
  bool IsControlled() const override { return controlled; }
  bool IsCameraFollow() const override { return cameraFollow; }
  std::optional<std::string> MoveName() const override { return move; }
  int MoveFrame() const override { return frame; }
  bool IsPhysics() const override { return physics; }

  // Moves a node: its old current position becomes its previous one.
  void MoveNode(const std::string& name, double x, double y) {
    NodePosition& node = nodes[name];
    node.PreviousX = node.X;
    node.PreviousY = node.Y;
    node.X = x;
    node.Y = y;
  }

  int ai = 0;
  std::map<std::string, NodePosition> nodes{{"COM", {}}};
  bool controlled = true;
  bool cameraFollow = false;
  std::optional<std::string> move;
  int frame = 0;
  bool physics = false;

 private:
  std::string name_;
};

class FakeWorld : public TriggerWorld {
 public:
  explicit FakeWorld(std::uint32_t seed = 3) : random(seed) {}

  FakeFigure& Add(const std::string& name) {
    figures.push_back(std::make_unique<FakeFigure>(name));
    return *figures.back();
  }
  TriggerFigure* FindFigure(std::string_view name) override {
    for (auto& figure : figures) {
      if (figure->Name() == name) return figure.get();
    }
    return nullptr;
  }
  Random& GetRandom() override { return random; }

  std::vector<std::unique_ptr<FakeFigure>> figures;
  Random random;
};

// A scope with a few declared variables, for values read outside a zone's script.
class FakeScope : public TriggerScope {
 public:
  explicit FakeScope(TriggerWorld* world = nullptr) : world_(world) {}

  Variable& Declare(const std::string& name, std::string_view value) {
    variables_["_" + name] = Variable::createVariable(value, name, this);
    return *variables_["_" + name];
  }
  Variable* FindVar(std::string_view key) override {
    auto it = variables_.find(std::string(key));
    return it == variables_.end() ? nullptr : it->second.get();
  }
  std::string_view ZoneName() const override { return "zone"; }
  std::optional<Pointd> ZoneCorner() const override { return corner; }
  TriggerWorld* World() const override { return world_; }

  std::optional<Pointd> corner = Pointd(100, 200);

 private:
  TriggerWorld* world_;
  std::map<std::string, std::unique_ptr<Variable>> variables_;
};

// A record of one fired loop.
struct Firing {
  std::string loop;
  int step;
};

// The zone around a script: runs the instant actions of every fired loop and steps like a level.
class FakeZone : public TriggerScriptHost {
 public:
  explicit FakeZone(TriggerWorld* world = nullptr, std::string name = "Zone") : script(*this, world), name_(std::move(name)) {}

  // Reads a Content element given as text; `templates` may be null (no template file).
  void Read(std::string_view contentXml, TemplateModule* templates = nullptr) {
    document_ = XmlUtils::OpenXMLDocFromString(contentXml, true, "Level.xml");
    TemplateModule none([] { return std::unique_ptr<pugi::xml_document>(); }, "LevelXmls/TriggerTemplates.xml");
    script.Init(document_->document_element(), templates ? *templates : none, "LevelXmls/Level.xml");
  }

  // One fixed step: `figuresPass` raises the figures' events, then the zone's timer ticks if it runs.
  template <class Pass>
  void Step(Pass figuresPass) {
    figuresPass();
    if (ticking) ticking = !script.Render();
    ++step;
  }
  void Step() {
    Step([] {});
  }

  int Fired(std::string_view loop) const {
    int count = 0;
    for (const Firing& firing : firings) count += firing.loop == loop;
    return count;
  }
  std::vector<int> StepsFired(std::string_view loop) const {
    std::vector<int> steps;
    for (const Firing& firing : firings) {
      if (firing.loop == loop) steps.push_back(firing.step);
    }
    return steps;
  }
  // The declared variable `name` (throws for an undeclared one, which fails the test).
  Variable& Var(const std::string& name) const {
    Variable* variable = script.GetVar("_" + name);
    if (!variable) throw std::logic_error("the zone declares no " + name);
    return *variable;
  }

  // --- TriggerScriptHost
  std::string_view ZoneName() const override { return name_; }
  Pointd ZoneCorner() const override { return corner; }
  void StartTicking() override { ticking = true; }
  void RunLoopActions(TriggerLoop& loop) override {
    firings.push_back({loop.Name(), step});
    for (const TriggerActionSpec& action : loop.Actions) {
      if (action.Kind == "SetVariable") Assign(*action.Value("Name"), *action.Value("Value"), false);
      if (action.Kind == "AppendValue") Assign(*action.Value("Name"), *action.Value("Value"), true);
      if (action.Kind == "SetTimer") script.SetTimer(ReadInt(*action.Value("Frames")));
    }
  }
  void LoopsFired(TriggerFigure& model) override { statisticFor.push_back(model.Name()); }

  TriggerScript script;
  Pointd corner{100, 200};
  bool ticking = false;
  int step = 0;
  std::vector<Firing> firings;
  std::vector<std::string> statisticFor;

 private:
  static void Assign(Variable& target, const Variable& value, bool append) {
    switch (value.Type()) {
      case VariableTypeE::VT_STRING:
        append ? target.appendValue(std::string_view(ReadText(value))) : target.setValue(std::string_view(ReadText(value)));
        break;
      case VariableTypeE::VT_DOUBLE:
        append ? target.appendValue(ReadFloat(value)) : target.setValue(ReadFloat(value));
        break;
      default:
        append ? target.appendValue(ReadInt(value)) : target.setValue(ReadInt(value));
        break;
    }
  }

  std::string name_;
  std::unique_ptr<pugi::xml_document> document_;
};

// The message of the ContentError that `make` throws; "" when it throws none.
template <class Make>
std::string ContentErrorOf(Make make) {
  try {
    make();
  } catch (const ContentError& e) {
    return e.what();
  }
  return {};
}

// A templates module over a text.
inline std::unique_ptr<TemplateModule> TemplatesFromText(std::string text, int* reads = nullptr) {
  return std::make_unique<TemplateModule>(
      [text = std::move(text), reads] {
        if (reads) ++*reads;
        return XmlUtils::OpenXMLDocFromString(text, true, "LevelXmls/TriggerTemplates.xml");
      },
      "LevelXmls/TriggerTemplates.xml");
}

}  // namespace freerun::trigger_testing
