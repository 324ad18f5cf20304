/*
 * Carries out a fired list's effects on the level: figures are driven, spawned or ended, objects
 * and decorations set moving, and messages, sounds and the camera controlled. An activation takes
 * its values through the step's metered reads and tells the list through isRunNext whether the
 * next action may run. Where the reads run out during a walk, the action clears that flag, keeps
 * its place in its own fields, and goes on from there when activated again. Actions that keep such
 * a place hand it to their copy and clear the original, so the loop can fire again while the copy
 * is pending.
 */
#include "triggers/actions/world_actions.h"

#include "character/animation/animation_loader.h"
#include "character/input/controller_keys.h"
#include "character/input/key_variables.h"
#include "character/model/model_human.h"
#include "character/model/model_object.h"
#include "character/model/node_names.h"
#include "engine/log.h"
#include "foundation/util/quoted_text.h"
#include "foundation/util/script_log.h"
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
#include "triggers/trigger_limits.h"
#include "triggers/values/variable.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {

namespace {

// Null when the zone belongs to no element set; the search of a transformation starts its walk
// from this result.
ObjectRunner* ZoneObject(const TriggerRunner& zone) {
  return zone.ParentElements ? zone.ParentElements->ParentObject() : nullptr;
}

}  // namespace

// --- Figures ------------------------------------------------------------------------------------------------

void TA_Press::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  // A null figure has two meanings, told apart by isRunNext: cleared, the step could not pay for
  // the name and the action must be activated again; still true, there is no such figure and the
  // list goes on. Returning with the flag untouched serves both.
  ModelHuman* model = NamedFigure(_ModelNameVar, "Press", reads, isRunNext);
  if (!model) return;
  std::string keyScratch;
  model->ControllerKeys().SetKeyVariable_force(KeyVariables(reads.Text(_KeyVar, keyScratch)));
}

void TA_ForceAnimation::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  ModelHuman* model = NamedFigure(_ModelNameVar, "ForceAnimation", reads, isRunNext);
  if (!model) return;
  // The text read may lie in this string, so it has to outlive the last use of the view.
  std::string moveScratch;
  const std::string_view move = reads.Text(_NameVar, moveScratch);
  // Only 1 reverses the move; 0, -1 and 2 alike leave it forward.
  const bool reversed = reads.Int(_DirectionVar) == 1;
  model->PlayAnimation(move, reversed, reads.Int(_FramesVar));
}

void TA_Control::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  ModelHuman* model = NamedFigure(_ModelNameVar, "Control", reads, isRunNext);
  if (!model) return;
  std::string switchScratch;
  // The match is exact: "On" enables the keys, while any other text, "on" included, disables them.
  // The key animation is cleared in both cases.
  model->ControllerKeys().SetEnable(reads.Text(_SwitchVar, switchScratch) == "On");
  model->ControllerKeys().ClearAnimation();
}

void TA_EndGame::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  std::string resultScratch;
  const std::string_view result = reads.Text(_ResultVar, resultScratch);
  // An unknown result ends the action before the figure is looked up, and the list goes on.
  if (result != "Win" && result != "Loss" && result != "Death") return;
  ModelHuman* model = NamedFigure(_ModelVar, "EndGame " + std::string(result), reads, isRunNext);
  if (!model) return;
  // The cast comes before the division to keep the fraction: 90 gives 1.5 and 30 gives 0.5, where
  // integer division would give 1 and 0.
  const float delay = static_cast<float>(reads.Int(_TimeVar)) / 60.0f;
  LevelMainController& level = Zone().Level().Level();
  if (result == "Win") {
    level.Win(*model, delay);
  } else if (result == "Loss") {
    level.Loss(*model, delay);
  } else {
    level.Death(*model, delay);
  }
}

std::unique_ptr<TriggerAction> TA_Spawn::Copy() {
  // Copied before the reset, so a search cut midway goes on in the copy while the loop's own
  // action starts afresh at its next firing.
  auto copy = std::unique_ptr<TA_Spawn>(new TA_Spawn(*this));
  Reset();
  return copy;
}

// False means only that the reads ran out; true means the search is over, with found still null
// when nothing matched. The place is kept in searched: with 10 spawn points and 4 granted, places
// 0 to 3 are compared now and the next request is for the remaining 6. The first match in the
// set's order wins.
bool TA_Spawn::Find(Search& search, ValueReads& reads) const {
  const Elements* block = Zone().ParentElements;
  const std::vector<SpawnRunner*>* spawns = block && search.wanted ? &block->Spawns : nullptr;
  while (spawns && !search.found && search.searched < spawns->size()) {
    const std::size_t granted = SpendWalk(reads, spawns->size() - search.searched);
    if (granted == 0) return false;
    for (const std::size_t end = search.searched + granted; search.searched < end; ++search.searched) {
      if ((*spawns)[search.searched]->Name == *search.wanted) {
        search.found = (*spawns)[search.searched];
        break;
      }
    }
  }
  search.done = true;
  return true;
}

