// freerun-uishot's pictures of a dialog over the level, its help and its faults.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture_pixels.h"
#include "program_runner.h"

namespace freerun {
namespace {

using tools_test::CountPixels;
using tools_test::RunTool;

const std::string kContent = FREERUN_CONTENT_DIR;

class UiShotProgram : public tools_test::ScratchDir {};

TEST_F(UiShotProgram, DrawsTheDialogOverTheLevelInTheLanguageAsked) {
  for (const char* lang : {"eng", "rus"}) {
    const std::filesystem::path file = dir_ / (std::string("quit-") + lang + ".png");
    const auto result = RunTool("freerun-uishot", "--content", kContent, "--level", "DOWNTOWN_STORY_01.xml", "--at",
                                "60", "--dialog", "quit", "--lang", lang, "--out", file.string());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    SDL_Surface* picture = IMG_Load(file.c_str());
    ASSERT_TRUE(picture) << file;
    EXPECT_EQ(picture->w, 1280);
    EXPECT_EQ(picture->h, 720);
    SDL_FreeSurface(picture);
  }
  EXPECT_NE(tools_test::ReadFile(dir_ / "quit-eng.png"), tools_test::ReadFile(dir_ / "quit-rus.png"));
}

TEST_F(UiShotProgram, DrawsTheSelectionAndPlayScreensAndTheirPopups) {
  std::vector<std::string> pictures;
  for (const char* screen : {"mode", "location", "story", "unlock", "boost", "pregame", "pause"}) {
    const std::filesystem::path file = dir_ / (std::string(screen) + ".png");
    const auto result = RunTool("freerun-uishot", "--content", kContent, "--level", "DOWNTOWN_STORY_01.xml", "--at",
                                "1", "--dialog", screen, "--out", file.string());
    ASSERT_EQ(result.exitCode, 0) << screen << ": " << result.output;
    SDL_Surface* picture = IMG_Load(file.c_str());
    ASSERT_TRUE(picture) << file;
    EXPECT_EQ(picture->w, 1280);
    SDL_FreeSurface(picture);
    pictures.push_back(tools_test::ReadFile(file));
  }
  // Each shows something of its own.
  for (std::size_t i = 1; i < pictures.size(); ++i) EXPECT_NE(pictures[i], pictures[i - 1]) << i;
}

// Pixels of about the colour of the first level's messages (#FFD24A) in the rows the message takes.
int MessageColouredPixels(SDL_Surface* picture) {
  return CountPixels(picture, {0, 130, picture->w, 60},
                     [](const Uint8* p) { return p[0] > 230 && p[1] > 190 && p[1] < 230 && p[2] < 110; });
}

TEST_F(UiShotProgram, TheLevelsOwnDisplayShowsTheMessageItsScriptSent) {
  // The first level's script tells the runner about the hunter once it has passed the start; not before.
  int coloured[2] = {};
  for (int i = 0; i < 2; ++i) {
    const std::filesystem::path file = dir_ / ("display-" + std::to_string(i) + ".png");
    const auto result = RunTool("freerun-uishot", "--content", kContent, "--level", "DOWNTOWN_STORY_01.xml", "--at",
                                i == 0 ? "2" : "120", "--dialog", "display", "--out", file.string());
    ASSERT_EQ(result.exitCode, 0) << result.output;
    SDL_Surface* picture = IMG_Load(file.c_str());
    ASSERT_TRUE(picture) << file;
    coloured[i] = MessageColouredPixels(picture);
    SDL_FreeSurface(picture);
  }
  EXPECT_LT(coloured[0], 50);
  EXPECT_GT(coloured[1], 2000);
}

TEST_F(UiShotProgram, DrawsTheResultOfAWonRunTheStorePagesAndTheAdVideo) {
  std::vector<std::string> pictures;
  for (const char* screen : {"result", "store", "tricks", "gear", "gadgets", "coins", "freecoins", "advideo"}) {
    const std::filesystem::path file = dir_ / (std::string(screen) + ".png");
    // The recorded winning keys: the level is won before step 1050.
    const auto result = RunTool("freerun-uishot", "--content", kContent, "--level", "DOWNTOWN_STORY_01.xml", "--keys",
                                "150:Up,264:Up,710:Up,832:Up", "--at", "1050", "--dialog", screen, "--out",
                                file.string());
    ASSERT_EQ(result.exitCode, 0) << screen << ": " << result.output;
    EXPECT_EQ(result.output.find("[error]"), std::string::npos) << screen << ": " << result.output;
    pictures.push_back(tools_test::ReadFile(file));
  }
  for (std::size_t i = 1; i < pictures.size(); ++i) EXPECT_NE(pictures[i], pictures[i - 1]) << i;
}

// Pixels of about the result screen's filled stars' gold in the box of star `i` (0 to 2).
int StarGoldPixels(SDL_Surface* picture, int i) {
  const int centre = 855 + 120 * i;
  return CountPixels(picture, {centre - 45, 425, 90, 90},
                     [](const Uint8* p) { return p[0] > 220 && p[1] > 150 && p[1] < 230 && p[2] < 140; });
}

// A run the keys have not won by --at shows as it stands: nothing collected and no star, none of them won (not
// the three stars of a result never made, nor the star for finishing).
TEST_F(UiShotProgram, TheResultOfARunNotWonIsTheRunAsItStands) {
  const std::filesystem::path file = dir_ / "result.png";
  const auto result = RunTool("freerun-uishot", "--content", kContent, "--level", "DOWNTOWN_STORY_01.xml", "--at",
                              "150", "--dialog", "result", "--out", file.string());
  ASSERT_EQ(result.exitCode, 0) << result.output;
  SDL_Surface* picture = IMG_Load(file.c_str());
  ASSERT_TRUE(picture) << file;
  EXPECT_LT(StarGoldPixels(picture, 0), 50) << "no star for finishing, not finished";
  EXPECT_LT(StarGoldPixels(picture, 1), 50) << "no star for the bonus items, none collected";
  EXPECT_LT(StarGoldPixels(picture, 2), 50) << "no star for the trick, none done";
  SDL_FreeSurface(picture);
}

// Pixels of about the scarf's red (#D2453A) in the middle of the picture, where the centred card's icon is.
int ScarfRedPixels(SDL_Surface* picture) {
  return CountPixels(picture, {560, 220, 160, 160},
                     [](const Uint8* p) { return p[0] > 170 && p[1] < 110 && p[2] < 100; });
}

// A fresh save opens the gear page past its only item; the carousel bounces back to it, as in the game.
TEST_F(UiShotProgram, TheGearPageOfAFreshSaveShowsTheScarf) {
  const std::filesystem::path file = dir_ / "gear.png";
  const auto result = RunTool("freerun-uishot", "--content", kContent, "--level", "DOWNTOWN_STORY_01.xml", "--at", "1",
                              "--dialog", "gear", "--out", file.string());
  ASSERT_EQ(result.exitCode, 0) << result.output;
  SDL_Surface* picture = IMG_Load(file.c_str());
  ASSERT_TRUE(picture) << file;
  EXPECT_GT(ScarfRedPixels(picture), 500) << "the scarf's card is centred";
  SDL_FreeSurface(picture);
}

TEST_F(UiShotProgram, HelpAndBadArguments) {
  const auto help = RunTool("freerun-uishot", "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("usage: freerun-uishot"), std::string::npos);
  struct Case {
    std::vector<std::string> extra;
    const char* message;
  };
  const std::string out = (dir_ / "o.png").string();
  for (const Case& c : {Case{{"--at", "5", "--out", out}, "--dialog and --out are required"},
                        Case{{"--at", "5", "--dialog", "lobby", "--out", out}, "bad --dialog"},
                        Case{{"--at", "x", "--dialog", "quit", "--out", out}, "bad --at"},
                        Case{{"--at", "5", "--dialog", "quit", "--lang", "xx", "--out", out},
                             "unknown --lang \"xx\": the content's languages are eng, ger, rus"},
                        Case{{"--at", "5", "--dialog", "quit", "--data", dir_.string(), "--out", out},
                             "--data is not taken"},
                        Case{{"--at", "50", "--steps", "10", "--dialog", "quit", "--out", out},
                             "--at 50 lies beyond --steps 10"},
                        Case{{"--at", "3601", "--dialog", "quit", "--out", out},
                             "--at 3601 lies beyond --steps 3600 (the default)"},
                        Case{{"--at", "4000000000", "--steps", "4000000000", "--dialog", "quit", "--out", out},
                             "bad --steps \"4000000000\": expected a whole number from 0 to 216000"},
                        Case{{"--at", "5", "--dialog", "quit", "--out", (dir_ / "o.jpg").string()},
                             "must name a .png file"}}) {
    std::vector<std::string> args{"--content", kContent, "--level", "DOWNTOWN_STORY_01.xml"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    std::string command = tools_test::Quote(tools_test::ToolPath("freerun-uishot").string());
    for (const std::string& arg : args) command += " " + tools_test::Quote(arg);
    const auto result = app_testing::RunCommand(command);
    EXPECT_EQ(result.exitCode, 2) << c.message;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  }
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "o.jpg"));
}

}  // namespace
}  // namespace freerun
