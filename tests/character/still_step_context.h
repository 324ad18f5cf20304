#pragma once
// The step context of a test level that only the figure's own rules matter to: a settable slow-motion
// divisor, a seeded generator, silent move sounds and a camera standing at the origin.

#include "character/model/still_step_context.h"

namespace freerun::testing_support {

using freerun::StillStepContext;

}  // namespace freerun::testing_support
