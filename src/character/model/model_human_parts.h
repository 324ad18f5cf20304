#pragma once
// The controllers of a figure that other modules build: its trigger contacts, its visual effects and its
// catching. The figure and its collision controller hold them through these interfaces, installed after
// construction, and skip every call while one is missing.

#include <string>

namespace freerun {

class ModelHuman;
class QuadRunner;

namespace engine {
class Object;
}

// The trigger zones a figure is inside.
class TriggerContactsPart {
 public:
  virtual ~TriggerContactsPart() = default;
  // A trigger quad offered by the collision pass.
  virtual void Check(QuadRunner& trigger) = 0;
  // After the quads of the collision pass: every zone the figure is inside that the pass did not offer is
  // offered now, wherever it is.
  virtual void OfferListed() {}
  // The per-step line watchers and per-step events of the zones the figure is in.
  virtual void CheckLine() = 0;
  virtual void CheckRenderEvents() = 0;
  // An accepted key becomes a key event of every zone the figure is in.
  virtual void ReportKey(const std::string& text) = 0;
  virtual void Reset() = 0;
};

// The sprites a figure shows (paralysis, taser, flashes).
class ModelEffectPart {
 public:
  virtual ~ModelEffectPart() = default;
  virtual void Render() = 0;
  virtual void Reset() = 0;
  virtual void SetLayer(engine::Object* layer) = 0;
};

// A hunter's catching of other figures.
class CatchingPart {
 public:
  virtual ~CatchingPart() = default;
  // The catching step against one other figure of the level.
  virtual void Render(ModelHuman& other) = 0;
  virtual void Stop() = 0;
};

}  // namespace freerun
