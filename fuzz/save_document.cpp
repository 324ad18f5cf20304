// Arbitrary text as the save document after deciphering, and as the older JSON save's text. The start-up
// reads it or sets it aside and starts afresh; the sections then take the changes play makes and save. A save
// the game wrote must read back at the next start as it was written, never set aside. A crash, a sanitizer
// report or a set-aside own save is a fault.

#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "character/controllers/controller_statistics.h"
#include "engine/log.h"
#include "foundation/cipher/encrypt_util.h"
#include "foundation/cipher/file_utils.h"
#include "shell/save/player_data_storage.h"
#include "shell/save/user_data_manager.h"

namespace {

namespace fs = std::filesystem;

// The scratch data folder, in memory where the system has one: every run writes the save a dozen times.
const fs::path& DataFolder() {
  static const fs::path folder = [] {
    freerun::engine::Log::SetConsoleEnabled(false);
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path dir = base / ("fuzz-save-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir;
  }();
  // Registered once the folder exists, so the removal runs before the folder's name is destroyed.
  static const bool removedAtExit = std::atexit([] {
    std::error_code ignored;
    fs::remove_all(DataFolder(), ignored);
  }) == 0;
  (void)removedAtExit;
  return folder;
}

freerun::UserDataManager& Start() {
  freerun::UserDataManager* userData = freerun::UserDataManager::Init(freerun::UserDataSettings{DataFolder(), {}, nullptr});
  if (!userData) std::abort();
  return *userData;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  freerun::PlayerDataComponent older;
  older.InitFromText(text);

  const fs::path& folder = DataFolder();
  for (const fs::path& copy : freerun::UserDataManager::SetAsideSaves(folder)) fs::remove(copy);
  freerun::FileUtils::WriteAllBytes(folder / freerun::UserDataManager::kFileName, freerun::EncryptUtil::Encrypt(text));
  freerun::UserDataManager& userData = Start();
  if (!userData.CanWrite()) std::abort();  // a bad document is set aside, never left to block the writes
  // A document set aside leaves a fresh one, which every such run would go through alike: the rest is for
  // documents the start took.
  if (!freerun::UserDataManager::SetAsideSaves(folder).empty()) {
    freerun::UserDataManager::Clear();
    return 0;
  }
  // Each change rewrites the whole file, so a few stand for all: a balance, a count and the totals pushed
  // against their limits, and one owned item used.
  userData.MainData().AddCoins(INT_MAX);
  freerun::ShopData& shop = userData.ShopData();
  shop.Add("GADGET_FORCEBLASTER", INT_MAX, true);
  shop.Consume(shop.items().front().id);
  freerun::ControllerStatistics run;
  run.SetCoin(INT_MAX);
  userData.Stats().Add(run);
  const int coins = userData.MainData().GetCoins();
  const std::size_t items = shop.items().size();

  freerun::UserDataManager::Clear();
  freerun::UserDataManager& again = Start();
  if (!freerun::UserDataManager::SetAsideSaves(folder).empty()) std::abort();
  if (again.MainData().GetCoins() != coins || again.ShopData().items().size() != items) std::abort();
  freerun::UserDataManager::Clear();
  return 0;
}
