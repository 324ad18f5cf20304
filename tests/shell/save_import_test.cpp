// Imports of the two older saves: every field of a full save of each format, damaged saves giving what they
// hold, both files deleted afterwards, an import recorded so that it counts once, unreadable older saves kept
// aside or left for the next start, and the leftover "Fonts" folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "foundation/cipher/encrypt_util.h"
#include "level/play/level_services.h"
#include "shell/save/legacy_engine_migration.h"
#include "shell/save/player_data_storage.h"
#include "shell/save/set_aside.h"
#include "shell/save/time_span.h"
#include "shell_test_support.h"

namespace freerun::shell_testing {
namespace {

const fs::path kSaves = kShellData / "saves";

class SaveImportTest : public ShellTest {
 protected:
  void PlaceLegacy(const char* fixture) { fs::copy_file(kSaves / fixture, data_ / LegacyEngineMigration::filename); }
  // Enciphered with a fixed IV, so a fixture always gives the same bytes.
  void PlaceOlderJson(const char* fixture) {
    FileUtils::WriteAllBytes(data_ / PlayerDataStorage::kFileName,
                             EncryptUtil::Encrypt(ReadText(kSaves / fixture), Bytes(16, 7)));
  }
  bool AllReportsName(const char* file) const {
    for (const std::string& text : hooks_.exceptions) {
      if (!text.starts_with("Error read data: ") || text.find(file) == std::string::npos) return false;
    }
    return true;
  }
  static std::map<std::string, std::pair<int, bool>> Items(const ShopData& shop) {
    std::map<std::string, std::pair<int, bool>> items;
    for (const OwnedItem& item : shop.items()) items[item.id] = {item.count, item.isEquip};
    return items;
  }
  static std::vector<int> Counts(const Stats& s) {
    return {s.JumpsCount, s.SlidesCount, s.BonusCollected, s.CoinsCollected, s.TricksPerformed,
            s.Death,      s.DeathByHunter, s.HuntersKilled, s.GlassBroken};
  }
  static std::map<std::string, std::tuple<int, int, std::int64_t>> Records(const GameStats& stats) {
    std::map<std::string, std::tuple<int, int, std::int64_t>> records;
    for (const auto& [id, r] : stats.trackStats()) records[id] = {r.Points, r.Stars, r.TimeSpan};
    return records;
  }
  // The saved document without the starting tricks, whose counts grow with every start that is written.
  Json SavedProgress() const {
    Json document = SavedDocument();
    Json items = Json::array();
    for (const Json& item : Json::parse(document["ShopData"]["Items"].get<std::string>())) {
      if (std::ranges::find(kStartingTricks, item["id"].get<std::string>()) == std::end(kStartingTricks)) {
        items.push_back(item);
      }
    }
    document["ShopData"]["Items"] = items;
    return document;
  }
  // The older save of either format in the data folder.
  fs::path OlderSave(bool legacy) const {
    return data_ / (legacy ? LegacyEngineMigration::filename : PlayerDataStorage::kFileName);
  }
  void PlaceOlderSave(bool legacy) {
    if (legacy) {
      PlaceLegacy("Records.dat");
    } else {
      PlaceOlderJson("playerData.json");
    }
  }
  // The gadgets each format's fixture brings.
  static int ImportedGadgets(bool legacy) { return legacy ? 4 : 2; }
};

TEST_F(SaveImportTest, ThePreviousEnginesSaveComesOverFieldByField) {
  {
    UserDataManager& before = Start();
    before.Options().GDPR = true;
    before.Options().Locale = "deu";
    before.Options().LastUsedSetMusicValue = 0.9f;
    before.Options().SaveData();
    before.GameStats().TrackStatsAdd("TECHPARK_STORY_01", Record{5, 1, 0});
  }
  UserDataManager::Clear();
  PlaceLegacy("Records.dat");
  UserDataManager& userData = Start();

  EXPECT_EQ(userData.MainData().GetCoins(), 1450);
  EXPECT_FLOAT_EQ(userData.Stats().TotalRunningDistance, 1234.56f);
  EXPECT_EQ(Counts(userData.Stats()), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17, 18}));
  const Options& options = userData.Options();
  EXPECT_FLOAT_EQ(options.MusicLevel, 0.5f);
  EXPECT_FLOAT_EQ(options.SoundLevel, 0.75f);
  EXPECT_FALSE(options.Music);  // MuteMusic "true"
  EXPECT_TRUE(options.Sound);
  EXPECT_EQ(options.CurrentLocaleIndex, 3);
  EXPECT_FALSE(options.GDPR);  // consent is asked again
  EXPECT_FLOAT_EQ(options.LastUsedSetMusicValue, 0.9f);
  EXPECT_EQ(options.Locale, std::optional<std::string>("deu"));
  // The imported records replace the map; a zero value makes no record, a time always does.
  EXPECT_EQ(Records(userData.GameStats()),
            (std::map<std::string, std::tuple<int, int, std::int64_t>>{
                {"DOWNTOWN_STORY_01", {3200, 3, 65123 * kTicksPerMillisecond}},
                {"CONSTRUCTION_STORY_01", {0, 0, 48007 * kTicksPerMillisecond}}}));
  EXPECT_EQ(SavedEmbedded("GameStats", "TrackStats")["DOWNTOWN_STORY_01"]["TimeSpan"], "00:01:05.1230000");
  const auto items = Items(userData.ShopData());
  EXPECT_EQ(items.at("TRICK_B"), std::make_pair(1, false));
  EXPECT_EQ(items.at("GADGET_FORCEBLASTER"), std::make_pair(4, true));
  EXPECT_EQ(items.at("GEAR_SCARF"), std::make_pair(1, true));
  EXPECT_EQ(items.at("GEAR_CAP"), std::make_pair(1, false));
  EXPECT_EQ(userData.OldData().data(),
            (OldData::Data{{"User", "old runner"}, {"Intro", "1"}, {"SteamLocal", "0"}, {"ShowRating", "1"},
                           {"showDialog", "0"}, {"Rating", "4"}, {"SpendMoney", "900"}, {"DeathBoneBreak", "2"}}));
  EXPECT_FALSE(fs::exists(data_ / LegacyEngineMigration::filename));
  EXPECT_TRUE(hooks_.exceptions.empty()) << hooks_.exceptions.front();
  // What was imported is in the file.
  EXPECT_EQ(SavedDocument()["MainData"]["Coins"], 1450);
  EXPECT_EQ(SavedDocument()["Options"]["GDPR"], false);
}

