#pragma once
// The animation player of one skeleton. A move's recorded key frames are not copied onto the body: the
// player joins them to the present motion with two extrapolated interrupt frames, places them at the pivot
// node (optionally along a ballistic path), swaps left and right limbs when the body's stance mirrors the
// recording, and draws one in-between pose per step along quadratic curves through the midpoints of
// successive key frames. While it plays it checks the events of the current intervals, hands the reactions
// that fire to the owner's reaction filter and starts the chosen move; it also carries the body along with
// the sticky platform it is bound to.
//
// Key frames, buffered poses, the ballistic histories and the reaction collection are pooled, so the steady
// state allocates nothing.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "character/animation/animation_event.h"
#include "character/animation/animation_event_type.h"
#include "character/animation/buffer_frames.h"
#include "character/animation/key_frames.h"
#include "character/animation/player_detector_event.h"
#include "character/animation/reaction_filter.h"
#include "foundation/geometry/point.h"
#include "foundation/geometry/rectangle.h"
#include "foundation/geometry/vector3d.h"

namespace freerun {

class AnimationInfo;
class AnimationInterval;
class AnimationReaction;
class AnimationSound;
class ModelObject;
class ModelStepContext;
class PlayerOwner;
class QuadRunner;
struct Collision;

class ControllerAnimations {
 public:
  // Facing right, nothing playing, no platform binding. All three must outlive the player.
  ControllerAnimations(PlayerOwner& owner, ModelObject& model, ModelStepContext& context);

  // --- State ------------------------------------------------------------------------------------
  // The move playing (or last played); null before the first start and after Clear.
  const AnimationInfo* Animation() const { return _Animation; }
  // Facing: 1 right, -1 left. Changes only by reversed starts and Clear.
  int Sign() const { return _Sign; }
  const std::string& Name() const { return _Name; }
  // A move is running.
  bool IsPlay() const { return _IsPlay; }
  // The player is active (false after Clear until the next start).
  bool IsRender() const { return _isRender; }
  bool IsMirror() const { return _IsMirror; }
  // The file frame the move has reached: the start frame until three segments are drawn, then one more per
  // segment.
  int CurrentFrame() const;
  // The current move's intervals holding CurrentFrame (the shared list of AnimationInfo::Interval, valid
  // until the next lookup by anyone); empty without a move.
  const std::vector<const AnimationInterval*>& Intervals() const;
  bool SafeInterval() const;
  bool LockInterval() const;
  bool IsActionInterval() const;
  // The first current interval's box for the facing side, else the skeleton's square.
  Rectangle BoundingBox() const;
  // The NoPlatformBound of the first current interval that has one, else none.
  std::optional<Point> PlatformBound() const;
  // The owner holds a reaction until it leaves an area or trigger.
  bool IsDelayReaction() const;
  // In-between poses remain in the current segment.
  bool IsBuffer() const { return !_Buffer.IsBufferEmpty(); }
  // The current move's values; -1 without a move.
  float AutoPositionDetectorH() const;
  float AutoPositionDetectorV() const;
  float LandingPositionDetectorH() const;
  float LandingPositionDetectorV() const;
  // Both the current and the previous move have this Type.
  bool IsOldType(int type) const;

  // For tests and diagnostics: the pools and the ballistic histories.
  KeyFrames& Frames() { return _Frames; }
  const Vector3dList& TargetPointOld() const { return _TargetPointOld; }
  const Vector3dList& VelocityOld() const { return _VelocityOld; }
  int AnimationFrame() const { return _AnimationFrame; }
  int PointFrame() const { return _PointFrame; }

  // --- Control ----------------------------------------------------------------------------------
  // Whether `info` can be started from `firstFrame` (below 0: its own FirstFrame) on this body: it has
  // frames, the first frame is among those it plays, and the body and the frames hold its pivot. A refusal is
  // logged once per move as an error naming it.
  bool CanPlay(const AnimationInfo& info, int firstFrame) const;
  // Starts `info` (`reverse` turns the figure round first). A move CanPlay refuses changes nothing: the
  // present move, if any, goes on. True when the move started.
  bool Play(const AnimationInfo* info, bool reverse, int firstFrame);
  void Stop() { _IsPlay = false; }
  // Forgets the moves and the platform binding, faces right, inactive until the next start.
  void Clear();

  // One step: event checks, then the next pose. The owner calls it each step while IsPlay.
  void Render();

  // --- Entry points of the collision code --------------------------------------------------------
  // A detector entered or left a platform.
  void CheckDetectors(const DetectorEvent& e);
  // The figure hit a quad (`c.Platform`, `c.Point`) or a prop; true when a reaction was played.
  bool CheckCollision(const Collision& c, AnimationEventCollision::Type type);
  // The figure entered an area.
  void CheckArea(const QuadRunner& area);
  // The carry-along by the bound sticky platform; the location calls it before the figure's own step.
  void VelocityQuads();

  // Plays a chosen reaction; nothing for null. `data` is for debugging output only.
  void PlayReaction(const AnimationReaction* r, AnimationEventType cause, std::string_view data = {});
  // The owner's reaction filter; null for no reactions or a non-human owner.
  AnimationReaction* Sort(std::span<AnimationReaction* const> reactions, const AnimationDeltaData* delta,
                          const QuadRunner* platform);

 private:
  // Which contact a platform binding comes from (for the Conditionless interval flags).
  enum class Contact { Horizontal, Vertical, Collision };

  void Init(const AnimationInfo& info, bool reverse, int firstFrame);
  void PlaceBallisticPath(const AnimationInfo& info, int pivot);
  void DecideMirror(const AnimationInfo& info, int pivot);
  void SetBufferFrame();
  void DrawFrame();

  void CheckController();
  void CheckFrame();
  void CheckEndFrame();
  void PlaySounds(const std::vector<AnimationSound>& sounds);
  void Collect(const std::vector<AnimationReaction*>& reactions);

  bool IsConditionlessPlatformBound(Contact contact) const;
  void SetVelocityQuads(Contact contact, bool isSort, bool leaving, const QuadRunner* platform);
  int PointCount();

  PlayerOwner& _Model;
  ModelObject& _ModelObject;
  ModelStepContext& _Context;

  const AnimationInfo* _Animation = nullptr;
  const AnimationInfo* _AnimationOld = nullptr;
  KeyFrames _Frames;
  BufferFrames _Buffer;
  int _FirstFrame = 0;
  int _EndFrame = 0;
  int _CurrentNode = -1;
  int _PointFrame = 0;
  int _AnimationFrame = 0;
  int _OldFrame = 0;
  Vector3dList _VelocityOld;
  Vector3dList _TargetPointOld;
  std::string _PivotNode;
  int _Sign = 1;
  std::string _Name;
  bool _IsPlay = false;
  bool _isRender = false;
  bool _IsMirror = false;
  bool _IsNewFrame = false;
  // NodesWi of the reaction that starts the next move (owned by that reaction), or null.
  const std::vector<std::string>* _NodesNewPosition = nullptr;
  // The bound sticky platform's per-step displacement (the platform's own vector), or null.
  const Vector3d* _SpeedTween = nullptr;
  Vector3d _SpeedTweenOld;
  const QuadRunner* _VelocityQuad = nullptr;
  // The reactions collected by a check, reused.
  std::vector<AnimationReaction*> _ForSort;
  // Scratch for the mirrored pivot's name.
  std::string _partnerName;
};

}  // namespace freerun
