// Building skeletons from model files: lists, ids, pairs, named nodes, placement and bad files.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "character/model/model_object.h"
#include "character/model/node_names.h"
#include "engine/log.h"
#include "model_test_support.h"
#include "animation_test_support.h"

namespace freerun {
namespace {

using engine::LogCapture;
using testing::LoadFixtureModel;

// Loads small skeleton files into a ModelObject and checks the structure that results, then checks
// how placement and reset move it. Most tests load a fresh model through LoadFixtureModel, which
// first points the shared resource root at the fixtures, so positions changed in one test don't
// reach the next. The large-model test writes its own file under a temporary root instead.
// Expectations rest on exact names, ids and coordinates in the fixtures, so editing a fixture can
// break several tests. Broken files go through one parameterised test that expects a null model
// and a single logged error.
std::vector<std::string> Names(const std::vector<ModelNode*>& nodes) {
  std::vector<std::string> names;
  for (const ModelNode* n : nodes) names.push_back(n->Name());
  return names;
}

// Comparing names in list order checks membership and order together, and a failure prints
// readable names instead of pointers.
std::vector<std::string> Names(const std::vector<ModelLine*>& lines) {
  std::vector<std::string> names;
  for (const ModelLine* l : lines) names.push_back(l->Name());
  return names;
}

TEST(ModelObjectLoad, LaterFilesAddToOneSkeletonWithIdsContinuing) {
  LogCapture log;
  auto model = LoadFixtureModel({"body", "addon.xml"});
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(log.Errors(), 0);

  // Ids double as indexes into NodesAll. The body supplies ids 0 to 11, so the addon's first node
  // must carry on at 12 rather than restart at 0.
  const auto& all = model->NodesAll();
  ASSERT_EQ(all.size(), 14u);
  for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i]->Id, static_cast<int>(i)) << all[i]->Name();
  EXPECT_EQ(all[0]->Name(), "NPivot");
  EXPECT_EQ(all[12]->Name(), "NScarf");
  EXPECT_EQ(all[13]->Name(), "MMiddle");
  // The addon's macro node refers to a node of the first file.
  EXPECT_EQ(all[13]->MacroNode->ChildNode[0], all[0]);

  // There is one render per file, and its name keeps the string passed to Load, so "addon.xml"
  // keeps its extension here while "body" has none.
  ASSERT_EQ(model->Renders().size(), 2u);
  EXPECT_EQ(model->Renders()[0]->Name(), "[Skins] body");
  EXPECT_EQ(model->Renders()[1]->Name(), "[Skins] addon.xml");
  EXPECT_EQ(model->Name(), "[Model]");
  model->SetName("Runner");
  EXPECT_EQ(model->Name(), "[Model] Runner");
}

