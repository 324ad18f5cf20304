/*
 * Builds a skeleton from XML model files, then serves lookups and whole-body moves on it. Load
 * parses the files in order into one object, so a later file can refer to nodes and lines of an
 * earlier one; named nodes, mirror pairs and warnings follow once the last file is in. The owned
 * lists hold the nodes, lines and triangles, while the other lists and the name maps point into
 * them. Parsing reports bad content by throwing ContentError, which Load turns into a log entry
 * and a null result.
 */
#include "character/model/model_object.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>

#include <pugixml.hpp>

#include "character/model/node_names.h"
#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {

namespace {

constexpr std::string_view kFolder = "Models";

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string Numbered(const char* prefix, int i) { return prefix + std::to_string(i); }

}  // namespace

ModelObject::ModelObject() : rectangle_(0, 0, 0, 0) {}

ModelObject::~ModelObject() = default;

std::unique_ptr<ModelObject> ModelObject::Load(const std::vector<std::string>& skins) {
  std::unique_ptr<ModelObject> model(new ModelObject());
  for (const std::string& file : skins) {
    const std::string path = std::string(kFolder) + "/" + file;
    std::unique_ptr<pugi::xml_document> document =
        XmlUtils::OpenXMLDocument(kFolder, file, XmlUtils::OpenXmlType::Normal, true);
    if (!document) {
      engine::Log::Error(
          ContentError("the model file cannot be opened or is not well-formed XML", {}, {}, path).what());
      return nullptr;
    }
    // The parser throws without knowing the file, so the path is added here, while the document is
    // still alive. Returning destroys the half-built model along with what earlier files added.
    try {
      model->ParseFile(document->document_element(), file);
    } catch (const ContentError& e) {
      engine::Log::Error(e.InFile(path, *document).what());
      return nullptr;
    }
  }
  // This comes before the warnings because it also computes the macro nodes: WarnDegenerateLines
  // measures real lengths, and a line ending on a macro node would otherwise be measured from the
  // position written in the file.
  model->BindNamedNodes();
  model->CreateBothNodeList();
  model->WarnDegenerateLines();
  return model;
}

void ModelObject::ParseFile(const pugi::xml_node& scene, std::string_view file) {
  if (std::string_view(scene.name()) != "Scene") {
    throw ContentError("the root element must be Scene, not " + Quoted(scene.name()), ElementPath(scene));
  }
  auto render = std::make_unique<ModelRender>("[Skins] " + std::string(file));
  render->Color = color_;
  // Every Nodes block, then every Edges block, then every Figures block, each kind in document order, so
  // lines and figures may come before the nodes they name; anything else is ignored.
  for (pugi::xml_node child : scene.children("Nodes")) ParseNodes(child);
  for (pugi::xml_node child : scene.children("Edges")) ParseEdges(child, *render);
  for (pugi::xml_node child : scene.children("Figures")) ParseFigures(child, *render);
  renders_.push_back(std::move(render));
}

// Resolves a node reference against what has been read so far, earlier files included. A missing
// attribute and an unknown name both abort the load, so callers can use the reference without a
// check.
ModelNode& ModelObject::RequireNode(const pugi::xml_node& element, const char* attribute) const {
  const pugi::xml_attribute attr = XmlUtils::Require(element, attribute);
  ModelNode* node = GetNode(attr.value());
  if (!node) {
    throw ContentError("no node named " + Quoted(attr.value()) + " has been read before", ElementPath(element),
                       attribute);
  }
  return *node;
}

