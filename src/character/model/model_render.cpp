/*
 * Files each added line by its type string, capsules apart from everything else, and stores
 * addresses only, so the lines must outlive this record.
 */
#include "character/model/model_render.h"

#include "character/model/model_line.h"
#include "character/model/node_names.h"

namespace freerun {

void ModelRender::Add(ModelLine& line) {
  if (line.Type == NodeType::Capsule) {
    capsules_.push_back(&line);
  } else {
    lines_.push_back(&line);
  }
}

const ModelLine* ModelRender::GetCapsule(std::string_view name) const {
  for (const ModelLine* capsule : capsules_) {
    if (capsule->Name() == name) return capsule;
  }
  return nullptr;
}

}  // namespace freerun
