#include "foundation/events/event_bus.h"

#include <atomic>

namespace freerun {

EventHandlerId EventListener::EventHandler::NextId() {
  // Handlers may be made off the main thread even though the bus is used on it.
  static std::atomic<EventHandlerId> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

bool EventListener::Remove(EventHandlerId id) {
  for (auto it = eventHandler_.rbegin(); it != eventHandler_.rend(); ++it) {
    if (it->Id() == id) {
      eventHandler_.erase(std::next(it).base());
      return true;
    }
  }
  return false;
}

void EventListener::Invoke(const EventArgs& args) const {
  // A handler may subscribe, unsubscribe or clear the bus (destroying this listener) while it runs, so
  // the dispatch walks its own copy of the list and never touches the listener again.
  const std::vector<EventHandler> handlers = eventHandler_;
  for (const EventHandler& handler : handlers) handler(args);
}

EventHandlerId EventDispatcher::AddListener(std::string_view eventType, EventListener::EventHandler eventHandler) {
  const EventHandlerId id = eventHandler.Id();
  auto it = dic_.find(eventType);
  if (it == dic_.end()) it = dic_.emplace(std::string(eventType), EventListener{}).first;
  it->second.Add(std::move(eventHandler));
  return id;
}

void EventDispatcher::RemoveListener(std::string_view eventType, EventHandlerId eventHandler) {
  const auto it = dic_.find(eventType);
  if (it != dic_.end()) it->second.Remove(eventHandler);
}

bool EventDispatcher::HasListener(std::string_view eventType) const { return dic_.contains(eventType); }

void EventDispatcher::DispatchEvent(std::string_view eventType, std::vector<std::any> args) {
  const auto it = dic_.find(eventType);
  if (it == dic_.end()) return;
  const EventArgs record(std::string(eventType), std::move(args));
  if (!it->second.IsEmpty()) it->second.Invoke(record);
}

void EventDispatcher::Clear() {
  for (auto& [name, listener] : dic_) listener.Clear();
  dic_.clear();
}

EventDispatcher& EventUtil::dispatcher() {
  static EventDispatcher instance;
  return instance;
}

}  // namespace freerun
