/*
 * Exercises InvokeSafe on single callbacks and on multicasts, with the outcome read from captured
 * lists, counters and a LogCapture opened before the calls. A multicast calls its subscribers in
 * the order they were added, and one that throws costs a log record but not the calls after it.
 * The Multicast tests fix what += and -= mean: duplicates stay, and removal matches copies of the
 * same callback.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.h"
#include "foundation/runtime/action_extenstions.h"

namespace freerun {
namespace {

using engine::LogCapture;
using engine::LogLevel;

TEST(InvokeSafe, EverySubscriberRunsInOrderAndAFailureIsLoggedOnce) {
  LogCapture log;
  std::vector<std::string> calls;
  Multicast<int> event;
  event += [&](int v) { calls.push_back("first " + std::to_string(v)); };
  event += [&](int) {
    calls.push_back("second");
    throw std::runtime_error("second failed");
  };
  event += [&](int v) { calls.push_back("third " + std::to_string(v)); };

  ActionExtenstions::InvokeSafe(event, 7);
  EXPECT_EQ(calls, (std::vector<std::string>{"first 7", "second", "third 7"}));
  EXPECT_EQ(log.Count(LogLevel::Error, "second failed"), 1);
  EXPECT_EQ(log.Records().size(), 1u);
}

TEST(InvokeSafe, EmptyCallbacksDoNothing) {
  LogCapture log;
  ActionExtenstions::InvokeSafe(Action());
  ActionExtenstions::InvokeSafe(Multicast<>());
  ActionExtenstions::InvokeSafe(Callback<int, bool>(nullptr), 1, true);
  EXPECT_TRUE(log.Records().empty());
}

TEST(InvokeSafe, NonStandardExceptionsAreCaughtToo) {
  LogCapture log;
  // The thrown int does not derive from std::exception, so a handler for that type alone would let
  // it escape.
  ActionExtenstions::InvokeSafe(Action([] { throw 42; }));
  EXPECT_EQ(log.Errors(), 1);
}

TEST(Multicast, RemoveTakesOutOneOccurrenceOfThatVeryCallback) {
  int count = 0;
  Action tick([&] { ++count; });
  Action lookalike([&] { ++count; });
  Multicast<> event;
  event += tick;
  event += tick;
  event -= lookalike;  // equal only to its own copies
  ActionExtenstions::InvokeSafe(event);
  EXPECT_EQ(count, 2);
  // One of the two ticks leaves and one stays, so the count goes from 2 to 3.
  event -= tick;
  ActionExtenstions::InvokeSafe(event);
  EXPECT_EQ(count, 3);
}

TEST(Multicast, ASubscriberAddedDuringInvocationRunsNextTime) {
  int late = 0;
  Multicast<> event;
  // Each run appends another inner callback. The second invocation runs the one added by the
  // first, while its own addition waits, so late ends at 1 and not 2.
  event += [&] { event += [&] { ++late; }; };
  ActionExtenstions::InvokeSafe(event);
  EXPECT_EQ(late, 0);
  ActionExtenstions::InvokeSafe(event);
  EXPECT_EQ(late, 1);
}

}  // namespace
}  // namespace freerun
