#pragma once
// What the object tree reads while a level is built: the level choices, the object definitions by name,
// the transformation readers, which file each node came from (so errors name it) and the definitions
// being instantiated (so a definition that contains itself is caught). Lives only during the build.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/content_error.h"
#include "level/build/object_transformation.h"

namespace freerun {

class ModelStepContext;
class ScriptLog;
class SpriteAtlasCache;
class TriggerZoneFactory;

class BuildContext {
 public:
  using Choices = std::map<std::string, std::string, std::less<>>;

  // Records `file` as the name of the file `document` was read from.
  void AddFile(const pugi::xml_document& document, std::string file);
  // The name of the file that holds `node`; "" when unknown.
  const std::string& FileOf(pugi::xml_node node) const;

  // `error` with the file that holds `where` and, when the error names no element, `where`'s path. An
  // error that already names its file is returned unchanged.
  ContentError Locate(const ContentError& error, pugi::xml_node where) const;
  // A ContentError about `node` in its file.
  [[noreturn]] void Fail(pugi::xml_node node, std::string detail, std::string attribute = {}) const;
  // The attribute, or a ContentError naming the node's file, element and the attribute.
  pugi::xml_attribute Require(pugi::xml_node node, const char* name) const;
  // The required attribute read as a name (XmlUtils::NameOf), or a ContentError naming the node's file,
  // element and the attribute when it is missing or too long.
  std::string_view RequireName(pugi::xml_node node, const char* name) const;

  // False when `node` carries a Properties/Static/Selection whose choice has another variant. A Selection
  // without Choice or Variant, or naming an undefined choice, is a ContentError.
  bool Selected(pugi::xml_node node) const;

  // The definition named `name`; logs "Object not find: " + the name (ShortText, through the level's log) and
  // gives nothing when there is none.
  pugi::xml_node ObjectNode(std::string_view name) const;

  // Marks the definition `name` as being instantiated until the matching Leave; a ContentError (naming
  // `where`) when it already is, which means the definition contains itself.
  void Enter(const std::string& name, pugi::xml_node where);
  void Leave() { instantiating_.pop_back(); }

  // Far more than any level holds; definitions that each hold many of the next could otherwise build
  // millions of objects within the nesting cap.
  static constexpr std::size_t kMaxElements = 20000;
  // Counts one more element or object of the level; a ContentError past kMaxElements.
  void CountElement();
  // Counts the grid cells one more quad (the element `quad`) covers; a ContentError once the level's quads
  // cover more than Grid::kMaxEntries together, naming the few quads that cover the most.
  void CountGridCells(long long cells, pugi::xml_node quad);

  // Pairs of a figure and a trigger zone one level may hold (its figures times its zones). Each zone whose
  // rectangle meets a figure's is a contact of the figure's every step, found by the grid and looked up
  // whether or not the zone can pay for it, so the bound on figures and the bound on zones would otherwise
  // multiply: 64 figures among 1,000 zones make 64,000 contacts a step. This many take about half a
  // millisecond a step (bench/script_work.md); the levels we ship hold at most 92 (4 figures, 23 zones).
  static constexpr std::size_t kMaxFigureZones = 4096;
  // The level's figures (its character entries), known before any zone is made.
  void SetFigures(std::size_t figures) { figures_ = figures; }
  // Counts one more trigger zone; a ContentError once the level's figures times its zones pass
  // kMaxFigureZones.
  void CountZone();

  // Pairs of a figure and an area one level may hold (its figures times its areas). A figure inside an area
  // is offered it in every step, and the areas may overlap without end, so the bound on figures and the
  // bound on elements would otherwise multiply: 64 figures among 2,000 areas make 128,000 area tests a
  // step, seconds for 600 steps (bench/copies_and_areas.md). As many pairs as of figures and zones: one
  // figure inside 4,096 trick areas plays 600 steps in well under a second; the levels we ship hold at most
  // 6 pairs (3 figures, 2 areas).
  static constexpr std::size_t kMaxFigureAreas = 4096;
  // Counts one more area; a ContentError once the level's figures times its areas pass kMaxFigureAreas.
  void CountArea();

  // Copies of a transformation one level may hold: each runner once for each move of every transformation
  // on it and on the objects above it (a transformation of an object node moves every runner below the
  // node). Every copy may move in every step, so the bounds on elements and on transformations would
  // otherwise multiply: 15,000 images under an object of 600 transformations are 9 million moves a step.
  // At this many a level plays 600 steps in well under a second, every copy moving every step (platforms
  // moving into another grid cell in every step the most costly), and platforms of 64 grid cells each that
  // start and stop moving every other step play as fast; a run over more runners than a zone reads in a
  // step is paid over the steps it needs (bench/copies_and_areas.md). The levels we ship hold at most 9.
  static constexpr long long kMaxTransformationCopies = 16384;
  // Counts what one parsed object adds: `own` moves of its runners' own transformations, and `moves` of
  // its transformations over the `runners` below it. A ContentError once the level's copies pass
  // kMaxTransformationCopies.
  void CountCopies(long long own, std::size_t moves, std::size_t runners);

  Choices choices;
  // The object definitions by Name; later definitions replace earlier ones.
  std::map<std::string, pugi::xml_node, std::less<>> definitions;
  TransformationReaders readers;
  // The level's sprite atlases and the step context its runners draw from and time by (both outlive the
  // build).
  SpriteAtlasCache* atlases = nullptr;
  ModelStepContext* step = nullptr;
  // Makes the Trigger elements' zones; none makes stand-in quads.
  TriggerZoneFactory* triggers = nullptr;
  // The level's log budget, which the build's lines go through; none logs them straight.
  ScriptLog* log = nullptr;

 private:
  // Counts one more of the level's `kinds` (each `one`, `unit` in the count it may hold); a ContentError
  // once the level's figures times them pass `bound`.
  void CountPairs(std::size_t& count, std::size_t bound, std::string_view kinds, std::string_view one,
                  std::string_view unit) const;

  std::map<const void*, std::string> files_;
  std::vector<std::string> instantiating_;
  std::size_t elements_ = 0;
  long long gridCells_ = 0;
  // The quads that cover the most cells so far, the most first (the earlier of equal ones first).
  struct LargeQuad {
    long long cells = 0;
    pugi::xml_node element;
  };
  static constexpr std::size_t kLargestNamed = 3;
  std::vector<LargeQuad> largestQuads_;
  std::size_t figures_ = 0;
  std::size_t zones_ = 0;
  std::size_t areas_ = 0;
  long long copies_ = 0;
};

}  // namespace freerun
