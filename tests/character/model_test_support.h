#pragma once
// Loading skeletons from the model fixtures of tests/data/models/Models or from the game's content.

#include <memory>
#include <string>
#include <vector>

#include "character/model/model_object.h"
#include "foundation/resources/resource_manager.h"

namespace freerun::testing {

inline std::unique_ptr<ModelObject> LoadFixtureModel(const std::vector<std::string>& files) {
  ResourceManager::SetRoot(std::string(FREERUN_TEST_DATA_DIR) + "/models");
  return ModelObject::Load(files);
}

inline std::unique_ptr<ModelObject> LoadContentModel(const std::vector<std::string>& files) {
  ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
  return ModelObject::Load(files);
}

}  // namespace freerun::testing
