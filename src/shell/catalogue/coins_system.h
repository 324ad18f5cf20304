#pragma once
// The coin settings of the catalogue: per coins system (plain, after a rewarded video, after a push) the value,
// upgrade chance and upgrade tries of each coin kind. The running level reads them once per start or reload.

#include <map>
#include <optional>

#include "level/play/level_services.h"

namespace freerun {

enum class CoinsSystemType { CST_DEFAULT = 0, CST_AFTER_VIDEO = 1, CST_AFTER_PUSH = 2 };

// The settings of one coin kind are the level's CoinSettings: nominal, chance (0 to 1) and count.
using CoinsSettings = CoinSettings;

class CoinsSystemSettings {
 public:
  explicit CoinsSystemSettings(CoinsSystemType type) : type_(type) {}

  CoinsSystemType Type() const { return type_; }
  // False when the kind is set already.
  bool Add(CoinType coin, CoinsSettings settings) { return settings_.emplace(coin, settings).second; }
  // Nothing for a kind the system does not set.
  std::optional<CoinsSettings> GetCoinsSettings(CoinType coin) const;

 private:
  CoinsSystemType type_;
  std::map<CoinType, CoinsSettings> settings_;
};

class CoinsSystem {
 public:
  // The coins system of the next level start: a boost reward sets CST_AFTER_VIDEO, the level's coin set-up
  // reads it and sets it back. One value for the application.
  static CoinsSystemType CurrentType;

  // False when a system of that type is there already.
  bool Add(CoinsSystemSettings settings);
  const CoinsSystemSettings* Get(CoinsSystemType type) const;
  std::optional<CoinsSettings> GetCoinsSettings(CoinsSystemType type, CoinType coin) const;

 private:
  std::map<CoinsSystemType, CoinsSystemSettings> settings_;
};

}  // namespace freerun
