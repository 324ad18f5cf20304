// The game's own moves on the game's own body: the start move hands over to the run, the run loops, and Up
// starts the jump.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "foundation/resources/resource_manager.h"
#include "player_test_support.h"

namespace freerun::testing_support {
namespace {

// Looks only at each node's Start and stops at the first coordinate that is NaN or infinite; End
// is not examined.
bool AllFinite(ModelObject& body) {
  for (const ModelNode* node : body.NodesAll()) {
    const Vector3d& p = *node->Start;
    if (!std::isfinite(p.X) || !std::isfinite(p.Y) || !std::isfinite(p.Z)) return false;
  }
  return true;
}

TEST(PlayerContent, TheStartMoveRunsOnForSixHundredStepsAndUpStartsTheJump) {
  const std::filesystem::path content = FREERUN_CONTENT_DIR;
  if (!std::filesystem::exists(content / "Animations/moves.xml") ||
      !std::filesystem::exists(content / "Animations/Data/run.bytes") ||
      !std::filesystem::exists(content / "Animations/Data/jumpoff.bytes")) {
    GTEST_SKIP() << "the content's moves file or its frame files are not there yet (" << content << ")";
  }
  // The root is set for the whole process, so it is put back at the end, after the inner block has
  // destroyed the library, body and figure that were built under the content root.
  const std::filesystem::path savedRoot = ResourceManager::Root();
  ResourceManager::SetRoot(content);
  {
    AnimationLibrary library;
    ASSERT_TRUE(library.Loader().Init());
    library.LoadAllFrames();
    auto body = ModelObject::Load({"0"});
    ASSERT_NE(body, nullptr);
    FakeLevel level;
    FakeFigure figure(std::move(body), level);
    figure.Body().Position(Vector3d(0, -94.243), "NPivot");

    ASSERT_TRUE(figure.Start("JumpOff"));
    for (int step = 0; step < 600; ++step) {
      figure.Step();
      // Both checks run in every step, so a failed hand-over or a broken pose is reported at the
      // step where it first shows, before later steps can spread it.
      ASSERT_TRUE(figure.Player().IsPlay()) << "stopped at step " << step << " in " << figure.Player().Name();
      ASSERT_TRUE(AllFinite(figure.Body())) << "step " << step;
    }
    // Calling front() on an empty vector is undefined, so this has to be an assertion that ends
    // the test.
    ASSERT_FALSE(figure.started.empty());
    EXPECT_EQ(figure.started.front(), "Run");
    EXPECT_EQ(figure.Player().Name(), "Run");
    // The run carries the figure forward.
    EXPECT_GT(figure.Body().PivotNode()->Start->X, 1000);

    // The key has to be pressed before the step, since held keys are tried inside Step; one step
    // is then enough to start the jump and use up the key.
    figure.Press(Key::Up);
    figure.Step();
    EXPECT_EQ(figure.Player().Name(), "Jump");
    EXPECT_FALSE(figure.HeldKeys().KeyVariables());
  }
  ResourceManager::SetRoot(savedRoot);
}

}  // namespace
}  // namespace freerun::testing_support
