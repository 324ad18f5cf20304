/*
 * Reads a spawn point or camera from its XML node: the position, then an optional name and an
 * optional reaction parsed from the Animation attribute.
 */
#include "level/build/spawn_runner.h"

#include "character/animation/animation_loader.h"
#include "character/animation/animation_xml.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {

SpawnRunner::SpawnRunner(pugi::xml_node node)
    : Runner(XmlUtils::ParseFloat(node.attribute("X"), 0), XmlUtils::ParseFloat(node.attribute("Y"), 0)),
      Node(node) {
  TypeClass = RunnerType::Spawn;
  if (pugi::xml_attribute name = node.attribute("Name")) SetName(std::string(XmlUtils::NameOf(name)));
  if (pugi::xml_attribute animation = node.attribute("Animation")) {
    const std::string_view reaction = XmlUtils::NameOf(animation);
    try {
      Reaction = AnimationLoader::ParseReaction(animation_xml::SplitPipe(reaction));
    } catch (const ContentError& e) {
      // Rethrown against the attribute, so the error points at Animation and not just at the
      // reaction text.
      throw ContentError::ForAttribute(animation, e.Detail());
    }
  }
}

// The base constructor reads everything and sets the kind to Spawn, which is then replaced.
CameraRunner::CameraRunner(pugi::xml_node node) : SpawnRunner(node) { TypeClass = RunnerType::Camera; }

}  // namespace freerun
