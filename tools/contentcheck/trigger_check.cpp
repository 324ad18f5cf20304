#include "trigger_check.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "character/animation/animation_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/content_error.h"
#include "level/build/elements.h"
#include "level/build/object_runner.h"
#include "level/build/sets.h"
#include "level/build/spawn_runner.h"
#include "level/build/trigger_zone_factory.h"
#include "level/runtime/quad_runner.h"
#include "triggers/script/script_load_budget.h"
#include "triggers/script/trigger_script.h"
#include "triggers/templates/template_module.h"

namespace freerun::tools {

namespace {

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A file the level build names by its name in the levels' folder, relative to the content root.
std::string InLevelFolder(const std::string& file) {
  const std::string folder = std::string(Sets::kFolder) + "/";
  return file.rfind(folder, 0) == 0 ? file : folder + file;
}

// A zone that only reads its script.
class CheckedZone : public QuadRunner, public TriggerScriptHost {
 public:
  CheckedZone(float x, float y, float width, float height, pugi::xml_node node, std::string file)
      : QuadRunner({x, y, 0}, {x + width, y, 0}, {x + width, y + height, 0}, {x, y + height, 0}, false, 0,
                   node.attribute("Name").value()),
        script(*this, nullptr),
        content(node.child("Content")),
        file(std::move(file)) {
    TypeClass = RunnerType::Trigger;
  }

  std::string_view ClassName() const override { return "TriggerRunner"; }
  std::string_view ZoneName() const override { return Name; }
  Pointd ZoneCorner() const override { return Pointd(XQuad, YQuad); }
  void StartTicking() override {}
  void RunLoopActions(TriggerLoop&) override {}
  void LoopsFired(TriggerFigure&) override {}

  TriggerScript script;
  pugi::xml_node content;
  std::string file;
};

class CheckingFactory : public TriggerZoneFactory {
 public:
  CheckingFactory(TemplateModule& templates, TriggerScript::FaultSink faults)
      : templates_(templates), faults_(std::move(faults)) {}

  std::unique_ptr<QuadRunner> CreateTrigger(float x, float y, float width, float height, pugi::xml_node node,
                                            const std::string& file) override {
    budget_.CountZone();
    return std::make_unique<CheckedZone>(x, y, width, height, node, file);
  }
  void InitTriggers(const std::vector<QuadRunner*>& triggers) override {
    for (QuadRunner* quad : triggers) {
      auto* zone = dynamic_cast<CheckedZone*>(quad);
      if (!zone) continue;
      zone->script.Init(zone->content, templates_, zone->file, faults_, &budget_);
      zones.push_back(zone);
    }
  }

  std::vector<CheckedZone*> zones;

 private:
  TemplateModule& templates_;
  TriggerScript::FaultSink faults_;
  // The level's bounds, as the game counts them.
  ScriptLoadBudget budget_;
};

// The object has the transformation, or one of its descendants has (where Transform looks).
bool HasTransformation(const ObjectRunner& object, std::string_view name) {
  if (object.TransformationDictionary.find(name) != object.TransformationDictionary.end()) return true;
  return std::any_of(object.Childs.begin(), object.Childs.end(),
                     [name](const auto& child) { return HasTransformation(*child, name); });
}

class TriggerChecker {
 public:
  TriggerChecker(const std::filesystem::path& root, const std::set<std::string, std::less<>>& moves,
                 ContentReport& report)
      : root_(root), moves_(moves), report_(report) {}

