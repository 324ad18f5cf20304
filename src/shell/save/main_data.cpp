/*
 * Keeps the coin balance. AddCoins clamps the sum and goes through SetCoins, which stores the new
 * balance before it calls the subscribers, so GetCoins already agrees with what they are told.
 */
#include "shell/save/main_data.h"

#include "shell/save/player_data_storage.h"
#include "shell/save/save_values.h"

namespace freerun {

void MainData::ParseData() { _coins = JsonUtils::GetInt(Section(), "Coins", 0); }

void MainData::WriteData() {
  Section()["Coins"] = _coins;
}

void MainData::Migrate(const PlayerDataComponent& data) {
  // Assigned directly, so no subscriber is called; a wallet without Coins keeps the present
  // balance.
  _coins = JsonUtils::GetInt(data.wallet, "Coins", _coins);
  SaveData();
}

void MainData::SetCoins(int newValue) {
  const int old = _coins;
  _coins = newValue;
  for (const auto& subscriber : CoinsChangedEvent.Subscribers()) subscriber(old, _coins);
  SaveData();
}

void MainData::AddCoins(int value) { SetCoins(save_values::SaturatingAdd(_coins, value)); }

}  // namespace freerun
