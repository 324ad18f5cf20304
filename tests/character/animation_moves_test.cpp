// Reading the moves file: moves, intervals, events, reaction groups, reactions, and loading their frames.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "animation_test_support.h"
#include "character/animation/animation_info.h"
#include "character/animation/animation_reaction.h"
#include "character/animation/animations.h"
#include "character/animation/key_frames.h"
#include "character/animation/sound_hook.h"
#include "foundation/content_error.h"
#include "foundation/util/random.h"

namespace freerun {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing_support::MovesXml;
using testing_support::NumberedFrames;
using testing_support::TempContentRoot;

// Keeps order and duplicates, so comparing the result with a list also checks the order in which
// reactions were attached. The pointers must not be null.
std::vector<std::string> Names(const std::vector<AnimationReaction*>& reactions) {
  std::vector<std::string> names;
  for (const AnimationReaction* r : reactions) names.push_back(r->Name);
  return names;
}

// Loads moves_basic.xml before each test. Init reads the moves only; tests that need key frames
// call LoadAllFrames themselves. The root is declared before the library, so the library is
// destroyed first, while its content root still exists.
class MovesFile : public ::testing::Test {
 protected:
  // The first number given to NumberedFrames is the frame count, which later tests rely on:
  // ten.bytes has frames 0 to 9, and the parts have 2 and 3. The log capture is local, so the
  // captures that tests open later count only their own messages. A failed assertion here keeps
  // the test body from running.
  void SetUp() override {
    root.CopyMovesFixture("moves_basic.xml");
    root.WriteFrames("run.bytes", NumberedFrames(6, 3));
    root.WriteFrames("ten.bytes", NumberedFrames(10, 3));
    root.WriteFrames("part_a.bytes", NumberedFrames(2, 3));
    root.WriteFrames("part_b.bytes", NumberedFrames(3, 3));
    root.WriteFrames("flip.bytes", NumberedFrames(4, 3));
    LogCapture log;
    ASSERT_TRUE(library.Loader().Init());
    ASSERT_EQ(log.Errors(), 0);
  }

  // Gives the record in the table itself, not a copy, so tests can compare addresses and see what
  // loading frames changes. The name must exist in the fixture, since the pointer is dereferenced
  // even after the failed expectation.
  AnimationInfo& Move(std::string_view name) {
    AnimationInfo* info = Animations::Animation().Find(name);
    EXPECT_NE(info, nullptr) << name;
    return *info;
  }
  // The first of Run's two intervals, the one that carries the events, flags and boxes. The second
  // is nearly bare and serves as the contrast.
  const AnimationInterval& RunInterval() { return Move("Run").Intervals.at(0); }

