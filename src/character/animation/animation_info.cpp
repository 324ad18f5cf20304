/*
 * Loads a move's frames and answers questions about which of them can be played. LoadBinary must
 * run before the frame queries mean anything; until then EndFrame is 0, CloneFrames adds nothing
 * and UnplayableReason reports no frames. A trick passes loading and unloading on to its parts.
 */
#include "character/animation/animation_info.h"

#include <algorithm>

#include "character/animation/animation_binary_parser.h"
#include "character/animation/key_frames.h"
#include "engine/log.h"

namespace freerun {

std::vector<const AnimationInterval*> AnimationInfo::TempIntervalList;

void AnimationInfo::LoadBin(AnimationBinaryParser& parser) { LoadBinary(parser, true); }

void AnimationInfo::LoadBinary(AnimationBinaryParser& parser, bool useCache) {
  // The folder is prefixed once, so loading again after UnloadBinary does not double it: "a.bin"
  // becomes "Animations/Data/a.bin" and stays so.
  if (!_pathIsFull) {
    if (FileName.empty()) {
      engine::Log::Error("Move \"" + Name + "\" names no frame file (FileName) and has no frames");
      _frames = std::make_shared<const Provider>(0);
      return;
    }
    FileName = std::string(kBinaryFolder) + "/" + FileName;
    _pathIsFull = true;
  }
  _frames = parser.ParseFile(FileName, useCache);
}

void AnimationInfo::UnloadBinary() { _frames.reset(); }

int AnimationInfo::EndFrame() const {
  const int loaded = _frames ? _frames->Length() : 0;
  return std::min(_endFrame, loaded);
}

const std::vector<const AnimationInterval*>& AnimationInfo::Interval(int pFrame) const {
  TempIntervalList.clear();
  for (const AnimationInterval& interval : Intervals) {
    // Both ends are inclusive, so an interval from 3 to 7 holds frames 3 and 7, and overlapping
    // intervals are all listed.
    if (interval.BeginFrame <= pFrame && pFrame <= interval.EndFrame) TempIntervalList.push_back(&interval);
  }
  return TempIntervalList;
}

void AnimationInfo::CloneFrames(int pStart, int end, KeyFrames& frames, int /*nodesCount*/) const {
  if (!_frames) return;
  const int lastLoaded = _frames->Length() - 1;
  // An inclusive index: with 30 loaded frames, an end of 0 or 40 gives 29 and an end of 12 gives
  // 12.
  const int last = (end <= 0 || end > lastLoaded) ? lastLoaded : end;
  frames.SetFrames(pStart, last, *_frames);
}

std::string AnimationInfo::UnplayableReason(int firstFrame, const HasNode& hasNode) const {
  if (!_frames || _frames->Length() == 0) return "it has no frames (file \"" + FileName + "\")";
  const int start = firstFrame >= 0 ? firstFrame : FirstFrame;
  const int lastLoaded = _frames->Length() - 1;
  const int end = EndFrame();
  // Must follow the same rule as CloneFrames. EndFrame can equal the frame count, so 30 with 30
  // loaded frames becomes 29 here.
  const int last = (end <= 0 || end > lastLoaded) ? lastLoaded : end;
  if (start < 0 || start > last) {
    return "first frame " + std::to_string(start) + " is outside frames 0 to " + std::to_string(last);
  }
  if (!hasNode(PivotNode)) return "the body has no pivot node \"" + PivotNode + "\"";
  return {};
}

bool AnimationInfo::IsPlayable(int firstFrame, const HasNode& hasNode) const {
  const std::string reason = UnplayableReason(firstFrame, hasNode);
  if (reason.empty()) return true;
  // Limits the log, not the check: the reason is worked out afresh on each call, so a move can
  // become playable later.
  if (!_unplayableReported) {
    _unplayableReported = true;
    engine::Log::Error("Move \"" + Name + "\" cannot be played: " + reason);
  }
  return false;
}

void AnimationTrickInfo::LoadBinary(AnimationBinaryParser& parser, bool useCache) {
  AnimationInfo::LoadBinary(parser, useCache);
  for (AnimationInfo* part : _animationParts) part->LoadBinary(parser, useCache);
}

void AnimationTrickInfo::UnloadBinary() {
  // Drops this move's share of the frames; a parser that cached them still holds its own.
  AnimationInfo::UnloadBinary();
  for (AnimationInfo* part : _animationParts) part->UnloadBinary();
}

}  // namespace freerun
