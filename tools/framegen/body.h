#pragma once
// The skeleton as the pose tools see it: every node of the body in node order with its rest position (y-up,
// as model files write it), mass, type and macro children, and every line with its rest length.

#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry/vector3d.h"

namespace freerun::tools {

struct BodyNode {
  std::string name;
  std::string type;         // "Node", "MacroNode" or "CenterOfMass"
  Vector3d rest;            // rest position, y-up
  double mass = 0;
  std::vector<int> children;  // ids of a macro node's or centre of mass's children
  std::vector<double> weights;  // LCC weights of a macro node's children
};

struct BodyLine {
  std::string name;
  std::string type;  // "Edge" or "Muscle"
  int end1 = -1;
  int end2 = -1;
  double length = 0;
};

struct Body {
  std::vector<BodyNode> nodes;
  std::vector<BodyLine> lines;

  // The id of the node `name`, or -1.
  int Find(std::string_view name) const;
  // The first line joining nodes a and b (either way round), or nullptr.
  const BodyLine* LineBetween(int a, int b) const;
};

// Builds the body from the model files `models` (names in the content root's "Models" folder, in order) with
// the game's own model reader. Throws ContentError naming the model when one does not load.
Body LoadBody(const std::vector<std::string>& models);

}  // namespace freerun::tools
