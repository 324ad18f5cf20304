// A figure's areas as its centre of mass moves among overlapping ones: the list keeps its order of entry
// whichever area is left, the counts by name answer as the areas offer, and once the structures have grown,
// entering and leaving areas (a reset and entering again included) allocate nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../bench/support/allocation_counter.h"
#include "character/controllers/controller_areas.h"
#include "character/controllers/controller_collisions.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "collisions_test_support.h"
#include "model_human_test_support.h"

namespace freerun::model_testing {
namespace {

// An area 100 wide from `x`, named `name`, that offers its reactions while open (as a catch area does while
// armed).
class DoorArea : public AreaRunner {
 public:
  DoorArea(float x, std::string name) : AreaRunner(x, -200, 100, 400, std::move(name), {}) { InitRunner({0, 0}); }
  ReactionArea ReactionInfo(const ModelHuman& model) const override {
    ReactionArea area = AreaRunner::ReactionInfo(model);
    area.AreaKind = ReactionArea::Kind::Catch;
    area.CatchArmed = open_;
    return area;
  }
  void SetOpen(bool open) {
    open_ = open;
    NoteOffers();
  }

 private:
  bool open_ = true;
};

class ControllerAreasTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadProbeContent(root_, library_);
    if (HasFatalFailure()) return;
    figure_ = std::make_unique<ModelHuman>(ProbeUser(library_), level_, &level_);
    ASSERT_NE(figure_->ControllerCollisions(), nullptr);
    areas_ = figure_->ControllerCollisions()->ControllerAreas();
    // Overlapping doors: "left" 0-100, "left" 50-150, "mid" 100-200, "far" 300-400.
    doors_.push_back(std::make_unique<DoorArea>(0, "left"));
    doors_.push_back(std::make_unique<DoorArea>(50, "left"));
    doors_.push_back(std::make_unique<DoorArea>(100, "mid"));
    doors_.push_back(std::make_unique<DoorArea>(300, "far"));
  }

  // The centre of mass at `x`, then every door tested, as the collision pass offers them.
  void ComAt(double x) {
    figure_->GetNode("COM")->Start->Set(x, 0, 0);
    for (const auto& door : doors_) areas_->Check(*door);
  }
  std::vector<AreaRunner*> Doors(std::initializer_list<int> indices) const {
    std::vector<AreaRunner*> doors;
    for (int i : indices) doors.push_back(doors_[static_cast<std::size_t>(i)].get());
    return doors;
  }
  bool Offers(int door) const {
    return areas_->Offers(doors_[static_cast<std::size_t>(door)]->NameHash, false);
  }

  testing_support::TempContentRoot root_;
  AnimationLibrary library_;
  FakeRunningLevel level_;
  std::unique_ptr<ModelHuman> figure_;
  ControllerAreas* areas_ = nullptr;
  std::vector<std::unique_ptr<DoorArea>> doors_;
};

TEST_F(ControllerAreasTest, LeavingTheFirstTheLastOrAMiddleAreaKeepsTheOthersInOrderOfEntry) {
  const struct {
    const char* name;
    int left;
    std::vector<AreaRunner*> staying;
  } cases[] = {
      {"the first", 0, Doors({1, 2})},
      {"a middle one", 1, Doors({0, 2})},
      {"the last", 2, Doors({0, 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // On the edges of the first and the third door, inside all three.
    ComAt(100);
    ASSERT_EQ(areas_->ActiveAreas(), Doors({0, 1, 2}));
    AreaRunner& left = *doors_[static_cast<std::size_t>(c.left)];
    areas_->Deactivate(left);
    EXPECT_EQ(areas_->ActiveAreas(), c.staying);
    // Entered again, it comes last.
    areas_->Activate(left);
    std::vector<AreaRunner*> again = c.staying;
    again.push_back(&left);
    EXPECT_EQ(areas_->ActiveAreas(), again);
    areas_->Reset();
  }
}

TEST_F(ControllerAreasTest, EnteringAndLeavingAreasAllocatesNothingOnceTheirStructuresHaveGrown) {
  // Through the doors and back, one door shut and opened on the way, then a reset: what each stop leaves
  // active and offered.
  const auto walk = [&](bool check) {
    ComAt(60);
    if (check) {
      EXPECT_EQ(areas_->ActiveAreas(), Doors({0, 1}));
    }
    ComAt(120);
    if (check) {
      EXPECT_EQ(areas_->ActiveAreas(), Doors({1, 2}));
      EXPECT_TRUE(Offers(0)) << "the second door named left";
    }
    doors_[1]->SetOpen(false);
    if (check) {
      EXPECT_FALSE(Offers(1));
    }
    ComAt(350);
    if (check) {
      EXPECT_EQ(areas_->ActiveAreas(), Doors({3}));
      EXPECT_FALSE(Offers(2));
      EXPECT_TRUE(Offers(3));
    }
    doors_[1]->SetOpen(true);
    ComAt(60);
    if (check) {
      EXPECT_EQ(areas_->ActiveAreas(), Doors({0, 1}));
      EXPECT_TRUE(Offers(1));
    }
    areas_->Reset();
    if (check) {
      EXPECT_TRUE(areas_->ActiveAreas().empty());
      EXPECT_FALSE(Offers(0));
    }
  };
  walk(true);
  const long long before = bench::Allocations();
  for (int i = 0; i < 50; ++i) walk(false);
  EXPECT_EQ(bench::Allocations() - before, 0);
  walk(true);
}

}  // namespace
}  // namespace freerun::model_testing