void TA_Spawn::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  // An empty search_ marks a new firing. The wanted name is read once and kept as a string of its
  // own, since the view and its scratch end with this activation while the search may last
  // several.
  if (!search_) {
    std::string scratch;
    const std::string_view wanted = reads.Text(_SpawnVar, scratch);
    search_ = Search();
    // No spawn point has a longer name.
    if (wanted.size() <= static_cast<std::size_t>(trigger_limits::kNameBytes)) search_->wanted.emplace(wanted);
  }
  // The spawn point first, as much of the search as the zone's reads allow.
  if (!search_->done && !Find(*search_, reads)) {
    isRunNext = false;
    return;
  }
  // The figure's name waits with the spawn point found when the step cannot pay for it.
  ModelHuman* model = NamedFigure(_ModelVar, "Spawn", reads, isRunNext);
  if (!isRunNext) return;
  const SpawnRunner* spawn = search_->found;
  // Cleared once the result is taken out and before the figure is tested, so a firing without a
  // figure also leaves nothing behind for the next one.
  search_.reset();
  if (!model) return;
  model->Reset();
  model->SetIsVisible(true);
  model->SetIsDelayEnd(true);
  // Without a matching spawn point the figure is still reset and made visible; only the start of
  // play is left out.
  if (!spawn) return;
  const Vector3f& position = spawn->Position();
  const SpawnPoint point{Vector3d(position.X, position.Y, 0), spawn->Reaction.get()};
  model->Play(&point);
}

void TA_Kill::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  // Only starts the figure's physics; the outcome of the level is set by EndGame.
  ModelHuman* model = NamedFigure(_ModelVar, "Kill", reads, isRunNext);
  if (!model) return;
  model->StartPhysics();
}

// --- Moving objects and decorations -------------------------------------------------------------------------

bool TA_Transformation::Find(Search& search, std::string_view name, bool run, ValueReads& reads) {
  // Activate and AskFrames each pass a Search of their own, so asking for the length does not
  // disturb a run cut midway. A false return leaves started set, and the next call goes on from
  // the same place.
  if (!search.started) {
    search.started = true;
    search.objects.Start(ZoneObject(Zone()));
    search.frames = 0;
    search.found = nullptr;
  }
  while (true) {
    if (search.found) {
      // The run's work is paid before it is made, over as many steps as the zone's reads need.
      while (search.price > 0) {
        // With a price of 10 and 4 granted, 6 stay owed and found stays set, so the next call pays
        // on before it looks at another object. Nothing is reset or run until the price is down to
        // zero.
        const std::size_t granted = SpendWalk(reads, search.price);
        if (granted == 0) return false;
        search.price -= granted;
      }
      ObjectTransformation& transformation = *search.found;
      // Cleared before the run, so a cut at a later object does not run this transformation a
      // second time.
      search.found = nullptr;
      transformation.Reset();
      // The action lasts as long as its longest transformation: runs of 30 and 45 frames give 45.
      search.frames = std::max(search.frames, transformation.Run());
    }
    // Tested only after a found transformation has been run, since the object it was found on may
    // be the last of the walk.
    if (search.objects.AtEnd()) break;
    // Paid before the walk moves on, so a cut skips no object.
    if (!reads.Spend(1)) return false;
    const ObjectRunner* object = search.objects.Next();
    const auto found = object->TransformationDictionary.find(name);
    if (found == object->TransformationDictionary.end()) continue;
    // The first object on each path that has it: its descendants are not searched.
    search.objects.SkipChildren();
    if (run) {
      // Priced when found: what resetting and running it costs then.
      search.found = found->second;
      search.price = found->second->RunCost();
    } else {
      search.frames = std::max(search.frames, found->second->FramesCount());
    }
  }
  // The next call starts a new search, while frames keeps its value for the caller to read.
  search.started = false;
  return true;
}

bool TA_Transformation::AskFrames(int& frames, ValueReads& reads) {
  // Each time it is asked it reads its name; the first time also costs the asking.
  if (!reads.Spend((asking_.started ? 0 : 1) + AttributeReads())) return false;
  std::string scratch;
  if (!Find(asking_, reads.Text(_NameVar, scratch), false, reads)) return false;
  // Written only when the search is complete; after a false return the caller's value is unchanged
  // and it has to ask again.
  frames = asking_.frames;
  return true;
}

std::unique_ptr<TriggerAction> TA_Transformation::Copy() {
  auto copy = std::unique_ptr<TA_Transformation>(new TA_Transformation(*this));
  // Without this the next firing would go on counting the frames of the one the copy now carries.
  Reset();
  return copy;
}

