// Runners: placement from the owning object, movement, reset, engine objects, layers and transformations.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine/engine_fixture.h"
#include "level/build/runner.h"

namespace freerun {
namespace {

// Drives a bare Runner through its life: construction at a relative position, Generate for the
// engine object, InitRunner for the absolute start, then moves and Reset. The runner's own
// position and the engine object's local position are compared side by side, since each move has
// to reach both while an object exists. Tests that need an engine use the fixture; the others run
// on the runner alone. This minimal subclass lets a test choose the type, which decides whether
// Generate makes an object.
class TestRunner : public Runner {
 public:
  TestRunner(float x, float y, RunnerType type = RunnerType::Visual) : Runner(x, y) { TypeClass = type; }
  std::string_view ClassName() const override { return "TestRunner"; }
  bool Render() override { return false; }
};

// The runner owns its transformations, so the count is kept outside, in an int that must outlive
// them.
class CountingTransformation : public RunnerTransformation {
 public:
  explicit CountingTransformation(int* resets) : resets_(resets) {}
  void Reset() override { ++*resets_; }
  std::size_t Moves() const override { return 1; }

 private:
  int* resets_;
};

using RunnerTest = engine::testing::EngineTest;

TEST(Runner, InitRunnerTurnsTheRelativePositionIntoTheAbsoluteStart) {
  TestRunner runner(10, 5);
  runner.SetIndex(3);
  runner.InitRunner({100, 200});
  // The index sets the depth: 3 gives -1.0003. It is computed in float so that the exact
  // comparison below holds.
  const float depth = 3.0f * -0.0001f - 1.0f;
  EXPECT_EQ(runner.Position(), Vector3f(110, 205, depth));
  // The start is stored apart from the current position, because Reset needs it after the runner
  // has moved.
  EXPECT_EQ(runner.DefautPosition, Vector3f(110, 205, depth));
  EXPECT_EQ(runner.TweenPosition, Vector3d::Zero());
}

TEST(Runner, UpdatePositionRecordsTheStepOffsetAndShiftLeavesItAlone) {
  TestRunner runner(0, 0);
  runner.UpdatePosition({2, -3});
  runner.UpdatePosition({4, 1});
  EXPECT_EQ(runner.Position(), Vector3f(6, -2, 0));
  // Each step replaces the offset instead of adding to it: the position sums to (6, -2), but only
  // the last (4, 1) is recorded.
  EXPECT_EQ(runner.TweenPosition, Vector3d(4, 1, 0));
  // Shift moves the position without counting as a step's movement.
  runner.Shift({1, 1});
  EXPECT_EQ(runner.Position(), Vector3f(7, -1, 0));
  EXPECT_EQ(runner.TweenPosition, Vector3d(4, 1, 0));
}

TEST_F(RunnerTest, ResetRestoresTheStartAndDropsEveryRunningMove) {
  TestRunner runner(10, 5);
  int resets = 0;
  runner.TransformationData.push_back(std::make_unique<CountingTransformation>(&resets));
  runner.TransformationData.push_back(std::make_unique<CountingTransformation>(&resets));
  runner.Generate();
  runner.InitRunner({100, 200});

  // Two starts with no end leave the count at 2, which Reset has to clear by itself.
  runner.TransformationStart();
  runner.TransformationStart();
  // The null is only stored as an entry, enough to show that Reset empties the list.
  runner.AddMoveSystem(nullptr);
  runner.UpdatePosition({7, 7});
  // The engine object follows the move at once: 110 + 7 and 205 + 7.
  ASSERT_EQ(runner.EngineObject()->LocalPosition(), (engine::Vec3{117, 212, 0}));

  runner.Reset();
  EXPECT_EQ(runner.Position(), Vector3f(110, 205, 0));
  EXPECT_EQ(runner.TweenPosition, Vector3d::Zero());
  EXPECT_TRUE(runner.ActiveMoveSystem.empty());
  EXPECT_EQ(runner.ActiveTransformation, 0);
  // Both transformations are told to reset, once each.
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(runner.EngineObject()->LocalPosition(), (engine::Vec3{110, 205, 0}));
}

TEST(Runner, RemoveMoveSystemTakesOutOneOccurrence) {
  TestRunner runner(0, 0);
  // Stand-ins for moves: the runner only stores and compares them.
  auto* a = reinterpret_cast<MoveTransform*>(0x10);
  auto* b = reinterpret_cast<MoveTransform*>(0x20);
  runner.AddMoveSystem(a);
  runner.AddMoveSystem(b);
  // The list is now a, b, a. Removing a takes the first one and keeps the order of the rest,
  // leaving b, a.
  runner.AddMoveSystem(a);
  runner.RemoveMoveSystem(a);
  EXPECT_EQ(runner.ActiveMoveSystem, (std::vector<MoveTransform*>{b, a}));
  // Removing a move that was never added leaves the list as it is.
  runner.RemoveMoveSystem(reinterpret_cast<MoveTransform*>(0x30));
  EXPECT_EQ(runner.ActiveMoveSystem.size(), 2u);
}

TEST_F(RunnerTest, OnlyShownKindsGetAnEngineObject) {
  const struct {
    RunnerType type;
    bool shown;
  } cases[] = {
      {RunnerType::Platform, false}, {RunnerType::Visual, true},    {RunnerType::Trapezoid, false},
      {RunnerType::Trigger, true},   {RunnerType::Item, true},      {RunnerType::Primitive, true},
      {RunnerType::Particle, true},  {RunnerType::Animation, true}, {RunnerType::Spawn, false},
      {RunnerType::Camera, false},   {RunnerType::Area, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    TestRunner runner(3, 4, c.type);
    runner.Generate();
    // Kinds that get no object still count as initialized.
    EXPECT_TRUE(runner.IsInitialized);
    // A wrong answer has to stop the test here, since the checks below use the object.
    ASSERT_EQ(runner.EngineObject() != nullptr, c.shown);
    if (c.shown) {
      EXPECT_EQ(runner.EngineObject()->Name(), "[TestRunner]");
      EXPECT_EQ(runner.EngineObject()->LocalPosition(), (engine::Vec3{3, 4, 0}));
    }
  }
}

TEST_F(RunnerTest, LayerParentsTheObjectKeepingItsLocalPosition) {
  engine::Object& layer1 = engine().CreateObject("Layer1");
  engine::Object& layer2 = engine().CreateObject("Layer2");
  // The far offset tells the two ways of reparenting apart: keeping the world position would turn
  // the local x of 3 into -997.
  layer2.SetLocalPosition({1000, 0, 0});
  TestRunner runner(3, 4);
  // A layer set before the object exists is remembered and becomes its parent in Generate.
  runner.SetLayer(&layer1);
  runner.Generate();
  engine::Object* object = runner.EngineObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->Parent(), &layer1);

  runner.SetLayer(&layer2);
  EXPECT_EQ(object->Parent(), &layer2);
  EXPECT_EQ(object->LocalPosition(), (engine::Vec3{3, 4, 0}));
  EXPECT_EQ(runner.Layer(), &layer2);

  // A null layer detaches the object, again without touching its local position.
  runner.SetLayer(nullptr);
  EXPECT_EQ(object->Parent(), nullptr);
  EXPECT_EQ(object->LocalPosition(), (engine::Vec3{3, 4, 0}));
}

TEST_F(RunnerTest, EnabledShowsAndHidesTheObject) {
  TestRunner runner(0, 0);
  runner.SetIsEnabled(false);  // no object yet: only the flag
  EXPECT_FALSE(runner.IsEnabled());
  runner.Generate();
  runner.SetIsEnabled(false);
  EXPECT_FALSE(runner.EngineObject()->ActiveSelf());
  runner.SetIsEnabled(true);
  EXPECT_TRUE(runner.EngineObject()->ActiveSelf());
}

TEST_F(RunnerTest, ADestroyedObjectIsNoLongerUsed) {
  TestRunner runner(0, 0);
  runner.Generate();
  runner.EngineObject()->DestroyImmediate();
  // The runner notices that its object was destroyed elsewhere and returns null instead of a
  // dangling pointer.
  EXPECT_EQ(runner.EngineObject(), nullptr);
  // These calls must cope without an object; the position is still moved and then restored to the
  // start.
  runner.Move({1, 1});
  runner.SetIsEnabled(false);
  runner.Reset();
  EXPECT_EQ(runner.Position(), Vector3f(0, 0, 0));
}

TEST(Runner, ParseTransformationKeepsWhatTheReaderMakes) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(
    <Element>
      <Properties><Dynamic>
        <Transformation Name="a"/>
        <Other/>
        <Transformation Name="empty"/>
        <Transformation Name="b"/>
      </Dynamic></Properties>
    </Element>)"));
  TestRunner runner(0, 0);
  int resets = 0;
  std::vector<std::string> seen;
  // The reader is called for the Transformation elements in document order, and Other is skipped.
  // Returning null for "empty" means nothing is stored, so three calls leave two transformations.
  runner.ParseTransformation(doc.child("Element"), [&](pugi::xml_node node, Runner& parent) {
    EXPECT_EQ(&parent, &runner);
    seen.push_back(node.attribute("Name").value());
    std::unique_ptr<RunnerTransformation> made;
    if (seen.back() != "empty") made = std::make_unique<CountingTransformation>(&resets);
    return made;
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "empty", "b"}));
  EXPECT_EQ(runner.TransformationData.size(), 2u);
}

TEST(Runner, NamesHashTheSameWayEveryTime) {
  TestRunner runner(0, 0);
  // A runner without a name has the hash -1.
  EXPECT_EQ(runner.Hash, -1);
  runner.SetName("Ledge");
  EXPECT_EQ(runner.Name, "Ledge");
  EXPECT_EQ(runner.Hash, Runner::HashCode("Ledge"));
  // Hashing is case-sensitive, so names that differ only in case are different names.
  EXPECT_NE(Runner::HashCode("Ledge"), Runner::HashCode("ledge"));
  // FNV-1a of "a", pinned so that hashes stay stable between builds.
  EXPECT_EQ(static_cast<unsigned>(Runner::HashCode("a")), 0xe40c292cu);
}

}  // namespace
}  // namespace freerun
