// The reaction filter: each case is written for a figure facing right and replayed, mirrored, for a figure
// facing left (platforms and positions mirrored about x = 0, trapezoid slopes exchanged); both must agree.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "character/animation/animation_library.h"
#include "character/animation/animation_reaction.h"
#include "foundation/util/name_hash.h"
#include "character/animation/reaction_filter.h"
#include "foundation/util/random.h"
#include "level/runtime/platform_runner.h"
#include "level/runtime/trapezoid_runner.h"

namespace freerun {
namespace {

// Reactions parsed from short xml strings are put to the real ReactionFilter with hand-built
// queries, without a figure or a player. The table cases offer a single reaction, so the answer is
// that reaction or null and shows whether its conditions hold. The choice tests offer several
// under an empty query, which leaves mainly priority and the random draw to decide. Quads and
// positions pass through MakeQuad and the make lambda, which mirror them when the sign is -1. The
// library that read a reaction stays in scope while the reaction is used.
AnimationReaction* ReadReaction(AnimationLibrary& library, const std::string& xml) {
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
  // The document ends with this function while callers go on using the reaction, so a reaction
  // must not point into its xml node.
  return AnimationReaction::Read(doc.first_child(), library);
}

// A quad written for a figure facing right: a platform, or a trapezoid whose right side is `rightHeight`.
struct QuadSpec {
  // x and y give the top left corner, with y growing downwards; height is the left side, and for a
  // platform the right side too.
  float x, y, width, height;
  // Read for trapezoids only. Mirroring exchanges 1 and 2 and keeps other values.
  int slope = 0;
  std::optional<float> rightHeight;
};

// Mirroring about x = 0 turns the old right edge into the new left one: x 100 with width 200 gives
// -100 - 200 = -300, so the quad then spans -300 to -100.
std::unique_ptr<QuadRunner> MakeQuad(const QuadSpec& s, int sign) {
  std::unique_ptr<QuadRunner> quad;
  if (!s.rightHeight) {
    const float x = sign == 1 ? s.x : -s.x - s.width;
    quad = std::make_unique<PlatformRunner>("p", x, s.y, s.width, s.height, false);
  } else if (sign == 1) {
    quad = std::make_unique<TrapezoidRunner>("t", s.slope, s.x, s.y, s.width, s.height, *s.rightHeight, false);
  } else {
    // The mirror image: the tall side on the right, the slope kind exchanged.
    const int slope = s.slope == 1 ? 2 : s.slope == 2 ? 1 : s.slope;
    // The base has to stay where it was, so the top left corner moves down to the shorter side:
    // for kRamp y becomes 0 + 50 - 20 = 30, and 30 + 20 is again 50. The heights then swap, 20 on
    // the left and 50 on the right.
    const float h1 = *s.rightHeight;
    quad = std::make_unique<TrapezoidRunner>("t", slope, -s.x - s.width, s.y + s.height - h1, s.width, h1, s.height,
                                             false);
  }
  quad->SetProperties();
  return quad;
}

// Both members are written for the right facing and mirrored together, which preserves the
// distance between them.
struct Contact {
  QuadSpec quad;
  Vector3d position;
};

// h, v and c become the query's DeltaH, DeltaV and DeltaC, and an empty one becomes a null
// pointer. velocity and areas are passed unchanged for both facings. kept tells whether the filter
// must return the reaction.
struct FilterCase {
  const char* name;
  const char* reaction;
  std::optional<Contact> h;
  std::optional<Contact> v;
  std::optional<Contact> c;
  Vector3d velocity;
  std::vector<ReactionArea> areas;
  bool mayDoTricks = false;
  bool kept;
};

// Spans x 100 to 300 and y 0 to 50, so the position (130, 0) lies on the top edge, 30 past the
// left corner.
const QuadSpec kGround{100, 0, 200, 50, 0, std::nullopt};
// The same left side and base, but the right side is 20 high, so its top is at y = 30.
const QuadSpec kRamp{100, 0, 200, 50, 1, 20.0f};

// A delta is the position minus the corner, measured along the facing. For the right facing,
// corner 0 is the top left, 1 is on the right, and 2 and 3 are at the base: x 130 is 30 from
// corner 0 at 100 and -170 from corner 1 at 300, while y 10 is -40 from the base at 50. A Min or
// Max that is left out sets no bound.
std::vector<FilterCase> Cases() {
  // Areas match by name hash, and one match in the list is enough. A Trick area also needs its
  // third field and mayDoTricks to be true; a Catch area needs its fourth field and ignores
  // mayDoTricks.
  const int ledge = NameHash("ledge");
  const int other = NameHash("other");
  using Kind = ReactionArea::Kind;
  // A missing platform fails InsideH 1 and the deltas, but passes InsideH 0 and the slope
  // condition. Height is taken on the side next to the figure: from x 95 the ramp counts as 50,
  // which passes Min 40 and breaks Max 30, though the far side of 20 would fit.
  return {
      {"InsideHOnPlatform", R"(<R InsideH="1"/>)", Contact{kGround, {130, 0}}, {}, {}, {}, {}, false, true},
      {"InsideHOffPlatform", R"(<R InsideH="1"/>)", {}, {}, {}, {}, {}, false, false},
      {"InsideHZeroOnPlatform", R"(<R InsideH="0"/>)", Contact{kGround, {130, 0}}, {}, {}, {}, {}, false, false},
      {"InsideHZeroOffPlatform", R"(<R InsideH="0"/>)", {}, {}, {}, {}, {}, false, true},
      {"InsideOtherValueNeverPasses", R"(<R InsideH="2"/>)", Contact{kGround, {130, 0}}, {}, {}, {}, {}, false,
       false},
      {"InsideVWithoutVerticalPlatform", R"(<R InsideV="1"/>)", Contact{kGround, {130, 0}}, {}, {}, {}, {}, false,
       false},
      {"NoInsideVWithoutVerticalPlatform", R"(<R Priority="0"/>)", {}, {}, {}, {}, {}, false, true},

      {"SlopeMatches", R"(<R SlopeH="1"/>)", Contact{kRamp, {130, 0}}, {}, {}, {}, {}, false, true},
      {"SlopeOtherKind", R"(<R SlopeH="2"/>)", Contact{kRamp, {130, 0}}, {}, {}, {}, {}, false, false},
      {"SlopeOnFlatPlatform", R"(<R SlopeH="1"/>)", Contact{kGround, {130, 0}}, {}, {}, {}, {}, false, false},
      {"SlopeWithoutPlatformPasses", R"(<R SlopeH="1"/>)", {}, {}, {}, {}, {}, false, true},
      {"SlopeV", R"(<R SlopeV="0|1"/>)", {}, Contact{kRamp, {95, -10}}, {}, {}, {}, false, true},

      {"DeltaXInside", R"(<R Priority="0"><DeltaX Type="H" Corner="0" Min="0" Max="50"/></R>)", Contact{kGround, {130, 0}}, {},
       {}, {}, {}, false, true},
      {"DeltaXTooFar", R"(<R Priority="0"><DeltaX Type="H" Corner="0" Min="0" Max="50"/></R>)", Contact{kGround, {160, 0}}, {},
       {}, {}, {}, false, false},
      {"DeltaXBehindCorner", R"(<R Priority="0"><DeltaX Type="H" Corner="0" Min="0" Max="50"/></R>)", Contact{kGround, {90, 0}},
       {}, {}, {}, {}, false, false},
      {"DeltaXFromRightCorner", R"(<R Priority="0"><DeltaX Type="H" Corner="1" Max="-150"/></R>)", Contact{kGround, {130, 0}},
       {}, {}, {}, {}, false, true},
      {"DeltaYFromBottomCorner", R"(<R Priority="0"><DeltaY Type="V" Corner="3" Min="-45" Max="-35"/></R>)", {},
       Contact{kGround, {95, 10}}, {}, {}, {}, false, true},
      {"DeltaYFromBottomRightCorner", R"(<R Priority="0"><DeltaY Type="V" Corner="2" Min="-45" Max="-35"/></R>)", {},
       Contact{kRamp, {305, 10}}, {}, {}, {}, false, true},
      {"DeltaWithoutItsDetector", R"(<R Priority="0"><DeltaX Type="H" Corner="0" Min="0"/></R>)", {}, Contact{kGround, {95, 0}},
       {}, {}, {}, false, false},
      {"HeightOfTheNearSide", R"(<R Priority="0"><Height Type="V" Min="40"/></R>)", {}, Contact{kRamp, {95, -10}}, {}, {}, {},
       false, true},
      {"HeightOfTheFarSideIsNotMeasured", R"(<R Priority="0"><Height Type="V" Max="30"/></R>)", {}, Contact{kRamp, {95, -10}},
       {}, {}, {}, false, false},
      {"Width", R"(<R Priority="0"><Width Type="H" Min="150" Max="250"/></R>)", Contact{kGround, {130, 0}}, {}, {}, {}, {},
       false, true},
      {"VelocityForward", R"(<R Priority="0"><VelosityX Type="H" Min="3"/></R>)", Contact{kGround, {130, 0}}, {}, {}, {5, 0},
       {}, false, true},
      {"VelocityTooSlow", R"(<R Priority="0"><VelosityX Type="H" Min="3"/></R>)", Contact{kGround, {130, 0}}, {}, {}, {2, 0},
       {}, false, false},
      {"VelocityY", R"(<R Priority="0"><VelosityY Type="H" Max="16"/></R>)", Contact{kGround, {130, 0}}, {}, {}, {5, 17}, {},
       false, false},
      {"UnknownDeltaTypeIsNeverChecked", R"(<R Priority="0"><Width Type="Q" Min="1000"/></R>)", {}, {}, {}, {}, {}, false,
       true},
      {"CollisionDeltaWithoutCollision", R"(<R Priority="0"><DeltaY Type="C" Corner="0" Max="5"/></R>)",
       Contact{kGround, {130, 0}}, {}, {}, {}, {}, false, false},
      {"CollisionDeltaAtTheCorner", R"(<R Priority="0"><DeltaY Type="C" Corner="0" Min="-5" Max="5"/></R>)", {}, {},
       Contact{kGround, {101, 2}}, {}, {}, false, true},

      {"AreaOutside", R"(<R TriggerName="ledge"/>)", {}, {}, {}, {}, {}, false, false},
      {"AreaPlain", R"(<R TriggerName="ledge"/>)", {}, {}, {}, {}, {{ledge, Kind::Plain}}, false, true},
      {"AreaOtherName", R"(<R TriggerName="ledge"/>)", {}, {}, {}, {}, {{other, Kind::Plain}}, false, false},
      {"AreaAmongOthers", R"(<R TriggerName="ledge"/>)", {}, {}, {}, {}, {{other, Kind::Plain}, {ledge, Kind::Plain}},
       false, true},
      {"TrickNotBought", R"(<R TriggerName="ledge"/>)", {}, {}, {}, {}, {{ledge, Kind::Trick, false}}, true, false},
      {"TrickNotAllowed", R"(<R TriggerName="ledge"/>)", {}, {}, {}, {}, {{ledge, Kind::Trick, true}}, false, false},
      {"TrickBoughtAndAllowed", R"(<R TriggerName="ledge"/>)", {}, {}, {}, {}, {{ledge, Kind::Trick, true}}, true,
       true},
      {"CatchNotArmed", R"(<R TriggerName="ledge"/>)", {}, {}, {}, {}, {{ledge, Kind::Catch, false, false}}, false,
       false},
      {"CatchArmed", R"(<R TriggerName="ledge"/>)", {}, {}, {}, {}, {{ledge, Kind::Catch, false, true}}, false, true},
      {"NoTriggerNameIgnoresAreas", R"(<R Priority="0"/>)", {}, {}, {}, {}, {{other, Kind::Catch}}, false, true},
  };
}

class ReactionFilterCases : public ::testing::TestWithParam<int> {};

TEST_P(ReactionFilterCases, KeepsTheSameReactionsForBothFacings) {
  const int sign = GetParam();
  AnimationLibrary library;
  Random random(3);
  ReactionFilter filter;
  for (const FilterCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    AnimationReaction* reaction = ReadReaction(library, c.reaction);
    // Owns the quads for the whole case, because the delta data holds raw pointers to them.
    // Growing the vector moves the unique_ptrs and not the quads, so earlier pointers stay valid.
    std::vector<std::unique_ptr<QuadRunner>> quads;
    // One slot per contact kind; a fixed array keeps the addresses returned by make valid.
    AnimationDeltaData data[3];
    auto make = [&](const std::optional<Contact>& contact, int i) -> const AnimationDeltaData* {
      if (!contact) return nullptr;
      quads.push_back(MakeQuad(contact->quad, sign));
      // For the left facing x 130 becomes -130, while y stays. The sign goes along so that
      // distances can be measured in the facing direction.
      data[i] = {quads.back().get(), Vector3d(contact->position.X * sign, contact->position.Y), sign};
      return &data[i];
    };
    ReactionQuery query;
    query.DeltaH = make(c.h, 0);
    query.DeltaV = make(c.v, 1);
    query.DeltaC = make(c.c, 2);
    query.Sign = sign;
    // Not multiplied by the sign: a speed of 5 against Min 3 has to pass in both facings.
    query.Velocity = c.velocity;
    query.Areas = c.areas;
    query.FigureMayDoTricks = c.mayDoTricks;
    AnimationReaction* const list[] = {reaction};
    // A single survivor is returned without a draw, so the seed has no influence on this result.
    EXPECT_EQ(filter.GetReaction(list, query, random) == reaction, c.kept);
  }
}

INSTANTIATE_TEST_SUITE_P(Facing, ReactionFilterCases, ::testing::Values(1, -1),
                         [](const auto& info) { return info.param == 1 ? "Right" : "Left"; });

// For sign -1 sides 1 and 3 change places: a reaction listing 1 takes 1 but not 3 when facing
// right, and 3 but not 1 when facing left. Side -1 is accepted although it is not listed, and a
// reaction without Sides accepts the sides tried here.
TEST(ReactionFilterSides, ListedSidesAreMirroredForTheLeftFacing) {
  AnimationLibrary library;
  const AnimationReaction& right = *ReadReaction(library, R"(<R Sides="1"/>)");
  const AnimationReaction& any = *ReadReaction(library, R"(<R Priority="1"/>)");
  struct Case {
    const AnimationReaction* reaction;
    int side, sign;
    bool accepted;
  } cases[] = {
      {&right, 1, 1, true}, {&right, 3, 1, false}, {&right, 3, -1, true}, {&right, 1, -1, false},
      {&right, -1, 1, true}, {&right, 0, -1, false}, {&any, 2, 1, true},   {&any, 3, -1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSide(*c.reaction, c.side, c.sign), c.accepted) << "side " << c.side << " sign " << c.sign;
  }
}

// The generator belongs to each test and is passed by reference, so consecutive picks continue one
// random sequence.
class ReactionFilterChoice : public ::testing::Test {
 protected:
  std::vector<AnimationReaction*> Read(const std::vector<std::string>& xml) {
    std::vector<AnimationReaction*> out;
    for (const std::string& x : xml) out.push_back(ReadReaction(library_, x));
    return out;
  }
  AnimationReaction* Pick(const std::vector<AnimationReaction*>& list, Random& random) {
    // The empty query has no platforms, areas or trick permission, so a reaction without
    // conditions passes and one with InsideH 1 fails.
    return filter_.GetReaction(list, ReactionQuery{}, random);
  }
  // How often each reaction of `list` is picked in `draws` picks.
  std::vector<int> Counts(const std::vector<AnimationReaction*>& list, Random& random, int draws) {
    std::vector<int> counts(list.size(), 0);
    for (int i = 0; i < draws; ++i) {
      AnimationReaction* r = Pick(list, random);
      // Adds 1 for the picked reaction and 0 for the others. A null pick adds nothing, so the
      // counts can sum to less than draws.
      for (std::size_t k = 0; k < list.size(); ++k) counts[k] += r == list[k];
    }
    return counts;
  }

