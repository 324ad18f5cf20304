/*
 * Turns the contact between the figure's two detectors and each offered platform into on and off
 * events for the animation player. The measured affiliation is compared with the list of platforms
 * that detector already holds: a new contact is appended and announced, a lost one is removed and
 * announced only when the list becomes empty. The lists keep entry order, so their last element is
 * the platform the detector stands on. Both detectors share one cached affiliation, so a result
 * must be used before the next detector is measured.
 */
#include "character/controllers/controller_platforms.h"

#include "character/animation/controller_animations.h"
#include "character/model/model_human.h"
#include "character/model/model_object.h"
#include "level/runtime/quad_runner.h"

namespace freerun {

ControllerPlatforms::ControllerPlatforms(ModelHuman& model)
    : _Model(model),
      _DetectorH(model.ModelObject() ? model.ModelObject()->DetectorHorizontalLine() : nullptr),
      _DetectorV(model.ModelObject() ? model.ModelObject()->DetectorVerticalLine() : nullptr) {
  // Room for what two detectors touch at once, so that running never allocates.
  constexpr std::size_t kTouchedAtOnce = 8;
  _Belongs.reserve(kTouchedAtOnce);
  _Horizontal.reserve(kTouchedAtOnce);
  _Vertical.reserve(kTouchedAtOnce);
}

std::vector<QuadRunner*>& ControllerPlatforms::List(DetectorLine::DetectorType type) {
  return type == DetectorLine::DetectorType::Vertical ? _Vertical : _Horizontal;
}

const std::vector<QuadRunner*>& ControllerPlatforms::ActivePlatform(DetectorLine::DetectorType type) const {
  return type == DetectorLine::DetectorType::Vertical ? _Vertical : _Horizontal;
}

void ControllerPlatforms::Render(QuadRunner& platform) {
  platform.SetTempPoint(_Model.PlatformAnticipationFrames());
  if (_DetectorH) Render(platform, *_DetectorH);
  if (_DetectorV) Render(platform, *_DetectorV);
  platform.RecoveryPoints();
}

void ControllerPlatforms::Render(QuadRunner& platform, DetectorLine& detector) {
  Affiliation& affiliation = cachedAffiliationResult;
  platform.DetectorAffiliation(detector, affiliation);
  const int index = Index(platform, detector.Type);
  if (index == -1 && affiliation.Type >= 1) {
    // The side is worked out first because it takes the affiliation that the next line clears.
    const int side = platform.Side(detector, affiliation, _Model.Sign());
    affiliation.Clear();
    List(detector.Type).push_back(&platform);
    _Belongs.emplace_back(platform, detector);
    // The detector must already point at the new platform when Input raises the on event.
    Update(detector);
    Input(platform, detector, side);
    return;
  }
  if (index == -1) return;
  // Still touching: it has left only when it swept across an edge and is now wholly clear of the quad.
  const bool left = affiliation.Type < 1 || (affiliation.CrossList3.empty() && !affiliation.Hits);
  if (!left) return;
  const int remaining = Remove(index, detector.Type);
  // Walks backwards so that an erase never shifts an entry still to be visited. Both platform and
  // detector must match, since the other detector may still be on this platform.
  for (std::size_t k = _Belongs.size(); k-- > 0;) {
    if (_Belongs[k].Platform == &platform && _Belongs[k].Detector == &detector) {
      _Belongs.erase(_Belongs.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
  Update(detector);
  // With A then B entered, leaving A keeps B and raises nothing; leaving B gives 0 remaining and
  // raises the off event.
  if (remaining == 0) Output(platform, detector);
}

int ControllerPlatforms::Index(const QuadRunner& platform, DetectorLine::DetectorType type) const {
  const std::vector<QuadRunner*>& list = ActivePlatform(type);
  for (std::size_t k = 0; k < list.size(); ++k) {
    if (list[k] == &platform) return static_cast<int>(k);
  }
  return -1;
}

int ControllerPlatforms::Remove(int index, DetectorLine::DetectorType type) {
  std::vector<QuadRunner*>& list = List(type);
  // An index outside the list removes nothing and returns the unchanged size.
  if (index < 0 || index >= static_cast<int>(list.size())) return static_cast<int>(list.size());
  // Erasing in place keeps the entry order on which Update relies.
  list.erase(list.begin() + index);
  return static_cast<int>(list.size());
}

void ControllerPlatforms::Update(DetectorLine& detector) {
  const std::vector<QuadRunner*>& list = List(detector.Type);
  if (!list.empty()) detector.SetPlatform(list.back());
}

void ControllerPlatforms::Input(QuadRunner& platform, DetectorLine& detector, int side) {
  if (freerun::ControllerAnimations* player = _Model.ControllerAnimations()) {
    player->CheckDetectors(DetectorEvent{&detector, DetectorEventType::On, side});
  }
  platform.RecoveryPoints();
}

void ControllerPlatforms::Output(QuadRunner& /*platform*/, DetectorLine& detector) {
  if (freerun::ControllerAnimations* player = _Model.ControllerAnimations()) {
    player->CheckDetectors(DetectorEvent{&detector, DetectorEventType::Off, -1});
  }
  // Cleared after the event, so the player's check still finds the platform just left on the
  // detector.
  detector.SetPlatform(nullptr);
}

void ControllerPlatforms::Reset() {
  _Vertical.clear();
  _Horizontal.clear();
  if (_DetectorH) _DetectorH->SetPlatform(nullptr);
  if (_DetectorV) _DetectorV->SetPlatform(nullptr);
}

// Drops the quads from both lists without raising off events; a quad in neither list is passed
// over.
void ControllerPlatforms::Clear(const std::vector<QuadRunner*>& quads) {
  for (QuadRunner* quad : quads) {
    for (auto type : {DetectorLine::DetectorType::Vertical, DetectorLine::DetectorType::Horizontal}) {
      const int index = Index(*quad, type);
      if (index >= 0) Remove(index, type);
    }
  }
}

}  // namespace freerun