  TempContentRoot root;
  AnimationLibrary library;
};

// All six values differ from the defaults checked in MissingAttributesTakeTheDefaults (for example
// 0.2 against 0.1 for MinZoom), so a loader that ignored the attributes would fail here.
TEST_F(MovesFile, ConfigValuesGoToTheCameraAndCatchingSettings) {
  EXPECT_FLOAT_EQ(library.Camera.MinZoom, 0.2f);
  EXPECT_FLOAT_EQ(library.Camera.MaxZoom, 2);
  EXPECT_FLOAT_EQ(library.Camera.CurrentZoom, 0.7f);
  EXPECT_FLOAT_EQ(library.Catching.DistanceFactor, 300);
  EXPECT_FLOAT_EQ(library.Catching.Timeout, 0.5f);
  EXPECT_FLOAT_EQ(library.Catching.HeightFactor, 2);
}

// Pins what a move gets when its attributes are left out. Content files rely on these values, so
// changing a default changes how existing moves play.
TEST_F(MovesFile, BareMoveTakesTheDefaults) {
  const AnimationInfo& bare = Move("Bare");
  EXPECT_FALSE(bare.IsTrick);
  EXPECT_EQ(bare.Id, 0);
  EXPECT_TRUE(bare.Mirror);
  EXPECT_EQ(bare.Type, 1);
  EXPECT_EQ(bare.SubType, 0);
  EXPECT_EQ(bare.FirstFrame, 0);
  // The default for a missing attribute is 2, while a written value below 1 is raised to 1.
  EXPECT_EQ(bare.MidFrames, 2);
  EXPECT_EQ(bare._endFrame, 0);
  EXPECT_EQ(bare.Priority, 1);
  EXPECT_FALSE(bare.Binding);
  EXPECT_FALSE(bare._isPart);
  EXPECT_EQ(bare.DeltaDetectorH, 0);
  // For the four detector positions -1 means "not given", because 0 is a real value: Run sets
  // AutoPositionDetectorH to 0.
  EXPECT_EQ(bare.AutoPositionDetectorH, -1);
  EXPECT_EQ(bare.AutoPositionDetectorV, -1);
  EXPECT_EQ(bare.LandingPositionDetectorH, -1);
  EXPECT_EQ(bare.LandingPositionDetectorV, -1);
  EXPECT_EQ(bare.PlatformAnticipationFrames, 0);
  EXPECT_EQ(bare.Velocity.X, 0);
  EXPECT_EQ(bare.Gravity.Y, 0);
  EXPECT_TRUE(bare.Intervals.empty());
  EXPECT_EQ(bare.Frames(), nullptr);
}

TEST_F(MovesFile, MoveAttributesAreRead) {
  const AnimationInfo& run = Move("Run");
  EXPECT_EQ(run.Name, "Run");
  // The name as it stands after parsing. Loading the frames later rewrites it to a path under
  // Animations/Data.
  EXPECT_EQ(run.FileName, "run.bytes");
  EXPECT_EQ(run.PivotNode, "COM");
  EXPECT_EQ(run.FirstFrame, 1);
  EXPECT_EQ(run.MidFrames, 3);
  EXPECT_EQ(run.Type, 2);
  EXPECT_EQ(run.SubType, AnimationInfo::Jumps);
  EXPECT_EQ(run.Priority, 3);
  EXPECT_TRUE(run.Binding);
  EXPECT_FALSE(run.Mirror);
  EXPECT_FLOAT_EQ(run.DeltaDetectorH, 1.5f);
  EXPECT_FLOAT_EQ(run.DeltaDetectorV, -2);
  EXPECT_EQ(run.Velocity.X, 4);
  EXPECT_EQ(run.Velocity.Y, -6);
  EXPECT_EQ(run.Velocity.Z, 0);
  EXPECT_EQ(run.Gravity.X, 0);
  EXPECT_EQ(run.Gravity.Y, 0.5f);
  EXPECT_EQ(run.AutoPositionDetectorH, 0);
  EXPECT_EQ(run.AutoPositionDetectorV, 12);
  EXPECT_EQ(run.LandingPositionDetectorH, 3);
  EXPECT_EQ(run.LandingPositionDetectorV, 4);
  EXPECT_EQ(run.PlatformAnticipationFrames, 2);  // 2.9 truncated
  EXPECT_EQ(run.Intervals.size(), 2u);  // other children are not intervals
}

// A repeated name replaces the record but not its position: Dup stays third, between Run and Ten,
// with the later element's pivot and type. Code that walks the list therefore sees moves in the
// order their names first appeared.
TEST_F(MovesFile, LaterMoveOfTheSameNameWinsAndKeepsTheFirstPlace) {
  EXPECT_EQ(Move("Dup").PivotNode, "B");
  EXPECT_EQ(Move("Dup").Type, 7);
  const std::vector<AnimationInfo*> list = Animations::ToList();
  // Ten distinct names; the second Dup adds no entry. The check is fatal because the lines below
  // index into the list.
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list[0]->Name, "Bare");
  EXPECT_EQ(list[1]->Name, "Run");
  // The list and the lookup by name must lead to the same object, not to two copies.
  EXPECT_EQ(list[2], &Move("Dup"));
  EXPECT_EQ(list[3]->Name, "Ten");
}

// The interval's own events come first and those of its groups are appended behind them, so the
// whole key list is compared in order.
TEST_F(MovesFile, IntervalGroupsAddEventGroupsAfterTheIntervalsOwnEvents) {
  std::vector<Key> keys;
  for (const AnimationEventKey& e : RunInterval().KeyEvents) keys.push_back(e.Key);
  EXPECT_EQ(keys, (std::vector<Key>{Key::Up, Key::None, Key::Down, Key::Left}));
  ASSERT_EQ(RunInterval().EndEvents.size(), 2u);
  EXPECT_FALSE(RunInterval().EndEvents[0].Reaction().empty());  // own, with groups
  EXPECT_TRUE(RunInterval().EndEvents[1].Reaction().empty());   // from event group b
}

