#include "triggers/level/trigger_level.h"

#include <algorithm>

#include "character/model/model_human.h"
#include "character/model/model_object.h"
#include "engine/object.h"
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

TriggerLevel::TriggerLevel(LevelMainController& level, TemplateModule& templates)
    : level_(level), templates_(templates) {}

TriggerLevel::~TriggerLevel() = default;

// --- The level's life -----------------------------------------------------------------------------------

void TriggerLevel::Attach(Location& location) {
  location_ = &location;
  world_ = std::make_unique<LocationTriggerWorld>(location, level_.GetRandom(), [this]() -> const ModelNode* {
    return level_.Camera().Node().Node;
  });
}

void TriggerLevel::AddFigure(ModelHuman& model) { model.SetControllerTrigger(std::make_unique<ControllerTrigger>(model)); }

void TriggerLevel::AfterStep() {
  work_.NextStep();
  for (TriggerRunner* zone : watched_) zone->SetVisible(InView(*zone));
}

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
  work_.SetZones(triggers_.size());
  actions_.SetZones(triggers_.size());
  waitingRoom_.SetZones(triggers_.size());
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

long long PastAllowance(std::size_t bytes) {
  const auto allowance = static_cast<std::size_t>(trigger_limits::kTextAllowance);
  return bytes > allowance ? static_cast<long long>(bytes - allowance) : 0;
}

}  // namespace

std::size_t TriggerLevel::TextFits(std::size_t held) const {
  const long long left = trigger_limits::kLevelTextBytes - textHeld_ + PastAllowance(held);
  return static_cast<std::size_t>(trigger_limits::kTextAllowance + std::max(left, 0LL));
}

void TriggerLevel::TextChanged(std::size_t before, std::size_t after) {
  textHeld_ += PastAllowance(after) - PastAllowance(before);
}

ModelHuman* TriggerLevel::FindModel(std::string_view name) const {
  return location_ ? location_->GetModelByName(name) : nullptr;
}

TriggerFigure* TriggerLevel::FigureOf(ModelHuman* model) {
  return model && world_ ? &world_->FigureOf(*model) : nullptr;
}

bool TriggerLevel::EnterActivate(TriggerRunner& zone) {
  if (activateDepth_ >= kActivateNesting) {
    if (zone.FirstCut(ScriptCut::Nesting)) {
      Log().Error(zone.Label() + ": Activate actions nest more than " + std::to_string(kActivateNesting) +
                  " deep; those deeper do nothing");
    }
    return false;
  }
  ++activateDepth_;
  return true;
}

bool TriggerLevel::SpendActivateChecks(TriggerRunner& acting, const TriggerRunner& receiver) {
  // A zone holds at most kZoneElements loops, so the count fits an int; SpendLoopTests caps it at a share.
  return work_.SpendLoopTests(acting, static_cast<int>(receiver.Script().Loops().size()));
}

bool TriggerLevel::KeepWaitingCheck(TriggerRunner& zone, std::size_t zoneWaiting) {
  const int waiting = static_cast<int>(zoneWaiting);
  if (waitingRoom_.Room(waiting) > 0) {
    waitingRoom_.Change(waiting, 1);
    return true;
  }
  if (zone.FirstCut(ScriptCut::Checks)) {
    zone.Log()->Error(zone.Label() + ": " + waitingRoom_.FullLine(waiting, "checks waiting for later steps") +
                      "; the events it gets while they would are not checked");
  }
  return false;
}

void TriggerLevel::WaitingChecksEnded(std::size_t zoneWaiting, std::size_t count) {
  waitingRoom_.Change(static_cast<int>(zoneWaiting), -static_cast<int>(std::min(count, zoneWaiting)));
}

// --- The factory ----------------------------------------------------------------------------------------

TriggerScripting::TriggerScripting() : templates_(std::make_unique<TemplateModule>()) {}

TriggerScripting::TriggerScripting(std::unique_ptr<TemplateModule> templates) : templates_(std::move(templates)) {}

TriggerScripting::~TriggerScripting() = default;

std::unique_ptr<LevelScripting> TriggerScripting::Create(LevelMainController& level) {
  return std::make_unique<TriggerLevel>(level, *templates_);
}

}  // namespace freerun