TEST(ModelObjectLoad, NodesAndLinesGoToTheListsOfTheirKind) {
  auto model = LoadFixtureModel({"body", "addon"});
  ASSERT_NE(model, nullptr);
  // This list, the macro list and the centre of mass list split the 14 nodes without overlap: 12 +
  // 1 + 1. The camera and the detectors count as plain nodes.
  EXPECT_EQ(Names(model->Nodes()),
            (std::vector<std::string>{"NPivot", "NHeel_1", "NHeel_2", "NToe_1", "NToe_2", "NArm_Left_1",
                                      "NArm_Left_2", "NTail_7", "Camera", "DetectorH", "DetectorV", "NScarf"}));
  EXPECT_EQ(Names(model->MacroNodes()), std::vector<std::string>{"MMiddle"});
  EXPECT_EQ(Names(model->CenterOfMass()), std::vector<std::string>{"COM"});
  // The collisible list is a selection that cuts across the lists by kind: its three nodes also
  // stand in Nodes(). CollisibleEdges and EdgesPhysic below overlap Edges() in the same way.
  EXPECT_EQ(Names(model->CollisibleNodes()), (std::vector<std::string>{"NPivot", "NHeel_1", "NHeel_2"}));

  // "Rope" is kept in EdgesAll only.
  EXPECT_EQ(Names(model->EdgesAll()), (std::vector<std::string>{"ELeg", "EFoot", "MBrace", "EOdd", "EScarf"}));
  EXPECT_EQ(Names(model->Edges()), (std::vector<std::string>{"ELeg", "EFoot", "EScarf"}));
  EXPECT_EQ(Names(model->Muscules()), std::vector<std::string>{"MBrace"});
  EXPECT_EQ(Names(model->CollisibleEdges()), std::vector<std::string>{"ELeg"});
  EXPECT_EQ(Names(model->EdgesPhysic()), std::vector<std::string>{"EScarf"});

  const ModelNode& scarf = *model->GetNode("NScarf");
  EXPECT_TRUE(scarf.IsPhysics);
  EXPECT_DOUBLE_EQ(scarf.Attenuation, 0.25);
  EXPECT_DOUBLE_EQ(scarf.Weight, 0.5);
  const ModelLine& leg = *model->GetEdge("ELeg");
  // The length has to come through as a stored figure. EXPECT_DOUBLE_EQ allows only four units in
  // the last place, so a recomputed sqrt(125), 11.1803398875, would not match this shortened
  // value.
  EXPECT_DOUBLE_EQ(leg.Length, 11.180339887);
  EXPECT_DOUBLE_EQ(leg.Mass, 1.0 / 3.0);
}

TEST(ModelObjectLoad, FiguresBecomeCapsuleCopiesAndTrianglesOfTheirFile) {
  auto model = LoadFixtureModel({"body", "addon"});
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->Capsules().size(), 2u);
  const ModelLine& capsule = *model->Capsules()[0];
  const ModelLine& leg = *model->GetEdge("ELeg");
  // The capsule is a separate ModelLine that takes its name and length from the line and points at
  // the same two end nodes, so it follows them when they move. Type, stroke and margins are its
  // own, and its mass is 0 where the line's is 1/3.
  EXPECT_NE(&capsule, &leg);
  EXPECT_EQ(capsule.Name(), "ELeg");
  EXPECT_EQ(capsule.Type, "Capsule");
  EXPECT_EQ(capsule.Start, leg.Start);
  EXPECT_EQ(capsule.End, leg.End);
  EXPECT_DOUBLE_EQ(capsule.Length, leg.Length);
  EXPECT_DOUBLE_EQ(capsule.Stroke, 3);
  EXPECT_DOUBLE_EQ(capsule.Margin1, 0.1);
  EXPECT_DOUBLE_EQ(capsule.Margin2, 0.2);
  EXPECT_EQ(capsule.Mass, 0);
  // The capsule is a drawing copy: the line lists still hold the original only.
  EXPECT_EQ(model->GetEdge("ELeg"), &leg);

  const ModelRender& first = *model->Renders()[0];
  const ModelRender& second = *model->Renders()[1];
  // The model lists the capsules of both files in load order, while each render holds only those
  // of its own file. The pointers are the same, so a render refers to the model's capsules and
  // doesn't duplicate them.
  EXPECT_EQ(first.Capsules(), std::vector<ModelLine*>{model->Capsules()[0]});
  EXPECT_EQ(second.Capsules(), std::vector<ModelLine*>{model->Capsules()[1]});
  EXPECT_EQ(first.GetCapsule("ELeg"), model->Capsules()[0]);
  // GetCapsule looks only among this render's capsules and gives null for a name it doesn't hold.
  EXPECT_EQ(first.GetCapsule("EScarf"), nullptr);
  EXPECT_EQ(Names(first.Lines()), (std::vector<std::string>{"ELeg", "EFoot", "MBrace", "EOdd"}));
  EXPECT_EQ(Names(second.Lines()), std::vector<std::string>{"EScarf"});

  ASSERT_EQ(model->Triangles().size(), 1u);
  const Triangle& t = *model->Triangles()[0];
  EXPECT_EQ(t.Node0->Name(), "NPivot");
  EXPECT_EQ(t.Node1->Name(), "NHeel_1");
  EXPECT_EQ(t.Node2->Name(), "NToe_1");
  EXPECT_EQ(first.Triangles(), model->Triangles());
  EXPECT_TRUE(second.Triangles().empty());
}

