/*
 * Turns a level document and the build and object files it names into a tree of live objects, plus
 * flat lists of pointers into that tree. Load opens the document and passes it to Build, which
 * sets up a BuildContext for the duration of the build and runs LoadLevel. LoadLevel opens the
 * named files, then Parse reads choices, definitions, figures and the track in that order, because
 * later stages draw on what earlier ones put in the context. A ContentError thrown on the way ends
 * in Build, which logs it and returns null; lesser file faults collect in fileFaults_ and let the
 * build go on.
 */
#include "level/build/sets.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unordered_set>
#include <utility>

#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/util/quoted_text.h"
#include "foundation/util/script_log.h"
#include "foundation/xml/xml_utils.h"
#include "level/build/animation_runner.h"
#include "level/build/build_context.h"
#include "level/runtime/item_runner.h"
#include "level/build/particle_runner.h"
#include "level/build/placeholder_runner.h"
#include "level/build/primitive_runner.h"
#include "level/build/trigger_zone_factory.h"
#include "level/runtime/platform_runner.h"
#include "level/runtime/trapezoid_runner.h"
#include "level/runtime/trick_area_runner.h"

namespace freerun {

namespace {

// A file to load and the Sets child that named it first.
struct Named {
  std::string file;
  // Kept so that an error about the file can point at the element that asked for it, and so at the
  // file holding that element.
  pugi::xml_node by;
};

std::string LibraryPath(std::string_view file) { return std::string(Sets::kFolder) + "/" + std::string(file); }

// Appends `file` unless `seen` already holds it (the lists keep their first-mention order).
void AddOnce(std::vector<Named>& list, std::unordered_set<std::string>& seen, pugi::xml_node by,
             const BuildContext& context) {
  std::string file(context.RequireName(by, "FileName"));
  // The set takes a copy of the name, which leaves the string free to be moved into the list
  // afterwards.
  if (seen.insert(file).second) list.push_back({std::move(file), by});
}

// The file a name in the levels' folder stands for, when there is one.
std::optional<std::filesystem::path> Resolve(std::string_view file) {
  return ResourceManager::FindResource(std::string(Sets::kFolder) + "/" + std::string(file),
                                       ResourceManager::Kind::Text);
}

}  // namespace

std::unique_ptr<Sets> Sets::Load(std::string_view levelFile, const LevelBuildOptions& options) {
  auto document = XmlUtils::OpenXMLDocument(kFolder, levelFile, XmlUtils::OpenXmlType::Normal, true);
  if (!document) {
    engine::Log::Error("Can't open location file " + std::string(levelFile));
    return nullptr;
  }
  return Build(std::move(document), std::string(levelFile), options);
}

std::unique_ptr<Sets> Sets::Build(std::unique_ptr<pugi::xml_document> document, std::string levelFile,
                                  const LevelBuildOptions& options) {
  if (!document) {
    engine::Log::Error("Can't open location file " + levelFile);
    return nullptr;
  }
  std::unique_ptr<Sets> sets(new Sets());
  sets->levelFile_ = std::move(levelFile);
  sets->document_ = std::move(document);
  // Lives only until Build returns, so whatever the level needs later must be copied out of it, as
  // ParseChoices does with the choices. Its pointers to atlases_ and stillStep_ stay good because
  // the Sets is already on the heap and doesn't move.
  BuildContext context;
  context.log = options.log;
  context.readers = options.transformations;
  context.atlases = &sets->atlases_;
  context.step = options.stepContext ? options.stepContext : &sets->stillStep_;
  context.triggers = options.triggers;
  // Registered before LoadLevel so that FileOf can name the level file for nodes of this document;
  // refuseTheLevelItself relies on that.
  context.AddFile(*sets->document_, sets->levelFile_);
  try {
    sets->LoadLevel(context, options);
  } catch (const ContentError& e) {
    const ContentError located = context.Locate(e, sets->document_->document_element());
    engine::Log::Error("Level build failed: " + std::string(located.what()));
    // The half-built Sets is destroyed here with everything it had made, so callers get a whole
    // level or none.
    return nullptr;
  }
  return sets;
}

// Members go in reverse order of declaration: the layer containers first, then the XML documents,
// and Objects after both. A destructor in the object tree must therefore not read the XML nodes
// its runner keeps.
Sets::~Sets() = default;

// Works in two rounds, because build files can add names to the object list: every build file is
// opened before the first object file. When no object file is named by either source, Parse is not
// run, so the level has no objects, figures or music and TotalCoins stays 0.
void Sets::LoadLevel(BuildContext& context, const LevelBuildOptions& options) {
  const pugi::xml_node root = document_->child("Root");
  if (!root) context.Fail(*document_, "required element \"Root\" is missing");
  std::vector<Named> filesBuilds;
  std::vector<Named> filesObjects;
  std::unordered_set<std::string> seenBuilds;
  std::unordered_set<std::string> seenObjects;
  const pugi::xml_node sets = root.child("Sets");
  if (!sets) context.Fail(root, "required element \"Sets\" is missing");
  for (pugi::xml_node child = sets.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (std::string_view(child.name()) == "City") {
      AddOnce(filesBuilds, seenBuilds, child, context);
    } else {
      AddOnce(filesObjects, seenObjects, child, context);
    }
  }

  // A file that leads back to the level would have the level instantiate its own definitions, as many
  // times as it likes. Another name for the level's file matters only once it opens (and costs a lookup
  // only then).
  const std::optional<std::filesystem::path> levelPath = Resolve(levelFile_);
  // Checks the plain name first, then the resolved path, which catches a second spelling of the
  // same file. If level a.xml names build file b.xml and b.xml names a.xml, the message shows
  // "a.xml -> b.xml -> a.xml"; when the level names itself directly, the middle part is left out.
  const auto refuseTheLevelItself = [&](const Named& named, bool opened) {
    const bool itself = named.file == levelFile_ || (opened && levelPath && Resolve(named.file) == levelPath);
    if (!itself) return;
    std::string chain = levelFile_ + " -> ";
    if (const std::string& naming = context.FileOf(named.by); naming != levelFile_) chain += naming + " -> ";
    context.Fail(named.by, "the level's files lead back to the level file itself (" + chain + named.file + ")",
                 "FileName");
  };
  for (const Named& build : filesBuilds) {
    std::string fault;
    const pugi::xml_node objects = OpenLibrary(build.file, context, fault);
    // Comes before the test for a failed open, so a level naming itself is reported as a loop and
    // not as a build file lacking Objects.
    refuseTheLevelItself(build, static_cast<bool>(objects));
    if (!objects) {
      // Filled in before the throw, since Build's catch only logs the error and returns null.
      if (options.unusableBuildFile) *options.unusableBuildFile = {LibraryPath(build.file), fault};
      throw ContentError("the build file " + fault, {}, {}, LibraryPath(build.file));
    }
    xmlBuilds_.push_back(objects);
    for (pugi::xml_node child = objects.parent().child("Sets").first_child(); child; child = child.next_sibling()) {
      if (child.type() == pugi::node_element) AddOnce(filesObjects, seenObjects, child, context);
    }
  }
  // A level that names no object file has nothing more to read.
  if (filesObjects.empty()) return;
  for (const Named& object : filesObjects) {
    std::string fault;
    const pugi::xml_node objects = OpenLibrary(object.file, context, fault);
    refuseTheLevelItself(object, static_cast<bool>(objects));
    if (objects) {
      xmlObjects_.push_back(objects);
    } else {
      // The level is built without it, as the game builds it; a program that plays the level refuses it.
      ScriptLog::Write(context.log, engine::LogLevel::Info, "Empty node from file " + Quoted(object.file) + "!");
      fileFaults_.push_back({LibraryPath(object.file), fault});
    }
  }
  Parse(context, options);
}

// A file is registered, kept and listed in loadedFiles_ only after it passes the checks, so a
// refused one leaves no trace but `fault`. The returned node stays valid after the move into
// libraries_: the pointer changes hands, while the document itself stays where it is.
pugi::xml_node Sets::OpenLibrary(const std::string& file, BuildContext& context, std::string& fault) {
  auto document = XmlUtils::OpenXMLDocument(kFolder, file, XmlUtils::OpenXmlType::Normal, true);
  if (!document) {
    fault = UnreadXmlReason(LibraryPath(file));
    return {};
  }
  const pugi::xml_node root = document->child("Root");
  const pugi::xml_node objects = root.child("Objects");
  // A missing Root needs no test of its own, because looking up a child of an empty pugixml node
  // gives another empty node.
  if (!objects || !root.child("Sets")) {
    fault = "lacks Root, Root/Objects or Root/Sets";
    return {};
  }
  context.AddFile(*document, file);
  libraries_.push_back(std::move(document));
  loadedFiles_.push_back(file);
  return objects;
}

void Sets::Parse(BuildContext& context, const LevelBuildOptions& options) {
  const pugi::xml_node root = document_->child("Root");
  ParseChoices(root, context, options.hunterMode);
  ParseDefinitions(xmlObjects_, context);
  // Must follow the object files: both calls write to the same map, so a build file's definition
  // replaces an object file's of the same name.
  ParseDefinitions(xmlBuilds_, context);

  TotalCoins = XmlUtils::ParseInt(XmlUtils::RequireChild(root, "Coins").attribute("Value"), 0);
  ParseModeles(root, context, options.gear);
  // The figure count has to be in the context before the track is parsed, so ParseModeles comes
  // before CreateObjects.
  context.SetFigures(userData_.size());
  music_ = XmlUtils::ParseName(XmlUtils::RequireChild(root, "Music").attribute("Name"), "");
  CreateObjects(XmlUtils::RequireChild(root, "Track"), context);
  // Flattens the tree only once it is complete. The trigger factory and the loops below work from
  // these lists, and so reach runners of nested objects too.
  for (const auto& object : Objects) GetElements(*object);
  if (options.triggers) {
    options.triggers->InitTriggers(Triggers);
    for (FileFault& fault : options.triggers->FileFaults()) fileFaults_.push_back(std::move(fault));
  }
  for (ParticleRunner* particle : Particles) particle->Init();
  for (AnimationRunner* animation : Animations) animation->Init();
  for (PrimitiveRunner* prop : Primitives) {
    prop->Load();
    // A prop without its body does nothing: the model file's own error names what is wrong.
    if (!prop->IsLoaded) AddModelFault(prop->Name + ".xml", "the prop \"" + prop->Name + "\"");
  }
  // The figures are made from these files once the level is built; a missing one fails that.
  for (const freerun::UserData& entry : userData_) {
    for (const std::string& file : entry.Skins) AddModelFault(file, "the figure \"" + entry.Name + "\"", true);
  }
}

// The first user of a file is the one named in the fault. "hat" and "hat.xml" both become
// "Models/hat.xml" and so give one entry. An existing file skipped by `onlyWhenMissing` isn't
// recorded, so a prop that fails to load it could still list it.
void Sets::AddModelFault(const std::string& file, const std::string& user, bool onlyWhenMissing) {
  const std::string path = std::string(kModelsFolder) + "/" + file;
  const bool exists = ResourceManager::FindResource(path, ResourceManager::Kind::Text).has_value();
  if (onlyWhenMissing && exists) return;
  const std::string fileName = path.ends_with(".xml") ? path : path + ".xml";
  // Looked up, not walked: a level may hold thousands of props.
  if (!modelFaults_.insert(fileName).second) return;
  fileFaults_.push_back({fileName, (exists ? "does not load as the model of " : "is missing: the model of ") + user});
}

std::vector<std::string> Sets::MissingPictures() const { return atlases_.Missing(); }

void Sets::ParseChoices(pugi::xml_node root, BuildContext& context, bool hunterMode) {
  for (pugi::xml_node choice = root.child("Choises").first_child(); choice; choice = choice.next_sibling()) {
    if (choice.type() != pugi::node_element) continue;
    context.choices[std::string(context.RequireName(choice, "Name"))] = context.RequireName(choice, "Variant");
  }
  // Set after the loop so that it overrides an "AITriggers" entry in the file. Models blocks can
  // select on it like on any other choice.
  context.choices["AITriggers"] = hunterMode ? "HunterMode" : "CommonMode";
  choises_ = context.choices;
}

void Sets::ParseDefinitions(const std::vector<pugi::xml_node>& objects, BuildContext& context) {
  for (const pugi::xml_node block : objects) {
    for (pugi::xml_node definition = block.first_child(); definition; definition = definition.next_sibling()) {
      if (definition.type() != pugi::node_element) continue;
      context.definitions[std::string(context.RequireName(definition, "Name"))] = definition;
    }
  }
}

// Suppose the level chose A=2 and B=1, and the blocks are A/1, B/1, one without Choice, then
// another. The first is skipped, the second and third are used, and the fourth is never reached. A
// Choice the level doesn't define is an error, not a mismatch.
void Sets::ParseModeles(pugi::xml_node root, const BuildContext& context, const GearQuery* gear) {
  for (pugi::xml_node block = root.child("Models"); block; block = block.next_sibling("Models")) {
    const pugi::xml_attribute choice = block.attribute("Choice");
    if (choice) {
      const std::string_view variant = context.RequireName(block, "Variant");
      auto it = context.choices.find(context.RequireName(block, "Choice"));
      if (it == context.choices.end()) context.Fail(block, "no level choice is named " + Quoted(choice.value()), "Choice");
      if (it->second != variant) continue;
    }
    for (pugi::xml_node entry = block.first_child(); entry; entry = entry.next_sibling()) {
      if (entry.type() != pugi::node_element) continue;
      // Tested before the entry is read, so 64 entries pass and the 65th is refused. The count
      // runs across all used blocks.
      if (userData_.size() == kMaxFigures) {
        context.Fail(entry, "the level holds more than " + std::to_string(kMaxFigures) + " figures (character entries)");
      }
      try {
        freerun::UserData data = freerun::UserData::Read(entry);
        data.Init(gear);
        userData_.push_back(std::move(data));
      } catch (const ContentError& e) {
        throw context.Locate(e, entry);
      }
    }
    if (!choice) break;
  }
}

// Goes over the track twice, since a layer's second argument depends on the factors of the whole
// track. With factors 0.5, 1, 1 and one child without Factor, n is 3: 0.5 gets 30 and both 1s
// share one container at 20. The child without Factor counts as 0, isn't in the list, gets i = -1
// and so 40. Repeated factors count towards n, which leaves gaps between layers but keeps their
// order.
void Sets::CreateObjects(pugi::xml_node track, BuildContext& context) {
  std::vector<float> factors;
  for (pugi::xml_node child = track.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    try {
      if (pugi::xml_attribute factor = child.attribute("Factor")) factors.push_back(XmlUtils::ParseFloat(factor, 0));
    } catch (const ContentError& e) {
      throw context.Locate(e, child);
    }
  }
  std::sort(factors.begin(), factors.end());
  const int n = static_cast<int>(factors.size());

  std::uint32_t index = 0;
  for (pugi::xml_node child = track.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    // Needs no try of its own: the first pass has already parsed the same attribute and would have
    // thrown there.
    const float factor = XmlUtils::ParseFloat(child.attribute("Factor"), 0);
    auto& container = containers_[factor];
    if (!container) {
      const auto first = std::find(factors.begin(), factors.end(), factor);
      const int i = first == factors.end() ? -1 : static_cast<int>(first - factors.begin());
      container = std::make_unique<VisualContainer>(factor, static_cast<float>((n - i) * 10));
    }
    auto object = std::make_unique<ObjectRunner>(index, nullptr);
    // The layer is given before parsing, so every engine object is made inside its layer and goes with it.
    object->SetLayer(container->Object());
    try {
      context.CountElement();
      // Parse returns an index, and the next top-level object starts one past it, so numbering
      // carries on from one object to the next.
      index = object->Parse(child, {}, context) + 1;
    } catch (const ContentError& e) {
      throw context.Locate(e, child);
    }
    object->Init();
    object->ReserveMoveRoom();
    Objects.push_back(std::move(object));
  }
}

// Visits an object before its children, and children in their stored order, which gives the lists
// their tree order. The pointers are borrowed from the runners' blocks and are good only while
// Objects holds the tree.
void Sets::GetElements(const ObjectRunner& object) {
  const Elements& block = object.Element();
  for (const auto& runner : block.Runners()) allRunners_.push_back(runner.get());
  Add(block);
  for (const auto& child : object.Childs) GetElements(*child);
}

void Sets::Add(const Elements& block) {
  AppendLists(block);
  for (PlatformRunner* platform : block.Platforms) {
    Quads.push_back(platform);
    QuadsAll.push_back(platform);
  }
  Append(QuadsAll, block.Triggers);
  // Append needs the same pointer type on both sides, so the areas go in through insert, which
  // converts each one to QuadRunner*.
  QuadsAll.insert(QuadsAll.end(), block.Areas.begin(), block.Areas.end());
  for (TrapezoidRunner* trapezoid : block.Trapezoids) {
    Quads.push_back(trapezoid);
    QuadsAll.push_back(trapezoid);
  }
}

int Sets::totalPoints() const {
  int points = 0;
  for (const ItemRunner* item : Items) {
    const auto* bonus = dynamic_cast<const ItemScoreRunner*>(item);
    // A Type 0 item that isn't an ItemScoreRunner adds no points here, though totalBonus still
    // counts it. Scores of 10 (Type 0) and 25 (another Type) plus a trick area of 100 give 110.
    if (bonus && item->Type == 0) points += bonus->score;
  }
  for (const AreaRunner* area : Areas) {
    if (const auto* trick = dynamic_cast<const TrickAreaRunner*>(area)) points += trick->score;
  }
  return points;
}

int Sets::totalBonus() const {
  return static_cast<int>(
      std::count_if(Items.begin(), Items.end(), [](const ItemRunner* item) { return item->Type == 0; }));
}

int Sets::totalTricks() const {
  return static_cast<int>(
      std::count_if(Areas.begin(), Areas.end(), [](const AreaRunner* area) { return area->IsTrick(); }));
}

void Sets::SetDebugMode(bool value) {
  for (const auto& object : Objects) object->SetDebugMode(value);
}

}  // namespace freerun
