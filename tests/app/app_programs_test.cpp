// The game's level session against the simulator, and the programs' command lines: freerun's help, its
// faults and its message without a display, freerun-shot's pictures, and every program that plays a level
// refusing content missing a file the run needs. Only the game's refusal of such content needs a display.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "program_runner.h"
#include "app/level_session.h"
#include "app/recorded_run.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "level/play/level_main_controller.h"

namespace freerun {
namespace {

using tools_test::RunTool;
using tools_test::ScratchDir;

const std::string kContent = FREERUN_CONTENT_DIR;
const std::string kKeys = "120:Up,232:Up,678:Up,800:Up";

using app_testing::RunCommand;

TEST(LevelSession, PlaysAKeyScriptStepForStepAsTheSimulatorDoes) {
  for (const std::string& keys : {std::string(), kKeys}) {
    SCOPED_TRACE(keys);
    std::string error;
    const std::vector<std::string> args{"--content", kContent, "--level", "DOWNTOWN_STORY_01.xml", "--keys", keys,
                                        "--steps", "700"};
    const std::optional<SimulationOptions> options = ParseSimulationArguments(args, error);
    ASSERT_TRUE(options) << error;
    const std::optional<nlohmann::ordered_json> report = RunSimulation(*options, error);
    ASSERT_TRUE(report) << error;

    auto clock = std::make_unique<engine::ManualClock>();
    engine::ManualClock& time = *clock;
    const std::unique_ptr<LevelSession> session = LevelSession::Start(*options, std::move(clock), nullptr, error);
    ASSERT_TRUE(session) << error;
    while (session->Steps() < (*report)["steps"].get<std::uint32_t>()) {
      time.Advance(engine::GameTime::kFixedDeltaTime);
      session->RunFrame();
    }
    const LevelMainController& level = *session->Level();
    EXPECT_EQ(OutcomeOf(level, session->Steps()).result, (*report)["result"]);
    const ModelNode* com = level.UserModel()->ModelObject()->CenterOfMassNode();
    EXPECT_DOUBLE_EQ(com->Start->X, (*report)["centerOfMass"]["x"].get<double>()) << "drawing moves nothing";
    EXPECT_DOUBLE_EQ(com->Start->Y, (*report)["centerOfMass"]["y"].get<double>());
  }
}

TEST(LevelSession, ABadLevelOrContentFolderIsAClearError) {
  SimulationOptions options;
  options.content = kContent;
  options.level = "NO_SUCH_LEVEL.xml";
  std::string error;
  EXPECT_FALSE(LevelSession::Start(options, std::make_unique<engine::ManualClock>(), nullptr, error));
  EXPECT_NE(error.find("NO_SUCH_LEVEL.xml\" not found"), std::string::npos) << error;
  options.content = "/no/such/content";
  EXPECT_FALSE(LevelSession::Start(options, std::make_unique<engine::ManualClock>(), nullptr, error));
  EXPECT_NE(error.find("does not exist"), std::string::npos) << error;
}

TEST(FreerunProgram, HelpAndBadArgumentsNeedNoWindow) {
  const auto help = RunTool("freerun", "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("usage: freerun"), std::string::npos);
  // Every exit code the game ends with, each on a line of its own that says what it means.
  const std::pair<int, const char*> codes[] = {
      {0, "ended"}, {1, "refused or failed"}, {2, "bad arguments"}, {3, "no display"}, {4, "progress"}};
  for (const auto& [code, means] : codes) {
    const std::size_t at = help.output.find("\n  " + std::to_string(code) + "  ");
    ASSERT_NE(at, std::string::npos) << "exit code " << code << " in:\n" << help.output;
    const std::string line = help.output.substr(at + 1, help.output.find('\n', at + 1) - at - 1);
    EXPECT_NE(line.find(means), std::string::npos) << line;
  }
  const auto bad = RunTool("freerun", "--level");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("--level needs a value"), std::string::npos);
}

TEST(Programs, EveryToolPrintsItsUsageAndSucceedsOnHelp) {
  for (const char* tool : {"freerun-sim", "contentcheck", "framegen", "framedump"}) {
    SCOPED_TRACE(tool);
    const auto help = RunTool(tool, "--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.output.find(std::string("usage: ") + tool), std::string::npos) << help.output;
    EXPECT_EQ(RunTool(tool, "--no-such-flag").exitCode, 2);
  }
}

class FreerunProgramWithoutDisplay : public ScratchDir {};

// Without a display the game does not run unseen on SDL's display-less fallback: whether a driver was asked for
// or SDL chose one itself, it says so and exits 3. Without --quit-after, so a game that ran would not end
// until the outer timeout stops it.
TEST_F(FreerunProgramWithoutDisplay, ItSaysSoAndFails) {
  for (const char* driver : {"SDL_VIDEODRIVER=x11", "-u SDL_VIDEODRIVER"}) {
    SCOPED_TRACE(driver);
    const auto result = RunCommand(std::string("timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY ") + driver + " " +
                                   tools_test::Quote(tools_test::ToolPath("freerun").string()) + " --content " +
                                   tools_test::Quote(kContent) + " --data " + tools_test::Quote((dir_ / "data").string()));
    EXPECT_EQ(result.exitCode, 3) << result.output;
    EXPECT_NE(result.output.find("no display"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("xvfb-run"), std::string::npos) << result.output;
  }
}

class FreerunProgramWithWrongContent : public ScratchDir {};

// A content folder that is not there, or is no content pack (it lacks the moves file every start reads), is said
// before anything opens or is made: the data folder stays unmade and no sound device is tried (with an audio
// driver that does not exist, a try would log "No sound"). The same as a player starts the game, straight into
// a level and with a recorded run, with the display the tests run on and without one.
TEST_F(FreerunProgramWithWrongContent, ItSaysSoBeforeTheDataFolderIsMadeOrTheSoundOpened) {
  const std::filesystem::path missing = dir_ / "WRONG";
  const std::filesystem::path notAPack = dir_ / "NOT_A_PACK";
  std::filesystem::create_directories(notAPack / "LevelXmls");
  const struct {
    std::filesystem::path content;
    std::string says;
  } contents[] = {{missing, "freerun: content folder \"" + missing.string() + "\" does not exist\n"},
                  {notAPack, "freerun: content folder \"" + notAPack.string() +
                                "\" is no content pack: it has no Animations/moves.xml\n"}};
  const std::filesystem::path run = std::filesystem::path(FREERUN_RUNS_DIR) / "DOWNTOWN_STORY_01.classic.coins.json";
  int folder = 0;
  const std::string starts[] = {"", " --level DOWNTOWN_STORY_01.xml", " --run " + tools_test::Quote(run.string())};
  for (const auto& [content, says] : contents) {
    for (const std::string& start : starts) {
      for (const char* display : {"", "-u DISPLAY -u WAYLAND_DISPLAY "}) {
        SCOPED_TRACE(content.filename().string() + ", " + (start.empty() ? "a player's start" : start) +
                     (*display ? ", without a display" : ", with the tests' display, if any"));
        const std::filesystem::path data = dir_ / ("data" + std::to_string(folder++));
        const std::string program = tools_test::Quote(tools_test::ToolPath("freerun").string());
        const auto result = RunCommand(std::string("timeout 60 env ") + display + "SDL_AUDIODRIVER=none " + program +
                                       start + " --content " + tools_test::Quote(content.string()) + " --data " +
                                       tools_test::Quote(data.string()) + " --quit-after 1");
        EXPECT_EQ(result.exitCode, 1) << result.output;
        EXPECT_EQ(result.output, says);
        EXPECT_FALSE(std::filesystem::exists(data)) << "the data folder is made";
      }
    }
  }
}

// A --data folder that cannot be made (under /proc, where nothing can be made, even by root; a file; a folder
// inside a file) is refused in one line naming it, before any step: before the window, the sound device or the
// level, in every program that plays with a save.
TEST_F(FreerunProgramWithWrongContent, ADataFolderThatCannotBeMadeIsRefusedInOneLineBeforeAnyStep) {
  tools_test::WriteFile(dir_ / "file", "not a folder");
  const std::filesystem::path run = std::filesystem::path(FREERUN_RUNS_DIR) / "DOWNTOWN_STORY_01.classic.coins.json";
  const struct {
    const char* program;
    std::string arguments;
    int exitCode;
  } programs[] = {
      {"freerun", "", 1},
      {"freerun", " --level DOWNTOWN_STORY_01.xml", 1},
      // A level named without its extension is found as the level session finds it.
      {"freerun", " --level DOWNTOWN_STORY_01", 1},
      {"freerun", " --run " + tools_test::Quote(run.string()), 1},
      {"freerun-sim", " --level DOWNTOWN_STORY_01.xml", 1},
      {"freerun-playshot", " --at 1 --out " + tools_test::Quote((dir_ / "shots").string()), 2},
  };
  const struct {
    std::filesystem::path folder;
    const char* why;
  } folders[] = {{"/proc/freerun-no-such-folder", "No such file or directory"},
                 {dir_ / "file", "Not a directory"},
                 {dir_ / "file" / "inner", "Not a directory"}};
  for (const auto& [program, arguments, exitCode] : programs) {
    for (const auto& [folder, why] : folders) {
      SCOPED_TRACE(program + arguments + " --data " + folder.string());
      const auto result = RunCommand("timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=none " +
                                     tools_test::Quote(tools_test::ToolPath(program).string()) + " --content " +
                                     tools_test::Quote(kContent) + arguments + " --data " +
                                     tools_test::Quote(folder.string()));
      EXPECT_EQ(result.exitCode, exitCode) << result.output;
      EXPECT_EQ(result.output, std::string(program) + ": cannot make the data folder \"" + folder.string() + "\": " +
                                   why + "\n");
    }
  }
  EXPECT_FALSE(std::filesystem::exists(dir_ / "shots"));
}

// A --data folder that is there but whose save cannot be read: the simulator refuses the run before its first
// step, and freerun-playshot's pictures of a session that was not kept end in a failure, as the game's exit does.
TEST_F(FreerunProgramWithWrongContent, ASaveThatCannotBeKeptIsNoRunAndNoSession) {
  const std::filesystem::path data = dir_ / "data";
  std::filesystem::create_directories(data / "UserData.data");
  const std::string line = "the save in \"" + data.string() + "\" cannot be read (Is a directory)\n";
  const auto sim = RunTool("freerun-sim", "--content", kContent, "--level", "DOWNTOWN_STORY_01.xml", "--data",
                           data.string());
  EXPECT_EQ(sim.exitCode, 1) << sim.output;
  EXPECT_NE(sim.output.find("freerun-sim: the run's progress could not be kept: " + line), std::string::npos)
      << sim.output;
  EXPECT_EQ(sim.output.find("\"result\""), std::string::npos) << "no result";
  const auto shot = RunTool("freerun-playshot", "--content", kContent, "--data", data.string(), "--at", "0.2",
                            "--out", (dir_ / "shots").string());
  EXPECT_EQ(shot.exitCode, 1) << shot.output;
  EXPECT_NE(shot.output.find("freerun-playshot: the progress of this session was not kept: " + line),
            std::string::npos)
      << shot.output;
  EXPECT_TRUE(std::filesystem::is_directory(data / "UserData.data")) << "what was there stays";
}

// A start-up that stops (content without its language files) is no session either: freerun-playshot says the
// game's line and fails, as the game does, whatever pictures of the stuck bar it wrote.
TEST_F(FreerunProgramWithWrongContent, AStartUpThatStopsIsNoSession) {
  const std::filesystem::path content = dir_ / "content";
  std::filesystem::copy(kContent, content, std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(content / "Localization");
  const auto shot = RunTool("freerun-playshot", "--content", content.string(), "--at", "0.5", "--out",
                            (dir_ / "shots").string());
  EXPECT_EQ(shot.exitCode, 1) << shot.output;
  EXPECT_NE(shot.output.find("freerun-playshot: the game could not start: the game's texts cannot be read ("
                             "Localization/localization_list.xml cannot be read)\n"),
            std::string::npos)
      << shot.output;
}

class ShotProgram : public ScratchDir {};

TEST_F(ShotProgram, WritesOnePictureOfTheLevelPerStepAtTheSizeAsked) {
  const auto result = RunTool("freerun-shot", "--content", kContent, "--level", "DOWNTOWN_STORY_01.xml", "--keys",
                              kKeys, "--at", "300,0,300", "--out", (dir_ / "shots").string(), "--size", "320x180");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  for (const char* step : {"0", "300"}) {
    const std::filesystem::path file = dir_ / "shots" / (std::string("DOWNTOWN_STORY_01-") + step + ".png");
    EXPECT_NE(result.output.find(file.string()), std::string::npos);
    SDL_Surface* picture = IMG_Load(file.c_str());
    ASSERT_TRUE(picture) << file;
    EXPECT_EQ(picture->w, 320);
    EXPECT_EQ(picture->h, 180);
    SDL_FreeSurface(picture);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "shots"), {}), 2) << "a step asked twice is drawn once";
  EXPECT_NE(tools_test::ReadFile(dir_ / "shots" / "DOWNTOWN_STORY_01-0.png"),
            tools_test::ReadFile(dir_ / "shots" / "DOWNTOWN_STORY_01-300.png"))
      << "the runner has moved on";
}

// A contact sheet: one tile per step in rows of the columns asked, centred on the figure followed; a figure the
// level does not have, or sheet settings without --sheet, fail with a message.
TEST_F(ShotProgram, DrawsAContactSheetOfTheStepsFollowingAFigure) {
  const std::string out = (dir_ / "sheet").string();
  const auto result = RunTool("freerun-shot", "--content", kContent, "--level", "DOWNTOWN_STORY_01.xml", "--keys", kKeys,
                              "--at", "100-110/5", "--out", out, "--sheet", "2", "--size", "60x80", "--follow", "Hunter");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  const std::filesystem::path file = dir_ / "sheet" / "DOWNTOWN_STORY_01-sheet.png";
  SDL_Surface* picture = IMG_Load(file.c_str());
  ASSERT_TRUE(picture) << file << "\n" << result.output;
  EXPECT_EQ(picture->w, 120) << "two tiles a row";
  EXPECT_EQ(picture->h, 160) << "three steps in two rows";
  SDL_FreeSurface(picture);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "sheet"), {}), 1) << "one picture for the sheet";

  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {{{"--sheet", "2", "--follow", "Nobody"}, "no figure named \"Nobody\""},
               {{"--span", "300"}, "--span and --follow need --sheet"},
               {{"--sheet", "0"}, "bad --sheet \"0\""}};
  for (const Case& c : cases) {
    std::vector<std::string> args{"--content", kContent, "--level", "DOWNTOWN_STORY_01.xml", "--at", "5", "--out", out};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto failed = tools_test::RunToolWith("freerun-shot", args);
    EXPECT_NE(failed.exitCode, 0) << c.says;
    EXPECT_NE(failed.output.find(c.says), std::string::npos) << failed.output;
  }
}

