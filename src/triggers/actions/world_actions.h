#pragma once
// The actions that change the game world: keys pressed for a figure, a forced move, a figure's keys switched
// off, the end of the run, a respawn, moving objects started, decorations played, a figure made limp, a
// message, a sound and the camera. All finish at their first activation except Transform, which lasts as long
// as its transformation. Figures are found by name at activation time; an action that needs a figure and
// finds none logs that and does nothing (Camera then stops the camera).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "foundation/util/color_utils.h"
#include "triggers/actions/object_walk.h"
#include "triggers/actions/trigger_action.h"

namespace freerun {

class AnimationReaction;
class ObjectTransformation;
class ScriptLog;
class SpawnRunner;

// Holds Key ("Up", "Down", "Left", "Right"; any other text no key) for figure Model, as if the player had
// pressed it but without the tutorial and trigger handling of a player key.
class TA_Press : public TriggerAction {
 public:
  TA_Press(TriggerRunner& zone, Variable* model, Variable* key) : TriggerAction(zone), _ModelNameVar(model), _KeyVar(key) {}
  std::unique_ptr<TriggerAction> Copy() override { return std::unique_ptr<TriggerAction>(new TA_Press(*this)); }
  void Activate(bool& isRunNext, ValueReads& reads) override;

 private:
  TA_Press(const TA_Press&) = default;
  Variable* _ModelNameVar;
  Variable* _KeyVar;
};

// Plays move Name of the figure's move table on figure Model from Frame, reversed when Reversed is 1, after
// its physics and present move are stopped.
class TA_ForceAnimation : public TriggerAction {
 public:
  TA_ForceAnimation(TriggerRunner& zone, Variable* frame, Variable* name, Variable* model, Variable* reversed)
      : TriggerAction(zone), _FramesVar(frame), _NameVar(name), _ModelNameVar(model), _DirectionVar(reversed) {}
  std::unique_ptr<TriggerAction> Copy() override { return std::unique_ptr<TriggerAction>(new TA_ForceAnimation(*this)); }
  void Activate(bool& isRunNext, ValueReads& reads) override;

 protected:
  // The move's name, looked up.
  std::size_t TextCost() const override { return TextBytesOf(_NameVar); }

 private:
  TA_ForceAnimation(const TA_ForceAnimation&) = default;
  Variable* _FramesVar;
  Variable* _NameVar;
  Variable* _ModelNameVar;
  Variable* _DirectionVar;
};

// Switches figure Model's keys on when Switch is exactly "On", off otherwise, and drops its held key.
class TA_Control : public TriggerAction {
 public:
  TA_Control(TriggerRunner& zone, Variable* model, Variable* onOff) : TriggerAction(zone), _ModelNameVar(model), _SwitchVar(onOff) {}
  std::unique_ptr<TriggerAction> Copy() override { return std::unique_ptr<TriggerAction>(new TA_Control(*this)); }
  void Activate(bool& isRunNext, ValueReads& reads) override;

 private:
  TA_Control(const TA_Control&) = default;
  Variable* _ModelNameVar;
  Variable* _SwitchVar;
};

// Ends the run for figure Model: Result "Win", "Loss" or "Death", with the result screen (win) or the reload
// Frames / 60 seconds later; any other Result does nothing, and so does a Model that names no figure.
class TA_EndGame : public TriggerAction {
 public:
  TA_EndGame(TriggerRunner& zone, Variable* frames, Variable* result, Variable* model)
      : TriggerAction(zone), _TimeVar(frames), _ResultVar(result), _ModelVar(model) {}
  std::unique_ptr<TriggerAction> Copy() override { return std::unique_ptr<TriggerAction>(new TA_EndGame(*this)); }
  void Activate(bool& isRunNext, ValueReads& reads) override;

 private:
  TA_EndGame(const TA_EndGame&) = default;
  Variable* _TimeVar;
  Variable* _ResultVar;
  Variable* _ModelVar;
};

// Resets figure Model, shows it, ends its start delay and plays it at the first spawn point named Spawn of
// the zone's own element set (none there: the figure is only reset and shown). Each spawn point the search
// goes through is a read of the zone's step; where they run out, the search goes on in the next step where
// it stopped, with the name it began with, and so does the reading of the figure's name when it is a
// variable's that the step cannot pay for after the search.
class TA_Spawn : public TriggerAction {
 public:
  TA_Spawn(TriggerRunner& zone, Variable* spawn, Variable* model) : TriggerAction(zone), _SpawnVar(spawn), _ModelVar(model) {}
  std::unique_ptr<TriggerAction> Copy() override;
  void Activate(bool& isRunNext, ValueReads& reads) override;
  void Reset() override { search_.reset(); }

