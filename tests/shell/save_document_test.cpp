// The save document: a fresh start's exact document, what a second start changes, the treatment of saves
// that cannot be used, passing read errors, failed writes and keys the game does not know.

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

#include "foundation/cipher/encrypt_util.h"
#include "foundation/cipher/encryption_util.h"
#include "shell/save/save_json.h"
#include "shell_test_support.h"

namespace freerun::shell_testing {
namespace {

using SaveDocumentTest = ShellTest;

// Runs the save manager on a scratch folder and compares what it leaves on disk with what it holds
// in memory. Most tests put a file or folder in place, call Start, and then look at the saved
// document, the copies set aside and the hooks, which record what start-up reported or applied.
// Clear followed by another Start stands in for quitting and launching again. Two tables drive the
// failures, one with saves whose content is unusable and one with folders that cannot be used.
// Injected write faults stay in force until reset, so tests that set one must also clear it.
TEST_F(SaveDocumentTest, AFreshStartWritesTheGoldenDocument) {
  Start();
  const std::string text = FileUtils::ReadAllText(SavePath(), true);
  // The golden file ends with a newline and the save does not, so one is added before the exact
  // comparison.
  EXPECT_EQ(text + "\n", ReadText(kShellData / "golden" / "fresh_save.json"));
  // Start-up applied the options and the device's language.
  ASSERT_EQ(hooks_.volumes.size(), 1u);
  EXPECT_EQ(hooks_.volumes[0], (std::pair<float, float>{1, 1}));
  // The device's language is handed to the game but not stored: the document keeps a null Locale,
  // so a later change of the device's language is still followed.
  EXPECT_EQ(hooks_.locales.back(), std::optional<std::string>("eng"));
  EXPECT_TRUE(hooks_.exceptions.empty());
  EXPECT_EQ(UserDataManager::RuntimeInfo().LocationModeType, LocationModeType::Classic);
}

TEST_F(SaveDocumentTest, ASecondStartRaisesTheStartingTricksAndReadsEverythingBack) {
  {
    // The block ends the life of this reference before Clear destroys the manager it refers to.
    UserDataManager& first = Start();
    first.MainData().AddCoins(250);
    first.Stats().SetInitialData(12.5f, 1, 2, 3, 4, 5, 6, 7, 8, 9);
    first.Stats().SaveData();
    first.Options().SoundLevel = 0.4f;
    first.Options().Music = false;
    first.Options().GDPR = true;
    first.Options().Locale = "deu";
    first.Options().CurrentLocaleIndex = 2;
    // Fields assigned directly reach the file only through SaveData; AddCoins above writes the
    // save by itself.
    first.Options().SaveData();
    ASSERT_TRUE(first.GameStats().TrackStatsAdd("DOWNTOWN_STORY_01", Record{1234, 2, 651230000}));
    first.ShopData().Add("GADGET_FORCEBLASTER", 3, true);
    first.OldData().SetOldData({{"User", "runner"}, {"Rating", "4.5"}});
  }
  UserDataManager::Clear();
  UserDataManager& second = Start();
  EXPECT_EQ(second.MainData().GetCoins(), 250);
  const Stats& stats = second.Stats();
  EXPECT_FLOAT_EQ(stats.TotalRunningDistance, 12.5f);
  // The nine values all differ, so two counters swapped on the way to the file or back would show
  // up here.
  EXPECT_EQ((std::vector<int>{stats.JumpsCount, stats.SlidesCount, stats.BonusCollected, stats.CoinsCollected,
                              stats.TricksPerformed, stats.Death, stats.DeathByHunter, stats.HuntersKilled,
                              stats.GlassBroken}),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_FLOAT_EQ(second.Options().SoundLevel, 0.4f);
  EXPECT_FALSE(second.Options().Music);
  EXPECT_TRUE(second.Options().GDPR);
  EXPECT_EQ(second.Options().Locale, std::optional<std::string>("deu"));
  EXPECT_EQ(second.Options().CurrentLocaleIndex, 2);
  // The stored language is applied, not the device's.
  EXPECT_EQ(hooks_.locales.back(), std::optional<std::string>("deu"));
  const Record* record = second.GameStats().GetTrackStats("DOWNTOWN_STORY_01");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Points, 1234);
  EXPECT_EQ(record->Stars, 2);
  EXPECT_EQ(record->TimeSpan, 651230000);
  // Times are held in ticks of 100 nanoseconds, ten million to a second: 651230000 ticks are
  // 65.123 seconds, written as one minute and 5.1230000 seconds.
  EXPECT_EQ(SavedEmbedded("GameStats", "TrackStats")["DOWNTOWN_STORY_01"]["TimeSpan"], "00:01:05.1230000");
  EXPECT_EQ(second.ShopData().GetCount("GADGET_FORCEBLASTER"), 3);
  EXPECT_TRUE(second.ShopData().IsEquipped("GADGET_FORCEBLASTER"));
  EXPECT_EQ(second.OldData().data(), (OldData::Data{{"Rating", "4.5"}, {"User", "runner"}}));
  for (const char* trick : kStartingTricks) {
    // Every start adds one of each starting trick: the first gave 1, this one makes it 2.
    EXPECT_EQ(second.ShopData().GetCount(trick), 2) << trick;
    EXPECT_TRUE(second.ShopData().IsEquipped(trick)) << trick;
  }
  EXPECT_EQ(SavedEmbedded("ShopData", "Items")[0]["id"], "TRICK_JUMPTUMBLE");
  EXPECT_TRUE(hooks_.exceptions.empty());
}

TEST_F(SaveDocumentTest, ASecondStartOfAFreshSaveChangesOnlyTheTrickCounts) {
  Start();
  UserDataManager::Clear();
  Start();
  Json expected = Json::parse(ReadText(kShellData / "golden" / "fresh_save.json"));
  // Items is a string that itself contains JSON, so this comparison also fixes the order of its
  // members and its spacing.
  expected["ShopData"]["Items"] =
      R"([{"id":"TRICK_JUMPTUMBLE","count":2,"isEquip":true},{"id":"TRICK_SPINNINGVAULT","count":2,"isEquip":true}])";
  EXPECT_EQ(SavedDocument(), expected);
}

TEST_F(SaveDocumentTest, UnknownKeysSurviveAndMissingSectionsTakeDefaults) {
  WriteSave(Json::parse(R"({"V": 7, "Extra": {"a": [1, 2]},
                            "MainData": {"Coins": 40, "Gems": 3},
                            "Stats": {"JumpsCount": "12"},
                            "ShopData": {"Items": "[{\"id\":\"GEAR_SCARF\",\"count\":1,\"isEquip\":false}]"}})"));
  UserDataManager& userData = Start();
  EXPECT_EQ(userData.MainData().GetCoins(), 40);
  // A number written as text is accepted when it parses; the table of bad saves has "lots" as a
  // value that does not.
  EXPECT_EQ(userData.Stats().JumpsCount, 12);
  EXPECT_FALSE(userData.Options().GDPR);
  EXPECT_EQ(hooks_.locales.back(), std::optional<std::string>("eng"));
  const Json saved = SavedDocument();
  EXPECT_EQ(saved["V"], 7);
  EXPECT_EQ(saved["Extra"], Json::parse(R"({"a": [1, 2]})"));
  EXPECT_EQ(saved["MainData"]["Gems"], 3);
  EXPECT_EQ(saved["Options"]["SoundLevel"], 1.0);
  EXPECT_EQ(saved["Options"]["Locale"], nullptr);
  // The stored scarf stays and the two starting tricks are added to it, which makes three.
  EXPECT_EQ(SavedEmbedded("ShopData", "Items").size(), 3u);
  EXPECT_TRUE(SetAside().empty());
  EXPECT_TRUE(hooks_.exceptions.empty());
}

// --- Saves that cannot be used -------------------------------------------------------------------------

struct BadSave {
  const char* name;
  // The bytes of the file, made from a valid save's bytes.
  std::function<Bytes(const Bytes& valid)> bytes;
};

Bytes Enciphered(std::string_view text) {
  static const Bytes iv(16, 7);  // a fixed IV, so every run damages the same bytes
  return EncryptUtil::Encrypt(text, iv);
}

// Nested(2) gives "[[]]", so the depth counts the brackets open at the innermost point.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Replaces only the named members of a valid document. With {"MainData": {"Coins": "lots"}}
// everything but Coins stays good, so a refusal can only come from that one value.
Bytes WithSection(const std::string& json) {
  Json document = Json::parse(ReadText(kShellData / "golden" / "fresh_save.json"));
  const Json changes = Json::parse(json);
  for (const auto& [key, value] : changes.items()) {
    for (const auto& [member, inner] : value.items()) document[key][member] = inner;
  }
  return Enciphered(document.dump(2));
}

class BadSaveTable : public SaveDocumentTest, public ::testing::WithParamInterface<BadSave> {};

// One bad value condemns the whole save: the original is moved aside, the run starts from defaults
// and a fresh document takes its place. Each case must be reported exactly once, to the hooks and
// to the log.
TEST_P(BadSaveTable, IsReportedKeptAsideAndReplacedByAFreshDocument) {
  const Bytes valid = Enciphered(ReadText(kShellData / "golden" / "fresh_save.json"));
  const Bytes bytes = GetParam().bytes(valid);
  FileUtils::WriteAllBytes(SavePath(), bytes);
  engine::LogCapture log;
  UserDataManager& userData = Start();
  ASSERT_EQ(hooks_.exceptions.size(), 1u);
  EXPECT_TRUE(hooks_.exceptions[0].starts_with("Error read data: ")) << hooks_.exceptions[0];
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error read data: "), 1);
  ASSERT_EQ(SetAside().size(), 1u);
  // Compared as raw bytes because many of these files cannot be deciphered; the copy must be what
  // the player had, with nothing converted.
  EXPECT_EQ(FileUtils::ReadAllBytes(SetAside()[0]), bytes);
  EXPECT_EQ(FileUtils::ReadAllText(SavePath(), true) + "\n", ReadText(kShellData / "golden" / "fresh_save.json"));
  EXPECT_EQ(userData.MainData().GetCoins(), 0);
  // Writing is allowed again because the damaged file is already out of the way. A save that could
  // not be read at all is treated differently, see APassingReadErrorTouchesNothing.
  EXPECT_TRUE(userData.CanWrite());
}

// The cases follow the stages of reading: first bytes that do not decipher, then text that is not
// a JSON object, then sections and members of the wrong type, and last nesting that goes too deep.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSaveTable,
    ::testing::Values(
        BadSave{"empty", [](const Bytes&) { return Bytes{}; }},
        BadSave{"short", [](const Bytes&) { return Bytes{1, 2, 3, 4, 5}; }},
        BadSave{"iv_only", [](const Bytes& valid) { return Bytes(valid.begin(), valid.begin() + 16); }},
        BadSave{"truncated_to_a_block", [](const Bytes& valid) { return Bytes(valid.begin(), valid.begin() + 16 * 9); }},
        BadSave{"truncated_mid_block", [](const Bytes& valid) { return Bytes(valid.begin(), valid.end() - 5); }},
        BadSave{"corrupt_middle",
                [](const Bytes& valid) {
                  Bytes b = valid;
                  // Changes bytes 64 to 95, two whole blocks of 16. XOR with a nonzero value
                  // alters every byte in the range, so no byte can stay right by chance.
                  for (std::size_t i = 64; i < 96; ++i) b[i] ^= 0x5a;
                  return b;
                }},
        BadSave{"other_key",
                [](const Bytes&) {
                  // The text is valid JSON and properly enciphered; only the key differs from the
                  // game's own.
                  const Bytes key(16, 0x11);
                  return *EncryptionUtil::Encrypt(std::string_view(R"({"V":1})"), key, Bytes(16, 3));
                }},
        BadSave{"plain_text_json", [](const Bytes&) { const std::string t = R"({"V": 1, "MainData": {"Coins": 5}})"; return Bytes(t.begin(), t.end()); }},
        BadSave{"not_json", [](const Bytes&) { return Enciphered("hello, save"); }},
        BadSave{"json_array", [](const Bytes&) { return Enciphered("[1, 2, 3]"); }},
        BadSave{"empty_text", [](const Bytes&) { return Enciphered(""); }},
        BadSave{"section_not_an_object", [](const Bytes&) { return Enciphered(R"({"V": 1, "MainData": 5})"); }},
        BadSave{"coins_not_a_number", [](const Bytes&) { return WithSection(R"({"MainData": {"Coins": "lots"}})"); }},
        BadSave{"count_null", [](const Bytes&) { return WithSection(R"({"Stats": {"JumpsCount": null}})"); }},
        BadSave{"level_an_array", [](const Bytes&) { return WithSection(R"({"Options": {"MusicLevel": [1]}})"); }},
        BadSave{"locale_a_number", [](const Bytes&) { return WithSection(R"({"Options": {"Locale": 5}})"); }},
        BadSave{"track_stats_not_json", [](const Bytes&) { return WithSection(R"({"GameStats": {"TrackStats": "{oops"}})"); }},
        BadSave{"track_time_no_duration",
                [](const Bytes&) {
                  // TrackStats is JSON inside a JSON string, so its quotes are escaped once more.
                  // The outer document parses, and the fault shows only when the inner text is
                  // read.
                  return WithSection(R"({"GameStats": {"TrackStats": "{\"A\":{\"Points\":1,\"Stars\":1,\"TimeSpan\":\"soon\"}}"}})");
                }},
        BadSave{"track_stars_text",
                [](const Bytes&) {
                  return WithSection(R"({"GameStats": {"TrackStats": "{\"A\":{\"Stars\":\"three\"}}"}})");
                }},
        BadSave{"items_not_a_list", [](const Bytes&) { return WithSection(R"({"ShopData": {"Items": "{}"}})"); }},
        BadSave{"item_without_id", [](const Bytes&) { return WithSection(R"({"ShopData": {"Items": "[{\"count\":1}]"}})"); }},
        BadSave{"item_listed_twice",
                [](const Bytes&) {
                  // A repeated id is refused; the counts are not added up, and neither entry wins
                  // over the other.
                  return WithSection(R"({"ShopData": {"Items": "[{\"id\":\"A\",\"count\":1},{\"id\":\"A\",\"count\":2}]"}})");
                }},
        BadSave{"old_data_a_list", [](const Bytes&) { return WithSection(R"({"OldData": {"Data": "[1]"}})"); }},
        // Read with a bound on nesting: past it neither the reader nor the writer would see the end of it.
        BadSave{"nested_too_deep",
                [](const Bytes&) { return Enciphered(R"({"V": 1, "Extra": )" + Nested(100000) + "}"); }},
        BadSave{"section_string_nested_too_deep",
                [](const Bytes&) {
                  // The inner text is parsed separately, so the bound on nesting has to hold there
                  // as well as for the document around it.
                  return WithSection(R"({"GameStats": {"TrackStats": "{\"A\": {\"Points\": )" + Nested(100000) + R"(}}"}})");
                }}),
    [](const auto& info) { return std::string(info.param.name); });

// The bound on nesting leaves room for what the game does not know: a member nested up to it is kept and
// written back, one level more sets the save aside.
TEST_F(SaveDocumentTest, NestingUpToTheBoundIsKeptAndWrittenBack) {
  // Extra sits inside the root object, so its own nesting may be one less than the bound for the
  // whole to reach it exactly.
  const std::size_t inside = save_json::kMaxNesting - 1;  // the root is the first level
  Json document = Json::parse(ReadText(kShellData / "golden" / "fresh_save.json"));
  document["Extra"] = Json::parse(Nested(inside));
  WriteSave(document);
  Start();
  EXPECT_EQ(SavedDocument()["Extra"], Json::parse(Nested(inside)));
  EXPECT_TRUE(SetAside().empty());
  UserDataManager::Clear();
  document["Extra"] = Json::parse(Nested(inside + 1));
  WriteSave(document);
  Start();
  // The fresh document that replaces the refused save knows nothing of Extra; the member survives
  // only in the copy set aside.
  EXPECT_FALSE(SavedDocument().contains("Extra"));
  EXPECT_EQ(SetAside().size(), 1u);
}

TEST_F(SaveDocumentTest, EveryUnreadableSaveIsKeptUnderANameOfItsOwnTheNewestFew) {
  // Files of the same family that are no numbered copy are not ours to count or delete.
  WriteText(data_ / "UserData.data.bad", "an older build's copy");
  WriteText(data_ / "UserData.data.bad.x", "not a copy");
  engine::Log::SetConsoleEnabled(false);
  // Two starts more than the number of copies kept, so the two oldest copies must have been
  // deleted by the end.
  constexpr int kStarts = UserDataManager::kKeptBadSaves + 2;
  for (int start = 1; start <= kStarts; ++start) {
    UserDataManager::Clear();
    // Plain text where an enciphered save is expected, with the number in it to tell later which
    // start each copy came from.
    WriteText(SavePath(), "damaged save " + std::to_string(start));
    Start();
    const std::vector<fs::path> copies = SetAside();
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(copies.back().filename(), "UserData.data.bad." + std::to_string(start));
    EXPECT_EQ(ReadText(copies.back()), "damaged save " + std::to_string(start));
  }
  engine::Log::SetConsoleEnabled(true);
  std::vector<std::string> kept;
  for (const fs::path& copy : SetAside()) kept.push_back(ReadText(copy));
  std::vector<std::string> newest;
  // The oldest survivor is kStarts - kKeptBadSaves + 1, and as kStarts is two above the bound this
  // comes to 3: copies 1 and 2 are gone.
  for (int start = kStarts - UserDataManager::kKeptBadSaves + 1; start <= kStarts; ++start) {
    newest.push_back("damaged save " + std::to_string(start));
  }
  EXPECT_EQ(kept, newest);
  EXPECT_EQ(ReadText(data_ / "UserData.data.bad"), "an older build's copy");
  EXPECT_EQ(ReadText(data_ / "UserData.data.bad.x"), "not a copy");
  // Numbers go on from the newest copy, also across a gap.
  UserDataManager::Clear();
  WriteText(data_ / "UserData.data.bad.41", "a copy from long ago");
  WriteText(SavePath(), "damaged once more");
  Start();
  EXPECT_EQ(SetAside().back().filename(), "UserData.data.bad.42");
  // The copies already kept, the planted number 41 and the new 42 are two above the bound, so two
  // old ones are removed in this start.
  EXPECT_EQ(SetAside().size(), UserDataManager::kKeptBadSaves);
}

// A read that fails says nothing about the content, which may be perfectly good. So nothing is set
// aside or replaced, and writing stays off for the whole run, while values in memory go on
// changing.
TEST_F(SaveDocumentTest, APassingReadErrorTouchesNothing) {
  // A folder in the file's place: it exists but every read fails.
  fs::create_directories(SavePath());
  WriteText(SavePath() / "inside", "kept");
  UserDataManager& userData = Start();
  ASSERT_EQ(hooks_.exceptions.size(), 1u);
  EXPECT_TRUE(hooks_.exceptions[0].starts_with("Error read data: "));
  EXPECT_FALSE(userData.CanWrite());
  userData.MainData().AddCoins(5);
  EXPECT_EQ(userData.MainData().GetCoins(), 5);
  // The save is refused with false; the directory in the file's place and what it contains must
  // stay as they were.
  EXPECT_FALSE(userData.SaveUserDate());
  EXPECT_TRUE(fs::is_directory(SavePath()));
  EXPECT_EQ(ReadText(SavePath() / "inside"), "kept");
  EXPECT_TRUE(SetAside().empty());
}

// A data folder the save cannot use: the run writes nothing over what is there, and says why, naming the
// folder, so that the game can tell the player and its exit can say so.
struct UnusableFolder {
  const char* name;
  // Makes the case in the scratch folder; the data folder to start on.
  std::function<fs::path(const fs::path& scratch)> make;
  UserDataManager::NotKept kind;
  // "{folder}" stands for the data folder.
  const char* reason;
  // Root reads and writes whatever the modes say.
  bool onlyForOthersThanRoot = false;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const UnusableFolder& c, std::ostream* out) { *out << c.name; }

class UnusableFolderTable : public SaveDocumentTest, public ::testing::WithParamInterface<UnusableFolder> {
 protected:
  // The write fault and the folder's mode outlast the test body, so both are undone before the
  // base fixture cleans up. The error code absorbs the failure in cases that never made a "locked"
  // folder.
  void TearDown() override {
    FileUtils::SetWriteFault(std::nullopt);
    std::error_code ec;
    fs::permissions(data_ / "locked", fs::perms::owner_all, ec);
    SaveDocumentTest::TearDown();
  }
};

TEST_P(UnusableFolderTable, TheRunWritesNothingAndSaysWhy) {
  if (GetParam().onlyForOthersThanRoot && ::geteuid() == 0) {
    GTEST_SKIP() << "running as root, whom a folder's mode does not stop";
  }
  // Must run before Init: besides naming the folder, a case may change its permissions or set a
  // write fault.
  const fs::path folder = GetParam().make(data_);
  engine::Log::SetConsoleEnabled(false);
  // Init is called directly because the data folder differs between cases.
  UserDataManager* userData = UserDataManager::Init(UserDataSettings{folder, {}, &hooks_});
  engine::Log::SetConsoleEnabled(true);
  ASSERT_NE(userData, nullptr);
  EXPECT_EQ(userData->ProgressNotKept(), GetParam().kind);
  std::string reason = GetParam().reason;
  // 8 is the length of "{folder}". Each reason holds it at most once, so a single replacement is
  // enough.
  if (const auto at = reason.find("{folder}"); at != std::string::npos) reason.replace(at, 8, folder.string());
  EXPECT_EQ(userData->NotKeptReason(), reason);
  // The values in memory still serve the run.
  userData->MainData().AddCoins(5);
  EXPECT_EQ(userData->MainData().GetCoins(), 5);
  // AddCoins tries to save as well, and that must not turn the first finding into another kind,
  // such as CannotRead into CannotWrite.
  EXPECT_EQ(userData->ProgressNotKept(), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableFolderTable,
    ::testing::Values(
        UnusableFolder{"no_folder", [](const fs::path&) { return fs::path(); }, UserDataManager::NotKept::NoFolder,
                       "the system gave no data folder"},
        UnusableFolder{"a_file",
                       [](const fs::path& scratch) {
                         // With a plain file where the folder should be, there is no save to read,
                         // so start-up goes on as for a new player and fails at its first write.
                         // That is why the kind is CannotWrite.
                         WriteText(scratch / "file", "not a folder");
                         return scratch / "file";
                       },
                       UserDataManager::NotKept::CannotWrite,
                       "the save in \"{folder}\" cannot be written (Not a directory)"},
        UnusableFolder{"a_folder_inside_a_file",
                       [](const fs::path& scratch) {
                         WriteText(scratch / "file", "not a folder");
                         return scratch / "file" / "inner";
                       },
                       UserDataManager::NotKept::CannotWrite,
                       "the save in \"{folder}\" cannot be written (Not a directory)"},
        UnusableFolder{"a_save_it_cannot_read",
                       [](const fs::path& scratch) {
                         // A directory under the save's own name exists but cannot be read as a
                         // file, which gives the system's "Is a directory".
                         fs::create_directories(scratch / UserDataManager::kFileName);
                         return scratch;
                       },
                       UserDataManager::NotKept::CannotRead, "the save in \"{folder}\" cannot be read (Is a directory)"},
        UnusableFolder{"a_folder_without_access",
                       [](const fs::path& scratch) {
                         fs::create_directories(scratch / "locked");
                         // Without any access it cannot even be known whether a save exists, so
                         // this counts as unreadable and not as a first start.
                         fs::permissions(scratch / "locked", fs::perms::none);
                         return scratch / "locked";
                       },
                       UserDataManager::NotKept::CannotRead, "the save in \"{folder}\" cannot be read (Permission denied)",
                       true},
        UnusableFolder{"a_folder_it_cannot_write",
                       [](const fs::path& scratch) {
                         // The folder itself is fine; the injected fault stops the creation of the
                         // file and stays set through the later AddCoins, until TearDown clears
                         // it.
                         FileUtils::SetWriteFault(WriteStage::Create);
                         return scratch;
                       },
                       UserDataManager::NotKept::CannotWrite,
                       "the save in \"{folder}\" cannot be written (Input/output error)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A write that fails leaves the file behind the run until one succeeds again.
TEST_F(SaveDocumentTest, ProgressIsNotKeptFromAFailedWriteUntilTheNextOneSucceeds) {
  UserDataManager& userData = Start();
  EXPECT_EQ(userData.ProgressNotKept(), UserDataManager::NotKept::No);
  FileUtils::SetWriteFault(WriteStage::Rename);
  engine::Log::SetConsoleEnabled(false);
  userData.MainData().AddCoins(10);
  engine::Log::SetConsoleEnabled(true);
  FileUtils::SetWriteFault(std::nullopt);
  // Clearing the fault does not change the status: it tells how the last write went, and only
  // another write can improve it.
  EXPECT_EQ(userData.ProgressNotKept(), UserDataManager::NotKept::CannotWrite);
  EXPECT_EQ(userData.NotKeptReason(), "the save in \"" + data_.string() + "\" cannot be written (Input/output error)");
  userData.MainData().AddCoins(1);
  EXPECT_EQ(userData.ProgressNotKept(), UserDataManager::NotKept::No);
  EXPECT_EQ(userData.NotKeptReason(), "");
  // Each save writes the whole document, so the 10 coins of the failed write arrive together with
  // the 1 added after it.
  EXPECT_EQ(SavedDocument()["MainData"]["Coins"], 11);
}

TEST_F(SaveDocumentTest, AFailedWriteKeepsTheOldFileAndTheNextSaveCatchesUp) {
  UserDataManager& userData = Start();
  // The stages in the order a write goes through them. New content goes to a temporary file that
  // replaces the save only at the rename, so a failure at any stage leaves the old bytes
  // untouched.
  for (WriteStage stage : {WriteStage::Create, WriteStage::Write, WriteStage::Sync, WriteStage::Close, WriteStage::Rename}) {
    const Bytes before = FileUtils::ReadAllBytes(SavePath());
    FileUtils::SetWriteFault(stage);
    engine::LogCapture log;
    userData.MainData().AddCoins(10);
    FileUtils::SetWriteFault(std::nullopt);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error write data"), 1);
    EXPECT_EQ(FileUtils::ReadAllBytes(SavePath()), before);
  }
  // Five failed stages of 10 coins each still count in memory, and the next good save brings the
  // file from 0 straight to 51.
  EXPECT_EQ(userData.MainData().GetCoins(), 50);
  userData.MainData().AddCoins(1);
  EXPECT_EQ(SavedDocument()["MainData"]["Coins"], 51);
  // No temporary file is left behind.
  int files = 0;
  for (const auto& entry : fs::directory_iterator(data_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

// The save is the player's own: generated files follow the umask, the save stays the owner's alone.
TEST_F(SaveDocumentTest, TheSaveIsTheOwnersAloneWhateverTheUmask) {
  // A umask of 0 removes no permission bits, so the owner-only mode can come only from the code
  // that creates the save. The umask belongs to the whole process and is put back right after the
  // start.
  const mode_t before = ::umask(0);
  Start();
  ::umask(before);
  EXPECT_EQ(fs::status(SavePath()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// Only names that begin with the save's own file name followed by .tmp- are removed; another
// program's temporary file in the same folder stays.
TEST_F(SaveDocumentTest, LeftoversOfCutWritesAreRemovedAtStart) {
  WriteText(data_ / "UserData.data.tmp-Ab12Cd", "half a save");
  WriteText(data_ / "other.tmp-1", "not ours");
  Start();
  EXPECT_FALSE(fs::exists(data_ / "UserData.data.tmp-Ab12Cd"));
  EXPECT_TRUE(fs::exists(data_ / "other.tmp-1"));
}

TEST_F(SaveDocumentTest, WithoutADataFolderNothingIsReadOrWritten) {
  UserDataManager* userData = UserDataManager::Init(UserDataSettings{{}, {}, &hooks_});
  ASSERT_NE(userData, nullptr);
  EXPECT_FALSE(userData->CanWrite());
  EXPECT_TRUE(userData->UserDataFileName().empty());
  // The defaults are applied in memory just as on a fresh start, one of each starting trick
  // included.
  EXPECT_EQ(userData->ShopData().GetCount("TRICK_JUMPTUMBLE"), 1);
  userData->MainData().AddCoins(3);
  // An empty folder must not be joined with the file name into a path at the root of the file
  // system.
  EXPECT_FALSE(fs::exists(fs::path("/") / UserDataManager::kFileName));
}

TEST_F(SaveDocumentTest, ManagersBeforeInitAndAfterClear) {
  UserDataManager::Clear();
  engine::LogCapture log;
  // Asking before Init gives null and a log message; no manager is created on demand.
  EXPECT_EQ(UserDataManager::Instance(), nullptr);
  EXPECT_TRUE(log.Contains("[freerun::UserDataManager] Run Init before use"));
  UserDataManager* first = &Start();
  // Starting again without Clear replaces the manager, so the first pointer is compared with null
  // but not dereferenced any more.
  UserDataManager* second = &Start();
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(UserDataManager::Instance(), second);
}

}  // namespace
}  // namespace freerun::shell_testing