  AnimationLibrary library_;
  ReactionFilter filter_;
};

TEST_F(ReactionFilterChoice, OnlyTheHighestPriorityRemains) {
  const auto list = Read({R"(<A Priority="0"/>)", R"(<B Priority="2"/>)", R"(<C Priority="0"/>)"});
  Random random(1);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Pick(list, random), list[1]);
}

// A survivor must equal the highest priority, and the search for it begins at 0. Neither -1 nor -3
// raises that value or equals it, so the result is null and not the larger of the two.
TEST_F(ReactionFilterChoice, NegativePrioritiesLeaveNothingBecauseTheMaximumStartsAtZero) {
  const auto list = Read({R"(<A Priority="-1"/>)", R"(<B Priority="-3"/>)"});
  Random random(1);
  EXPECT_EQ(Pick(list, random), nullptr);
}

TEST_F(ReactionFilterChoice, ASingleSurvivorIsTakenWithoutDrawing) {
  const auto list = Read({R"(<A Priority="1"/>)", R"(<B Priority="0"/>)"});
  Random random(5);
  // A copy of the generator's state: if it still compares equal after the pick, no number was
  // drawn. An extra draw would shift later results of a shared generator.
  const Random before = random;
  EXPECT_EQ(Pick(list, random), list[0]);
  EXPECT_TRUE(random == before);
}

// The drawn index stays below the number of survivors minus one. With two survivors that leaves
// index 0, whatever the seed.
TEST_F(ReactionFilterChoice, TwoEqualSurvivorsAlwaysGiveTheFirst) {
  const auto list = Read({R"(<A Priority="1"/>)", R"(<B Priority="1"/>)"});
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    Random random(seed);
    EXPECT_EQ(Pick(list, random), list[0]);
  }
}