TEST_F(SaveImportTest, ADamagedPreviousEngineSaveGivesWhatItHoldsAndGoes) {
  PlaceLegacy("Records_broken.dat");
  UserDataManager& userData = Start();
  EXPECT_EQ(userData.MainData().GetCoins(), 0);
  EXPECT_FLOAT_EQ(userData.Stats().TotalRunningDistance, 2.5f);
  EXPECT_EQ(userData.Stats().BonusCollected, 4);
  EXPECT_EQ(userData.Stats().SlidesCount, 0);
  EXPECT_EQ(Records(userData.GameStats()),
            (std::map<std::string, std::tuple<int, int, std::int64_t>>{{"TECHPARK_STORY_01", {700, 0, 0}}}));
  const auto items = Items(userData.ShopData());
  EXPECT_EQ(items.count("GADGET_FORCEBLASTER"), 0u);
  EXPECT_EQ(items.at("GEAR_CAP"), std::make_pair(1, false));
  EXPECT_EQ(userData.OldData().data().at("User"), "old runner");
  EXPECT_FALSE(userData.Options().GDPR);
  EXPECT_FALSE(fs::exists(data_ / LegacyEngineMigration::filename));
  // Each fault is reported on its own, naming the file.
  EXPECT_GE(hooks_.exceptions.size(), 8u);
  EXPECT_TRUE(AllReportsName("Records.dat"));
  // The next start is clean.
  UserDataManager::Clear();
  hooks_.exceptions.clear();
  Start();
  EXPECT_TRUE(hooks_.exceptions.empty());
}

