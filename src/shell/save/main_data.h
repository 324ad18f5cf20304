#pragma once
// The coin balance ("MainData": "Coins").

#include "foundation/runtime/action_extenstions.h"
#include "shell/save/base_user_holder.h"

namespace freerun {

class MainData : public BaseUserHolder {
 public:
  using BaseUserHolder::BaseUserHolder;

  void ParseData() override;
  void WriteData() override;
  std::string_view JSONName() const override { return "MainData"; }
  // Takes the older save's wallet coins.
  void Migrate(const PlayerDataComponent& data) override;

  int GetCoins() const { return _coins; }
  void SetCoins(int newValue);
  // `value` may be negative: spending. The balance stops at the int range instead of wrapping.
  void AddCoins(int value);

  // (old balance, new balance), raised by every change before it is saved; every wallet on every screen
  // follows it.
  Multicast<int, int> CoinsChangedEvent;

 private:
  int _coins = 0;
};

}  // namespace freerun
