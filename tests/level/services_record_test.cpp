// The headless level services' record of what a level asked: bounded in entries and in the messages' text,
// with what is left out counted, and none at all when the services keep no record.

#include <gtest/gtest.h>

#include <string>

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