TEST(ModelObjectLoad, FilesAreYUpAndStoredYDown) {
  auto model = LoadFixtureModel({"body"});
  ASSERT_NE(model, nullptr);
  const ModelNode& pivot = *model->GetNode("NPivot");
  // Y changes sign on loading, so a pivot at height 10 in the file is held at -10. Start, End and
  // the default position all get the flipped value, which leaves a freshly loaded node with no
  // velocity.
  EXPECT_EQ(*pivot.Start, Vector3d(0, -10, 0));
  EXPECT_EQ(*pivot.End, Vector3d(0, -10, 0));
  EXPECT_EQ(pivot.DefaultPosition(), Vector3d(0, -10, 0));
}

TEST(ModelObjectLoad, MacroNodesSitAtTheWeightedSumOfTheirChildren) {
  auto model = LoadFixtureModel({"macro"});
  ASSERT_NE(model, nullptr);
  // Loading computes the macro nodes once; the positions in the file do not count.
  EXPECT_EQ(*model->GetNode("MHalf")->Start, Vector3d(5, 0, 0));
  EXPECT_EQ(*model->GetNode("MSum")->Start, Vector3d(10, 0, 0));
  // A macro node without children still gets its macro record. Its sum has no terms, so it lands
  // on the origin whatever position the file gives.
  const ModelNode& empty = *model->GetNode("MEmpty");
  ASSERT_NE(empty.MacroNode, nullptr);
  EXPECT_TRUE(empty.MacroNode->ChildNode.empty());
  EXPECT_EQ(*empty.Start, Vector3d(0, 0, 0));

  // A centre of mass without children gets no macro record and keeps its file position.
  const ModelNode& com = *model->GetNode("COM");
  EXPECT_EQ(com.MacroNode, nullptr);
  EXPECT_EQ(*com.Start, Vector3d(7, -1, 0));
  // An unknown type is stored as read and joins no list of a kind.
  EXPECT_EQ(model->GetNode("NOther")->Type, "Locator");
  EXPECT_EQ(model->NodesAll().size(), 7u);
  EXPECT_EQ(model->Nodes().size(), 2u);

  // Start and End are weighted separately, so a macro node carries the velocity of its children.
  // MHalf takes half of NB: Start (30, 6) gives (15, 3) and End (20, 4) gives (10, 2). MSum takes
  // the whole of NB, hence (30, 6).
  ModelNode& b = *model->GetNode("NB");
  b.PositionEnd(20, 4, 0);
  b.PositionStart(30, 6, 0);
  model->RenderMacroNode();
  EXPECT_EQ(*model->GetNode("MHalf")->Start, Vector3d(15, 3, 0));
  EXPECT_EQ(*model->GetNode("MHalf")->End, Vector3d(10, 2, 0));
  EXPECT_EQ(*model->GetNode("MSum")->Start, Vector3d(30, 6, 0));
}

TEST(ModelNodeName, NameGivesThePairKey) {
  struct Case {
    const char* name;
    const char* bothName;
    int bothIndex;
  };
  // The pair name is the text before the first underscore. The index is read only when exactly one
  // underscore is present and a number follows it; otherwise it is 0, which means the node doesn't
  // look for a partner. "NArm_Left_1" has two underscores and "NHand_x" has no number, so both
  // give 0.
  const Case cases[] = {
      {"NToe_1", "NToe", 1},  {"NHeel_2", "NHeel", 2}, {"COM", "COM", 0},
      {"NArm_Left_1", "NArm", 0}, {"NHand_x", "NHand", 0}, {"_3", "", 3},
  };
  for (const Case& c : cases) {
    ModelNode node(Vector3d(0, 0, 0));
    node.SetName(c.name);
    EXPECT_EQ(node.BothName(), c.bothName) << c.name;
    EXPECT_EQ(node.BothIndex(), c.bothIndex) << c.name;
  }
}