TEST_F(ShotProgram, HelpAndBadArguments) {
  const auto help = RunTool("freerun-shot", "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("usage: freerun-shot"), std::string::npos);
  struct Case {
    std::vector<std::string> extra;
    const char* message;
  };
  for (const Case& c : {Case{{"--out", "o"}, "--at is required"}, Case{{"--at", "5"}, "--out is required"},
                        Case{{"--at", "5,x", "--out", "o"}, "bad --at"},
                        Case{{"--at", "5", "--out", "o", "--size", "0x10"}, "bad --size"},
                        Case{{"--at", "50", "--out", "o", "--steps", "10"}, "beyond --steps 10"},
                        Case{{"--at", "4000000", "--out", "o"}, "--at 4000000 lies beyond --steps 3600 (the default)"},
                        Case{{"--at", "5", "--out", "o", "--steps", "216001"}, "bad --steps \"216001\""},
                        Case{{"--at", "5", "--out", "o", "--mode", "x"}, "bad --mode"},
                        Case{{"--at", "5", "--out", "o", "--data", "d"}, "--data is not taken"}}) {
    std::string command = tools_test::Quote(tools_test::ToolPath("freerun-shot").string()) + " --content " +
                          tools_test::Quote(kContent) + " --level DOWNTOWN_STORY_01.xml";
    for (const std::string& arg : c.extra) command += " " + tools_test::Quote(arg);
    const auto result = RunCommand(command);
    EXPECT_EQ(result.exitCode, 2) << c.message;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  }
  const auto missing = RunTool("freerun-shot", "--content", kContent, "--level", "NOPE.xml", "--at", "1", "--out",
                               (dir_ / "o").string());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("NOPE.xml\" not found"), std::string::npos);
}

