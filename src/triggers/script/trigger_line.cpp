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

bool TriggerLine::SideOf(const TriggerFigure::NodePosition& node, int position, const Pointd& corner) const {
  // The line's place is summed in single precision, as the zone's corner is kept.
  if (_Type == TriggerLineType::HORIZONTAL) {
    return SaturatingInt(node.Y) >= SaturatingInt(static_cast<float>(corner.Y) + static_cast<float>(position));
  }
  if (_Type == TriggerLineType::VERTICAL) {
    // The side depends on the motion too: a node that stops or starts moving right changes side where it is.
    const bool movingRight = node.X - node.PreviousX > 0;
    const bool before =
        SaturatingInt(node.X) < SaturatingInt(static_cast<float>(corner.X) + static_cast<float>(position));
    return movingRight != before;
  }
  return false;
}

void TriggerLine::Check(TriggerFigure& model, ValueReads& reads) {
  const std::optional<TriggerFigure::NodePosition> node = model.Node(_Parent.ReadTestedNode(reads));
  if (!node) return;
  const int position = reads.Int(*_Line);
  const Pointd corner = _Parent.ZoneCorner().value_or(Pointd());
  const bool side = SideOf(*node, position, corner);
  auto seen = std::find_if(_StatusModel.begin(), _StatusModel.end(),
                           [&model](const auto& entry) { return entry.first == &model; });
  if (seen == _StatusModel.end()) {
    // First seen: on the side of the first sample the zone was due to take (the same as this one unless a
    // cut kept the watcher from sampling then).
    const TriggerFigure::NodePosition* first = _Parent.FirstLineSample(model);
    _StatusModel.emplace_back(&model, first ? SideOf(*first, position, corner) : side);
    seen = std::prev(_StatusModel.end());
  }
  if (seen->second == side) return;
  seen->second = side;
  _Parent.CheckEvent(TE_Line(_EventID), &model);
}

}  // namespace freerun
