#pragma once
// How the level build makes trigger zones without knowing their scripts: the module that runs trigger
// scripts gives a factory in the build options; without one every Trigger element becomes a plain zone
// quad that senses nothing (PlaceholderQuadRunner).

#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "level/build/file_fault.h"

namespace freerun {

class QuadRunner;

class TriggerZoneFactory {
 public:
  virtual ~TriggerZoneFactory() = default;

  // The zone of one Trigger element: a quad of runner kind Trigger with corners (x, y) to
  // (x + width, y + height); it reads the rest of `node` itself. `file` names the file that holds `node`.
  virtual std::unique_ptr<QuadRunner> CreateTrigger(float x, float y, float width, float height,
                                                    pugi::xml_node node, const std::string& file) = 0;
  // Every object of the level exists: each zone made here reads its script, in the order of `triggers`
  // (the level's trigger list, tree order).
  virtual void InitTriggers(const std::vector<QuadRunner*>& triggers) = 0;
  // After InitTriggers: the files the zones' scripts read that were missing or could not be used (the
  // templates file); the level is listed as built without them.
  virtual std::vector<FileFault> FileFaults() const { return {}; }
};

}  // namespace freerun