void ModelObject::ParseNodes(const pugi::xml_node& nodes) {
  for (pugi::xml_node element = nodes.first_child(); element; element = element.next_sibling()) {
    if (element.type() != pugi::node_element) continue;
    const std::string type = XmlUtils::Require(element, "Type").value();
    const Vector3d position(XmlUtils::ParseDouble(element.attribute("X"), 0),
                            -XmlUtils::ParseDouble(element.attribute("Y"), 0),
                            XmlUtils::ParseDouble(element.attribute("Z"), 0));
    const bool isMacro = type == NodeType::MacroNode;
    const bool isCenter = type == NodeType::CenterOfMass;
    std::unique_ptr<MacroNode> macro;
    if (isMacro || isCenter) {
      const int count = XmlUtils::ParseInt(element.attribute("NodesCount"), 0);
      // A macro node gets its record even with no children, a centre of mass only with a nonzero
      // count. Whenever the loop below runs, count is at least 1 and macro is therefore set.
      if (isMacro || count != 0) macro = std::make_unique<MacroNode>();
      for (int i = 1; i <= count; ++i) {
        // The node being read is not registered yet, so its children have to stand earlier in file
        // order. RenderMacroNode relies on this order.
        macro->ChildNode.push_back(&RequireNode(element, Numbered("ChildNode", i).c_str()));
        if (isMacro) macro->LCC.push_back(XmlUtils::ParseDouble(element.attribute(Numbered("LCC", i).c_str()), 0));
      }
    }
    auto node = std::make_unique<ModelNode>(position, std::move(macro));
    node->SetName(element.name());
    node->Type = type;
    node->Weight = XmlUtils::ParseDouble(element.attribute("Mass"), 0);
    node->IsFixed = XmlUtils::ParseBool(element.attribute("Fixed"), false);
    node->IsCollisible = XmlUtils::ParseBool(element.attribute("Collisible"), false);
    node->IsPhysics = XmlUtils::ParseBool(element.attribute("Cloth"), false);
    node->Attenuation = XmlUtils::ParseDouble(element.attribute("Attenuation"), 0);
    // Taken before the node is appended, so it equals the node's index in nodesAll_; GetNode(int)
    // and the pairing depend on that.
    node->Id = static_cast<int>(nodesAll_.size());

    ModelNode* raw = node.get();
    // A node of some other type joins none of these three lists but still gets an Id and can be
    // found by name.
    if (type == NodeType::Node) {
      nodes_.push_back(raw);
    } else if (isMacro) {
      macroNodes_.push_back(raw);
    } else if (isCenter) {
      centerOfMass_.push_back(raw);
    }
    if (raw->IsCollisible) collisibleNodes_.push_back(raw);
    nodesAll_.push_back(raw);
    // The key is a view of the name string inside the heap-allocated node. Moving the owning
    // pointer leaves it valid, but renaming a registered node would not.
    nodesByName_.emplace(raw->Name(), raw);  // the first of a name is the one found
    ownedNodes_.push_back(std::move(node));
  }
}

void ModelObject::ParseEdges(const pugi::xml_node& edges, ModelRender& render) {
  for (pugi::xml_node element = edges.first_child(); element; element = element.next_sibling()) {
    if (element.type() != pugi::node_element) continue;
    ModelNode& end1 = RequireNode(element, "End1");
    ModelNode& end2 = RequireNode(element, "End2");
    const std::string type = XmlUtils::Require(element, "Type").value();
    auto line = std::make_unique<ModelLine>(end1, end2);
    line->SetName(element.name());
    line->Type = type;
    // An absent Length becomes 0 and is not measured from the ends; WarnDegenerateLines reports
    // such a line after loading.
    line->Length = XmlUtils::ParseDouble(element.attribute("Length"), 0);
    line->Collisible = XmlUtils::ParseBool(element.attribute("Collisible"), false);

    ModelLine* raw = line.get();
    // Other types are kept in edgesAll_ without joining either list, and the cloth and collision
    // flags below apply to them too.
    if (type == NodeType::Edge) {
      edges_.push_back(raw);
    } else if (type == NodeType::Muscle) {
      muscules_.push_back(raw);
    }
    if (raw->Collisible) collisibleEdges_.push_back(raw);
    if (end1.IsPhysics || end2.IsPhysics) edgesPhysic_.push_back(raw);
    edgesAll_.push_back(raw);
    // For a repeated name the first line stays in the map, so a capsule naming it copies that one,
    // while the later line is still in edgesAll_.
    edgesByName_.emplace(raw->Name(), raw);
    render.Add(*raw);
    ownedLines_.push_back(std::move(line));
  }
}

void ModelObject::ParseFigures(const pugi::xml_node& figures, ModelRender& render) {
  for (pugi::xml_node element = figures.first_child(); element; element = element.next_sibling()) {
    if (element.type() != pugi::node_element) continue;
    // Type is optional here, unlike for nodes and lines: a figure that is neither a capsule nor a
    // triangle is skipped without an error.
    const std::string_view type = element.attribute("Type").value();
    if (type == NodeType::Capsule) {
      const pugi::xml_attribute edgeName = XmlUtils::Require(element, "Edge");
      const ModelLine* line = GetEdge(edgeName.value());
      if (!line) {
        throw ContentError("no line named " + Quoted(edgeName.value()) + " has been read before",
                           ElementPath(element), "Edge");
      }
      // The copy shares the line's nodes, so it follows them without being simulated. It is left
      // out of edgesAll_ and the name map, which keeps GetEdge returning the real line.
      std::unique_ptr<ModelLine> capsule = ModelLine::CapsuleCopy(*line);
      // These replace the values copied from the line even when the attribute is absent, in which
      // case they become 0.
      capsule->Stroke = XmlUtils::ParseDouble(element.attribute("Radius1"), 0);
      capsule->Margin1 = XmlUtils::ParseDouble(element.attribute("Margin1"), 0);
      capsule->Margin2 = XmlUtils::ParseDouble(element.attribute("Margin2"), 0);
      capsules_.push_back(capsule.get());
      render.Add(*capsule);
      ownedLines_.push_back(std::move(capsule));
    } else if (type == NodeType::Triangle) {
      auto triangle = std::make_unique<Triangle>();
      // The file counts the corners from 1, the triangle from 0.
      triangle->Node0 = &RequireNode(element, "Node1");
      triangle->Node1 = &RequireNode(element, "Node2");
      triangle->Node2 = &RequireNode(element, "Node3");
      triangles_.push_back(triangle.get());
      render.Add(*triangle);
      ownedTriangles_.push_back(std::move(triangle));
    }
  }
}

