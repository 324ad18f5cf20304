// A figure's collision pass beyond the detectors: how each kind of quad is dispatched in each state, the
// platform collision of the first crossing line, prop strikes, and areas entered and left by the centre of
// mass.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "character/animation/controller_animations.h"
#include "character/controllers/controller_areas.h"
#include "character/controllers/controller_collisions.h"
#include "character/controllers/controller_platforms.h"
#include "character/model/model_human.h"
#include "character/model/model_human_parts.h"
#include "character/model/model_line.h"
#include "character/model/model_object.h"
#include "character/model/model_primitive.h"
#include "character/model/node_names.h"
#include "collisions_test_support.h"
#include "model_human_test_support.h"

namespace freerun::model_testing {
namespace {

// Keeps the contacts the pass hands to the figure instead of acting on them.
class RecordingFigure : public ModelHuman {
 public:
  using ModelHuman::ModelHuman;
  void OnCollisionPlatform(const ModelEvent<Collision>& event) override { platformHits.push_back(event.Data); }
  void OnCollisionModel(const Collision& collision) override { modelHits.push_back(collision); }

  std::vector<Collision> platformHits;
  std::vector<Collision> modelHits;
};

struct StrikeCall {
  const ModelLine* edge;
  Vector3d point;
  Vector3d impulse;
};

class RecordingProp : public ModelPrimitive {
 public:
  explicit RecordingProp(ModelStepContext& context) : ModelPrimitive(nullptr, {"physics"}, {}, &context) {}
  void Strike(const ModelLine& edge, const Vector3d& point, const Vector3d& impulse) override {
    strikes.push_back({&edge, point, impulse});
    ModelPrimitive::Strike(edge, point, impulse);
  }
  std::vector<StrikeCall> strikes;
};

class RecordingTriggers : public TriggerContactsPart {
 public:
  explicit RecordingTriggers(std::vector<const QuadRunner*>& seen) : seen_(seen) {}
  void Check(QuadRunner& trigger) override { seen_.push_back(&trigger); }
  void CheckLine() override {}
  void CheckRenderEvents() override {}
  void ReportKey(const std::string&) override {}
  void Reset() override {}

 private:
  std::vector<const QuadRunner*>& seen_;
};

// What an area saw at each call: whether the figure already (or still) listed it as active.
struct AreaCall {
  std::string what;
  bool listed;
};

class RecordingArea : public AreaRunner {
 public:
  RecordingArea(float x, float y, float width, float height)
      : AreaRunner(x, y, width, height, "zone", {}) {
    InitRunner({0, 0});
  }
  void Activate(ModelHuman& model) override { calls.push_back({"on", Listed(model)}); }
  void Deactivate(ModelHuman& model) override { calls.push_back({"off", Listed(model)}); }

  std::vector<AreaCall> calls;

 private:
  bool Listed(const ModelHuman& model) const {
    return model.ControllerCollisions()->ControllerAreas()->IsActive(*this);
  }
};

// An area named "gate" that offers its reactions (as a catch area does while armed) only once opened, and
// counts how often it is asked what it offers.
class GateArea : public AreaRunner {
 public:
  explicit GateArea(int& asked) : AreaRunner(-200, -200, 400, 400, "gate", {}), asked_(asked) { InitRunner({0, 0}); }
  ReactionArea ReactionInfo(const ModelHuman& model) const override {
    ++asked_;
    ReactionArea area = AreaRunner::ReactionInfo(model);
    area.AreaKind = ReactionArea::Kind::Catch;
    area.CatchArmed = open_;
    return area;
  }
  void Open() {
    open_ = true;
    NoteOffers();
  }

 private:
  int& asked_;
  bool open_ = false;
};

std::unique_ptr<PlatformRunner> MakeTrigger(float x, float y, float width, float height) {
  auto trigger = MakePlatform(x, y, width, height, "trigger");
  trigger->TypeClass = RunnerType::Trigger;
  return trigger;
}

// The small body of the player tests (legs ELeg_1 NPivot-NHeel_1 and ELeg_2 NPivot-NHeel_2, in that order)
// beside the one-line props of the physics tables.
class CollisionsPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.WriteText("Models/physics.xml", ReadTestData("models/Models/physics.xml"));
    LoadProbeContent(root_, library_);
    if (HasFatalFailure()) return;
    figure_ = std::make_unique<RecordingFigure>(ProbeUser(library_), level_, &level_);
    ASSERT_NE(figure_->ModelObject(), nullptr);
    figure_->SetControllerTrigger(std::make_unique<RecordingTriggers>(triggersSeen_));
    collisions_ = figure_->ControllerCollisions();
    figure_->SetCollisionBox();
    Stand();
  }