void TA_Transformation::Activate(bool& isRunNext, ValueReads& reads) {
  // -1 means not started. For 3 frames, the activation that completes the search counts to 1, the
  // next to 2, and the third reaches 3, finishes and restores -1. Activations spent on a cut
  // search do not count. For 0 frames the counter stays at 0 and the action finishes at once.
  if (_CurrentFrame == -1) {
    // Cut midway, the search goes on in the next step.
    std::string scratch;
    if (!Find(running_, reads.Text(_NameVar, scratch), true, reads)) {
      isRunNext = false;
      return;
    }
    _Frame = running_.frames;
    _CurrentFrame = 0;
  }
  if (_CurrentFrame != _Frame) ++_CurrentFrame;
  // Finished on the N-th activation for N frames (at once for none); the next firing starts the
  // transformation again.
  isRunNext = _CurrentFrame >= _Frame;
  if (isRunNext) _CurrentFrame = -1;
}

void TA_Transformation::Reset() {
  // Forgets only the action's own progress; transformations already set running on the objects are
  // not touched here.
  _Frame = 0;
  _CurrentFrame = -1;
  running_ = Search();
  asking_ = Search();
}

std::unique_ptr<TriggerAction> TA_Execute::Copy() {
  auto copy = std::unique_ptr<TA_Execute>(new TA_Execute(*this));
  // Only the place is cleared, not the whole action by Reset, which would show again the images
  // this action has just hidden.
  done_ = 0;
  return copy;
}

void TA_Execute::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  Elements* block = Zone().ParentElements;
  if (!block) return;
  const ModelHuman* model = GetModel(reads);
  const ModelNode* pivot = model ? model->GetNode(NodeName::Pivot) : nullptr;
  const std::size_t particles = block->Particles.size();
  const std::size_t animations = block->Animations.size();
  // The three lists are walked as one, by a single index. With 2 particles, 3 animations and 4
  // images there are 9 places, and place 6 is image 6 - 2 - 3 = 1. Going on after a cut relies on
  // the lists keeping their sizes and order.
  const std::size_t all = particles + animations + block->Visuals.size();
  while (done_ < all) {
    const std::size_t granted = SpendWalk(reads, all - done_);
    if (granted == 0) {
      isRunNext = false;
      return;
    }
    for (const std::size_t end = done_ + granted; done_ < end; ++done_) {
      if (done_ < particles) {
        ParticleRunner* particle = block->Particles[done_];
        if (pivot) {
          particle->PlayAnimation(*pivot);
        } else {
          particle->PlayAnimation();
        }
      } else if (done_ < particles + animations) {
        block->Animations[done_ - particles]->PlayAnimation();
      } else if (const std::size_t image = done_ - particles - animations; block->Visuals[image]->IsVanishing()) {
        block->Visuals[image]->SetIsEnabled(false);
        // The mark is one past the highest image hidden: hiding image 3 makes it 4, and the
        // maximum keeps a later, lower image from shrinking it. GoOnReset starts from it, so an
        // image hidden beyond the mark would stay hidden.
        block->HiddenVisuals = std::max(block->HiddenVisuals, image + 1);
      }
    }
  }
  // Reached only when the whole walk is done; a cut returns earlier and keeps the place.
  done_ = 0;
}

void TA_Execute::Reset() {
  // Outside any step (a reload, a Choose resetting at once).
  ValueReads reads = ValueReads::Unmetered();
  // The result is not needed: with unmetered reads the walk is expected to finish in this one
  // call.
  GoOnReset(reads);
}

// True when nothing is left to show, false when it must be called again. Its progress is the
// block's own mark, so no other place has to be kept between calls.
bool TA_Execute::GoOnReset(ValueReads& reads) {
  done_ = 0;
  Elements* block = Zone().ParentElements;
  if (!block) return true;
  // From the last image hidden down, so what is left to show stays a prefix of the set's images.
  while (block->HiddenVisuals > 0) {
    const std::size_t granted = SpendWalk(reads, block->HiddenVisuals);
    if (granted == 0) return false;
    // With the mark at 5 and 2 granted, images 4 and 3 are handled and the mark stops at 3,
    // leaving images 0 to 2 for the next grant. The mark is lowered before it is used as an index,
    // since it lies one past the image.
    for (const std::size_t end = block->HiddenVisuals - granted; block->HiddenVisuals > end;) {
      VisualRunner* visual = block->Visuals[--block->HiddenVisuals];
      if (visual->IsVanishing()) visual->SetIsEnabled(true);
    }
  }
  return true;
}

std::unique_ptr<TriggerAction> TA_ModelExecute::Copy() {
  auto copy = std::unique_ptr<TA_ModelExecute>(new TA_ModelExecute(*this));
  Reset();
  return copy;
}

