// The running level's services backed by the shell, and freerun-sim playing against a save in a data folder.

#include <gtest/gtest.h>

#include "character/controllers/controller_statistics.h"
#include "shell/catalogue/coins_system.h"
#include "shell/play/shell_level_services.h"
#include "shell/play/shell_simulation.h"
#include "../tools/tool_runner.h"
#include "shell_test_support.h"

namespace freerun::shell_testing {
namespace {

// The first tests call ShellLevelServices as a running level would and check that coins, items and
// statistics reach the save, and that the selection, gear and coin settings come from the shell's
// state and catalogues. The later ones run freerun-sim on a copy of the content and inspect the
// save it leaves in a data folder. The last test calls the same entry point inside the test
// process. Several values here are static and outlive a test, so they are reset or restored.
class ShellLevelServicesTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    userData_ = &Start();
    // The type is static, so a boost set by another test in this process would otherwise carry
    // over.
    CoinsSystem::CurrentType = CoinsSystemType::CST_DEFAULT;
  }
  UserDataManager* userData_ = nullptr;
};

TEST_F(ShellLevelServicesTest, CoinsItemsAndStatisticsGoToTheSave) {
  ShellLevelServices services(*userData_);
  EXPECT_TRUE(services.HasSave());
  services.AddCoins(7);
  services.AddCoins(3);
  EXPECT_EQ(SavedDocument()["MainData"]["Coins"], 10);
  userData_->ShopData().Add("GADGET_FORCEBLASTER", 2, true);
  EXPECT_EQ(services.GetItemCount("GADGET_FORCEBLASTER"), 2);
  services.ConsumeItem("GADGET_FORCEBLASTER");
  // Index 2, because the two tricks from the start come first. Two gadgets less the one used leave
  // 1.
  EXPECT_EQ(SavedEmbedded("ShopData", "Items")[2]["count"], 1);
  ControllerStatistics run;
  run.SetCoin(4);
  services.AddRunStatistics(run);
  EXPECT_EQ(SavedDocument()["Stats"]["CoinsCollected"], 4);
}

TEST_F(ShellLevelServicesTest, ABoostServesOneRunAndTheCatalogueGivesTheCoins) {
  ShellLevelServices services(*userData_);
  CoinsSystem::CurrentType = CoinsSystemType::CST_AFTER_VIDEO;
  // Taking the type also sets it back to the default, as the second call shows. A caller therefore
  // has to keep the returned value for as long as its run needs it.
  const int boosted = services.TakeCoinsSystemType();
  EXPECT_EQ(boosted, static_cast<int>(CoinsSystemType::CST_AFTER_VIDEO));
  EXPECT_EQ(services.TakeCoinsSystemType(), static_cast<int>(CoinsSystemType::CST_DEFAULT));
  const CoinSettings gold = services.GetCoinsSettings(boosted, CoinType::CT_GOLD);
  EXPECT_EQ(gold.nominal, 10);
  EXPECT_FLOAT_EQ(gold.chance, 1);
  EXPECT_EQ(gold.count, 1);
  EXPECT_EQ(services.GetCoinsSettings(0, CoinType::CT_BRONZE).nominal, 3);
  // A system the catalogue lacks is logged and gives plain coins.
  engine::LogCapture log;
  // The log capture has to exist before this call, or the error would not be counted.
  EXPECT_EQ(services.GetCoinsSettings(static_cast<int>(CoinsSystemType::CST_AFTER_PUSH), CoinType::CT_GOLD).nominal, 1);
  EXPECT_EQ(log.Errors(), 1);
}