// A reaction group named on a key, detector or end event is appended after the event's own
// reactions: Jump is the key event's own, and Land and Roll come from "landings". On frame and
// area events the group adds nothing.
TEST_F(MovesFile, ReactionGroupsReachOnlyKeysDetectorAndEndEvents) {
  const AnimationInterval& in = RunInterval();
  EXPECT_EQ(Names(in.KeyEvents[0].Reaction()), (std::vector<std::string>{"Jump", "Land", "Roll"}));
  EXPECT_EQ(Names(in.DetectorHEvents.at(0).Reaction()), (std::vector<std::string>{"Land", "Roll"}));
  EXPECT_EQ(Names(in.EndEvents[0].Reaction()), (std::vector<std::string>{"Land", "Roll", "ClimbUp"}));
  EXPECT_TRUE(in.FrameEvents.at(0).Reaction().empty());
  EXPECT_TRUE(in.AreaEvents.at(0).Reaction().empty());
  // Group reactions are one set of objects, shared by every event that names the group.
  EXPECT_EQ(in.KeyEvents[0].Reaction()[1], in.DetectorHEvents[0].Reaction()[0]);
  // Index 1 is Roll in both lists, and the pointers must be equal. A change made to a group's
  // reaction is thus seen by all events that use the group.
  EXPECT_EQ(in.EndEvents[0].Reaction()[1], library.Groups().GetGroup("landings")->Reactions[1]);
}

// The left box is the right one mirrored about x = 0. The right box starts at 10 with width 30 and
// so spans 10 to 40; mirrored it spans -40 to -10, which gives x = -(10 + 30) = -40 with the
// width, y and height unchanged.
TEST_F(MovesFile, IntervalPropertiesAndBoundingBoxes) {
  const AnimationInterval& in = RunInterval();
  EXPECT_EQ(in.BeginFrame, 0);
  EXPECT_EQ(in.EndFrame, 4);
  EXPECT_TRUE(in.IsSafe);
  EXPECT_TRUE(in.IsLock);
  EXPECT_TRUE(in.IsAction);  // Action="0": presence alone counts
  EXPECT_EQ(in.NoPlatformBound, Point(1, 0));
  EXPECT_TRUE(in.ConditionlessBoundH);
  EXPECT_FALSE(in.ConditionlessBoundV);
  EXPECT_EQ(in.BoundingBoxRight, Rectangle(10, -100, 30, 100));
  EXPECT_EQ(in.BoundingBoxLeft, Rectangle(-40, -100, 30, 100));

  // The second interval shows the values without the attributes: flags are off and a missing box
  // is a default Rectangle, which is not an error.
  const AnimationInterval& plain = Move("Run").Intervals.at(1);
  EXPECT_FALSE(plain.IsAction);
  EXPECT_FALSE(plain.IsSafe);
  EXPECT_EQ(plain.BoundingBoxRight, Rectangle());
  EXPECT_TRUE(plain.KeyEvents.empty());
}

// Collision types are a list, and an empty list widens the event to all kinds instead of disabling
// it. Code that filters this list must not let it become empty by accident.
TEST_F(MovesFile, EventKindsAndTheirAttributes) {
  const AnimationInterval& in = RunInterval();
  EXPECT_EQ(in.DetectorHEvents.at(0).Type, DetectorEventType::On);
  EXPECT_EQ(in.DetectorVEvents.at(0).Type, DetectorEventType::Off);
  ASSERT_EQ(in.CollisionEvents.size(), 2u);
  EXPECT_EQ(in.CollisionEvents[0].Types, (std::vector<AnimationEventCollision::Type>{AnimationEventCollision::Type::Quad}));
  EXPECT_TRUE(in.CollisionEvents[1].Types.empty());  // any kind
  EXPECT_EQ(Names(in.CollisionEvents[0].Reaction()), (std::vector<std::string>{"Death"}));
  EXPECT_EQ(in.FrameEvents.at(0).Frame, 2);
  ASSERT_EQ(in.FrameEvents[0].Sound().size(), 1u);
  // One sound entry holds several names, from which one is drawn each time it is played.
  EXPECT_EQ(in.FrameEvents[0].Sound()[0].Names(), (std::vector<std::string>{"step1", "step2", "step3"}));
}

// The sign is 1 when facing right and -1 when facing left. Facing left swaps Left and Right, so an
// event written as Right matches a pressed Left, while Up and Down stay as they are. An event with
// Key::None does not match even when no key is pressed.
TEST(AnimationEventKeyTest, KeysAreWrittenFacingRightAndMirroredFacingLeft) {
  struct Case {
    Key event;
    Key pressed;
    int sign;
    bool matches;
  };
  const Case cases[] = {
      {Key::Right, Key::Right, 1, true},  {Key::Right, Key::Left, 1, false}, {Key::Right, Key::Left, -1, true},
      {Key::Right, Key::Right, -1, false}, {Key::Left, Key::Right, -1, true}, {Key::Up, Key::Up, -1, true},
      {Key::Down, Key::Up, -1, false},    {Key::None, Key::None, 1, false},
  };
  for (const Case& c : cases) {
    AnimationEventKey e;
    e.Key = c.event;
    EXPECT_EQ(e.IsKey(c.pressed, c.sign), c.matches)
        << static_cast<int>(c.event) << " " << static_cast<int>(c.pressed) << " " << c.sign;
  }
}

