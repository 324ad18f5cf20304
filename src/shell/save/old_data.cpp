/*
 * Carries a map of texts through the save as one JSON string inside the section, so the values
 * survive each rewrite of the file.
 */
#include "shell/save/old_data.h"

#include "shell/save/player_data_storage.h"
#include "shell/save/save_values.h"

namespace freerun {

void OldData::ParseData() {
  const Json& section = Section();
  if (!section.contains("Data")) return;
  const Json map = save_values::ParseEmbedded(JsonUtils::GetText(section, "Data", "{}"), "Data");
  if (!map.is_object()) throw SaveFormatError("\"Data\" is not a map of texts");
  // Cleared only once the text has parsed to an object, so a bad document throws before the
  // present values are lost.
  _oldData.clear();
  for (const auto& [key, value] : map.items()) _oldData[key] = JsonUtils::AsString(value);
}

void OldData::WriteData() {
  save_values::SortedJson map = save_values::SortedJson::object();
  for (const auto& [key, value] : _oldData) map[key] = value;
  Section()["Data"] = save_values::Compact(map);
}

void OldData::Migrate(const PlayerDataComponent& data) {
  // An older save without this map leaves the present one in place.
  if (data.misc) _oldData = *data.misc;
  SaveData();
}

void OldData::SetOldData(Data data) {
  _oldData = std::move(data);
  SaveData();
}

}  // namespace freerun
