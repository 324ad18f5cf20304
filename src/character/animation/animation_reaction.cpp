/*
 * Builds reactions from XML and ties each one to the move it names. Read collects the attributes
 * and sorts the child elements, which are range conditions, into three lists by type; the library
 * then owns the finished reaction. The named move is not looked up during reading, since reaction
 * groups are read before the moves exist. Info finds it on first use and keeps the answer, and
 * IsTrick and IsAnimationArrest build on that.
 */
#include "character/animation/animation_reaction.h"

#include "character/animation/animation_info.h"
#include "character/animation/animation_library.h"
#include "character/animation/animation_xml.h"
#include "character/animation/animations.h"
#include "foundation/util/name_hash.h"
#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {

namespace {

// Names must match exactly, including the spelling "Velosity". An unknown name gives Max, which
// here means no match and raises no error.
AnimationDeltaName DeltaNameOf(std::string_view element) {
  if (element == "Width") return AnimationDeltaName::Width;
  if (element == "Height") return AnimationDeltaName::Height;
  if (element == "DeltaX") return AnimationDeltaName::DeltaX;
  if (element == "DeltaY") return AnimationDeltaName::DeltaY;
  if (element == "VelosityX") return AnimationDeltaName::VelocityX;
  if (element == "VelosityY") return AnimationDeltaName::VelocityY;
  return AnimationDeltaName::Max;
}

// Max again stands for no match; Read puts such a delta in none of the lists.
AnimationDeltaType DeltaTypeOf(std::string_view type) {
  if (type == "H") return AnimationDeltaType::Horizontal;
  if (type == "V") return AnimationDeltaType::Vertical;
  if (type == "C") return AnimationDeltaType::Collision;
  return AnimationDeltaType::Max;
}

AnimationDelta ReadDelta(pugi::xml_node node) {
  AnimationDelta delta;
  delta.Name = DeltaNameOf(node.name());
  delta.Type = DeltaTypeOf(XmlUtils::Require(node, "Type").value());
  // The point holds a range, with Min in X and Max in Y. A side left out becomes kOpen, so
  // Min="10" alone gives (10, kOpen).
  delta.Value = Point(XmlUtils::ParseFloat(node.attribute("Min"), AnimationDelta::kOpen),
                      XmlUtils::ParseFloat(node.attribute("Max"), AnimationDelta::kOpen));
  delta._corner = XmlUtils::ParseInt(node.attribute("Corner"), -1);
  // The default of -1 lies outside the range, so the same test catches a missing Corner and a
  // wrong one. For the other names the corner is kept unchecked.
  const bool needsCorner = delta.Name == AnimationDeltaName::DeltaX || delta.Name == AnimationDeltaName::DeltaY;
  if (needsCorner && (delta._corner < 0 || delta._corner > 3)) {
    throw ContentError(std::string(node.name()) + " needs a Corner from 0 to 3, got " + std::to_string(delta._corner),
                       ElementPath(node), "Corner");
  }
  return delta;
}

}  // namespace

AnimationReaction::AnimationReaction(std::string name, int frame) : Name(std::move(name)), FirstFrame(frame) {}

AnimationReaction* AnimationReaction::Read(pugi::xml_node node, AnimationLibrary& library) {
  if (!node.first_attribute()) throw ContentError("a reaction needs at least one attribute", ElementPath(node));
  std::unique_ptr<AnimationReaction> r(new AnimationReaction());
  r->Name = node.name();
  r->FirstFrame = XmlUtils::ParseInt(node.attribute("FirstFrame"), 0);
  r->Priority = XmlUtils::ParseInt(node.attribute("Priority"), 0);
  r->Reverse = XmlUtils::ParseBool(node.attribute("Reverse"), false);
  r->CornerCling = XmlUtils::ParseBool(node.attribute("CornerCling"), false);
  r->SafeHorizontal = XmlUtils::ParseBool(node.attribute("SafeH"), false);
  r->SafeVertical = XmlUtils::ParseBool(node.attribute("SafeV"), false);
  r->OnEndTrigger = XmlUtils::ParseBool(node.attribute("OnEndTrigger"), false);
  r->TriggerName = XmlUtils::ParseString(node.attribute("TriggerName"), "");
  // Derived from TriggerName, so it must be computed after that is set and again if the name ever
  // changes.
  r->_triggerNameHash = NameHash(r->TriggerName);
  r->Sides = animation_xml::ParseIntList(node.attribute("Sides"));
  r->_slopeH = animation_xml::ParseIntList(node.attribute("SlopeH"));
  r->_slopeV = animation_xml::ParseIntList(node.attribute("SlopeV"));
  if (pugi::xml_attribute nodes = node.attribute("NodesWI")) r->NodesWi = animation_xml::SplitPipe(nodes.value());
  // NaN marks an attribute that was left out, which keeps 0 usable as a real value. NaN is unequal
  // even to itself, so test for it with std::isnan and not with ==.
  r->InsideH = XmlUtils::ParseFloat(node.attribute("InsideH"), std::numeric_limits<float>::quiet_NaN());
  r->InsideV = XmlUtils::ParseFloat(node.attribute("InsideV"), std::numeric_limits<float>::quiet_NaN());
  r->Mirror = XmlUtils::ParseBool(node.attribute("Mirror"), false);

  for (pugi::xml_node child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    // Runs before the type is examined, so a delta that ends up in no list can still fail on a
    // missing Type or a bad Corner.
    AnimationDelta delta = ReadDelta(child);
    switch (delta.Type) {
      case AnimationDeltaType::Horizontal: r->DeltasH._deltas.push_back(delta); break;
      case AnimationDeltaType::Vertical: r->DeltasV._deltas.push_back(delta); break;
      case AnimationDeltaType::Collision: r->DeltasC._deltas.push_back(delta); break;
      case AnimationDeltaType::Max: break;  // belongs to no list, never checked
    }
  }
  return library.AddReaction(std::move(r));
}

const std::vector<std::unique_ptr<AnimationReaction>>& AnimationReaction::Reactions() {
  // Static, so the returned reference stays valid when there is no current library.
  static const std::vector<std::unique_ptr<AnimationReaction>> kNone;
  AnimationLibrary* library = AnimationLibrary::Current();
  return library ? library->Reactions() : kNone;
}

AnimationInfo* AnimationReaction::Info() const {
  if (!_infoLookedUp) {
    // Set before the search so that a failure is remembered too: an unknown name is logged once
    // and later calls return null quietly. The first call must therefore come after the moves are
    // loaded, as an early miss is never retried.
    _infoLookedUp = true;
    _info = Animations::Animation().Find(Name);
    if (!_info) engine::Log::Error(Name);
  }
  return _info;
}

bool AnimationReaction::IsTrick() const {
  const AnimationInfo* info = Info();
  // Goes by the move's Id, not by the Trick attribute that sets AnimationInfo::IsTrick. A move
  // without an ID attribute has 0 and gives false, as does a name that matches no move.
  return info && info->Id > 0;
}

bool AnimationReaction::IsAnimationArrest() const {
  const AnimationInfo* info = Info();
  // Type is 1 when the file leaves it out, so a move counts here only if it states 5. An unknown
  // move gives false.
  return info && info->Type == 5;
}

}  // namespace freerun
