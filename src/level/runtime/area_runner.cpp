/*
 * Builds rectangular areas of a level, choosing the class from the entry's type, and keeps a
 * record of each holder currently attached to an area. Holders attach through Hold and leave
 * through Release; enabling or disabling an area tells them that its offers may have changed, and
 * destroying it makes them forget it.
 */
#include "level/runtime/area_runner.h"

#include <algorithm>
#include <utility>

#include "foundation/xml/xml_utils.h"
#include "level/runtime/arrest_area_runner.h"
#include "level/runtime/trick_area_runner.h"
#include "level/runtime/tutorial_area_runner.h"

namespace freerun {

AreaRunner::AreaRunner(float x, float y, float width, float height, std::string name, pugi::xml_node node)
    : AreaRunner(x, y, width, height, std::move(name), node, AreaType::None) {}

AreaRunner::AreaRunner(float x, float y, float width, float height, std::string name, pugi::xml_node node,
                       AreaType type)
    : QuadRunner(Vector3d(x, y), Vector3d(x + width, y), Vector3d(x + width, y + height), Vector3d(x, y + height),
                 false, 1, std::move(name)),
      Node(node),
      type_(type) {
  TypeClass = RunnerType::Area;
}

std::unique_ptr<AreaRunner> AreaRunner::Create(float x, float y, float width, float height, pugi::xml_node node,
                                               SpriteAtlasCache* atlases) {
  std::string typeName = XmlUtils::RequireName(node, "Type");
  std::string name = XmlUtils::RequireName(node, "Name");
  std::unique_ptr<AreaRunner> area;
  if (typeName == "Trick") {
    area = std::make_unique<TrickAreaRunner>(x, y, width, height, std::move(name), node, atlases);
  } else if (typeName == "Help") {
    area = std::make_unique<TutorialAreaRunner>(x, y, width, height, std::move(name), node);
  } else if (typeName == "Catch") {
    area = std::make_unique<ArrestAreaRunner>(x, y, width, height, std::move(name), node);
  } else {
    // An unrecognised type is no error: it becomes a plain area, and TypeName still keeps the
    // text.
    area = std::make_unique<AreaRunner>(x, y, width, height, std::move(name), node);
  }
  area->TypeName = std::move(typeName);
  return area;
}

bool AreaRunner::OnKeyClick(const KeyVariables& /*key*/) { return true; }

void AreaRunner::Activate(ModelHuman& /*model*/) {}

void AreaRunner::Deactivate(ModelHuman& /*model*/) {}

ReactionArea AreaRunner::ReactionInfo(const ModelHuman& /*model*/) const {
  ReactionArea area;
  area.NameHash = NameHash;
  return area;
}

AreaRunner::~AreaRunner() {
  // Forget may call Release and shorten the list, so the back is read afresh on each pass. Derived
  // parts are already destroyed here, so a holder can use only what AreaRunner itself offers.
  while (!holders_.empty()) {
    AreaHolder* holder = holders_.back().holder;
    holder->Forget(*this);
    // Let go of here when the holder did not.
    if (!holders_.empty() && holders_.back().holder == holder) holders_.pop_back();
  }
}

void AreaRunner::SetIsEnabled(bool value) {
  QuadRunner::SetIsEnabled(value);
  NoteOffers();
}

// Adds a record without looking for an earlier one by the same holder; HoldOf would find only the
// first. Use the returned reference before the next Hold or Release, which may move records.
AreaHold& AreaRunner::Hold(AreaHolder& holder) {
  AreaHold& hold = holders_.emplace_back();
  hold.holder = &holder;
  return hold;
}

void AreaRunner::Release(AreaHolder& holder) {
  if (AreaHold* hold = HoldOf(holder)) {
    *hold = holders_.back();
    // The last record has filled the gap, so removal shifts nothing but does not keep the order.
    holders_.pop_back();
  }
}

AreaHold* AreaRunner::HoldOf(const AreaHolder& holder) {
  for (AreaHold& hold : holders_) {
    if (hold.holder == &holder) return &hold;
  }
  return nullptr;
}

bool AreaRunner::IsHeldBy(const AreaHolder& holder) const {
  return std::any_of(holders_.begin(), holders_.end(), [&](const AreaHold& hold) { return hold.holder == &holder; });
}

void AreaRunner::NoteOffers() {
  // By index: a holder recounts its record in place.
  for (std::size_t i = 0; i < holders_.size(); ++i) holders_[i].holder->OffersChanged(*this);
}

}  // namespace freerun
