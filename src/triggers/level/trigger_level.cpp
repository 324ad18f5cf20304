/*
 * Runs the trigger scripts of one level: it makes the zones, prepares their shared budgets at
 * load, and closes each step. Zones are first counted and numbered by CreateTrigger; InitTriggers
 * then initialises them, sizes the tables kept by zone index and reserves room for what each zone
 * may leave waiting. During play the zones come back here to ask for room for texts and waiting
 * checks and to report the bounds they met. AfterStep ends the step for the action runner and the
 * work meter together. Figures and models can be found only once Attach has given the level its
 * location, and until then the lookups answer null.
 */
#include "triggers/level/trigger_level.h"

#include <algorithm>

#include "character/model/model_human.h"
#include "character/model/model_object.h"
#include "engine/object.h"
#include "foundation/content_error.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_services.h"
#include "level/play/location.h"
#include "triggers/templates/template_module.h"
#include "triggers/trigger_limits.h"
#include "triggers/values/variable.h"
#include "triggers/world/location_trigger_world.h"
#include "triggers/zone/controller_trigger.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {

TriggerLevel::TriggerLevel(LevelMainController& level, TemplateModule& templates,
                           const trigger_limits::PlayBounds& bounds)
    : level_(level), templates_(templates), bounds_(bounds) {}

TriggerLevel::~TriggerLevel() = default;

// --- The level's life -----------------------------------------------------------------------------------

void TriggerLevel::Attach(Location& location) {
  location_ = &location;
  // The camera's node is fetched through the callback at each call rather than stored, so a node
  // that changes later is still the one found.
  world_ = std::make_unique<LocationTriggerWorld>(location, level_.GetRandom(), [this]() -> const ModelNode* {
    return level_.Camera().Node().Node;
  });
}

void TriggerLevel::AddFigure(ModelHuman& model) { model.SetControllerTrigger(std::make_unique<ControllerTrigger>(model)); }

void TriggerLevel::AfterStep() {
  // The order matters: the actions left waiting may still spend what this step left of its total,
  // so they finish before NextStep makes the shares whole. Visibility comes last, so what a zone
  // does on coming into view counts in the new step.
  actions_.FinishStep();
  work_.NextStep();
  for (TriggerRunner* zone : watched_) zone->SetVisible(InView(*zone));
}

// The zone's area is scaled and moved by its layer, then tested against a view centred on the
// origin. With the layer at x 100, scale 0.5 and an area from 20 to 60, the zone spans 110 to 130.
// Touching the view's edge counts as in view; a zone without a layer never is.
bool TriggerLevel::InView(const TriggerRunner& zone) {
  const engine::Object* layer = zone.Layer();
  if (!layer) return false;
  const engine::Vec3 origin = layer->Position();
  const engine::Vec2 scale = layer->LossyScale();
  const Rectangle& area = zone.rectangle;
  const float left = origin.x + scale.x * area.MinX();
  const float right = origin.x + scale.x * area.MaxX();
  const float top = origin.y + scale.y * area.MinY();
  const float bottom = origin.y + scale.y * area.MaxY();
  return left <= kViewWidth / 2 && right >= -kViewWidth / 2 && top <= kViewHeight / 2 && bottom >= -kViewHeight / 2;
}

ScriptLog& TriggerLevel::Log() const { return level_.Log(); }

// --- Zones ----------------------------------------------------------------------------------------------

std::unique_ptr<QuadRunner> TriggerLevel::CreateTrigger(float x, float y, float width, float height,
                                                        pugi::xml_node node, const std::string& file) {
  // Counting comes first, so the index is the new count less one: when the count reaches 3, the
  // zone gets index 2.
  loadBudget_.CountZone();
  const auto index = static_cast<std::size_t>(loadBudget_.Zones() - 1);
  return std::make_unique<TriggerRunner>(x, y, width, height, node, file, *this, index);
}