// The folder for the pictures is made before the level plays; a level refused leaves no folder that the run
// made, however deep, while a folder that was there stays with what it holds.
TEST_F(ShotProgram, ARefusedLevelTakesAwayOnlyTheFoldersItMade) {
  std::filesystem::create_directories(dir_ / "kept");
  tools_test::WriteFile(dir_ / "kept" / "note.txt", "mine");
  std::filesystem::create_directories(dir_ / "empty");
  const struct {
    std::filesystem::path out;
    std::filesystem::path gone;  // made by the run and taken away; none when empty
    std::filesystem::path stays;
  } cases[] = {{dir_ / "new", dir_ / "new", dir_},
               {dir_ / "a" / "b" / "c", dir_ / "a", dir_},
               {dir_ / "kept" / "shots" / "", dir_ / "kept" / "shots", dir_ / "kept" / "note.txt"},
               {dir_ / "empty", "", dir_ / "empty"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out.string());
    const auto refused =
        RunTool("freerun-shot", "--content", kContent, "--level", "NOPE.xml", "--at", "1", "--out", c.out.string());
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("NOPE.xml\" not found"), std::string::npos) << refused.output;
    if (!c.gone.empty()) {
      EXPECT_FALSE(std::filesystem::exists(c.gone));
    }
    EXPECT_TRUE(std::filesystem::exists(c.stays));
  }
}

