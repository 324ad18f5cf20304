#include "triggers/actions/world_actions.h"

#include "character/input/controller_keys.h"
#include "character/input/key_variables.h"
#include "character/model/model_human.h"
#include "character/model/model_object.h"
#include "character/model/node_names.h"
#include "engine/log.h"
#include "level/build/animation_runner.h"
#include "level/build/elements.h"
#include "level/build/object_runner.h"
#include "level/build/particle_runner.h"
#include "level/build/primitive_runner.h"
#include "level/build/spawn_runner.h"
#include "level/build/visual_runner.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_scene_controller.h"
#include "level/play/level_services.h"
#include "triggers/level/trigger_level.h"
#include "triggers/quoted_text.h"
#include "triggers/script_log.h"
#include "triggers/values/variable.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {

namespace {

ObjectRunner* ZoneObject(const TriggerRunner& zone) {
  return zone.ParentElements ? zone.ParentElements->ParentObject() : nullptr;
}

}  // namespace

// --- Figures ------------------------------------------------------------------------------------------------

void TA_Press::Activate(bool& isRunNext) {
  isRunNext = true;
  const std::string name = TextOf(_ModelNameVar);
  ModelHuman* model = GetModel(name);
  if (!model) return NoModel("Press", name);
  model->ControllerKeys().SetKeyVariable_force(KeyVariables(TextOf(_KeyVar)));
}

void TA_ForceAnimation::Activate(bool& isRunNext) {
  isRunNext = true;
  const std::string name = TextOf(_ModelNameVar);
  ModelHuman* model = GetModel(name);
  if (!model) return NoModel("ForceAnimation", name);
  model->PlayAnimation(TextOf(_NameVar), IntOf(_DirectionVar) == 1, IntOf(_FramesVar));
}

void TA_Control::Activate(bool& isRunNext) {
  isRunNext = true;
  const std::string name = TextOf(_ModelNameVar);
  ModelHuman* model = GetModel(name);
  if (!model) return NoModel("Control", name);
  model->ControllerKeys().SetEnable(TextOf(_SwitchVar) == "On");
  model->ControllerKeys().ClearAnimation();
}

void TA_EndGame::Activate(bool& isRunNext) {
  isRunNext = true;
  const std::string result = TextOf(_ResultVar);
  if (result != "Win" && result != "Loss" && result != "Death") return;
  const std::string name = TextOf(_ModelVar);
  ModelHuman* model = GetModel(name);
  if (!model) return NoModel("EndGame " + result, name);
  const float delay = static_cast<float>(IntOf(_TimeVar)) / 60.0f;
  LevelMainController& level = Zone().Level().Level();
  if (result == "Win") {
    level.Win(*model, delay);
  } else if (result == "Loss") {
    level.Loss(*model, delay);
  } else {
    level.Death(*model, delay);
  }
}

void TA_Spawn::Activate(bool& isRunNext) {
  isRunNext = true;
  const SpawnRunner* spawn = Zone().GetSpawnByName(TextOf(_SpawnVar));
  const std::string name = TextOf(_ModelVar);
  ModelHuman* model = GetModel(name);
  if (!model) return NoModel("Spawn", name);
  model->Reset();
  model->SetIsVisible(true);
  model->SetIsDelayEnd(true);
  if (!spawn) return;
  const Vector3f& position = spawn->Position();
  const SpawnPoint point{Vector3d(position.X, position.Y, 0), spawn->Reaction.get()};
  model->Play(&point);
}

void TA_Kill::Activate(bool& isRunNext) {
  isRunNext = true;
  const std::string name = TextOf(_ModelVar);
  ModelHuman* model = GetModel(name);
  if (!model) return NoModel("Kill", name);
  model->StartPhysics();
}

// --- Moving objects and decorations -------------------------------------------------------------------------

int TA_Transformation::Frames() const {
  const ObjectRunner* object = ZoneObject(Zone());
  ScriptWork& work = Zone().Level().Work();
  if (!object || !work.MayRead(Zone())) return 0;
  int visited = 0;
  const int frames = object->GetTransformationFrame(TextOf(_NameVar), &visited);
  work.CountReads(Zone(), visited);
  return frames;
}

std::unique_ptr<TriggerAction> TA_Transformation::Copy() {
  auto copy = std::unique_ptr<TA_Transformation>(new TA_Transformation(*this));
  Reset();
  return copy;
}