// Interval() refills one list and returns a reference to it, and that list is shared between moves
// too. A caller must finish with the result, or copy it, before the next lookup on whatever move.
TEST_F(MovesFile, IntervalLookupFillsOneSharedList) {
  const auto& atThree = Move("Run").Interval(3);
  // Frame 3 lies in both intervals, as the first covers 0 to 4. Frame 8 is past its end, so only
  // the second remains.
  EXPECT_EQ(atThree.size(), 2u);
  const std::vector<const AnimationInterval*>* kept = &atThree;
  const auto& atEight = Move("Run").Interval(8);
  EXPECT_EQ(&atEight, kept);
  ASSERT_EQ(kept->size(), 1u);  // the caller's list changed with the next call
  EXPECT_EQ((*kept)[0], &Move("Run").Intervals[1]);
  // Ten has no interval at frame 0, so the lookup empties the shared list, and the result held
  // from Run changes with it.
  EXPECT_EQ(&Move("Ten").Interval(0), kept);
  EXPECT_TRUE(kept->empty());
}

// Values outside the kinds are events that match nothing, each with one warning; the file still loads.
TEST(MovesFileValues, OutOfRangeDetectorAndCollisionTypesLoadAsEventsThatNeverFire) {
  TempContentRoot root;
  root.WriteMoves(MovesXml(
      "<Run PivotNode=\"COM\"><Interval><DetectorH Type=\"7\"/><DetectorV Type=\"-1\"/>"
      "<OnCollision Types=\"4\"/><OnCollision Types=\"\"/><OnCollision Types=\"1|9\"/></Interval></Run>"));
  AnimationLibrary library;
  LogCapture log;
  ASSERT_TRUE(library.Loader().Init());
  EXPECT_EQ(log.Errors(), 0);
  // One warning for each unknown number: 7, -1, 4 and the 9 in "1|9". The empty Types attribute is
  // valid and gives none.
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
  EXPECT_TRUE(log.Contains("root/Moves/Run/Interval/DetectorH"));
  const AnimationInterval& in = Animations::Animation().Find("Run")->Intervals.at(0);
  // Neither On, Off nor None (which would react to both).
  EXPECT_EQ(static_cast<int>(in.DetectorHEvents.at(0).Type), 7);
  // The number is kept as it was read. Replacing it with a known kind would turn an event that
  // matches nothing into one that fires.
  EXPECT_EQ(static_cast<int>(in.DetectorVEvents.at(0).Type), -1);
  using Type = AnimationEventCollision::Type;
  ASSERT_EQ(in.CollisionEvents.size(), 3u);
  // The unknown 4 has to stay in the list: dropping it would leave the list empty, which means any
  // kind.
  EXPECT_EQ(in.CollisionEvents[0].Types, (std::vector<Type>{static_cast<Type>(4)}));
  EXPECT_TRUE(in.CollisionEvents[1].Types.empty());  // an empty list means any kind
  // A known kind beside an unknown one is kept, in the order written; 1 is Quad.
  EXPECT_EQ(in.CollisionEvents[2].Types, (std::vector<Type>{Type::Quad, static_cast<Type>(9)}));
}

// A later group of a name replaces the earlier; an event group named by many intervals is read once, so its
// reactions are made once and shared.
TEST(MovesFileGroups, LaterGroupsReplaceEarlierAndEventGroupsAreReadOnce) {
  // The two event groups have different element names, A and B, but the same Name attribute, and
  // it is the attribute that identifies a group.
  TempContentRoot root;
  root.WriteMoves(MovesXml("<Run PivotNode=\"COM\"><Interval Groups=\"e\"><OnEnd Groups=\"g\"/></Interval>"
                           "<Interval Groups=\"e|e\"/></Run><Walk PivotNode=\"COM\"><Interval Groups=\"e\"/></Walk>",
                           "<A Name=\"e\"><Keys Key=\"Up\"/></A><B Name=\"e\"><Keys Key=\"Down\"><Reactions>"
                           "<Walk Priority=\"2\"/></Reactions></Keys></B>",
                           "<G Name=\"g\"><Walk Priority=\"1\"/></G><G Name=\"g\"><Run Priority=\"3\"/></G>"));
  AnimationLibrary library;
  ASSERT_TRUE(library.Loader().Init());
  const AnimationInfo& run = *Animations::Animation().Find("Run");
  const AnimationInterval& first = run.Intervals.at(0);
  // The later group replaces the earlier one as a whole. The two are not merged, or Walk would
  // stand here as well.
  EXPECT_EQ(Names(first.EndEvents.at(0).Reaction()), (std::vector<std::string>{"Run"}));
  ASSERT_EQ(first.KeyEvents.size(), 1u);
  EXPECT_EQ(first.KeyEvents[0].Key, Key::Down);
  const AnimationInterval& twice = run.Intervals.at(1);
  // A group named twice in "e|e" is not reduced to one mention: its events are added twice, and
  // both copies point to the same reaction.
  ASSERT_EQ(twice.KeyEvents.size(), 2u);
  const AnimationReaction* shared = first.KeyEvents[0].Reaction().at(0);
  EXPECT_EQ(twice.KeyEvents[0].Reaction().at(0), shared);
  EXPECT_EQ(twice.KeyEvents[1].Reaction().at(0), shared);
  EXPECT_EQ(Animations::Animation().Find("Walk")->Intervals.at(0).KeyEvents.at(0).Reaction().at(0), shared);
  // Both groups "g" and the used event group "e" were read: three reactions in all.
  EXPECT_EQ(AnimationReaction::Reactions().size(), 3u);
}

