// The level scene: it builds the level when the scene starts, steps it on the fixed tick, turns slides and
// arrow keys into the player's keys, keeps the tutorial hint, and lets the level go with the scene.

#include <gtest/gtest.h>

#include "character/input/keyboard_controller.h"
#include "character/input/touch_controller.h"
#include "character/model/model_human.h"
#include "engine/object.h"
#include "level/play/level_scene_controller.h"
#include "level/play/location.h"
#include "play_test_support.h"

namespace freerun {
namespace {

using play_testing::LevelSceneTest;

// MakeScene runs its starting frame without advancing time, so exactly five ticks give five steps.
// The fixture's own level_ stays empty here, which leaves the scene as the only one stepping the
// level.
TEST_F(LevelSceneTest, StartsTheLevelAndStepsItOnEachFixedTick) {
  LevelSceneController& scene = MakeScene("PLAY_FLAT.xml");
  ASSERT_TRUE(scene.canRender());
  ASSERT_EQ(LevelMainController::current(), scene.Level());
  for (int i = 0; i < 5; ++i) Tick();
  EXPECT_EQ(scene.Level()->FrameCount(), 5u);
  // This pause belongs to the scene: the tick still comes, but the level's count stays at 5.
  scene.debugPause = true;
  Tick();
  EXPECT_EQ(scene.Level()->FrameCount(), 5u);
}

// The key the player's figure holds now, or None.
Key HeldKey(LevelMainController& level) {
  // With no key held the value tests false and the answer is None, so callers need no check of
  // their own.
  const auto& held = level.UserModel()->ControllerKeys().KeyVariables();
  return held ? held->Key() : Key::None;
}

TEST_F(LevelSceneTest, SlidesAndArrowKeysBecomeThePlayersKeys) {
  LevelSceneController& scene = MakeScene("PLAY_FLAT.xml");
  LevelMainController& level = *scene.Level();
  // Screen points have y up.
  struct SlideCase {
    // A slide to a larger y means Up, although level coordinates grow downwards. The last case
    // moves 50 on both axes, so neither direction leads and no key results.
    engine::Vec2 from, to;
    Key key;
  } slides[] = {{{100, 100}, {100, 200}, Key::Up},
                {{100, 100}, {100, 0}, Key::Down},
                {{100, 100}, {0, 100}, Key::Left},
                {{100, 100}, {200, 100}, Key::Right},
                {{100, 100}, {150, 150}, Key::None}};
  for (const SlideCase& c : slides) {
    // Without this the key of the previous case would still be held, and the diagonal case would
    // report Right instead of None.
    level.UserModel()->ControllerKeys().ClearAnimation();
    touch_->OnSlide.Raise(0, c.from, c.to);
    EXPECT_EQ(HeldKey(level), c.key) << c.to.x << "," << c.to.y;
  }
  struct KeyCase {
    engine::KeyCode code;
    Key key;
  } keys[] = {{engine::KeyCode::Up, Key::Up},
              {engine::KeyCode::Down, Key::Down},
              {engine::KeyCode::Left, Key::Left},
              {engine::KeyCode::Right, Key::Right},
              {engine::KeyCode::Space, Key::None}};
  for (const KeyCase& c : keys) {
    level.UserModel()->ControllerKeys().ClearAnimation();
    keyboard_->OnKeyDown.Raise(c.code);
    EXPECT_EQ(HeldKey(level), c.key) << static_cast<int>(c.code);
  }
  // The last code raised, Space, gives no key, yet the flag is set: it remembers the earlier input
  // of the run.
  EXPECT_TRUE(level.inputBeen());
}

// The hold stops steps but not input. No tick runs here, so the key reaches the figure within the
// raise itself.
TEST_F(LevelSceneTest, ASlideWhileHeldStillReachesThePlayer) {
  LevelSceneController& scene = MakeScene("PLAY_FLAT.xml");
  LevelMainController& level = *scene.Level();
  level.SetPauseRender(true);
  touch_->OnSlide.Raise(0, {100, 100}, {100, 200});
  EXPECT_TRUE(level.inputBeen());
  EXPECT_EQ(HeldKey(level), Key::Up);
}

// Active means that a hint is in use, visible that it is shown right now. A pause only hides it
// and the release shows it again, while a reload ends it.
TEST_F(LevelSceneTest, TheTutorialHintFollowsThePauseAndIsHiddenByAReload) {
  LevelSceneController& scene = MakeScene("PLAY_FLAT.xml");
  LevelMainController& level = *scene.Level();
  level.SetPauseRender(true);
  EXPECT_FALSE(scene.IsTutorialActive());  // an inactive hint stays inactive
  level.SetPauseRender(false);
  // Entering the area both shows the hint and slows the level; the reload below takes the slow
  // mode back to 1.
  level.TutorialAreaActivate(KeyVariables(Key::Up), "Jump!");
  EXPECT_EQ(level.slowModeFrames(), LevelMainController::kSlowModeFrames);
  EXPECT_TRUE(scene.IsTutorialVisible());
  EXPECT_EQ(scene.TutorialDescription(), "Jump!");
  level.SetPauseRender(true);
  EXPECT_FALSE(scene.IsTutorialVisible());
  EXPECT_TRUE(scene.IsTutorialActive());
  level.SetPauseRender(false);
  EXPECT_TRUE(scene.IsTutorialVisible());
  level.Reload();
  EXPECT_FALSE(scene.IsTutorialActive());
  EXPECT_EQ(level.slowModeFrames(), 1);
}

// The scene keeps its level object even when the build failed, so the level can still be asked for
// its step count.
TEST_F(LevelSceneTest, AnUnbuiltLevelIsNeverSteppedButTheSceneCanGo) {
  LevelSceneController& scene = MakeScene("PLAY_BROKEN.xml");
  EXPECT_FALSE(scene.canRender());
  Tick();
  EXPECT_EQ(scene.Level()->FrameCount(), 0u);
  root_->DestroyImmediate();
  // Cleared so that TearDown does not destroy the same object a second time.
  root_ = nullptr;
  EXPECT_EQ(LevelMainController::current(), nullptr);
}

TEST_F(LevelSceneTest, DestroyingTheSceneDetachesInputAndDropsTheLevel) {
  MakeScene("PLAY_FLAT.xml");
  // These checks first prove that the scene had attached its handlers; otherwise the empty events
  // at the end would show nothing.
  EXPECT_FALSE(touch_->OnSlide.IsEmpty());
  EXPECT_FALSE(keyboard_->OnKeyDown.IsEmpty());
  root_->DestroyImmediate();
  root_ = nullptr;
  // Both controllers sit on a separate input object, which outlives the scene and can still be
  // asked.
  EXPECT_TRUE(touch_->OnSlide.IsEmpty());
  EXPECT_TRUE(keyboard_->OnKeyDown.IsEmpty());
  EXPECT_EQ(LevelMainController::current(), nullptr);
  // The runner list goes with the level, so its static accessor is null again too.
  EXPECT_EQ(RunnerRender::Current(), nullptr);
  EXPECT_EQ(services_.crashKeys["Track"], "-");
}

}  // namespace
}  // namespace freerun
