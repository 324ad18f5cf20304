#pragma once
// A typed list of callbacks that subscribers add and remove by id (the slide and key events of the
// input watchers; the level scene detaches its handlers when it goes).

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace freerun {

template <class... Args>
class InputSignal {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  Id Add(Handler handler) {
    handlers_.push_back({++lastId_, std::move(handler)});
    return lastId_;
  }
  // False when no handler has this id.
  bool Remove(Id id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
      if (it->first == id) {
        handlers_.erase(it);
        return true;
      }
    }
    return false;
  }
  bool IsEmpty() const { return handlers_.empty(); }

  // Calls the handlers in the order they were added. A handler removed by an earlier one in the same
  // raise is not called (its owner may be gone); one added meanwhile is called from the next raise.
  void Raise(Args... args) const {
    std::vector<Id> ids;
    ids.reserve(handlers_.size());
    for (const auto& entry : handlers_) ids.push_back(entry.first);
    for (Id id : ids) {
      for (const auto& entry : handlers_) {
        if (entry.first != id) continue;
        const Handler handler = entry.second;  // a copy: the list may change while it runs
        if (handler) handler(args...);
        break;
      }
    }
  }

 private:
  std::vector<std::pair<Id, Handler>> handlers_;
  Id lastId_ = 0;
};

}  // namespace freerun
