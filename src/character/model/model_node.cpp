/*
 * Moves a mass point by Verlet integration and derives its mirror-pair key from its name. Velocity
 * is not stored: it is the gap between Start and End, so writing both to one place stops the node.
 * TimeStep advances a node from its own history, while MacroNodeCompute takes both positions from
 * the children and so has to run after they have moved.
 */
#include "character/model/model_node.h"

#include <charconv>
#include <utility>

#include "character/model/node_names.h"

namespace freerun {

ModelNode::ModelNode(const Vector3d& position, std::unique_ptr<freerun::MacroNode> macroNode)
    : Vector3dLine(position, position), MacroNode(std::move(macroNode)), defaultPosition_(position) {}

void ModelNode::SetName(std::string name) {
  name_ = std::move(name);
  const std::string_view text = name_;
  const std::size_t first = text.find('_');
  bothName_ = std::string(text.substr(0, first));
  bothIndex_ = 0;
  // Two underscores also end here: "NToe_1_2" keeps the pair name NToe but index 0.
  if (first == std::string_view::npos || text.find('_', first + 1) != std::string_view::npos) return;
  const std::string_view index = text.substr(first + 1);
  int value = 0;
  const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), value);
  if (error == std::errc() && end == index.data() + index.size()) bothIndex_ = value;
}

bool ModelNode::IsType() const { return Type == NodeType::Node; }

void ModelNode::Reset() {
  Start->Set(defaultPosition_);
  End->Set(defaultPosition_);
}

void ModelNode::Position(const Vector3d& end, const Vector3d& start) {
  End->Set(end);
  Start->Set(start);
}

void ModelNode::TimeStep(double gravity) {
  timeStepVector_ = *Start - *End;
  if (IsPhysics) timeStepVector_.Multiply(1.0 - Attenuation);
  timeStepVector_.Add(*Start);
  timeStepVector_.Y += gravity;
  // End takes the old Start before Start is overwritten: undamped, Y 10 after 8 with gravity 0.5
  // gives 12.5 and leaves End at 10.
  End->Set(*Start);
  Start->Set(timeStepVector_);
}

void ModelNode::MacroNodeCompute() {
  if (!MacroNode) return;
  Vector3d current;
  Vector3d previous;
  const std::vector<ModelNode*>& children = MacroNode->ChildNode;
  const std::vector<double>& weights = MacroNode->LCC;
  for (std::size_t i = 0; i < children.size() && i < weights.size(); ++i) {
    current.Add(*children[i]->Start, weights[i]);
    previous.Add(*children[i]->End, weights[i]);
  }
  Start->Set(current);
  End->Set(previous);
}

}  // namespace freerun
