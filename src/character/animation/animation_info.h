#pragma once
// One move of the moves file: how it is played, its intervals and its key frames.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "character/animation/animation_interval.h"
#include "character/animation/provider.h"
#include "foundation/geometry/vector3f.h"

namespace freerun {

class AnimationBinaryParser;
class KeyFrames;

class AnimationInfo {
 public:
  // Statistics classes (SubType).
  static constexpr int Jumps = 1;
  static constexpr int Slides = 2;

  // Folder of the frame files, prefixed to FileName by LoadBin.
  static constexpr std::string_view kBinaryFolder = "Animations/Data";

  // Whether a body has a node of the given name.
  using HasNode = std::function<bool(std::string_view)>;

  AnimationInfo() = default;
  virtual ~AnimationInfo() = default;
  AnimationInfo(const AnimationInfo&) = delete;
  AnimationInfo& operator=(const AnimationInfo&) = delete;

  int Id = 0;
  std::string Name;
  bool IsTrick = false;
  bool Mirror = true;
  int Type = 1;
  int SubType = 0;
  // The frame file; after LoadBin the full resource path.
  std::string FileName;
  int FirstFrame = 0;
  // Key frames are reached through slowModeFrames × MidFrames + 1 poses; read values below 1 are stored as 1.
  int MidFrames = 2;
  std::string PivotNode;
  int Priority = 1;
  Vector3f Velocity;
  Vector3f Gravity;
  bool Binding = false;
  float DeltaDetectorV = 0;
  float DeltaDetectorH = 0;
  float AutoPositionDetectorV = -1;
  float AutoPositionDetectorH = -1;
  float LandingPositionDetectorH = -1;
  float LandingPositionDetectorV = -1;
  int PlatformAnticipationFrames = 0;
  std::vector<AnimationInterval> Intervals;
  // The EndFrame attribute as read; see EndFrame().
  int _endFrame = 0;
  bool _isPart = false;
  bool Loop = false;

  // Loads the frames through the cache.
  void LoadBin(AnimationBinaryParser& parser);
  // Loads the frames; the first load makes FileName the full resource path under kBinaryFolder.
  virtual void LoadBinary(AnimationBinaryParser& parser, bool useCache);
  virtual void UnloadBinary();

  // The loaded frames, or nullptr before loading.
  const Provider* Frames() const { return _frames.get(); }

  // The smaller of the EndFrame attribute and the number of loaded frames.
  int EndFrame() const;

  // The intervals holding `pFrame`, in order. The list is shared by every move and rewritten by the next call.
  const std::vector<const AnimationInterval*>& Interval(int pFrame) const;

  // Appends the loaded frames from `pStart` to the last one (`end`, or the last loaded frame when `end` is 0 or
  // less or past the end) to `frames`. `nodesCount` is not used.
  void CloneFrames(int pStart, int end, KeyFrames& frames, int nodesCount) const;

  // Why the move cannot be started at `firstFrame` (below 0: its own FirstFrame) on a body with the nodes
  // `hasNode` accepts: no frames, a first frame outside the frames it would play, or a PivotNode the body
  // lacks. Empty when it can be played.
  std::string UnplayableReason(int firstFrame, const HasNode& hasNode) const;
  // UnplayableReason is empty; otherwise logs it, once per move, as an error naming the move.
  bool IsPlayable(int firstFrame, const HasNode& hasNode) const;

  // Forgets the shared interval list (its entries point into moves); the library calls it when it goes.
  static void ClearTempIntervalList() { TempIntervalList.clear(); }

 private:
  std::shared_ptr<const Provider> _frames;
  bool _pathIsFull = false;
  mutable bool _unplayableReported = false;

  static std::vector<const AnimationInterval*> TempIntervalList;
};

// A composite trick: its own frames plus the part moves it is made of.
class AnimationTrickInfo : public AnimationInfo {
 public:
  // The parts, in the order Parts names them; owned by the library.
  std::vector<AnimationInfo*> _animationParts;

  void LoadBinary(AnimationBinaryParser& parser, bool useCache) override;
  void UnloadBinary() override;
};

}  // namespace freerun
