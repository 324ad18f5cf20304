/*
 * Steps audio, then video, skipping either one that is null.
 */
#include "engine/devices/devices.h"

namespace freerun::engine {

void Devices::Update(double seconds) {
  if (audio) audio->Update(seconds);
  if (video) video->Update(seconds);
}

}  // namespace freerun::engine
