#pragma once
// What sprite animation an item or trick view shows: the atlas, how many times it plays and whether it runs.
// The view decides; the sprite animation player on the view's sprite object plays it frame by frame and
// tells the view when a limited run has ended.

#include <string>

namespace freerun {

struct ViewAnimation {
  // Plays until stopped.
  static constexpr int kEndless = -1;

  // The atlas resource name ("LevelContent/Animations/coin_idle"); its first frame shows when loaded.
  std::string atlas;
  // Runs through the atlas; kEndless loops.
  int iterations = kEndless;
  // Playing; a loaded animation that does not play shows its first frame.
  bool isWork = false;

  bool operator==(const ViewAnimation&) const = default;
};

}  // namespace freerun
