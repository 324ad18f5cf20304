#pragma once
// The local ad service's stand-in for a video on screen: it tells a hook when a placeholder video starts
// and ends, from the service's thread. AdPlaceholderBoard keeps the one showing for the window to draw over
// the game each frame (a full-window panel naming the ad, with its progress).

#include <chrono>
#include <mutex>
#include <optional>
#include <string>

namespace freerun {

enum class AdPlaceholderKind { RewardedVideo, Interstitial };

struct AdPlaceholder {
  AdPlaceholderKind kind = AdPlaceholderKind::RewardedVideo;
  std::string placement;
  // How long the video plays, in real seconds.
  double seconds = 0;
};

class AdPlaceholderHook {
 public:
  virtual ~AdPlaceholderHook() = default;
  // Called on the service's thread.
  virtual void PlaceholderStarted(const AdPlaceholder& ad) = 0;
  virtual void PlaceholderEnded() = 0;
};

// Thread-safe: the service writes, the window's draw reads.
class AdPlaceholderBoard final : public AdPlaceholderHook {
 public:
  struct Showing {
    AdPlaceholder ad;
    // 0 when it started, 1 once its time has run (it stays up until the service closes it).
    double progress = 0;
  };

  void PlaceholderStarted(const AdPlaceholder& ad) override;
  void PlaceholderEnded() override;
  // The placeholder to draw now, if any.
  std::optional<Showing> Current() const;

 private:
  mutable std::mutex mutex_;
  std::optional<AdPlaceholder> showing_;
  std::chrono::steady_clock::time_point started_;
};

}  // namespace freerun