// The level file is chosen in this order: the name given to the constructor, then
// CurrentTrackInfo's LocationFile, then a name built from the location, story type and index. The
// index counts from zero, so 1 gives CONSTRUCTION_BONUS_02.xml.
TEST_F(ShellLevelServicesTest, TheSelectionAndTheEquippedGear) {
  RuntimeInfo& runtime = UserDataManager::RuntimeInfo();
  runtime.CurentLocationType = LocationType::Construction;
  runtime.StoryType = StoryType::Bonus;
  runtime.CurrentStory = 1;
  runtime.IsHunterMode = true;
  userData_->SetHunterMode();
  // Current() is shared state, so the old name is put back below. The checks in between are
  // EXPECTs, which carry on after a failure, so the restoring line is still reached; an ASSERT
  // there could skip it.
  const std::string savedFile = CurrentTrackInfo::Current().LocationFile;
  CurrentTrackInfo::Current().LocationFile.clear();
  ShellLevelServices services(*userData_);
  const LevelSelection selection = services.Selection();
  EXPECT_EQ(selection.locationFile, "CONSTRUCTION_BONUS_02.xml");
  EXPECT_TRUE(selection.hunterMode);
  EXPECT_EQ(selection.location, LocationType::Construction);
  EXPECT_EQ(selection.storyIndex, 1);
  EXPECT_FALSE(selection.classicLocationMode);
  CurrentTrackInfo::Current().LocationFile = "DOWNTOWN_STORY_03.xml";
  EXPECT_EQ(services.Selection().locationFile, "DOWNTOWN_STORY_03.xml");
  EXPECT_EQ(ShellLevelServices(*userData_, "OTHER.xml").Selection().locationFile, "OTHER.xml");
  CurrentTrackInfo::Current().LocationFile = savedFile;

  ASSERT_NE(services.Gear(), nullptr);
  EXPECT_TRUE(services.Gear()->EquippedGearIds().empty());
  // The cap is added before the scarf, yet the scarf is expected first, which tells catalogue
  // order from the order of adding. The equipped trick must not appear in the list.
  userData_->ShopData().Add("GEAR_CAP", 1, true);
  userData_->ShopData().Add("GEAR_SCARF", 1, true);
  userData_->ShopData().Add("TRICK_B", 1, true);
  // Catalogue order, gear only.
  EXPECT_EQ(services.Gear()->EquippedGearIds(), (std::vector<std::string>{"GEAR_SCARF", "GEAR_CAP"}));
  // The services object is the same as before, so the gear list has to follow the save as it
  // changes rather than be fixed at construction.
  userData_->ShopData().Unequip("GEAR_SCARF");
  EXPECT_EQ(services.Gear()->EquippedGearIds(), std::vector<std::string>{"GEAR_CAP"});
}

// --- freerun-sim --data ------------------------------------------------------------------------------

// The report line of a run (the log may write lines before it).
Json Report(const tools_test::ToolResult& run) {
  // With no report in the output, find gives npos and substr throws, so tests check the exit code
  // first to fail with the tool's output instead.
  const std::size_t start = run.output.find("{\"result\"");
  return Json::parse(run.output.substr(start, run.output.find('\n', start) - start));
}

tools_test::ToolResult Sim(const std::vector<std::string>& args) { return tools_test::RunToolWith("freerun-sim", args); }

class SimWithSaveTest : public ShellTest {
 protected:
  // Works on its own copy of the content, so a test can add levels or delete a catalogue without
  // touching the shared folder. The save folder is named but not created, which lets a test check
  // that a run without a save leaves none.
  void SetUp() override {
    ShellTest::SetUp();
    content_ = data_ / "content";
    fs::copy(FREERUN_CONTENT_DIR, content_, fs::copy_options::recursive);
    fs::copy_file(fs::path(FREERUN_TEST_DATA_DIR) / "play" / "LevelXmls" / "PLAY_PIECES.xml",
                  content_ / "LevelXmls" / "PLAY_PIECES.xml");
    fs::copy_file(kShellData / "LevelXmls" / "SHELL_CATCH.xml", content_ / "LevelXmls" / "SHELL_CATCH.xml");
    saveFolder_ = data_ / "save";
  }
  // The data option and its folder have to stay last: WithoutTheSaveNothingIsWritten cuts off the
  // final two arguments.
  std::vector<std::string> CatchRun() const {
    return {"--content", content_.string(), "--level", "SHELL_CATCH.xml", "--mode", "hunter", "--steps", "600",
            "--data", saveFolder_.string()};
  }
  Json SavedStats() const {
    return Json::parse(FileUtils::ReadAllText(saveFolder_ / UserDataManager::kFileName, true))["Stats"];
  }

  fs::path content_;
  fs::path saveFolder_;
};

