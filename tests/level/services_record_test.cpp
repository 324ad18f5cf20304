// The headless level services' record of what a level asked: bounded in entries and in the messages' text,
// with what is left out counted, and none at all when the services keep no record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "level/play/level_services.h"

namespace freerun {
namespace {

using Services = HeadlessLevelServices;

TEST(ServicesRecordTest, EachListKeepsItsBoundAndTheRestIsCounted) {
  Services services;
  const int past = static_cast<int>(Services::kRecords) + 5;
  for (int i = 0; i < past; ++i) {
    services.ShowMessage("m" + std::to_string(i), 10, {});
    services.PlaySoundOnce("step", 1);
    services.SendEvent("Track", "LEVEL", "Reload");
  }
  ASSERT_EQ(services.messages.size(), Services::kRecords);
  EXPECT_EQ(services.messages.back().text, "m" + std::to_string(Services::kRecords - 1)) << "the first are kept";
  EXPECT_EQ(services.messagesLeftOut, 5u);
  EXPECT_EQ(services.soundsOnce.size(), Services::kRecords);
  EXPECT_EQ(services.events.size(), Services::kRecords);
  EXPECT_EQ(services.recordsLeftOut, 10u);
  // A sound is a message and a sound: each list counts its own.
  services.PlaySound("bell");
  EXPECT_EQ(services.messagesLeftOut, 6u);
  EXPECT_EQ(services.sounds.size(), 1u);
}

TEST(ServicesRecordTest, TheMessagesKeepABoundedTextTogether) {
  Services services;
  const std::string large(Services::kMessageBytes / 2 + 1, 'x');
  services.ShowMessage(large, 10, {});
  services.ShowMessage(large, 10, {});
  services.ShowTutorialHint("Up", "short");
  ASSERT_EQ(services.messages.size(), 2u);
  EXPECT_EQ(services.messages[1].text, "short") << "what still fits is kept";
  EXPECT_EQ(services.messagesLeftOut, 1u);
}

// Of each message `services` kept, in order, the name in `sources` its text begins with ("?": none).
std::vector<std::string> Kept(const Services& services,
                              const std::vector<std::pair<std::string, MessageSource>>& sources) {
  std::vector<std::string> kept;
  for (const Services::Message& message : services.messages) {
    std::string from = "?";
    for (const auto& [name, source] : sources) {
      if (message.text.starts_with(name)) from = name;
    }
    kept.push_back(from);
  }
  return kept;
}

TEST(ServicesRecordTest, ASourceThatFloodsTheRecordLeavesTheOthersTheirShares) {
  // Zone 3 fills the record; then zone 7's messages and the level's own take the places of zone 3's last
  // ones, until each holds no more than the others; the rest of zone 3's are left out. Each source keeps its
  // first messages, in the order they came.
  Services services;
  const auto say = [&services](MessageSource source, const std::string& text) {
    const LevelServices::SourceScope scope(services, source);
    services.ShowMessage(text, 10, {});
  };
  for (std::size_t i = 0; i < Services::kRecords + 100; ++i) say(3, "flood" + std::to_string(i));
  ASSERT_EQ(services.messages.size(), Services::kRecords);
  EXPECT_EQ(services.messagesLeftOut, 100u);
  services.recordStep = 141;
  say(7, "door");
  services.ShowTutorialHint("Up", "hint");
  ASSERT_EQ(services.messages.size(), Services::kRecords);
  EXPECT_EQ(services.messages[Services::kRecords - 2].text, "door");
  EXPECT_EQ(services.messages[Services::kRecords - 2].step, 141u);
  EXPECT_EQ(services.messages.back().text, "hint") << "the level itself is a source of its own";
  EXPECT_EQ(services.messages[Services::kRecords - 3].text, "flood" + std::to_string(Services::kRecords - 3))
      << "the flood's first messages are kept";
  EXPECT_EQ(services.messagesLeftOut, 102u);

  // Zone 7 takes zone 3's places while it holds less; from an even split on, its messages are left out.
  for (int i = 0; i < 2000; ++i) say(7, "door" + std::to_string(i));
  const std::vector<std::string> kept = Kept(services, {{"flood", 3}, {"door", 7}, {"hint", kLevelSource}});
  const auto doors = std::count(kept.begin(), kept.end(), "door");
  const auto floods = std::count(kept.begin(), kept.end(), "flood");
  EXPECT_EQ(doors + floods + 1, static_cast<long>(Services::kRecords));
  EXPECT_LE(std::abs(doors - floods), 1);
  // Every message asked for is kept or counted.
  EXPECT_EQ(services.messagesLeftOut + Services::kRecords, Services::kRecords + 100 + 2 + 2000);
}

TEST(ServicesRecordTest, ASourceOfLongMessagesLeavesTheOthersTheirShareOfTheRecord) {
  // Zone 1's messages of 64 KiB fill the record's text with 16 entries. Zone 2's short ones take the place
  // of zone 1's last, and then the free entries, until zone 2's share of the entries passes zone 1's share
  // of the text: each ends with about the same share of what it uses most.
  Services services;
  const std::string longText(64 * 1024, 'x');
  {
    const LevelServices::SourceScope scope(services, 1);
    for (int i = 0; i < 20; ++i) services.ShowMessage(longText, 10, {});
  }
  EXPECT_EQ(services.messages.size(), 16u);
  {
    const LevelServices::SourceScope scope(services, 2);
    for (int i = 0; i < 2000; ++i) services.ShowMessage("short", 10, {});
  }
  std::size_t shorts = 0;
  std::size_t bytes = 0;
  for (const Services::Message& message : services.messages) {
    shorts += message.text == "short" ? 1 : 0;
    bytes += message.text.size();
  }
  EXPECT_LE(bytes, Services::kMessageBytes);
  EXPECT_EQ(services.messages.size(), Services::kRecords);
  EXPECT_EQ(services.messages.size() - shorts, 15u) << "zone 1 keeps 15/16 of the text";
  EXPECT_EQ(shorts, 1009u) << "zone 2 1009/1024 of the entries";
}

TEST(ServicesRecordTest, ServicesThatKeepNoRecordKeepNothing) {
  Services services({}, Services::Records::None);
  services.ShowMessage("m", 10, {});
  services.PlaySound("bell");
  services.PlaySoundOnce("step", 1);
  services.SendEvent("Track", "LEVEL", "Start");
  services.SetCrashKey("Track", "LEVEL");
  services.PlayBackground("music", true);
  services.Show(LevelScreen::Pause);
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(services.sounds.empty());
  EXPECT_TRUE(services.soundsOnce.empty());
  EXPECT_TRUE(services.events.empty());
  EXPECT_TRUE(services.crashKeys.empty());
  EXPECT_TRUE(services.backgroundMusic.empty());
  EXPECT_TRUE(services.screens.empty());
  EXPECT_EQ(services.messagesLeftOut + services.recordsLeftOut, 0u);
}

}  // namespace
}  // namespace freerun