void TriggerLevel::InitTriggers(const std::vector<QuadRunner*>& triggers) {
  triggers_.clear();
  watched_.clear();
  for (QuadRunner* quad : triggers) {
    auto* zone = dynamic_cast<TriggerRunner*>(quad);
    if (!zone) continue;
    zone->Init();
    // The declared texts are the level's texts from the start.
    for (const auto& [key, variable] : zone->Script().Vars()) TextChanged(0, variable->TextBytes());
    triggers_.push_back(zone);
    if (zone->HasVisibility()) watched_.push_back(zone);
  }
  // Every zone made has its index below the count of zones made.
  const auto zones = static_cast<std::size_t>(loadBudget_.Zones());
  // The tables are sized by the zones made, not by those in triggers_, since a zone keeps its
  // index even when it is not in the list. They must be sized before ReserveRoom, which writes to
  // waitingNeeds_ by index.
  work_.SetZones(zones);
  actions_.SetZones(zones);
  waitingNeeds_.assign(zones, 0);
  for (const TriggerRunner* zone : triggers_) ReserveRoom(*zone);
}

std::size_t TriggerLevel::TableBytes() const {
  return work_.TableBytes() + actions_.TableBytes() + waitingNeeds_.capacity() * sizeof(int);
}

void TriggerLevel::ReserveRoom(const TriggerRunner& zone) {
  // The longest rest one of its loops can leave is its whole list; one more for the step that goes on with
  // its waiting checks.
  int longestRest = 0;
  // Events are summed over all loops, while for actions only the longest loop counts. Loops of 3
  // and 8 actions with 2 and 3 events give a longest rest of 8 and 5 events; if the zone's bounds
  // are no lower, that reserves room for 9 actions and 7 checks.
  int events = 0;
  for (std::size_t loop = 0; loop < zone.Script().Loops().size(); ++loop) {
    int rest = 0;
    for (const auto& action : zone.LoopActions(static_cast<int>(loop))) rest += action->ActionCount();
    longestRest = std::max(longestRest, rest);
    events += static_cast<int>(zone.Script().Loops()[loop]->Events.size());
  }
  if (!actions_.Reserve(zone, std::min(longestRest, bounds_.zonePendingActions) + 1)) {
    throw ContentError("the level's trigger zones need room for more than " + std::to_string(bounds_.pendingActions) +
                       " actions waiting for later steps (each zone the longest list of one of its loops, and one "
                       "more), passed at " + zone.Label());
  }
  // One check of each event its loops listen for, and the Enter and Collision of a figure's entry.
  const int checks = std::min(events, bounds_.zoneWaitingChecks) + 2;
  if (!waitingRoom_.Reserve(checks)) {
    throw ContentError("the level's trigger zones need room for more than " + std::to_string(bounds_.waitingChecks) +
                       " checks waiting for later steps (each zone one for each event of its loops, and two more), "
                       "passed at " + zone.Label());
  }
  // Kept by zone index so that adding and ending waiting checks both hand the room the same need.
  waitingNeeds_[zone.Index()] = waitingRoom_.Own(checks);
}

std::vector<FileFault> TriggerLevel::FileFaults() const {
  if (templates_.Fault().empty()) return {};
  return {{templates_.File(), templates_.Fault()}};
}

// --- Figures --------------------------------------------------------------------------------------------

TriggerFigure* TriggerLevel::FindFigure(std::string_view name) { return world_ ? world_->FindFigure(name) : nullptr; }

Random& TriggerLevel::GetRandom() { return level_.GetRandom(); }

// --- Texts ----------------------------------------------------------------------------------------------

namespace {

// The comparison comes before the subtraction because the sizes are unsigned: a text below the
// allowance would otherwise wrap to a huge number.
long long PastAllowance(std::size_t bytes) {
  const auto allowance = static_cast<std::size_t>(trigger_limits::kTextAllowance);
  return bytes > allowance ? static_cast<long long>(bytes - allowance) : 0;
}

}  // namespace

