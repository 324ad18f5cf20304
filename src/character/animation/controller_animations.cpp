/*
 * Plays a figure's recorded moves and lets their events start the next one. Init copies a move's
 * key frames, fits them to the present pose and resets the progress counters; Render then draws
 * one pose per call, building a curve segment from three key frames whenever the buffer runs dry.
 * The key, frame, end, detector, collision and area checks share one route: they gather reactions
 * of the current intervals in _ForSort, let Sort choose one and hand it to PlayReaction.
 * VelocityQuads moves key frames, poses, nodes and the recorded path along with a bound platform.
 */
#include "character/animation/controller_animations.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "character/animation/animation_info.h"
#include "character/animation/animation_interval.h"
#include "character/animation/animation_reaction.h"
#include "character/animation/animation_sound.h"
#include "character/animation/player_owner.h"
#include "character/input/controller_keys.h"
#include "character/model/collision.h"
#include "character/model/model_object.h"
#include "character/model/model_step_context.h"
#include "character/model/node_names.h"
#include "level/runtime/quad_runner.h"

namespace freerun {

namespace {

// Room for the reactions of one step's events; the lists grow past it only for unusual content.
constexpr std::size_t kReactionCapacity = 64;
// Ballistic histories: one entry per key frame of a move.
constexpr int kHistoryCapacity = 64;

// Poses per segment minus one: slowModeFrames x MidFrames (at least 1), in single precision, truncated.
// A segment is never drawn with more poses than this (a minute of steps): a moves file with an absurd
// MidFrames must not overflow the conversion or make the pose buffer enormous.
constexpr float kMaxPosesPerSegment = 3600;

// With slowModeFrames 1.5 and MidFrames 3 the product 4.5 becomes 4, so SetBufferFrame builds five
// poses. Zero, negative and NaN products give 0, which still means one pose per segment.
int PosesPerSegment(float slowModeFrames, int midFrames) {
  const float poses = slowModeFrames * static_cast<float>(std::max(midFrames, 1));
  if (!(poses > 0)) return 0;  // also NaN
  return static_cast<int>(std::min(poses, kMaxPosesPerSegment));
}

}  // namespace

ControllerAnimations::ControllerAnimations(PlayerOwner& owner, ModelObject& model, ModelStepContext& context)
    : _Model(owner), _ModelObject(model), _Context(context) {
  _ForSort.reserve(kReactionCapacity);
  for (int i = 0; i < kHistoryCapacity; ++i) {
    _VelocityOld.Add(Vector3d::Zero());
    _TargetPointOld.Add(Vector3d::Zero());
  }
  _VelocityOld.Clear();
  _TargetPointOld.Clear();
  _partnerName.reserve(32);
}

// --- State ------------------------------------------------------------------------------------------------

int ControllerAnimations::CurrentFrame() const {
  // _AnimationFrame counts finished segments, and two interrupt key frames come before the move's
  // own, so counts 0 to 2 all mean the first frame. With _FirstFrame 10, count 3 gives 11 and
  // count 5 gives 13.
  return _FirstFrame + (_AnimationFrame < 3 ? 0 : _AnimationFrame - 2);
}

const std::vector<const AnimationInterval*>& ControllerAnimations::Intervals() const {
  static const std::vector<const AnimationInterval*> kNone;
  return _Animation ? _Animation->Interval(CurrentFrame()) : kNone;
}

bool ControllerAnimations::SafeInterval() const {
  const auto& intervals = Intervals();
  return std::any_of(intervals.begin(), intervals.end(), [](const AnimationInterval* i) { return i->IsSafe; });
}

bool ControllerAnimations::LockInterval() const {
  const auto& intervals = Intervals();
  return std::any_of(intervals.begin(), intervals.end(), [](const AnimationInterval* i) { return i->IsLock; });
}

bool ControllerAnimations::IsActionInterval() const {
  const auto& intervals = Intervals();
  return std::any_of(intervals.begin(), intervals.end(), [](const AnimationInterval* i) { return i->IsAction; });
}

// A default rectangle means that the interval sets no box. The first interval with a box for the
// current _Sign wins; otherwise the body's own rectangle is used.
Rectangle ControllerAnimations::BoundingBox() const {
  for (const AnimationInterval* interval : Intervals()) {
    const Rectangle& box = _Sign == 1 ? interval->BoundingBoxRight : interval->BoundingBoxLeft;
    if (!(box == Rectangle())) return box;
  }
  return _ModelObject.Rectangle();
}

// The first interval with a point other than the default wins. VelocityQuads reads each axis of
// the result as a switch: a value above 0 holds that axis.
std::optional<Point> ControllerAnimations::PlatformBound() const {
  for (const AnimationInterval* interval : Intervals()) {
    if (!(interval->NoPlatformBound == Point())) return interval->NoPlatformBound;
  }
  return std::nullopt;
}

bool ControllerAnimations::IsDelayReaction() const { return _Model.IsHuman() && _Model.DelayReaction(); }

float ControllerAnimations::AutoPositionDetectorH() const {
  return _Animation ? _Animation->AutoPositionDetectorH : -1;
}
float ControllerAnimations::AutoPositionDetectorV() const {
  return _Animation ? _Animation->AutoPositionDetectorV : -1;
}
float ControllerAnimations::LandingPositionDetectorH() const {
  return _Animation ? _Animation->LandingPositionDetectorH : -1;
}
float ControllerAnimations::LandingPositionDetectorV() const {
  return _Animation ? _Animation->LandingPositionDetectorV : -1;
}

bool ControllerAnimations::IsOldType(int type) const {
  return _Animation && _AnimationOld && _Animation->Type == type && _AnimationOld->Type == type;
}

// --- Starting a move ----------------------------------------------------------------------------------------

bool ControllerAnimations::CanPlay(const AnimationInfo& info, int firstFrame) const {
  // A negative firstFrame selects the move's own first frame, as in Init. A start outside the
  // frames leaves points at 0, and then no pivot name can pass the test below.
  const int start = firstFrame >= 0 ? firstFrame : info.FirstFrame;
  const Provider* frames = info.Frames();
  const int points =
      frames && start >= 0 && start < frames->Length() ? static_cast<int>((*frames)[start].size()) : 0;
  // The pivot must be a node of the body and a point of the frames, so the placement has something to hold.
  // Two captured words keep the check inside std::function's own storage: a start allocates nothing.
  const ModelObject* model = &_ModelObject;
  return info.IsPlayable(firstFrame, [model, points](std::string_view name) {
    const int id = model->GetNodeIdByName(name);
    return id >= 0 && id < points;
  });
}

// A refused start leaves the running move as it is: the check comes before Init, which discards
// the old buffer and key frames at once.
bool ControllerAnimations::Play(const AnimationInfo* info, bool reverse, int firstFrame) {
  if (!info || !CanPlay(*info, firstFrame)) return false;
  Init(*info, reverse, firstFrame);
  return true;
}

// The order of steps matters. Frames are flipped before they are shifted to the pivot, the
// ballistic path and the mirror decision work on the placed frames, and the progress counters are
// reset last because PlaceBallisticPath still reads those of the previous move. The pivot must
// have passed CanPlay, since its id indexes the frames directly.
void ControllerAnimations::Init(const AnimationInfo& info, bool reverse, int firstFrame) {
  _Buffer.Reset();
  _Frames.Reset();
  _Animation = &info;
  _Name = info.Name;
  _FirstFrame = firstFrame >= 0 ? firstFrame : info.FirstFrame;
  if (reverse) _Sign = -_Sign;

  // Key frames 2 onward are the move's frames; 0 and 1 the interrupt frames around the present pose.
  _Frames.InterruptFramesSeted();
  _EndFrame = info.EndFrame();
  info.CloneFrames(_FirstFrame, _EndFrame, _Frames, static_cast<int>(_ModelObject.NodesAll().size()));
  const int points = PointCount();
  const int size = _Frames.Size();
  KeyFrames::Frame& frame0 = *_Frames.GetFrame(0);
  KeyFrames::Frame& frame1 = *_Frames.GetFrame(1);
  {
    // The midpoint of these two frames is p, so the first curve starts at the present position,
    // and half a segment of motion on either side gives it the present speed if the new segment
    // has as many poses as the last. With _PointFrame 3, h is 2: a node at 100 moving 1 per step
    // gets 98 and 102, and the curve leaves 100 at a slope of 4 per segment, 1 for each of its
    // four poses.
    const double h = (_PointFrame + 1) * 0.5;
    const int nodes = std::min(points, static_cast<int>(_ModelObject.NodesAll().size()));
    for (int id = 0; id < nodes; ++id) {
      const ModelNode& node = *_ModelObject.NodesAll()[static_cast<std::size_t>(id)];
      const Vector3d& p = *node.Start;
      const Vector3d v = p - *node.End;
      frame0[static_cast<std::size_t>(id)] = p - v * h;
      frame1[static_cast<std::size_t>(id)] = p + v * h;
    }
  }

  _PivotNode = info.PivotNode;
  const int pivot = _ModelObject.GetNodeIdByName(_PivotNode);
  _CurrentNode = pivot;
  const auto pivotIndex = static_cast<std::size_t>(pivot);

  for (int f = 2; f < size; ++f) {
    KeyFrames::Frame& frame = *_Frames.GetFrame(f);
    // Negating X also moves the points relative to the body, so this has to come before the shift
    // that aligns the pivot.
    if (_Sign == -1) {
      for (Vector3d& p : frame) p.X = -p.X;
    }
  }
  // The move's first key frame puts the pivot where the interrupt frame 1 puts it.
  const Vector3d d = frame1[pivotIndex] - (*_Frames.GetFrame(2))[pivotIndex];
  for (int f = 2; f < size; ++f) {
    for (Vector3d& p : *_Frames.GetFrame(f)) p.Add(d);
  }

  if (info.Binding) PlaceBallisticPath(info, pivot);
  DecideMirror(info, pivot);

  // These nodes skip the transition: with key frames 0 and 1 equal to the move's first, the whole
  // first segment holds them at that position. This follows DecideMirror so that the positions
  // copied are the swapped ones.
  if (_NodesNewPosition) {
    const KeyFrames::Frame& first = *_Frames.GetFrame(2);
    for (const std::string& name : *_NodesNewPosition) {
      const int id = _ModelObject.GetNodeIdByName(name);
      if (id < 0 || id >= points) continue;
      frame0[static_cast<std::size_t>(id)] = first[static_cast<std::size_t>(id)];
      frame1[static_cast<std::size_t>(id)] = first[static_cast<std::size_t>(id)];
    }
    _NodesNewPosition = nullptr;
  }

  if (DetectorLine* v = _ModelObject.DetectorVerticalLine()) v->Delta(info.DeltaDetectorV);
  if (DetectorLine* h = _ModelObject.DetectorHorizontalLine()) h->Delta(info.DeltaDetectorH);

  // When a key starts a move during Render, clearing _IsNewFrame makes Render skip the frame and
  // end checks that were pending for the old move.
  _IsNewFrame = false;
  _IsPlay = true;
  _isRender = true;
  _AnimationOld = &info;
  _AnimationFrame = 0;
  _OldFrame = 0;
}

// Shifts each key frame of the move as a whole so that its pivot follows velocity and gravity, and
// records point and velocity per frame for a later chained move. From Y 100 with velocity -10 and
// gravity 2, the pivot reaches 90, 82 and 76 in frames 2, 3 and 4.
void ControllerAnimations::PlaceBallisticPath(const AnimationInfo& info, int pivot) {
  const auto pivotIndex = static_cast<std::size_t>(pivot);
  // Two Type 2 moves in a row continue one path from where the previous one had got to. A previous move
  // that had not recorded that far (its path is shorter than its progress) hands over nothing: the move
  // starts from its own velocity instead of reading a stale entry.
  const int k = std::max(0, _AnimationFrame - 1);
  // Entry k belongs to key frame k + 2. After five finished segments k is 4, which is key frame 6,
  // the last one the fifth segment used.
  const bool chained = _AnimationOld && _AnimationOld->Type == 2 && info.Type == 2 && k < _TargetPointOld.size() &&
                       k < _VelocityOld.size();
  Vector3d point;
  Vector3d velocity;
  if (chained) {
    point = _TargetPointOld[k];
    velocity = _VelocityOld[k];
  } else {
    point = (*_Frames.GetFrame(2))[pivotIndex];
    velocity = Vector3d(info.Velocity);
    velocity.X *= _Sign;
  }
  const Vector3d gravity(info.Gravity);
  // The lists can be emptied only now, after a chained start has copied its point and velocity
  // from them.
  _TargetPointOld.Clear();
  _VelocityOld.Clear();
  for (int f = 2; f < _Frames.Size(); ++f) {
    KeyFrames::Frame& frame = *_Frames.GetFrame(f);
    point.Add(velocity);
    const Vector3d shift = point - frame[pivotIndex];
    for (Vector3d& p : frame) p.Add(shift);
    // Gravity is added before recording, so each entry holds the velocity of the step after its
    // point, which is what a chained start adds first.
    velocity.Add(gravity);
    _TargetPointOld.Add(point);
    _VelocityOld.Add(velocity);
  }
}

// Swaps left and right nodes when the heels in the move's first frame are in the opposite X order
// from the present ones. With heels a and b at X 10 and 4 now but at 3 and 7 in the frame, the
// swap is made. A move without Mirror keeps the value _IsMirror already has, and nothing is
// swapped if either heel is absent from the body or the frames.
void ControllerAnimations::DecideMirror(const AnimationInfo& info, int pivot) {
  const int points = PointCount();
  const int a = _ModelObject.GetNodeIdByName(_Sign == -1 ? NodeName::Heel::Left : NodeName::Heel::Right);
  const int b = _ModelObject.GetNodeIdByName(_Sign == -1 ? NodeName::Heel::Right : NodeName::Heel::Left);
  if (a < 0 || b < 0 || a >= points || b >= points) return;
  if (info.Mirror) {
    const KeyFrames::Frame& first = *_Frames.GetFrame(2);
    const bool recorded = first[static_cast<std::size_t>(a)].X >= first[static_cast<std::size_t>(b)].X;
    const bool present = _ModelObject.GetNode(a)->Start->X >= _ModelObject.GetNode(b)->Start->X;
    _IsMirror = recorded != present;
  }
  if (!_IsMirror) return;

  // The pivot's partner: a last character "1" becomes "2" and the reverse.
  _partnerName = _PivotNode;
  if (!_partnerName.empty() && (_partnerName.back() == '1' || _partnerName.back() == '2')) {
    _partnerName.back() = _partnerName.back() == '1' ? '2' : '1';
  }
  // Where the pivot and its partner are a listed pair, the swap below puts the pivot's recorded
  // point under the partner's id, so _CurrentNode has to follow it. Without a known partner the
  // pivot stays.
  const int partner = _ModelObject.GetNodeIdByName(_partnerName);
  _CurrentNode = partner >= 0 ? partner : pivot;

  // Frames 0 and 1 are left out because they were built from the body's own nodes and already have
  // the right sides.
  for (int f = 2; f < _Frames.Size(); ++f) {
    KeyFrames::Frame& frame = *_Frames.GetFrame(f);
    for (const std::array<int, 2>& pair : _ModelObject.BothNodeList()) {
      if (pair[0] >= points || pair[1] >= points) continue;
      std::swap(frame[static_cast<std::size_t>(pair[0])], frame[static_cast<std::size_t>(pair[1])]);
    }
  }
}

int ControllerAnimations::PointCount() {
  // Every pooled key frame holds the point count of the move's frame file.
  const KeyFrames::Frame* frame = _Frames.GetActiveFrame(0);
  return frame ? static_cast<int>(frame->size()) : 0;
}

// Key frames, buffer and recorded path stay as they are: with the flags false Render returns at
// once, and with _AnimationOld null a following ballistic move starts from its own velocity.
void ControllerAnimations::Clear() {
  _Animation = nullptr;
  _AnimationOld = nullptr;
  _Name.clear();
  _Sign = 1;
  _isRender = false;
  _SpeedTween = nullptr;
  _VelocityQuad = nullptr;
  _SpeedTweenOld = Vector3d::Zero();
  _IsPlay = false;
  _NodesNewPosition = nullptr;
}

// --- One step -----------------------------------------------------------------------------------------------

void ControllerAnimations::Render() {
  // Events come before drawing, so a move they start empties the buffer and shows its first pose
  // in this same step. Frame and end events wait for _IsNewFrame, which DrawFrame sets at the end
  // of an earlier step.
  if (!_IsPlay || !_isRender) return;
  CheckController();
  if (_IsNewFrame) {
    CheckFrame();
    CheckEndFrame();
    _IsNewFrame = false;
  }
  // A reaction may have turned the body into a rag doll; nothing more to pose then.
  if (!_IsPlay || !_isRender) return;
  if (_Buffer.IsBufferEmpty()) {
    // A segment needs three key frames, so having two or fewer left ends the move. Five key frames
    // in total give three segments.
    if (_Frames.SizeMinusActiveFrame() <= 2) {
      _IsPlay = false;
      return;
    }
    SetBufferFrame();
  }
  DrawFrame();
}

// Each segment is a quadratic curve from the middle of a and b to the middle of b and c, bent
// towards b. Neighbouring segments therefore share their joining point and their direction there,
// and the path generally runs near the inner key frames, not through them.
void ControllerAnimations::SetBufferFrame() {
  const int poses = PosesPerSegment(_Context.SlowModeFrames(), _Animation ? _Animation->MidFrames : 1);
  _PointFrame = poses;
  const int points = PointCount();
  _Buffer.InitBuffer(poses + 1);
  _Buffer.ResizeIfNeed(points);
  const KeyFrames::Frame& a = *_Frames.GetActiveFrame(0);
  const KeyFrames::Frame& b = *_Frames.GetActiveFrame(1);
  const KeyFrames::Frame& c = *_Frames.GetActiveFrame(2);
  for (int p = 0; p <= poses; ++p) {
    // t starts above 0 because that point is where the previous segment ended, and it finishes at
    // 1. For poses 3 it is 0.25, 0.5, 0.75 and 1; with a at 0 and both b and c at 4, the poses are
    // 2.875, 3.5, 3.875 and 4.
    const double t = static_cast<float>(p + 1) / static_cast<float>(poses + 1);
    const double wa = (1 - t) * (1 - t);
    const double wb = 2 * t * (1 - t);
    const double wc = t * t;
    KeyFrames::Frame& pose = *_Buffer.GetActiveFrame(p);
    for (int i = 0; i < points; ++i) {
      const auto n = static_cast<std::size_t>(i);
      const Vector3d m1 = Vector3d::Middle(a[n], b[n]);
      const Vector3d m2 = Vector3d::Middle(b[n], c[n]);
      pose[n] = m1 * wa + b[n] * wb + m2 * wc;
    }
  }
  // Moves on by one key frame, so b and c become the next segment's a and b.
  _Frames.NextActiveFrame();
}

void ControllerAnimations::DrawFrame() {
  const KeyFrames::Frame& pose = *_Buffer.GetActiveFrame(0);
  _Buffer.NextActiveFrame();
  const std::vector<ModelNode*>& nodes = _ModelObject.NodesAll();
  const std::size_t count = std::min(pose.size(), nodes.size());
  for (std::size_t i = 0; i < count; ++i) {
    // End takes the old position before Start gets the new one; Init reads Start minus End as the
    // node's motion per step.
    nodes[i]->EndAssignStart();
    nodes[i]->PositionStart(pose[i]);
  }
  if (!_Buffer.IsBufferEmpty()) return;
  // Reached when the last pose of a segment has been drawn. The comparison keeps a frame from
  // being reported twice: with _FirstFrame 10, counts 1 and 2 both give 10, and the second raises
  // nothing.
  ++_AnimationFrame;
  const int current = CurrentFrame();
  if (current != _OldFrame) {
    _OldFrame = current;
    _IsNewFrame = true;
  }
}

// --- Event checks -------------------------------------------------------------------------------------------

void ControllerAnimations::Collect(const std::vector<AnimationReaction*>& reactions) {
  _ForSort.insert(_ForSort.end(), reactions.begin(), reactions.end());
}

// Reactions of every matching key event in the current intervals are gathered before one is
// chosen, so overlapping intervals compete in a single Sort and their order does not decide who
// gets the key.
void ControllerAnimations::CheckController() {
  if (!_isRender || IsDelayReaction() || !_Model.IsHuman()) return;
  ControllerKeys* keys = _Model.Keys();
  if (!keys || !keys->KeyVariables()) return;
  const Key key = keys->KeyVariables()->Key();
  _ForSort.clear();
  for (const AnimationInterval* interval : Intervals()) {
    for (const AnimationEventKey& event : interval->KeyEvents) {
      if (event.IsKey(key, _Sign)) Collect(event.Reaction());
    }
  }
  if (_ForSort.empty()) return;
  PlayReaction(Sort(_ForSort, nullptr, nullptr), AnimationEventType::Controller, "key");
}

// Sounds play when their event's frame is reached, whether or not Sort then picks a reaction. A
// pending delayed reaction holds back both.
void ControllerAnimations::CheckFrame() {
  if (IsDelayReaction()) return;
  _ForSort.clear();
  bool matched = false;
  const int frame = CurrentFrame();
  for (const AnimationInterval* interval : Intervals()) {
    for (const AnimationEventFrame& event : interval->FrameEvents) {
      if (event.Frame != frame) continue;
      matched = true;
      Collect(event.Reaction());
      PlaySounds(event.Sound());
    }
  }
  if (!matched) return;
  PlayReaction(Sort(_ForSort, nullptr, nullptr), AnimationEventType::OnFrame, "frame");
}

// There is no test for a delayed reaction here, so end events still count while one is pending.
// _isRender is tested again because CheckFrame, which runs just before, may have ended the
// animation. An interval with EndFrame 20 is passed over at frame 19 and offers its events at 20.
void ControllerAnimations::CheckEndFrame() {
  if (!_isRender) return;
  _ForSort.clear();
  const int frame = CurrentFrame();
  for (const AnimationInterval* interval : Intervals()) {
    if (interval->EndFrame > frame) continue;
    for (const AnimationEventEnd& event : interval->EndEvents) Collect(event.Reaction());
  }
  if (_ForSort.empty()) return;
  PlayReaction(Sort(_ForSort, nullptr, nullptr), AnimationEventType::OnEnd, "end");
}

void ControllerAnimations::PlaySounds(const std::vector<AnimationSound>& sounds) {
  if (sounds.empty()) return;
  const ModelNode* com = _ModelObject.CenterOfMassNode();
  const Vector3d camera = _Context.CameraPosition();
  const float zoom = _Context.CameraZoom();
  const float dx = com ? static_cast<float>(com->Start->X - camera.X) : 0.0f;
  const float dy = com ? static_cast<float>(com->Start->Y - camera.Y) : 0.0f;
  // The axis with the larger distance decides. Zoom times distance gives full volume up to 380,
  // 0.5 at 760 and silence from 1140. Without a centre of mass node both distances are 0 and the
  // volume is full.
  float volume = std::min(1.5f - zoom * std::fabs(dx) / 760.0f, 1.5f - zoom * std::fabs(dy) / 760.0f);
  volume = std::max(0.0f, std::min(1.0f, volume));
  // A bot is heard louder when far and softer when near.
  if (_Model.IsBot()) volume = volume < 0.5f ? volume * 1.5f : volume / 1.1f;
  for (const AnimationSound& sound : sounds) {
    if (!sound.Names().empty()) sound.Play(volume, _Context.GetRandom(), _Context.Sounds());
  }
}

void ControllerAnimations::CheckDetectors(const DetectorEvent& e) {
  if (!_isRender || IsDelayReaction() || !e.Detector) return;
  _ForSort.clear();
  for (const AnimationInterval* interval : Intervals()) {
    const auto& events = e.IsHorizontal() ? interval->DetectorHEvents : interval->DetectorVEvents;
    for (const AnimationEventDetector& event : events) {
      // An event of type None accepts whatever type the detector reports.
      if (event.Type != DetectorEventType::None && event.Type != e.Type) continue;
      for (AnimationReaction* r : event.Reaction()) {
        if (IsSide(*r, e.Side, _Sign)) _ForSort.push_back(r);
      }
    }
  }
  const QuadRunner* platform = e.Platform();
  const Contact contact = e.IsHorizontal() ? Contact::Horizontal : Contact::Vertical;
  const bool leaving = e.Type == DetectorEventType::Off;
  const AnimationReaction* r = Sort(_ForSort, nullptr, platform);
  _ForSort.clear();
  // Without a reaction the platform can still bind, provided a current interval has the
  // conditionless flag for this contact.
  if (!r) {
    SetVelocityQuads(contact, false, leaving, platform);
    return;
  }
  // The detectors run four steps ahead of the body; the landing shift takes that back.
  const Vector3d v = _ModelObject.Velocity() + _Model.VelocityQuadCurrent();
  Vector3d shift;
  // A negative landing value means unset and adds no shift on its axis. With a vertical value of
  // 10 and v.Y 3 the shift is 10 - 12 = -2.
  if (LandingPositionDetectorH() >= 0 && e.IsHorizontal()) shift.X = LandingPositionDetectorH() * _Sign - 4 * v.X;
  if (LandingPositionDetectorV() >= 0 && e.IsVertical()) shift.Y = LandingPositionDetectorV() - 4 * v.Y;
  e.DeltaPosition(shift);
  SetVelocityQuads(contact, true, leaving, platform);
  PlayReaction(r, leaving ? AnimationEventType::DetectorOff : AnimationEventType::DetectorOn, "detector");
}

// Events without a type list accept every collision type. Delta data and platform are passed on
// for Quad alone. The result tells whether a reaction was chosen, not whether its move started,
// since PlayReaction may put it off.
bool ControllerAnimations::CheckCollision(const Collision& c, AnimationEventCollision::Type type) {
  _ForSort.clear();
  for (const AnimationInterval* interval : Intervals()) {
    for (const AnimationEventCollision& event : interval->CollisionEvents) {
      if (event.Reaction().empty()) continue;
      if (!event.Types.empty() && std::find(event.Types.begin(), event.Types.end(), type) == event.Types.end()) {
        continue;
      }
      Collect(event.Reaction());
    }
  }
  const bool quad = type == AnimationEventCollision::Type::Quad;
  AnimationDeltaData data;
  if (quad) data = AnimationDeltaData{c.Platform, c.Point, _Sign};
  const AnimationReaction* r = Sort(_ForSort, quad ? &data : nullptr, quad ? c.Platform : nullptr);
  _ForSort.clear();
  if (quad) SetVelocityQuads(Contact::Collision, r != nullptr, false, c.Platform);
  PlayReaction(r, AnimationEventType::OnCollision, "collision");
  return r != nullptr;
}

void ControllerAnimations::CheckArea(const QuadRunner& /*area*/) {
  if (!_isRender) return;
  // Every area event of the current intervals offers its reactions; the filter keeps those whose trigger
  // name belongs to an area the figure is in.
  _ForSort.clear();
  for (const AnimationInterval* interval : Intervals()) {
    for (const AnimationEventArea& event : interval->AreaEvents) Collect(event.Reaction());
  }
  const AnimationReaction* r = Sort(_ForSort, nullptr, nullptr);
  _ForSort.clear();
  PlayReaction(r, AnimationEventType::OnArea, "area");
}

// Gives null for an empty list and for a figure that is not human, so the event checks start no
// reaction for such a figure.
AnimationReaction* ControllerAnimations::Sort(std::span<AnimationReaction* const> reactions,
                                              const AnimationDeltaData* delta, const QuadRunner* platform) {
  if (reactions.empty() || !_Model.IsHuman()) return nullptr;
  return _Model.SortAnimation(reactions, delta, platform);
}

// --- Playing a reaction -------------------------------------------------------------------------------------

void ControllerAnimations::PlayReaction(const AnimationReaction* r, AnimationEventType cause,
                                        std::string_view /*data*/) {
  // Null is the normal outcome of a check that found nothing, so callers pass the result of Sort
  // on untested.
  if (!r) return;
  _Model.SetVelocityQuads(Vector3d::Zero());
  if (r->Name == AnimationReaction::NameDeath) {
    _Model.StartPhysics();
    _Model.Death(0);
    return;
  }
  // Both reports come before the OnEndTrigger exit, so a reaction that is put off is reported when
  // it is chosen.
  if (r->IsTrick()) _Model.TrickGetByModel();
  if (r->IsAnimationArrest()) _Model.Arrest();
  // Putting a reaction off leaves the running move, its nodes and the detector flags untouched.
  // While it is pending, the key, frame and detector checks return early.
  if (r->OnEndTrigger) {
    if (_Model.IsHuman()) _Model.SetDelayReaction(r);
    return;
  }
  DetectorLine* vertical = _ModelObject.DetectorVerticalLine();
  if (r->CornerCling && vertical && vertical->Platform()) {
    const Vector3d& corner = vertical->Platform()->Corner(_Sign);
    Vector3d& node = *vertical->Node->Start;
    node.Set(corner.X, corner.Y, node.Z + corner.Z);
    // With End equal to the new Start, Init reads no velocity for this node and does not take the
    // jump to the corner for motion.
    vertical->Node->EndAssignStart();
  }
  // Init reads the nodes through this pointer, so it has to be set before PlayAnimation, and the
  // reaction must stay alive during that call.
  _NodesNewPosition = &r->NodesWi;
  if (DetectorLine* horizontal = _ModelObject.DetectorHorizontalLine()) horizontal->Safe = r->SafeHorizontal;
  if (vertical) vertical->Safe = r->SafeVertical;
  if (!_Model.IsHuman()) return;
  if (cause == AnimationEventType::Controller) {
    if (ControllerKeys* keys = _Model.Keys()) keys->ClearAnimation();
  }
  _Model.PlayAnimation(*r);
  // A start consumes the nodes; a refused one must not leave them for a later, unrelated start.
  _NodesNewPosition = nullptr;
}

// --- Platforms ----------------------------------------------------------------------------------------------

bool ControllerAnimations::IsConditionlessPlatformBound(Contact contact) const {
  const auto& intervals = Intervals();
  return std::any_of(intervals.begin(), intervals.end(), [contact](const AnimationInterval* i) {
    switch (contact) {
      case Contact::Horizontal: return i->ConditionlessBoundH;
      case Contact::Vertical: return i->ConditionlessBoundV;
      case Contact::Collision: return i->ConditionlessBoundC;
    }
    return false;
  });
}

// A contact binds the platform when it led to a reaction or when a current interval allows it
// without one. Leaving does not unbind: _SpeedTween stays until Clear or until another sticky
// platform replaces it. It points into the platform, which must therefore stay alive while bound.
void ControllerAnimations::SetVelocityQuads(Contact contact, bool isSort, bool leaving, const QuadRunner* platform) {
  if (!isSort && !IsConditionlessPlatformBound(contact)) return;
  if (leaving || !platform) return;
  _VelocityQuad = platform;
  // A platform that does not carry leaves an earlier binding in place.
  if (platform->Sticky) _SpeedTween = &platform->TweenPosition;
}

// Carries the figure by the value behind _SpeedTween, used as the displacement for this call.
// Everything that holds a position has to shift together, or the next pose would jump back off the
// platform.
void ControllerAnimations::VelocityQuads() {
  if (!_SpeedTween) return;
  Vector3d d(_SpeedTween->X, _SpeedTween->Y, 0);
  // _SpeedTweenOld is updated only while no bound applies. If the last free value was (4, 0) and
  // the platform now gives (0, 2), a bound that marks X alone results in (4, 2).
  if (const std::optional<Point> bound = PlatformBound()) {
    // An axis marked in the interval keeps the motion the figure had when it left the platform.
    if (bound->X > 0) d.X = _SpeedTweenOld.X;
    if (bound->Y > 0) d.Y = _SpeedTweenOld.Y;
  } else {
    _SpeedTweenOld = d;
  }
  if (d.X == 0 && d.Y == 0) return;
  // _VelocityOld is left alone because it holds velocities, which a change of position does not
  // affect.
  for (int i = 0; i < _TargetPointOld.size(); ++i) _TargetPointOld[i].Add(d);
  for (int f = 0; f < _Frames.Size(); ++f) {
    for (Vector3d& p : *_Frames.GetFrame(f)) p.Add(d);
  }
  _Buffer.VelocityBuffer(d);
  // End moves with Start, so the platform's motion stays out of Start minus End; the figure
  // receives it separately below.
  for (ModelNode* node : _ModelObject.NodesAll()) {
    node->Start->Add(d);
    node->End->Add(d);
  }
  _Model.SetVelocityQuads(d);
}

}  // namespace freerun
