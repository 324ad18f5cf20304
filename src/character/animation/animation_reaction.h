#pragma once
// A reaction: a move that may follow an animation event, the conditions under which it is allowed and what
// starting it does. Reactions of the moves file are owned by the animation library; spawn points and animated
// props build bare ones from text (AnimationLoader::ParseReaction).

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/geometry/point.h"

namespace freerun {

class AnimationInfo;
class AnimationLibrary;

// The quantity a delta condition measures (the element name of a reaction's child).
enum class AnimationDeltaName { Width = 0, Height = 1, DeltaX = 2, DeltaY = 3, VelocityX = 4, VelocityY = 5, Max = 6 };

// Which platform a delta condition measures against: "V", "H", "C"; any other text is Max and never checked.
enum class AnimationDeltaType { Vertical = 1, Horizontal = 2, Collision = 3, Max = 4 };

struct AnimationDelta {
  static constexpr float kOpen = std::numeric_limits<float>::quiet_NaN();
  // X = Min, Y = Max; a NaN bound is open.
  Point Value{kOpen, kOpen};
  AnimationDeltaName Name = AnimationDeltaName::Max;
  AnimationDeltaType Type = AnimationDeltaType::Max;
  // Platform corner 0..3 (P1 top left, P2 top right, P3 bottom right, P4 bottom left), -1 for none.
  int _corner = -1;
};

// The delta conditions of one type.
struct AnimationDeltas {
  std::vector<AnimationDelta> _deltas;
};

class AnimationReaction {
 public:
  static constexpr std::string_view NameDeath = "Death";

  // Reads a reaction element (its name is the move) with its delta children; the library owns the result and
  // records it in its list of every parsed reaction. Throws ContentError on bad content, including an element
  // without any attribute.
  static AnimationReaction* Read(pugi::xml_node node, AnimationLibrary& library);

  // A bare reaction to play directly: that move from that frame, no conditions.
  AnimationReaction(std::string name, int frame);

  // Every reaction read from the moves file of the current library, in reading order.
  static const std::vector<std::unique_ptr<AnimationReaction>>& Reactions();

  std::string Name;
  int FirstFrame = 0;
  int Priority = 0;
  std::vector<int> Sides;
  AnimationDeltas DeltasH;
  AnimationDeltas DeltasV;
  AnimationDeltas DeltasC;
  bool CornerCling = false;
  bool SafeHorizontal = false;
  bool SafeVertical = false;
  bool Mirror = false;
  bool Reverse = false;
  // NaN: no condition; 1: the detector must be on a platform; 0: it must not.
  float InsideH = std::numeric_limits<float>::quiet_NaN();
  float InsideV = std::numeric_limits<float>::quiet_NaN();
  std::string TriggerName;
  std::vector<std::string> NodesWi;
  bool OnEndTrigger = false;
  std::vector<int> _slopeH;
  std::vector<int> _slopeV;
  int _triggerNameHash = 0;

  // The move of the current library with this name, looked up once; a missing name is logged once.
  AnimationInfo* Info() const;
  // The move exists and its Id is above 0.
  bool IsTrick() const;
  // The move exists and its Type is 5.
  bool IsAnimationArrest() const;
  bool CheckNameHash(int hash) const { return hash == _triggerNameHash; }

 private:
  AnimationReaction() = default;

  mutable AnimationInfo* _info = nullptr;
  mutable bool _infoLookedUp = false;
};

}  // namespace freerun
