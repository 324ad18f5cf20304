// The order of a step's checks: a reaction started by one check changes what the later checks of the same
// step look at.

#include <gtest/gtest.h>

#include "player_test_support.h"

namespace freerun::testing_support {
namespace {

// The fixture body with moves of its own, all of "ten.bytes" (ten key frames, 10 units apart).
class PlayerOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.WriteText("Models/body.xml", ReadFixture("Models/body.xml"));
    root_.WriteMoves(MovesXml(R"(
      <KeyOnFrame FileName="ten.bytes" PivotNode="NPivot">
        <Interval Start="6" End="8">
          <Keys Key="Up"><Reactions><Plain Priority="0"/></Reactions></Keys>
          <OnFrame Frame="6"><Sound Name="six" Type="0"/></OnFrame>
        </Interval>
      </KeyOnFrame>
      <FrameToFollow FileName="ten.bytes" PivotNode="NPivot">
        <Interval Start="2" End="2">
          <OnFrame Frame="2"><Reactions><Follow Priority="0"/></Reactions></OnFrame>
        </Interval>
      </FrameToFollow>
      <Follow FileName="ten.bytes" PivotNode="NPivot">
        <Interval Start="0" End="0">
          <OnEnd><Reactions><Plain Priority="0"/></Reactions></OnEnd>
        </Interval>
      </Follow>
      <Plain FileName="ten.bytes" PivotNode="NPivot"/>)"));
    root_.WriteFrames("ten.bytes", StrideFrames(10, 10));
    ASSERT_TRUE(library_.Loader().Init());
    library_.LoadAllFrames();
    auto body = ModelObject::Load({"body"});
    ASSERT_NE(body, nullptr);
    figure_ = std::make_unique<FakeFigure>(std::move(body), level_);
  }

  FakeFigure& figure() { return *figure_; }

  TempContentRoot root_;
  AnimationLibrary library_;
  FakeLevel level_;
  std::unique_ptr<FakeFigure> figure_;
};

TEST_F(PlayerOrder, AKeyReactionSkipsTheFrameChecksOfItsStep) {
  for (const bool press : {false, true}) {
    SCOPED_TRACE(press ? "key pressed" : "no key");
    level_.sounds.clear();
    figure().started.clear();
    ASSERT_TRUE(figure().Start("KeyOnFrame"));
    // Frame 6 is reached after 24 steps; step 25 checks it.
    for (int step = 0; step < 24; ++step) figure().Step();
    if (press) figure().Press(Key::Up);
    figure().Step();
    EXPECT_EQ(figure().Player().Name(), press ? "Plain" : "KeyOnFrame");
    EXPECT_EQ(level_.sounds.size(), press ? 0u : 1u);
  }
}

TEST_F(PlayerOrder, AnEndCheckAfterAFrameReactionLooksAtTheNewMoveAtItsStartFrame) {
  ASSERT_TRUE(figure().Start("FrameToFollow"));
  // Frame 2 is reached after 12 steps; step 13 starts Follow, whose interval ends at its start frame 0.
  for (int step = 0; step < 13; ++step) figure().Step();
  EXPECT_EQ(figure().started, (std::vector<std::string>{"Follow", "Plain"}));
  EXPECT_EQ(figure().Player().Name(), "Plain");
}

}  // namespace
}  // namespace freerun::testing_support
