/*
 * Checks the event bus: handlers are registered under a name and called in order when that name is
 * dispatched. Most tests build their own EventDispatcher and a CallLog whose handlers write down
 * each call, then compare the log with the expected list. Handlers may add, remove or clear while
 * a dispatch runs, and the running one is not affected. EventUtil offers the same operations on
 * one shared dispatcher, so its test clears it before and after use.
 */
#include "foundation/events/event_bus.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using freerun::EventArgs;
using freerun::EventDispatcher;
using freerun::EventListener;
using freerun::EventTypes;
using freerun::EventUtil;

namespace {

// Records every call as "<tag>:<event name>:<number of args>".
struct CallLog {
  std::vector<std::string> calls;

  EventListener::EventHandler Handler(std::string tag) {
    // The tag is copied, but the log is reached through a pointer, so the CallLog must stay where
    // it is and outlive the last dispatch.
    return [this, tag](const EventArgs& e) {
      calls.push_back(tag + ":" + e.type + ":" + std::to_string(e.args.size()));
    };
  }
};

}  // namespace

TEST(EventBus, DispatchCallsHandlersInRegistrationOrderAndOnlyForTheirName) {
  EventDispatcher bus;
  CallLog log;
  bus.AddListener("a", log.Handler("first"));
  // Registered between the two "a" handlers, to show that it neither runs nor disturbs their
  // order.
  bus.AddListener("b", log.Handler("other"));
  bus.AddListener("a", log.Handler("second"));

  bus.DispatchEvent("a");
  EXPECT_EQ(log.calls, (std::vector<std::string>{"first:a:0", "second:a:0"}));
}

TEST(EventBus, DispatchHandsOverTheArgumentsOrAnEmptyList) {
  EventDispatcher bus;
  std::vector<std::any> seen;
  bool called = false;
  bus.AddListener("equip", [&](const EventArgs& e) {
    called = true;
    seen = e.args;
  });

  // Without arguments the handler still runs and sees an empty list. The flag is needed because
  // seen is empty beforehand as well.
  bus.DispatchEvent("equip");
  EXPECT_TRUE(called);
  EXPECT_TRUE(seen.empty());

  // The string is built explicitly: a bare literal would be stored as const char*, and any_cast to
  // std::string would throw.
  bus.DispatchEvent("equip", {std::string("TRICK_X"), 3});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(std::any_cast<std::string>(seen[0]), "TRICK_X");
  EXPECT_EQ(std::any_cast<int>(seen[1]), 3);
}

TEST(EventBus, DispatchOfAnUnsubscribedNameDoesNothingAndMakesNoListener) {
  EventDispatcher bus;
  bus.DispatchEvent("nobody");
  // Looking up a name to dispatch it must not create an entry, as operator[] on a map would.
  EXPECT_FALSE(bus.HasListener("nobody"));
}

TEST(EventBus, RemovingTheOnlyHandlerKeepsTheNameButCallsNothing) {
  EventDispatcher bus;
  CallLog log;
  const auto id = bus.AddListener("a", log.Handler("h"));
  bus.RemoveListener("a", id);

  // HasListener tells whether the name has been registered, not whether a handler is left to call.
  EXPECT_TRUE(bus.HasListener("a"));
  bus.DispatchEvent("a");
  EXPECT_TRUE(log.calls.empty());
}

TEST(EventBus, HandlerAddedTwiceRunsTwiceAndRemoveTakesOutTheLastOccurrence) {
  EventDispatcher bus;
  CallLog log;
  // One handler object is registered twice, so both entries carry the same id and removal has to
  // choose between them.
  const EventListener::EventHandler twice = log.Handler("twice");
  bus.AddListener("a", twice);
  bus.AddListener("a", log.Handler("middle"));
  bus.AddListener("a", twice);

  bus.DispatchEvent("a");
  EXPECT_EQ(log.calls, (std::vector<std::string>{"twice:a:0", "middle:a:0", "twice:a:0"}));

  log.calls.clear();
  bus.RemoveListener("a", twice.Id());
  bus.DispatchEvent("a");
  // The order reveals which entry went. Had the first been removed, "middle" would come before
  // "twice".
  EXPECT_EQ(log.calls, (std::vector<std::string>{"twice:a:0", "middle:a:0"}));
}

