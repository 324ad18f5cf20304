#pragma once
// Tuning values that the moves file's Config element sets for the camera and for catching.

namespace freerun {

struct LocationCameraSettings {
  float MinZoom = 0.1f;
  float MaxZoom = 1.3f;
  float CurrentZoom = 0.5f;
};

struct CatchingSettings {
  // Taser reach, level units.
  float DistanceFactor = 250;
  // Seconds.
  float Timeout = 0.3f;
  float HeightFactor = 1;
};

}  // namespace freerun