TEST_F(SaveImportTest, TextThatIsNoUtf8CannotStopTheSave) {
  WriteText(data_ / LegacyEngineMigration::filename,
            "<Root><User Name=\"run\xff\xfener\"><GameStats><Coins Value=\"5\"/></GameStats>"
            "<ShopData><A><Item ID=\"GEAR_\xc3\" Count=\"1\"/></A></ShopData></User></Root>");
  UserDataManager& userData = Start();
  userData.MainData().AddCoins(1);
  UserDataManager::Clear();
  UserDataManager& again = Start();
  EXPECT_EQ(again.MainData().GetCoins(), 6);
  EXPECT_EQ(again.OldData().data().at("User"), "run\xef\xbf\xbd\xef\xbf\xbdner");
  EXPECT_EQ(again.ShopData().GetCount("GEAR_\xef\xbf\xbd"), 1);
}

TEST_F(SaveImportTest, TheOlderJsonSaveComesOverFieldByField) {
  PlaceOlderJson("playerData.json");
  UserDataManager& userData = Start();
  EXPECT_EQ(userData.MainData().GetCoins(), 880);
  EXPECT_FLOAT_EQ(userData.Stats().TotalRunningDistance, 345.5f);
  EXPECT_EQ(Counts(userData.Stats()), (std::vector<int>{21, 22, 23, 24, 25, 26, 27, 28, 29}));
  const Options& options = userData.Options();
  EXPECT_FLOAT_EQ(options.SoundLevel, 0.3f);
  EXPECT_FLOAT_EQ(options.MusicLevel, 0.6f);
  EXPECT_FLOAT_EQ(options.LastUsedSetSoundValue, 0.35f);
  EXPECT_FLOAT_EQ(options.LastUsedSetMusicValue, 0.65f);
  EXPECT_TRUE(options.Sound);
  EXPECT_FALSE(options.Music);
  EXPECT_TRUE(options.GDPR);
  EXPECT_EQ(options.Locale, std::optional<std::string>("fra"));
  EXPECT_EQ(options.CurrentLocaleIndex, 4);
  EXPECT_EQ(Records(userData.GameStats()),
            (std::map<std::string, std::tuple<int, int, std::int64_t>>{
                {"DOWNTOWN_STORY_01", {2100, 2, 62300 * kTicksPerMillisecond}},
                {"TECHPARK_STORY_01", {900, 1, 40 * kTicksPerSecond}}}));
  const auto items = Items(userData.ShopData());
  EXPECT_EQ(items.at("TRICK_B"), std::make_pair(1, true));
  EXPECT_EQ(items.at("GADGET_FORCEBLASTER"), std::make_pair(2, false));
  // Imported before the starting tricks are granted.
  EXPECT_EQ(items.at("TRICK_JUMPTUMBLE"), std::make_pair(2, true));
  EXPECT_EQ(userData.OldData().data(), (OldData::Data{{"User", "older runner"}, {"Intro", "1"}}));
  EXPECT_FALSE(fs::exists(data_ / PlayerDataStorage::kFileName));
  EXPECT_TRUE(hooks_.exceptions.empty()) << hooks_.exceptions.front();
}

TEST_F(SaveImportTest, ADamagedOlderJsonSaveGivesWhatItHoldsAndGoes) {
  PlaceOlderJson("playerData_broken.json");
  UserDataManager& userData = Start();
  EXPECT_EQ(userData.MainData().GetCoins(), 0);
  EXPECT_FLOAT_EQ(userData.Stats().TotalRunningDistance, 12);
  EXPECT_EQ(userData.Stats().JumpsCount, 0);
  EXPECT_EQ(userData.Stats().SlidesCount, 0);
  EXPECT_EQ(userData.Stats().BonusCollected, 3);
  EXPECT_FLOAT_EQ(userData.Options().SoundLevel, 1);
  EXPECT_FLOAT_EQ(userData.Options().MusicLevel, 0.25f);
  EXPECT_TRUE(userData.Options().Sound);
  EXPECT_FALSE(userData.Options().Music);
  EXPECT_FALSE(userData.Options().Locale);
  EXPECT_EQ(Records(userData.GameStats()),
            (std::map<std::string, std::tuple<int, int, std::int64_t>>{{"TECHPARK_STORY_01", {900, 1, 40 * kTicksPerSecond}}}));
  const auto items = Items(userData.ShopData());
  EXPECT_EQ(items.count("TRICK_B"), 0u);
  EXPECT_EQ(items.at("GEAR_CAP"), std::make_pair(1, true));
  EXPECT_EQ(userData.OldData().data(), (OldData::Data{{"User", "older runner"}}));
  EXPECT_FALSE(fs::exists(data_ / PlayerDataStorage::kFileName));
  EXPECT_EQ(hooks_.exceptions.size(), 11u);
  EXPECT_TRUE(AllReportsName("playerData.dat"));
}