TEST(ModelObjectLoad, LeftAndRightNodesFormPairsOnce) {
  auto model = LoadFixtureModel({"body"});
  ASSERT_NE(model, nullptr);
  const int heel1 = model->GetNodeIdByName("NHeel_1");
  const int heel2 = model->GetNodeIdByName("NHeel_2");
  const int toe1 = model->GetNodeIdByName("NToe_1");
  const int toe2 = model->GetNodeIdByName("NToe_2");
  // NArm_Left_1/_2 carry two underscores and NTail_7 has no partner: neither forms a pair.
  EXPECT_EQ(model->BothNodeList(), (std::vector<std::array<int, 2>>{{heel1, heel2}, {toe1, toe2}}));
}

// Each node with a pair index and in no pair yet takes the first node of another name with its pair name,
// even one already paired or one whose own index is 0; a name written twice is found at its first node.
TEST(ModelObjectLoad, PairListCornerCases) {
  auto model = LoadFixtureModel({"pair_corners"});
  ASSERT_NE(model, nullptr);
  // Node 3 takes node 0 although {0, 1} already holds it. Nodes 8 and 9 share the name NHand_1, so
  // neither can be the other's partner and both take node 10. Nodes that a pair already holds,
  // such as 1, 5 and 10, start none of their own.
  EXPECT_EQ(model->BothNodeList(), (std::vector<std::array<int, 2>>{{0, 1}, {3, 0}, {4, 5}, {8, 10}, {9, 10}}));
  EXPECT_EQ(model->GetNodeIdByName("NFoot_1"), 6);
  EXPECT_EQ(model->GetNodeIdByName("NHand_1"), 8);
}

// Nodes, then lines, then figures, whatever the order of their blocks; each kind in document order.
TEST(ModelObjectLoad, BlocksAreReadNodesThenEdgesThenFigures) {
  LogCapture log;
  auto model = LoadFixtureModel({"blocks_out_of_order"});
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(Names(model->NodesAll()), (std::vector<std::string>{"NRoot", "NTip", "MLater"}));
  ASSERT_EQ(model->EdgesAll().size(), 1u);
  // Ends are stored as node pointers, so the nodes must exist before any line is read. Figures in
  // turn refer to lines and nodes, which is why they come last.
  EXPECT_EQ(model->EdgesAll()[0]->Start, model->GetNode("NRoot"));
  ASSERT_EQ(model->Capsules().size(), 1u);
  ASSERT_EQ(model->Triangles().size(), 1u);
  EXPECT_EQ(model->Triangles()[0]->Node2, model->GetNode("MLater"));
}

