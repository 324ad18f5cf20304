#pragma once
// Everything read from the moves file and the frame files: the moves, reaction groups and reactions, the
// frame cache, the loaded tricks and the Config values. One library is current at a time (the newest made);
// the static accessors (Animations::Animation, AnimationReaction::Reactions, AnimationLoader::Current) reach
// it. Destroying it frees everything it read, so a second library starts from nothing.

#include <cstddef>
#include <memory>
#include <vector>

#include <pugixml.hpp>

#include "character/animation/animation_binary_parser.h"
#include "character/animation/animation_group.h"
#include "character/animation/animation_loader.h"
#include "character/animation/animation_settings.h"
#include "character/animation/move_table.h"

namespace freerun {

class AnimationInfo;
class AnimationReaction;
class AnimationTrickInfo;

class AnimationLibrary {
 public:
  // Becomes the current library.
  AnimationLibrary();
  // Stops being current; nothing is current afterwards.
  ~AnimationLibrary();
  AnimationLibrary(const AnimationLibrary&) = delete;
  AnimationLibrary& operator=(const AnimationLibrary&) = delete;

  static AnimationLibrary* Current();

  MoveTable& Moves() { return _moves; }
  const MoveTable& Moves() const { return _moves; }
  AnimationGroups& Groups() { return _groups; }
  // Every reaction read from the moves file, in reading order.
  const std::vector<std::unique_ptr<AnimationReaction>>& Reactions() const { return _reactions; }
  AnimationReaction* AddReaction(std::unique_ptr<AnimationReaction> reaction);
  AnimationBinaryParser& Binary() { return _binary; }
  AnimationLoader& Loader() { return _loader; }

  // What one moves file may build: naming a large event group or reaction group many times copies its
  // events or reaction entries each time, so a small file could otherwise build millions of them.
  static constexpr std::size_t kMaxEvents = 50000;
  // Reaction entries of events (own or from groups) and their sounds.
  static constexpr std::size_t kMaxEventEntries = 200000;
  // Counts `events` more events and `entries` more entries; a ContentError naming `where` past either bound.
  void Spend(std::size_t events, std::size_t entries, pugi::xml_node where);
  void ResetBudget() { _eventsBuilt = _entriesBuilt = 0; }

  LocationCameraSettings Camera;
  CatchingSettings Catching;

  // Loads the frames of every move in table order. Parts and tricks are loaded too, so that a figure can play
  // them; tricks are recorded in TricksLoaded.
  void LoadAllFrames();
  // Loads one move's frames as LoadAllFrames does (a trick with its parts, recorded).
  void LoadFrames(AnimationInfo& info);
  // Loads a trick's frames with its parts' and records it.
  void LoadAnimation(AnimationTrickInfo& info);
  // Unloads every recorded trick and forgets them.
  void UnloadTricks();
  const std::vector<AnimationTrickInfo*>& TricksLoaded() const { return _tricksLoaded; }

  // Forgets everything read: frame cache, groups, moves, reactions, loaded tricks; Config values go back to
  // their defaults.
  void Clear();

 private:
  MoveTable _moves;
  AnimationGroups _groups;
  std::vector<std::unique_ptr<AnimationReaction>> _reactions;
  AnimationBinaryParser _binary;
  std::vector<AnimationTrickInfo*> _tricksLoaded;
  std::size_t _eventsBuilt = 0;
  std::size_t _entriesBuilt = 0;
  AnimationLoader _loader{*this};
};

}  // namespace freerun