TEST_F(SaveImportTest, BothImportsInOneStartTheFirstKeepsATrackBothBring) {
  PlaceLegacy("Records.dat");
  PlaceOlderJson("playerData.json");
  UserDataManager& userData = Start();
  // Coins: the older JSON save's wallet comes last.
  EXPECT_EQ(userData.MainData().GetCoins(), 880);
  const auto records = Records(userData.GameStats());
  EXPECT_EQ(records.at("DOWNTOWN_STORY_01"), std::make_tuple(3200, 3, 65123 * kTicksPerMillisecond));
  EXPECT_EQ(records.at("TECHPARK_STORY_01"), std::make_tuple(900, 1, 40 * kTicksPerSecond));
  EXPECT_EQ(records.size(), 3u);
  ASSERT_EQ(hooks_.exceptions.size(), 1u);
  EXPECT_NE(hooks_.exceptions[0].find("DOWNTOWN_STORY_01"), std::string::npos);
  EXPECT_FALSE(fs::exists(data_ / LegacyEngineMigration::filename));
  EXPECT_FALSE(fs::exists(data_ / PlayerDataStorage::kFileName));
}

// An older save whose import the save records: back after the import was written (as a crash or a power cut
// before its delete leaves it), or there to stay because its delete fails. Every start deletes it, or tries
// to, and imports nothing again: the counts an import adds stay as one import left them.
struct RecordedImport {
  const char* name;
  bool legacy;  // "Records.dat", else "playerData.dat"
  bool deleteFails;
};

void PrintTo(const RecordedImport& c, std::ostream* out) { *out << c.name; }

class RecordedImportTable : public SaveImportTest, public ::testing::WithParamInterface<RecordedImport> {
 protected:
  void TearDown() override {
    FileUtils::SetDeleteFault(std::nullopt);
    SaveImportTest::TearDown();
  }
};

