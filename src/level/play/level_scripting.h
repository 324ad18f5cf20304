#pragma once
// The trigger scripts of a running level, as the level sees them. The module that runs trigger scripts sits
// above the level, so the level holds its scripts through this interface: whoever starts a level with
// scripts hands LevelMainController a factory, which makes one LevelScripting per level. The running level
// owns it and calls it at fixed points of its life:
//   build         Zones() makes the Trigger elements' zones and reads their scripts;
//   location made Attach(); its step runs Actions() first in the figures' pass, its reload resets them;
//   each figure   AddFigure() gives it its trigger contacts;
//   each step     AfterStep(), once the camera has placed the layers, the location has stepped and the
//                 step is counted: the zones' show and hide events against the camera's view of their layer;
//   each reload   Reload(), once the location is reloaded: a new run of the level begins;
//   leaving       Clear(): nothing of the scripts runs any more.

#include <memory>

namespace freerun {

class LevelMainController;
class Location;
class LocationTriggerActions;
class ModelHuman;
class TriggerZoneFactory;

class LevelScripting {
 public:
  virtual ~LevelScripting() = default;

  virtual TriggerZoneFactory& Zones() = 0;
  virtual LocationTriggerActions& Actions() = 0;
  virtual void Attach(Location& location) = 0;
  virtual void AddFigure(ModelHuman& model) = 0;
  virtual void AfterStep() = 0;
  virtual void Reload() {}
  // Pending actions are dropped.
  virtual void Clear() = 0;
};

class LevelScriptingFactory {
 public:
  virtual ~LevelScriptingFactory() = default;
  // The scripts of `level`, which is being set up (nothing of it is built yet).
  virtual std::unique_ptr<LevelScripting> Create(LevelMainController& level) = 0;
};

}  // namespace freerun
