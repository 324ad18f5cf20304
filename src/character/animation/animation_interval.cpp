/*
 * Turns interval and event-group elements into lists of typed events, where an event carries the
 * reactions and sounds it sets off. Read takes the element's attributes first, then its own
 * events, then copies in the events of the shared groups. ReadEvents runs just the event step, so
 * a group is held in the same type as an interval. What is built is charged to the library through
 * Spend, and copies are charged again. Content errors leave as exceptions, and the half-built
 * interval is dropped.
 */
#include "character/animation/animation_interval.h"

#include "character/animation/animation_group.h"
#include "character/animation/animation_library.h"
#include "character/animation/animation_reaction.h"
#include "character/animation/animation_xml.h"
#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {

namespace {

// Builds an event's parameters; `honourGroups` is set for the kinds whose Groups attribute adds reactions.
AnimationEventParam GetEventParam(pugi::xml_node node, bool honourGroups, AnimationLibrary& library) {
  AnimationEventParam param;
  if (pugi::xml_node reactions = node.child("Reactions")) {
    for (pugi::xml_node r : reactions.children()) {
      // The library keeps the reaction and the parameter holds just a pointer to it, so copies of
      // an event share the same reactions.
      if (r.type() == pugi::node_element) param.Reaction.push_back(AnimationReaction::Read(r, library));
    }
  }
  // Charges the one event the caller is building plus its own reactions; group reactions and
  // sounds are charged further down as entries only. An event with 2 reactions of its own, a group
  // of 3 and 1 sound costs 1 event and 6 entries in total.
  library.Spend(1, param.Reaction.size(), node);
  // When `honourGroups` is false, a Groups attribute is passed over without a message.
  if (pugi::xml_attribute groups = node.attribute("Groups"); honourGroups && groups) {
    for (const std::string& name : animation_xml::SplitPipe(groups.value())) {
      const AnimationGroup* group = library.Groups().GetGroup(name);
      if (!group) throw ContentError::ForAttribute(groups, "no reaction group is named \"" + name + "\"");
      // Charged before the insert, so a group that breaks the limit is refused before its entries
      // are copied. Repeats are not filtered here: a name that comes up twice adds its reactions,
      // and their cost, twice.
      library.Spend(0, group->Reactions.size(), node);
      param.Reaction.insert(param.Reaction.end(), group->Reactions.begin(), group->Reactions.end());
    }
  }
  for (pugi::xml_node sound : node.children("Sound")) {
    library.Spend(0, 1, sound);
    const std::string name = XmlUtils::Require(sound, "Name").value();
    param.Sound.emplace_back(name, animation_xml::RequireInt(sound, "Type"));
  }
  return param;
}

// The match is exact and case-sensitive. Other text, such as "up", gives Key::None without a
// warning.
Key KeyOf(std::string_view text) {
  if (text == "Up") return Key::Up;
  if (text == "Down") return Key::Down;
  if (text == "Left") return Key::Left;
  if (text == "Right") return Key::Right;
  return Key::None;
}

// Only logs, so loading goes on. `what` is a clause without a full stop, because the closing words
// are added after it.
void WarnNeverFires(pugi::xml_node node, const char* attribute, const std::string& what) {
  engine::Log::Warning("[AnimationLoader]: element \"" + ElementPath(node) + "\", attribute \"" + attribute +
                       "\": " + what + "; the event never fires for it");
}

// A value other than 0, 1 or 2 is kept: it matches no detector event, so the event never fires.
DetectorEventType DetectorTypeOf(pugi::xml_node node) {
  // A missing Type counts as 0 and so raises no warning.
  const int type = XmlUtils::ParseInt(node.attribute("Type"), 0);
  if (type < 0 || type > 2) {
    WarnNeverFires(node, "Type", "detector event type " + std::to_string(type) + " is not 0, 1 or 2");
  }
  return static_cast<DetectorEventType>(type);
}

// A value other than 1, 2 or 3 is kept: it matches no collision kind.
std::vector<AnimationEventCollision::Type> CollisionTypesOf(pugi::xml_node node) {
  std::vector<AnimationEventCollision::Type> types;
  // Each value is judged alone: for the values 1 and 7 there is one warning, about 7, and both
  // stay in the list, so 1 can still match.
  for (int t : animation_xml::ParseIntList(node.attribute("Types"))) {
    if (t < 1 || t > 3) WarnNeverFires(node, "Types", "collision type " + std::to_string(t) + " is not 1, 2 or 3");
    types.push_back(static_cast<AnimationEventCollision::Type>(t));
  }
  return types;
}

// `from` must not be the same vector as `to`, since inserting a vector's own range into itself is
// undefined.
template <class Event>
void AppendEvents(std::vector<Event>& to, const std::vector<Event>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

AnimationInterval AnimationInterval::Read(pugi::xml_node node, std::span<const AnimationInterval* const> groups,
                                          AnimationLibrary& library) {
  AnimationInterval interval;
  interval.PreParse(node);
  interval.Parse(node, library);
  // The interval's node is passed, not the group's, so a limit error points at the interval that
  // named the group. The pointers must not be null, and a group listed twice is appended twice.
  for (const AnimationInterval* group : groups) interval.Append(*group, node, library);
  return interval;
}

// PreParse is skipped, so frames, flags and boxes keep their defaults. They cannot leak into an
// interval, because Append copies event lists only.
AnimationInterval AnimationInterval::ReadEvents(pugi::xml_node node, AnimationLibrary& library) {
  AnimationInterval events;
  events.Parse(node, library);
  return events;
}

void AnimationInterval::Append(const AnimationInterval& group, pugi::xml_node node, AnimationLibrary& library) {
  // Counted before anything is copied, so a large group named thousands of times is refused early.
  std::size_t events = 0;
  std::size_t entries = 0;
  // The generic lambda is needed because the lists hold different event types; each of these must
  // offer Param with Reaction and Sound. A group of two events, one with 3 reactions and the other
  // with 1 reaction and 2 sounds, costs 2 events and 6 entries each time an interval names it.
  group.ForEachList([&](const auto& list) {
    events += list.size();
    for (const auto& e : list) entries += e.Param.Reaction.size() + e.Param.Sound.size();
  });
  library.Spend(events, entries, node);
  // These calls must cover the same lists as ForEachList. A list added in just one of the two
  // places would be copied without being counted, or counted without being copied.
  AppendEvents(DetectorHEvents, group.DetectorHEvents);
  AppendEvents(DetectorVEvents, group.DetectorVEvents);
  AppendEvents(EndEvents, group.EndEvents);
  AppendEvents(KeyEvents, group.KeyEvents);
  AppendEvents(CollisionEvents, group.CollisionEvents);
  AppendEvents(AreaEvents, group.AreaEvents);
  AppendEvents(FrameEvents, group.FrameEvents);
}

void AnimationInterval::PreParse(pugi::xml_node node) {
  BeginFrame = XmlUtils::ParseInt(node.attribute("Start"), 0);
  EndFrame = XmlUtils::ParseInt(node.attribute("End"), 0);
  IsSafe = XmlUtils::ParseBool(node.attribute("Safe"), false);
  IsLock = XmlUtils::ParseBool(node.attribute("Lock"), false);
  IsAction = static_cast<bool>(node.attribute("Action"));
  NoPlatformBound = Point(XmlUtils::ParseFloat(node.attribute("NoPlatformBoundX"), 0),
                          XmlUtils::ParseFloat(node.attribute("NoPlatformBoundY"), 0));
  ConditionlessBoundH = XmlUtils::ParseBool(node.attribute("ConditionlessPlatformBoundH"), false);
  ConditionlessBoundV = XmlUtils::ParseBool(node.attribute("ConditionlessPlatformBoundV"), false);
  ConditionlessBoundC = XmlUtils::ParseBool(node.attribute("ConditionlessPlatformBoundC"), false);
  ConditionlessPlatformBound = XmlUtils::ParseBool(node.attribute("ConditionlessPlatformBound"), false);

  pugi::xml_attribute lt = node.attribute("LT");
  pugi::xml_attribute rb = node.attribute("RB");
  if (lt || rb) {
    // The error names whichever of the two is absent. With both absent the block is skipped and
    // the boxes keep their defaults.
    if (!lt || !rb) throw ContentError("LT and RB must be given together", ElementPath(node), lt ? "RB" : "LT");
    const Point leftTop = animation_xml::ParsePoint(lt);
    const Point rightBottom = animation_xml::ParsePoint(rb);
    const float width = rightBottom.X - leftTop.X;
    const float height = rightBottom.Y - leftTop.Y;
    BoundingBoxRight = Rectangle(leftTop.X, leftTop.Y, width, height);
    // Mirroring about x = 0 turns the right edge into the new left edge. With LT at (-20, -80) and
    // RB at (30, 0), the size is 50 by 80; the right-facing box runs from x = -20 to 30 and this
    // one from x = -30 to 20.
    BoundingBoxLeft = Rectangle(-rightBottom.X, leftTop.Y, width, height);
  }
}

// Sorts child elements by name into the event lists, appending to what is there. File order is
// kept within a list but not between lists, and elements with an unknown name are skipped
// silently.
void AnimationInterval::Parse(pugi::xml_node node, AnimationLibrary& library) {
  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    const std::string_view kind = child.name();
    if (kind == "Keys") {
      AnimationEventKey e;
      e.Key = KeyOf(XmlUtils::Require(child, "Key").value());
      e.Param = GetEventParam(child, true, library);
      KeyEvents.push_back(std::move(e));
    } else if (kind == "OnFrame") {
      AnimationEventFrame e;
      // Unlike a detector's Type, Frame has no default, so leaving it out is an error.
      e.Frame = animation_xml::RequireInt(child, "Frame");
      e.Param = GetEventParam(child, false, library);
      FrameEvents.push_back(std::move(e));
    } else if (kind == "DetectorH" || kind == "DetectorV") {
      AnimationEventDetector e;
      e.Type = DetectorTypeOf(child);
      e.Param = GetEventParam(child, true, library);
      (kind == "DetectorH" ? DetectorHEvents : DetectorVEvents).push_back(std::move(e));
    } else if (kind == "OnCollision") {
      AnimationEventCollision e;
      e.Types = CollisionTypesOf(child);
      e.Param = GetEventParam(child, false, library);
      CollisionEvents.push_back(std::move(e));
    } else if (kind == "OnArea") {
      AnimationEventArea e;
      e.Param = GetEventParam(child, false, library);
      AreaEvents.push_back(std::move(e));
    } else if (kind == "OnEnd") {
      AnimationEventEnd e;
      e.Param = GetEventParam(child, true, library);
      EndEvents.push_back(std::move(e));
    }
  }
}

// There is no default case, so compilers that check enum switches can point out a cause added
// later. The return after the switch handles values outside the enum.
std::string AnimationInterval::TypeToString(AnimationEventType type) {
  switch (type) {
    case AnimationEventType::Controller: return "CONTROLLER";
    case AnimationEventType::DetectorOn: return "DETECTOR_ON";
    case AnimationEventType::DetectorOff: return "DETECTOR_OFF";
    case AnimationEventType::OnEnd: return "ON_END";
    case AnimationEventType::OnCollision: return "COLISION";
    case AnimationEventType::OnArea: return "ON_AREA";
    case AnimationEventType::OnFrame: return "ON_FRAME";
  }
  return "";
}

}  // namespace freerun
