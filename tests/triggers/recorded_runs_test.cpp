// The recorded runs of the levels we ship (tests/runs): each plays through the simulator with the level's
// trigger scripts, as the game plays it, and comes to what it expects.

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "level/play/recorded_run.h"
#include "triggers/level/trigger_level.h"

namespace freerun {
namespace {

TEST(RecordedRunsTest, EveryRecordedRunComesToWhatItExpects) {
  engine::LogCapture log;  // the pack's missing sprites
  TriggerScripting scripting;
  const RunFolderResult result = PlayRecordedRuns(FREERUN_RUNS_DIR, FREERUN_CONTENT_DIR, &scripting);
  EXPECT_GT(result.runs, 0) << "no run file in " << FREERUN_RUNS_DIR;
  for (const std::string& failure : result.failures) ADD_FAILURE() << failure;
}

}  // namespace
}  // namespace freerun