// Tens of thousands of nodes, lines and pairs: lookups by name and the pair list stay linear.
TEST(ModelObjectLoad, ALargeModelLoadsWithEveryPair) {
  // Pair i gets the ids 2i and 2i + 1, since its two nodes are written next to each other. The
  // macro node MAll comes last with id 30000, which makes 30001 nodes in all.
  constexpr int kPairs = 15000;
  std::string xml = "<Scene><Nodes>";
  for (int i = 0; i < kPairs; ++i) {
    const std::string n = "N" + std::to_string(i);
    xml += "<" + n + "_1 Type=\"Node\" X=\"" + std::to_string(i) + "\"/><" + n + "_2 Type=\"Node\" Y=\"1\"/>";
  }
  xml += "<MAll Type=\"MacroNode\" NodesCount=\"2\" ChildNode1=\"N0_1\" ChildNode2=\"N" + std::to_string(kPairs - 1) +
         "_2\"/></Nodes><Edges>";
  for (int i = 0; i < kPairs; ++i) {
    const std::string n = "N" + std::to_string(i);
    xml += "<E" + std::to_string(i) + " Type=\"Edge\" End1=\"" + n + "_1\" End2=\"" + n + "_2\" Length=\"1\"/>";
  }
  xml += "</Edges><Figures>";
  for (int i = 0; i < kPairs; i += 100) xml += "<C Type=\"Capsule\" Edge=\"E" + std::to_string(i) + "\"/>";
  xml += "</Figures></Scene>";
  testing_support::TempContentRoot root;
  // Load is given the bare name "large" and finds Models/large.xml under the root, so the file
  // must be written before the call.
  root.WriteText("Models/large.xml", xml);
  LogCapture log;
  auto model = ModelObject::Load({"large"});
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(model->NodesAll().size(), 2u * kPairs + 1);
  ASSERT_EQ(model->BothNodeList().size(), static_cast<std::size_t>(kPairs));
  // The last pair is i = 14999, so its ids are 29998 and 29999. A capsule is written for every
  // hundredth line, which gives the 150 expected below.
  EXPECT_EQ(model->BothNodeList().back(), (std::array<int, 2>{2 * kPairs - 2, 2 * kPairs - 1}));
  EXPECT_EQ(model->GetEdge("E14999")->End, model->GetNode("N14999_2"));
  EXPECT_EQ(model->Capsules().size(), static_cast<std::size_t>(kPairs / 100));
}

TEST(ModelObjectLoad, NamedNodesBind) {
  auto model = LoadFixtureModel({"body"});
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->PivotNode(), model->GetNode(NodeName::Pivot));
  EXPECT_EQ(model->CenterOfMassNode(), model->GetNode("COM"));
  // The suffix _1 stands for the right side and _2 for the left.
  EXPECT_EQ(model->ToeRight(), model->GetNode("NToe_1"));
  EXPECT_EQ(model->ToeLeft(), model->GetNode("NToe_2"));
  ASSERT_EQ(model->CameraNode().Node, model->GetNode("Camera"));
  EXPECT_EQ(model->CameraNode().Node->Radius, 8);
  EXPECT_EQ(model->CameraNode().Start(), Vector3d(0, -20, 0));

  ASSERT_NE(model->DetectorHorizontalLine(), nullptr);
  ASSERT_NE(model->DetectorVerticalLine(), nullptr);
  EXPECT_EQ(model->DetectorHorizontalLine()->Node, model->DetectorHorizontalNode());
  EXPECT_EQ(model->DetectorHorizontalLine()->Type, DetectorLine::DetectorType::Horizontal);
  EXPECT_EQ(model->DetectorVerticalLine()->Node, model->GetNode("DetectorV"));
  EXPECT_EQ(model->DetectorVerticalLine()->Type, DetectorLine::DetectorType::Vertical);
  // Being bound as the horizontal detector node doesn't set the node's own IsDetector flag.
  EXPECT_FALSE(model->DetectorHorizontalNode()->IsDetector);
}

TEST(ModelObjectLoad, ABodyWithoutDetectorHStillBindsTheOthers) {
  auto model = LoadFixtureModel({"no_detector_h"});
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->DetectorHorizontalNode(), nullptr);
  EXPECT_EQ(model->DetectorHorizontalLine(), nullptr);
  ASSERT_NE(model->DetectorVerticalLine(), nullptr);
  EXPECT_NE(model->PivotNode(), nullptr);
  EXPECT_NE(model->CenterOfMassNode(), nullptr);
  EXPECT_NE(model->ToeRight(), nullptr);
  EXPECT_NE(model->ToeLeft(), nullptr);
  EXPECT_NE(model->CameraNode().Node, nullptr);
  // No expectation follows these two calls. The test passes if they return, which they can do only
  // by skipping the horizontal line that is null here.
  model->RenderDetector();  // only the vertical one
  model->Position(Vector3d(1, 1, 0), "NPivot");
}