void TA_ModelExecute::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  const Elements* block = Zone().ParentElements;
  if (!block) return;
  // The move is read once for the walk, and every prop shares it.
  if (!move_) {
    std::string scratch;
    // ParseReaction takes the move and its frame as text, in this order, so the number is turned
    // back into text: 12 becomes "12".
    const std::string parts[] = {std::string(reads.Text(_AnimVar, scratch)), std::to_string(reads.Int(_FrameVar))};
    move_ = AnimationLoader::ParseReaction(parts);
  }
  const std::vector<PrimitiveRunner*>& props = block->Primitives;
  while (done_ < props.size()) {
    const std::size_t granted = SpendWalk(reads, props.size() - done_);
    if (granted == 0) {
      isRunNext = false;
      return;
    }
    for (const std::size_t end = done_ + granted; done_ < end; ++done_) {
      PrimitiveRunner* prop = props[done_];
      // Props of another type are passed over but still use up their part of the grant, which
      // counts places in the list.
      if (prop->Type != ModelType::PrimitiveAnimated) continue;
      if (auto* animated = dynamic_cast<PrimitiveAnimatedRunner*>(prop)) animated->PlayReaction(move_);
    }
  }
  // A cut returns before this and so keeps the parsed move and the place for the next activation.
  Reset();
}

// --- The player's eyes and ears ----------------------------------------------------------------------------

TA_MessageOnScreen::Animation TA_MessageOnScreen::GetTypeByString(std::string_view text, ScriptLog* log) {
  // Any text yields Fade; a wrong one only adds a warning, so the message is still shown.
  if (text != "Fade") ScriptLog::Write(log, engine::LogLevel::Warning, "Wrong animation type: " + ShortText(text));
  return Animation::Fade;
}

void TA_MessageOnScreen::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  LevelMainController& level = Zone().Level().Level();
  std::string scratch;
  const std::string_view text = reads.Text(_TextVariable, scratch);
  const int frames = reads.Int(_TimeVariable);
  // A named local, so the scope with this zone's index stays open until the message has been
  // handed over by either branch.
  const LevelServices::SourceScope source(level.Services(), Zone().Index());
  if (LevelSceneController* scene = level.levelSceneController()) {
    scene->MessageOnScreen(text, frames, _Color);
  } else {
    level.Services().ShowMessage(text, frames, _Color);
  }
}

void TA_Sound::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  std::string scratch;
  const std::string_view name = reads.Text(_SoundVar, scratch);
  LevelServices& services = Zone().Level().Level().Services();
  // Once the flag is set, the lookup is skipped and the error is not logged again. PlaySound is
  // called whether or not the clip was found.
  if (!*toldMissing_ && !services.HasSound(name)) {
    *toldMissing_ = true;
    Zone().Log()->Error(Zone().Label() + ": Clip not find " + Quoted(name));
  }
  const LevelServices::SourceScope source(services, Zone().Index());
  services.PlaySound(name);
}

void TA_Camera::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  LocationCamera& camera = Zone().Level().Level().Camera();
  if (_FollowVar) {
    const ModelHuman* model = NamedFigure(_FollowVar, "Camera Follow (the camera stops)", reads, isRunNext);
    // Leaves before any other setting is applied. The zoom below multiplies the current one, so an
    // activation repeated after a partial run would apply it twice.
    if (!isRunNext) return;
    if (model && model->ModelObject()) {
      camera.SetNode(model->ModelObject()->CameraNode());
    } else {
      camera.Stop();
    }
  }
  if (_SmoothnessVar) {
    // A variable of neither number type leaves the smoothness as it is; the zoom follows the same
    // rule.
    if (_SmoothnessVar->Type() == VariableTypeE::VT_DOUBLE) {
      camera.SetFluencyCurrent(reads.Float(*_SmoothnessVar));
    } else if (_SmoothnessVar->Type() == VariableTypeE::VT_INT) {
      camera.SetFluencyCurrent(static_cast<float>(reads.Int(*_SmoothnessVar)));
    }
  }
  if (_ZoomVar) {
    if (_ZoomVar->Type() == VariableTypeE::VT_DOUBLE) {
      // The value is a factor on the current zoom: 2 turns 0.5 into 1.0, and firing again turns
      // that into 2.0.
      camera.Zooming(camera.CurrentZoom() * reads.Float(*_ZoomVar), false);
    } else if (_ZoomVar->Type() == VariableTypeE::VT_INT) {
      camera.Zooming(camera.CurrentZoom() * static_cast<float>(reads.Int(*_ZoomVar)), false);
    }
  }
  // Comes last, so it also stops a camera that this same action has just set to follow a figure.
  // Only the variable's presence counts; its value is not read.
  if (_IsStopVar) camera.Stop();
}

}  // namespace freerun
