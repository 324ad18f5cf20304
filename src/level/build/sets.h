#pragma once
// A built level: the level file, the build and object files it draws on, and what they make — the object
// tree, the typed runner lists the engine walks, one layer container per parallax factor, the character
// entries, the music name, the coin total and the level's totals for the result.
//
// Level file ("LevelXmls/<name>.xml"), element Root:
//   Sets      required; one child per file, attribute FileName required. A child named City names a build
//             file, any other an object file. A file named twice is loaded once, at its first mention.
//   Choises   optional; children with Name and Variant (both required); a later Name replaces an earlier.
//             "AITriggers" is always "HunterMode" or "CommonMode" by the mode, whatever the file says.
//   Coins     required; Value (int, 0): the coin total.
//   Models    optional, repeatable; attributes Choice and Variant (required with Choice). Scanned in order:
//             a block with a matching Choice is used and the scan goes on; a block without Choice is used
//             and ends the scan. Every child of a used block is a character entry (UserData::Read).
//   Music     required; Name (text).
//   Track     required; one top-level object node per child; its Factor picks its layer.
// Build and object files: Root with Objects (the definitions: object nodes with a required Name) and Sets.
// A build file's Sets children name more object files (FileName required); an object file's Sets must
// exist but is not read. Definitions by Name, later replacing earlier: object files in load order, then
// build files in load order. A file that is the level file itself (named by the level, or by one of its
// build files) is a content error, as a definition that contains itself is.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <pugixml.hpp>

#include "character/model/still_step_context.h"
#include "character/settings/user_data.h"
#include "foundation/resources/sprite_atlas.h"
#include "level/build/elements.h"
#include "level/build/file_fault.h"
#include "level/build/object_runner.h"
#include "level/build/object_transformation.h"
#include "level/build/visual_container.h"

namespace freerun {

class BuildContext;
class GearQuery;
class ModelStepContext;
class ScriptLog;
class TriggerZoneFactory;

struct LevelBuildOptions {
  // Hunter mode: the choice "AITriggers" is "HunterMode", else "CommonMode".
  bool hunterMode = false;
  // The player's equipped gear for the character entries; may be null.
  const GearQuery* gear = nullptr;
  TransformationReaders transformations;
  // The generator, slow motion and sounds of the level's particles, flights and props; null gives them a
  // still context of the level's own.
  ModelStepContext* stepContext = nullptr;
  // Makes the trigger zones and reads their scripts once every object exists; null gives stand-in zones
  // without scripts.
  TriggerZoneFactory* triggers = nullptr;
  // The level's log budget, which the build's lines go through; null logs them straight.
  ScriptLog* log = nullptr;
  // When not null and a build file that is missing or damaged stops the build, set to that file, so that a
  // check of every level can name the file once rather than each level that failed.
  FileFault* unusableBuildFile = nullptr;
};

// Its typed lists (RunnerLists) hold every element of each kind, in tree order.
class Sets : public RunnerLists {
 public:
  // The folder of level, build and object files.
  static constexpr std::string_view kFolder = "LevelXmls";
  // The folder of the figures' and props' model files.
  static constexpr std::string_view kModelsFolder = "Models";
  // Character entries one level may use, in both modes alike: each is a figure stepped, drawn and looked up
  // by name in every step, so a level of thousands would be slow however little they do. Past it the level
  // is refused. The levels we ship use at most four.
  static constexpr std::size_t kMaxFigures = 64;

  // Opens `levelFile` from kFolder and builds it. nullptr, with one logged error naming the file (and the
  // element and attribute) when it cannot be opened or its content is bad.
  static std::unique_ptr<Sets> Load(std::string_view levelFile, const LevelBuildOptions& options);
  // Builds from a level document already read; `levelFile` names it in errors.
  static std::unique_ptr<Sets> Build(std::unique_ptr<pugi::xml_document> document, std::string levelFile,
                                     const LevelBuildOptions& options);

  ~Sets();
  Sets(const Sets&) = delete;
  Sets& operator=(const Sets&) = delete;