 private:
  // A search under way, or done and waiting for the figure's name to be read.
  struct Search {
    // The name looked for; none when it is longer than any spawn point's name may be.
    std::optional<std::string> wanted;
    // The spawn points searched so far, and the one found.
    std::size_t searched = 0;
    const SpawnRunner* found = nullptr;
    bool done = false;
  };

  TA_Spawn(const TA_Spawn&) = default;
  // Goes on with the search: false when the zone's reads ran out first.
  bool Find(Search& search, ValueReads& reads) const;

  Variable* _SpawnVar;
  Variable* _ModelVar;
  std::optional<Search> search_;
};

// Restarts the transformation Name of the zone's object (else of its descendants: the first object on each
// path that has it) and lasts as long as it: for N >= 1 frames the action finishes on its N-th activation,
// for N = 0 at once. The search reads each object it goes through, and each run found costs the zone's
// reads what it does (ObjectTransformation::RunCost: a runner started on a move is a read), paid before
// it is made; where the zone's reads of the step run out, the search, or the paying, goes on in the next
// step, and so does the asking of its length.
class TA_Transformation : public TriggerAction {
 public:
  TA_Transformation(TriggerRunner& zone, Variable* name) : TriggerAction(zone), _NameVar(name) {}
  // The named transformation's frame count (the largest among those found).
  bool AskFrames(int& frames, ValueReads& reads) override;
  std::unique_ptr<TriggerAction> Copy() override;
  void Activate(bool& isRunNext, ValueReads& reads) override;
  void Reset() override;

 private:
  // A search under way: the objects still to walk, the largest frame count found so far, and the
  // transformation found last with what its run has still to be paid.
  struct Search {
    bool started = false;
    ObjectWalk objects;
    int frames = 0;
    ObjectTransformation* found = nullptr;
    std::size_t price = 0;
  };

  TA_Transformation(const TA_Transformation&) = default;
  // Goes on with `search` (started at the zone's object) for the transformation `name`, running or counting
  // each one found: false when the zone's reads ran out first.
  bool Find(Search& search, std::string_view name, bool run, ValueReads& reads);

  Variable* _NameVar;
  int _Frame = 0;
  int _CurrentFrame = -1;
  Search running_;
  Search asking_;
};

// On the zone's element set: every particle is thrown from the node "NPivot" of the figure $Model names
// (with no such figure it only falls), every sprite animation plays and every vanishing image is hidden.
// Reset shows the set's vanishing images again. Each element walked, hiding or showing, is a read of the
// zone's step; where they run out, the rest goes on in the next step. Showing walks only as far as the set's
// images were hidden since they were all last shown (Elements::HiddenVisuals), so it never walks more than
// hiding did.
class TA_Execute : public TriggerAction {
 public:
  explicit TA_Execute(TriggerRunner& zone) : TriggerAction(zone) {}
  std::unique_ptr<TriggerAction> Copy() override;
  void Activate(bool& isRunNext, ValueReads& reads) override;
  // The particles are thrown from the figure $Model names.
  WorkCost Cost() const override { return {1, ModelReads(), 0, 0}; }
  int MostReads() const override { return ModelReads(); }
  void Reset() override;
  // Leaves the images as they are.
  void Restart() override { done_ = 0; }
  bool GoOnReset(ValueReads& reads) override;

 private:
  TA_Execute(const TA_Execute&) = default;
  // The elements done so far.
  std::size_t done_ = 0;
};

// Every animated prop of the zone's element set plays the move AnimName from frame AnimFrame on its next
// step. Each prop of the set is a read of the zone's step; where they run out, the rest goes on in the next
// step.
class TA_ModelExecute : public TriggerAction {
 public:
  TA_ModelExecute(TriggerRunner& zone, Variable* anim, Variable* frame) : TriggerAction(zone), _AnimVar(anim), _FrameVar(frame) {}
  std::unique_ptr<TriggerAction> Copy() override;
  void Activate(bool& isRunNext, ValueReads& reads) override;
  void Reset() override {
    done_ = 0;
    move_.reset();
  }

 protected:
  // The move's name, copied once for the props.
  std::size_t TextCost() const override { return TextBytesOf(_AnimVar); }

