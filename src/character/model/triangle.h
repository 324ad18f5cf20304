#pragma once
// A filled figure over three skeleton nodes (drawn with the file's mesh).

namespace freerun {

class ModelNode;

struct Triangle {
  ModelNode* Node0 = nullptr;
  ModelNode* Node1 = nullptr;
  ModelNode* Node2 = nullptr;
};

}  // namespace freerun
