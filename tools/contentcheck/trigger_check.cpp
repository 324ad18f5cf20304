#include "trigger_check.h"

#include "level_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "character/animation/animation_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/util/quoted_text.h"
#include "foundation/util/script_log.h"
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

// A file the level build names by its name in the levels' folder, relative to the content root.
std::string InLevelFolder(const std::string& file) {
  const std::string folder = std::string(Sets::kFolder) + "/";
  return file.rfind(folder, 0) == 0 ? file : folder + file;
}

// A zone that only reads its script, logging through the level's budget as the game's zones do.
class CheckedZone : public QuadRunner, public TriggerScriptHost {
 public:
  CheckedZone(float x, float y, float width, float height, pugi::xml_node node, std::string file, ScriptLog& log)
      : QuadRunner({x, y, 0}, {x + width, y, 0}, {x + width, y + height, 0}, {x, y + height, 0}, false, 0,
                   node.attribute("Name").value()),
        script(*this, nullptr),
        content(node.child("Content")),
        file(std::move(file)),
        log_(log) {
    TypeClass = RunnerType::Trigger;
  }

  std::string_view ClassName() const override { return "TriggerRunner"; }
  std::string_view ZoneName() const override { return Name; }
  Pointd ZoneCorner() const override { return Pointd(XQuad, YQuad); }
  void StartTicking() override {}
  void RunLoopActions(TriggerLoop&) override {}
  void LoopsFired(TriggerFigure&) override {}
  ScriptLog* Log() override { return &log_; }

  TriggerScript script;
  pugi::xml_node content;
  std::string file;

 private:
  ScriptLog& log_;
};

class CheckingFactory : public TriggerZoneFactory {
 public:
  CheckingFactory(TemplateModule& templates, TriggerScript::FaultSink faults, ScriptLog& log)
      : templates_(templates), faults_(std::move(faults)), log_(log) {}

  // As the game's: the templates file, when the scripts' lookups found it unusable.
  std::vector<FileFault> FileFaults() const override {
    if (templates_.Fault().empty()) return {};
    return {{templates_.File(), templates_.Fault()}};
  }

  std::unique_ptr<QuadRunner> CreateTrigger(float x, float y, float width, float height, pugi::xml_node node,
                                            const std::string& file) override {
    budget_.CountZone();
    return std::make_unique<CheckedZone>(x, y, width, height, node, file, log_);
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
  ScriptLog& log_;
  // The level's bounds, as the game counts them.
  ScriptLoadBudget budget_;
};

// The names of the transformations an object's Transform reaches (its own and its descendants'), made once
// per object.
class TransformationNames {
 public:
  bool Has(const ObjectRunner& object, const std::string& name) {
    auto [entry, made] = names_.try_emplace(&object);
    if (made) Collect(object, entry->second);
    return entry->second.count(name) > 0;
  }

 private:
  static void Collect(const ObjectRunner& object, std::unordered_set<std::string>& names) {
    for (const auto& [name, transformation] : object.TransformationDictionary) names.insert(name);
    for (const auto& child : object.Childs) Collect(*child, names);
  }

  std::unordered_map<const ObjectRunner*, std::unordered_set<std::string>> names_;
};

class TriggerChecker {
 public:
  TriggerChecker(const std::filesystem::path& root, const std::set<std::string, std::less<>>& moves,
                 const std::set<std::string>& unusableModels, ContentFaults& faults, ContentReport& report)
      : root_(root), moves_(moves), unusableModels_(unusableModels), report_(report), faults_(faults) {}

  void Run() {
    const std::vector<std::string> levels = TrackLevels(root_);
    if (levels.empty()) return;
    // The figures' move tables and the spawn points' moves come from the moves file.
    AnimationLibrary library;
    if (!library.Loader().Init()) return;  // reported by the moves check
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    // The game's lines of one level's build at a time: each build logs through its level's budget.
    engine::LogCapture capture;
    for (const std::string& level : levels) {
      for (bool hunter : {false, true}) CheckLevel(level, hunter, capture);
    }
  }

