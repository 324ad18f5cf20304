#pragma once
// A running level with trigger scripts, over the test levels of tests/data/triggers_play: the level steps on
// a manual clock, and each step's sounds, messages and hints are recorded with the step they came in (the
// test levels make their loops play sounds named after what fired them).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../level/play_test_support.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "level/play/location.h"
#include "triggers/level/trigger_level.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun::trigger_testing {

class ScriptedLevelTest : public play_testing::LevelTest {
 protected:
  struct Heard {
    int step;
    HeadlessLevelServices::Message message;
  };

  std::string ContentFixture() const override { return "triggers_play"; }

  void SetUp() override {
    LevelTest::SetUp();
    // Made after the content root is set: it reads that root's templates file.
    scripting_ = std::make_unique<TriggerScripting>();
  }
  void TearDown() override {
    level_.reset();
    scripting_.reset();
    LevelTest::TearDown();
  }

  LevelMainController& StartScripted(const std::string& file, bool hunterMode = false, std::uint32_t seed = 7) {
    services_.selection.locationFile = file;
    services_.selection.hunterMode = hunterMode;
    level_ = LevelMainController::Init(services_, nullptr, seed, scripting_.get());
    return *level_;
  }

  // The level built afresh, with services, records and steps as at the start.
  LevelMainController& Restart(const std::string& file, bool hunterMode = false, std::uint32_t seed = 7) {
    level_.reset();
    services_ = HeadlessLevelServices();
    heard_.clear();
    comX_.clear();
    step_ = 0;
    seen_ = 0;
    return StartScripted(file, hunterMode, seed);
  }

  // One fixed step of the level.
  void Step() {
    Tick();
    for (; seen_ < services_.messages.size(); ++seen_) heard_.push_back({step_, services_.messages[seen_]});
    comX_.push_back(ComX("Runner"));
    ++step_;
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Step();
  }
  // Steps until `done` holds after a step, at most `limit` steps; false when it never held.
  bool StepUntil(const std::function<bool()>& done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
      Step();
      if (done()) return true;
    }
    return false;
  }

  ModelHuman& Model(const std::string& name) const {
    ModelHuman* model = level_->GetModelByName(name);
    if (!model) throw std::logic_error("the level has no figure " + name);
    return *model;
  }
  double ComX(const std::string& name) const {
    const ModelHuman* model = level_ ? level_->GetModelByName(name) : nullptr;
    const ModelNode* com = model && model->ModelObject() ? model->ModelObject()->CenterOfMassNode() : nullptr;
    return com ? com->Start->X : 0;
  }
  // The first step after which the runner's centre of mass was at or beyond `x`; -1 when it never was.
  int StepReaching(double x) const {
    for (std::size_t i = 0; i < comX_.size(); ++i) {
      if (comX_[i] >= x) return static_cast<int>(i);
    }
    return -1;
  }

  // The steps in which the sound `name` was played, in order.
  std::vector<int> StepsOf(const std::string& name) const {
    std::vector<int> steps;
    for (const Heard& heard : heard_) {
      if (heard.message.kind == "sound" && heard.message.text == name) steps.push_back(heard.step);
    }
    return steps;
  }
  // Every sound, in order.
  std::vector<std::string> Sounds() const {
    std::vector<std::string> names;
    for (const Heard& heard : heard_) {
      if (heard.message.kind == "sound") names.push_back(heard.message.text);
    }
    return names;
  }
  TriggerLevel& Triggers() const { return static_cast<TriggerLevel&>(*level_->Scripting()); }
  // The level's first zone of that name.
  TriggerRunner& Zone(const std::string& name) const {
    for (TriggerRunner* zone : Triggers().Triggers()) {
      if (zone->Name == name) return *zone;
    }
    throw std::logic_error("the level has no zone " + name);
  }

  std::unique_ptr<TriggerScripting> scripting_;
  std::vector<Heard> heard_;
  // The runner's centre of mass x after each step.
  std::vector<double> comX_;
  int step_ = 0;

 private:
  std::size_t seen_ = 0;
};

}  // namespace freerun::trigger_testing