void ModelObject::BindNamedNodes() {
  cameraNode_ = freerun::CameraNode();
  pivotNode_ = GetNode(NodeName::Pivot);
  detectorHorizontalNode_ = GetNode(NodeName::Detector::Horizontal);
  detectorVerticalNode_ = GetNode(NodeName::Detector::Vertical);
  detectorHorizontalLine_.reset();
  detectorVerticalLine_.reset();
  if (detectorHorizontalNode_) {
    detectorHorizontalNode_->IsDetector = false;
    detectorHorizontalLine_ =
        std::make_unique<DetectorLine>(*detectorHorizontalNode_, DetectorLine::DetectorType::Horizontal);
  }
  if (detectorVerticalNode_) {
    detectorVerticalNode_->IsDetector = false;
    detectorVerticalLine_ =
        std::make_unique<DetectorLine>(*detectorVerticalNode_, DetectorLine::DetectorType::Vertical);
  }
  centerOfMassNode_ = GetNode(NodeName::CenterOfMass);
  toeRight_ = GetNode(NodeName::Toe::Right);
  toeLeft_ = GetNode(NodeName::Toe::Left);
  cameraNode_ = freerun::CameraNode(GetNode(NodeName::Camera));
  UpdateBoundingBox();
}

// Each node with a pair index and in no pair yet is paired with the first node of another name that shares
// its pair name (which may itself be paired already); a node without such a partner records no pair. In
// linear time: per pair name, its first node and the first node whose name differs from that one's.
void ModelObject::CreateBothNodeList() {
  bothNodeList_.clear();
  struct Candidates {
    const ModelNode* first = nullptr;
    const ModelNode* firstOtherName = nullptr;
  };
  std::unordered_map<std::string_view, Candidates> byPairName;
  for (const ModelNode* node : nodesAll_) {
    // Nodes without an index are candidates too: a plain "NToe" has the pair name NToe and can
    // become the partner of "NToe_1".
    Candidates& c = byPairName[node->BothName()];
    if (!c.first) {
      c.first = node;
    } else if (!c.firstOtherName && node->Name() != c.first->Name()) {
      c.firstOtherName = node;
    }
  }
  std::vector<bool> paired(nodesAll_.size(), false);
  for (const ModelNode* node : nodesAll_) {
    // With NToe_1 at Id 4 and NToe_2 at Id 9, node 4 records {4, 9} and marks both, so node 9 is
    // skipped here and the pair is not repeated reversed.
    if (node->BothIndex() == 0 || paired[static_cast<std::size_t>(node->Id)]) continue;
    const Candidates& c = byPairName[node->BothName()];
    // first is set for each pair name by the loop above. It serves as the partner unless it
    // carries this node's own name; then firstOtherName does, which is null when no second name
    // exists.
    const ModelNode* other = c.first->Name() != node->Name() ? c.first : c.firstOtherName;
    if (!other) continue;
    bothNodeList_.push_back({node->Id, other->Id});
    paired[static_cast<std::size_t>(node->Id)] = true;
    paired[static_cast<std::size_t>(other->Id)] = true;
  }
}

// The true extent of the nodes (min and max per axis); no nodes leave it all NaN.
void ModelObject::UpdateBoundingBox() {
  // Macro nodes have to sit at their weighted sums before they are measured.
  RenderMacroNode();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  double minX = nan, minY = nan, maxX = nan, maxY = nan;
  for (const ModelNode* node : nodesAll_) {
    const Vector3d& p = *node->Start;
    // Comparisons with NaN are false, so the explicit test is what lets the first node set all
    // four bounds. X values of -30 and 50 then give a left edge of -30 and a width of 80.
    if (std::isnan(minX) || p.X < minX) minX = p.X;
    if (std::isnan(minY) || p.Y < minY) minY = p.Y;
    if (std::isnan(maxX) || p.X > maxX) maxX = p.X;
    if (std::isnan(maxY) || p.Y > maxY) maxY = p.Y;
  }
  boundingBox_.Set(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX),
                   static_cast<float>(maxY - minY));
}

