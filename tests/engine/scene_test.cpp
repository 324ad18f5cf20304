/*
 * Checks how scenes are loaded, added and unloaded through the engine's SceneManager. The fixture
 * registers two scenes with builder functions and turns the manager's callbacks into a list of
 * event strings. A valid request is only queued by the call: its objects appear or vanish in the
 * next Frame(), so the tests look both before and after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine_fixture.h"

namespace freerun::engine {
namespace {

class Scenes : public testing::EngineTest {
 protected:
  Scenes() {
    auto& scenes = engine().Scenes();
    // Registering stores the builder without running it; UiRoot exists once a load has completed
    // in a frame.
    scenes.RegisterScene("Scenes/UI", [](Scene& s) { s.CreateObject("UiRoot"); });
    scenes.RegisterScene("Scenes/Level", [](Scene& s) {
      Object& root = s.CreateObject("LevelRoot");
      s.CreateObject("Camera", &root);
    });
    scenes.sceneLoaded = [this](Scene& s, LoadSceneMode) { events.push_back("loaded " + s.Name()); };
    scenes.sceneUnloaded = [this](Scene& s) { events.push_back("unloaded " + s.Name()); };
  }
  SceneManager& scenes() { return engine().Scenes(); }
  std::vector<std::string> events;
};

TEST_F(Scenes, LoadCompletesAtTheStartOfTheNextFrame) {
  auto op = scenes().LoadScene("Scenes/UI");
  bool completed = false;
  // Added before the frame that completes the load, so the flag can turn true only through that
  // frame.
  op->OnCompleted([&] { completed = true; });
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(op->Progress(), 0.0f);
  EXPECT_EQ(engine().Find("UiRoot"), nullptr);

  Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Failed());
  EXPECT_EQ(op->Progress(), 1.0f);
  EXPECT_TRUE(completed);
  ASSERT_NE(engine().Find("UiRoot"), nullptr);
  EXPECT_EQ(scenes().ActiveScene().Path(), "Scenes/UI");
  EXPECT_EQ(scenes().ActiveScene().Name(), "UI");
}

TEST_F(Scenes, SingleLoadReplacesEverythingButSurvivors) {
  // The short name finds the scene registered as "Scenes/UI".
  scenes().LoadScene("UI");
  Frame();
  Object& keeper = engine().CreateObject("Preloader");
  keeper.DontDestroyOnLoad();
  engine().CreateObject("Temporary");

  scenes().LoadScene("Scenes/Level");
  Frame();
  EXPECT_EQ(engine().Find("UiRoot"), nullptr);
  EXPECT_EQ(engine().Find("Temporary"), nullptr);
  EXPECT_EQ(engine().Find("Preloader"), &keeper);
  EXPECT_NE(engine().Find("LevelRoot/Camera"), nullptr);
  // The survivor's home is not counted as a loaded scene, so Level is the only one.
  ASSERT_EQ(scenes().LoadedScenes().size(), 1u);
  // Untitled is the scene a new engine starts with. In a single load the old scene's unloaded
  // event comes before the new one's loaded event.
  EXPECT_EQ(events, (std::vector<std::string>{"unloaded Untitled", "loaded UI", "unloaded UI", "loaded Level"}));
}

TEST_F(Scenes, AdditiveKeepsTheOthersAndTheActiveSceneThenUnloadRemovesOnlyItself) {
  scenes().LoadScene("Scenes/UI");
  Frame();
  auto op = scenes().LoadSceneAdditive("Scenes/Level");
  Frame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_NE(engine().Find("UiRoot"), nullptr);
  EXPECT_NE(engine().Find("LevelRoot"), nullptr);
  EXPECT_EQ(scenes().ActiveScene().Name(), "UI");
  EXPECT_EQ(scenes().LoadedScenes().size(), 2u);

  scenes().UnloadScene("Level");
  EXPECT_NE(engine().Find("LevelRoot"), nullptr);  // until the next frame
  Frame();
  EXPECT_EQ(engine().Find("LevelRoot"), nullptr);
  EXPECT_NE(engine().Find("UiRoot"), nullptr);
  EXPECT_EQ(scenes().GetScene("Level"), nullptr);
}

TEST_F(Scenes, UnknownScenesFailWithALoggedError) {
  LogCapture log;
  // An unregistered name fails within the call, so the operation is already done before any frame.
  auto load = scenes().LoadScene("Scenes/Nowhere");
  EXPECT_TRUE(load->IsDone());
  EXPECT_TRUE(load->Failed());
  auto unload = scenes().UnloadScene("Level");  // registered but not loaded
  Frame();
  EXPECT_TRUE(unload->Failed());
  EXPECT_EQ(log.Errors(), 2);
  EXPECT_TRUE(log.Contains("Scenes/Nowhere"));
}

TEST_F(Scenes, UnloadingTheActiveSceneMakesAnotherActive) {
  scenes().LoadScene("UI");
  Frame();
  scenes().UnloadScene("UI");
  Frame();
  EXPECT_EQ(scenes().LoadedScenes().size(), 1u);
  // Some scene stays active even after the sole loaded one goes, so CreateObject still has a place
  // for new objects.
  EXPECT_EQ(&scenes().ActiveScene(), scenes().LoadedScenes().front().get());
  Object& made = engine().CreateObject("afterwards");
  EXPECT_EQ(&made.GetScene(), &scenes().ActiveScene());
}

}  // namespace
}  // namespace freerun::engine
