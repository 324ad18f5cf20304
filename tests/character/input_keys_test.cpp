/*
 * Checks how key texts become keys, how one key at a time is held and aged, and when it yields an
 * event's reactions. A text is parsed into KeyVariables, and ControllerKeys holds that key, asks
 * its context about the tutorial and the trick, and reports the text to the triggers. Render ages
 * the held key until it expires. FakeKeyContext records the questions and reports, so a test can
 * tell an ignored key from one held in silence.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/animation/animation_event.h"
#include "character/input/controller_keys.h"
#include "character/input/key_variables.h"

namespace freerun {
namespace {

// Case and blanks count, so a near miss gives None. The number of a key isn't accepted as text
// either: "0" is None, not Up.
TEST(InputKeyVariables, ParsesOnlyTheFourNamesInExactCase) {
  const struct {
    const char* text;
    Key key;
  } cases[] = {
      {"Up", Key::Up},      {"Down", Key::Down}, {"Left", Key::Left}, {"Right", Key::Right},
      {"up", Key::None},    {"UP", Key::None},   {"right", Key::None}, {" Up", Key::None},
      {"Up ", Key::None},   {"", Key::None},     {"None", Key::None}, {"0", Key::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(KeyVariables::Parse(c.text), c.key);
    EXPECT_EQ(KeyVariables(std::string_view(c.text)).Key(), c.key);
  }
}

// A value outside the enum keeps its number, 9, but its text is "None". Reading that text back
// gives Key::None with number 4, which is why the round trip compares texts and not keys.
TEST(InputKeyVariables, TextAndNumberOfEachKey) {
  const struct {
    Key key;
    const char* text;
    int number;
  } cases[] = {
      {Key::Up, "Up", 0},       {Key::Down, "Down", 1}, {Key::Left, "Left", 2},
      {Key::Right, "Right", 3}, {Key::None, "None", 4}, {static_cast<Key>(9), "None", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const KeyVariables key(c.key);
    EXPECT_EQ(key.ToString(), c.text);
    EXPECT_EQ(key.ToInteger(), c.number);
    EXPECT_EQ(KeyVariables(key.ToString()).ToString(), c.text);  // the text form reads back
  }
}

// The text "up" is parsed to None first, so it differs from Up.
TEST(InputKeyVariables, EqualityByKey) {
  const KeyVariables up(Key::Up);
  EXPECT_TRUE(up.IsEqual(Key::Up));
  EXPECT_FALSE(up.IsEqual(Key::Down));
  EXPECT_TRUE(up.IsEqual(KeyVariables("Up")));
  EXPECT_FALSE(up.IsEqual(KeyVariables("up")));
  EXPECT_TRUE(KeyVariables().IsEqual(Key::None));
}

// Records what the key holder asks of its figure.
class FakeKeyContext : public KeyContext {
 public:
  // The key is noted before the answer is worked out, so tutorialAsked also shows how often the
  // question came. With refuseAllBut empty, no key is refused.
  bool TutorialRefuses(const KeyVariables& key) override {
    tutorialAsked.push_back(key.ToString());
    return refuseAllBut && !key.IsEqual(*refuseAllBut);
  }
  bool TrickNotBought() const override { return trickNotBought; }
  void ShowTrickNotBought() override { ++notices; }
  void ReportKeyToTriggers(const std::string& text) override { triggerEvents.push_back(text); }

  std::optional<Key> refuseAllBut;  // an active tutorial area waiting for this key
  bool trickNotBought = false;
  std::vector<std::string> tutorialAsked;
  int notices = 0;
  std::vector<std::string> triggerEvents;
};

class InputControllerKeys : public ::testing::Test {
 protected:
  // Empty means that no key is held, which differs from a held Key::None.
  std::optional<Key> Held() const {
    const auto& held = keys.KeyVariables();
    return held ? std::optional<Key>(held->Key()) : std::nullopt;
  }

  // Must stay above keys, which is built from it: members are set up in the order they are
  // declared.
  FakeKeyContext context;
  ControllerKeys keys{context};
};

// Each Render adds one to the age of a held key. The key is still there at age kInterval and goes
// at the next Render.
TEST_F(InputControllerKeys, KeyLivesTwentyOneRendersAndIsGoneAtTheTwentySecond) {
  keys.Render();  // nothing held: nothing to age
  EXPECT_EQ(Held(), std::nullopt);
  EXPECT_EQ(keys.OnInterval(), 0);

  keys.SetKeyVariable(KeyVariables(Key::Left));
  for (int render = 1; render <= ControllerKeys::kInterval; ++render) {
    keys.Render();
    ASSERT_EQ(Held(), Key::Left) << "render " << render;
    EXPECT_EQ(keys.OnInterval(), render);
  }
  keys.Render();
  EXPECT_EQ(Held(), std::nullopt);
}

TEST_F(InputControllerKeys, NewKeyReplacesTheHeldOneAtAgeZero) {
  keys.SetKeyVariable(KeyVariables(Key::Up));
  for (int i = 0; i < 15; ++i) keys.Render();
  keys.SetKeyVariable(KeyVariables(Key::Down));
  EXPECT_EQ(Held(), Key::Down);
  EXPECT_EQ(keys.OnInterval(), 0);
  // The 15 earlier renders plus these 21 would be past the limit if the age had carried over.
  for (int i = 0; i < ControllerKeys::kInterval; ++i) keys.Render();
  EXPECT_EQ(Held(), Key::Down);
}

TEST_F(InputControllerKeys, AcceptedKeyReachesTheTriggerZonesByText) {
  keys.SetKeyVariable(KeyVariables(Key::Right));
  EXPECT_EQ(Held(), Key::Right);
  EXPECT_EQ(context.triggerEvents, std::vector<std::string>{"Right"});
  EXPECT_EQ(context.notices, 0);
}

// Switching keys off stops new input but not ageing: the held Up reaches age 3 and isn't set back
// to 0 by the second Up.
TEST_F(InputControllerKeys, WithEnableFalseAKeyChangesNothing) {
  keys.SetKeyVariable(KeyVariables(Key::Up));
  keys.SetEnable(false);
  EXPECT_EQ(Held(), Key::Up) << "switching keys off keeps the held key";

  context.triggerEvents.clear();
  context.tutorialAsked.clear();
  // Up with an unbought trick would raise a notice if the key got through, so the zero notices
  // expected below prove that it was stopped.
  context.trickNotBought = true;
  for (int i = 0; i < 3; ++i) keys.Render();
  keys.SetKeyVariable(KeyVariables(Key::Up));
  EXPECT_EQ(keys.OnInterval(), 3) << "the held key was not renewed";
  EXPECT_TRUE(context.tutorialAsked.empty());
  EXPECT_TRUE(context.triggerEvents.empty());
  EXPECT_EQ(context.notices, 0);
}

// A refused key is held but not reported to the triggers. The trick flag is set after Down, so the
// one notice belongs to Up.
TEST_F(InputControllerKeys, TutorialAreaHoldsOtherKeysButSilencesThem) {
  context.refuseAllBut = Key::Up;

  keys.SetKeyVariable(KeyVariables(Key::Down));
  EXPECT_EQ(Held(), Key::Down) << "a refused key can still start a reaction";
  EXPECT_TRUE(context.triggerEvents.empty());

  context.trickNotBought = true;
  keys.SetKeyVariable(KeyVariables(Key::Up));
  EXPECT_EQ(Held(), Key::Up);
  EXPECT_EQ(context.triggerEvents, std::vector<std::string>{"Up"});
  EXPECT_EQ(context.notices, 1);
  EXPECT_EQ(context.tutorialAsked, (std::vector<std::string>{"Down", "Up"})) << "asked once per key";
}

TEST_F(InputControllerKeys, TrickNoticeOnlyForUpInAnUnboughtTrickArea) {
  const struct {
    Key key;
    bool notBought;
    int notices;
  } cases[] = {{Key::Up, true, 1}, {Key::Down, true, 0}, {Key::Right, true, 0}, {Key::Up, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(KeyVariables(c.key).ToString() + (c.notBought ? " not bought" : " bought"));
    // A new context and holder for each case keep the counts from adding up. The trigger report is
    // expected in all four cases, even where the notice is shown.
    FakeKeyContext fresh;
    fresh.trickNotBought = c.notBought;
    ControllerKeys holder(fresh);
    holder.SetKeyVariable(KeyVariables(c.key));
    EXPECT_EQ(fresh.notices, c.notices);
    EXPECT_EQ(fresh.triggerEvents, std::vector<std::string>{KeyVariables(c.key).ToString()});
  }
}

TEST_F(InputControllerKeys, LowerCaseKeyTextIsHeldAsNone) {
  keys.SetKeyVariable(KeyVariables("up"));
  EXPECT_EQ(Held(), Key::None);
  EXPECT_EQ(context.triggerEvents, std::vector<std::string>{"None"});
}

// Every obstacle is set at once: a tutorial that refuses Up, an unbought trick and keys switched
// off. The forced key is held all the same.
TEST_F(InputControllerKeys, ForcedKeySkipsEveryTestAndNotice) {
  context.refuseAllBut = Key::Left;
  context.trickNotBought = true;
  keys.SetEnable(false);
  keys.SetKeyVariable_force(KeyVariables(Key::Up));
  EXPECT_EQ(Held(), Key::Up);
  EXPECT_EQ(keys.OnInterval(), 0);
  EXPECT_TRUE(context.tutorialAsked.empty());
  EXPECT_TRUE(context.triggerEvents.empty());
  EXPECT_EQ(context.notices, 0);
}

TEST_F(InputControllerKeys, ClearStartStopAndResetDropTheKey) {
  keys.SetKeyVariable(KeyVariables(Key::Up));
  keys.ClearAnimation();
  EXPECT_EQ(Held(), std::nullopt);
  EXPECT_TRUE(keys.Enable());

  keys.SetKeyVariable(KeyVariables(Key::Up));
  // StartStop flips the switch and, when it turns keys off, drops the held one, unlike
  // SetEnable(false), which keeps it.
  keys.StartStop();
  EXPECT_FALSE(keys.Enable());
  EXPECT_EQ(Held(), std::nullopt);
  keys.StartStop();
  EXPECT_TRUE(keys.Enable());
  keys.SetKeyVariable(KeyVariables(Key::Left));
  EXPECT_EQ(Held(), Key::Left);

  keys.SetEnable(false);
  keys.Reset();
  EXPECT_TRUE(keys.Enable());
  EXPECT_EQ(Held(), std::nullopt);
}

// A sign of -1 mirrors the sides: a held Left then counts as Right and matches the event for
// Right. An event for None isn't matched even by a held None. Reactions are compared by address,
// so the event's own object must come back, not a copy.
TEST(InputValidateReactions, GivesTheEventsReactionsOnlyForAMatchingKey) {
  AnimationEventKey right;
  right.Key = Key::Right;
  AnimationEventKey none;
  const struct {
    const char* name;
    std::optional<KeyVariables> key;
    const AnimationEventKey* event;
    int sign;
    bool matches;
  } cases[] = {
      {"no key", std::nullopt, &right, 1, false},
      {"same key", KeyVariables(Key::Right), &right, 1, true},
      {"other key", KeyVariables(Key::Up), &right, 1, false},
      {"mirrored left", KeyVariables(Key::Left), &right, -1, true},
      {"unmirrored right facing left", KeyVariables(Key::Right), &right, -1, false},
      {"None never matches", KeyVariables(Key::None), &none, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto* reactions = ControllerKeys::GetValidateReactions(c.key, *c.event, c.sign);
    if (c.matches) {
      EXPECT_EQ(reactions, &c.event->Reaction());
    } else {
      EXPECT_EQ(reactions, nullptr);
    }
  }
}

}  // namespace
}  // namespace freerun