void ModelObject::WarnDegenerateLines() const {
  for (const ModelLine* line : edgesAll_) {
    std::string problem;
    // Tested first, so a line that is both weightless and without length gets one warning, not
    // two.
    if (line->IsMassless()) {
      problem = "both ends weigh nothing; it relaxes about its midpoint";
    } else if (line->Length <= 0 || line->RealLength() == 0) {
      problem = "it has no length; physics leaves its ends where they are while they coincide";
    }
    if (!problem.empty()) engine::Log::Warning("[Model]: line " + Quoted(line->Name()) + ": " + problem);
  }
}

void ModelObject::SetName(std::string_view name) { containerName_ = "[Model] " + std::string(name); }

void ModelObject::SetColor(const LineColor& color) {
  color_ = color;
  // Records made by later parsing take color_ themselves; those already present have to be updated
  // here.
  for (const auto& render : renders_) render->Color = color;
}

ModelNode* ModelObject::GetNode(std::string_view name) const {
  const auto it = nodesByName_.find(name);
  return it == nodesByName_.end() ? nullptr : it->second;
}

ModelNode* ModelObject::GetNode(int id) const {
  // Also covers the -1 that GetNodeIdByName returns for an unknown name.
  if (id < 0 || static_cast<std::size_t>(id) >= nodesAll_.size()) return nullptr;
  return nodesAll_[static_cast<std::size_t>(id)];
}

int ModelObject::GetNodeIdByName(std::string_view name) const {
  const ModelNode* node = GetNode(name);
  return node ? node->Id : -1;
}

// Only the node's own name is lowered, so the argument must already be lower case: "ntoe_1" finds
// "NToe_1", but "NToe_1" finds nothing.
ModelNode* ModelObject::GetNodeToLow(std::string_view name) const {
  for (ModelNode* node : nodesAll_) {
    const std::string& own = node->Name();
    if (own.size() == name.size() &&
        std::equal(own.begin(), own.end(), name.begin(), [](char a, char b) {
          // The cast is needed because tolower is undefined for negative char values other than
          // EOF.
          return static_cast<char>(std::tolower(static_cast<unsigned char>(a))) == b;
        })) {
      return node;
    }
  }
  return nullptr;
}

ModelLine* ModelObject::GetEdge(std::string_view name) const {
  const auto it = edgesByName_.find(name);
  return it == edgesByName_.end() ? nullptr : it->second;
}

void ModelObject::Position(const Vector3d& vector, std::string_view name) {
  const ModelNode* target = GetNode(name);
  if (!target) return;
  // Both offsets are fixed before the loop, which moves the target as well. If the target goes
  // from X 98 to 100 and is placed at 0, Start shifts by -100 and End by -98; a node going from
  // 107 to 110 ends at 9 and 10, its velocity cut from 3 to 1.
  const Vector3d dS = vector - *target->Start;
  const Vector3d dE = vector - *target->End;
  for (ModelNode* node : nodesAll_) {
    node->Start->Add(dS);
    node->End->Add(dE);
  }
  // The segments are reset only after the nodes have moved, so that they collapse at the new
  // place.
  if (detectorVerticalLine_) detectorVerticalLine_->Reset();
  if (detectorHorizontalLine_) detectorHorizontalLine_->Reset();
}

Vector3d* ModelObject::Position(std::string_view name, bool isCurrent) const {
  const ModelNode* node = GetNode(name);
  if (!node) return nullptr;
  return isCurrent ? node->Start : node->End;
}

Vector3d ModelObject::Velocity() const {
  if (!centerOfMassNode_) return Vector3d::Zero();
  return *centerOfMassNode_->Start - *centerOfMassNode_->End;
}

void ModelObject::RenderMacroNode() {
  // One pass is enough even when macro nodes are nested: a child macro node was read earlier, so
  // it stands earlier in this list and is already up to date.
  for (ModelNode* node : macroNodes_) node->MacroNodeCompute();
}

void ModelObject::RenderDetector() {
  if (detectorVerticalLine_) detectorVerticalLine_->Update();
  if (detectorHorizontalLine_) detectorHorizontalLine_->Update();
}

void ModelObject::PositionToPivot(ModelNode* node) {
  if (!node || !pivotNode_) return;
  // Y grows downwards, so -1 is up. Using the same offset for both positions gives the node the
  // pivot's velocity.
  const Vector3d offset(-1, -1, 0);
  node->Start->Set(*pivotNode_->Start + offset);
  node->End->Set(*pivotNode_->End + offset);
}

void ModelObject::Reset() {
  // Macro nodes also return to their file position, not to their weighted sum, until
  // RenderMacroNode runs again. The detector segments are not touched.
  for (ModelNode* node : nodesAll_) node->Reset();
}

freerun::Rectangle& ModelObject::Rectangle() {
  // Refilled on each call because callers get a reference to the member and may shift it; copy the
  // result to keep it.
  rectangle_.Set(-kDeltaBox, -kDeltaBox, 2 * kDeltaBox, 2 * kDeltaBox);
  return rectangle_;
}

}  // namespace freerun