// A trick keeps the part record it found when it was read; a later move of the part's name replaces the
// table's entry only, and the trick still loads and plays its own part.
TEST(MovesFileTricks, ATrickKeepsThePartItResolvedWhenThePartIsRedefined) {
  // The two Tuck files differ in length and the two elements in ID, so the checks below can tell
  // which record and which frames are in use.
  TempContentRoot root;
  root.WriteFrames("a.bytes", NumberedFrames(2, 3));
  root.WriteFrames("b.bytes", NumberedFrames(5, 3));
  root.WriteFrames("t.bytes", NumberedFrames(3, 3));
  root.WriteMoves(MovesXml(R"(<Tuck ID="1" Part="1" FileName="a" PivotNode="COM"/>
                              <Flip Trick="1" Parts="Tuck" FileName="t" PivotNode="COM"/>
                              <Tuck ID="2" FileName="b" PivotNode="COM"/>)"));
  AnimationLibrary library;
  ASSERT_TRUE(library.Loader().Init());
  library.LoadAllFrames();
  // The cast is valid because Trick="1" makes the loader create an AnimationTrickInfo.
  auto& flip = static_cast<AnimationTrickInfo&>(*Animations::Animation().Find("Flip"));
  ASSERT_EQ(flip._animationParts.size(), 1u);
  const AnimationInfo& part = *flip._animationParts[0];
  const AnimationInfo& table = *Animations::Animation().Find("Tuck");
  // The replaced record is no longer found by name but must stay alive, since the trick still
  // points to it.
  EXPECT_NE(&part, &table);
  EXPECT_EQ(part.Id, 1);
  EXPECT_EQ(table.Id, 2);
  // Loading has to reach parts through the tricks as well as through the table, or the replaced
  // Tuck would be left without frames.
  ASSERT_NE(part.Frames(), nullptr);
  ASSERT_NE(table.Frames(), nullptr);
  EXPECT_NE(part.Frames(), table.Frames());  // the part plays its own file
}

// Reads one reaction that sets nearly everything, then compares it with a plain one at the end.
// The Type of a delta decides which of the three lists it goes into.
TEST_F(MovesFile, ReactionElementsAreReadWithTheirDeltaLists) {
  const AnimationReaction& r = *library.Groups().GetGroup("detailed")->Reactions.at(0);
  EXPECT_EQ(r.Name, "ClimbUp");
  EXPECT_EQ(r.FirstFrame, 3);
  EXPECT_EQ(r.Priority, 4);
  EXPECT_TRUE(r.Reverse && r.CornerCling && r.SafeHorizontal && r.SafeVertical && r.OnEndTrigger && r.Mirror);
  EXPECT_EQ(r.TriggerName, "ledge");
  EXPECT_NE(r._triggerNameHash, 0);
  // A reaction without a trigger name has hash 0, and that must not count as a match for "ledge".
  EXPECT_TRUE(r.CheckNameHash(AnimationReaction("x", 0)._triggerNameHash) == false);
  EXPECT_EQ(r.Sides, (std::vector<int>{1, 3}));
  EXPECT_EQ(r._slopeH, (std::vector<int>{0, 1}));
  EXPECT_EQ(r._slopeV, (std::vector<int>{2}));
  EXPECT_EQ(r.NodesWi, (std::vector<std::string>{"NHand_1", "NHand_2"}));
  EXPECT_EQ(r.InsideH, 1);
  EXPECT_EQ(r.InsideV, 0);

  ASSERT_EQ(r.DeltasV._deltas.size(), 1u);
  EXPECT_EQ(r.DeltasV._deltas[0].Name, AnimationDeltaName::Height);
  EXPECT_EQ(r.DeltasV._deltas[0].Value, Point(10, 50));
  ASSERT_EQ(r.DeltasH._deltas.size(), 1u);
  EXPECT_EQ(r.DeltasH._deltas[0].Name, AnimationDeltaName::DeltaX);
  EXPECT_EQ(r.DeltasH._deltas[0]._corner, 0);
  ASSERT_EQ(r.DeltasC._deltas.size(), 1u);  // the "Q" delta belongs to no list
  EXPECT_EQ(r.DeltasC._deltas[0].Name, AnimationDeltaName::VelocityY);
  EXPECT_EQ(r.DeltasC._deltas[0].Value.X, -1);
  // A bound that is not written is NaN, not 0, because 0 would be a real limit. Test it with
  // isnan, as NaN compares unequal to everything, itself included.
  EXPECT_TRUE(std::isnan(r.DeltasC._deltas[0].Value.Y));

  const AnimationReaction& land = *library.Groups().GetGroup("landings")->Reactions.at(0);
  EXPECT_EQ(land.Priority, 1);
  EXPECT_FALSE(land.Reverse);
  // InsideH uses NaN for "not given" too, which keeps it apart from the written 0 that InsideV has
  // above.
  EXPECT_TRUE(std::isnan(land.InsideH));
  EXPECT_TRUE(land.Sides.empty());
  EXPECT_EQ(land._triggerNameHash, 0);
}

// Group reactions come first (Land, Roll, ClimbUp), then those written inside intervals (Jump,
// Death). Land and Roll appear once although several events use them, since the events share the
// objects.
TEST_F(MovesFile, EveryParsedReactionIsRecordedInReadingOrder) {
  std::vector<std::string> names;
  for (const auto& r : AnimationReaction::Reactions()) names.push_back(r->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"Land", "Roll", "ClimbUp", "Jump", "Death"}));
}