TEST(EventBus, RemoveIgnoresUnknownNamesAndHandlersOfOtherNames) {
  EventDispatcher bus;
  CallLog log;
  const auto onA = bus.AddListener("a", log.Handler("a"));
  bus.AddListener("b", log.Handler("b"));

  bus.RemoveListener("missing", onA);
  // The id is valid but belongs to "a". Removal looks under the given name alone, so both handlers
  // stay.
  bus.RemoveListener("b", onA);
  EXPECT_FALSE(bus.HasListener("missing"));

  bus.DispatchEvent("a");
  bus.DispatchEvent("b");
  EXPECT_EQ(log.calls, (std::vector<std::string>{"a:a:0", "b:b:0"}));
}

TEST(EventBus, ClearForgetsEveryName) {
  EventDispatcher bus;
  CallLog log;
  bus.AddListener("a", log.Handler("a"));
  bus.Clear();

  // Unlike removing the last handler, clearing drops the name itself.
  EXPECT_FALSE(bus.HasListener("a"));
  bus.DispatchEvent("a");
  EXPECT_TRUE(log.calls.empty());
}

TEST(EventBus, HandlerExceptionReachesTheCallerAndStopsLaterHandlers) {
  EventDispatcher bus;
  CallLog log;
  bus.AddListener("a", log.Handler("before"));
  bus.AddListener("a", [](const EventArgs&) { throw std::runtime_error("handler failed"); });
  bus.AddListener("a", log.Handler("after"));

  // The bus does not catch for its handlers. Those before the failing one have already run and
  // those after it are skipped, so the caller sees a partly delivered event.
  EXPECT_THROW(bus.DispatchEvent("a"), std::runtime_error);
  EXPECT_EQ(log.calls, (std::vector<std::string>{"before:a:0"}));
}

// Handlers that change the bus while it dispatches: the running dispatch keeps the list it started with.
TEST(EventBus, ChangesMadeByAHandlerTakeEffectFromTheNextDispatch) {
  EventDispatcher bus;
  CallLog log;
  // Declared before the handler because the handler captures it by reference. The real id is
  // filled in when AddListener returns, well before the first dispatch.
  freerun::EventHandlerId selfId = 0;
  selfId = bus.AddListener("a", [&](const EventArgs&) {
    log.calls.push_back("once");
    // The handler removes itself and then goes on using its captures, which requires the running
    // dispatch to keep it alive until it returns.
    bus.RemoveListener("a", selfId);
    bus.AddListener("a", log.Handler("added"));
  });
  bus.AddListener("a", log.Handler("later"));

  bus.DispatchEvent("a");
  // "later" still runs although the list changed in front of it, and "added" has to wait.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"once", "later:a:0"}));

  log.calls.clear();
  bus.DispatchEvent("a");
  // The new handler was appended, so it runs after "later"; the first one is gone.
  EXPECT_EQ(log.calls, (std::vector<std::string>{"later:a:0", "added:a:0"}));
}

TEST(EventBus, HandlerMayClearTheBusWhileItDispatches) {
  EventDispatcher bus;
  CallLog log;
  // Clearing drops the handler that is running as well as the one still waiting, yet the waiting
  // one gets its call.
  bus.AddListener("a", [&](const EventArgs&) { bus.Clear(); });
  bus.AddListener("a", log.Handler("still runs"));

  bus.DispatchEvent("a");
  EXPECT_EQ(log.calls, (std::vector<std::string>{"still runs:a:0"}));
  EXPECT_FALSE(bus.HasListener("a"));
}

TEST(EventBus, EventUtilIsOneSharedDispatcher) {
  // The dispatcher is shared by the whole process, so handlers left by earlier code could
  // otherwise run here.
  EventUtil::Clear();
  std::string equipped;
  EventUtil::AddListener(EventTypes::EQUIP_ITEM, [&](const EventArgs& e) {
    equipped = std::any_cast<std::string>(e.args.at(0));
  });
  // Shows that the constant and the plain text name the same event, and that the static functions
  // work on the dispatcher returned here.
  EXPECT_TRUE(EventUtil::dispatcher().HasListener("equip_item"));

  EventUtil::DispatchEvent("equip_item", {std::string("GADGET_FORCEBLASTER")});
  EXPECT_EQ(equipped, "GADGET_FORCEBLASTER");

  // The handler refers to the local string, so it must be gone before this test returns; a later
  // dispatch would write to a dead variable.
  EventUtil::Clear();
  EXPECT_FALSE(EventUtil::HasListener(EventTypes::EQUIP_ITEM));
}
