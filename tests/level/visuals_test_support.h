#pragma once
// Levels of the visuals fixture (tests/data/levels/visuals: sprite atlas indexes and a crate model) built
// with a still step context of the test's own, which keeps the sounds played, and played by a location
// without figures.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "build_test_support.h"
#include "character/model/still_step_context.h"
#include "level/play/location.h"

namespace freerun::testing {

class SoundingContext : public StillStepContext {
 public:
  using StillStepContext::StillStepContext;
  void PlaySoundsOnce(std::string_view name, float) override { played.emplace_back(name); }
  std::vector<std::string> played;
};

class VisualsLevelTest : public LevelBuildTest {
 protected:
  explicit VisualsLevelTest(std::uint32_t seed = 11) : step_(seed) { UseFixture("visuals"); }
  void TearDown() override {
    location_.reset();
    LevelBuildTest::TearDown();
  }

  // The location of a level file's text.
  Location& BuildLocation(const std::string& level) {
    LevelBuildOptions options;
    options.stepContext = &step_;
    auto sets = BuildText(level, options);
    EXPECT_NE(sets, nullptr);
    location_ = std::make_unique<Location>(std::move(sets), step_);
    return *location_;
  }

  SoundingContext step_;
  std::unique_ptr<Location> location_;
};

}  // namespace freerun::testing