// A reaction holds a name and finds its move when asked, so it can be created before that move has
// been read. For an unknown name Info() gives null and IsTrick() gives false, and the two calls
// together log a single error.
TEST_F(MovesFile, ReactionsResolveTheirMoveLazily) {
  EXPECT_EQ(AnimationReaction("Run", 0).Info(), &Move("Run"));
  EXPECT_TRUE(AnimationReaction("Flip", 0).IsTrick());
  EXPECT_FALSE(AnimationReaction("Run", 0).IsTrick());
  EXPECT_TRUE(AnimationReaction("Arrest", 0).IsAnimationArrest());
  LogCapture log;
  AnimationReaction missing("Nowhere", 0);
  EXPECT_EQ(missing.Info(), nullptr);
  EXPECT_FALSE(missing.IsTrick());
  EXPECT_EQ(log.Count(LogLevel::Error, "Nowhere"), 1);
}

// The pieces are name, first frame and reverse flag. A frame that is not a number becomes 0, and
// of the flags tried here only "1" turns reverse on; a missing flag, "0" and "yes" leave it off.
// No pieces at all give null, while a name without a frame throws ContentError.
TEST(ParseReactionTest, PiecesGiveNameFrameAndReverse) {
  struct Case {
    std::vector<std::string> pieces;
    int frame;
    bool reverse;
  };
  const Case cases[] = {
      {{"JumpOff", "3", "1"}, 3, true},
      {{"JumpOff", "x"}, 0, false},
      {{"JumpOff", "2", "0"}, 2, false},
      {{"JumpOff", "2", "yes"}, 2, false},
  };
  for (const Case& c : cases) {
    auto r = AnimationLoader::ParseReaction(c.pieces);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Name, "JumpOff");
    EXPECT_EQ(r->FirstFrame, c.frame);
    EXPECT_EQ(r->Reverse, c.reverse);
  }
  EXPECT_EQ(AnimationLoader::ParseReaction({}), nullptr);
  const std::vector<std::string> nameOnly{"JumpOff"};
  EXPECT_THROW(AnimationLoader::ParseReaction(nameOnly), ContentError);
}