// Bytes that are no XML, the same in every run.
std::string Noise() {
  std::string bytes;
  for (int i = 0; i < 1024; ++i) bytes.push_back(static_cast<char>((i * 37 + 11) % 256));
  return bytes;
}

class BrokenContent : public ScratchDir {};

// Every program that plays a level refuses content missing a file the run needs, or holding a damaged one, in
// one line naming the file, with exit code 1, before any step: no report, no picture (nor a folder made for
// one), no run found. The game refuses it before its window opens, so it is run without a display: a window
// that opened would end it with exit code 3 instead.
TEST_F(BrokenContent, EveryProgramThatPlaysALevelRefusesItInOneLineNamingTheFile) {
  const struct {
    const char* name;
    std::function<void(const std::filesystem::path& content)> make;
    // What the refusal says after "<program>: ".
    std::string says;
  } damages[] = {
      {"objects_missing", [](const auto& c) { std::filesystem::remove(c / "LevelXmls/DOWNTOWN_OBJECTS.xml"); },
       "level \"DOWNTOWN_STORY_01.xml\" cannot be played: \"LevelXmls/DOWNTOWN_OBJECTS.xml\" is missing"},
      {"objects_noise", [](const auto& c) { tools_test::WriteFile(c / "LevelXmls/DOWNTOWN_OBJECTS.xml", Noise()); },
       "level \"DOWNTOWN_STORY_01.xml\" cannot be played: \"LevelXmls/DOWNTOWN_OBJECTS.xml\" is not well-formed XML"},
      {"templates_missing", [](const auto& c) { std::filesystem::remove(c / "LevelXmls/TriggerTemplates.xml"); },
       "level \"DOWNTOWN_STORY_01.xml\" cannot be played: \"LevelXmls/TriggerTemplates.xml\" is missing"},
      {"templates_without_root",
       [](const auto& c) { tools_test::WriteFile(c / "LevelXmls/TriggerTemplates.xml", "<Root/>"); },
       "level \"DOWNTOWN_STORY_01.xml\" cannot be played: \"LevelXmls/TriggerTemplates.xml\" lacks the root "
       "element Templates"},
      {"frames_missing",
       [](const auto& c) {
         std::filesystem::remove_all(c / "Animations/Data");
         std::filesystem::create_directories(c / "Animations/Data");
       },
       "cannot read the moves' frames under \""},
      {"skin_missing", [](const auto& c) { std::filesystem::remove(c / "Models/1.xml"); },
       "cannot build level \"DOWNTOWN_STORY_01.xml\": Content error in file \"Models/1.xml\""},
      {"prop_model_missing", [](const auto& c) { std::filesystem::remove(c / "Models/PROP_BOX.xml"); },
       "level \"DOWNTOWN_STORY_01.xml\" cannot be played: \"Models/PROP_BOX.xml\" is missing: the model of the "
       "prop \"PROP_BOX\""},
  };
  for (const auto& damage : damages) {
    const std::filesystem::path content = dir_ / damage.name;
    std::filesystem::copy(kContent, content, std::filesystem::copy_options::recursive);
    damage.make(content);
    const std::filesystem::path out = dir_ / (std::string(damage.name) + "_out");
    const std::vector<std::string> level{"--content", content.string(), "--level", "DOWNTOWN_STORY_01.xml"};
    const auto with = [&](std::vector<std::string> more) {
      more.insert(more.begin(), level.begin(), level.end());
      return more;
    };
    struct Program {
      const char* name;
      std::vector<std::string> args;
    };
    std::vector<Program> programs = {
        {"freerun-sim", level},
        {"freerun-shot", with({"--at", "10", "--out", out.string()})},
        {"freerun-uishot", with({"--at", "10", "--dialog", "quit", "--out", (out / "quit.png").string()})},
        {"keysearch", with({"--budget", "5"})},
        {"freerun", with({"--quit-after", "10", "--data", (dir_ / "data").string()})},
    };
    for (const Program& program : programs) {
      SCOPED_TRACE(std::string(program.name) + " on " + damage.name);
      std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy ";
      // Under the sanitizers the game's leak check stays off, as the window tests keep it: it would report the
      // system libraries SDL unloads at exit.
      const char* sanitizer = std::getenv("ASAN_OPTIONS");
      if (sanitizer && std::string_view(program.name) == "freerun") {
        command += "ASAN_OPTIONS=" + tools_test::Quote(std::string(sanitizer) + ":detect_leaks=0") + " ";
      }
      command += tools_test::Quote(tools_test::ToolPath(program.name).string());
      for (const std::string& arg : program.args) command += " " + tools_test::Quote(arg);
      const auto result = RunCommand(command);
      EXPECT_EQ(result.exitCode, 1) << result.output;
      EXPECT_EQ(result.output.rfind(std::string(program.name) + ": " + damage.says, 0), 0u) << result.output;
      EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
      EXPECT_FALSE(std::filesystem::exists(out)) << "a folder for pictures of broken content";
    }
  }
}

}  // namespace
}  // namespace freerun
