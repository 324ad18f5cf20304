#pragma once
// One (platform, detector) entry of a figure's platform memory: the location tests these platforms first.
// Both are required, so both are taken by reference.

namespace freerun {

class DetectorLine;
class QuadRunner;

struct Belong {
  Belong(QuadRunner& platform, DetectorLine& detector) : Platform(&platform), Detector(&detector) {}

  QuadRunner* Platform;
  DetectorLine* Detector;
};

}  // namespace freerun
