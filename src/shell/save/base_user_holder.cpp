/*
 * Ties a section to its object in the manager's document. ParseInternal makes sure that object
 * exists before the derived class reads it, so ParseData can call Section() without checking;
 * saving is handed to the manager.
 */
#include "shell/save/base_user_holder.h"

#include "shell/save/user_data_manager.h"

namespace freerun {

void BaseUserHolder::ParseInternal() {
  Json& root = manager_.Root();
  const std::string name(JSONName());
  const auto it = root.find(name);
  if (it == root.end()) {
    root[name] = Json::object();
  } else if (!it->is_object()) {
    throw SaveFormatError("section \"" + name + "\" is not an object");
  }
  ParseData();
}

BaseUserHolder::Json& BaseUserHolder::Section() { return manager_.Root()[std::string(JSONName())]; }

void BaseUserHolder::SaveData() { manager_.SaveUserDate(); }

}  // namespace freerun