// What the present text already counts is given back, since a new text would replace it. With a
// bound of 1000, 900 held and a text 30 past the allowance, the new one may be 130 past it. Even
// with nothing left, a text may still fill the allowance.
std::size_t TriggerLevel::TextFits(std::size_t held) const {
  const long long left = bounds_.levelTextBytes - textHeld_ + PastAllowance(held);
  return static_cast<std::size_t>(trigger_limits::kTextAllowance + std::max(left, 0LL));
}

// Only the change past the allowance is counted, so a text going from 30 past it to below it takes
// 30 off the total. The size before must be the one last counted, or the total drifts.
void TriggerLevel::TextChanged(std::size_t before, std::size_t after) {
  textHeld_ += PastAllowance(after) - PastAllowance(before);
}

ModelHuman* TriggerLevel::FindModel(std::string_view name) const {
  return location_ ? location_->GetModelByName(name) : nullptr;
}

TriggerFigure* TriggerLevel::FigureOf(ModelHuman* model) {
  return model && world_ ? &world_->FigureOf(*model) : nullptr;
}

// The first zone to meet a bound is remembered before the comparison, so its own shares alone do
// not set othersMet_; a second zone or a bound of the level does. Repeated cuts leave boundsMet_
// alone but still update the rest.
void TriggerLevel::BoundMet(const TriggerRunner& zone, BoundOf bound, bool first) {
  if (first) ++boundsMet_;
  if (!overItsShares_) overItsShares_ = &zone;
  if (bound == BoundOf::Level || overItsShares_ != &zone) othersMet_ = true;
}

bool TriggerLevel::SpendActivateChecks(TriggerRunner& acting, const TriggerRunner& receiver) {
  // A zone holds at most kZoneElements loops, so the count fits an int; SpendLoopTests caps it at a share.
  return work_.SpendLoopTests(acting, static_cast<int>(receiver.Script().Loops().size()));
}

// The count passed in excludes the check now asking for room. On false nothing has been counted,
// and the caller must not keep the check.
bool TriggerLevel::KeepWaitingCheck(TriggerRunner& zone, std::size_t zoneWaiting) {
  const int waiting = static_cast<int>(zoneWaiting);
  const int need = waitingNeeds_[zone.Index()];
  if (waitingRoom_.Room(waiting, need) > 0) {
    waitingRoom_.Change(waiting, 1, need);
    // A check that waits goes on in the action runner's pass, where the zone's turns serve it.
    work_.WaitsInPass(zone);
    return true;
  }
  // A zone already at its share met its own bound; below it, the room shared by the level ran out.
  // FirstCut keeps the line from being logged at every further check.
  if (zone.FirstCut(ScriptCut::Checks, waiting >= waitingRoom_.Share() ? BoundOf::Zone : BoundOf::Level)) {
    zone.Log()->Error(zone.Label() + ": " + waitingRoom_.FullLine(waiting, "checks waiting for later steps") +
                      "; the events it gets while they would are not checked");
  }
  return false;
}

void TriggerLevel::WaitingChecksEnded(const TriggerRunner& zone, std::size_t zoneWaiting, std::size_t count) {
  // At most the checks that were waiting are given back: with 3 waiting and a count of 5, the
  // change is -3. The cast comes before the minus sign because the count is unsigned.
  waitingRoom_.Change(static_cast<int>(zoneWaiting), -static_cast<int>(std::min(count, zoneWaiting)),
                      waitingNeeds_[zone.Index()]);
}

// --- The factory ----------------------------------------------------------------------------------------

TriggerScripting::TriggerScripting(const trigger_limits::PlayBounds& bounds)
    : templates_(std::make_unique<TemplateModule>()), bounds_(bounds) {}

TriggerScripting::TriggerScripting(std::unique_ptr<TemplateModule> templates) : templates_(std::move(templates)) {}

TriggerScripting::~TriggerScripting() = default;

// Each level gets a reference to the one template module, which the factory goes on owning.
std::unique_ptr<LevelScripting> TriggerScripting::Create(LevelMainController& level) {
  return std::make_unique<TriggerLevel>(level, *templates_, bounds_);
}

}  // namespace freerun