TEST_P(RecordedImportTable, IsDeletedWithoutImportingItAgain) {
  const bool legacy = GetParam().legacy;
  const fs::path olderSave = OlderSave(legacy);
  PlaceOlderSave(legacy);
  const Bytes bytes = FileUtils::ReadAllBytes(olderSave);
  const int coins = Start().MainData().GetCoins();
  UserDataManager::Clear();
  ASSERT_FALSE(fs::exists(olderSave));
  const Json imported = SavedProgress();
  // The written save names what it holds.
  EXPECT_EQ(imported[UserDataManager::kImportedKey],
            Json({{olderSave.filename().string(), UserDataManager::Fingerprint(bytes)}}));

  FileUtils::WriteAllBytes(olderSave, bytes);
  if (GetParam().deleteFails) FileUtils::SetDeleteFault(olderSave);
  for (int start = 1; start <= 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    engine::LogCapture log;
    UserDataManager& again = Start();
    EXPECT_EQ(Items(again.ShopData()).at("GADGET_FORCEBLASTER").first, ImportedGadgets(legacy));
    EXPECT_EQ(again.MainData().GetCoins(), coins);
    UserDataManager::Clear();
    EXPECT_EQ(SavedProgress(), imported);
    EXPECT_EQ(fs::exists(olderSave), GetParam().deleteFails);
    const bool found = GetParam().deleteFails || start == 1;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "already holds the import of " + olderSave.string()),
              found ? 1 : 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Cannot delete " + olderSave.string()),
              GetParam().deleteFails ? 1 : 0);
  }
  // Once it can be deleted, the next start does.
  FileUtils::SetDeleteFault(std::nullopt);
  EXPECT_EQ(Items(Start().ShopData()).at("GADGET_FORCEBLASTER").first, ImportedGadgets(legacy));
  EXPECT_FALSE(fs::exists(olderSave));
  EXPECT_TRUE(hooks_.exceptions.empty()) << hooks_.exceptions.front();
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordedImportTable,
                         ::testing::Values(RecordedImport{"xml_save_put_back", true, false},
                                           RecordedImport{"xml_save_that_stays", true, true},
                                           RecordedImport{"json_save_put_back", false, false},
                                           RecordedImport{"json_save_that_stays", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveImportTest, AnOlderSaveOtherThanTheOneRecordedIsImported) {
  PlaceLegacy("Records.dat");
  EXPECT_EQ(Start().Stats().BonusCollected, 12);
  UserDataManager::Clear();
  PlaceLegacy("Records_broken.dat");
  EXPECT_EQ(Start().Stats().BonusCollected, 4);
  EXPECT_FALSE(fs::exists(OlderSave(true)));
  EXPECT_EQ(SavedDocument()[UserDataManager::kImportedKey],
            Json({{"Records.dat",
                   UserDataManager::Fingerprint(FileUtils::ReadAllBytes(kSaves / "Records_broken.dat"))}}));
}

// An older save that cannot be deciphered or parsed, or holds nothing this game reads, is reported and kept
// aside beside itself, as the save is; nothing of it is imported, and the next start is clean.
struct UnreadableOlderSave {
  const char* name;
  bool legacy;
  std::function<Bytes()> bytes;
};

void PrintTo(const UnreadableOlderSave& c, std::ostream* out) { *out << c.name; }

Bytes Plain(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A save of the previous engine with the parts the import reads, each value in them damaged or missing.
constexpr std::string_view kEveryValueDamaged =
    "<Root><User><GameStats><Coins Value=\"lots\"/><PointsRecord><Track Value=\"9\"/></PointsRecord></GameStats>"
    "<Statistics><Distance Value=\"far\"/></Statistics><ShopData><Gadgets><Item ID=\"GEAR_CAP\"/></Gadgets>"
    "</ShopData></User></Root>";

class UnreadableOlderSaveTable : public SaveImportTest, public ::testing::WithParamInterface<UnreadableOlderSave> {};

TEST_P(UnreadableOlderSaveTable, IsReportedAndKeptAside) {
  const fs::path olderSave = OlderSave(GetParam().legacy);
  const Bytes bytes = GetParam().bytes();
  FileUtils::WriteAllBytes(olderSave, bytes);
  engine::LogCapture log;
  UserDataManager& userData = Start();
  EXPECT_EQ(userData.MainData().GetCoins(), 0);
  EXPECT_FALSE(fs::exists(olderSave));
  const std::vector<fs::path> copies = SetAsideCopies(olderSave);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].filename(), olderSave.filename().string() + ".bad.1");
  EXPECT_EQ(FileUtils::ReadAllBytes(copies[0]), bytes);
  ASSERT_EQ(hooks_.exceptions.size(), 1u);
  EXPECT_TRUE(AllReportsName(olderSave.filename().c_str())) << hooks_.exceptions[0];
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is kept as " + copies[0].string()), 1);
  EXPECT_TRUE(userData.CanWrite());
  EXPECT_FALSE(SavedDocument().contains(UserDataManager::kImportedKey));
  UserDataManager::Clear();
  hooks_.exceptions.clear();
  Start();
  EXPECT_TRUE(hooks_.exceptions.empty());
  EXPECT_EQ(SetAsideCopies(olderSave).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableOlderSaveTable,
    ::testing::Values(
        UnreadableOlderSave{"xml_save_no_xml", true,
                            [] { return FileUtils::ReadAllBytes(kSaves / "Records_not_xml.dat"); }},
        UnreadableOlderSave{"xml_save_empty", true, [] { return Bytes{}; }},
        UnreadableOlderSave{"json_save_undecipherable", false, [] { return Bytes(40, 9); }},
        UnreadableOlderSave{"json_save_empty", false, [] { return Bytes{}; }},
        UnreadableOlderSave{"json_save_no_json", false, [] { return EncryptUtil::Encrypt("hello, save"); }},
        UnreadableOlderSave{"json_save_an_array", false, [] { return EncryptUtil::Encrypt("[1, 2]"); }},
        // Texts that parse but hold nothing this game reads: importing them would delete them for nothing.
        UnreadableOlderSave{"xml_save_without_root_user", true,
                            [] { return Plain("<Root><Player Name=\"x\"/></Root>"); }},
        UnreadableOlderSave{"xml_save_user_without_any_part", true,
                            [] { return Plain("<Root><User><Profile/></User></Root>"); }},
        UnreadableOlderSave{"xml_save_without_a_readable_value", true,
                            [] { return Plain(kEveryValueDamaged); }},
        UnreadableOlderSave{"json_save_without_a_known_member", false,
                            [] { return EncryptUtil::Encrypt(R"({"wallet": {"Coins": 5}})"); }},
        UnreadableOlderSave{"json_save_every_member_of_the_wrong_type", false,
                            [] {
                              return EncryptUtil::Encrypt(R"({"playerDataUser": 1, "playerDataWallet": "lots",
                                                              "playerDataStats": [1], "playerDataOptions": null})");
                            }},
        UnreadableOlderSave{"json_save_without_a_readable_value", false,
                            [] {
                              return EncryptUtil::Encrypt(
                                  R"({"playerDataWallet": {"Coins": "lots"}, "playerDataStats": {"JumpsCount": -0.5}})");
                            }},
        UnreadableOlderSave{"json_save_nested_too_deep", false,
                            [] {
                              return EncryptUtil::Encrypt("{\"playerDataUser\": " + std::string(100000, '[') +
                                                          std::string(100000, ']') + "}");
                            }}),
    [](const auto& info) { return std::string(info.param.name); });

