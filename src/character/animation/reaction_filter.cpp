/*
 * Narrows the offered reactions in one reused list, dropping those that fail on platform contact,
 * area, slope or measured distances and speeds, then keeps the top priority and draws one.
 * FigureQuery prepares most of the inputs from the body's detectors and velocity; the caller adds
 * the areas, trick permission and collision data. Sides are matched separately by IsSide, which
 * GetReaction doesn't call. NaN serves both as an open condition and as a value that can't be
 * measured.
 */
#include "character/animation/reaction_filter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "character/model/model_object.h"
#include "foundation/util/random.h"
#include "level/runtime/quad_runner.h"

namespace freerun {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// NaN: no condition; 1: the detector must stand on a platform; 0: it must not; anything else never passes.
bool Inside(float condition, bool onPlatform) {
  if (std::isnan(condition)) return true;
  if (condition == 1) return onPlatform;
  if (condition == 0) return !onPlatform;
  return false;
}

bool SlopeAccepted(const std::vector<int>& slopes, const AnimationDeltaData* data, int sign) {
  // Without a platform the slope condition passes, whereas IsCheck rejects conditions that have no
  // data.
  if (!data || !data->Platform || slopes.empty()) return true;
  const int type = data->Platform->Type;
  return std::any_of(slopes.begin(), slopes.end(), [&](int slope) {
    // Swaps 1 and 2 (3 - 1 = 2, 3 - 2 = 1) on a copy, leaving the reaction's own list unchanged.
    if (sign == -1 && (slope == 1 || slope == 2)) slope = 3 - slope;
    return slope == type;
  });
}

}  // namespace

Vector3d AnimationDeltaData::GetVector(int corner) const {
  const Vector3d* point = Platform ? Platform->GetCornerByIndex(corner) : nullptr;
  // NaN fails each comparison, so a missing corner can't meet a bounded condition.
  if (!point) return {kNaN, kNaN, kNaN};
  return Position - *point;
}

double AnimationDeltaData::GetDeltaValue(AnimationDeltaName name, int corner, int sign,
                                         const Vector3d& velocity) const {
  switch (name) {
    case AnimationDeltaName::Width: return Platform ? Platform->WidthQuad : kNaN;
    case AnimationDeltaName::Height:
      if (!Platform) return kNaN;
      return sign == 1 ? Platform->HeightQuad_L : Platform->HeightQuad_R;
    // Measured along the facing: a point 30 to the left of the corner gives -30 facing right and
    // 30 facing left.
    case AnimationDeltaName::DeltaX: return GetVector(corner).X * (sign == -1 ? -1 : 1);
    case AnimationDeltaName::DeltaY: return GetVector(corner).Y;
    case AnimationDeltaName::VelocityX: return static_cast<float>(velocity.X);
    case AnimationDeltaName::VelocityY: return static_cast<float>(velocity.Y);
    case AnimationDeltaName::Max: return 0;
  }
  return 0;
}

namespace reaction_delta {

// Both bounds are inclusive and each may be open: with Min NaN and Max 4, the values -100 and 4
// pass and 5 fails. A NaN value passes only when both bounds are open.
bool IsInterval(const AnimationDelta& delta, double value) {
  const double min = delta.Value.X;
  const double max = delta.Value.Y;
  return (std::isnan(min) || value >= min) && (std::isnan(max) || value <= max);
}

int GetCorner(int corner, int sign) {
  if (sign != -1) return corner;
  switch (corner) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 3;
    case 3: return 2;
    default: return corner;
  }
}

bool IsCheck(const AnimationDeltas& deltas, const AnimationDeltaData* data, int sign, const Vector3d& velocity) {
  if (deltas._deltas.empty()) return true;
  if (!data) return false;
  return std::all_of(deltas._deltas.begin(), deltas._deltas.end(), [&](const AnimationDelta& delta) {
    // Mirrored here once; GetDeltaValue uses the corner as given, so mirroring there too would
    // undo it.
    const int corner = GetCorner(delta._corner, sign);
    return IsInterval(delta, data->GetDeltaValue(delta.Name, corner, sign, velocity));
  });
}

}  // namespace reaction_delta

bool IsSide(const AnimationReaction& reaction, int side, int sign) {
  if (side == -1 || reaction.Sides.empty()) return true;
  return std::any_of(reaction.Sides.begin(), reaction.Sides.end(), [&](int listed) {
    // 4 - 1 = 3 and 4 - 3 = 1, so left and right swap while top and bottom stay.
    if (sign == -1 && (listed == 1 || listed == 3)) listed = 4 - listed;
    return listed == side;
  });
}

