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

// The child: rewrites the save through the save manager as fast as it can, each save one coin more. It never
// returns; it is killed (or gives up after a few seconds so that a broken parent leaves nothing behind).
[[noreturn]] void RewriteForever(UserDataManager& userData, int coins) {
  userData.MainData().SetCoins(coins);
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < giveUp) userData.MainData().AddCoins(1);
  _exit(0);
}

TEST_F(SaveCrashTest, AKilledWriterAlwaysLeavesAWholeDocument) {
  engine::Log::SetConsoleEnabled(false);
  UserDataManager& userData = Start();
  std::mt19937 random(20261218);
  std::uniform_int_distribution<long> pause(0, 6'000'000);  // nanoseconds before the kill
  int lastCoins = 0;
  int advanced = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) RewriteForever(userData, lastCoins);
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
    const int coins = document["MainData"]["Coins"].get<int>();
    ASSERT_GE(coins, lastCoins) << "after kill " << kill;
    advanced += coins > lastCoins;
    lastCoins = coins;
  }
  engine::Log::SetConsoleEnabled(true);
  // Most kills land while the child writes: the document moved on in many of them.
  EXPECT_GT(advanced, kKills / 10);
  // Cut writes leave temporary files; the next start clears them and reads the last whole document.
  int cutWrites = 0;
  for (const auto& entry : fs::directory_iterator(data_)) cutWrites += entry.path().filename() != UserDataManager::kFileName;
  std::printf("kills: %d, documents advanced: %d, writes cut: %d\n", kKills, advanced, cutWrites);
  UserDataManager::Clear();
  EXPECT_EQ(Start().MainData().GetCoins(), lastCoins);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(data_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace freerun::shell_testing
