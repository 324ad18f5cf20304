// The generators that write into the content folder at build time replace each file whole: a reader of the
// old file (a game or test of another build of the same sources) goes on reading the old bytes, and the name
// then gives the new file, never a mix of the two. A hard link to the old file stands for that reader. What
// they write takes the mode the umask gives.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tool_runner.h"

namespace freerun::tools_test {
namespace {

namespace fs = std::filesystem;

struct Generator {
  const char* name;
  // The recipe files the generator reads, by name in the scratch folder.
  std::vector<std::pair<const char*, const char*>> recipes;
  // The arguments after the tool's name; "{dir}" stands for the scratch folder.
  std::vector<std::string> args;
  // The file it writes in {dir}/out.
  const char* output;
};

void PrintTo(const Generator& g, std::ostream* out) { *out << g.name; }

class GeneratedFiles : public ScratchDir, public ::testing::WithParamInterface<Generator> {
 protected:
  // Writes the recipes; the generator's arguments.
  std::vector<std::string> Prepare() const {
    for (const auto& [file, text] : GetParam().recipes) WriteFile(dir_ / file, text);
    std::vector<std::string> args;
    for (std::string arg : GetParam().args) {
      if (const auto at = arg.find("{dir}"); at != std::string::npos) arg.replace(at, 5, dir_.string());
      args.push_back(arg);
    }
    return args;
  }
};

TEST_P(GeneratedFiles, AreReplacedWholeUnderTheirName) {
  const std::vector<std::string> args = Prepare();
  const fs::path output = dir_ / "out" / GetParam().output;
  const fs::path reader = dir_ / "reader";
  WriteFile(output, "the old file");
  fs::create_hard_link(output, reader);
  const ToolResult run = RunToolWith(GetParam().name, args);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(ReadFile(reader), "the old file") << "the old file was written over in place";
  EXPECT_GT(fs::file_size(output), 100u);
  EXPECT_EQ(fs::hard_link_count(output), 1u);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(dir_ / "out")) left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{GetParam().output}) << "no temporary file is left";
}

// Generated files are read by everyone who uses the checkout: they take the mode the umask gives, as any other
// program's new file, never owner-only.
TEST_P(GeneratedFiles, TakeTheModeTheUmaskGives) {
  const std::vector<std::string> args = Prepare();
  const fs::path output = dir_ / "out" / GetParam().output;
  for (const auto& [umask, mode] : {std::pair{mode_t{022}, fs::perms{0644}}, std::pair{mode_t{002}, fs::perms{0664}},
                                    std::pair{mode_t{077}, fs::perms{0600}}}) {
    SCOPED_TRACE(umask);
    const mode_t before = ::umask(umask);  // the tool inherits it
    const ToolResult run = RunToolWith(GetParam().name, args);
    ::umask(before);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(fs::status(output).permissions(), mode);
  }
}

constexpr const char* kSound = R"(<Clips><Effect Name="blip" Length="0.1"><Tone From="440"/></Effect></Clips>)";
constexpr const char* kClip =
    R"(<Clips><Clip Name="short" Scene="rooftops" Seconds="0.25" Width="64" Height="36" Fps="8"/></Clips>)";
constexpr const char* kSoundtracks = R"(<Music/>)";
constexpr const char* kModel = R"(<Scene><Nodes><NPivot Type="Node" X="0" Y="0" Mass="1"/>
  <NArm Type="Node" X="10" Y="0" Mass="1"/></Nodes>
  <Edges><EArm Type="Edge" End1="NPivot" End2="NArm" Length="10"/></Edges></Scene>)";
constexpr const char* kRig = R"(<Rig Models="0" Root="NPivot"><Bone Node="NArm" Parent="NPivot"/></Rig>)";
constexpr const char* kSheet = R"(<PoseSheet Rig="tiny.rig"><Key X="1" Y="2"/><Key At="9" X="3" NArm="90"/></PoseSheet>)";

INSTANTIATE_TEST_SUITE_P(
    Tools, GeneratedFiles,
    ::testing::Values(Generator{"soundgen", {{"sounds.xml", kSound}}, {"{dir}/sounds.xml", "{dir}/out"}, "blip.wav"},
                      Generator{"videogen",
                                {{"clips.xml", kClip}, {"soundtracks.xml", kSoundtracks}},
                                {"{dir}/clips.xml", "{dir}/soundtracks.xml", "{dir}/out"},
                                "short.mp4"},
                      Generator{"framegen",
                                {{"content/Models/0.xml", kModel}, {"poses/tiny.rig", kRig}, {"poses/sheet.pose", kSheet}},
                                {"--content", "{dir}/content", "{dir}/poses/sheet.pose", "{dir}/out/frames.bytes"},
                                "frames.bytes"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace freerun::tools_test