// Set aside whole, such a save changes nothing of the save it would have been imported into: the consent stays
// given, the records stay.
TEST_F(SaveImportTest, AnOlderSaveWhoseEveryValueIsDamagedChangesNothing) {
  {
    UserDataManager& before = Start();
    before.Options().GDPR = true;
    before.Options().SaveData();
    before.GameStats().TrackStatsAdd("TECHPARK_STORY_01", Record{5, 1, 0});
  }
  const Json saved = SavedProgress();
  UserDataManager::Clear();
  FileUtils::WriteAllBytes(OlderSave(true), Plain(kEveryValueDamaged));
  UserDataManager& userData = Start();
  EXPECT_TRUE(userData.Options().GDPR);
  EXPECT_EQ(Records(userData.GameStats()),
            (std::map<std::string, std::tuple<int, int, std::int64_t>>{{"TECHPARK_STORY_01", {5, 1, 0}}}));
  EXPECT_EQ(SavedProgress(), saved);
  EXPECT_EQ(SetAsideCopies(OlderSave(true)).size(), 1u);
}

TEST_F(SaveImportTest, EveryUnreadableOlderSaveIsKeptUnderANameOfItsOwnTheNewestFew) {
  const fs::path olderSave = OlderSave(false);
  engine::Log::SetConsoleEnabled(false);
  constexpr int kStarts = UserDataManager::kKeptBadSaves + 2;
  for (int start = 1; start <= kStarts; ++start) {
    UserDataManager::Clear();
    FileUtils::WriteAllBytes(olderSave, Bytes(40, static_cast<std::uint8_t>(start)));
    Start();
  }
  engine::Log::SetConsoleEnabled(true);
  std::vector<Bytes> kept;
  for (const fs::path& copy : SetAsideCopies(olderSave)) kept.push_back(FileUtils::ReadAllBytes(copy));
  std::vector<Bytes> newest;
  for (int start = kStarts - UserDataManager::kKeptBadSaves + 1; start <= kStarts; ++start) {
    newest.push_back(Bytes(40, static_cast<std::uint8_t>(start)));
  }
  ASSERT_EQ(kept, newest);
  EXPECT_EQ(SetAsideCopies(olderSave).back().filename(), "playerData.dat.bad." + std::to_string(kStarts));
}

// An older save that exists but cannot be read right now (a passing read error) is reported and left as it
// is; the next start that can read it imports it.
class PassingReadErrorTable : public SaveImportTest, public ::testing::WithParamInterface<bool> {
 protected:
  void TearDown() override {
    FileUtils::SetReadFault(std::nullopt);
    SaveImportTest::TearDown();
  }
};

