/*
 * Works through the sections of the moves document and fills the library with settings, reaction
 * groups and moves. Init sets the folder that ParseAnimations and ReloadAnimations use, so it has
 * to run first. Parse follows the order of dependence: event groups are only indexed by name,
 * reaction groups are read in full, and ReadMove then resolves names from both while it builds a
 * move. A ContentError thrown on the way ends in ParseAnimations, which logs it, clears the
 * library and returns false.
 */
#include "character/animation/animation_loader.h"

#include <limits>
#include <stdexcept>

#include "character/animation/animation_info.h"
#include "character/animation/animation_library.h"
#include "character/animation/animation_reaction.h"
#include "character/animation/animation_xml.h"
#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/util/string_extensions.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {

namespace {

// The element children of `node`, skipping text.
template <class F>
void ForEachElement(pugi::xml_node node, F&& f) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() == pugi::node_element) f(child);
  }
}

// A float attribute truncated toward zero into int range.
int TruncatedInt(pugi::xml_attribute attr) {
  const float value = XmlUtils::ParseFloat(attr, 0);
  // Casting a float outside int's range is undefined, hence the clamps. The test is >= because a
  // 32-bit maximum rounds up to 2147483648 as a float, which is already too large. Within range,
  // 3.9 gives 3 and -3.9 gives -3.
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace

// The loader is a member of the library, so the pointer must not be used once that library is
// destroyed.
AnimationLoader* AnimationLoader::Current() {
  AnimationLibrary* library = AnimationLibrary::Current();
  return library ? &library->Loader() : nullptr;
}

bool AnimationLoader::Init() {
  _xmlPath = std::string(kFolder);
  return ParseAnimations();
}

bool AnimationLoader::ReloadAnimations() {
  // Clearing first keeps old moves and reactions from mixing with the new ones. Pointers to them
  // held elsewhere are invalid afterwards, even if the new file has the same names.
  _library.Clear();
  return ParseAnimations();
}

bool AnimationLoader::ParseAnimations() {
  const std::string file = _xmlPath + "/" + std::string(kFile);
  std::unique_ptr<pugi::xml_document> document =
      XmlUtils::OpenXMLDocument(_xmlPath, kFile, XmlUtils::OpenXmlType::Normal, true);
  if (!document) {
    engine::Log::Error("Moves file \"" + file + "\" could not be opened; no moves are loaded");
    _library.Clear();
    return false;
  }
  try {
    Parse(*document);
  } catch (const ContentError& e) {
    engine::Log::Error(std::string(e.InFile(file, *document).what()) + "; no moves are loaded");
    // Parse may have stored settings, groups and some moves before it threw; clearing keeps a
    // partly read file from being used. Exceptions of other types are not caught here.
    _library.Clear();
    return false;
  }
  return true;
}

void AnimationLoader::Parse(const pugi::xml_document& document) {
  const pugi::xml_node root = document.child("root");
  if (!root) throw ContentError("the root element must be \"root\"");

  const pugi::xml_node config = XmlUtils::RequireChild(root, "Config");
  const pugi::xml_node camera = XmlUtils::RequireChild(config, "Camera");
  const pugi::xml_node taser = XmlUtils::RequireChild(config, "Taser");
  const pugi::xml_node eventGroupsNode = XmlUtils::RequireChild(root, "EventGroups");
  const pugi::xml_node reactionGroupsNode = XmlUtils::RequireChild(root, "ReactionGroups");
  const pugi::xml_node moves = XmlUtils::RequireChild(root, "Moves");

  LocationCameraSettings& cam = _library.Camera;
  cam.MinZoom = XmlUtils::ParseFloat(camera.attribute("MinZoom"), 0.1f);
  // The layers' zoom divides by it.
  if (!(cam.MinZoom > 0)) {
    throw ContentError::ForAttribute(camera.attribute("MinZoom"), "the camera's smallest zoom must be above 0");
  }
  cam.MaxZoom = XmlUtils::ParseFloat(camera.attribute("MaxZoom"), 1.3f);
  cam.CurrentZoom = XmlUtils::ParseFloat(camera.attribute("CurrZoom"), 0.5f);
  CatchingSettings& catching = _library.Catching;
  catching.DistanceFactor = XmlUtils::ParseFloat(taser.attribute("Distance"), 250);
  catching.Timeout = XmlUtils::ParseFloat(taser.attribute("Time"), 0.3f);
  catching.HeightFactor = XmlUtils::ParseFloat(taser.attribute("HeightFactor"), 1);

  // The limits apply to one reading of the file. ParseAnimations does not clear the library before
  // it parses, so without this a second call would start with the first one's totals.
  _library.ResetBudget();
  EventGroupMap eventGroups;
  ForEachElement(eventGroupsNode, [&](pugi::xml_node group) {
    // Of two groups with the same name, the later one wins. Only the element is stored; the events
    // stay null until an interval names the group, so an unused group costs nothing and errors
    // inside it go unreported.
    eventGroups.insert_or_assign(XmlUtils::Require(group, "Name").value(), EventGroup{group, nullptr});
  });

  ForEachElement(reactionGroupsNode, [&](pugi::xml_node node) {
    AnimationGroup group;
    group.Name = XmlUtils::Require(node, "Name").value();
    // Nothing is charged for reading a reaction into a group. The cost arises when an event copies
    // the group's entries.
    ForEachElement(node, [&](pugi::xml_node r) { group.Reactions.push_back(AnimationReaction::Read(r, _library)); });
    _library.Groups().Add(std::move(group));
  });

  // Moves are read in file order, which decides what a trick's Parts can find.
  ForEachElement(moves, [&](pugi::xml_node move) { ReadMove(move, eventGroups); });

  _library.Binary().ClearCachedBinary();
}

// Builds the move completely and gives it to the move table as the last step. An exception before
// that frees it through `owned`, so a partial move never reaches the table, and a trick cannot
// find itself among its parts.
void AnimationLoader::ReadMove(pugi::xml_node node, EventGroupMap& eventGroups) {
  const bool isTrick = XmlUtils::ParseInt(node.attribute("Trick"), 0) != 0;
  std::unique_ptr<AnimationInfo> owned = isTrick ? std::make_unique<AnimationTrickInfo>() : std::make_unique<AnimationInfo>();
  AnimationInfo& info = *owned;
  info.Name = node.name();
  info._isPart = XmlUtils::ParseBool(node.attribute("Part"), false);
  info.Id = XmlUtils::ParseInt(node.attribute("ID"), 0);
  info.FileName = XmlUtils::ParseString(node.attribute("FileName"), "");
  info.FirstFrame = XmlUtils::ParseInt(node.attribute("FirstFrame"), 0);
  // Left out, the value is 2; given as 0 or less, it is raised to 1.
  info.MidFrames = std::max(1, XmlUtils::ParseInt(node.attribute("MidFrames"), 2));
  info._endFrame = XmlUtils::ParseInt(node.attribute("EndFrame"), 0);
  info.PivotNode = XmlUtils::Require(node, "PivotNode").value();
  info.Type = XmlUtils::ParseInt(node.attribute("Type"), 1);
  info.SubType = XmlUtils::ParseInt(node.attribute("SubType"), 0);
  info.Priority = XmlUtils::ParseInt(node.attribute("Priority"), 1);
  info.Binding = XmlUtils::ParseBool(node.attribute("Binding"), false);
  info.DeltaDetectorH = XmlUtils::ParseFloat(node.attribute("DeltaDetectorH"), 0);
  info.DeltaDetectorV = XmlUtils::ParseFloat(node.attribute("DeltaDetectorV"), 0);
  info.Mirror = XmlUtils::ParseBool(node.attribute("Mirror"), true);
  info.Velocity = Vector3f(XmlUtils::ParseFloat(node.attribute("VelocityX"), 0),
                           XmlUtils::ParseFloat(node.attribute("VelocityY"), 0), 0);
  info.Gravity = Vector3f(0, XmlUtils::ParseFloat(node.attribute("Gravity"), 0), 0);
  info.AutoPositionDetectorH = XmlUtils::ParseFloat(node.attribute("AutoPositionDetectorH"), -1);
  info.AutoPositionDetectorV = XmlUtils::ParseFloat(node.attribute("AutoPositionDetectorV"), -1);
  info.LandingPositionDetectorH = XmlUtils::ParseFloat(node.attribute("LandingPositionDetectorH"), -1);
  info.LandingPositionDetectorV = XmlUtils::ParseFloat(node.attribute("LandingPositionDetectorV"), -1);
  info.PlatformAnticipationFrames = TruncatedInt(node.attribute("PlatformAnticipationFrames"));

  if (isTrick) {
    auto& trick = static_cast<AnimationTrickInfo&>(info);
    trick.IsTrick = true;
    if (pugi::xml_attribute parts = node.attribute("Parts")) {
      for (const std::string& name : animation_xml::SplitPipe(parts.value())) {
        AnimationInfo* part = _library.Moves().Find(name);
        if (!part) throw ContentError::ForAttribute(parts, "trick part \"" + name + "\" is not a move defined before it");
        // The trick borrows its parts by plain pointer, so they have to stay alive for as long as
        // the trick uses them.
        trick._animationParts.push_back(part);
      }
    }
  }

  for (pugi::xml_node intervalNode : node.children("Interval")) {
    std::vector<const AnimationInterval*> groups;
    if (pugi::xml_attribute names = intervalNode.attribute("Groups")) {
      for (const std::string& name : animation_xml::SplitPipe(names.value())) {
        auto it = eventGroups.find(name);
        if (it == eventGroups.end()) throw ContentError::ForAttribute(names, "no event group is named \"" + name + "\"");
        // Read at its first use only, then shared: its reactions are made once.
        EventGroup& group = it->second;
        // Ten intervals naming the same group read its element once and copy its events ten times.
        // All the copies point to the same reactions.
        if (!group.events) {
          group.events = std::make_unique<AnimationInterval>(AnimationInterval::ReadEvents(group.node, _library));
        }
        // The pointer stays good while this list is in use, because map entries do not move and
        // `events` is not replaced once set.
        groups.push_back(group.events.get());
      }
    }
    // Read copies the group events into the interval, which is why the map and its shared groups
    // can be destroyed when Parse returns.
    info.Intervals.push_back(AnimationInterval::Read(intervalNode, groups, _library));
  }
  _library.Moves().Add(std::move(owned));
}

// The caller owns the result. Unlike AnimationReaction::Read, this does not register it with the
// library, so it is absent from Reactions(), and fields other than name, frame and Reverse keep
// their defaults.
std::unique_ptr<AnimationReaction> AnimationLoader::ParseReaction(std::span<const std::string> pArray) {
  if (pArray.empty()) return nullptr;
  if (pArray.size() < 2) {
    throw ContentError("reaction text \"" + pArray[0] + "\" needs a move name and a first frame separated by \"|\"");
  }
  auto asIntOr = [](const std::string& text, int fallback) {
    try {
      return ObjectTypeExtensions::AsInt(text);
    } catch (const std::invalid_argument&) {
      return fallback;
    }
  };
  // The pieces "Jump", "12", "1" give move Jump from frame 12 with Reverse set. The pieces "Jump",
  // "x" give frame 0 with Reverse off.
  auto reaction = std::make_unique<AnimationReaction>(pArray[0], asIntOr(pArray[1], 0));
  reaction->Reverse = pArray.size() > 2 && asIntOr(pArray[2], 0) > 0;
  return reaction;
}

}  // namespace freerun
