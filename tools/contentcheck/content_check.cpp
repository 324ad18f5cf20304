/*
 * Checks a content pack by running the game's own loaders on it and quoting the errors they log,
 * then follows the references between files that those loaders may not report. One checker object
 * carries the state from step to step: the loaded body model is used to test frame files and
 * moves, and the move names and unusable models go on to the trigger check. Faults and counts
 * collect in a single report, which is handed out at the end. Folder listings are sorted before
 * use, so the order of faults does not depend on the file system.
 */
#include "content_check.h"

#include "catalogue_check.h"
#include "localization_check.h"
#include "sound_check.h"
#include "trigger_check.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include <pugixml.hpp>

#include "character/animation/animation_binary_parser.h"
#include "character/animation/animation_library.h"
#include "character/animation/animation_xml.h"
#include "character/model/model_object.h"
#include "engine/log.h"
#include "foundation/cipher/file_utils.h"
#include "foundation/content_error.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/resources/sprite_atlas.h"
#include "foundation/util/quoted_text.h"

namespace freerun::tools {

namespace {

constexpr const char* kBody = "0";
constexpr const char* kMovesFile = "Animations/moves.xml";
constexpr const char* kFramesFolder = "Animations/Data";
constexpr std::string_view kDeath = "Death";
constexpr const char* kAtlasFolder = "LevelContent";
// The interface's pictures and the icons of locations and store items: atlases right in these folders too.
constexpr const char* kInterfaceAtlasFolders[] = {"UI", "Icons"};

// The views compare by content, so the char pointers returned by pugixml can be looked up
// directly.
const std::set<std::string_view> kEventElements = {"Keys", "OnFrame", "DetectorH", "DetectorV",
                                                   "OnCollision", "OnArea", "OnEnd"};
// Only these events have their Groups attribute checked against the reaction groups. On OnFrame,
// OnCollision and OnArea it is ignored.
const std::set<std::string_view> kGroupedEvents = {"Keys", "DetectorH", "DetectorV", "OnEnd"};

// The last error the game's readers logged while `read` ran, so a fault can quote it.
template <class F>
std::string LoggedError(F&& read) {
  engine::LogCapture capture;
  read();
  std::string text;
  for (const engine::LogRecord& record : capture.Records()) {
    if (record.level == engine::LogLevel::Error || record.level == engine::LogLevel::Exception) text = record.text;
  }
  return text;
}

// The cached outcome of decoding one frame file. While `decoded` is false only `error` has
// meaning. Otherwise `pointCounts` has one entry per frame, in frame order.
struct FrameFile {
  bool decoded = false;
  std::string error;
  int frames = 0;
  std::vector<int> pointCounts;
};

class Checker {
 public:
  explicit Checker(std::filesystem::path root) : root_(std::move(root)) {}

  ContentReport Run() {
    // Comes first because the loaders used below find their files through the resource manager,
    // and CheckCatalogues expects the root to be set already.
    ResourceManager::SetRoot(root_);
    // Loads body_, which the move and frame checks need. Run later, it would leave them without a
    // body, and they would silently skip their node tests.
    CheckModels();
    CheckMoves();
    // Picks up the frame files that no move refers to. Those already checked through a move are
    // recognised by their key and not reported again.
    CheckFrameFolder();
    CheckAtlases();
    CheckLevelFolder();
    CheckCatalogues(root_, faults_, report_);
    CheckLocalization(root_, faults_, report_);
    CheckSounds(root_, faults_, report_);
    CheckTriggers(root_, moveNames_, unusableModels_, faults_, report_);
    // faults_ works on the list inside report_, so it is closed before the report is moved out.
    faults_.Close();
    // A member is not moved implicitly on return, so without std::move the whole report would be
    // copied. The checker is not meant to run twice.
    return std::move(report_);
  }

 private:
  void Fault(const std::string& file, std::string message) {
    faults_.Add(file, std::string_view(), std::move(message));
  }
  void Fault(pugi::xml_node node, std::string message) { faults_.Add(kMovesFile, node, std::move(message)); }

