#pragma once
// The watcher of one Line event: a horizontal line at the zone's YQuad + position or a vertical one at its
// XQuad + position. Each step, for every figure inside the zone, it samples the side of the line the zone's
// tested node is on (integer positions, truncated toward zero). For a horizontal line the side is on or
// below it. For a vertical line it is (moving right since the last step) XOR (before the line): a node
// moving right is on the side when on or past the line, any other node when before it, so a node that
// stops or starts moving right changes side without crossing. A figure's first sample only records its
// side; a later sample on another side makes the zone check a Line event with this watcher's id. Sides
// are kept while a figure is outside the zone and forgotten only by Reset.
//
// A sample reads the zone's $Node and the line's position, work of the zone that it pays for first; a sample
// it cannot pay for is not taken. So that no crossing is lost to that, a figure's first side is that of the
// first sample the zone was due to take of it (TriggerScript::FirstLineSample), placed against the position
// read when the watcher first pays: a crossing made before then is heard late.

#include <string_view>
#include <utility>
#include <vector>

#include "foundation/geometry/point.h"
#include "triggers/values/value_reads.h"
#include "triggers/values/value_ref.h"
#include "triggers/world/trigger_world.h"

namespace freerun {

class TriggerFigure;
class TriggerScript;

enum class TriggerLineType { NONE = 0, VERTICAL = 1, HORIZONTAL = 2 };

class TriggerLine {
 public:
  TriggerLine(TriggerScript& parent, TriggerLineType type, ValueRef position, int eventId)
      : _Type(type), _Line(std::move(position)), _EventID(eventId), _Parent(parent) {}

  // "Vertical", "Horizontal", anything else NONE.
  static TriggerLineType GetLineType(std::string_view text);

  // One sample of `model`, the reads of $Node and of the position paid in `reads`; a figure lacking the node
  // $Node names is not sampled.
  void Check(TriggerFigure& model, ValueReads& reads);
  void Reset() { _StatusModel.clear(); }

  bool IsVertical() const { return _Type == TriggerLineType::VERTICAL; }
  TriggerLineType Type() const { return _Type; }
  const ValueRef& Position() const { return _Line; }
  int EventID() const { return _EventID; }

 private:
  TriggerLineType _Type;
  ValueRef _Line;
  int _EventID;
  // The side of `node` against the line at `position`, for a zone whose corner is at `corner`.
  bool SideOf(const TriggerFigure::NodePosition& node, int position, const Pointd& corner) const;

  TriggerScript& _Parent;
  // The side each figure was last seen on.
  std::vector<std::pair<const TriggerFigure*, bool>> _StatusModel;
};

}  // namespace freerun
