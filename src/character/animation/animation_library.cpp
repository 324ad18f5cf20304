/*
 * Owns what is read from the moves file and keeps track of the current library, the amount of
 * content built and the tricks whose frames are loaded. Loading code charges Spend as it builds
 * and hands reactions over through AddReaction. Frames come in separately through LoadFrames,
 * which routes tricks through LoadAnimation so that UnloadTricks can find them later.
 */
#include "character/animation/animation_library.h"

#include "character/animation/animation_info.h"
#include "character/animation/animation_reaction.h"
#include "foundation/content_error.h"

namespace freerun {

namespace {
AnimationLibrary* g_current = nullptr;
}  // namespace

AnimationLibrary::AnimationLibrary() { g_current = this; }

AnimationLibrary::~AnimationLibrary() {
  // A newer library may have become current in the meantime, and destroying an older one must not
  // unset it.
  if (g_current == this) g_current = nullptr;
  AnimationInfo::ClearTempIntervalList();
}

AnimationLibrary* AnimationLibrary::Current() { return g_current; }

AnimationReaction* AnimationLibrary::AddReaction(std::unique_ptr<AnimationReaction> reaction) {
  // The returned address survives growth of the vector, which moves the owning pointers and not
  // the reactions. It ends with Clear or the library.
  _reactions.push_back(std::move(reaction));
  return _reactions.back().get();
}

void AnimationLibrary::Spend(std::size_t events, std::size_t entries, pugi::xml_node where) {
  _eventsBuilt += events;
  _entriesBuilt += entries;
  // Reaching the limit exactly is still allowed; only going past it throws.
  if (_eventsBuilt > kMaxEvents) {
    throw ContentError("the moves file builds more than " + std::to_string(kMaxEvents) + " animation events",
                       ElementPath(where));
  }
  if (_entriesBuilt > kMaxEventEntries) {
    throw ContentError("the moves file builds more than " + std::to_string(kMaxEventEntries) +
                       " reaction and sound entries of events",
                       ElementPath(where));
  }
}

void AnimationLibrary::LoadAllFrames() {
  for (AnimationInfo* info : _moves.ToList()) LoadFrames(*info);
}

void AnimationLibrary::LoadFrames(AnimationInfo& info) {
  if (info.IsTrick) {
    // The cast relies on IsTrick being set only on objects made as AnimationTrickInfo, as ReadMove
    // does.
    LoadAnimation(static_cast<AnimationTrickInfo&>(info));
  } else {
    info.LoadBin(_binary);
  }
}

void AnimationLibrary::LoadAnimation(AnimationTrickInfo& info) {
  info.LoadBinary(_binary, true);
  _tricksLoaded.push_back(&info);
}

void AnimationLibrary::UnloadTricks() {
  for (AnimationTrickInfo* trick : _tricksLoaded) trick->UnloadBinary();
  _tricksLoaded.clear();
}

void AnimationLibrary::Clear() {
  _binary.ClearCachedBinary();
  _groups.ClearGroups();
  // These are borrowed pointers to moves, so they are dropped before the move table is cleared.
  _tricksLoaded.clear();
  AnimationInfo::ClearTempIntervalList();
  _moves.Clear();
  _reactions.clear();
  ResetBudget();
  Camera = {};
  Catching = {};
}

}  // namespace freerun
