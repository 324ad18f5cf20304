#pragma once
// Everything the running level asks of the shell and the interface, behind one interface of the level's
// own: analytics and crash keys, the save, sound, screens, the coin settings, the current selection and a
// cancellable clock for delays. The shell implements it for the game; HeadlessLevelServices runs a level
// without the shell (tests, freerun-sim) and records what was asked of it.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/tween.h"
#include "foundation/util/color_utils.h"
#include "level/build/current_track_info.h"

namespace freerun {

class ControllerStatistics;
class GearQuery;

// What the player chose to play.
struct LevelSelection {
  // The level file inside "LevelXmls".
  std::string locationFile;
  bool hunterMode = false;
  LocationType location = LocationType::Downtown;
  int storyIndex = 0;
  // The mode of the selected location's entry in the save is Classic.
  bool classicLocationMode = true;
};

enum class CoinType { CT_DEFAULT, CT_BRONZE, CT_GOLD };

// One coin kind's values under a coins system.
struct CoinSettings {
  int nominal = 1;
  // Chance of one upgrade try, 0 to 1.
  float chance = 0;
  // Upgrade tries per run.
  int count = 0;
};

// The tricks every player owns from the first start on (the save grants them anew at each start), so a run
// without a save plays as a new player's does.
inline constexpr const char* kStartingTricks[] = {"TRICK_JUMPTUMBLE", "TRICK_SPINNINGVAULT"};

enum class LevelScreen { Pause, Result, EndVideoThenResult };

// Who asks for a message, hint or sound: a trigger zone (its place among the level's zones), or the level
// itself (its items, areas and figures).
using MessageSource = std::size_t;
inline constexpr MessageSource kLevelSource = static_cast<MessageSource>(-1);

class LevelServices {
 public:
  virtual ~LevelServices() = default;

  // What is asked for while a SourceScope lives comes from its source; otherwise from the level itself.
  class SourceScope {
   public:
    SourceScope(LevelServices& services, MessageSource source) : services_(services), before_(services.source_) {
      services.source_ = source;
    }
    ~SourceScope() { services_.source_ = before_; }
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;

   private:
    LevelServices& services_;
    MessageSource before_;
  };
  MessageSource Source() const { return source_; }

  // --- Analytics and crash reports
  virtual void SendEvent(std::string_view event, std::string_view parameter, std::string_view value) = 0;
  virtual void SetCrashKey(std::string_view key, std::string_view value) = 0;

  // --- Save
  // The save manager exists.
  virtual bool HasSave() const = 0;
  // Adds a run's statistics to the lifetime statistics and writes the save.
  virtual void AddRunStatistics(const ControllerStatistics& statistics) = 0;
  // Adds coins to the wallet and writes the save.
  virtual void AddCoins(int score) = 0;
  // The owned count of a store item; using one writes the save.
  virtual int GetItemCount(std::string_view itemId) const = 0;
  virtual void ConsumeItem(std::string_view itemId) = 0;
  // The player's equipped gear, for the figures the level builds; nothing: no gear.
  virtual const GearQuery* Gear() const { return nullptr; }

  // --- Sound
  virtual void PlayBackground(std::string_view music, bool loop) = 0;
  virtual void PlaySound(std::string_view name) = 0;
  virtual void PlaySoundOnce(std::string_view name, float volume) = 0;
  virtual void Vibrate() = 0;
  // The game has a clip of that name (among the clips found at its start); without a sound service every
  // name counts as one.
  virtual bool HasSound(std::string_view) const { return true; }

  // --- The in-level display
  // A scripted message shown for `frames` steps (it fades in and out).
  virtual void ShowMessage(std::string_view text, int frames, const Color& color) = 0;
  // The swipe hint of a tutorial area: the key it waits for ("Up", ...) and the area's description.
  virtual void ShowTutorialHint(std::string_view key, std::string_view description) = 0;

  // --- Screens and the level scene
  virtual void Show(LevelScreen screen) = 0;
  // The level scene is unloaded (asynchronously).
  virtual void UnloadLevelScene() = 0;
  virtual void UnloadUnusedAssets() = 0;

  // --- Coins
  // This run's coins system; the stored one goes back to the default, so a boost serves one run only.
  virtual int TakeCoinsSystemType() = 0;
  virtual CoinSettings GetCoinsSettings(int coinsSystemType, CoinType coin) const = 0;

  // --- Current selection
  virtual LevelSelection Selection() const = 0;

  // --- Clock
  // Calls `callback` after `seconds` on the game's tweening clock; the handle cancels it.
  virtual engine::TweenHandle Delay(double seconds, std::function<void()> callback) = 0;

 private:
  MessageSource source_ = kLevelSource;
};

// Runs a level without the shell: no save manager, default coins, delays on the live engine's tweens, and a
// record of the requests for tests and the simulator to read. The record is bounded: each list keeps at most
// kRecords entries, and the messages (scripted messages, hints and sounds) at most kRecords entries and
// kMessageBytes of text together; what would pass is counted instead (messagesLeftOut, recordsLeftOut), so a
// script that shows thousands of messages a step holds a bounded record. Services made with Records::None
// (the game's, where nothing reads them) record nothing.
//
// The messages' room is shared fairly among their sources (each trigger zone, and the level itself): the
// record keeps of each source its first messages, and when it is full, a message takes the place of the last
// messages of the source holding the largest share, while that share is larger than the asking source's would
// be with it. A source's share is the larger of its part of the entries and its part of the text
// (dominant-resource fairness), so a zone that floods the record, with many messages or long ones, keeps only
// what the others leave it. A record that never fills keeps every message, in order.
class HeadlessLevelServices : public LevelServices {
 public:
  enum class Records { Kept, None };
  static constexpr std::size_t kRecords = 1024;
  static constexpr std::size_t kMessageBytes = 1024 * 1024;

