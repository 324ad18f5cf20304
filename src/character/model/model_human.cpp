/*
 * Runs one character of the level: Render counts off its start delay, then steps physics,
 * triggers, keys, animation, detectors and effects in that order, while platform and prop contacts
 * arrive through the OnCollision methods. The body either follows a move of the animation player
 * or falls as a rag doll; PlayAnimation leads to the first, StartPhysics to the second, and IsPlay
 * gates the work that needs a move. A figure without a skeleton never gets its animation player or
 * key holder, which is why many methods test for them. Reset restores the state before the start,
 * after which Play must place and enable the figure again.
 */
#include "character/model/model_human.h"

#include <algorithm>
#include <cmath>

#include "character/animation/animation_info.h"
#include "character/animation/animation_interval.h"
#include "character/animation/animation_reaction.h"
#include "character/animation/controller_animations.h"
#include "character/controllers/controller_areas.h"
#include "character/controllers/controller_collisions.h"
#include "character/model/character_level_hooks.h"
#include "character/model/controller_physics.h"
#include "character/model/model_object.h"
#include "character/model/model_step_context.h"
#include "character/model/node_names.h"
#include "engine/log.h"
#include "level/runtime/quad_runner.h"

namespace freerun {

namespace {
constexpr std::string_view kBodyFallSound = "bodyfall1";
// The delay after which a fatal contact reloads the level.
constexpr float kDeathDelaySeconds = 1.0f;
}  // namespace

// The base takes its skins from the parameter, because the member copy _userData is not built yet
// while the base is constructed.
ModelHuman::ModelHuman(const freerun::UserData& userData, ModelStepContext& context, CharacterLevelHooks* hooks)
    : Model(userData.Skins, ModelType::Human, &context),
      _userData(userData),
      _LiveTime(userData.LiveTime()),
      stepContext_(context),
      hooks_(hooks) {
  SetColor(LineColor{userData.Color.r, userData.Color.g, userData.Color.b, userData.Color.a});
  SetName(userData.Name);
  if (!_ModelObject) {
    engine::Log::Error("Character \"" + userData.Name + "\" has no skeleton and stays disabled");
    return;
  }
  // A virtual call in a constructor stops at the class being built, so this runs ModelHuman::Init
  // and not an override of a further derived class.
  Init();
}

ModelHuman::~ModelHuman() = default;

// Needs a skeleton, since _ModelObject is dereferenced. Calling it again replaces the player and
// the key holder, so pointers taken from their getters do not survive it. The body stays invisible
// until Render finds the start delay over.
void ModelHuman::Init() {
  Model::Init();
  _controllerAnimations = std::make_unique<freerun::ControllerAnimations>(*this, *_ModelObject, stepContext_);
  _controllerKeys = std::make_unique<freerun::ControllerKeys>(*this);
  _controllerStatistics = freerun::ControllerStatistics();
  _ModelObject->SetVisible(false);
}

// --- Model slots ----------------------------------------------------------------------------------------

void ModelHuman::SetLayer(engine::Object* layer) {
  Model::SetLayer(layer);
  if (layer && _controllerModelEffect) _controllerModelEffect->SetLayer(layer);
}

// The layer and the effect may come in either order: SetLayer passes a later layer on to the
// effect, and this hands an already known layer to a later effect.
void ModelHuman::SetControllerModelEffect(std::unique_ptr<ModelEffectPart> part) {
  _controllerModelEffect = std::move(part);
  if (_controllerModelEffect && Layer()) _controllerModelEffect->SetLayer(Layer());
}

// Stays false through the start delay. Render therefore tests the bare _IsEnabled; with this
// method it would return before it could ever end the delay.
bool ModelHuman::IsEnabled() const { return _IsEnabled && _isDelayEnd; }

freerun::Rectangle ModelHuman::Rectangle() {
  if (!_isRectangleFixed && _controllerAnimations) _rectangle = RectangleNow();
  return _rectangle;
}

// The player's box is relative to the centre of mass and is shifted to the level here: an origin
// of (-20, -50) with the centre at (300, 200) gives (280, 150). Without a player the last stored
// box is returned.
freerun::Rectangle ModelHuman::RectangleNow() const {
  if (!_controllerAnimations) return _rectangle;
  freerun::Rectangle box = _controllerAnimations->BoundingBox();
  if (const ModelNode* com = _ModelObject->CenterOfMassNode()) {
    box.Origin.X += static_cast<float>(com->Start->X);
    box.Origin.Y += static_cast<float>(com->Start->Y);
  }
  return box;
}

void ModelHuman::fixRectangle(bool value) {
  // Unfreezing first lets Rectangle compute a fresh box before the flag goes up; otherwise a
  // second call with true would keep the box of the earlier pass.
  _isRectangleFixed = false;
  if (value) Rectangle();
  _isRectangleFixed = value;
}

void ModelHuman::StartPhysics() {
  if (_controllerAnimations) _controllerAnimations->Clear();
  Model::StartPhysics();
}

void ModelHuman::Render() {
  if (!_IsEnabled || !_ModelObject) return;
  if (!_isDelayEnd) {
    // One call is one step of waiting. With StartTime 2 and SlowModeFrames 1 the limit is 120: 120
    // calls return here and the 121st goes on; SlowModeFrames 3 makes the limit 360. A StartTime
    // of 0 does not wait.
    if (_TimeOut < _userData.StartTime * 60.0f * stepContext_.SlowModeFrames()) {
      _TimeOut += 1;
      return;
    }
    _isDelayEnd = true;
    _ModelObject->SetVisible(true);
  }
  _ControllerPhysics->Render(stepContext_.SlowModeFrames());
  // Outside the IsPlay test, so a rag doll still drives its line watchers and trigger events.
  if (_controllerTrigger) {
    _controllerTrigger->CheckLine();
    _controllerTrigger->CheckRenderEvents();
  }
  if (IsPlay()) {
    _controllerKeys->Render();
    _controllerAnimations->Render();
    DetectorsVelocity();
  }
  _ModelObject->RenderMacroNode();
  _ModelObject->RenderDetector();
  if (_controllerModelEffect) _controllerModelEffect->Render();
  SetCollisionBox();
  if (const ModelNode* com = _ModelObject->CenterOfMassNode()) _controllerStatistics.SetPosition(*com->Start, Sign());
  // Counts down only after Death(GameEndType) has set the flag. With _LiveTime 3 the third step
  // that gets here disables and hides the figure, and later calls return at the top. The test is
  // for exactly zero, so the count has to start from a positive whole number.
  if (_isDeath) {
    _LiveTime -= 1;
    if (_LiveTime == 0) {
      SetIsEnabled(false);
      _ModelObject->SetVisible(false);
    }
  }
}

// Each detector moves only when its own setting is not negative, and with both at -1 nothing is
// touched. The speed of the quad is added to the body's own, so the lead also covers the motion of
// a moving platform.
void ModelHuman::DetectorsVelocity() {
  const float a = _controllerAnimations->AutoPositionDetectorH();
  const float b = _controllerAnimations->AutoPositionDetectorV();
  if (a == -1 && b == -1) return;
  Vector3d v = _ModelObject->Velocity() + _VelocityQuadCurrent;
  const ModelNode* com = _ModelObject->CenterOfMassNode();
  if (b >= 0 && com) {
    if (ModelNode* detector = _ModelObject->DetectorVerticalNode()) {
      // With the centre at 100, a speed of 2, b = 10 and the figure facing left, the detector
      // lands at 100 + 8 - 10 = 98.
      detector->Start->X = com->Start->X + 4 * v.X + b * Sign();
      detector->Start->Y = com->Start->Y + 4 * v.Y;
    }
  }
  if (a >= 0) {
    ModelNode* detector = _ModelObject->DetectorHorizontalNode();
    const ModelNode* right = _ModelObject->ToeRight();
    const ModelNode* left = _ModelObject->ToeLeft();
    if (detector && right && left) {
      // Picks the leading toe: the larger X when facing right, the smaller when facing left. The
      // height of this detector is left as it is.
      const double x = Sign() >= 0 ? std::max(right->Start->X, left->Start->X)
                                   : std::min(right->Start->X, left->Start->X);
      detector->Start->X = x + 4 * v.X;
    }
  }
}

void ModelHuman::SetCollisionBox() {
  constexpr double kMax = std::numeric_limits<double>::max();
  for (ModelNode* node : _ModelObject->CollisibleNodes()) {
    // Edits the node in place. Subtracting two infinities of the same sign gives NaN, so an
    // infinite coordinate is replaced by the largest finite double of the same sign.
    Vector3d& p = *node->Start;
    if (std::isinf(p.X)) p.X = std::copysign(kMax, p.X);
    if (std::isinf(p.Y)) p.Y = std::copysign(kMax, p.Y);
  }
  // Unbounded: its far edges are not numbers, so every intersection test with it passes.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  _CollisionBox.Set(-kInf, -kInf, kInf, kInf);
}

// Falling is the last resort. The contact is dropped when no move plays, when a detector line
// marked Safe is on this very platform, or during a safe interval of the move; then the move may
// answer with a reaction, and only if none is taken does the figure go limp.
void ModelHuman::OnCollisionPlatform(const ModelEvent<Collision>& event) {
  if (!IsPlay()) return;
  const QuadRunner* platform = event.Data.Platform;
  const DetectorLine* vertical = _ModelObject->DetectorVerticalLine();
  const DetectorLine* horizontal = _ModelObject->DetectorHorizontalLine();
  if (vertical && platform == vertical->Platform() && vertical->Safe) return;
  if (horizontal && platform == horizontal->Platform() && horizontal->Safe) return;
  if (SafeInterval()) return;
  if (_controllerAnimations->CheckCollision(event.Data, AnimationEventCollision::Type::Quad)) return;
  StartPhysics();
  // A bot still goes limp above, but it neither stops the camera nor plays the sound nor reports a
  // death.
  if (IsBot() || !hooks_) return;
  hooks_->StopCamera();
  hooks_->PlaySound(kBodyFallSound);
  hooks_->Death(*this, kDeathDelaySeconds);
}

void ModelHuman::OnCollisionModel(const Collision& collision) {
  if (!_controllerAnimations) return;
  // Quad is also the type for a contact without a model or with a model that is neither kind of
  // primitive.
  auto type = AnimationEventCollision::Type::Quad;
  if (collision.Model && collision.Model->Type() == ModelType::Primitive) type = AnimationEventCollision::Type::Primitive;
  if (collision.Model && collision.Model->Type() == ModelType::PrimitiveAnimated) {
    type = AnimationEventCollision::Type::PrimitiveAnimated;
  }
  // A prop never kills: whether a reaction came does not matter.
  _controllerAnimations->CheckCollision(collision, type);
}

void ModelHuman::Reset() {
  if (!_ModelObject) return;
  StopPhysics();
  _controllerAnimations->Clear();
  _ControllerCollisions->Reset();
  _controllerKeys->Reset();
  if (_controllerTrigger) _controllerTrigger->Reset();
  if (_controllerModelEffect) _controllerModelEffect->Reset();
  _collectedBonuses.clear();
  _collectedTricks.clear();
  Model::Reset();
  // The counter and the flag go back together: with _isDelayEnd left true, Render would skip the
  // wait of the next run.
  _TimeOut = 0;
  _isDelayEnd = false;
  // A reaction still waiting for its quad must not fire in the next run.
  _DelayReaction = nullptr;
  _isDeath = false;
  _LiveTime = _userData.LiveTime();
  _IsArrest = false;
  _ModelObject->SetVisible(false);
  _IsEnabled = false;
  _VelocityQuadCurrent = Vector3d::Zero();
  _VelocityQuadPrevious = Vector3d::Zero();
  // The totals go up before the next line clears them; swapped, the level would receive an empty
  // run. Only the player's own figure reports.
  if (_userData.IsSelf && hooks_) hooks_->AddRunStatistics(_controllerStatistics);
  _controllerStatistics.Reset();
}

// --- Start and moves ------------------------------------------------------------------------------------

void ModelHuman::Start(const SpawnPoint* spawn) { Play(spawn); }

// The nodes are reset before the body is moved, so the pivot is placed from the reset pose. The
// start move is chosen at once, but Render does not advance it until the start delay is over.
void ModelHuman::Play(const SpawnPoint* spawn) {
  if (!spawn || !_ModelObject) return;
  _ControllerPhysics->NodeReset();
  _ModelObject->Position(Vector3d(spawn->Position.X, spawn->Position.Y, 0), NodeName::Pivot);
  PlayAnimation(spawn->Reaction);
  SetIsEnabled(true);
}

void ModelHuman::PlayAnimation(const AnimationReaction* reaction) {
  if (!reaction) return;
  if (reaction->Name == AnimationReaction::NameDeath) {
    StartPhysics();
    // The float picks the overload that informs the level through the hooks; it does not set
    // _isDeath, so it does not start the _LiveTime countdown.
    Death(kDeathDelaySeconds);
    return;
  }
  PlayAnimation(reaction->Name, reaction->Reverse, reaction->FirstFrame);
}

void ModelHuman::PlayAnimation(std::string_view name, bool reverse, int firstFrame) {
  PlayAnimation(_userData.Animation(name), reverse, firstFrame);
}

void ModelHuman::PlayAnimation(const AnimationInfo* info, bool reverse, int firstFrame) {
  if (!info || !_controllerAnimations) return;
  // A move the player refuses must leave the present move (or the rag doll) as it is.
  if (!_controllerAnimations->CanPlay(*info, firstFrame)) return;
  // Physics and the old move are stopped only once the new move is accepted, and the statistics
  // likewise record accepted moves only.
  _ControllerPhysics->Stop();
  _controllerAnimations->Stop();
  _controllerAnimations->Play(info, reverse, firstFrame);
  _controllerStatistics.SetAnimation(*info);
}

void ModelHuman::StopAnimation() {
  if (_controllerAnimations) _controllerAnimations->Stop();
}

const AnimationInfo* ModelHuman::AnimationByName(std::string_view name) const { return _userData.Animation(name); }

// --- Contacts -------------------------------------------------------------------------------------------

void ModelHuman::OnActiveArea(const QuadRunner& quad) {
  if (IsPlay()) _controllerAnimations->CheckArea(quad);
}

void ModelHuman::CheckDelayAction(const QuadRunner& quad) {
  if (!_DelayReaction || !_DelayReaction->CheckNameHash(quad.NameHash)) return;
  const AnimationReaction* reaction = _DelayReaction;
  // The slot is emptied before playing, so a delay reaction set while the new move starts is not
  // wiped. It stays empty even if the player refuses the move.
  _DelayReaction = nullptr;
  PlayAnimation(reaction);
}

void ModelHuman::Arrest() {
  if (hooks_) hooks_->Arrest(*this);
}

// Records how the run ended and starts the countdown in Render; the level is not told here.
void ModelHuman::Death(GameEndType type) {
  if (_isDeath) return;
  _isDeath = true;
  _controllerStatistics.SetGameOver(type);
}

void ModelHuman::Death(float delaySeconds) {
  if (hooks_) hooks_->Death(*this, delaySeconds);
}

void ModelHuman::TrickGetByModel() {
  if (hooks_) hooks_->TrickGetByModel(*this);
}

// The pointer is stored without a check for duplicates, so the same bonus passed twice counts
// twice.
void ModelHuman::CollectBonus(const void* bonus, int score) {
  _collectedBonuses.push_back({bonus, score});
  _controllerStatistics.SetBonus();
}

void ModelHuman::CollectTrick(const void* trick, int score) {
  _collectedTricks.push_back({trick, score});
  _controllerStatistics.SetTrick();
}

void ModelHuman::AddCoin(int score) {
  _controllerStatistics.SetCoin(score);
  if (hooks_) hooks_->AddCoins(score);
}

void ModelHuman::UseGadget(GadgetType type) { _controllerStatistics.SetGadget(type); }

// Bonuses of 10 and 20 with a trick of 50 give 80; coins are not included, as AddCoin sends them
// to the statistics and the hooks.
int ModelHuman::CollectedPoints() const {
  int points = 0;
  for (const CollectedScore& bonus : _collectedBonuses) points += bonus.Score;
  for (const CollectedScore& trick : _collectedTricks) points += trick.Score;
  return points;
}

void ModelHuman::SetVelocityQuads(const Vector3d& value) {
  // The old value must be saved before it is overwritten. With current (2, 0), a call with (3, 0)
  // leaves previous (2, 0) and current (3, 0); Z is not touched.
  _VelocityQuadPrevious.X = _VelocityQuadCurrent.X;
  _VelocityQuadPrevious.Y = _VelocityQuadCurrent.Y;
  _VelocityQuadCurrent.X = value.X;
  _VelocityQuadCurrent.Y = value.Y;
}

// --- Reaction filter inputs -----------------------------------------------------------------------------

AnimationReaction* ModelHuman::SortAnimation(std::span<AnimationReaction* const> reactions,
                                             const AnimationDeltaData* delta, const QuadRunner* platform) {
  AnimationDeltaData deltaH;
  AnimationDeltaData deltaV;
  ReactionQuery query =
      ReactionFilter::FigureQuery(*_ModelObject, Sign(), _VelocityQuadCurrent, platform, deltaH, deltaV);
  query.DeltaC = delta;
  // This span looks into reactionAreas_, which the next call rewrites, so the query must not be
  // kept beyond this sort.
  query.Areas = ActiveReactionAreas(reactions);
  query.FigureMayDoTricks = _userData.IsTrick;
  return filter_.GetReaction(reactions, query, stepContext_.GetRandom());
}

std::span<const ReactionArea> ModelHuman::ActiveReactionAreas(std::span<AnimationReaction* const> reactions) {
  // The filter asks only whether an area of a reaction's TriggerName offers it: one plain area stands for
  // every area of that name that does, so the list is as long as the names asked, not the areas held.
  reactionAreas_.clear();
  const freerun::ControllerAreas* areas = _ControllerCollisions ? _ControllerCollisions->ControllerAreas() : nullptr;
  if (!areas) return reactionAreas_;
  for (const AnimationReaction* reaction : reactions) {
    if (!reaction || reaction->TriggerName.empty()) continue;
    const int name = reaction->_triggerNameHash;
    const auto listed = [name](const ReactionArea& area) { return area.NameHash == name; };
    // Each name is listed once: for reactions asking for A, A and B where only A is offered, the
    // list holds a single A.
    if (std::none_of(reactionAreas_.begin(), reactionAreas_.end(), listed) && areas->Offers(name, _userData.IsTrick)) {
      reactionAreas_.push_back({name, ReactionArea::Kind::Plain});
    }
  }
  return reactionAreas_;
}

double ModelHuman::Distance(const Model& model1, const Model& model2, std::string_view nodeName1,
                            std::string_view nodeName2) {
  const Vector3d* p1 = model1.Position(nodeName1, true);
  const Vector3d* p2 = model2.Position(nodeName2, true);
  // NaN makes every ordered comparison false, so a caller's "closer than" test fails when a node
  // is missing.
  if (!p1 || !p2) return std::numeric_limits<double>::quiet_NaN();
  return Vector3d::Distance(*p1, *p2);
}

// --- Views ----------------------------------------------------------------------------------------------

bool ModelHuman::IsPlay() const { return _controllerAnimations && _controllerAnimations->IsPlay(); }

int ModelHuman::Sign() const { return _controllerAnimations ? _controllerAnimations->Sign() : 1; }

std::string ModelHuman::AnimationName() const { return _controllerAnimations ? _controllerAnimations->Name() : ""; }

int ModelHuman::CurrentFrame() const { return _controllerAnimations ? _controllerAnimations->CurrentFrame() : 0; }

const AnimationInfo* ModelHuman::Animation() const {
  return _controllerAnimations ? _controllerAnimations->Animation() : nullptr;
}

bool ModelHuman::SafeInterval() const { return _controllerAnimations && _controllerAnimations->SafeInterval(); }

bool ModelHuman::LockInterval() const { return _controllerAnimations && _controllerAnimations->LockInterval(); }

bool ModelHuman::IsActionInterval() const {
  return _controllerAnimations && _controllerAnimations->IsActionInterval();
}

int ModelHuman::PlatformAnticipationFrames() const {
  const AnimationInfo* info = Animation();
  return info ? info->PlatformAnticipationFrames : 0;
}

// --- KeyContext -----------------------------------------------------------------------------------------

bool ModelHuman::TutorialRefuses(const KeyVariables& key) { return hooks_ && hooks_->TutorialRefuses(*this, key); }

// The level is asked only for figures that may do tricks; without hooks the answer is false.
bool ModelHuman::TrickNotBought() const { return _userData.IsTrick && hooks_ && hooks_->TrickNotBought(); }

void ModelHuman::ShowTrickNotBought() {
  if (hooks_) hooks_->ShowTrickNotBought();
}

void ModelHuman::ReportKeyToTriggers(const std::string& text) {
  if (_controllerTrigger) _controllerTrigger->ReportKey(text);
}

}  // namespace freerun
