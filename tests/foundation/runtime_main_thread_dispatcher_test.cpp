/*
 * Queues actions from the main thread and from workers, then runs engine frames to drain them on
 * the main thread. A frame runs what was queued before its drain began; an action queued by a
 * running action waits for the next frame. Dispose drops what is still queued and refuses later
 * additions, even in the middle of a drain, and destroying the dispatcher also stops its draining.
 * The main thread is the one that created the engine, so the dispatcher tests use the engine
 * fixture.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "../engine/engine_fixture.h"
#include "foundation/runtime/main_thread_dispatcher.h"
#include "foundation/runtime/threading_util.h"

namespace freerun {
namespace {

using Dispatcher = engine::testing::EngineTest;

TEST_F(Dispatcher, ActionsFromManyThreadsRunOnceEachOnTheMainThreadInProducerOrder) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 10000;
  MainThreadDispatcher dispatcher;
  // Written only by actions, which must all run on the main thread: no lock needed if they do.
  std::vector<std::vector<int>> seen(kThreads);
  // Atomic because it counts the very case where an action runs on some other thread.
  std::atomic<int> offMainThread = 0;

  std::atomic<int> finishedProducers = 0;
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop variable changes while the threads run. The queued action
    // copies t and i for the same reason: it runs in a later frame, when both loops may have moved
    // on.
    producers.emplace_back([&, t] {
      EXPECT_FALSE(MirrinThreadingUtil::IsMainThread());
      for (int i = 0; i < kPerThread; ++i) {
        dispatcher.Enqueue([&, t, i] {
          if (!MirrinThreadingUtil::IsMainThread()) ++offMainThread;
          seen[t].push_back(i);
        });
      }
      // Raised only after the thread's last Enqueue, so once the count reaches kThreads every
      // action is in the queue or has already run.
      ++finishedProducers;
    });
  }
  // Frames drain while the producers are still filling the queue.
  while (finishedProducers < kThreads) Frame();
  for (auto& p : producers) p.join();
  // Picks up actions queued after the last drain of the loop above, which may have begun before
  // the final producers finished.
  Frame();

  EXPECT_EQ(offMainThread, 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
    // Order is promised within one producer only. Actions of different threads may interleave,
    // which is why each thread has its own list.
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST_F(Dispatcher, AnActionEnqueuedDuringADrainRunsInTheNextOne) {
  MainThreadDispatcher dispatcher;
  std::vector<int> order;
  dispatcher.Enqueue([&] {
    order.push_back(1);
    // Queued while the drain is running, so it lands behind action 2 and is left for the second
    // frame.
    dispatcher.Enqueue([&] { order.push_back(3); });
  });
  dispatcher.Enqueue([&] { order.push_back(2); });
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(Dispatcher, NothingRunsAfterDispose) {
  MainThreadDispatcher dispatcher;
  int runs = 0;
  dispatcher.Enqueue([&] { ++runs; });
  dispatcher.Dispose();
  // An Enqueue after Dispose is tried from a worker and from the main thread. The worker is joined
  // at once, so both attempts are over before the frames run.
  std::thread([&] { dispatcher.Enqueue([&] { ++runs; }); }).join();
  dispatcher.Enqueue([&] { ++runs; });
  Frames(2);
  EXPECT_EQ(runs, 0);
}

TEST_F(Dispatcher, DisposingFromAnActionStopsTheRestOfThatDrain) {
  MainThreadDispatcher dispatcher;
  std::vector<int> order;
  dispatcher.Enqueue([&] { order.push_back(1); });
  dispatcher.Enqueue([&] {
    order.push_back(2);
    // Dispose is called from inside the drain, so the drain has to look again after each action: 3
    // is already queued but must not run.
    dispatcher.Dispose();
  });
  dispatcher.Enqueue([&] { order.push_back(3); });
  Frame();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(Dispatcher, AFailingActionIsLoggedAndTheOthersRun) {
  engine::LogCapture log;
  MainThreadDispatcher dispatcher;
  int runs = 0;
  dispatcher.Enqueue([] { throw std::runtime_error("queued failure"); });
  dispatcher.Enqueue([&] { ++runs; });
  Frame();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(log.Contains("queued failure"));
}

TEST_F(Dispatcher, ADestroyedDispatcherIsNotDrained) {
  int runs = 0;
  {
    MainThreadDispatcher dispatcher;
    // The action is still queued when the scope ends. The next frame must not reach into the
    // destroyed dispatcher.
    dispatcher.Enqueue([&] { ++runs; });
  }
  Frame();
  EXPECT_EQ(runs, 0);
}

TEST(MainThread, IsTheThreadThatMadeTheEngine) {
  EXPECT_FALSE(MirrinThreadingUtil::IsMainThread());  // no engine
  engine::Engine engine(std::make_unique<engine::ManualClock>());
  EXPECT_TRUE(MirrinThreadingUtil::IsMainThread());
  bool onWorker = true;
  // The join makes the worker's plain write to onWorker visible here without an atomic.
  std::thread([&] { onWorker = MirrinThreadingUtil::IsMainThread(); }).join();
  EXPECT_FALSE(onWorker);
}

}  // namespace
}  // namespace freerun
