// The object tree and element factory: element numbers and depths, nested objects and instances of
// definitions, layer containers, the typed runner lists, spawn and camera points, and the transformation
// table.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "build_test_support.h"
#include "level/build/placeholder_runner.h"
#include "level/build/primitive_runner.h"
#include "level/build/spawn_runner.h"
#include "level/runtime/area_runner.h"
#include "level/build/visual_runner.h"
#include "level/runtime/platform_runner.h"
#include "level/runtime/trapezoid_runner.h"

namespace freerun {
namespace {

using testing::LevelBuildTest;

float Depth(std::uint32_t index) { return static_cast<float>(index) * -0.0001f - 1.0f; }

std::vector<std::uint32_t> Indexes(const Sets& sets) {
  std::vector<std::uint32_t> indexes;
  for (const Runner* runner : sets.AllRunners()) {
    indexes.push_back(runner->Index);
    EXPECT_FLOAT_EQ(runner->Position().Z, Depth(runner->Index)) << runner->Name;
  }
  return indexes;
}

const std::string kNight = R"(<Choises><Choice Name="Time" Variant="Night"/></Choises>)";
std::string Only(const char* variant) {
  return std::string(R"(<Properties><Static><Selection Choice="Time" Variant=")") + variant +
         R"("/></Static></Properties>)";
}

TEST_F(LevelBuildTest, ElementsAreNumberedDepthFirstInDocumentOrder) {
  struct Case {
    const char* what;
    std::string track;
    std::vector<std::uint32_t> indexes;
  };
  const Case cases[] = {
      // The first object is 0 and its elements start at 1; an unknown element takes a number too.
      {"unknown element between images",
       R"(<Object Factor="1"><Content><Image/><Unknown/><Image/></Content></Object>)",
       {1, 3}},
      // The second object starts one after the first's last number (3 + 1 = 4), its elements at 5; items
      // share the block's first number but still advance the count.
      {"items share the block's number",
       R"(<Object Factor="1"><Content><Image/><Image/></Content></Object>
          <Object Factor="1"><Content><Image/><Item Type="0"/><Item Type="1"/><Image/></Content></Object>)",
       {1, 2, 5, 5, 5, 8}},
      {"a skipped selection takes no number",
       "<Object Factor=\"1\"><Content><Image>" + Only("Day") + "</Image><Image>" + Only("Night") +
           "</Image><Image/></Content></Object>",
       {1, 2}},
      // The nested object takes 2, its element 3; the parent's next element continues at 3 + 1 + 1.
      {"nested object",
       R"(<Object Factor="1"><Content><Image/><Object><Content><Platform/></Content></Object><Image/></Content></Object>)",
       {1, 5, 3}},
      {"a dust animation makes no runner but takes a number",
       R"(<Object Factor="1"><Content><Animation ClassName="p_dust2"/><Animation ClassName="smoke"/></Content></Object>)",
       {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto sets = BuildText(Level(c.track, kNight));
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(Indexes(*sets), c.indexes);
  }
}

TEST_F(LevelBuildTest, NestedObjectsAddTheirParentsPositionAndInheritItsFactor) {
  auto sets = BuildText(Level(R"(
    <Object X="100" Y="200" Factor="0.5"><Content>
      <Object X="10" Y="20"><Content><Spawn Name="a" X="1" Y="2"/></Content></Object>
      <Object Factor="1"/>
    </Content></Object>)"));
  ASSERT_NE(sets, nullptr);
  const ObjectRunner& top = *sets->Objects.at(0);
  ASSERT_EQ(top.Childs.size(), 2u);
  const ObjectRunner& nested = *top.Childs[0];
  EXPECT_EQ(nested.Position.X, 110);
  EXPECT_EQ(nested.Position.Y, 220);
  EXPECT_EQ(nested.Factor, 0.5f);
  EXPECT_EQ(top.Childs[1]->Factor, 1.0f);
  ASSERT_EQ(sets->Spawns.size(), 1u);
  EXPECT_EQ(sets->Spawns[0]->Position(), Vector3f(111, 222, Depth(2)));
  EXPECT_EQ(sets->Spawns[0]->DefautPosition, sets->Spawns[0]->Position());
}

TEST_F(LevelBuildTest, AnInstanceTakesTheDefinitionsElementsAndKeepsBothSetsOfNestedObjects) {
  UseFixture("library");
  // objects_a.xml defines Tree with one platform "tree_a".
  auto sets = BuildText(Level(R"(
    <Object Factor="1"><Content>
      <Object Name="Tree" X="50"><Content><Platform ClassName="own"/><Object Name="Inner"/></Content></Object>
    </Content></Object>)",
                              "", "objects_a.xml"));
  ASSERT_NE(sets, nullptr);
  ASSERT_EQ(sets->Platforms.size(), 1u);
  EXPECT_EQ(sets->Platforms[0]->Name, "tree_a");
  EXPECT_EQ(sets->Platforms[0]->Position().X, 50);
  const ObjectRunner& instance = *sets->Objects.at(0)->Childs.at(0);
  EXPECT_EQ(instance.Childs.size(), 1u);
  EXPECT_EQ(sets->AllRunners().size(), 1u);
  EXPECT_EQ(sets->Platforms[0]->ParentElements, &instance.Element());
}

TEST_F(LevelBuildTest, EachFactorGetsOneLayerContainerDepthFromTheSortedFactors) {
  auto sets = BuildText(Level(R"(
    <Object Factor="0.5"><Content><Image/></Content></Object>
    <Object Factor="1"><Content><Object><Content><Image/></Content></Object></Content></Object>
    <Object Factor="1"/>
    <Object/>)"));
  ASSERT_NE(sets, nullptr);
  const auto& containers = sets->Containers();
  ASSERT_EQ(containers.size(), 3u);
  // Factors 0.5, 1, 1: n = 3; 0.5 is first (z 30), 1 second (z 20); no factor is 0, not listed: z 40.
  EXPECT_EQ(containers.at(0.5f)->Object()->LocalPosition().z, 30);
  EXPECT_EQ(containers.at(1.0f)->Object()->LocalPosition().z, 20);
  EXPECT_EQ(containers.at(0.0f)->Object()->LocalPosition().z, 40);
  EXPECT_EQ(containers.at(1.0f)->Object()->Name(), "[Visual Container]");
  // Every runner's engine object hangs under its object's layer, nested objects included.
  ASSERT_EQ(sets->Visuals.size(), 2u);
  EXPECT_EQ(sets->Visuals[0]->EngineObject()->Parent(), containers.at(0.5f)->Object());
  EXPECT_EQ(sets->Visuals[1]->EngineObject()->Parent(), containers.at(1.0f)->Object());
  EXPECT_EQ(sets->Objects[1]->Childs[0]->Layer(), containers.at(1.0f)->Object());

  // Dropping the level takes its layers and every runner object with them.
  engine::Ref<engine::Object> layer = containers.at(1.0f)->Object();
  engine::Ref<engine::Object> image = sets->Visuals[1]->EngineObject();
  sets.reset();
  EXPECT_EQ(layer.Get(), nullptr);
  EXPECT_EQ(image.Get(), nullptr);
}

TEST_F(LevelBuildTest, RunnersAreFiledInTheirKindsListsAndTheQuadLists) {
  auto sets = BuildText(OneObject(R"(
    <Trapezoid ClassName="ramp" Height1="4" Width="10" Height="8"/>
    <Area Type="Help" Name="hint" Width="5" Height="5"/>
    <Trigger Name="finish" Width="5" Height="5"/>
    <Platform ClassName="floor" Width="100" Height="10" Sticky="0"/>
    <Model ClassName="crate"/><Particle ClassName="sparks"/><Animation ClassName="bird" Type="1"/>
    <Camera Name="cam" X="7"/><Spawn Name="start"/>)"));
  ASSERT_NE(sets, nullptr);
  EXPECT_EQ(sets->Platforms.size(), 1u);
  EXPECT_FALSE(sets->Platforms[0]->Sticky);
  EXPECT_EQ(sets->Trapezoids.size(), 1u);
  EXPECT_TRUE(sets->Trapezoids[0]->Sticky);
  EXPECT_EQ(sets->Primitives.size(), 1u);
  EXPECT_EQ(sets->Particles.size(), 1u);
  EXPECT_EQ(sets->Animations.size(), 1u);
  EXPECT_EQ(sets->Cameras.size(), 1u);
  EXPECT_EQ(sets->Cameras[0]->TypeClass, RunnerType::Camera);
  EXPECT_EQ(sets->Spawns.size(), 1u);
  EXPECT_EQ(sets->AllRunners().size(), 9u);
  auto names = [](const std::vector<QuadRunner*>& quads) {
    std::vector<std::string> result;
    for (const QuadRunner* quad : quads) result.push_back(quad->Name);
    return result;
  };
  // Per block: platforms, triggers, areas, trapezoids; Quads only platforms then trapezoids.
  EXPECT_EQ(names(sets->QuadsAll), (std::vector<std::string>{"floor", "finish", "hint", "ramp"}));
  EXPECT_EQ(names(sets->Quads), (std::vector<std::string>{"floor", "ramp"}));
  // Areas have slope kind 1 (their own kind is AreaRunner::Type()).
  EXPECT_EQ(sets->Areas[0]->QuadRunner::Type, 1);
  // Quads, spawn and camera points have no engine object; the shown kinds do.
  EXPECT_EQ(sets->Platforms[0]->EngineObject(), nullptr);
  EXPECT_EQ(sets->Spawns[0]->EngineObject(), nullptr);
  EXPECT_NE(sets->Primitives[0]->EngineObject(), nullptr);
}

TEST_F(LevelBuildTest, SpawnPointsKeepTheirNameAndStartingMove) {
  auto sets = BuildText(OneObject(R"(
    <Spawn Name="start" X="10" Y="20" Animation="run_start|3"/>
    <Spawn Name="back" Animation="turn|0|1"/>
    <Spawn Name="plain"/>)"));
  ASSERT_NE(sets, nullptr);
  ASSERT_EQ(sets->Spawns.size(), 3u);
  const SpawnRunner& start = *sets->Spawns[0];
  EXPECT_EQ(start.Name, "start");
  EXPECT_EQ(start.Hash, Runner::HashCode("start"));
  EXPECT_EQ(start.Position().X, 10);
  ASSERT_NE(start.Reaction, nullptr);
  EXPECT_EQ(start.Reaction->Name, "run_start");
  EXPECT_EQ(start.Reaction->FirstFrame, 3);
  EXPECT_FALSE(start.Reaction->Reverse);
  ASSERT_NE(sets->Spawns[1]->Reaction, nullptr);
  EXPECT_TRUE(sets->Spawns[1]->Reaction->Reverse);
  EXPECT_EQ(sets->Spawns[2]->Reaction, nullptr);
}

// A named transformation that counts its runs.
class FakeTransformation : public ObjectTransformation {
 public:
  FakeTransformation(std::string name, int frames, std::vector<std::string>* runs)
      : name_(std::move(name)), frames_(frames), runs_(runs) {}
  const std::string& Name() const override { return name_; }
  int Run() override {
    runs_->push_back(name_ + ":" + std::to_string(frames_));
    return frames_;
  }
  std::size_t RunCost() const override { return 1; }
  int FramesCount() const override { return frames_; }
  void Reset() override {}
  std::size_t Moves() const override { return 1; }

 private:
  std::string name_;
  int frames_;
  std::vector<std::string>* runs_;
};

TEST_F(LevelBuildTest, AnObjectsOwnTransformationWinsOverItsElementsAndChildren) {
  std::vector<std::string> runs;
  auto make = [&runs](pugi::xml_node node) {
    return std::make_unique<FakeTransformation>(node.attribute("Name").value(), node.attribute("Frames").as_int(),
                                                &runs);
  };
  LevelBuildOptions options;
  options.transformations.forRunner = [make](pugi::xml_node node, Runner&) { return make(node); };
  options.transformations.forObject = [make](pugi::xml_node node, ObjectRunner&) { return make(node); };
  auto moving = [](const char* name, int frames) {
    return std::string(R"(<Properties><Dynamic><Transformation Name=")") + name + R"(" Frames=")" +
           std::to_string(frames) + R"("/></Dynamic></Properties>)";
  };
  // The top object and its platform both have "lift"; two nested objects each hold an image with "door".
  auto sets = BuildText(
      Level("<Object Factor=\"1\">" + moving("lift", 30) + "<Content><Platform>" + moving("lift", 10) +
                "</Platform><Object><Content><Image>" + moving("door", 20) +
                "</Image></Content></Object><Object><Content><Image>" + moving("door", 40) +
                "</Image></Content></Object></Content></Object>"),
      options);
  ASSERT_NE(sets, nullptr);
  ObjectRunner& top = *sets->Objects.at(0);
  EXPECT_EQ(top.RunTranformation("lift"), 30);
  EXPECT_EQ(runs, (std::vector<std::string>{"lift:30"}));
  // "door" is not in the top object's table: every child that has it runs it; the larger count is returned.
  EXPECT_EQ(top.GetTransformationFrame("door"), 40);
  runs.clear();
  EXPECT_EQ(top.RunTranformation("door"), 40);
  EXPECT_EQ(runs, (std::vector<std::string>{"door:20", "door:40"}));
  EXPECT_EQ(top.RunTranformation("none"), 0);
}

}  // namespace
}  // namespace freerun
