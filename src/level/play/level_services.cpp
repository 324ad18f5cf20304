#include "level/play/level_services.h"

#include "character/controllers/controller_statistics.h"
#include "engine/engine.h"

namespace freerun {

void HeadlessLevelServices::SendEvent(std::string_view event, std::string_view parameter, std::string_view value) {
  Keep(events, Event{std::string(event), std::string(parameter), std::string(value)});
}

void HeadlessLevelServices::SetCrashKey(std::string_view key, std::string_view value) {
  if (records_ == Records::Kept) crashKeys[std::string(key)] = value;
}

void HeadlessLevelServices::PlayBackground(std::string_view music, bool) {
  if (records_ == Records::Kept) backgroundMusic = music;
}

void HeadlessLevelServices::PlaySound(std::string_view name) {
  Keep(sounds, std::string(name));
  KeepMessage({"sound", std::string(name), 0, {}, {}});
}

void HeadlessLevelServices::ShowMessage(std::string_view text, int frames, const Color& color) {
  KeepMessage({"message", std::string(text), frames, color, {}});
}

void HeadlessLevelServices::ShowTutorialHint(std::string_view key, std::string_view description) {
  KeepMessage({"hint", std::string(description), 0, {}, std::string(key)});
}

void HeadlessLevelServices::KeepMessage(Message message) {
  if (records_ == Records::None) return;
  const std::size_t bytes = message.text.size() + message.key.size();
  if (messages.size() >= kRecords || bytes > kMessageBytes - messageBytes_) {
    ++messagesLeftOut;
    return;
  }
  messageBytes_ += bytes;
  messages.push_back(std::move(message));
}

void HeadlessLevelServices::AddRunStatistics(const ControllerStatistics& statistics) {
  Keep(savedRunCoins, statistics.coinsCollected());
  ++saves;
}

int HeadlessLevelServices::GetItemCount(std::string_view itemId) const {
  const auto it = items.find(itemId);
  return it == items.end() ? 0 : it->second;
}

void HeadlessLevelServices::ConsumeItem(std::string_view itemId) {
  const auto it = items.find(itemId);
  if (it != items.end() && it->second > 0) --it->second;
  ++saves;
}

int HeadlessLevelServices::TakeCoinsSystemType() {
  const int type = coinsSystemType;
  coinsSystemType = 0;
  return type;
}

CoinSettings HeadlessLevelServices::GetCoinsSettings(int coinsSystemType, CoinType coin) const {
  Keep(coinsSystemsAsked, coinsSystemType);
  const auto it = coinSettings.find(coin);
  return it == coinSettings.end() ? CoinSettings{} : it->second;
}

engine::TweenHandle HeadlessLevelServices::Delay(double seconds, std::function<void()> callback) {
  return engine::Engine::Current().Tweens().DelayedCall(seconds, std::move(callback));
}

}  // namespace freerun
