#pragma once
// Room that the zones of a level hold across steps (actions waiting in pending chains, checks waiting for
// later steps), reserved by need: of the level's `total`, each zone has room of its own for what it needs,
// known at load, which no other zone can take; past it, up to its `share`, a zone holds from what the
// zones' needs leave of the total, which they share. So a zone that holds no more than its need always finds
// room, whatever the others hold.

#include <algorithm>
#include <string>
#include <string_view>

namespace freerun {

class ZoneRoom {
 public:
  ZoneRoom(int share, int total) : share_(share), total_(total) {}

  // A zone needs `need` of its own (at most a share): false, with nothing reserved, when the needs of the
  // level's zones would pass its total.
  bool Reserve(int need) {
    need = std::clamp(need, 0, share_);
    if (need > total_ - reserved_) return false;
    reserved_ += need;
    return true;
  }
  // What a zone is to be given of its own for `need`.
  int Own(int need) const { return std::clamp(need, 0, share_); }

  // How much more a zone that needs `need` and holds `used` may hold.
  int Room(int used, int need) const {
    return std::min(share_ - used, std::max(0, Own(need) - used) + Shared() - sharedHeld_);
  }
  // Such a zone holds `delta` more (or less).
  void Change(int used, int delta, int need) {
    const int own = Own(need);
    sharedHeld_ += std::max(0, used + delta - own) - std::max(0, used - own);
  }
  // Nothing is held.
  void Clear() { sharedHeld_ = 0; }

  // The line that says a zone holding `used` of `need` found no room for more of `what`: "its <what> would
  // pass <share>", or the level's, past the zones' own rooms.
  std::string FullLine(int used, std::string_view what) const {
    if (used >= share_) return "its " + std::string(what) + " would pass " + std::to_string(share_);
    return "the level's " + std::string(what) + " would pass " + std::to_string(Shared()) +
           " past the zones' own rooms (each zone keeps room for what it needs)";
  }

  int Share() const { return share_; }
  int Total() const { return total_; }
  // What the zones' needs leave of the total.
  int Shared() const { return total_ - reserved_; }

 private:
  int share_;
  int total_;
  // What the zones need, together.
  int reserved_ = 0;
  // What the zones hold past their needs.
  int sharedHeld_ = 0;
};

}  // namespace freerun
