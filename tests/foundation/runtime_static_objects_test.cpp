/*
 * Checks how StaticObjectsManager keeps objects alive across scene loads, either as children of
 * its own "STATIC_OBJECTS" root or on their own. Objects it takes in get a leading underscore in
 * their names, and later lookups must use that name. RemoveObject touches only objects taken in
 * before, while Clear destroys those objects and the manager itself, after which instance() builds
 * a new one.
 */
#include <gtest/gtest.h>

#include "../engine/engine_fixture.h"
#include "foundation/runtime/static_objects_manager.h"

namespace freerun {
namespace {

class StaticObjects : public engine::testing::EngineTest {
 protected:
  StaticObjects() { engine().Scenes().RegisterScene("Scenes/Level", [](engine::Scene&) {}); }
  void LoadAnotherScene() {
    engine().Scenes().LoadScene("Scenes/Level");
    // Runs a frame after the request, so the tests look at the objects once the load has gone
    // through.
    Frame();
  }
};

// An empty component, enough for the AddObject form that creates both an object and a component on
// it.
struct Service : engine::Component {};

TEST_F(StaticObjects, ParentedObjectsArePrefixedAndSurviveUnderTheRoot) {
  engine::Object& sound = engine().CreateObject("SoundsManager");
  engine::Object& marked = engine().CreateObject("_Already");
  StaticObjectsManager& manager = StaticObjectsManager::instance();
  manager.AddObject(&sound, true);
  manager.AddObject(&marked, true);
  manager.AddObject(&sound, true);  // again: nothing changes
  manager.AddObject(nullptr, true);

  EXPECT_EQ(sound.Name(), "_SoundsManager");
  EXPECT_EQ(marked.Name(), "_Already");
  engine::Object& root = manager.GetObject();
  EXPECT_EQ(root.Name(), "STATIC_OBJECTS");
  EXPECT_EQ(sound.Parent(), &root);
  // Two children after three calls with real objects: the repeated one adds no second entry, and
  // the null one is ignored.
  EXPECT_EQ(root.ChildCount(), 2u);

  LoadAnotherScene();
  EXPECT_NE(engine().Find("STATIC_OBJECTS/_SoundsManager"), nullptr);
  EXPECT_EQ(&StaticObjectsManager::instance(), &manager);
}

TEST_F(StaticObjects, UnparentedObjectsSurviveOnTheirOwn) {
  Service& service = StaticObjectsManager::instance().AddObject<Service>("Analytics", false);
  EXPECT_EQ(service.GetObject().Name(), "_Analytics");
  EXPECT_EQ(service.GetObject().Parent(), nullptr);
  LoadAnotherScene();
  EXPECT_NE(engine().Find("_Analytics"), nullptr);
}

TEST_F(StaticObjects, RemoveDestroysOnlyObjectsTakenInAndClearDestroysEverything) {
  StaticObjectsManager& manager = StaticObjectsManager::instance();
  engine::Object& outsider = engine().CreateObject("outsider");
  manager.RemoveObject(&outsider);
  EXPECT_FALSE(outsider.IsDestroyed());

  manager.AddObject<Service>("One", true);
  manager.AddObject<Service>("Two", false);
  // Found under its prefixed name. It was added as "One" and is a child of the root, yet the bare
  // name still finds it.
  manager.RemoveObject(engine().Find("_One"));
  EXPECT_EQ(engine().Find("_One"), nullptr);

  StaticObjectsManager::Clear();
  // "_Two" was never put under the root, so destroying the root's children alone would have left
  // it behind.
  EXPECT_EQ(engine().Find("_Two"), nullptr);
  EXPECT_EQ(engine().Find("STATIC_OBJECTS"), nullptr);
  StaticObjectsManager::Clear();  // no manager: nothing happens
  StaticObjectsManager::instance();
  EXPECT_NE(engine().Find("STATIC_OBJECTS"), nullptr);  // made anew
}

}  // namespace
}  // namespace freerun