 private:
  TA_ModelExecute(const TA_ModelExecute&) = default;
  Variable* _AnimVar;
  Variable* _FrameVar;
  // The move of the walk under way, which the props share, and the props done so far.
  std::shared_ptr<const AnimationReaction> move_;
  std::size_t done_ = 0;
};

// Figure Model goes limp.
class TA_Kill : public TriggerAction {
 public:
  TA_Kill(TriggerRunner& zone, Variable* model) : TriggerAction(zone), _ModelVar(model) {}
  std::unique_ptr<TriggerAction> Copy() override { return std::unique_ptr<TriggerAction>(new TA_Kill(*this)); }
  void Activate(bool& isRunNext, ValueReads& reads) override;

 private:
  TA_Kill(const TA_Kill&) = default;
  Variable* _ModelVar;
};

// Shows Text in Color (hexadecimal, read once) for Frames steps through the level scene. The only style is
// Fade; any other AppearStyle or DisappearStyle, an empty one included, is logged and read as Fade. Both are
// optional: an absent one is Fade and logs nothing.
class TA_MessageOnScreen : public TriggerAction {
 public:
  enum class Animation { Fade = 0 };

  TA_MessageOnScreen(TriggerRunner& zone, Variable* text, Variable* frames, const Color& color, Animation appear,
                     Animation disappear)
      : TriggerAction(zone), _TextVariable(text), _TimeVariable(frames), _Color(color), _AppearAnimation(appear),
        _DisappearAnimation(disappear) {}
  // Logs a style other than Fade through `log` (none: the engine log).
  static Animation GetTypeByString(std::string_view text, ScriptLog* log = nullptr);

  std::unique_ptr<TriggerAction> Copy() override { return std::unique_ptr<TriggerAction>(new TA_MessageOnScreen(*this)); }
  void Activate(bool& isRunNext, ValueReads& reads) override;

 protected:
  // The text, which the message keeps.
  std::size_t TextCost() const override { return TextBytesOf(_TextVariable); }

 private:
  TA_MessageOnScreen(const TA_MessageOnScreen&) = default;
  Variable* _TextVariable;
  Variable* _TimeVariable;
  Color _Color;
  Animation _AppearAnimation;
  Animation _DisappearAnimation;
};

// Plays the sound effect Name. A name the game has no clip of plays nothing; the level's log says so once
// for the action as read, from the level's load on.
class TA_Sound : public TriggerAction {
 public:
  TA_Sound(TriggerRunner& zone, Variable* name) : TriggerAction(zone), _SoundVar(name) {}
  std::unique_ptr<TriggerAction> Copy() override { return std::unique_ptr<TriggerAction>(new TA_Sound(*this)); }
  void Activate(bool& isRunNext, ValueReads& reads) override;

 protected:
  // The sound's name, looked up.
  std::size_t TextCost() const override { return TextBytesOf(_SoundVar); }

 private:
  TA_Sound(const TA_Sound&) = default;
  Variable* _SoundVar;
  // It or a copy named a clip the game lacks (shared by the copies).
  std::shared_ptr<bool> toldMissing_ = std::make_shared<bool>(false);
};

// Steers the level camera, each attribute optional, in this order: Follow (the camera follows that figure's
// camera node, or stops when there is no such figure); Smoothness (the camera's largest velocity change per
// step, a decimal or an integer); Zoom (relative to the level's normal zoom, a decimal or an integer); Stop
// (present: the camera stops, whatever the value, "" included). Follow="" follows no one, so it stops the
// camera too. Effect and Frames are read and not used.
class TA_Camera : public TriggerAction {
 public:
  TA_Camera(TriggerRunner& zone, Variable* follow, Variable* zoom, Variable* smoothness, Variable* effect,
            Variable* frames, Variable* stop)
      : TriggerAction(zone), _FollowVar(follow), _ZoomVar(zoom), _SmoothnessVar(smoothness), _EffectVar(effect),
        _FramesVar(frames), _IsStopVar(stop) {}
  std::unique_ptr<TriggerAction> Copy() override { return std::unique_ptr<TriggerAction>(new TA_Camera(*this)); }
  void Activate(bool& isRunNext, ValueReads& reads) override;

 private:
  TA_Camera(const TA_Camera&) = default;
  Variable* _FollowVar;
  Variable* _ZoomVar;
  Variable* _SmoothnessVar;
  Variable* _EffectVar;
  Variable* _FramesVar;
  Variable* _IsStopVar;
};

}  // namespace freerun
