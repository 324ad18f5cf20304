#pragma once
// A skeleton: mass points (nodes) joined by lines, assembled from model files in order (a base body,
// then parts, skins and gear), each file adding nodes, lines and figures. Files live in "Models", are
// y-up (Y is negated on reading: the level is y-down) and look like
//   <Scene>
//     <Nodes>   <NPivot Type="Node" X=".." Y=".." Mass=".." Fixed/Collisible/Cloth=".." Attenuation=".."/>
//               <MHand Type="MacroNode" NodesCount="2" ChildNode1=".." ChildNode2=".." LCC1=".." LCC2=".."/>
//     <Edges>   <EArm Type="Edge|Muscle" End1=".." End2=".." Length=".." Collisible=".."/>
//     <Figures> <C Type="Capsule" Edge=".." Radius1=".." Margin1=".." Margin2=".."/>
//               <T Type="Triangle" Node1=".." Node2=".." Node3=".."/>

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "character/model/camera_node.h"
#include "character/model/detector_line.h"
#include "character/model/model_line.h"
#include "character/model/model_node.h"
#include "character/model/model_render.h"
#include "character/model/triangle.h"
#include "foundation/geometry/rectangle.h"
#include "foundation/geometry/vector3d.h"

namespace pugi {
class xml_node;
}

namespace freerun {

namespace engine {
class Object;
}

class Model;

class ModelObject {
 public:
  // Half the side of the square collision rectangle.
  static constexpr float kDeltaBox = 200;

  // Builds the skeleton from the files of `skins` ("Models/<file>", in order). A file that cannot be
  // opened or that breaks the format fails the whole skeleton: one error naming the file and the
  // element is logged and nullptr returned. Lines physics cannot relax (both ends weightless, or a zero
  // rest or file length) load with a warning each.
  static std::unique_ptr<ModelObject> Load(const std::vector<std::string>& skins);

  ModelObject(const ModelObject&) = delete;
  ModelObject& operator=(const ModelObject&) = delete;
  ~ModelObject();

  // The owning model, none for a skeleton on its own.
  Model* Parent = nullptr;
  // True for a skeleton on its own; the model clears it. Nothing reads it.
  bool IsAuxiliary = true;

  // --- The drawing container ----------------------------------------------------------------
  // The container is kept as its name, its layer and its active flag until the character's drawing
  // makes it an engine object of the level.
  const std::string& Name() const { return containerName_; }
  // The container becomes "[Model] <name>".
  void SetName(std::string_view name);
  engine::Object* Layer() const { return layer_; }
  void SetLayer(engine::Object* layer) { layer_ = layer; }
  bool IsVisible() const { return isVisible_; }
  void SetVisible(bool visible) { isVisible_ = visible; }
  bool DebugMode() const { return debugMode_; }
  void SetDebugMode(bool debugMode) { debugMode_ = debugMode; }
  const LineColor& Color() const { return color_; }
  // Also given to every file's drawing record.
  void SetColor(const LineColor& color);

  // --- Lists -----------------------------------------------------------------------------------
  // Every node in file order; a node's Id is its index here.
  const std::vector<ModelNode*>& NodesAll() const { return nodesAll_; }
  const std::vector<ModelNode*>& Nodes() const { return nodes_; }
  const std::vector<ModelNode*>& MacroNodes() const { return macroNodes_; }
  const std::vector<ModelNode*>& CenterOfMass() const { return centerOfMass_; }
  const std::vector<ModelNode*>& CollisibleNodes() const { return collisibleNodes_; }
  // Every line in file order.
  const std::vector<ModelLine*>& EdgesAll() const { return edgesAll_; }
  const std::vector<ModelLine*>& Edges() const { return edges_; }
  const std::vector<ModelLine*>& Muscules() const { return muscules_; }
  // The lines with at least one cloth end.
  const std::vector<ModelLine*>& EdgesPhysic() const { return edgesPhysic_; }
  const std::vector<ModelLine*>& CollisibleEdges() const { return collisibleEdges_; }
  // Drawing copies of lines; never simulated.
  const std::vector<ModelLine*>& Capsules() const { return capsules_; }
  const std::vector<Triangle*>& Triangles() const { return triangles_; }
  // One per model file, in file order.
  const std::vector<std::unique_ptr<ModelRender>>& Renders() const { return renders_; }
  // The Ids of each left/right node pair ("_1"/"_2"), recorded once from its first node.
  const std::vector<std::array<int, 2>>& BothNodeList() const { return bothNodeList_; }