// Follows the frames from loading to unloading. A move without a file is reported but does not
// stop the others from loading.
TEST_F(MovesFile, LoadingFramesCoversPartsAndTricksAndSharesFiles) {
  LogCapture log;
  library.LoadAllFrames();
  // The two moves without a FileName are reported; every named file loads.
  EXPECT_EQ(log.Count(LogLevel::Error, "\"Bare\" names no frame file"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "\"Dup\" names no frame file"), 1);
  EXPECT_EQ(log.Errors(), 2);

  // Loading has replaced the bare name with the path below the content root.
  EXPECT_EQ(Move("Run").FileName, "Animations/Data/run.bytes");
  ASSERT_NE(Move("PartA").Frames(), nullptr);
  EXPECT_EQ(Move("PartA").Frames()->Length(), 2);
  EXPECT_EQ(Move("PartB").Frames()->Length(), 3);
  EXPECT_EQ(Move("Flip").Frames()->Length(), 4);
  ASSERT_EQ(library.TricksLoaded().size(), 1u);
  EXPECT_EQ(library.TricksLoaded()[0], &Move("Flip"));

  auto& flip = static_cast<AnimationTrickInfo&>(Move("Flip"));
  EXPECT_TRUE(flip.IsTrick);
  EXPECT_EQ(flip.Id, 3);
  EXPECT_EQ(flip._animationParts, (std::vector<AnimationInfo*>{&Move("PartA"), &Move("PartB")}));

  // Moves that name the same file share one set of frames, compared here by address. Changing the
  // frames through one move would change them for the others.
  EXPECT_EQ(Move("Ten").Frames(), Move("TenEnd5").Frames());
  EXPECT_EQ(Move("Ten").Frames(), Move("Arrest").Frames());

  // Unloading drops the frames of the trick and of its parts, but those of ordinary moves such as
  // Ten stay.
  library.UnloadTricks();
  EXPECT_TRUE(library.TricksLoaded().empty());
  EXPECT_EQ(flip.Frames(), nullptr);
  EXPECT_EQ(Move("PartA").Frames(), nullptr);
  EXPECT_NE(Move("Ten").Frames(), nullptr);
}

// The end frame is inclusive, so an end of 5 copies frames 0 to 5, which makes 6. An end of 0
// means no limit and copies all 10, and an end of 10, one past the last frame, is cut to the 10
// that exist.
TEST_F(MovesFile, EndFrameLimitsTheFramesAMovePlays) {
  library.LoadAllFrames();
  struct Case {
    const char* move;
    int endFrame;
    int copied;  // key frames CloneFrames copies from frame 0
  };
  for (const Case& c : {Case{"Ten", 0, 10}, Case{"TenEnd10", 10, 10}, Case{"TenEnd5", 5, 6}}) {
    SCOPED_TRACE(c.move);
    const AnimationInfo& info = Move(c.move);
    EXPECT_EQ(info.EndFrame(), c.endFrame);
    KeyFrames frames;
    info.CloneFrames(0, info.EndFrame(), frames, 0);
    EXPECT_EQ(frames.Size(), c.copied);
    // NumberedFrames stores the frame's index in X of the first node, so the last copied frame
    // shows where copying stopped: 9 for ten frames, 5 for six.
    EXPECT_EQ((*frames.GetFrame(c.copied - 1))[0].X, c.copied - 1);
  }
}

// A move is playable when it has frames, the first frame lies within them and the body has the
// pivot node. A negative first frame stands for the move's own. The upper limit follows the end
// frame: TenEnd5 accepts 5 and refuses 6, though its file has 10 frames.
TEST_F(MovesFile, MovesThatCannotBePlayedAreReportedOnce) {
  library.LoadAllFrames();
  const auto human = [](std::string_view node) { return node == "COM"; };
  const auto headless = [](std::string_view) { return false; };
  struct Case {
    const char* move;
    int firstFrame;
    bool withBody;
    const char* reason;  // empty: playable
  };
  const Case cases[] = {
      {"Ten", -1, true, ""},
      {"Ten", 9, true, ""},
      {"Run", -1, true, ""},
      {"TenEnd5", 5, true, ""},
      {"Bare", 0, true, "no frames"},
      {"Ten", 10, true, "first frame 10 is outside frames 0 to 9"},
      {"TenEnd5", 6, true, "first frame 6 is outside frames 0 to 5"},
      {"TenEnd10", -2, true, ""},  // below 0: the move's own first frame
      {"Arrest", 0, false, "no pivot node \"COM\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.move) + " " + std::to_string(c.firstFrame));
    const AnimationInfo& info = Move(c.move);
    // The two lambdas have different types, so each is wrapped in HasNode to give the conditional
    // one common type.
    const AnimationInfo::HasNode& body = c.withBody ? AnimationInfo::HasNode(human) : AnimationInfo::HasNode(headless);
    // For playable rows the reason is empty, and find("") succeeds on whatever text it gets, so
    // those rows are really decided by IsPlayable below.
    EXPECT_NE(info.UnplayableReason(c.firstFrame, body).find(c.reason), std::string::npos);
    LogCapture log;
    const bool playable = std::string_view(c.reason).empty();
    EXPECT_EQ(info.IsPlayable(c.firstFrame, body), playable);
    // Asked a second time on purpose: the answer must stay the same, and the error count below
    // must still be 1. Play code may ask repeatedly without flooding the log.
    EXPECT_EQ(info.IsPlayable(c.firstFrame, body), playable);
    EXPECT_EQ(log.Errors(), playable ? 0 : 1);
    if (!playable) {
      EXPECT_TRUE(log.Contains("Move \"" + std::string(c.move) + "\""));
    }
  }
}

// Stands in for the sound device and records the calls in order. The name arrives as a view, so it
// is stored as a string that outlives the call.
class RecordingSounds : public SoundHook {
 public:
  void PlaySoundsOnce(std::string_view name, float volume) override { played.emplace_back(name, volume); }
  std::vector<std::pair<std::string, float>> played;
};

// The generator is passed in, so the picks depend on its seed alone. With the fixed seed 7 the 60
// draws are the same in each run, and the check that all three names are heard cannot fail by
// chance.
TEST(AnimationSoundTest, PlaysOneOfItsNamesDrawnFromTheGivenGenerator) {
  const AnimationSound sound("a|b|c", 4);
  RecordingSounds sounds;
  Random random(7);
  std::set<std::string> heard;
  for (int i = 0; i < 60; ++i) sound.Play(0.25f, random, sounds);
  for (const auto& [name, volume] : sounds.played) {
    heard.insert(name);
    EXPECT_EQ(volume, 0.25f);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"a", "b", "c"}));

  // The same seed gives the same picks.
  RecordingSounds again;
  Random same(7);
  for (int i = 0; i < 60; ++i) sound.Play(0.25f, same, again);
  // Compares the full sequence of names and volumes, not just the set of names.
  EXPECT_EQ(again.played, sounds.played);
}

