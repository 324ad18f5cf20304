// framegen and framedump on a tiny body: the frame file holds what forward kinematics gives for the sheet,
// laid out as the game reads it.

#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <sstream>

#include <gtest/gtest.h>

#include "tool_runner.h"

namespace freerun::tools_test {
namespace {

// Model files are y-up. EArm is 12 long although its ends are 10 apart at rest: bones take the line's length.
// The two legs mirror each other about the vertical, as a body's sides do.
constexpr const char* kModel = R"(<Scene>
  <Nodes>
    <NPivot Type="Node" X="0" Y="0" Mass="2"/>
    <NArm Type="Node" X="10" Y="0" Mass="1"/>
    <NHand Type="Node" X="10" Y="5" Mass="1"/>
    <NLeg_1 Type="Node" X="3" Y="-4"/>
    <NLeg_2 Type="Node" X="-3" Y="-4"/>
    <DetectorH Type="Node"/>
    <DetectorV Type="Node"/>
    <MMid Type="MacroNode" NodesCount="2" ChildNode1="NArm" ChildNode2="NHand" LCC1="0.5" LCC2="0.5"/>
    <COM Type="CenterOfMass" NodesCount="3" ChildNode1="NPivot" ChildNode2="NArm" ChildNode3="NHand"/>
  </Nodes>
  <Edges>
    <EArm Type="Edge" End1="NPivot" End2="NArm" Length="12"/>
    <EHand Type="Edge" End1="NArm" End2="NHand" Length="5"/>
    <ELeg_1 Type="Edge" End1="NPivot" End2="NLeg_1" Length="5"/>
    <ELeg_2 Type="Edge" End1="NPivot" End2="NLeg_2" Length="5"/>
  </Edges>
</Scene>)";

constexpr const char* kRig = R"(<Rig Models="0" Root="NPivot" Feet="NLeg_1|NLeg_2" Toes="NLeg_1|NLeg_2">
  <Bone Node="NArm" Parent="NPivot"/>
  <Bone Node="NHand" Parent="NArm"/>
  <Bone Node="NLeg_1" Parent="NPivot"/>
  <Bone Node="NLeg_2" Parent="NPivot"/>
</Rig>)";

constexpr int kNodes = 9;

struct Point {
  double x = 0;
  double y = 0;
};

Point Polar(Point from, double length, double degrees) {
  const double r = degrees * std::numbers::pi / 180.0;
  return {from.x + length * std::cos(r), from.y + length * std::sin(r)};
}

class FramegenTest : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    WriteFile(dir_ / "content" / "Models" / "0.xml", kModel);
    WriteFile(dir_ / "poses" / "tiny.rig", kRig);
  }

  // Writes the sheet, runs framegen on it and returns its result; the frames go to out.bytes.
  ToolResult Generate(const std::string& sheet) {
    WriteFile(dir_ / "poses" / "sheet.pose", sheet);
    return RunTool("framegen", "--content", (dir_ / "content").string(), (dir_ / "poses" / "sheet.pose").string(),
                   (dir_ / "out.bytes").string());
  }

  // framedump's lines as (frame, node name) -> point.
  std::map<std::pair<int, std::string>, Point> Dump() {
    const ToolResult dump = RunTool("framedump", "--content", (dir_ / "content").string(), (dir_ / "out.bytes").string());
    EXPECT_EQ(dump.exitCode, 0) << dump.output;
    std::map<std::pair<int, std::string>, Point> points;
    std::istringstream lines(dump.output);
    int frame = 0;
    int index = 0;
    std::string name;
    double x = 0, y = 0, z = 0;
    while (lines >> frame >> index >> name >> x >> y >> z) points[{frame, name}] = {x, y};
    return points;
  }
};

void ExpectAt(const std::map<std::pair<int, std::string>, Point>& points, int frame, const std::string& node,
              Point expected) {
  const auto found = points.find({frame, node});
  ASSERT_NE(found, points.end()) << "frame " << frame << " " << node;
  EXPECT_NEAR(found->second.x, expected.x, 1e-4) << "frame " << frame << " " << node << " x";
  EXPECT_NEAR(found->second.y, expected.y, 1e-4) << "frame " << frame << " " << node << " y";
}