  // --- Named nodes (none when the files lack them) ----------------------------------------
  ModelNode* PivotNode() const { return pivotNode_; }
  ModelNode* DetectorHorizontalNode() const { return detectorHorizontalNode_; }
  ModelNode* DetectorVerticalNode() const { return detectorVerticalNode_; }
  DetectorLine* DetectorHorizontalLine() const { return detectorHorizontalLine_.get(); }
  DetectorLine* DetectorVerticalLine() const { return detectorVerticalLine_.get(); }
  ModelNode* CenterOfMassNode() const { return centerOfMassNode_; }
  ModelNode* ToeRight() const { return toeRight_; }
  ModelNode* ToeLeft() const { return toeLeft_; }
  freerun::CameraNode& CameraNode() { return cameraNode_; }
  const freerun::CameraNode& CameraNode() const { return cameraNode_; }

  // --- Lookups -----------------------------------------------------------------------------
  ModelNode* GetNode(std::string_view name) const;
  ModelNode* GetNode(int id) const;
  int GetNodeIdByName(std::string_view name) const;
  // The first node whose lower-cased name equals `name`.
  ModelNode* GetNodeToLow(std::string_view name) const;
  ModelLine* GetEdge(std::string_view name) const;

  // --- Motion ------------------------------------------------------------------------------
  // Moves the whole body so that the named node lands at rest on `vector`: every node keeps its offset
  // from it, and the named node's velocity is taken from all. Nothing for an unknown name. The detector
  // segments collapse onto their nodes.
  void Position(const Vector3d& vector, std::string_view name);
  // The named node's current (or previous) position itself, or none.
  Vector3d* Position(std::string_view name, bool isCurrent) const;
  // Centre-of-mass velocity; zero without "COM".
  Vector3d Velocity() const;
  void RenderMacroNode();
  void RenderDetector();
  // Puts `node` one unit up and left of the pivot, previous position likewise.
  void PositionToPivot(ModelNode* node);
  // Every node back to the position read from the file.
  void Reset();

  // A square of side 2 * kDeltaBox centred on the origin; callers offset it by the centre of mass.
  freerun::Rectangle& Rectangle();
  // The nodes' extent in the file pose (macro nodes computed), found once at load.
  const freerun::Rectangle& BoundingBox() const { return boundingBox_; }

 private:
  ModelObject();

  void ParseFile(const pugi::xml_node& scene, std::string_view file);
  void ParseNodes(const pugi::xml_node& nodes);
  void ParseEdges(const pugi::xml_node& edges, ModelRender& render);
  void ParseFigures(const pugi::xml_node& figures, ModelRender& render);
  ModelNode& RequireNode(const pugi::xml_node& element, const char* attribute) const;
  void BindNamedNodes();
  void CreateBothNodeList();
  void UpdateBoundingBox();
  void WarnDegenerateLines() const;

  std::string containerName_ = "[Model]";
  engine::Object* layer_ = nullptr;
  bool isVisible_ = false;
  bool debugMode_ = false;
  LineColor color_;

  std::vector<std::unique_ptr<ModelNode>> ownedNodes_;
  std::vector<std::unique_ptr<ModelLine>> ownedLines_;
  std::vector<std::unique_ptr<Triangle>> ownedTriangles_;
  std::vector<std::unique_ptr<ModelRender>> renders_;

  std::vector<ModelNode*> centerOfMass_;
  std::vector<ModelNode*> nodes_;
  std::vector<ModelNode*> macroNodes_;
  std::vector<ModelNode*> nodesAll_;
  // Name to the first node or line of that name; the names are those the nodes and lines own.
  std::unordered_map<std::string_view, ModelNode*> nodesByName_;
  std::unordered_map<std::string_view, ModelLine*> edgesByName_;
  std::vector<ModelNode*> collisibleNodes_;
  std::vector<ModelLine*> edges_;
  std::vector<ModelLine*> muscules_;
  std::vector<ModelLine*> edgesAll_;
  std::vector<ModelLine*> edgesPhysic_;
  std::vector<ModelLine*> collisibleEdges_;
  std::vector<ModelLine*> capsules_;
  std::vector<Triangle*> triangles_;
  std::vector<std::array<int, 2>> bothNodeList_;

  freerun::Rectangle rectangle_;
  freerun::Rectangle boundingBox_;

  ModelNode* pivotNode_ = nullptr;
  ModelNode* detectorHorizontalNode_ = nullptr;
  ModelNode* detectorVerticalNode_ = nullptr;
  std::unique_ptr<DetectorLine> detectorVerticalLine_;
  std::unique_ptr<DetectorLine> detectorHorizontalLine_;
  ModelNode* centerOfMassNode_ = nullptr;
  ModelNode* toeRight_ = nullptr;
  ModelNode* toeLeft_ = nullptr;
  freerun::CameraNode cameraNode_;
};

}  // namespace freerun