  void Run() {
    std::vector<std::string> levels;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / Sets::kFolder, ec)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".xml") continue;
      pugi::xml_document doc;
      if (doc.load_file(entry.path().c_str()) && doc.child("Root").child("Track")) {
        levels.push_back(entry.path().filename().string());
      }
    }
    std::sort(levels.begin(), levels.end());
    if (levels.empty()) return;
    // The figures' move tables and the spawn points' moves come from the moves file.
    AnimationLibrary library;
    if (!library.Loader().Init()) return;  // reported by the moves check
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    TemplateModule templates;
    {
      engine::LogCapture capture;
      for (const std::string& level : levels) {
        for (bool hunter : {false, true}) CheckLevel(level, hunter, templates);
      }
      for (const engine::LogRecord& record : capture.Records()) {
        if (record.level >= engine::LogLevel::Error && record.text.rfind("[TemplateModule]", 0) == 0) {
          Fault(templates.File(), {}, record.text);
        }
      }
    }
  }

 private:
  void Fault(std::string file, std::string element, std::string message) {
    for (const ContentFault& fault : report_.faults) {
      if (fault.file == file && fault.element == element && fault.message == message) return;  // both modes
    }
    report_.faults.push_back({std::move(file), std::move(element), std::move(message)});
  }

  void CheckLevel(const std::string& level, bool hunter, TemplateModule& templates) {
    const std::string levelFile = std::string(Sets::kFolder) + "/" + level;
    CheckingFactory factory(templates, [&](const ContentError& error) {
      std::string message = error.Detail();
      if (!error.Attribute().empty()) message = "attribute " + Quoted(error.Attribute()) + ": " + message;
      Fault(error.File().empty() ? levelFile : InLevelFolder(error.File()), error.Element(), message);
    });
    LevelBuildOptions options;
    options.hunterMode = hunter;
    options.triggers = &factory;
    std::string buildError;
    std::unique_ptr<Sets> sets;
    {
      engine::LogCapture capture;
      sets = Sets::Load(level, options);
      for (const engine::LogRecord& record : capture.Records()) {
        if (record.level >= engine::LogLevel::Error && buildError.empty() &&
            (record.text.rfind("Level build failed", 0) == 0 || record.text.rfind("Can't open", 0) == 0)) {
          buildError = record.text;
        }
      }
    }
    if (!sets) {
      Fault(levelFile, {}, std::string("the level does not build in ") + (hunter ? "Hunter" : "Classic") +
                               " mode: " + buildError);
      return;
    }
    figures_.clear();
    for (const UserData& entry : sets->UserData()) figures_.push_back(entry.Name);
    report_.triggers += static_cast<int>(factory.zones.size());
    for (const CheckedZone* zone : factory.zones) {
      for (const auto& loop : zone->script.Loops()) {
        for (const TriggerActionSpec& action : loop->Actions) CheckAction(*zone, action, hunter);
      }
    }
  }

  // The attribute's text when it is written as plain text (not a zone variable), else none.
  static const std::string* Literal(const TriggerActionSpec& action, std::string_view name) {
    const TriggerActionAttribute* attribute = action.Find(name);
    if (!attribute || !attribute->Value || attribute->Value.IsShared()) return nullptr;
    return &attribute->Text;
  }

  void CheckAction(const CheckedZone& zone, const TriggerActionSpec& action, bool hunter) {
    for (const TriggerActionSpec& child : action.Children) CheckAction(zone, child, hunter);
    const std::string file = action.File.empty() ? zone.file : action.File;
    const std::string where = "the trigger " + Quoted(zone.Name) + "'s " + action.Kind;
    const auto fault = [&](const std::string& message) { Fault(InLevelFolder(file), action.Element(), message); };
    for (const char* attribute : {"Model", "Follow"}) {
      const std::string* name = Literal(action, attribute);
      if (name && std::find(figures_.begin(), figures_.end(), *name) == figures_.end()) {
        fault(where + " names no figure " + Quoted(*name) + " of the level in " + (hunter ? "Hunter" : "Classic") +
              " mode (attribute " + Quoted(attribute) + ")");
      }
    }
    const std::string* move = action.Kind == "ForceAnimation"  ? Literal(action, "Name")
                              : action.Kind == "ModelExecute" ? Literal(action, "AnimName")
                                                               : nullptr;
    if (move && moves_.find(*move) == moves_.end()) fault(where + " names no move " + Quoted(*move) + " of the moves file");
    if (action.Kind == "Spawn") {
      const std::string* spawn = Literal(action, "Spawn");
      const Elements* block = zone.ParentElements;
      const bool found = spawn && block && std::any_of(block->Spawns.begin(), block->Spawns.end(),
                                                        [&](const SpawnRunner* s) { return s->Name == *spawn; });
      if (spawn && !found) fault(where + " names no spawn point " + Quoted(*spawn) + " of the trigger's own element set");
    }
    if (action.Kind == "Transform") {
      const std::string* name = Literal(action, "Name");
      const ObjectRunner* object = zone.ParentElements ? zone.ParentElements->ParentObject() : nullptr;
      if (name && (!object || !HasTransformation(*object, *name))) {
        fault(where + " names no transformation " + Quoted(*name) + " of the trigger's object or its descendants");
      }
    }
    if (action.Kind == "EndGame") {
      const std::string* result = Literal(action, "Result");
      if (result && *result != "Win" && *result != "Loss" && *result != "Death") {
        fault(where + " has the Result " + Quoted(*result) + ", which does nothing (Win, Loss or Death)");
      }
    }
    if (action.Kind == "Choose") {
      const std::string* order = Literal(action, "Order");
      if (order && *order != "Sync" && *order != "Straight" && *order != "Random") {
        fault(where + " has the Order " + Quoted(*order) + ", which runs nothing (Sync, Straight or Random)");
      }
    }
  }

  const std::filesystem::path& root_;
  const std::set<std::string, std::less<>>& moves_;
  ContentReport& report_;
  std::vector<std::string> figures_;
};

}  // namespace

void CheckTriggers(const std::filesystem::path& root, const std::set<std::string, std::less<>>& moves,
                   ContentReport& report) {
  TriggerChecker(root, moves, report).Run();
}

}  // namespace freerun::tools
