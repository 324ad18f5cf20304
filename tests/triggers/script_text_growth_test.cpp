// A level whose script appends a text to itself in every step: the text stops at its bound with one logged
// error and the level plays on, within a small text and a short log.

#include <gtest/gtest.h>

#include "scripted_level_support.h"
#include "triggers/trigger_limits.h"
#include "triggers/zone/trigger_runner.h"
#include "value_views.h"

namespace freerun {
namespace {

class TextGrowthTest : public trigger_testing::ScriptedLevelTest {};

TEST_F(TextGrowthTest, ATextDoubledInEveryStepStopsAtItsBoundAndTheLevelPlaysOn) {
  ASSERT_TRUE(StartScripted("TRIG_GROWTH.xml").IsBuilt());
  TriggerRunner* growth = nullptr;
  for (TriggerRunner* zone : Triggers().Triggers()) {
    if (zone->Name == "Growth") growth = zone;
  }
  ASSERT_NE(growth, nullptr);
  Steps(600);

  EXPECT_EQ(level_->LastEnd(), RunEnd::None);
  // The timer kept re-arming: the loop ran in (nearly) every step.
  EXPECT_GE(ReadInt(*growth->GetVar("_steps")), 590);
  EXPECT_EQ(ReadText(*growth->GetVar("_text")).size(), static_cast<std::size_t>(trigger_limits::kTextLength));
  EXPECT_EQ(log_.CountAny("would pass 65536 bytes"), 1);
  std::size_t logged = 0;
  for (const engine::LogRecord& record : log_.Records()) logged += record.text.size();
  EXPECT_LT(logged, 4096u);
}

}  // namespace
}  // namespace freerun
