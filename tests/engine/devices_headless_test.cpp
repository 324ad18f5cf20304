/*
 * Checks the headless device set as a whole: the game side holds the device interfaces, while the
 * test scripts the same objects through typed pointers. Update moves sound, video and HTTP answers
 * on together, so one call stands for a stretch of game time. The data folder is either temporary,
 * living as long as its set, or given by the caller and left in place. The last test drives the
 * alert device alone, whose answers are scripted beforehand or given later.
 */
#include "engine/headless/headless_devices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

using namespace freerun::engine;
namespace fs = std::filesystem;

TEST(DevicesHeadless, SetHandsTheGameTheSameDevicesTheTestScripts) {
  HeadlessDevices set = MakeHeadlessDevices();
  // Both sides must point to one object. With a copy, whatever the test scripts would never reach
  // the game.
  EXPECT_EQ(set.devices.renderer.get(), set.renderer);
  EXPECT_EQ(set.devices.audio.get(), set.audio);
  EXPECT_EQ(set.devices.input.get(), set.input);
  EXPECT_EQ(set.devices.video.get(), set.video);
  EXPECT_EQ(set.devices.storage.get(), set.storage);
  EXPECT_EQ(set.devices.http.get(), set.http);
  EXPECT_EQ(set.devices.alert.get(), set.alert);
  EXPECT_EQ(set.devices.browser.get(), set.browser);
  EXPECT_EQ(set.devices.locale.get(), set.locale);
  EXPECT_EQ(set.devices.deviceId.get(), set.deviceId);

  set.locale->SetPreferredLanguages({"de", "zh-TW"});
  EXPECT_EQ(set.devices.locale->PreferredLanguages(), (std::vector<std::string>{"de", "zh-TW"}));
  set.deviceId->SetIdentifier("");
  EXPECT_EQ(set.devices.deviceId->Identifier(), "");
}

TEST(DevicesHeadless, UpdateAdvancesSoundAndVideoAndAnswersRequests) {
  HeadlessDevices set = MakeHeadlessDevices();
  // Both clips last 0.1 s, the same as the single Update below, so that one call has to finish
  // them and deliver the answer too.
  set.audio->SetClipDuration("ui_click", 0.1);
  set.video->SetClipDuration("intro", 0.1);
  set.http->SetResponse("https://host/x", 200, "ok");

  const SoundHandle click = set.devices.audio->PlayEffect("ui_click");
  std::optional<VideoResult> video;
  // The time-out of 5 s is far off, so the result can only come from the end of the clip.
  set.devices.video->Play("intro", 5.0, [&](VideoResult r) { video = r; });
  std::optional<HttpResponse> answer;
  HttpRequest request;
  request.url = "https://host/x";
  set.devices.http->Get(request, [&](HttpResponse r) { answer = r; });

  set.Update(0.1);
  EXPECT_FALSE(set.audio->IsPlaying(click));
  // An optional without a value is unequal to any result, so this also fails if the callback never
  // ran.
  EXPECT_EQ(video, VideoResult::Finished);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->body, "ok");
}

TEST(DevicesHeadless, TemporaryDataFolderIsFreshAndRemovedWithTheDevices) {
  // Kept outside the scope so that the path can still be looked up after the devices are gone.
  fs::path folder;
  {
    HeadlessDevices set = MakeHeadlessDevices();
    folder = set.devices.storage->DataFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_empty(folder));
    // Both sets are alive at once, so they must not share a folder; otherwise one would see or
    // remove the other's data.
    HeadlessDevices other = MakeHeadlessDevices();
    EXPECT_NE(other.devices.storage->DataFolder(), folder);
  }
  EXPECT_FALSE(fs::exists(folder));
}

TEST(DevicesHeadless, GivenDataFolderIsMadeAndKept) {
  const HeadlessStorage scratch;  // owns a temporary parent, removed at the end of the test
  // Neither nested nor data exists yet, so the device has to make the missing parent as well.
  const fs::path folder = scratch.DataFolder() / "nested" / "data";
  {
    HeadlessDevices set = MakeHeadlessDevices(folder);
    EXPECT_EQ(set.devices.storage->DataFolder(), folder);
    EXPECT_TRUE(fs::is_directory(folder));
  }
  // The set is gone but the folder stays, unlike the temporary one, so saved data can outlast a
  // run.
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST(DevicesHeadless, AlertsTakeScriptedAnswersAtOnceOrWaitForOne) {
  HeadlessAlert alert;
  std::vector<AlertAnswer> answers;
  auto record = [&](AlertAnswer a) { answers.push_back(a); };

  // No answer is scripted yet, so the alert stays open and the callback waits.
  alert.Show({"Quit?", "Leave the game?", "OK", "Cancel"}, record);
  EXPECT_EQ(alert.OpenCount(), 1u);
  EXPECT_TRUE(answers.empty());

  // A scripted answer goes to the alert it is shown for, not to the one still open.
  alert.ScriptAnswer(AlertAnswer::SecondButton);
  alert.Show({"Error", "Try again later.", "OK", ""}, record);
  EXPECT_EQ(answers, std::vector<AlertAnswer>{AlertAnswer::SecondButton});
  EXPECT_EQ(alert.OpenCount(), 1u);

  // This reaches the first alert, the one still open, so its answer is recorded second although it
  // was shown first.
  EXPECT_TRUE(alert.Answer(AlertAnswer::Dismissed));
  EXPECT_EQ(answers, (std::vector<AlertAnswer>{AlertAnswer::SecondButton, AlertAnswer::Dismissed}));
  // With no alert left open there is nobody to answer, and the call reports that with false.
  EXPECT_FALSE(alert.Answer(AlertAnswer::FirstButton));
  // Answered alerts stay in the list, in the order they were shown.
  ASSERT_EQ(alert.Shown().size(), 2u);
  EXPECT_EQ(alert.Shown()[0].title, "Quit?");
}