TEST(ModelObjectLoad, ABodyWithoutCameraHasAnEmptyCameraWrapper) {
  auto model = LoadFixtureModel({"macro"});
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->CameraNode().Node, nullptr);
  // With no node behind it, the wrapper answers with zero vectors, so callers can read Start and
  // End without checking Node first.
  EXPECT_EQ(model->CameraNode().Start(), Vector3d(0, 0, 0));
  EXPECT_EQ(model->CameraNode().End(), Vector3d(0, 0, 0));
  EXPECT_EQ(model->Velocity(), Vector3d(0, 0, 0));
}

TEST(ModelObjectPosition, MovesEveryNodeSoThePivotLandsExactly) {
  auto model = LoadFixtureModel({"body"});
  ASSERT_NE(model, nullptr);
  std::vector<Vector3d> before;
  // Start points at the live vector of the node, so the values are copied out here; kept pointers
  // would show the moved positions.
  for (const ModelNode* n : model->NodesAll()) before.push_back(*n->Start);
  const Vector3d target(100, 50, 0);
  // The pivot starts at (0, -10, 0), so every node has to shift by (100, 60, 0). The loaded pose
  // is at rest, which is why End equals Start after the move as well.
  const Vector3d offset = target - *model->PivotNode()->Start;

  model->Position(target, "NPivot");
  EXPECT_EQ(*model->PivotNode()->Start, target);
  EXPECT_EQ(*model->PivotNode()->End, target);
  for (std::size_t i = 0; i < before.size(); ++i) {
    const ModelNode& n = *model->NodesAll()[i];
    EXPECT_EQ(*n.Start, before[i] + offset) << n.Name();
    EXPECT_EQ(*n.End, *n.Start) << n.Name();
  }
  // The detector segments collapse onto their moved nodes.
  const DetectorLine& h = *model->DetectorHorizontalLine();
  EXPECT_EQ(*h.Start.Start, *h.Node->Start);
  EXPECT_EQ(*h.End.End, *h.Node->Start);
  EXPECT_EQ(*h.Perpendicular.Start, *h.Node->Start);
}

TEST(ModelObjectPosition, TakesThePivotsVelocityFromEveryNode) {
  auto model = LoadFixtureModel({"body"});
  ASSERT_NE(model, nullptr);
  ModelNode& pivot = *model->PivotNode();
  ModelNode& heel = *model->GetNode("NHeel_1");
  pivot.PositionEnd(*pivot.Start - Vector3d(2, 0, 0));  // pivot moving +2 in x
  heel.PositionEnd(*heel.Start - Vector3d(0, 3, 0));    // heel moving +3 in y

  // Starts shift by the target minus the pivot's Start, and Ends by the target minus the pivot's
  // End. Every node thus loses the pivot's velocity: the heel goes from (0, 3) to (0 - 2, 3 - 0) =
  // (-2, 3), and the pivot itself comes to rest.
  model->Position(Vector3d(10, 10, 0), "NPivot");
  EXPECT_EQ(*pivot.Start, Vector3d(10, 10, 0));
  EXPECT_EQ(*pivot.Start - *pivot.End, Vector3d(0, 0, 0));
  EXPECT_EQ(*heel.Start - *heel.End, Vector3d(-2, 3, 0));

  // An unknown node name leaves the body where it was.
  model->Position(Vector3d(5, 5, 0), "NoSuchNode");
  EXPECT_EQ(*pivot.Start, Vector3d(10, 10, 0));
}

TEST(ModelObjectPosition, ResetAndPivotPlacement) {
  auto model = LoadFixtureModel({"body"});
  ASSERT_NE(model, nullptr);
  model->Position(Vector3d(300, 40, 0), "NPivot");
  ModelNode& com = *model->CenterOfMassNode();
  // The node is put one unit below the pivot's coordinates on both x and y, so (300, 40) gives
  // (299, 39). A null node is accepted and changes nothing.
  model->PositionToPivot(&com);
  EXPECT_EQ(*com.Start, Vector3d(299, 39, 0));
  EXPECT_EQ(*com.End, Vector3d(299, 39, 0));
  model->PositionToPivot(nullptr);

  model->Reset();
  for (const ModelNode* n : model->NodesAll()) {
    EXPECT_EQ(*n->Start, n->DefaultPosition()) << n->Name();
    EXPECT_EQ(*n->End, n->DefaultPosition()) << n->Name();
  }
  // This overload moves nothing: true returns the node's Start and false its End, as a pointer to
  // the vector itself, or null for an unknown name.
  EXPECT_EQ(*model->Position("NPivot", true), Vector3d(0, -10, 0));
  EXPECT_EQ(model->Position("NPivot", false), model->PivotNode()->End);
  EXPECT_EQ(model->Position("Nobody", true), nullptr);
}

