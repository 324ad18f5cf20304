/*
 * Keeps the placeholder video now on screen and works out its progress afresh at each read, under
 * one lock shared by both sides.
 */
#include "shell/ads/ad_placeholder.h"

#include <algorithm>

namespace freerun {

void AdPlaceholderBoard::PlaceholderStarted(const AdPlaceholder& ad) {
  std::lock_guard lock(mutex_);
  showing_ = ad;
  started_ = std::chrono::steady_clock::now();
}

void AdPlaceholderBoard::PlaceholderEnded() {
  std::lock_guard lock(mutex_);
  showing_.reset();
}

std::optional<AdPlaceholderBoard::Showing> AdPlaceholderBoard::Current() const {
  std::lock_guard lock(mutex_);
  if (!showing_) return std::nullopt;
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  // A length of zero or less counts as fully run, which also avoids the division. 3 seconds into a
  // 12-second video gives 0.25.
  const double progress = showing_->seconds > 0 ? std::clamp(elapsed / showing_->seconds, 0.0, 1.0) : 1.0;
  return Showing{*showing_, progress};
}

}  // namespace freerun
