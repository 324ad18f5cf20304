#pragma once
// Figures of the game's own body in a level for the catching and gadget tests: a fake level that records what
// goes up to it, a content root with the body, one run frame file and a moves file with a locked move, and a
// live engine for the figures' effects.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../engine/engine_fixture.h"
#include "animation_test_support.h"
#include "character/animation/animation_library.h"
#include "character/animation/sound_hook.h"
#include "character/controllers/controller_catching.h"
#include "character/controllers/controller_model_effect.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "character/model/model_step_context.h"
#include "character/model/node_names.h"
#include "character/settings/user_data.h"
#include "foundation/util/random.h"
#include "still_step_context.h"

namespace freerun::testing_support {

class FakeCatchingLevel : public StillStepContext, public CatchingHooks {
 public:
  // CatchingHooks
  bool IsHunterMode() const override { return hunterMode; }
  void Murder(ModelHuman& model) override { murders.push_back(&model); }
  void Win(ModelHuman& model, float delaySeconds) override { wins.push_back({&model, delaySeconds}); }
  void Vibrate() override { ++vibrations; }
  void PlaySound(std::string_view name) override { sounds.emplace_back(name); }

  bool hunterMode = false;
  std::vector<ModelHuman*> murders;
  std::vector<std::pair<ModelHuman*, float>> wins;
  int vibrations = 0;
  std::vector<std::string> sounds;
};

class FiguresTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    root_.WriteBytes("Models/0.xml", ContentBytes("Models/0.xml"));
    root_.WriteBytes("Animations/Data/run.bytes", ContentBytes("Animations/Data/run.bytes"));
    root_.WriteMoves(MovesXml(R"(<Run FileName="run" PivotNode="NPivot"/>
        <LockedRun FileName="run" PivotNode="NPivot"><Interval Start="0" End="1000" Lock="1"/></LockedRun>)"));
    ASSERT_TRUE(library_.Loader().Init());
    library_.LoadAllFrames();
  }

  // A started figure of the game's body (enabled, its delayed start over) with its effects, its centre of mass
  // at (x, y).
  ModelHuman& Figure(const std::string& name, bool isSelf, std::vector<std::string> murders = {}, double x = 0,
                     double y = 0) {
    UserData data;
    data.Name = name;
    data.IsSelf = isSelf;
    data.Murders = std::move(murders);
    data.Skins = {"0"};
    data.SetLiveTime(2);
    data.SetAnimation(library_.Moves());
    auto figure = std::make_unique<ModelHuman>(data, level, nullptr);
    EXPECT_NE(figure->ModelObject(), nullptr);
    figure->SetControllerModelEffect(std::make_unique<ControllerModelEffect>(*figure));
    figure->SetIsEnabled(true);
    figure->SetIsDelayEnd(true);
    PlaceCom(*figure, x, y);
    figures_.push_back(std::move(figure));
    return *figures_.back();
  }

  static std::vector<std::uint8_t> ContentBytes(const std::string& relative) {
    std::ifstream in(std::string(FREERUN_CONTENT_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Moves the whole body, at rest, so that its centre of mass lands on (x, y).
  static void PlaceCom(ModelHuman& figure, double x, double y) {
    figure.ModelObject()->Position(Vector3d(x, y, 0), NodeName::CenterOfMass);
  }
  static ControllerModelEffect& Effects(const ModelHuman& figure) { return *ControllerModelEffect::Of(figure); }

  FakeCatchingLevel level;

 private:
  TempContentRoot root_;
  AnimationLibrary library_;
  std::vector<std::unique_ptr<ModelHuman>> figures_;
};

}  // namespace freerun::testing_support