TEST(ModelObjectLoad, LookupsAndBoxes) {
  auto model = LoadFixtureModel({"body"});
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetNode(0), model->PivotNode());
  EXPECT_EQ(model->GetNode(12), nullptr);
  EXPECT_EQ(model->GetNode(-1), nullptr);
  EXPECT_EQ(model->GetNodeIdByName("Camera"), 8);
  EXPECT_EQ(model->GetNodeIdByName("Nobody"), -1);
  // Only the node's name is lowered for the comparison, so the argument must already be in lower
  // case; "NPivot" finds nothing.
  EXPECT_EQ(model->GetNodeToLow("npivot"), model->PivotNode());
  EXPECT_EQ(model->GetNodeToLow("NPivot"), nullptr);
  EXPECT_EQ(model->GetEdge("MBrace")->Type, "Muscle");
  EXPECT_EQ(model->GetEdge("Nothing"), nullptr);

  EXPECT_EQ(model->Rectangle(), freerun::Rectangle(-200, -200, 400, 400));
  // The extent of every node of the file pose: x from -9 to 12, y from -20 to 0 (y-down).
  EXPECT_EQ(model->BoundingBox(), freerun::Rectangle(-9, -20, 21, 20));
}

// The files are loaded in order and the last one is the broken one, which also gives the case its
// name. Each entry of mentions must appear somewhere in the error text.
struct BadFile {
  std::vector<std::string> files;
  std::vector<std::string> mentions;
};

// Names the case by its files in test output instead of dumping the struct's bytes.
void PrintTo(const BadFile& bad, std::ostream* out) {
  for (const std::string& file : bad.files) *out << file << ' ';
}

class ModelObjectBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(ModelObjectBadFile, FailsWithOneErrorNamingFileAndElement) {
  LogCapture log;
  auto model = LoadFixtureModel(GetParam().files);
  EXPECT_EQ(model, nullptr);
  // Exactly one error means a fault isn't reported again by later stages. Stopping here on any
  // other count also ensures there is a record for back() to return.
  ASSERT_EQ(log.Errors(), 1);
  const std::string text = log.Records().back().text;
  for (const std::string& mention : GetParam().mentions) EXPECT_NE(text.find(mention), std::string::npos) << text;
}

// The last file name becomes the test's name, so it must be unique among the cases and hold only
// letters, digits and underscores. That rules out writing the ".xml" extension here.
INSTANTIATE_TEST_SUITE_P(
    Files, ModelObjectBadFile,
    ::testing::Values(BadFile{{"missing_scene"}, {"Models/missing_scene", "Scene", "Model"}},
                      BadFile{{"body", "unknown_end"}, {"Models/unknown_end", "EBroken", "End1", "NNowhere"}},
                      BadFile{{"missing_type"}, {"Models/missing_type", "NUntyped", "Type"}},
                      BadFile{{"unknown_capsule_edge"}, {"unknown_capsule_edge", "CMissing", "ENowhere"}},
                      BadFile{{"bad_number"}, {"Models/bad_number", "NPivot", "\"X\""}},
                      BadFile{{"unknown_child"}, {"unknown_child", "MLater", "ChildNode1", "NLater"}},
                      BadFile{{"body", "no_such_file"}, {"Models/no_such_file"}}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return info.param.files.back(); });

}  // namespace
}  // namespace freerun
