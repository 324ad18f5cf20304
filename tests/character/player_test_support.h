#pragma once
// A figure and a level for the animation player tests: a fake owner that sorts through the real reaction
// filter and holds keys in a real ControllerKeys, a fake level, and the fixture body and moves of
// tests/data/player with frame files written per test.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "animation_test_support.h"
#include "character/animation/animation_info.h"
#include "character/animation/animation_library.h"
#include "character/animation/animations.h"
#include "character/animation/controller_animations.h"
#include "character/animation/player_owner.h"
#include "character/animation/reaction_filter.h"
#include "character/animation/sound_hook.h"
#include "character/input/controller_keys.h"
#include "character/model/model_object.h"
#include "character/model/model_step_context.h"
#include "foundation/util/random.h"

namespace freerun::testing_support {

// Node ids of tests/data/player/Models/body.xml.
enum BodyNode { kPivot = 0, kHeel1, kHeel2, kToe1, kToe2, kCom, kCamera, kDetectorH, kDetectorV, kBodyNodes };

// The rest pose in the file's y-up coordinates.
inline const std::vector<Point3>& RestPose() {
  static const std::vector<Point3> pose = {{0, 50, 0}, {6, 0, 0},   {-6, 0, 0},  {16, 0, 0}, {4, 0, 0},
                                           {0, 60, 0}, {0, 90, 0}, {16, 0, 0}, {10, 60, 0}};
  return pose;
}

// `count` key frames of the rest pose, frame k moved forward by k * stride.
inline std::vector<FrameSpec> StrideFrames(int count, float stride) {
  std::vector<FrameSpec> frames;
  for (int k = 0; k < count; ++k) {
    FrameSpec frame = RestPose();
    for (Point3& p : frame) p[0] += static_cast<float>(k) * stride;
    frames.push_back(frame);
  }
  return frames;
}

inline void ExpectNear(const Vector3d& actual, const Vector3d& expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.X, expected.X, tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, tolerance);
  EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

struct RecordedSound {
  std::string name;
  float volume;
};

class FakeLevel : public ModelStepContext, public SoundHook {
 public:
  float SlowModeFrames() const override { return slowModeFrames; }
  Random& GetRandom() override { return random; }
  SoundHook& Sounds() override { return *this; }
  float CameraZoom() const override { return zoom; }
  Vector3d CameraPosition() const override { return camera ? camera() : Vector3d::Zero(); }
  void PlaySoundsOnce(std::string_view name, float volume) override { sounds.push_back({std::string(name), volume}); }

  float slowModeFrames = 1;
  Random random{7};
  float zoom = 0.5f;
  std::function<Vector3d()> camera;
  std::vector<RecordedSound> sounds;
};

// A figure: owns the body, its key holder and its player; sorts with the real filter.
class FakeFigure : public PlayerOwner, public KeyContext {
 public:
  FakeFigure(std::unique_ptr<ModelObject> body, FakeLevel& level)
      : body_(std::move(body)), level_(level), keys_(*this), player_(*this, *body_, level) {}

  ModelObject& Body() { return *body_; }
  ControllerAnimations& Player() { return player_; }
  ControllerKeys& HeldKeys() { return keys_; }
  ModelNode& Node(int id) { return *body_->NodesAll()[static_cast<std::size_t>(id)]; }
  const Vector3d& At(int id) { return *Node(id).Start; }

  // Starts a move of the current library by name, as the figure's PlayAnimation does.
  bool Start(const std::string& name, bool reverse = false, int firstFrame = -1) {
    return player_.Play(Animations::Animation().Find(name), reverse, firstFrame);
  }
  void Press(Key key) { keys_.SetKeyVariable(KeyVariables(key)); }
  // One figure step as far as the player is concerned: keys age, then the player steps while it plays.
  void Step() {
    if (!player_.IsPlay()) return;
    keys_.Render();
    player_.Render();
  }
  // Steps until the player stops or `limit` steps pass; the number of steps taken.
  int StepUntilStopped(int limit) {
    int steps = 0;
    while (player_.IsPlay() && steps < limit) {
      Step();
      ++steps;
    }
    return steps;
  }
  void SetVelocity(const Vector3d& v) {
    for (ModelNode* node : body_->NodesAll()) node->PositionEnd(*node->Start - v);
  }

