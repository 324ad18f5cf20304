/*
 * Plays sounds and music on the headless audio device, where time passes only through Update, so
 * the tests run without waiting or a sound card. A test sets clip durations or missing clips
 * first, then plays, advances the time and asks the device by handle what is still playing. The
 * device also logs the effects it was asked for, until Silence turns that log off. Each test
 * builds its own device, so no state carries over.
 */
#include "engine/headless/headless_audio.h"

#include <string>

#include <gtest/gtest.h>

using namespace freerun::engine;

// Two updates of 0.25 add up to exactly 0.5 in binary floating point, so the sound has to end when
// its time is reached, not one update later.
TEST(DevicesAudio, EffectPlaysForItsDurationOfUpdateTime) {
  HeadlessAudio audio;
  audio.SetClipDuration("step1", 0.5);
  const SoundHandle handle = audio.PlayEffect("step1", 0.8f);
  ASSERT_NE(handle, kNoSound);
  EXPECT_TRUE(audio.IsPlaying(handle));

  audio.Update(0.25);
  EXPECT_TRUE(audio.IsPlaying(handle));
  audio.Update(0.25);
  EXPECT_FALSE(audio.IsPlaying(handle));

  ASSERT_EQ(audio.PlayedEffects().size(), 1u);
  EXPECT_EQ(audio.PlayedEffects()[0].name, "step1");
  EXPECT_FLOAT_EQ(audio.PlayedEffects()[0].volume, 0.8f);
}

// 1/60 has no exact binary form, so sixty added steps can land slightly beside 1.0. The sound must
// still last through frame 59 and be over on frame 60, without that rounding costing or adding a
// frame.
TEST(DevicesAudio, OneSecondSoundEndsOnTheSixtiethFrameAt60Hz) {
  HeadlessAudio audio;
  const SoundHandle handle = audio.PlayEffect("landing_hard");  // default duration, 1 s
  for (int frame = 1; frame < 60; ++frame) {
    audio.Update(1.0 / 60.0);
    ASSERT_TRUE(audio.IsPlaying(handle)) << "frame " << frame;
  }
  audio.Update(1.0 / 60.0);
  EXPECT_FALSE(audio.IsPlaying(handle));
}

TEST(DevicesAudio, EffectsOverlapAndStopOnlyTheirOwnHandle) {
  HeadlessAudio audio;
  const SoundHandle a = audio.PlayEffect("step1");
  // The same clip played twice gives two independent sounds, so a handle stands for one playing
  // and not for the clip.
  const SoundHandle b = audio.PlayEffect("step1");
  EXPECT_NE(a, b);
  audio.StopEffect(a);
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(b));

  // Two seconds outlast the default duration of one, so b ends by time where a was ended by
  // StopEffect.
  audio.Update(2.0);
  // A finished handle is never reused for a later sound.
  const SoundHandle c = audio.PlayEffect("step1");
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_FALSE(audio.IsPlaying(b));
  EXPECT_TRUE(audio.IsPlaying(c));
}

TEST(DevicesAudio, MissingClipsPlayNothing) {
  HeadlessAudio audio;
  audio.SetClipMissing("nope");
  EXPECT_FALSE(audio.LoadEffect("nope"));
  EXPECT_EQ(audio.PlayEffect("nope"), kNoSound);
  // Asking about kNoSound is allowed and answers false, so a caller can keep the result of a
  // failed PlayEffect without checking it.
  EXPECT_FALSE(audio.IsPlaying(kNoSound));
  EXPECT_TRUE(audio.PlayedEffects().empty());

  // A track has to be running first, or the failed call below would have nothing to replace.
  audio.PlayMusic("menu");
  EXPECT_FALSE(audio.PlayMusic("nope"));
  EXPECT_FALSE(audio.IsMusicPlaying()) << "a failed PlayMusic still replaces the old track";
}

TEST(DevicesAudio, PauseAllHoldsEffectsAndMusicUntilResumed) {
  HeadlessAudio audio;
  audio.SetClipDuration("song", 1.0);
  const SoundHandle effect = audio.PlayEffect("step1");
  // Passing false turns looping off. A looped song would never end, and the last check could not
  // hold.
  audio.PlayMusic("song", false);

  audio.PauseAll();
  // Five seconds is well past both one-second durations, so either sound would be over if held
  // time counted.
  audio.Update(5.0);
  EXPECT_TRUE(audio.IsPlaying(effect)) << "a held sound has not finished";
  EXPECT_TRUE(audio.IsMusicPlaying());

  audio.ResumeAll();
  // The full second is still due after the pause, since none of the five seconds was taken off.
  audio.Update(1.0);
  EXPECT_FALSE(audio.IsPlaying(effect));
  EXPECT_FALSE(audio.IsMusicPlaying());
}

TEST(DevicesAudio, LoopedMusicPlaysUntilStoppedOrReplaced) {
  HeadlessAudio audio;
  audio.SetClipDuration("menu", 1.0);
  ASSERT_TRUE(audio.PlayMusic("menu"));
  // Ten lengths of the clip go by and it still plays: without a second argument PlayMusic loops.
  audio.Update(10.0);
  EXPECT_EQ(audio.MusicName(), "menu");
  EXPECT_TRUE(audio.MusicLooping());

  // No StopMusic is needed in between; the new track brings its own name and its own loop setting.
  audio.PlayMusic("music_pk", false);
  EXPECT_EQ(audio.MusicName(), "music_pk");
  EXPECT_FALSE(audio.MusicLooping());

  audio.StopMusic();
  EXPECT_FALSE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.MusicName(), "");
}

TEST(DevicesAudio, VolumesAreClampedToZeroToOne) {
  HeadlessAudio audio;
  audio.SetEffectsVolume(1.5f);
  audio.SetMusicVolume(-0.2f);
  EXPECT_FLOAT_EQ(audio.EffectsVolume(), 1.0f);
  EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.0f);
  // The log holds the volume after clamping, 1 and not the 3 asked for.
  audio.PlayEffect("x", 3.0f);
  EXPECT_FLOAT_EQ(audio.PlayedEffects().back().volume, 1.0f);
}

TEST(DevicesAudio, SilenceKeepsNothingOfWhatItIsAsked) {
  HeadlessAudio audio;
  audio.Silence();
  for (int i = 0; i < 1000; ++i) {
    // A thousand different names would show up in any list kept by name or by playing. The caller
    // still gets a usable handle, so game code behaves as it does with sound on.
    const SoundHandle effect = audio.PlayEffect("clip" + std::to_string(i));
    EXPECT_NE(effect, kNoSound);
    EXPECT_TRUE(audio.IsPlaying(effect));
    audio.Update(1.0 / 60);
  }
  EXPECT_TRUE(audio.PlayedEffects().empty());
  EXPECT_TRUE(audio.LoadedEffects().empty());
  // Only 1/60 s has passed since the last effect began, less than the default second, and yet none
  // is counted as playing.
  EXPECT_EQ(audio.PlayingEffectCount(), 0u);
}
