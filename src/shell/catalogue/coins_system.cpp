/*
 * Stores coin values in two levels, first by coins system and then by coin kind. A lookup that
 * misses at either level gives nothing, and it never falls back to the default system.
 */
#include "shell/catalogue/coins_system.h"

namespace freerun {

CoinsSystemType CoinsSystem::CurrentType = CoinsSystemType::CST_DEFAULT;

std::optional<CoinsSettings> CoinsSystemSettings::GetCoinsSettings(CoinType coin) const {
  const auto it = settings_.find(coin);
  if (it == settings_.end()) return std::nullopt;
  return it->second;
}

bool CoinsSystem::Add(CoinsSystemSettings settings) {
  const CoinsSystemType type = settings.Type();
  // emplace leaves an existing entry untouched, so the first system of a type wins.
  return settings_.emplace(type, std::move(settings)).second;
}

const CoinsSystemSettings* CoinsSystem::Get(CoinsSystemType type) const {
  const auto it = settings_.find(type);
  return it == settings_.end() ? nullptr : &it->second;
}

std::optional<CoinsSettings> CoinsSystem::GetCoinsSettings(CoinsSystemType type, CoinType coin) const {
  const CoinsSystemSettings* system = Get(type);
  if (!system) return std::nullopt;
  return system->GetCoinsSettings(coin);
}

}  // namespace freerun
