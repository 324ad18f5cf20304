#include "triggers/script/trigger_line.h"

#include <algorithm>

#include "triggers/script/trigger_event.h"
#include "triggers/script/trigger_script.h"
#include "triggers/world/trigger_world.h"

namespace freerun {

TriggerLineType TriggerLine::GetLineType(std::string_view text) {
  if (text == "Vertical") return TriggerLineType::VERTICAL;
  if (text == "Horizontal") return TriggerLineType::HORIZONTAL;
  return TriggerLineType::NONE;
}

void TriggerLine::Check(TriggerFigure& model) {
  const std::optional<TriggerFigure::NodePosition> node = model.Node(_Parent.NodeName());
  if (!node) return;
  const Pointd corner = _Parent.ZoneCorner().value_or(Pointd());
  bool side = false;
  // The line's place is summed in single precision, as the zone's corner is kept.
  if (_Type == TriggerLineType::HORIZONTAL) {
    side = SaturatingInt(node->Y) >= SaturatingInt(static_cast<float>(corner.Y) + static_cast<float>(GetValue()));
  } else if (_Type == TriggerLineType::VERTICAL) {
    // The side depends on the motion too: a node that stops or starts moving right changes side where it is.
    const bool movingRight = node->X - node->PreviousX > 0;
    const bool before =
        SaturatingInt(node->X) < SaturatingInt(static_cast<float>(corner.X) + static_cast<float>(GetValue()));
    side = movingRight != before;
  }
  auto seen = std::find_if(_StatusModel.begin(), _StatusModel.end(),
                           [&model](const auto& entry) { return entry.first == &model; });
  if (seen == _StatusModel.end()) {
    _StatusModel.emplace_back(&model, side);
    return;
  }
  if (seen->second == side) return;
  seen->second = side;
  _Parent.CheckEvent(TE_Line(_EventID), &model);
}

}  // namespace freerun
