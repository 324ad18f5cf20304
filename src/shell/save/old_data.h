#pragma once
// Values kept from the previous engine's save ("OldData": "Data", the map as compact JSON text); nothing
// reads them.

#include <map>
#include <string>

#include "shell/save/base_user_holder.h"

namespace freerun {

class OldData : public BaseUserHolder {
 public:
  using Data = std::map<std::string, std::string>;
  using BaseUserHolder::BaseUserHolder;

  void ParseData() override;
  void WriteData() override;
  std::string_view JSONName() const override { return "OldData"; }
  // Takes the older save's miscellaneous map.
  void Migrate(const PlayerDataComponent& data) override;

  // Replaces the map and saves.
  void SetOldData(Data data);
  const Data& data() const { return _oldData; }

 private:
  Data _oldData;
};

}  // namespace freerun