  // --- Totals for the result --------------------------------------------------------------------------
  // Scores of the bonus items (Type 0) plus scores of the trick areas.
  int totalPoints() const;
  // Bonus items.
  int totalBonus() const;
  // Trick areas.
  int totalTricks() const;

  // Passes the flag to every top-level object.
  void SetDebugMode(bool value);

  // The layer container of each parallax factor.
  const std::map<float, std::unique_ptr<VisualContainer>>& Containers() const { return containers_; }
  // Every element of every object, in tree order.
  const std::vector<Runner*>& AllRunners() const { return allRunners_; }
  const std::vector<freerun::UserData>& UserData() const { return userData_; }
  const std::string& Music() const { return music_; }
  const std::map<std::string, std::string, std::less<>>& ChoisesDictionary() const { return choises_; }
  // The files loaded, in load order: build files, then object files.
  const std::vector<std::string>& LoadedFiles() const { return loadedFiles_; }
  // Every file the level names that it was built without, in the order they were met: object files that are
  // missing or damaged (skipped, as the format says), the model files of its props and figures that are
  // missing or do not load (a figure's fails the level once the figures are made), and the files its trigger
  // factory could not read. A program that plays the level refuses it when any is here.
  const std::vector<FileFault>& FileFaults() const { return fileFaults_; }
  // The pictures (sprite atlases, by resource name without ".json") the level's images, animations and items
  // looked up and did not find: the level plays the same without them, unseen.
  std::vector<std::string> MissingPictures() const;

  int TotalCoins = 0;
  // The top-level objects, one per Track child.
  std::vector<std::unique_ptr<ObjectRunner>> Objects;

  // Platforms and trapezoids (what physics props collide with).
  std::vector<QuadRunner*> Quads;
  // Platforms, triggers, areas and trapezoids (what goes into the spatial grid).
  std::vector<QuadRunner*> QuadsAll;

 private:
  Sets() = default;

  void LoadLevel(BuildContext& context, const LevelBuildOptions& options);
  // The Objects element of a file that opens and has Root, Root/Objects and Root/Sets; nothing otherwise,
  // with `fault` saying what is wrong.
  pugi::xml_node OpenLibrary(const std::string& file, BuildContext& context, std::string& fault);
  // Lists the model file `file` (of Models, ".xml" optional) that `user` names as a file fault, once: as
  // missing, or (unless `onlyWhenMissing`) as not loading when it exists.
  void AddModelFault(const std::string& file, const std::string& user, bool onlyWhenMissing = false);
  void Parse(BuildContext& context, const LevelBuildOptions& options);
  void ParseChoices(pugi::xml_node root, BuildContext& context, bool hunterMode);
  void ParseDefinitions(const std::vector<pugi::xml_node>& objects, BuildContext& context);
  void ParseModeles(pugi::xml_node root, const BuildContext& context, const GearQuery* gear);
  void CreateObjects(pugi::xml_node track, BuildContext& context);
  void GetElements(const ObjectRunner& object);
  void Add(const Elements& block);

  std::string levelFile_;
  // The sprites' atlases, read once per level; the runners keep their frame names, not the atlases.
  SpriteAtlasCache atlases_;
  // The step context when the options give none.
  StillStepContext stillStep_;
  std::unique_ptr<pugi::xml_document> document_;
  // The build and object files, kept open: runners keep their element nodes.
  std::vector<std::unique_ptr<pugi::xml_document>> libraries_;
  std::vector<std::string> loadedFiles_;
  std::vector<FileFault> fileFaults_;
  // The model files among them.
  std::unordered_set<std::string> modelFaults_;
  std::vector<pugi::xml_node> xmlObjects_;
  std::vector<pugi::xml_node> xmlBuilds_;
  std::map<std::string, std::string, std::less<>> choises_;
  std::map<float, std::unique_ptr<VisualContainer>> containers_;
  std::vector<Runner*> allRunners_;
  std::vector<freerun::UserData> userData_;
  std::string music_;
};

}  // namespace freerun
