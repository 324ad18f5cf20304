#pragma once
// A character of the level: the player's runner or a bot (a hunter or another figure). Owns its key holder,
// animation player, statistics and, installed by other modules, its trigger contacts and effects; Render is
// the per-step update of one character, in a fixed order. Calls up to the running level go through
// CharacterLevelHooks.

#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "character/animation/player_owner.h"
#include "character/animation/reaction_filter.h"
#include "character/controllers/controller_statistics.h"
#include "character/game_end_type.h"
#include "character/input/controller_keys.h"
#include "character/model/model.h"
#include "character/model/model_human_parts.h"
#include "character/settings/user_data.h"
#include "foundation/geometry/rectangle.h"
#include "foundation/geometry/vector3d.h"

namespace freerun {

class AnimationInfo;
class AnimationReaction;
class CharacterLevelHooks;
class ControllerAnimations;
class DetectorLine;
class QuadRunner;

// What a spawn point offers a figure: where its pivot goes and the move it starts with.
struct SpawnPoint {
  Vector3d Position;
  // None: the figure is placed and enabled but plays nothing.
  const AnimationReaction* Reaction = nullptr;
};

// A collected bonus or completed trick, as far as the figure counts it.
struct CollectedScore {
  const void* Source = nullptr;
  int Score = 0;
};

class ModelHuman : public Model, public PlayerOwner, public KeyContext {
 public:
  static constexpr std::string_view StartAnimation = "JumpOff";
  static constexpr int MainModelNodesCount = 46;

  // Created disabled and invisible. `context` (the running level's step services) must outlive the figure;
  // `hooks` may be null (nothing goes up to a level).
  ModelHuman(const freerun::UserData& userData, ModelStepContext& context, CharacterLevelHooks* hooks = nullptr);
  ~ModelHuman() override;

  // --- Model slots ----------------------------------------------------------------------------
  void SetLayer(engine::Object* layer) override;
  // Enabled and the delayed start is over.
  bool IsEnabled() const override;
  // The animation player's current box around the centre of mass; frozen while fixRectangle is set.
  freerun::Rectangle Rectangle() override;
  void Init() override;
  // The player is cleared (no move, facing right), then rag-doll mode.
  void StartPhysics() override;
  void OnCollisionPlatform(const ModelEvent<Collision>& event) override;
  void OnCollisionModel(const Collision& collision) override;
  // One fixed step of the character.
  void Render() override;
  // Back to the created state (the location starts it again).
  void Reset() override;

  // --- Start and moves --------------------------------------------------------------------------
  // Plays at `spawn`; nothing without one.
  void Start(const SpawnPoint* spawn);
  // Moves the body so that "NPivot" lands on the spawn, plays its start reaction and enables the figure.
  void Play(const SpawnPoint* spawn);
  // "Death" goes limp and ends the run after 1 s; any other name plays that move with the reaction's
  // Reverse and FirstFrame. Nothing for none.
  void PlayAnimation(const AnimationReaction* reaction);
  void PlayAnimation(const AnimationReaction& reaction) override { PlayAnimation(&reaction); }
  // The move of that name from the figure's own move table; nothing for a name the table lacks.
  void PlayAnimation(std::string_view name, bool reverse, int firstFrame);
  void PlayAnimation(const AnimationInfo* info, bool reverse, int firstFrame);
  void StopAnimation();
  const AnimationInfo* AnimationByName(std::string_view name) const;

  // --- Contacts ---------------------------------------------------------------------------------
  // An area became active: its area events of the current move.
  void OnActiveArea(const QuadRunner& quad);
  // The figure left `quad`: a reaction waiting for a quad of that name plays.
  void CheckDelayAction(const QuadRunner& quad);
  void Arrest() override;
  // Only the first call counts.
  void Death(GameEndType type);
  void CollectBonus(const void* bonus, int score);
  void CollectTrick(const void* trick, int score);
  // Counts the coin and adds its score to the save (which is written at once).
  void AddCoin(int score);
  void UseGadget(GadgetType type);
  int CollectedPoints() const;
  int collectedBonusesCount() const { return static_cast<int>(_collectedBonuses.size()); }
  int collectedTricksCount() const { return static_cast<int>(_collectedTricks.size()); }

  // --- Reaction filter inputs -------------------------------------------------------------------
  // The filter's inputs come from ReactionFilter::FigureQuery (detector deltas, velocity relative to
  // `platform`), plus `delta`, the active areas and whether the figure may do tricks.
  AnimationReaction* SortAnimation(std::span<AnimationReaction* const> reactions, const AnimationDeltaData* delta,
                                   const QuadRunner* platform) override;

  // The distance between two named nodes; NaN when a model has no skeleton or lacks a node.
  static double Distance(const Model& model1, const Model& model2, std::string_view nodeName1,
                         std::string_view nodeName2);

  // --- Collision pass support -------------------------------------------------------------------
  // The pass sets it at its start and clears it at its end, so one rectangle serves the whole pass.
  void fixRectangle(bool value);
  bool isRectangleFixed() const { return _isRectangleFixed; }
  // The box Rectangle gives at the figure's present pose and place, as the next pass will see it, even while
  // the pass has it frozen.
  freerun::Rectangle RectangleNow() const;
  const freerun::Rectangle& CollisionBox() const { return _CollisionBox; }
  void SetCollisionBox();
  // Places the detectors ahead of the body along its present velocity.
  void DetectorsVelocity();