  // ---- Models -------------------------------------------------------------------------------
  void CheckModels() {
    std::vector<std::string> names;
    std::error_code ec;
    // If the folder cannot be opened, the error code makes the loop run zero times. The body is
    // still tried below, so an absent Models folder shows up as a fault.
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "Models", ec)) {
      if (entry.is_regular_file() && entry.path().extension() == ".xml") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    std::string bodyError = LoggedError([&] { body_ = ModelObject::Load({kBody}); });
    if (!body_) {
      const std::string file = std::string("Models/") + kBody + ".xml";
      Fault(file, "the body does not load: " + bodyError);
      // The set uses the path under the root, and CheckTriggers receives it in that form.
      unusableModels_.insert(file);
    }
    for (const std::string& name : names) {
      ++report_.models;
      // The body counts as a model but was already loaded above, so it is not tried or reported a
      // second time.
      if (name == kBody) continue;
      std::unique_ptr<ModelObject> model;
      std::string error = LoggedError([&] { model = ModelObject::Load({name}); });
      // Parts, skins and gear build on the body's nodes.
      if (!model && body_) error = LoggedError([&] { model = ModelObject::Load({kBody, name}); });
      if (!model) {
        const std::string file = "Models/" + name + ".xml";
        Fault(file, "does not load, alone or on the body: " + error);
        unusableModels_.insert(file);
      }
    }
  }

  // ---- Frame files --------------------------------------------------------------------------
  static std::string Key(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
    return (ec ? path.lexically_normal() : canonical).string();
  }

  const FrameFile& Frames(const std::filesystem::path& path) {
    const std::string key = Key(path);
    // Failures are cached as well, so a broken file used by several moves is decoded once. The
    // returned reference stays valid as more files are added, because std::map does not relocate
    // its entries.
    if (auto found = frameFiles_.find(key); found != frameFiles_.end()) return found->second;
    FrameFile file;
    std::shared_ptr<const Provider> provider;
    file.error = LoggedError([&] {
      try {
        const Bytes bytes = FileUtils::ReadAllBytes(path);
        provider = AnimationBinaryParser::Decode(bytes, key);
      } catch (const std::exception& e) {
        // Logging the exception inside the captured call lets a read failure reach `file.error` by
        // the same way as a decoder message.
        engine::Log::Error(e.what());
      }
    });
    if (provider) {
      file.decoded = true;
      file.frames = provider->Length();
      for (const Provider::Frame& frame : provider->Data()) file.pointCounts.push_back(static_cast<int>(frame.size()));
    }
    return frameFiles_.emplace(key, std::move(file)).first->second;
  }

  // Reports a file's faults once, under its own name.
  void CheckFrameFile(const std::filesystem::path& path) {
    const std::string key = Key(path);
    // insert tells whether the key is new, so several moves sharing a file give one set of faults
    // and raise the count once.
    if (!reportedFrames_.insert(key).second) return;
    ++report_.frameFiles;
    const FrameFile& file = Frames(path);
    const std::string name = std::filesystem::relative(path, root_).generic_string();
    if (!file.decoded) {
      Fault(name, "does not decode: " + file.error);
      return;
    }
    if (file.frames == 0) Fault(name, "holds no frames");
    // Point counts can only be judged against a loaded body, whose own failure has been reported
    // by CheckModels.
    if (!body_) return;
    const int nodes = static_cast<int>(body_->NodesAll().size());
    for (std::size_t k = 0; k < file.pointCounts.size(); ++k) {
      if (file.pointCounts[k] != nodes) {
        Fault(name, "frame " + std::to_string(k) + " holds " + std::to_string(file.pointCounts[k]) +
                        " points, the body has " + std::to_string(nodes) + " nodes");
        // Stops at the first wrong frame: a file made for another skeleton would otherwise add a
        // fault for every frame.
        return;
      }
    }
  }

