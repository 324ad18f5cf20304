#pragma once
// Named positions of a level: spawn points, where characters appear and start their optional first move,
// and camera points, where the camera starts. Neither has an engine object or per-step work.

#include <memory>

#include <pugixml.hpp>

#include "character/animation/animation_reaction.h"
#include "level/build/runner.h"

namespace freerun {

class SpawnRunner : public Runner {
 public:
  // Reads X, Y (0), Name and Animation ("move|frame[|reverse]"). Throws ContentError on a malformed value.
  explicit SpawnRunner(pugi::xml_node node);

  std::string_view ClassName() const override { return "SpawnRunner"; }
  bool Render() override { return true; }

  // The element the point was read from.
  pugi::xml_node Node;
  // The move a character starts with here; nothing when the element names none.
  std::unique_ptr<AnimationReaction> Reaction;
};

class CameraRunner : public SpawnRunner {
 public:
  explicit CameraRunner(pugi::xml_node node);
  std::string_view ClassName() const override { return "CameraRunner"; }
};

}  // namespace freerun
