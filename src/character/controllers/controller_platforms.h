#pragma once
// The two detectors of a figure against the platforms the collision pass offers: raises detector on and off
// events for the animation player and keeps, per detector, the platforms it is on in order of entry. A
// detector reports an on event for every platform it enters, overlapping ones included, and an off event
// only after leaving the last; its platform is always the newest one still held.

#include <vector>

#include "character/animation/player_detector_event.h"
#include "character/controllers/belong.h"
#include "character/model/detector_line.h"
#include "level/runtime/affiliation.h"

namespace freerun {

class ModelHuman;
class QuadRunner;

class ControllerPlatforms {
 public:
  // The figure must have a skeleton with both detectors.
  explicit ControllerPlatforms(ModelHuman& model);

  // The detector pass over one platform: horizontal detector, then vertical.
  void Render(QuadRunner& platform);
  void Render(QuadRunner& platform, DetectorLine& detector);

  // The platform's position in that detector type's list, or -1.
  int Index(const QuadRunner& platform, DetectorLine::DetectorType type) const;
  // Removes that entry; the entries left in that list.
  int Remove(int index, DetectorLine::DetectorType type);
  // The detector stands on the newest platform of its list (unchanged for an empty list).
  void Update(DetectorLine& detector);
  void Input(QuadRunner& platform, DetectorLine& detector, int side);
  void Output(QuadRunner& platform, DetectorLine& detector);
  // Forgets the platforms; the belong list stays.
  void Reset();
  void Clear(const std::vector<QuadRunner*>& quads);
  const std::vector<QuadRunner*>& ActivePlatform(DetectorLine::DetectorType type) const;

  const std::vector<freerun::Belong>& Belongs() const { return _Belongs; }
  const std::vector<QuadRunner*>& Vertical() const { return _Vertical; }
  const std::vector<QuadRunner*>& Horizontal() const { return _Horizontal; }

 private:
  std::vector<QuadRunner*>& List(DetectorLine::DetectorType type);

  ModelHuman& _Model;
  DetectorLine* _DetectorH;
  DetectorLine* _DetectorV;
  std::vector<freerun::Belong> _Belongs;
  std::vector<QuadRunner*> _Vertical;
  std::vector<QuadRunner*> _Horizontal;
  Affiliation cachedAffiliationResult;
};

}  // namespace freerun