TEST_P(PassingReadErrorTable, LeavesTheOlderSaveForTheNextStart) {
  const bool legacy = GetParam();
  const fs::path olderSave = OlderSave(legacy);
  PlaceOlderSave(legacy);
  const Bytes bytes = FileUtils::ReadAllBytes(olderSave);
  FileUtils::SetReadFault(olderSave);
  {
    engine::LogCapture log;
    UserDataManager& userData = Start();
    EXPECT_EQ(Items(userData.ShopData()).count("GADGET_FORCEBLASTER"), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, olderSave.string() + " is left as it is"), 1);
  }
  ASSERT_EQ(hooks_.exceptions.size(), 1u);
  EXPECT_TRUE(AllReportsName(olderSave.filename().c_str())) << hooks_.exceptions[0];
  FileUtils::SetReadFault(std::nullopt);
  EXPECT_EQ(FileUtils::ReadAllBytes(olderSave), bytes);
  EXPECT_TRUE(SetAsideCopies(olderSave).empty());

  UserDataManager::Clear();
  EXPECT_EQ(Items(Start().ShopData()).at("GADGET_FORCEBLASTER").first, ImportedGadgets(legacy));
  EXPECT_FALSE(fs::exists(olderSave));
}

INSTANTIATE_TEST_SUITE_P(Formats, PassingReadErrorTable, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "xml_save" : "json_save"); });

// What a start that cannot write does to the two older saves: nothing. The next start that can write imports
// them once, as a start with nothing in the way would have.
struct UnwrittenImport {
  const char* name;
  // Makes the start's writes fail; returns what undoes it.
  std::function<std::function<void()>(const fs::path& save)> block;
};

void PrintTo(const UnwrittenImport& c, std::ostream* out) { *out << c.name; }

class UnwrittenImportTable : public SaveImportTest, public ::testing::WithParamInterface<UnwrittenImport> {};

