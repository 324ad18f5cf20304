#pragma once
// Reads the moves file "Animations/moves.xml" into an animation library.
//
// The root element `root` must hold `Config` (with `Camera` and `Taser`), `EventGroups`, `ReactionGroups`
// and `Moves`. Reaction groups are all read before any move, so events may name any of them; event groups
// are named by an Interval's Groups attribute; a trick's Parts must name moves defined before it. Any fault
// (a missing required element or attribute, an unknown group name, a trick part not yet defined, a malformed
// number) is logged once as an error naming the file, the element path and the attribute, and leaves the
// library empty. No frames are read here (AnimationLibrary::LoadAllFrames does that).

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace freerun {

class AnimationInfo;
class AnimationInterval;
class AnimationLibrary;
class AnimationReaction;

class AnimationLoader {
 public:
  static constexpr std::string_view kFolder = "Animations";
  static constexpr std::string_view kFile = "moves.xml";

  explicit AnimationLoader(AnimationLibrary& library) : _library(library) {}

  // The loader of the current library, or nullptr while there is none.
  static AnimationLoader* Current();

  // Reads the moves file from kFolder. True when it was read without fault.
  bool Init();
  bool ParseAnimations();
  // Empties the library (frame cache, groups, moves, reactions, loaded tricks) and reads the file again.
  // Frames are not reloaded.
  bool ReloadAnimations();

  // A bare reaction from the pieces of a "name|frame[|reverse]" text: a frame piece that is no integer gives
  // 0, a reverse piece above 0 turns the figure. No pieces give nullptr; a name alone throws ContentError.
  static std::unique_ptr<AnimationReaction> ParseReaction(std::span<const std::string> pArray);

 private:
  void Parse(const pugi::xml_document& document);
  // An event group: its element, and its events once an interval has named it.
  struct EventGroup {
    pugi::xml_node node;
    std::unique_ptr<AnimationInterval> events;
  };
  using EventGroupMap = std::map<std::string, EventGroup, std::less<>>;

  void ReadMove(pugi::xml_node node, EventGroupMap& eventGroups);

  AnimationLibrary& _library;
  std::string _xmlPath;
};

}  // namespace freerun