TEST_F(SimWithSaveTest, AWinAddsTheRunsStatisticsAndTheNextRunReadsThemBack) {
  const tools_test::ToolResult first = Sim(CatchRun());
  ASSERT_EQ(first.exitCode, 0) << first.output;
  ASSERT_EQ(Report(first)["result"], "win") << first.output;
  const Json afterFirst = SavedStats();
  const double distance = afterFirst["TotalRunningDistance"].get<double>();
  // Has to be above zero, or the doubling checked below would hold even if nothing had been added.
  EXPECT_GT(distance, 0);
  EXPECT_EQ(afterFirst["Death"], 0);

  const tools_test::ToolResult second = Sim(CatchRun());
  ASSERT_EQ(second.exitCode, 0) << second.output;
  // Equal reports mean the save left by the first run does not change how the second one plays,
  // which the doubling below depends on.
  EXPECT_EQ(Report(second), Report(first));
  const Json afterSecond = SavedStats();
  // The same run once more: every total doubles, so the second run started from the first one's save.
  EXPECT_NEAR(afterSecond["TotalRunningDistance"].get<double>(), 2 * distance, 1e-3);
  // The distance is left out because get<int>() would cut off its fraction; it is compared above
  // with a tolerance instead.
  for (const auto& [key, value] : afterFirst.items()) {
    if (key != "TotalRunningDistance") {
      EXPECT_EQ(afterSecond[key], 2 * value.get<int>()) << key;
    }
  }
  const Json items = Json::parse(
      Json::parse(FileUtils::ReadAllText(saveFolder_ / UserDataManager::kFileName, true))["ShopData"]["Items"]
          .get<std::string>());
  EXPECT_EQ(items[0]["count"], 2);  // two starts
}

TEST_F(SimWithSaveTest, WithoutTheSaveNothingIsWritten) {
  std::vector<std::string> args = CatchRun();
  args.resize(args.size() - 2);
  const tools_test::ToolResult run = Sim(args);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Report(run)["result"], "win");
  EXPECT_FALSE(fs::exists(saveFolder_));
}

TEST_F(SimWithSaveTest, BrokenCataloguesOrArgumentsFailClearly) {
  fs::remove(content_ / "Commons" / "Shop_payed.xml");
  const tools_test::ToolResult missing = Sim(CatchRun());
  EXPECT_EQ(missing.exitCode, 1) << missing.output;
  EXPECT_NE(missing.output.find("cannot read the catalogues"), std::string::npos) << missing.output;
  EXPECT_NE(missing.output.find("Shop_payed.xml"), std::string::npos) << missing.output;
  // A start that fails on its catalogues must not leave a save behind.
  EXPECT_FALSE(fs::exists(saveFolder_ / UserDataManager::kFileName));

  // The catalogue is still missing here, so exit code 2 with the folder message shows that a bad
  // argument is reported ahead of unreadable catalogues, which give 1.
  const tools_test::ToolResult noFolder = Sim({"--content", content_.string(), "--level", "SHELL_CATCH.xml", "--data", ""});
  EXPECT_EQ(noFolder.exitCode, 2) << noFolder.output;
  EXPECT_NE(noFolder.output.find("--data needs a folder"), std::string::npos) << noFolder.output;
}

TEST_F(SimWithSaveTest, TheLevelLayerAloneRefusesAData) {
  std::ostringstream out;
  std::ostringstream err;
  std::vector<std::string> args = CatchRun();
  // Without a services factory the entry point refuses the data option with 1; the same arguments
  // succeed below once the shell's factory is passed.
  EXPECT_EQ(SimulationMain(args, out, err), 1);
  EXPECT_NE(err.str().find("--data is not supported"), std::string::npos) << err.str();
  // The shell's factory through the same entry point.
  EXPECT_EQ(SimulationMain(args, out, err, MakeShellSimulationServices), 0) << err.str();
  EXPECT_TRUE(fs::exists(saveFolder_ / UserDataManager::kFileName));
  // This run shares the test's process, so the managers it started have to be gone again when it
  // returns, or they would still be there for the next test.
  EXPECT_FALSE(UserDataManager::IsInited());
  EXPECT_FALSE(LocationManager::IsInited());
}

}  // namespace
}  // namespace freerun::shell_testing
