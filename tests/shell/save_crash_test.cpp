// A process rewriting the save in a loop is killed at random moments; every time, the file left behind is a
// whole document: the one before the kill or a newer one, never a mix or a cut.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>

#include "shell_test_support.h"

namespace freerun::shell_testing {
namespace {

constexpr int kKills = 1000;

using SaveCrashTest = ShellTest;

// The child: rewrites the save through the save manager as fast as it can, each save one coin more, and tells
// the parent through `ready` once the first save is complete. It never returns; it is killed (or gives up
// after a few seconds so that a broken parent leaves nothing behind).
[[noreturn]] void RewriteForever(UserDataManager& userData, int coins, int ready) {
  userData.MainData().SetCoins(coins + 1);
  const char byte = 1;
  if (write(ready, &byte, 1) != 1) _exit(1);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < giveUp) userData.MainData().AddCoins(1);
  _exit(0);
}

TEST_F(SaveCrashTest, AKilledWriterAlwaysLeavesAWholeDocument) {
  // A killed process loses nothing the kernel holds, so syncing to the disk plays no part here: a memory
  // folder, where available, keeps each save (and so each kill) fast.
  if (fs::is_directory("/dev/shm")) {
    fs::remove_all(data_);
    data_ = fs::path("/dev/shm") / data_.filename();
    fs::remove_all(data_);
    fs::create_directories(data_);
  }
  engine::Log::SetConsoleEnabled(false);
  UserDataManager& userData = Start();
  std::mt19937 random(20261218);
  // Nanoseconds into the rewriting loop: from at once to a few saves.
  std::uniform_int_distribution<long> pause(0, 3'000'000);
  int lastCoins = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      RewriteForever(userData, lastCoins, ready[1]);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the writer did not start, kill " << kill;
    close(ready[0]);
    const timespec wait{0, pause(random)};
    nanosleep(&wait, nullptr);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);

    // Readable, whole, and the old document or a later one.
    std::string text;
    ASSERT_NO_THROW(text = FileUtils::ReadAllText(SavePath(), true)) << "after kill " << kill;
    const Json document = Json::parse(text, nullptr, false);
    ASSERT_TRUE(document.is_object()) << "after kill " << kill;
    EXPECT_EQ(document.dump(2), text) << "after kill " << kill;
    for (const char* section : {"MainData", "Stats", "Options", "GameStats", "ShopData", "OldData"}) {
      ASSERT_TRUE(document.contains(section)) << section << " after kill " << kill;
    }
    // The kill came after at least one whole save of this child.
    const int coins = document["MainData"]["Coins"].get<int>();
    ASSERT_GT(coins, lastCoins) << "after kill " << kill;
    lastCoins = coins;
  }
  engine::Log::SetConsoleEnabled(true);
  // Cut writes leave temporary files; the next start clears them and reads the last whole document.
  int cutWrites = 0;
  for (const auto& entry : fs::directory_iterator(data_)) cutWrites += entry.path().filename() != UserDataManager::kFileName;
  std::printf("kills: %d, saves in all: %d, writes cut by a kill: %d\n", kKills, lastCoins, cutWrites);
  UserDataManager::Clear();
  EXPECT_EQ(Start().MainData().GetCoins(), lastCoins);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(data_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace freerun::shell_testing