bool ReactionArea::Offers(bool figureMayDoTricks) const {
  switch (AreaKind) {
    case Kind::Trick: return TrickBought && figureMayDoTricks;
    case Kind::Catch: return CatchArmed;
    case Kind::Plain: break;
  }
  return true;
}

bool IsTriggerType(const AnimationReaction& reaction, const ReactionArea& area, bool figureMayDoTricks) {
  return area.Offers(figureMayDoTricks) && area.NameHash == reaction._triggerNameHash;
}

AnimationReaction* ReactionFilter::GetReaction(std::span<AnimationReaction* const> reactions,
                                               const ReactionQuery& query, Random& random) {
  std::vector<AnimationReaction*>& list = survivors_;
  // Clearing keeps the capacity for the next call. The result points to the caller's reaction, not
  // into this list, so it stays usable after the list is reused.
  list.clear();
  for (AnimationReaction* r : reactions) {
    if (r) list.push_back(r);
  }
  const int sign = query.Sign;
  // Each filter keeps the survivors in their order.
  std::erase_if(list, [&](const AnimationReaction* r) {
    return !Inside(r->InsideH, query.DeltaH != nullptr) || !Inside(r->InsideV, query.DeltaV != nullptr);
  });
  std::erase_if(list, [&](const AnimationReaction* r) {
    if (r->TriggerName.empty()) return false;
    // One offering area with the right name is enough; with no areas, a reaction that names a
    // trigger is dropped.
    return std::none_of(query.Areas.begin(), query.Areas.end(), [&](const ReactionArea& area) {
      return IsTriggerType(*r, area, query.FigureMayDoTricks);
    });
  });
  std::erase_if(list, [&](const AnimationReaction* r) {
    return !SlopeAccepted(r->_slopeH, query.DeltaH, sign) || !SlopeAccepted(r->_slopeV, query.DeltaV, sign);
  });
  std::erase_if(list, [&](const AnimationReaction* r) {
    return !reaction_delta::IsCheck(r->DeltasH, query.DeltaH, sign, query.Velocity) ||
           !reaction_delta::IsCheck(r->DeltasV, query.DeltaV, sign, query.Velocity) ||
           !reaction_delta::IsCheck(r->DeltasC, query.DeltaC, sign, query.Velocity);
  });
  // The highest priority starts from 0, so survivors that all rank below 0 leave nothing.
  int highest = 0;
  // Priority must come after the condition filters, or a high-ranking reaction whose conditions
  // fail would push out a lower one that fits. Survivors ranked 0, 3 and 3 leave the two 3s.
  for (const AnimationReaction* r : list) highest = std::max(highest, r->Priority);
  std::erase_if(list, [&](const AnimationReaction* r) { return r->Priority != highest; });

  if (list.empty()) return nullptr;
  // Drawn from 0 to n - 2: the last of two or more survivors is never taken.
  const int n = static_cast<int>(list.size());
  return list[static_cast<std::size_t>(random.NextInt(0, n - 1))];
}

// The query keeps pointers to `deltaH` and `deltaV`, so the caller must keep both alive until the
// filter has run.
ReactionQuery ReactionFilter::FigureQuery(const ModelObject& model, int sign, const Vector3d& velocityQuadCurrent,
                                          const QuadRunner* platform, AnimationDeltaData& deltaH,
                                          AnimationDeltaData& deltaV) {
  ReactionQuery query;
  query.Sign = sign;
  auto fill = [sign](const DetectorLine* detector, AnimationDeltaData& data) -> const AnimationDeltaData* {
    // A detector off any platform yields null, which the inside conditions read as not standing on
    // one.
    if (!detector || !detector->Platform()) return nullptr;
    data.Platform = detector->Platform();
    data.Position = *detector->Node->Start;
    data.Sign = sign;
    return &data;
  };
  query.DeltaH = fill(model.DetectorHorizontalLine(), deltaH);
  query.DeltaV = fill(model.DetectorVerticalLine(), deltaV);
  Vector3d velocity = model.Velocity() + velocityQuadCurrent;
  if (platform) velocity = velocity - platform->TweenPosition;
  // Turned last, after the platform's movement is subtracted in world direction: body 5, carry 2
  // and platform 2 give 5, or -5 for a figure facing left.
  velocity.X *= sign;
  query.Velocity = velocity;
  return query;
}

}  // namespace freerun