  void CheckFrameFolder() {
    std::error_code ec;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / kFramesFolder, ec)) {
      if (entry.is_regular_file() && entry.path().extension() == ".bytes") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) CheckFrameFile(path);
  }

  // ---- Level files -------------------------------------------------------------------------
  // Every file of LevelXmls parses; the checks after this one read only the files that do.
  void CheckLevelFolder() {
    std::error_code ec;
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "LevelXmls", ec)) {
      if (entry.is_regular_file() && entry.path().extension() == ".xml") paths.push_back(entry.path());
    }
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
      // Counted before parsing, so the total includes files that are not well formed.
      ++report_.levelFiles;
      pugi::xml_document doc;
      const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
      if (!parsed) {
        Fault("LevelXmls/" + path.filename().string(),
              std::string("is not well-formed XML: ") + parsed.description() + " at line " +
                  std::to_string(LineOf(path, parsed.offset)));
      }
    }
  }

  static int LineOf(const std::filesystem::path& path, std::ptrdiff_t offset) {
    std::ifstream in(path, std::ios::binary);
    int line = 1;
    // Counts the newlines in front of the offset: for "a\nb\nc" and offset 4 it reads two of them
    // and returns 3, and offset 0 returns 1. Binary mode keeps the bytes in step with the parser's
    // offset, and a file that ends early just stops the loop.
    for (char c; offset-- > 0 && in.get(c);) line += c == '\n';
    return line;
  }

  // ---- Sprite atlases -----------------------------------------------------------------------
  // Every index under LevelContent, UI and Icons parses as the game reads it, and the sheet it names exists.
  void CheckAtlases() {
    std::vector<std::filesystem::path> paths;
    const auto collect = [&](const char* folder, int minDepth) {
      std::error_code ec;
      // The walk uses error codes, so a folder that is absent or cannot be entered ends it, and
      // the paths found so far are kept.
      for (std::filesystem::recursive_directory_iterator it(root_ / folder, ec), end; !ec && it != end;
           it.increment(ec)) {
        // Depth 0 means directly inside the folder. With a minimum of 1, "LevelContent/x.json" is
        // skipped and "LevelContent/a/x.json" is taken.
        if (it->is_regular_file() && it->path().extension() == ".json" && it.depth() >= minDepth) {
          paths.push_back(it->path());
        }
      }
    };
    // The level's atlases live in its folders; files beside them (the palette) are not atlases.
    collect(kAtlasFolder, 1);
    // These folders are walked with their subfolders too, so the icons in Icons/Stories, which the
    // catalogue check only tests for existence, are parsed here.
    for (const char* folder : kInterfaceAtlasFolders) collect(folder, 0);
    std::sort(paths.begin(), paths.end());
    for (const auto& path : paths) {
      ++report_.atlases;
      const std::string file = std::filesystem::relative(path, root_).generic_string();
      const std::string name = ResourceManager::RemoveExtension(file);
      std::optional<SpriteAtlas> atlas;
      const std::string error =
          LoggedError([&] { atlas = ParseSpriteAtlas(ResourceManager::GetTextFromResources(file), name); });
      if (!atlas) {
        Fault(file, "the atlas index does not parse: " + error);
      } else if (!std::filesystem::is_regular_file(root_ / atlas->image)) {
        Fault(file, "its sheet " + Quoted(atlas->image) + " does not exist");
      }
    }
  }

  // ---- Moves --------------------------------------------------------------------------------
  void CheckMoves() {
    // The game's own reader first: what it refuses, the game cannot play.
    {
      AnimationLibrary library;
      bool loaded = false;
      const std::string error = LoggedError([&] { loaded = library.Loader().Init(); });
      if (!loaded) Fault(kMovesFile, "the moves file does not load: " + error);
    }
    const std::filesystem::path path = root_ / kMovesFile;
    // The file is parsed again as plain XML because the faults below need the elements themselves
    // to point at.
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return;  // reported above
    const pugi::xml_node root = doc.child("root");
    const pugi::xml_node moves = root.child("Moves");
    // All names are gathered before anything is checked, because a reaction may name a move that
    // stands further down and an interval may use any event group.
    for (pugi::xml_node g : root.child("EventGroups").children()) {
      eventGroups_.insert(g.attribute("Name").value());
      // Kept separately so that HasOnEnd can tell when an interval gets its OnEnd event from a
      // group.
      if (g.child("OnEnd")) onEndGroups_.insert(g.attribute("Name").value());
    }
    for (pugi::xml_node g : root.child("ReactionGroups").children()) reactionGroups_.insert(g.attribute("Name").value());
    for (pugi::xml_node m : moves.children()) {
      if (m.type() == pugi::node_element) moveNames_.insert(m.name());
    }

    for (pugi::xml_node g : root.child("EventGroups").children()) CheckEvents(g);
    for (pugi::xml_node g : root.child("ReactionGroups").children()) {
      for (pugi::xml_node r : g.children()) CheckReaction(r);
    }
    std::set<std::string> definedSoFar;
    for (pugi::xml_node m : moves.children()) {
      if (m.type() != pugi::node_element) continue;
      ++report_.moves;
      CheckMove(m, definedSoFar);
      // Added only after the move was checked, so a move cannot name itself as a part. With moves
      // A and B in that order, B may have the part A, but A with the part B is a fault.
      definedSoFar.insert(m.name());
    }
  }

  void CheckMove(pugi::xml_node move, const std::set<std::string>& definedSoFar) {
    if (const pugi::xml_attribute pivot = move.attribute("PivotNode"); pivot && body_ && !body_->GetNode(pivot.value())) {
      Fault(move, "PivotNode " + Quoted(pivot.value()) + " is no node of the body");
    }
    if (const pugi::xml_attribute parts = move.attribute("Parts")) {
      for (const std::string& part : animation_xml::SplitPipe(parts.value())) {
        if (definedSoFar.count(part) == 0) {
          Fault(move, "trick part " + Quoted(part) + " is not a move defined before it");
        }
      }
    }
    // Stays empty when the move has no usable frames, and the OnEnd test below is then skipped.
    std::optional<int> lastFrame;
    if (const pugi::xml_attribute file = move.attribute("FileName")) {
      const std::string resource = std::string(kFramesFolder) + "/" + file.value();
      const auto found = ResourceManager::FindResource(resource, ResourceManager::Kind::Binary);
      if (!found) {
        Fault(move, "frame file " + Quoted(resource) + " does not exist");
      } else {
        // Reports the file's own faults first. The Frames call after it then answers from the
        // cache.
        CheckFrameFile(*found);
        const FrameFile& frames = Frames(*found);
        if (frames.decoded && frames.frames > 0) {
          const int endFrame = move.attribute("EndFrame").as_int(0);
          // An EndFrame that is absent, zero, negative or too large means the last frame of the
          // file. With 30 frames, 0 and 40 both give 29, while 12 stays 12.
          lastFrame = endFrame <= 0 || endFrame >= frames.frames - 1 ? frames.frames - 1 : endFrame;
        }
      }
    } else if (!move.attribute("Part").as_bool(false)) {
      Fault(move, "has no FileName, so it has no frames to play");
    }
    for (pugi::xml_node interval : move.children("Interval")) {
      if (const pugi::xml_attribute groups = interval.attribute("Groups")) {
        for (const std::string& name : animation_xml::SplitPipe(groups.value())) {
          if (eventGroups_.count(name) == 0) Fault(interval, "event group " + Quoted(name) + " does not exist");
        }
      }
      const int start = interval.attribute("Start").as_int(0);
      const int end = interval.attribute("End").as_int(0);
      // An absent bound reads as 0, so an interval with Start 5 and no End is reported as well.
      if (start > end) Fault(interval, "Start " + std::to_string(start) + " is after End " + std::to_string(end));
      // With a last frame of 29, an interval with an OnEnd event may end at 28 but not at 29.
      // Intervals without such an event may reach the last frame.
      if (lastFrame && end >= *lastFrame && HasOnEnd(interval)) {
        Fault(interval, "has an OnEnd event but ends at frame " + std::to_string(end) + ", and the move's last frame " +
                            std::to_string(*lastFrame) + " is never reached: end it at " +
                            std::to_string(*lastFrame - 1) + " at the latest");
      }
      CheckEvents(interval);
    }
  }

  // The event may stand in the interval itself or come from one of its event groups, and both
  // count.
  bool HasOnEnd(pugi::xml_node interval) const {
    if (interval.child("OnEnd")) return true;
    const std::vector<std::string> groups = animation_xml::SplitPipe(interval.attribute("Groups").value());
    return std::any_of(groups.begin(), groups.end(),
                       [&](const std::string& name) { return onEndGroups_.count(name) > 0; });
  }

  // The events of an interval or an event-group entry.
  void CheckEvents(pugi::xml_node holder) {
    for (pugi::xml_node event : holder.children()) {
      // Other children of the holder are passed over without a fault.
      if (kEventElements.count(event.name()) == 0) continue;
      if (const pugi::xml_attribute groups = event.attribute("Groups"); groups && kGroupedEvents.count(event.name())) {
        for (const std::string& name : animation_xml::SplitPipe(groups.value())) {
          if (reactionGroups_.count(name) == 0) Fault(event, "reaction group " + Quoted(name) + " does not exist");
        }
      }
      // Reactions written directly in the event are checked for all event kinds, in addition to
      // the groups it names.
      for (pugi::xml_node r : event.child("Reactions").children()) CheckReaction(r);
    }
  }

  void CheckReaction(pugi::xml_node reaction) {
    if (reaction.type() != pugi::node_element) return;
    const std::string name = reaction.name();
    // Death is accepted as a reaction although no move needs to have that name.
    if (name != kDeath && moveNames_.count(name) == 0) Fault(reaction, "reaction names no move " + Quoted(name));
    if (const pugi::xml_attribute nodes = reaction.attribute("NodesWI"); nodes && body_) {
      for (const std::string& node : animation_xml::SplitPipe(nodes.value())) {
        if (!body_->GetNode(node)) Fault(reaction, "NodesWI names no node " + Quoted(node) + " of the body");
      }
    }
    for (pugi::xml_node delta : reaction.children()) {
      const std::string_view kind = delta.name();
      if (kind != "DeltaX" && kind != "DeltaY") continue;
      // The default of -1 lies outside the range, so an absent Corner is reported like a wrong
      // one.
      const int corner = delta.attribute("Corner").as_int(-1);
      if (corner < 0 || corner > 3) Fault(delta, "needs a Corner from 0 to 3");
    }
  }

  std::filesystem::path root_;
  ContentReport report_;
  // Built on the list in report_, so it has to be declared after it: members are initialised in
  // the order of their declaration.
  ContentFaults faults_{report_.faults};
  std::unique_ptr<ModelObject> body_;
  // The model files that do not load, by their names under the root ("Models/1.xml").
  std::set<std::string> unusableModels_;
  std::map<std::string, FrameFile> frameFiles_;
  // The keys of the frame files already reported. It is separate from the cache because Frames can
  // decode a file without reporting on it.
  std::set<std::string> reportedFrames_;
  std::set<std::string, std::less<>> eventGroups_;
  // The event groups with an OnEnd event.
  std::set<std::string, std::less<>> onEndGroups_;
  std::set<std::string, std::less<>> reactionGroups_;
  std::set<std::string, std::less<>> moveNames_;
};

}  // namespace