TEST_F(ReactionFilterChoice, ThreeEqualSurvivorsGiveTheFirstOrTheSecondAboutEvenly) {
  const auto list = Read({R"(<A Priority="1"/>)", R"(<B Priority="1"/>)", R"(<C Priority="1"/>)"});
  Random random(11);
  // With three survivors the index is 0 or 1, so each expects about 1000 of the 2000 picks. The
  // bound of 850 leaves room for chance, and the fixed seed makes the counts repeatable.
  const std::vector<int> counts = Counts(list, random, 2000);
  EXPECT_EQ(counts[2], 0);
  EXPECT_GT(counts[0], 850);
  EXPECT_GT(counts[1], 850);
}

TEST_F(ReactionFilterChoice, SurvivorsKeepTheirOrderSoTheLastSurvivorIsNeverTaken) {
  // The first reaction falls to the inside filter; of the three survivors only the last is never drawn.
  const auto list = Read({R"(<A Priority="1" InsideH="1"/>)", R"(<B Priority="1"/>)", R"(<C Priority="1"/>)",
                          R"(<D Priority="1"/>)"});
  Random random(21);
  // The index counts survivors and not list entries: B, C and D hold 0, 1 and 2, and 0 or 1 is
  // drawn.
  const std::vector<int> counts = Counts(list, random, 400);
  EXPECT_EQ(counts[0], 0);
  EXPECT_GT(counts[1], 0);
  EXPECT_GT(counts[2], 0);
  EXPECT_EQ(counts[3], 0);
}

TEST_F(ReactionFilterChoice, TheSameSeedPicksTheSameReactions) {
  const auto list = Read({R"(<A Priority="1"/>)", R"(<B Priority="1"/>)", R"(<C Priority="1"/>)"});
  Random first(99);
  Random second(99);
  // Both sequences alternate on one filter, so a pick must not depend on state kept from the pick
  // before.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Pick(list, first), Pick(list, second));
}

}  // namespace
}  // namespace freerun
