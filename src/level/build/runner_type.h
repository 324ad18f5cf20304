#pragma once
// The kind of a level runner (its TypeClass).

#include "foundation/xml/enum_names.h"

namespace freerun {

enum class RunnerType {
  Platform = 0,
  Visual = 1,
  // No runner takes this kind: trapezoids are platforms.
  Trapezoid = 2,
  Trigger = 3,
  Item = 4,
  Primitive = 5,
  Particle = 6,
  Animation = 7,
  Spawn = 8,
  Camera = 9,
  Area = 10,
};

FREERUN_ENUM_NAMES(RunnerType, {"Platform", RunnerType::Platform}, {"Visual", RunnerType::Visual},
                   {"Trapezoid", RunnerType::Trapezoid}, {"Trigger", RunnerType::Trigger},
                   {"Item", RunnerType::Item}, {"Primitive", RunnerType::Primitive},
                   {"Particle", RunnerType::Particle}, {"Animation", RunnerType::Animation},
                   {"Spawn", RunnerType::Spawn}, {"Camera", RunnerType::Camera}, {"Area", RunnerType::Area});

}  // namespace freerun