 private:
  void CheckLevel(const std::string& level, bool hunter, engine::LogCapture& capture) {
    const std::string levelFile = std::string(Sets::kFolder) + "/" + level;
    ScriptLog log(level);
    // The templates file as a program that plays only this level reads it: on the level's first lookup.
    TemplateModule templates;
    CheckingFactory factory(
        templates,
        [&](const ContentError& error, pugi::xml_node where) {
          // Without the templates file every template reference fails, and what follows from it is no fault
          // of the level's: the file is named once, as a file the level needs.
          if (!templates.Fault().empty()) return;
          std::string message = error.Detail();
          if (!error.Attribute().empty()) message = "attribute " + Quoted(error.Attribute()) + ": " + message;
          const std::string file = error.File().empty() ? levelFile : InLevelFolder(error.File());
          if (error.Element().empty()) {
            faults_.Add(file, where, std::move(message));
          } else {
            faults_.Add(file, std::string_view(error.Element()), std::move(message));
          }
        },
        log);
    LevelBuildOptions options;
    options.hunterMode = hunter;
    options.triggers = &factory;
    options.log = &log;
    FileFault unusableBuildFile;
    options.unusableBuildFile = &unusableBuildFile;
    const std::unique_ptr<Sets> sets = Sets::Load(level, options);
    CheckLevelFiles(sets.get(), unusableBuildFile, unusableModels_, level, faults_);
    std::string buildError;
    for (const engine::LogRecord& record : capture.Records()) {
      if (record.level < engine::LogLevel::Error) continue;
      if (buildError.empty() &&
          (record.text.rfind("Level build failed", 0) == 0 || record.text.rfind("Can't open", 0) == 0)) {
        buildError = record.text;
      }
      if (record.text.rfind("[TemplateModule]", 0) == 0 && templates.Fault().empty()) {
        faults_.Add(templates.File(), std::string_view(), record.text);
      }
    }
    capture.Clear();
    if (!sets) {
      // A build file that stops the build is named by the level check, with every level that needs it.
      if (unusableBuildFile.file.empty()) {
        faults_.Add(levelFile, std::string_view(),
                    std::string("the level does not build in ") + (hunter ? "Hunter" : "Classic") + " mode: " +
                        buildError);
      }
      return;
    }
    if (!templates.Fault().empty()) return;
    // What is made once per element set and object holds for this build only.
    spawnNames_.clear();
    transformations_ = {};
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
  static std::optional<std::string> Literal(const TriggerActionSpec& action, std::string_view name) {
    const TriggerActionAttribute* attribute = action.Find(name);
    if (!attribute || !attribute->Value || attribute->Value.IsShared()) return std::nullopt;
    // A text's own text, whole (the attribute's is cut for debug descriptions), read as a level loads; a
    // number as written.
    if (attribute->Value->IsStringVar()) return ValueReads::Unmetered().String(attribute->Value.get());
    return attribute->Text;
  }

  // The spawn point names of an element set, made once per set.
  const std::unordered_set<std::string>& SpawnNames(const Elements& block) {
    auto [entry, made] = spawnNames_.try_emplace(&block);
    if (made) {
      for (const SpawnRunner* spawn : block.Spawns) entry->second.insert(spawn->Name);
    }
    return entry->second;
  }

  void CheckAction(const CheckedZone& zone, const TriggerActionSpec& action, bool hunter) {
    for (const TriggerActionSpec& child : action.Children) CheckAction(zone, child, hunter);
    const std::string file = InLevelFolder(action.File.empty() ? zone.file : action.File);
    const std::string where = "the trigger " + Quoted(zone.Name) + "'s " + action.Kind;
    const auto fault = [&](const std::string& message) { faults_.Add(file, action.Node, message); };
    for (const char* attribute : {"Model", "Follow"}) {
      const std::optional<std::string> name = Literal(action, attribute);
      if (name && std::find(figures_.begin(), figures_.end(), *name) == figures_.end()) {
        fault(where + " names no figure " + Quoted(*name) + " of the level in " + (hunter ? "Hunter" : "Classic") +
              " mode (attribute " + Quoted(attribute) + ")");
      }
    }
    const std::optional<std::string> move = action.Kind == "ForceAnimation"  ? Literal(action, "Name")
                                            : action.Kind == "ModelExecute" ? Literal(action, "AnimName")
                                                                             : std::nullopt;
    if (move && moves_.find(*move) == moves_.end()) fault(where + " names no move " + Quoted(*move) + " of the moves file");
    if (action.Kind == "Spawn") {
      const std::optional<std::string> spawn = Literal(action, "Spawn");
      const Elements* block = zone.ParentElements;
      const bool found = spawn && block && SpawnNames(*block).count(*spawn) > 0;
      if (spawn && !found) fault(where + " names no spawn point " + Quoted(*spawn) + " of the trigger's own element set");
    }
    if (action.Kind == "Transform") {
      const std::optional<std::string> name = Literal(action, "Name");
      const ObjectRunner* object = zone.ParentElements ? zone.ParentElements->ParentObject() : nullptr;
      if (name && (!object || !transformations_.Has(*object, *name))) {
        fault(where + " names no transformation " + Quoted(*name) + " of the trigger's object or its descendants");
      }
    }
    if (action.Kind == "EndGame") {
      const std::optional<std::string> result = Literal(action, "Result");
      if (result && *result != "Win" && *result != "Loss" && *result != "Death") {
        fault(where + " has the Result " + Quoted(*result) + ", which does nothing (Win, Loss or Death)");
      }
    }
    if (action.Kind == "Choose") {
      const std::optional<std::string> order = Literal(action, "Order");
      if (order && *order != "Sync" && *order != "Straight" && *order != "Random") {
        fault(where + " has the Order " + Quoted(*order) + ", which runs nothing (Sync, Straight or Random)");
      }
    }
  }

  const std::filesystem::path& root_;
  const std::set<std::string, std::less<>>& moves_;
  const std::set<std::string>& unusableModels_;
  ContentReport& report_;
  ContentFaults& faults_;
  std::vector<std::string> figures_;
  std::unordered_map<const Elements*, std::unordered_set<std::string>> spawnNames_;
  TransformationNames transformations_;
};

}  // namespace

void CheckTriggers(const std::filesystem::path& root, const std::set<std::string, std::less<>>& moves,
                   const std::set<std::string>& unusableModels, ContentFaults& faults, ContentReport& report) {
  TriggerChecker(root, moves, unusableModels, faults, report).Run();
}

}  // namespace freerun::tools
