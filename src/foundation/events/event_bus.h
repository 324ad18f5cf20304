#pragma once
// A process-wide publish-and-subscribe bus whose events are named by strings. Handlers run at once, on
// the dispatching thread, in the order they were added. Not synchronised: main thread only.

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace freerun {

struct EventArgs {
  explicit EventArgs(std::string type) : type(std::move(type)) {}
  EventArgs(std::string type, std::vector<std::any> args) : type(std::move(type)), args(std::move(args)) {}

  std::string type;             ///< the event name
  std::vector<std::any> args;   ///< empty when dispatched without arguments
};

// Identifies a handler for RemoveListener. std::function cannot be compared, so every handler carries
// an id made when the handler is made; copies of one handler share it. Adding the same handler (or a
// copy) twice registers it twice under one id, and removing that id takes out the last one added.
using EventHandlerId = std::uint64_t;

class EventListener {
 public:
  // The handler type: called with the event record, returns nothing.
  class EventHandler {
   public:
    // Implicit, so a lambda can be passed where a handler is expected.
    template <typename F>
      requires std::invocable<F&, const EventArgs&> && (!std::same_as<std::decay_t<F>, EventHandler>)
    EventHandler(F callback) : callback_(std::move(callback)), id_(NextId()) {}

    void operator()(const EventArgs& args) const {
      if (callback_) callback_(args);
    }
    EventHandlerId Id() const { return id_; }

   private:
    static EventHandlerId NextId();

    std::function<void(const EventArgs&)> callback_;
    EventHandlerId id_;
  };

  void Add(EventHandler handler) { eventHandler_.push_back(std::move(handler)); }
  // Removes the last added occurrence of the handler; false when it has none.
  bool Remove(EventHandlerId id);
  // Calls every handler, in order of registration. Handlers added or removed meanwhile take effect from
  // the next dispatch; an exception from a handler stops the rest and reaches the caller.
  void Invoke(const EventArgs& args) const;
  void Clear() { eventHandler_.clear(); }
  bool IsEmpty() const { return eventHandler_.empty(); }

 private:
  std::vector<EventHandler> eventHandler_;
};

class EventDispatcher {
 public:
  // Appends the handler to the listener of the name, making the listener when there is none. Returns
  // the handler's id for RemoveListener.
  EventHandlerId AddListener(std::string_view eventType, EventListener::EventHandler eventHandler);
  // Removes the last added occurrence of the handler from the name's listener. The listener stays, even
  // when it becomes empty.
  void RemoveListener(std::string_view eventType, EventHandlerId eventHandler);
  // True when the name has a listener, whether or not any handler is left in it.
  bool HasListener(std::string_view eventType) const;
  // Calls the name's handlers with EventArgs(eventType, args); nothing when the name has no listener.
  void DispatchEvent(std::string_view eventType, std::vector<std::any> args = {});
  // Empties every listener and forgets every name.
  void Clear();

 private:
  std::map<std::string, EventListener, std::less<>> dic_;
};

// The one process-wide dispatcher, made on first use.
class EventUtil {
 public:
  static EventDispatcher& dispatcher();

  static EventHandlerId AddListener(std::string_view eventType, EventListener::EventHandler eventHandler) {
    return dispatcher().AddListener(eventType, std::move(eventHandler));
  }
  static void RemoveListener(std::string_view eventType, EventHandlerId eventHandler) {
    dispatcher().RemoveListener(eventType, eventHandler);
  }
  static bool HasListener(std::string_view eventType) { return dispatcher().HasListener(eventType); }
  static void DispatchEvent(std::string_view eventType, std::vector<std::any> args = {}) {
    dispatcher().DispatchEvent(eventType, std::move(args));
  }
  static void Clear() { dispatcher().Clear(); }
};

struct EventTypes {
  static constexpr std::string_view EQUIP_ITEM = "equip_item";
};

}  // namespace freerun