TEST_P(UnwrittenImportTable, KeepsBothOlderSavesForTheNextStart) {
  PlaceLegacy("Records.dat");
  PlaceOlderJson("playerData.json");
  const int importedCoins = 880;  // the older JSON save's wallet comes last

  const std::function<void()> unblock = GetParam().block(SavePath());
  {
    engine::LogCapture log;
    UserDataManager& blocked = Start();
    EXPECT_EQ(blocked.MainData().GetCoins(), importedCoins) << "this run still has what the older saves hold";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is not written; the file stays until a save holding it is"), 2);
  }
  unblock();
  EXPECT_TRUE(fs::exists(data_ / LegacyEngineMigration::filename));
  EXPECT_TRUE(fs::exists(data_ / PlayerDataStorage::kFileName));

  UserDataManager::Clear();
  UserDataManager& next = Start();
  EXPECT_EQ(next.MainData().GetCoins(), importedCoins);
  // Counts are added by an import: a second import over a written first would show twice the count.
  EXPECT_EQ(Items(next.ShopData()).at("GADGET_FORCEBLASTER"), std::make_pair(6, false));
  EXPECT_EQ(SavedDocument()["MainData"]["Coins"], importedCoins);
  EXPECT_FALSE(fs::exists(data_ / LegacyEngineMigration::filename));
  EXPECT_FALSE(fs::exists(data_ / PlayerDataStorage::kFileName));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnwrittenImportTable,
    ::testing::Values(
        // A folder that refuses new files, as a read-only or full one does.
        UnwrittenImport{"folder_refuses_files",
                        [](const fs::path&) {
                          FileUtils::SetWriteFault(WriteStage::Create);
                          return [] { FileUtils::SetWriteFault(std::nullopt); };
                        }},
        UnwrittenImport{"disk_full",
                        [](const fs::path&) {
                          FileUtils::SetWriteFault(WriteStage::Write);
                          return [] { FileUtils::SetWriteFault(std::nullopt); };
                        }},
        // A save that exists but cannot be read this run: the run writes nothing over it.
        UnwrittenImport{"save_unreadable_this_run",
                        [](const fs::path& save) {
                          fs::create_directories(save);
                          return [save] { fs::remove_all(save); };
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

// A write fault at every write of a start that imports an older save in turn, lasting to the end of the start
// or for that write only. The file holds the whole import or none of it, the older save goes only once the
// whole import is written, and the next start ends as it would after a start with nothing in the way: no
// count added twice, no record reported again as left out.
struct CutImport {
  const char* name;
  bool legacy;  // "Records.dat", else "playerData.dat"
  // How many writes fail from the cut on; 0: every one to the end of the start.
  unsigned failing;
};

void PrintTo(const CutImport& c, std::ostream* out) { *out << c.name; }

class CutImportTable : public SaveImportTest, public ::testing::WithParamInterface<CutImport> {
 protected:
  // A data folder with nothing but the older save.
  void PlaceOnly() {
    fs::remove_all(data_);
    fs::create_directories(data_);
    PlaceOlderSave(GetParam().legacy);
  }
};

TEST_P(CutImportTable, TheFileHoldsTheWholeImportOrNone) {
  const fs::path olderSave = OlderSave(GetParam().legacy);
  Start();
  UserDataManager::Clear();
  const Json nothingImported = SavedProgress();
  PlaceOnly();
  Start();
  UserDataManager::Clear();
  const Json imported = SavedProgress();
  const int importedGadgets = ImportedGadgets(GetParam().legacy);
  ASSERT_EQ(Items(Start().ShopData()).at("GADGET_FORCEBLASTER").first, importedGadgets);
  UserDataManager::Clear();
  const Json nextStart = SavedProgress();

  bool importWriteFailed = false;
  for (unsigned cut = 0;; ++cut) {
    SCOPED_TRACE("writes fail from the start's write " + std::to_string(cut));
    ASSERT_LT(cut, 100u) << "the start never ends its writes";
    PlaceOnly();
    int failedWrites = 0;
    {
      engine::LogCapture log;
      FileUtils::SetWriteFault(WriteStage::Write, cut, GetParam().failing);
      Start();
      FileUtils::SetWriteFault(std::nullopt);
      UserDataManager::Clear();
      failedWrites = log.Count(engine::LogLevel::Error, "Error write data");
      if (log.Count(engine::LogLevel::Warning, "is not written") > 0) importWriteFailed = true;
    }
    if (!fs::exists(olderSave)) {
      EXPECT_EQ(SavedProgress(), imported);
    } else if (fs::exists(SavePath())) {
      EXPECT_EQ(SavedProgress(), nothingImported);
    }

    engine::LogCapture log;
    UserDataManager& next = Start();
    EXPECT_EQ(Items(next.ShopData()).at("GADGET_FORCEBLASTER").first, importedGadgets);
    EXPECT_EQ(SavedProgress(), nextStart);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "is left out"), 0);
    EXPECT_FALSE(fs::exists(olderSave));
    UserDataManager::Clear();
    if (failedWrites == 0) break;
  }
  EXPECT_TRUE(importWriteFailed) << "no cut reached the import's write";
}

INSTANTIATE_TEST_SUITE_P(Cases, CutImportTable,
                         ::testing::Values(CutImport{"xml_save_to_the_end", true, 0},
                                           CutImport{"xml_save_one_write", true, 1},
                                           CutImport{"json_save_to_the_end", false, 0},
                                           CutImport{"json_save_one_write", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveImportTest, TheLeftoverFontsFolderGoesOnlyFromTheDataFolder) {
  fs::create_directories(data_ / "Fonts" / "deep");
  WriteText(data_ / "Fonts" / "deep" / "old.ttf", "glyphs");
  Start();
  EXPECT_FALSE(fs::exists(data_ / "Fonts"));

  // Without a data folder a relative "Fonts" of the working folder is left alone.
  UserDataManager::Clear();
  const fs::path work = data_ / "work";
  fs::create_directories(work / "Fonts");
  const fs::path saved = fs::current_path();
  fs::current_path(work);
  UserDataManager::Init(UserDataSettings{{}, {}, &hooks_});
  fs::current_path(saved);
  EXPECT_TRUE(fs::exists(work / "Fonts"));
}

}  // namespace
}  // namespace freerun::shell_testing