// MinZoom is set to 9 before reading to show that a missing attribute writes its default, 0.1, and
// does not leave the previous value in place.
TEST(MovesFileConfig, MissingAttributesTakeTheDefaults) {
  TempContentRoot root;
  root.WriteMoves(MovesXml("<Walk PivotNode=\"COM\" MidFrames=\"0\"/><Crawl PivotNode=\"COM\" MidFrames=\"-3\"/>"));
  AnimationLibrary library;
  library.Camera.MinZoom = 9;
  ASSERT_TRUE(library.Loader().Init());
  EXPECT_FLOAT_EQ(library.Camera.MinZoom, 0.1f);
  EXPECT_FLOAT_EQ(library.Camera.MaxZoom, 1.3f);
  EXPECT_FLOAT_EQ(library.Camera.CurrentZoom, 0.5f);
  EXPECT_FLOAT_EQ(library.Catching.DistanceFactor, 250);
  EXPECT_FLOAT_EQ(library.Catching.Timeout, 0.3f);
  EXPECT_FLOAT_EQ(library.Catching.HeightFactor, 1);
  // MidFrames below 1 behave as 1.
  EXPECT_EQ(library.Moves().Find("Walk")->MidFrames, 1);
  EXPECT_EQ(library.Moves().Find("Crawl")->MidFrames, 1);
}

// The tables are reached through static functions but belong to the living library. When it is
// destroyed they must read as empty, and the next library must not see its moves.
TEST(AnimationLibraryLife, EachLibraryStartsEmptyAndTakesItsTablesWithIt) {
  TempContentRoot root;
  root.WriteMoves(MovesXml("<Walk PivotNode=\"COM\"><Interval><OnEnd><Reactions><Walk Priority=\"1\"/>"
                           "</Reactions></OnEnd></Interval></Walk>"));
  {
    AnimationLibrary first;
    ASSERT_TRUE(first.Loader().Init());
    EXPECT_EQ(AnimationLoader::Current(), &first.Loader());
    EXPECT_EQ(AnimationReaction::Reactions().size(), 1u);
    ASSERT_TRUE(first.Loader().ReloadAnimations());
    // A reload replaces the tables: appending would give two reactions here.
    EXPECT_EQ(AnimationReaction::Reactions().size(), 1u);
    EXPECT_EQ(Animations::Animation().Count(), 1);
  }
  // With no library alive, Current() is null, yet the static tables can still be asked and answer
  // as empty.
  EXPECT_EQ(AnimationLibrary::Current(), nullptr);
  EXPECT_EQ(Animations::Animation().Count(), 0);
  EXPECT_TRUE(AnimationReaction::Reactions().empty());

  root.WriteMoves(MovesXml("<Crawl PivotNode=\"COM\"/>"));
  AnimationLibrary second;
  ASSERT_TRUE(second.Loader().Init());
  // Walk was read by the first library alone, so finding it here would mean its table had
  // survived.
  EXPECT_EQ(Animations::Animation().Find("Walk"), nullptr);
  EXPECT_NE(Animations::Animation().Find("Crawl"), nullptr);
  EXPECT_TRUE(AnimationReaction::Reactions().empty());
}

}  // namespace
}  // namespace freerun
