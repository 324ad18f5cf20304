// soundgen: recipes become WAV clips the mixer plays (16-bit PCM mono at 22050 Hz), the same bytes every time,
// and a bad recipe fails naming its element.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool_runner.h"

namespace freerun::tools_test {
namespace {

// Both kinds of clip in one file: an Effect, whose length is given in seconds, and a Music, whose
// length follows from Tempo and Beats. The Part's notes last 1 + 1 + 1.5 + 0.5 = 4 beats, the same
// as Beats.
constexpr const char* kRecipes = R"(<Clips>
  <Effect Name="blip" Length="0.5" Gain="0.5">
    <Tone Wave="square" From="440" To="220" Decay="0.1"/>
    <Noise Start="0.2" Length="0.1" LowPass="2000" HighPass="100" Repeat="2" Every="0.15" Seed="3"/>
  </Effect>
  <Music Name="loop" Tempo="120" Beats="4" Gain="0.7">
    <Part Wave="triangle" Notes="C4+E4:1 R:1 G4:1.5 A#3:0.5"/>
    <Drums Step="0.5" Kick="x..." Hat="xxxx"/>
  </Music>
</Clips>)";

// Reads a little-endian unsigned number of `size` bytes, at most 4, by shifting them in from the
// last byte down: 0x22 0x56 gives 0x5622, 22050. The cast to unsigned char keeps a byte of 0x80 or
// more from being sign-extended over the others. The caller makes sure that `at + size` lies
// within `bytes`.
std::uint32_t Field(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The samples' largest magnitude.
int Peak(const std::string& wav) {
  int peak = 0;
  // Samples start after the 44 bytes of header. A last odd byte is left out, and a file with no
  // samples gives 0.
  for (std::size_t at = 44; at + 1 < wav.size(); at += 2) {
    // Field gives 0 to 65535; the cast brings the sign back, so 0xFFFF counts as -1.
    const int sample = static_cast<std::int16_t>(Field(wav, at, 2));
    peak = std::max(peak, sample < 0 ? -sample : sample);
  }
  return peak;
}

using SoundgenTest = ScratchDir;

TEST_F(SoundgenTest, RecipesBecomeWavClipsOfTheirLength) {
  WriteFile(dir_ / "clips.xml", kRecipes);
  const ToolResult run = RunTool("soundgen", (dir_ / "clips.xml").string(), (dir_ / "out").string(), (dir_ / "stamp").string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(std::filesystem::exists(dir_ / "stamp"));
  const std::string blip = ReadFile(dir_ / "out" / "blip.wav");
  // Stops the test here on a short file, as substr and Field below read at fixed header offsets.
  ASSERT_GE(blip.size(), 44u);
  EXPECT_EQ(blip.substr(0, 4), "RIFF");
  EXPECT_EQ(blip.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Field(blip, 20, 2), 1u);      // PCM
  EXPECT_EQ(Field(blip, 22, 2), 1u);      // mono
  EXPECT_EQ(Field(blip, 24, 4), 22050u);  // samples a second
  EXPECT_EQ(Field(blip, 34, 2), 16u);     // bits a sample
  // 0.5 s * 22050 samples * 2 bytes: equal to the sample rate only because the clip lasts half a
  // second.
  EXPECT_EQ(Field(blip, 40, 4), 22050u);  // half a second of two-byte samples
  // The RIFF size leaves out its own tag and size field, 8 bytes.
  EXPECT_EQ(Field(blip, 4, 4), blip.size() - 8);
  // Normalised to its Gain.
  EXPECT_NEAR(Peak(blip), 0.5 * 32767, 2);
  // Four beats at 120 a minute: two seconds.
  const std::string loop = ReadFile(dir_ / "out" / "loop.wav");
  EXPECT_EQ(Field(loop, 40, 4), 2u * 2 * 22050);
  EXPECT_NEAR(Peak(loop), 0.7 * 32767, 2);

  // The same recipe, the same bytes.
  ASSERT_EQ(RunTool("soundgen", (dir_ / "clips.xml").string(), (dir_ / "again").string()).exitCode, 0);
  EXPECT_EQ(ReadFile(dir_ / "again" / "blip.wav"), blip);
  EXPECT_EQ(ReadFile(dir_ / "again" / "loop.wav"), loop);
}

TEST_F(SoundgenTest, BadRecipesNameTheElement) {
  // Each recipe is paired with a fragment that the tool's output must contain.
  const std::pair<const char*, const char*> cases[] = {
      {R"(<Clips><Effect Name="x"><Buzz/></Effect></Clips>)", "element \"Clips/Effect/Buzz\": is no layer"},
      {R"(<Clips><Effect><Tone/></Effect></Clips>)", "\"Name\""},
      {R"(<Clips><Effect Name="x"><Tone Repeat="1000"/></Effect></Clips>)", "must be 1 to 64"},
      {R"(<Clips><Effect Name="x" Length="600"/></Clips>)", "must be 0 to 60 seconds"},
      {R"(<Clips><Effect Name="x"><Tone Wave="organ"/></Effect></Clips>)", "is no wave"},
      {R"(<Clips><Music Name="m"><Part Notes="H4:1"/></Music></Clips>)", "bad note \"H4\""},
      {R"(<Clips><Music Name="m"><Part Notes="C4:0"/></Music></Clips>)", "lasts no beats"},
      {R"(<Clips><Music Name="m" Beats="1000"/></Clips>)", "at most 60 seconds"},
      {R"(<Clips><Music Name="m" Tempo="1,5"/></Clips>)", "Tempo"},
      {R"(<Clips><Effect Name="x">)", "soundgen: "},
  };
  // Every round overwrites the same bad.xml, so a failure prints the recipe to tell the cases
  // apart.
  for (const auto& [recipe, message] : cases) {
    WriteFile(dir_ / "bad.xml", recipe);
    const ToolResult run = RunTool("soundgen", (dir_ / "bad.xml").string(), (dir_ / "out").string());
    EXPECT_EQ(run.exitCode, 1) << recipe;
    EXPECT_NE(run.output.find(message), std::string::npos) << recipe << "\n" << run.output;
  }
  // A call without arguments exits with 2, apart from the 1 of a bad recipe.
  EXPECT_EQ(RunTool("soundgen").exitCode, 2);
  EXPECT_EQ(RunTool("soundgen", "--help").exitCode, 0);
}

}  // namespace
}  // namespace freerun::tools_test