  struct Event {
    std::string event;
    std::string parameter;
    std::string value;
  };
  // What reached the player's eyes or ears: a scripted message, a tutorial hint or a sound effect.
  struct Message {
    // "message", "hint" or "sound".
    std::string kind;
    // The message's text, the hint's description or the sound's name.
    std::string text;
    // A message's steps on screen.
    int frames = 0;
    Color color;
    // A hint's key.
    std::string key;
    // The record's step when it came (recordStep).
    std::uint32_t step = 0;
  };

  explicit HeadlessLevelServices(LevelSelection selection = {}, Records records = Records::Kept)
      : selection(std::move(selection)), records_(records) {}

  void SendEvent(std::string_view event, std::string_view parameter, std::string_view value) override;
  void SetCrashKey(std::string_view key, std::string_view value) override;
  bool HasSave() const override { return hasSave; }
  void AddRunStatistics(const ControllerStatistics& statistics) override;
  void AddCoins(int score) override { coins += score; }
  int GetItemCount(std::string_view itemId) const override;
  void ConsumeItem(std::string_view itemId) override;
  void PlayBackground(std::string_view music, bool) override;
  void PlaySound(std::string_view name) override;
  void PlaySoundOnce(std::string_view name, float) override { Keep(soundsOnce, std::string(name)); }
  void Vibrate() override { ++vibrations; }
  void ShowMessage(std::string_view text, int frames, const Color& color) override;
  void ShowTutorialHint(std::string_view key, std::string_view description) override;
  void Show(LevelScreen screen) override { Keep(screens, screen); }
  void UnloadLevelScene() override { ++sceneUnloads; }
  void UnloadUnusedAssets() override {}
  int TakeCoinsSystemType() override;
  CoinSettings GetCoinsSettings(int coinsSystemType, CoinType coin) const override;
  LevelSelection Selection() const override { return selection; }
  engine::TweenHandle Delay(double seconds, std::function<void()> callback) override;

  // Owns what a new player owns: the starting tricks.
  void OwnStartingTricks() {
    for (const char* trick : kStartingTricks) items[trick] = 1;
  }

  LevelSelection selection;
  bool hasSave = false;
  // Statistics of runs added to the lifetime statistics, by their coins collected.
  std::vector<int> savedRunCoins;
  int saves = 0;
  int coins = 0;
  std::map<std::string, int, std::less<>> items;
  std::map<std::string, std::string, std::less<>> crashKeys;
  std::vector<Event> events;
  std::string backgroundMusic;
  std::vector<std::string> sounds;
  // Messages, hints and sounds (PlaySound) in the order they came, and where each came from.
  std::vector<Message> messages;
  const std::vector<MessageSource>& Sources() const { return sources_; }
  // Sound effects played once (move sounds, struck props).
  std::vector<std::string> soundsOnce;
  int vibrations = 0;
  std::vector<LevelScreen> screens;
  int sceneUnloads = 0;
  // The coins system of the next run (0: the default).
  int coinsSystemType = 0;
  // Each coin kind's settings; by default plain coins of 1 and no upgrades.
  std::map<CoinType, CoinSettings> coinSettings;
  // The coins system of every settings query, in order.
  mutable std::vector<int> coinsSystemsAsked;
  // Messages, hints and sounds not kept in `messages` (or dropped from it for a smaller source's), and
  // entries of the other lists not kept.
  std::size_t messagesLeftOut = 0;
  mutable std::size_t recordsLeftOut = 0;
  // The step each message is stamped with (the reader numbers the steps).
  std::uint32_t recordStep = 0;

 private:
  // Appends `entry` while `list` holds fewer than kRecords (and the services keep records).
  template <class List, class Entry>
  void Keep(List& list, Entry&& entry) const {
    if (records_ == Records::None) return;
    if (list.size() < kRecords) {
      list.push_back(std::forward<Entry>(entry));
    } else {
      ++recordsLeftOut;
    }
  }
  void KeepMessage(Message message);

  // What one source holds of `messages`.
  struct Held {
    std::size_t entries = 0;
    std::size_t bytes = 0;
  };
  // Its dominant share, scaled so that shares compare exactly: the larger of entries / kRecords and
  // bytes / kMessageBytes, times kRecords * kMessageBytes.
  static std::uint64_t Share(const Held& held);
  // Room for one more message of `source` holding `bytes` of text, made from the largest share when the
  // record is full; false when there is none to make.
  bool MakeRoom(MessageSource source, std::size_t bytes);

  Records records_;
  // The bytes of text `messages` holds.
  std::size_t messageBytes_ = 0;
  // The source of each entry of `messages`.
  std::vector<MessageSource> sources_;
  // What each source that holds messages holds, and the sources by their shares, the largest last.
  std::map<MessageSource, Held> held_;
  std::set<std::pair<std::uint64_t, MessageSource>> byShare_;
};

}  // namespace freerun
