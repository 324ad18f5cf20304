#pragma once
// An axis-aligned rectangle that figures stand on, run against and slide along.

#include <string>

#include "level/runtime/quad_runner.h"

namespace freerun {

class PlatformRunner : public QuadRunner {
 public:
  // Corners (x, y), (x + width, y), (x + width, y + height), (x, y + height); slope type 0.
  PlatformRunner(std::string name, float x, float y, float width, float height, bool sticky);

  std::string_view ClassName() const override { return "PlatformRunner"; }
  // "[platform:(x=X,y=Yw=Wh=H)]" from the bounding rectangle.
  std::string ToString() const override;
};

}  // namespace freerun
