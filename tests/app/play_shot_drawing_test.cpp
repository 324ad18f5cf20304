// freerun-playshot's frames are the game window's: in a level, the level's own display (here the tutorial's
// swipe hint) is drawn between the level and the interface.

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "picture_pixels.h"
#include "program_runner.h"

namespace freerun {
namespace {

const std::string kContent = FREERUN_CONTENT_DIR;

class PlayShotDrawingTest : public tools_test::ScratchDir {};

// The pixels of rows [top, bottom) within `tolerance` of the colour (r, g, b).
int PixelsNear(const std::filesystem::path& file, int top, int bottom, SDL_Color colour, int tolerance) {
  SDL_Surface* picture = IMG_Load(file.c_str());
  if (!picture) return -1;
  const int count = tools_test::CountPixels(picture, {0, top, picture->w, bottom - top}, [&](const Uint8* p) {
    return std::abs(p[0] - colour.r) <= tolerance && std::abs(p[1] - colour.g) <= tolerance &&
           std::abs(p[2] - colour.b) <= tolerance;
  });
  SDL_FreeSurface(picture);
  return count;
}

TEST_F(PlayShotDrawingTest, ALevelIsDrawnWithItsOwnDisplayAsTheWindowDrawsIt) {
  // The consent, Play, the Story mode, Downtown, its first story, Play: the runner reaches the first level's
  // tutorial area, whose hint stays while the level waits for the swipe.
  const std::string taps = "1:810,487;6.5:640,330;8.5:390,390;10.5:640,653;12.5:640,653;14.5:640,633";
  const auto result = tools_test::RunTool("freerun-playshot", "--content", kContent, "--data", (dir_ / "data").string(),
                                          "--taps", taps, "--at", "26", "--out", (dir_ / "shots").string());
  ASSERT_EQ(result.exitCode, 0) << result.output;
  // The hint's cream text under the runner ("Swipe up" and its line), where the level shows nothing of it.
  const int hint = PixelsNear(dir_ / "shots" / "play-26.png", 530, 620, SDL_Color{255, 233, 200, 255}, 6);
  EXPECT_GT(hint, 2000) << "the tutorial hint is not drawn";
}

}  // namespace
}  // namespace freerun