TEST_F(FramegenTest, DumpReproducesForwardKinematicsOfKeysAndInBetweens) {
  const ToolResult run = Generate(R"(<PoseSheet Rig="tiny.rig" DetectorH="5|6" DetectorV="7|8">
    <Key X="3" Y="4" NArm="90" NLeg_1="53.13010235"/>
    <Key At="2" X="7" Angle="90"/>
  </PoseSheet>)");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto points = Dump();
  EXPECT_EQ(points.size(), 3u * kNodes);

  // Key 0: the arm turned straight up, the hand (rest: up from the arm) turned with it to point back;
  // leg 1 turned from its rest direction onto +x; leg 2 at rest.
  ExpectAt(points, 0, "NPivot", {3, 4});
  ExpectAt(points, 0, "NArm", {3, 16});
  ExpectAt(points, 0, "NHand", {-2, 16});
  ExpectAt(points, 0, "NLeg_1", {8, 4});
  ExpectAt(points, 0, "NLeg_2", {0, 0});
  ExpectAt(points, 0, "MMid", {0.5, 16});
  ExpectAt(points, 0, "COM", {(2 * 3 + 3 - 2) / 4.0, (2 * 4 + 16 + 16) / 4.0});
  ExpectAt(points, 0, "DetectorH", {5, 6});
  ExpectAt(points, 0, "DetectorV", {7, 8});

  // Key 2: joints back to rest, the whole body turned a quarter by the root; Y kept from key 0.
  ExpectAt(points, 2, "NArm", {7, 16});
  ExpectAt(points, 2, "NHand", {2, 16});
  ExpectAt(points, 2, "NLeg_1", {11, 7});
  ExpectAt(points, 2, "NLeg_2", {11, 1});
  ExpectAt(points, 2, "COM", {(2 * 7 + 7 + 2) / 4.0, 10});

  // Frame 1 lies half-way in every value: root at x 5 turned 45, the arm's joint at 45.
  const Point root{5, 4};
  const double leg1Rest = std::atan2(-4, 3) * 180 / std::numbers::pi;
  ExpectAt(points, 1, "NPivot", root);
  ExpectAt(points, 1, "NArm", {5, 16});
  ExpectAt(points, 1, "NHand", {0, 16});
  ExpectAt(points, 1, "NLeg_1", Polar(root, 5, leg1Rest + 45 + 53.13010235 / 2));
  ExpectAt(points, 1, "NLeg_2", Polar(root, 5, -180 - leg1Rest + 45));
}

TEST_F(FramegenTest, GroundLiftAndDetectorsFollowTheBodysMotion) {
  // Feet (the lower leg) on y 2, then lifted by 3; each key lasts 3 steps, detectors run 4 steps ahead.
  const ToolResult run = Generate(R"(<PoseSheet Rig="tiny.rig" Ground="2" DetectorVAhead="10" DetectorVUp="1">
    <Key X="0"/>
    <Key X="6" Lift="3"/>
  </PoseSheet>)");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto points = Dump();
  ExpectAt(points, 0, "NPivot", {0, 6});
  ExpectAt(points, 1, "NPivot", {6, 9});
  ExpectAt(points, 0, "NLeg_2", {-3, 2});
  ExpectAt(points, 1, "NLeg_2", {3, 5});
  // COM moves from (6, 7.25) to (12, 10.25) in one key: (2, 1) per step.
  ExpectAt(points, 0, "COM", {6, 7.25});
  ExpectAt(points, 0, "DetectorH", {3 + 4 * 2, 2});
  ExpectAt(points, 1, "DetectorH", {9 + 4 * 2, 2});
  ExpectAt(points, 0, "DetectorV", {6 + 4 * 2 + 10, 7.25 + 4 * 1 + 1});
  ExpectAt(points, 1, "DetectorV", {12 + 4 * 2 + 10, 10.25 + 4 * 1 + 1});
}

TEST_F(FramegenTest, SwappedPoseGivesTheOtherSideTheSameShape) {
  // The legs' rest directions differ, so a swap must carry the shape over, not the joint value.
  const ToolResult run = Generate(R"(<PoseSheet Rig="tiny.rig">
    <Pose Name="kick" NLeg_1="53.13010235"/>
    <Key Pose="kick" Swap="1" X="0" Y="0"/>
  </PoseSheet>)");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto points = Dump();
  ExpectAt(points, 0, "NLeg_2", {5, 0});
  ExpectAt(points, 0, "NLeg_1", {-3, -4});
}