void TA_Transformation::Activate(bool& isRunNext) {
  if (_CurrentFrame == -1) {
    ObjectRunner* object = ZoneObject(Zone());
    int visited = 0;
    _Frame = object ? object->RunTranformation(TextOf(_NameVar), &visited) : 0;
    Zone().Level().Work().CountReads(Zone(), visited);
    _CurrentFrame = 0;
  }
  if (_CurrentFrame != _Frame) ++_CurrentFrame;
  // Finished on the N-th activation for N frames (at once for none); the next firing starts the
  // transformation again.
  isRunNext = _CurrentFrame >= _Frame;
  if (isRunNext) _CurrentFrame = -1;
}

void TA_Transformation::Reset() {
  _Frame = 0;
  _CurrentFrame = -1;
}

void TA_Execute::Activate(bool& isRunNext) {
  isRunNext = true;
  const Elements* block = Zone().ParentElements;
  if (!block) return;
  Zone().Level().Work().CountReads(
      Zone(), static_cast<int>(block->Particles.size() + block->Animations.size() + block->Visuals.size()));
  const ModelHuman* model = GetModel();
  const ModelNode* pivot = model ? model->GetNode(NodeName::Pivot) : nullptr;
  for (ParticleRunner* particle : block->Particles) {
    if (pivot) {
      particle->PlayAnimation(*pivot);
    } else {
      particle->PlayAnimation();
    }
  }
  for (AnimationRunner* animation : block->Animations) animation->PlayAnimation();
  for (VisualRunner* visual : block->Visuals) {
    if (visual->IsVanishing()) visual->SetIsEnabled(false);
  }
}

void TA_Execute::Reset() {
  const Elements* block = Zone().ParentElements;
  if (!block) return;
  for (VisualRunner* visual : block->Visuals) {
    if (visual->IsVanishing()) visual->SetIsEnabled(true);
  }
}

void TA_ModelExecute::Activate(bool& isRunNext) {
  isRunNext = true;
  const Elements* block = Zone().ParentElements;
  if (!block) return;
  Zone().Level().Work().CountReads(Zone(), static_cast<int>(block->Primitives.size()));
  const std::string parts[] = {TextOf(_AnimVar), std::to_string(IntOf(_FrameVar))};
  for (PrimitiveRunner* prop : block->Primitives) {
    if (prop->Type != ModelType::PrimitiveAnimated) continue;
    if (auto* animated = dynamic_cast<PrimitiveAnimatedRunner*>(prop)) animated->PlayReaction(parts);
  }
}

// --- The player's eyes and ears ----------------------------------------------------------------------------

TA_MessageOnScreen::Animation TA_MessageOnScreen::GetTypeByString(std::string_view text, ScriptLog* log) {
  if (text != "Fade") ScriptLog::Write(log, engine::LogLevel::Warning, "Wrong animation type: " + ShortText(text));
  return Animation::Fade;
}

void TA_MessageOnScreen::Activate(bool& isRunNext) {
  isRunNext = true;
  LevelMainController& level = Zone().Level().Level();
  const std::string text = TextOf(_TextVariable);
  if (LevelSceneController* scene = level.levelSceneController()) {
    scene->MessageOnScreen(text, IntOf(_TimeVariable), _Color);
  } else {
    level.Services().ShowMessage(text, IntOf(_TimeVariable), _Color);
  }
}

void TA_Sound::Activate(bool& isRunNext) {
  isRunNext = true;
  Zone().Level().Level().Services().PlaySound(TextOf(_SoundVar));
}

void TA_Camera::Activate(bool& isRunNext) {
  isRunNext = true;
  LocationCamera& camera = Zone().Level().Level().Camera();
  if (_FollowVar) {
    const std::string name = TextOf(_FollowVar);
    ModelHuman* model = GetModel(name);
    if (model && model->ModelObject()) {
      camera.SetNode(model->ModelObject()->CameraNode());
    } else {
      NoModel("Camera Follow (the camera stops)", name);
      camera.Stop();
    }
  }
  if (_SmoothnessVar) {
    if (_SmoothnessVar->Type() == VariableTypeE::VT_DOUBLE) {
      camera.SetFluencyCurrent(_SmoothnessVar->ValueFloat());
    } else if (_SmoothnessVar->Type() == VariableTypeE::VT_INT) {
      camera.SetFluencyCurrent(static_cast<float>(_SmoothnessVar->ValueInt()));
    }
  }
  if (_ZoomVar) {
    if (_ZoomVar->Type() == VariableTypeE::VT_DOUBLE) {
      camera.Zooming(camera.CurrentZoom() * _ZoomVar->ValueFloat(), false);
    } else if (_ZoomVar->Type() == VariableTypeE::VT_INT) {
      camera.Zooming(camera.CurrentZoom() * static_cast<float>(_ZoomVar->ValueInt()), false);
    }
  }
  if (_IsStopVar) camera.Stop();
}

}  // namespace freerun