  // Standing at the origin: pivot 50 above the heels, centre of mass 60 above.
  void Stand() {
    Place(NodeName::Pivot, {0, -50, 0});
    Place("NHeel_1", {6, 0, 0});
    Place("NHeel_2", {-6, 0, 0});
    Place("COM", {0, -60, 0});
  }

  // Puts a node at `p` without velocity.
  void Place(std::string_view node, const Vector3d& p) {
    ModelNode* n = figure_->GetNode(node);
    ASSERT_NE(n, nullptr) << node;
    n->Start->Set(p);
    n->End->Set(p);
  }
  void Play() {
    figure_->PlayAnimation("Probe", false, 0);
    ASSERT_TRUE(figure_->IsPlay());
    Stand();
  }
  const ModelLine* Leg(int k) const { return figure_->ModelObject()->GetEdge(k == 1 ? "ELeg_1" : "ELeg_2"); }

  // A prop whose only line near the figure runs from a to b; its other lines are moved far away.
  std::unique_ptr<RecordingProp> MakeProp(const Vector3d& a, const Vector3d& b) {
    auto prop = std::make_unique<RecordingProp>(level_);
    EXPECT_NE(prop->ModelObject(), nullptr);
    for (const ModelLine* line : prop->ModelObject()->EdgesAll()) {
      for (ModelNode* n : {line->Start, line->End}) n->Start->Set(5000, 5000, 0);
    }
    ModelLine* free = prop->ModelObject()->GetEdge("EFree");
    free->Start->Start->Set(a);
    free->End->Start->Set(b);
    prop->SetIsEnabled(true);
    return prop;
  }

  testing_support::TempContentRoot root_;
  AnimationLibrary library_;
  FakeRunningLevel level_;
  std::unique_ptr<RecordingFigure> figure_;
  ControllerCollisions* collisions_ = nullptr;
  std::vector<const QuadRunner*> triggersSeen_;
  Grid grid_;
};

// --- Order of the pass ------------------------------------------------------------------------------------

// Notes each other figure the pass offers, with what the pass had done by then.
class RecordingCatching : public CatchingPart {
 public:
  explicit RecordingCatching(std::function<void()> onRender) : onRender_(std::move(onRender)) {}
  void Render(ModelHuman&) override { onRender_(); }
  void Stop() override {}

 private:
  std::function<void()> onRender_;
};

// The quads the figure stands on come first, from the belong list walked newest first and each once (even
// when both detectors stand on it), then the grid's other quads, then the items, the props and the other
// figures.
TEST_F(CollisionsPassTest, StandingQuadsFirstNewestFirstThenTheGridThenItemsPropsAndFigures) {
  Play();
  // Three platforms that both legs cross.
  auto older = MakePlatform(-20, -30, 40, 10, "older");
  auto newer = MakePlatform(-20, -30, 40, 10, "newer");
  auto other = MakePlatform(-20, -30, 40, 10, "other");
  for (DetectorLine* detector :
       {figure_->ModelObject()->DetectorVerticalLine(), figure_->ModelObject()->DetectorHorizontalLine()}) {
    detector->Node->Start->Set(0, -25, 0);
    detector->Node->End->Set(0, -25, 0);
    detector->Update();
  }
  ControllerPlatforms& platforms = *collisions_->ControllerPlatforms();
  DetectorLine& vertical = *figure_->ModelObject()->DetectorVerticalLine();
  platforms.Render(*older, vertical);
  platforms.Render(*newer, vertical);
  platforms.Render(*newer, *figure_->ModelObject()->DetectorHorizontalLine());
  ASSERT_EQ(platforms.Belongs().size(), 3u);
  for (PlatformRunner* quad : {other.get(), older.get(), newer.get()}) grid_.Add(quad);
  figure_->platformHits.clear();

  std::vector<std::string> steps;
  auto prop = MakeProp({-50, -25, 0}, {50, -25, 0});
  ModelHuman otherFigure(ProbeUser(library_), level_, &level_);
  collisions_->SetControllerCatching(std::make_unique<RecordingCatching>([&] {
    steps.push_back("figure after " + std::to_string(prop->strikes.size()) + " strikes");
  }));
  std::vector<ModelPrimitive*> props{prop.get()};
  std::vector<ModelHuman*> figures{figure_.get(), &otherFigure};
  collisions_->Pass(grid_, props, figures, [&](ModelHuman&) {
    steps.push_back("items after " + std::to_string(figure_->platformHits.size()) + " quads, " +
                    std::to_string(prop->strikes.size()) + " strikes");
  });

  std::vector<const QuadRunner*> hits;
  for (const Collision& hit : figure_->platformHits) hits.push_back(hit.Platform);
  EXPECT_EQ(hits, (std::vector<const QuadRunner*>{newer.get(), older.get(), other.get()}));
  EXPECT_EQ(steps, (std::vector<std::string>{"items after 3 quads, 0 strikes", "figure after 2 strikes"}));
}

