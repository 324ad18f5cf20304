/*
 * Stands in for the shell by answering the level from plain public fields and noting its requests.
 * Simple lists go through Keep, which stops at a fixed count, while messages, hints and sounds go
 * through KeepMessage, which may evict another source's entries through MakeRoom. That path keeps
 * messages and sources_ parallel by index, and held_, byShare_ and messageBytes_ in step with
 * them.
 */
#include "level/play/level_services.h"

#include <algorithm>

#include "character/controllers/controller_statistics.h"
#include "engine/engine.h"

namespace freerun {

void HeadlessLevelServices::SendEvent(std::string_view event, std::string_view parameter, std::string_view value) {
  Keep(events, Event{std::string(event), std::string(parameter), std::string(value)});
}

// A repeated key overwrites its value, so this checks the record mode itself instead of appending
// through Keep.
void HeadlessLevelServices::SetCrashKey(std::string_view key, std::string_view value) {
  if (records_ == Records::Kept) crashKeys[std::string(key)] = value;
}

void HeadlessLevelServices::PlayBackground(std::string_view music, bool) {
  if (records_ == Records::Kept) backgroundMusic = music;
}

// Noted twice under separate limits, so a sound may be missing from one list and present in the
// other.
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

// MakeRoom must run first, since it can shrink the lists and change held_. The set is ordered by
// share, so the source's old pair is erased before its totals change and the new one inserted
// after; for a new source the erase finds nothing.
void HeadlessLevelServices::KeepMessage(Message message) {
  if (records_ == Records::None) return;
  const MessageSource source = Source();
  const std::size_t bytes = message.text.size() + message.key.size();
  if (!MakeRoom(source, bytes)) {
    ++messagesLeftOut;
    return;
  }
  message.step = recordStep;
  messages.push_back(std::move(message));
  sources_.push_back(source);
  messageBytes_ += bytes;
  Held& held = held_[source];
  byShare_.erase({Share(held), source});
  ++held.entries;
  held.bytes += bytes;
  byShare_.insert({Share(held), source});
}

// Works on copies of the totals until enough room is found, so a refusal leaves the record
// untouched.
bool HeadlessLevelServices::MakeRoom(MessageSource source, std::size_t bytes) {
  const auto fits = [bytes](std::size_t entries, std::size_t text) {
    // Subtracting cannot wrap, because the text held never exceeds kMessageBytes.
    return entries < kRecords && bytes <= kMessageBytes - text;
  };
  if (fits(messages.size(), messageBytes_)) return true;
  if (byShare_.empty()) return false;
  // The source of the largest share gives up its last messages while its share is larger than this
  // source's would be with this one.
  const MessageSource largest = byShare_.rbegin()->second;
  const auto mine = held_.find(source);
  Held after = mine == held_.end() ? Held{} : mine->second;
  ++after.entries;
  after.bytes += bytes;
  // A source never evicts its own messages, which is why its earliest ones stay.
  if (largest == source) return false;
  Held theirs = held_[largest];
  std::size_t entries = messages.size();
  std::size_t text = messageBytes_;
  std::size_t first = messages.size();
  while (!fits(entries, text)) {
    // The strict comparison stops equal sources from evicting each other in turn. If A fills all
    // 1024 entries with short texts and B then sends short ones, B gains one entry at a time until
    // both hold 512; its next is refused, as 512 is not above 513.
    if (Share(theirs) <= Share(after)) return false;
    // Cannot run past the front: a share above the asking one is above zero, so the largest source
    // still has an entry before `first`.
    do {
      --first;
    } while (sources_[first] != largest);
    const std::size_t given = messages[first].text.size() + messages[first].key.size();
    --theirs.entries;
    theirs.bytes -= given;
    --entries;
    text -= given;
  }
  // Its messages from `first` on go; every other message keeps its place.
  byShare_.erase({Share(held_[largest]), largest});
  std::size_t kept = first;
  for (std::size_t i = first; i < messages.size(); ++i) {
    if (sources_[i] == largest) {
      ++messagesLeftOut;
      continue;
    }
    messages[kept] = std::move(messages[i]);
    sources_[kept] = sources_[i];
    ++kept;
  }
  messages.resize(kept);
  sources_.resize(kept);
  messageBytes_ = text;
  // An emptied source leaves both indexes, so byShare_ lists only sources that hold messages.
  if (theirs.entries == 0) {
    held_.erase(largest);
  } else {
    held_[largest] = theirs;
    byShare_.insert({Share(theirs), largest});
  }
  return true;
}

// Cross-multiplying avoids fractions: one entry weighs as much as 1024 bytes, so a source
// averaging longer messages is measured by its text.
std::uint64_t HeadlessLevelServices::Share(const Held& held) {
  return std::max<std::uint64_t>(std::uint64_t{held.entries} * kMessageBytes, std::uint64_t{held.bytes} * kRecords);
}

void HeadlessLevelServices::AddRunStatistics(const ControllerStatistics& statistics) {
  Keep(savedRunCoins, statistics.coinsCollected());
  ++saves;
}

int HeadlessLevelServices::GetItemCount(std::string_view itemId) const {
  const auto it = items.find(itemId);
  return it == items.end() ? 0 : it->second;
}

// The count stops at zero, but a save is counted even when nothing was owned.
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

// A coin kind without an entry gets the defaults: nominal 1 and no upgrade tries.
CoinSettings HeadlessLevelServices::GetCoinsSettings(int coinsSystemType, CoinType coin) const {
  Keep(coinsSystemsAsked, coinsSystemType);
  const auto it = coinSettings.find(coin);
  return it == coinSettings.end() ? CoinSettings{} : it->second;
}

// Needs a live engine, whose tweens run the callback.
engine::TweenHandle HeadlessLevelServices::Delay(double seconds, std::function<void()> callback) {
  return engine::Engine::Current().Tweens().DelayedCall(seconds, std::move(callback));
}

}  // namespace freerun
