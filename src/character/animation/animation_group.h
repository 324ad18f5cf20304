#pragma once
// Reusable groups of reactions, named in the moves file and added to events by their Groups attribute.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace freerun {

class AnimationReaction;

struct AnimationGroup {
  std::string Name;
  // Owned by the animation library; shared by every event that names the group.
  std::vector<AnimationReaction*> Reactions;
};

// A registry of reaction groups by name; the animation library owns one.
class AnimationGroups {
 public:
  // Registers `group` under its name, replacing an earlier one.
  void Add(AnimationGroup group);
  const AnimationGroup* GetGroup(std::string_view name) const;
  // The group's reactions, or nullptr when there is no such group.
  const std::vector<AnimationReaction*>* GetReactions(std::string_view name) const;
  void ClearGroups() { _groups.clear(); }
  std::size_t Count() const { return _groups.size(); }

 private:
  std::map<std::string, AnimationGroup, std::less<>> _groups;
};

}  // namespace freerun