// --- Dispatch of the quad kinds ---------------------------------------------------------------------------

TEST_F(CollisionsPassTest, AreasAndTriggersAreHandledWhileLimpAndPlatformsAreOnlyPushed) {
  ASSERT_FALSE(figure_->IsPlay());
  RecordingArea area(-100, -100, 200, 200);
  auto trigger = MakeTrigger(-100, -100, 200, 200);
  auto floor = MakePlatform(-100, -20, 200, 100, "floor");
  collisions_->UpdateQuad(area);
  collisions_->UpdateQuad(*trigger);
  collisions_->UpdateQuad(*floor);
  ASSERT_EQ(area.calls.size(), 1u);
  EXPECT_EQ(area.calls[0].what, "on");
  EXPECT_EQ(triggersSeen_, std::vector<const QuadRunner*>{trigger.get()});
  // Both heels are inside the floor: pushed out onto its top edge, with no platform collision.
  EXPECT_NEAR(figure_->GetNode("NHeel_1")->Start->Y, -20, 1e-9);
  EXPECT_NEAR(figure_->GetNode("NHeel_2")->Start->Y, -20, 1e-9);
  EXPECT_TRUE(figure_->platformHits.empty());
  EXPECT_TRUE(collisions_->ControllerPlatforms()->Belongs().empty());
}

TEST_F(CollisionsPassTest, WhileAMovePlaysAreasAndTriggersNeverActAsPlatforms) {
  Play();
  // Zones around the centre of mass whose left edge the second leg cuts: still only sensed.
  RecordingArea area(-3, -100, 103, 180);
  auto trigger = MakeTrigger(-3, -100, 103, 180);
  collisions_->UpdateQuad(area);
  collisions_->UpdateQuad(*trigger);
  EXPECT_EQ(area.calls.size(), 1u);
  EXPECT_EQ(triggersSeen_.size(), 1u);
  EXPECT_TRUE(figure_->platformHits.empty());
  EXPECT_TRUE(collisions_->ControllerPlatforms()->Belongs().empty());
  EXPECT_EQ(*figure_->GetNode("NHeel_2")->Start, Vector3d(-6, 0, 0)) << "not pushed out";

  // The same outline as a platform raises the platform collision.
  auto block = MakePlatform(-3, -100, 103, 180, "block");
  collisions_->UpdateQuad(*block);
  ASSERT_EQ(figure_->platformHits.size(), 1u);
  EXPECT_EQ(figure_->platformHits[0].Edge, Leg(2));
}

TEST_F(CollisionsPassTest, AQuadClearOfTheFiguresRectangleIsNotOffered) {
  Play();
  RecordingArea area(5000, 5000, 100, 100);
  auto floor = MakePlatform(5000, 5000, 100, 100, "far");
  collisions_->UpdateQuad(area);
  collisions_->UpdateQuad(*floor);
  EXPECT_TRUE(area.calls.empty());
  EXPECT_TRUE(figure_->platformHits.empty());
}

// The pass meets the quads the grid holds in the level's own order: a quad that is moving first, then
// the resting ones in the order they were entered, whatever order they were made in.
TEST_F(CollisionsPassTest, ThePassMeetsMovingQuadsFirstThenTheRestInTheOrderEntered) {
  auto entered2nd = MakeTrigger(-100, -100, 200, 200);
  auto entered1st = MakeTrigger(-100, -100, 200, 200);
  auto mover = MakeTrigger(-100, -100, 200, 200);
  grid_.Add({entered1st.get(), mover.get(), entered2nd.get()});
  mover->TransformationStart();
  collisions_->Pass(grid_, {}, {});
  EXPECT_EQ(triggersSeen_, (std::vector<const QuadRunner*>{mover.get(), entered1st.get(), entered2nd.get()}));
}

// --- The platform collision -----------------------------------------------------------------------------

struct DispatchCase {
  const char* label;
  Vector3d heel1;
  Vector3d heel2;
  int leg;          // the leg that raises the collision, 0 for none
  Vector3d point;   // where it crossed
};