TEST_F(FramegenTest, FileLayoutIsCountThenFlaggedFramesOfLittleEndianPoints) {
  const ToolResult run = Generate(R"(<PoseSheet Rig="tiny.rig">
    <Key X="1" Y="2"/>
    <Key At="2" X="3"/>
  </PoseSheet>)");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string bytes = ReadFile(dir_ / "out.bytes");
  ASSERT_EQ(bytes.size(), 4u + 3u * (5u + 12u * kNodes));
  auto u32 = [&bytes](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
  };
  EXPECT_EQ(u32(0), 3u);
  for (std::size_t frame = 0; frame < 3; ++frame) {
    const std::size_t at = 4 + frame * (5 + 12 * kNodes);
    EXPECT_EQ(bytes[at], 0);
    EXPECT_EQ(u32(at + 1), static_cast<std::uint32_t>(kNodes));
  }
  // The pivot, the first point, is stored y-up: (1, 2, 0) in frame 0.
  EXPECT_EQ(u32(9), 0x3F800000u);
  EXPECT_EQ(u32(13), 0x40000000u);
}

struct BadSheet {
  const char* name;
  const char* sheet;
  const char* expected;  // text the error must hold
  friend void PrintTo(const BadSheet& s, std::ostream* os) { *os << s.name; }
};

class FramegenErrors : public FramegenTest, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(FramegenErrors, NameTheFileElementAndAttribute) {
  WriteFile(dir_ / "poses" / "partial.rig", R"(<Rig Models="0" Root="NPivot">
    <Bone Node="NArm" Parent="NPivot"/>
  </Rig>)");
  const ToolResult run = Generate(GetParam().sheet);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find(GetParam().expected), std::string::npos) << run.output;
  EXPECT_FALSE(std::filesystem::exists(dir_ / "out.bytes"));
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, FramegenErrors,
    ::testing::Values(
        BadSheet{"MisspeltJoint", R"(<PoseSheet Rig="tiny.rig"><Key NFoot="3"/></PoseSheet>)",
                 R"(element "PoseSheet/Key", attribute "NFoot": is neither a setting nor a joint)"},
        BadSheet{"KeysOutOfOrder", R"(<PoseSheet Rig="tiny.rig"><Key/><Key At="0"/></PoseSheet>)",
                 R"(element "PoseSheet/Key[2]", attribute "At": must be after the previous key's frame 0)"},
        BadSheet{"UnknownPose", R"(<PoseSheet Rig="tiny.rig"><Key Pose="crouch"/></PoseSheet>)",
                 R"(attribute "Pose": no pose of this name)"},
        BadSheet{"LiftWithoutGround", R"(<PoseSheet Rig="tiny.rig"><Key Lift="2"/></PoseSheet>)",
                 "Lift needs a Ground"},
        BadSheet{"MalformedNumber", R"(<PoseSheet Rig="tiny.rig"><Key X="1,5"/></PoseSheet>)", R"(attribute "X")"},
        BadSheet{"BadDetectorPoint", R"(<PoseSheet Rig="tiny.rig" DetectorH="5"><Key/></PoseSheet>)",
                 R"(attribute "DetectorH": must be "auto" or two numbers)"},
        BadSheet{"NoKeys", R"(<PoseSheet Rig="tiny.rig"/>)", "holds no Key"},
        BadSheet{"RigLeavesNodesUnplaced", R"(<PoseSheet Rig="partial.rig"><Key/></PoseSheet>)",
                 R"(partial.rig", element "Rig": node "NHand" of the body is placed by no bone)"},
        BadSheet{"MissingRig", R"(<PoseSheet Rig="absent.rig"><Key/></PoseSheet>)", "absent.rig\": cannot be read"}),
    [](const ::testing::TestParamInfo<BadSheet>& info) { return std::string(info.param.name); });

TEST(FramegenUsage, WrongArgumentsExitWithUsage) {
  const ToolResult run = RunTool("framegen", "only-one-argument");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("usage: framegen"), std::string::npos);
}

}  // namespace
}  // namespace freerun::tools_test
