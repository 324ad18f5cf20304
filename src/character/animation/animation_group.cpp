/*
 * Stores reaction groups by name; GetReactions goes through GetGroup, so both answer an unknown
 * name with null.
 */
#include "character/animation/animation_group.h"

namespace freerun {

void AnimationGroups::Add(AnimationGroup group) {
  // Copied, so the stored group keeps its own Name.
  std::string name = group.Name;
  _groups.insert_or_assign(std::move(name), std::move(group));
}

const AnimationGroup* AnimationGroups::GetGroup(std::string_view name) const {
  auto it = _groups.find(name);
  return it == _groups.end() ? nullptr : &it->second;
}

const std::vector<AnimationReaction*>* AnimationGroups::GetReactions(std::string_view name) const {
  const AnimationGroup* group = GetGroup(name);
  return group ? &group->Reactions : nullptr;
}

}  // namespace freerun
