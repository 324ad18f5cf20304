#pragma once
// A platform whose top edge slants: the left side is `height` tall, the right side `height1`.

#include <string>

#include "level/runtime/quad_runner.h"

namespace freerun {

class TrapezoidRunner : public QuadRunner {
 public:
  // Corners (x, y), (x + width, y + height - height1), (x + width, y + height), (x, y + height).
  TrapezoidRunner(std::string name, int type, float x, float y, float width, float height, float height1,
                  bool sticky);

  std::string_view ClassName() const override { return "TrapezoidRunner"; }

  using QuadRunner::Hit;
  // Inside when the point lies strictly between the lines of the top and bottom edges and between those of
  // the left and right sides; with `equality` a point on one of those lines counts too.
  bool Hit(double x, double y, bool equality) const override;
};

}  // namespace freerun