// Each call uses a fresh checker, so no cached frames or names carry over from one pack to the
// next.
ContentReport CheckContent(const std::filesystem::path& root) { return Checker(root).Run(); }

// Visits the level files in sorted order, naming each as "LevelXmls/a.xml". The document lives
// only for the duration of the call, so a visitor must copy what it wants to keep and not hold on
// to nodes.
void ForEachLevelFile(const std::filesystem::path& root,
                      const std::function<void(const pugi::xml_document& doc, const std::string& file)>& visit) {
  std::vector<std::filesystem::path> levels;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(root / "LevelXmls", ec)) {
    if (entry.is_regular_file() && entry.path().extension() == ".xml") levels.push_back(entry.path());
  }
  std::sort(levels.begin(), levels.end());
  for (const auto& path : levels) {
    pugi::xml_document doc;
    // Files that do not parse are skipped without a word, since CheckLevelFolder reports them.
    if (doc.load_file(path.c_str())) visit(doc, "LevelXmls/" + path.filename().string());
  }
}

std::vector<std::string> TrackLevels(const std::filesystem::path& root) {
  std::vector<std::string> levels;
  ForEachLevelFile(root, [&](const pugi::xml_document& doc, const std::string& file) {
    // Only files with a Track element under Root count as playable levels, the same test the
    // catalogue check applies. The names come back sorted and without their folder.
    if (doc.child("Root").child("Track")) levels.push_back(std::filesystem::path(file).filename().string());
  });
  return levels;
}

}  // namespace freerun::tools
