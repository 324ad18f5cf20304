#pragma once
// The frame player of a character effect: an engine component that steps through the frames of a sprite
// atlas on each fixed tick at a rate in frames per second, endlessly or for a number of loops. It keeps the
// atlas name and the frame shown; the renderer draws from them.

#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"

namespace freerun {

class EffectSprite : public engine::Component {
 public:
  // Takes the atlas and its frame count and shows frame 0. An atlas without frames logs
  // "Error create animation" and the sprite stays empty: it never plays.
  void Init(std::string_view atlas, int totalFrames);

  const std::string& Atlas() const { return atlas_; }
  int TotalFrames() const { return totalFrames_; }
  // The frame the renderer shows.
  int ShownFrame() const { return shownFrame_; }
  // Loops played since the last rewind.
  int IterationsCounter() const { return iterationsCounter_; }

  // Frames per second; 10 at creation.
  float FPS = 10;
  // Loops to play before stopping; -1 plays endlessly.
  int Iterations = -1;
  // Raised when the limited number of loops has been played.
  std::function<void()> OnIterationsEnd;

  bool IsWork() const { return isWork_; }
  // Starting or stopping also rewinds to frame 0.
  void SetIsWork(bool work);
  // Rewinds to frame 0 without starting or stopping.
  void Reset();
  // Shows frame `index` when the atlas has it; otherwise nothing. A sprite that draws its frames through a
  // renderer extends it.
  virtual void SetSpriteFrame(int index);

  // Advances by `seconds` of play: one frame per 1 / FPS, carrying the remainder, so a long step can
  // advance several frames. Nothing while not working.
  void Step(double seconds);
  void FixedUpdate() override;

 private:
  void Rewind();

  std::string atlas_;
  int totalFrames_ = 0;
  int currentFrame_ = 0;
  int shownFrame_ = 0;
  double times_ = 0;
  int iterationsCounter_ = -1;
  bool isWork_ = false;
};

}  // namespace freerun