  // --- PlayerOwner --------------------------------------------------------------------------------
  bool IsHuman() const override { return human; }
  bool IsBot() const override { return bot; }
  ControllerKeys* Keys() override { return human ? &keys_ : nullptr; }
  const AnimationReaction* DelayReaction() const override { return delayReaction; }
  void SetDelayReaction(const AnimationReaction* r) override { delayReaction = r; }
  AnimationReaction* SortAnimation(std::span<AnimationReaction* const> reactions, const AnimationDeltaData* delta,
                                   const QuadRunner* platform) override {
    AnimationDeltaData h;
    AnimationDeltaData v;
    ReactionQuery query = ReactionFilter::FigureQuery(*body_, player_.Sign(), velocityQuadCurrent, platform, h, v);
    query.DeltaC = delta;
    query.Areas = areas;
    query.FigureMayDoTricks = mayDoTricks;
    return filter_.GetReaction(reactions, query, level_.random);
  }
  void PlayAnimation(const AnimationReaction& r) override {
    started.push_back(r.Name);
    player_.Play(Animations::Animation().Find(r.Name), r.Reverse, r.FirstFrame);
  }
  void StartPhysics() override {
    player_.Clear();
    limp = true;
  }
  void Death(float delaySeconds) override { deaths.push_back(delaySeconds); }
  void TrickGetByModel() override { ++tricks; }
  void Arrest() override { ++arrests; }
  Vector3d VelocityQuadCurrent() const override { return velocityQuadCurrent; }
  void SetVelocityQuads(const Vector3d& value) override {
    velocityQuadCurrent = value;
    carried.push_back(value);
  }

  // --- KeyContext ---------------------------------------------------------------------------------
  bool TutorialRefuses(const KeyVariables&) override { return false; }
  bool TrickNotBought() const override { return false; }
  void ShowTrickNotBought() override {}
  void ReportKeyToTriggers(const std::string&) override {}

  bool human = true;
  bool bot = false;
  bool mayDoTricks = false;
  std::vector<ReactionArea> areas;
  const AnimationReaction* delayReaction = nullptr;
  Vector3d velocityQuadCurrent;
  std::vector<std::string> started;
  std::vector<float> deaths;
  std::vector<Vector3d> carried;
  int tricks = 0;
  int arrests = 0;
  bool limp = false;

 private:
  std::unique_ptr<ModelObject> body_;
  FakeLevel& level_;
  ControllerKeys keys_;
  ReactionFilter filter_;
  ControllerAnimations player_;
};

inline std::string ReadFixture(const std::string& relative) {
  std::ifstream in(std::string(FREERUN_TEST_DATA_DIR) + "/player/" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A content root with the fixture body and moves and their frame files, the moves read and their frames
// loaded, and one figure at rest in the rest pose.
class PlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.WriteText("Models/body.xml", ReadFixture("Models/body.xml"));
    root_.WriteMoves(ReadFixture("Animations/moves.xml"));
    root_.WriteFrames("ten.bytes", StrideFrames(10, 10));
    root_.WriteFrames("five.bytes", StrideFrames(5, 10));
    root_.WriteFrames("empty.bytes", {});
    ASSERT_TRUE(library_.Loader().Init());
    library_.LoadAllFrames();
    figure_ = NewFigure();
    ASSERT_NE(figure_, nullptr);
  }

  // Another figure of the fixture body at rest, in the same level.
  std::unique_ptr<FakeFigure> NewFigure() {
    auto body = ModelObject::Load({"body"});
    return body ? std::make_unique<FakeFigure>(std::move(body), level_) : nullptr;
  }

  FakeFigure& figure() { return *figure_; }
  ControllerAnimations& player() { return figure_->Player(); }
  FakeLevel& level() { return level_; }

 private:
  TempContentRoot root_;
  AnimationLibrary library_;
  FakeLevel level_;
  std::unique_ptr<FakeFigure> figure_;
};

}  // namespace freerun::testing_support