// The floor's top edge is y -20; the pivot stays at (0, -50).
const DispatchCase kDispatch[] = {
    {"both legs cross: only the first", {6, 0, 0}, {-6, 0, 0}, 1, {3.6, -20, 0}},
    {"only the second crosses", {6, -30, 0}, {-6, 0, 0}, 2, {-3.6, -20, 0}},
    {"neither reaches the floor", {6, -30, 0}, {-6, -25, 0}, 0, {}},
    {"a heel exactly on the edge is no crossing", {6, -20, 0}, {-6, -30, 0}, 0, {}},
};

TEST_F(CollisionsPassTest, OnlyTheFirstCrossingLineRaisesThePlatformCollision) {
  Play();
  auto floor = MakePlatform(-100, -20, 200, 100, "floor");
  for (const DispatchCase& c : kDispatch) {
    figure_->platformHits.clear();
    Place("NHeel_1", c.heel1);
    Place("NHeel_2", c.heel2);
    collisions_->DispatchCollision(*floor);
    if (c.leg == 0) {
      EXPECT_TRUE(figure_->platformHits.empty()) << c.label;
      continue;
    }
    ASSERT_EQ(figure_->platformHits.size(), 1u) << c.label;
    const Collision& hit = figure_->platformHits[0];
    EXPECT_EQ(hit.Edge, Leg(c.leg)) << c.label;
    EXPECT_EQ(hit.Model, figure_.get()) << c.label;
    EXPECT_EQ(hit.Platform, floor.get()) << c.label;
    EXPECT_NEAR(hit.Point.X, c.point.X, 1e-9) << c.label;
    EXPECT_NEAR(hit.Point.Y, c.point.Y, 1e-9) << c.label;
  }
}

TEST_F(CollisionsPassTest, LinesLyingWhollyInsideAPlatformRaiseNothing) {
  Play();
  auto block = MakePlatform(-100, -100, 200, 200, "block");
  collisions_->DispatchCollision(*block);
  EXPECT_TRUE(figure_->platformHits.empty());
}

// --- Props ----------------------------------------------------------------------------------------------

TEST_F(CollisionsPassTest, EveryLineCrossingAPropStrikesIt) {
  // The pivot moved 3 to the right this step: that is the impulse.
  figure_->GetNode(NodeName::Pivot)->End->Set(-3, -50, 0);
  auto prop = MakeProp({-50, -25, 0}, {50, -25, 0});
  const ModelLine* propLine = prop->ModelObject()->GetEdge("EFree");
  collisions_->CheckPrimitive(*prop);

  ASSERT_EQ(prop->strikes.size(), 2u) << "both legs cross the prop's line";
  for (const StrikeCall& strike : prop->strikes) {
    EXPECT_EQ(strike.edge, propLine);
    EXPECT_EQ(strike.impulse, Vector3d(3, 0, 0));
  }
  EXPECT_NEAR(prop->strikes[0].point.X, 3, 1e-9);
  EXPECT_NEAR(prop->strikes[1].point.X, -3, 1e-9);
  EXPECT_TRUE(prop->IsStrike());
  // The figure hears of each strike with its own line and the prop.
  ASSERT_EQ(figure_->modelHits.size(), 2u);
  EXPECT_EQ(figure_->modelHits[0].Edge, Leg(1));
  EXPECT_EQ(figure_->modelHits[1].Edge, Leg(2));
  for (const Collision& hit : figure_->modelHits) EXPECT_EQ(hit.Model, prop.get());
}

TEST_F(CollisionsPassTest, PropsThatCannotBeStruckAreLeftAlone) {
  {
    auto prop = MakeProp({-50, -25, 0}, {50, -25, 0});
    prop->SetIsEnabled(false);
    collisions_->CheckPrimitive(*prop);
    EXPECT_TRUE(prop->strikes.empty()) << "disabled";
  }
  {
    auto prop = MakeProp({-50, -25, 0}, {50, -25, 0});
    prop->SetType(ModelType::PrimitiveAnimated);
    collisions_->CheckPrimitive(*prop);
    EXPECT_TRUE(prop->strikes.empty()) << "animated";
  }
  {
    // Touching a leg's end only.
    auto prop = MakeProp({-50, 0, 0}, {50, 0, 0});
    collisions_->CheckPrimitive(*prop);
    EXPECT_TRUE(prop->strikes.empty()) << "no strict crossing";
  }
  collisions_->CheckPrimitive(*figure_);
  EXPECT_TRUE(figure_->modelHits.empty());
}

