#pragma once
// A bound that the zones of a level share, of which each zone keeps a part of its own: of `total`, one zone
// holds at most `share`, and `reserve` is kept apart and split evenly among the level's zones as each
// one's floor (at least 1), which no other zone can take. What a zone holds within its floor always fits
// (up to its share); past its floor it holds from the rest, which the zones share. So a zone that holds
// little always finds room, whatever the others hold.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace freerun {

// What `delta` more (or less, when negative) on top of `used` lies past `floor`.
inline int PastFloor(int used, int delta, int floor) {
  return std::max(0, used + delta - floor) - std::max(0, used - floor);
}

class ZoneFloors {
 public:
  ZoneFloors(int share, int total, int reserve) : share_(share), shared_(total - reserve), reserve_(reserve) {
    SetZones(1);
  }

  // The level holds `zones` zones.
  void SetZones(std::size_t zones) {
    const auto count = static_cast<int>(std::max<std::size_t>(std::min<std::size_t>(zones, reserve_), 1));
    floor_ = std::max(1, reserve_ / count);
  }
  // How much more a zone holding `used` may hold.
  int Room(int used) const {
    return std::min(share_ - used, std::max(0, floor_ - used) + shared_ - sharedHeld_);
  }
  // A zone holding `used` holds `delta` more (or less).
  void Change(int used, int delta) { sharedHeld_ += PastFloor(used, delta, floor_); }
  // Nothing is held.
  void Clear() { sharedHeld_ = 0; }

  // The line that says a zone holding `used` found no room for one more of `what`: "its <what> would pass
  // <share>", or the level's, past the zones' own rooms.
  std::string FullLine(int used, std::string_view what) const {
    if (used >= share_) return "its " + std::string(what) + " would pass " + std::to_string(share_);
    return "the level's " + std::string(what) + " would pass " + std::to_string(shared_) +
           " past the zones' own parts (each zone keeps room for " + std::to_string(floor_) + ")";
  }

  int Share() const { return share_; }
  int Shared() const { return shared_; }
  int Floor() const { return floor_; }

 private:
  int share_;
  int shared_;
  int reserve_;
  int floor_ = 1;
  // What the zones hold past their floors.
  int sharedHeld_ = 0;
};

}  // namespace freerun
