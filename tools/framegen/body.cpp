/*
 * Copies the game's loaded skeleton into plain lists that the rig and sheet readers can search by
 * name or by pair of ends. Nodes keep the skeleton's order and a node's id is its index in that
 * list, so parents, children and line ends are all plain integers. Both searches are linear and
 * return the first match.
 */
#include "body.h"

#include "character/model/model_object.h"
#include "engine/log.h"
#include "foundation/content_error.h"

namespace freerun::tools {

int Body::Find(std::string_view name) const {
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The pointer leads into this body's own lines, so it holds only while the body lives and its
// lines are not changed.
const BodyLine* Body::LineBetween(int a, int b) const {
  for (const BodyLine& line : lines) {
    if ((line.end1 == a && line.end2 == b) || (line.end1 == b && line.end2 == a)) return &line;
  }
  return nullptr;
}

Body LoadBody(const std::vector<std::string>& models) {
  // The model reader logs why it failed; keep that text for the error.
  engine::LogCapture capture;
  const std::unique_ptr<ModelObject> skeleton = ModelObject::Load(models);
  if (!skeleton) {
    std::string why;
    // Each matching record overwrites the one before, so the last error logged is the one quoted;
    // with none, the message ends at "does not load".
    for (const engine::LogRecord& record : capture.Records()) {
      if (record.level == engine::LogLevel::Error || record.level == engine::LogLevel::Exception) why = record.text;
    }
    std::string names;
    for (const std::string& m : models) names += (names.empty() ? "" : "|") + m;
    throw ContentError("the body \"" + names + "\" does not load" + (why.empty() ? "" : ": " + why), {}, {},
                       "Models");
  }
  Body body;
  for (const ModelNode* node : skeleton->NodesAll()) {
    BodyNode out;
    out.name = node->Name();
    out.type = node->Type;
    // Model files are y-up; the skeleton holds them y-down.
    const Vector3d& p = node->DefaultPosition();
    out.rest = Vector3d(p.X, -p.Y, p.Z);
    out.mass = node->Weight;
    if (node->MacroNode) {
      for (const ModelNode* child : node->MacroNode->ChildNode) out.children.push_back(child->Id);
      out.weights = node->MacroNode->LCC;
    }
    body.nodes.push_back(std::move(out));
  }
  for (const ModelLine* line : skeleton->EdgesAll()) {
    body.lines.push_back({line->Name(), line->Type, line->Start->Id, line->End->Id, line->Length});
  }
  return body;
}

}  // namespace freerun::tools