TEST_F(CollisionsPassTest, ThePassSkipsAPropAlreadyStruck) {
  auto struck = MakeProp({-50, -25, 0}, {50, -25, 0});
  struck->SetIsStrike(true);
  auto fresh = MakeProp({-50, -30, 0}, {50, -30, 0});
  ASSERT_TRUE(collisions_->IsCollide(fresh->Rectangle()));
  ModelPrimitive* props[] = {struck.get(), fresh.get()};
  collisions_->Pass(grid_, props, {});
  EXPECT_TRUE(struck->strikes.empty());
  EXPECT_EQ(fresh->strikes.size(), 2u);
  // Struck now: a second pass leaves it alone too.
  collisions_->Pass(grid_, props, {});
  EXPECT_EQ(fresh->strikes.size(), 2u);
}

// --- Areas ----------------------------------------------------------------------------------------------

TEST_F(CollisionsPassTest, AnAreaIsEnteredAndLeftByTheCentreOfMass) {
  ControllerAreas& areas = *collisions_->ControllerAreas();
  RecordingArea area(0, -100, 100, 100);
  // The legs reach into the area but the centre of mass is 1 to its left.
  Place("COM", {-1, -60, 0});
  areas.Check(area);
  EXPECT_TRUE(area.calls.empty());

  // On the left edge counts as inside.
  Place("COM", {0, -60, 0});
  areas.Check(area);
  areas.Check(area);
  ASSERT_EQ(area.calls.size(), 1u) << "entered once";
  EXPECT_TRUE(area.calls[0].listed) << "listed before the area hears of it";
  EXPECT_EQ(areas.ActiveAreas(), std::vector<AreaRunner*>{&area});

  // Judged by where the centre of mass is now, not where it was.
  figure_->GetNode("COM")->Start->Set(101, -60, 0);
  areas.Check(area);
  areas.Check(area);
  ASSERT_EQ(area.calls.size(), 2u) << "left once";
  EXPECT_EQ(area.calls[1].what, "off");
  EXPECT_TRUE(area.calls[1].listed) << "still listed while the area hears of it";
  EXPECT_TRUE(areas.ActiveAreas().empty());
}

TEST_F(CollisionsPassTest, ActiveAreasKeepTheirOrderOfEntryAndResetForgetsThem) {
  ControllerAreas& areas = *collisions_->ControllerAreas();
  RecordingArea wide(-200, -200, 400, 400);
  RecordingArea small(-10, -70, 20, 20);
  areas.Check(small);
  areas.Check(wide);
  EXPECT_EQ(areas.ActiveAreas(), (std::vector<AreaRunner*>{&small, &wide}));

  Place("COM", {50, -60, 0});
  areas.Check(small);
  EXPECT_EQ(areas.ActiveAreas(), std::vector<AreaRunner*>{&wide});

  // Reset forgets without telling the area; the next look enters it again.
  collisions_->Reset();
  EXPECT_TRUE(areas.ActiveAreas().empty());
  areas.Check(wide);
  EXPECT_EQ(wide.calls.size(), 2u);
  EXPECT_EQ(wide.calls[1].what, "on");

  // An area that goes while the figure is inside it is forgotten with it.
  {
    RecordingArea brief(-100, -100, 200, 200);
    areas.Check(brief);
    EXPECT_EQ(areas.ActiveAreas(), (std::vector<AreaRunner*>{&wide, &brief}));
  }
  EXPECT_EQ(areas.ActiveAreas(), std::vector<AreaRunner*>{&wide});
}

// Probe offers ProbeOn, bound to the name "gate", whenever the figure enters an area. A figure entering 200
// overlapping gates that offer nothing asks each what it offers once, not once for every gate it is in at
// every entry; a gate that opens later tells the figure, whose next entry then plays ProbeOn.
TEST_F(CollisionsPassTest, EnteringManyAreasAsksEachOnceWhatItOffersAndHearsWhenThatChanges) {
  Play();
  ControllerAreas& areas = *collisions_->ControllerAreas();
  constexpr int kGates = 200;
  int asked = 0;
  std::vector<std::unique_ptr<GateArea>> gates;
  for (int i = 0; i < kGates; ++i) {
    gates.push_back(std::make_unique<GateArea>(asked));
    areas.Check(*gates.back());
  }
  EXPECT_EQ(figure_->AnimationName(), "Probe");
  EXPECT_EQ(asked, kGates);

  gates[17]->Open();
  EXPECT_EQ(asked, kGates + 1);
  GateArea last(asked);
  areas.Check(last);
  EXPECT_EQ(figure_->AnimationName(), "ProbeOn");
}

}  // namespace
}  // namespace freerun::model_testing
