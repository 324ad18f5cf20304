#pragma once
// A section of the save document: one JSON object of the root under the section's key, read once at
// start-up and written back (with the whole file) on every change. The in-memory values are the truth.

#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/json/json_utils.h"

namespace freerun {

class UserDataManager;
struct PlayerDataComponent;

// A value of the document that has the wrong type or does not parse: the document is unusable.
class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class BaseUserHolder {
 public:
  using Json = JsonUtils::Json;

  explicit BaseUserHolder(UserDataManager& manager) : manager_(manager) {}
  virtual ~BaseUserHolder() = default;
  BaseUserHolder(const BaseUserHolder&) = delete;
  BaseUserHolder& operator=(const BaseUserHolder&) = delete;

  // Takes the section from the root (adding an empty one when missing) and reads its values. Throws
  // SaveFormatError or JsonUtils::ConversionError for a value of the wrong type.
  void ParseInternal();
  // Reads the values from the section object.
  virtual void ParseData() = 0;
  // Writes the values into the section object (the save file is not touched).
  virtual void WriteData() = 0;
  // Rewrites the save file with the whole document, every section's values written in first.
  virtual void SaveData();
  virtual std::string_view JSONName() const = 0;
  // Copies from the older JSON save, then saves.
  virtual void Migrate(const PlayerDataComponent& data) = 0;

 protected:
  // The section object. Looked up on every use: adding members to the root may move the others.
  Json& Section();
  UserDataManager& manager_;
};

}  // namespace freerun