  // --- Views --------------------------------------------------------------------------------------
  bool IsBot() const override { return _userData.IsBot(); }
  bool IsSelf() const { return _userData.IsSelf; }
  int AI() const { return _userData.AI; }
  const std::vector<std::string>& Arrests() const { return _userData.Arrests; }
  const std::vector<std::string>& Murders() const { return _userData.Murders; }
  const std::string& ModelName() const { return _userData.Name; }
  bool IsLoss() const { return _userData.IsLost; }
  bool IsVictory() const { return _userData.IsVictory; }
  const std::string& BirthSpawn() const { return _userData.BirthSpawn; }
  bool IsTrick() const { return _userData.IsTrick; }
  bool IsPlay() const;
  // Facing: +1 right, -1 left.
  int Sign() const;
  std::string AnimationName() const;
  int CurrentFrame() const;
  const AnimationInfo* Animation() const;
  bool SafeInterval() const;
  bool LockInterval() const;
  bool IsActionInterval() const;
  int PlatformAnticipationFrames() const;

  freerun::ControllerKeys& ControllerKeys() { return *_controllerKeys; }
  freerun::ControllerAnimations* ControllerAnimations() const { return _controllerAnimations.get(); }
  freerun::ControllerStatistics& controllerStatistics() { return _controllerStatistics; }
  const freerun::ControllerStatistics& controllerStatistics() const { return _controllerStatistics; }
  freerun::UserData& UserData() { return _userData; }
  const freerun::UserData& UserData() const { return _userData; }
  CharacterLevelHooks* Hooks() const { return hooks_; }
  void SetHooks(CharacterLevelHooks* hooks) { hooks_ = hooks; }

  // Installed by the modules that build them; each may stay missing.
  TriggerContactsPart* ControllerTrigger() const { return _controllerTrigger.get(); }
  void SetControllerTrigger(std::unique_ptr<TriggerContactsPart> part) { _controllerTrigger = std::move(part); }
  ModelEffectPart* controllerModelEffect() const { return _controllerModelEffect.get(); }
  void SetControllerModelEffect(std::unique_ptr<ModelEffectPart> part);

  bool IsDeath() const { return _isDeath; }
  void SetIsDeath(bool value) { _isDeath = value; }
  bool IsDelayEnd() const { return _isDelayEnd; }
  void SetIsDelayEnd(bool value) { _isDelayEnd = value; }
  bool IsGadget() const { return _IsGadget; }
  void SetIsGadget(bool value) { _IsGadget = value; }
  float LiveTime() const { return _LiveTime; }
  float TimeOut() const { return _TimeOut; }

  // --- PlayerOwner ------------------------------------------------------------------------------
  bool IsHuman() const override { return true; }
  freerun::ControllerKeys* Keys() override { return _controllerKeys.get(); }
  const AnimationReaction* DelayReaction() const override { return _DelayReaction; }
  void SetDelayReaction(const AnimationReaction* reaction) override { _DelayReaction = reaction; }
  // The run ends for this figure after `delaySeconds` (through the hooks).
  void Death(float delaySeconds) override;
  void TrickGetByModel() override;
  Vector3d VelocityQuadCurrent() const override { return _VelocityQuadCurrent; }
  Vector3d VelocityQuadPrevious() const { return _VelocityQuadPrevious; }
  // previous := current, current := value (X and Y).
  void SetVelocityQuads(const Vector3d& value) override;

  // --- KeyContext -------------------------------------------------------------------------------
  bool TutorialRefuses(const KeyVariables& key) override;
  bool TrickNotBought() const override;
  void ShowTrickNotBought() override;
  void ReportKeyToTriggers(const std::string& text) override;

 private:
  // The figure's areas as the reaction filter sees them when it sorts `reactions`.
  std::span<const ReactionArea> ActiveReactionAreas(std::span<AnimationReaction* const> reactions);

  std::unique_ptr<freerun::ControllerKeys> _controllerKeys;
  std::unique_ptr<freerun::ControllerAnimations> _controllerAnimations;
  std::unique_ptr<TriggerContactsPart> _controllerTrigger;
  std::unique_ptr<ModelEffectPart> _controllerModelEffect;
  freerun::UserData _userData;
  bool _IsGadget = false;
  std::vector<CollectedScore> _collectedBonuses;
  std::vector<CollectedScore> _collectedTricks;
  const AnimationReaction* _DelayReaction = nullptr;
  float _TimeOut = 0;
  float _TimeKill = 120;
  float _LiveTime = 0;
  freerun::ControllerStatistics _controllerStatistics;
  bool _isDeath = false;
  Vector3d _VelocityQuadCurrent;
  Vector3d _VelocityQuadPrevious;
  bool _IsArrest = false;
  freerun::Rectangle _CollisionBox;
  bool _isRectangleFixed = false;
  freerun::Rectangle _rectangle;
  bool _isDelayEnd = false;

  ModelStepContext& stepContext_;
  CharacterLevelHooks* hooks_ = nullptr;
  ReactionFilter filter_;
  std::vector<ReactionArea> reactionAreas_;
};

}  // namespace freerun
