/*
 * Reads rigs and pose sheets from XML, checks them against a body and turns node names into node
 * ids. The readers build on each other: the sheet gives the rig's path, the rig gives the model
 * files the body is made from, and only with that body can the rig, and then the sheet's poses and
 * keys, be resolved. Each reader parses its file anew and checks the contents inside WithFile,
 * which adds the file to errors raised further in. The first fault ends the reading with a
 * ContentError.
 */
#include "pose_sheet.h"

#include <charconv>
#include <cmath>
#include <map>
#include <numbers>
#include <set>

#include <pugixml.hpp>

#include "character/animation/animation_xml.h"
#include "foundation/content_error.h"
#include "foundation/xml/xml_utils.h"

namespace freerun::tools {

namespace {

constexpr std::string_view kDetectorH = "DetectorH";
constexpr std::string_view kDetectorV = "DetectorV";

// A loaded XML file; a file that is missing or malformed is a content error naming it.
struct XmlFile {
  pugi::xml_document doc;
  // A handle into doc, so it and the nodes reached from it are valid only while this struct lives.
  pugi::xml_node root;
};

void LoadXml(const std::filesystem::path& path, const char* rootName, XmlFile& file) {
  const pugi::xml_parse_result result = file.doc.load_file(path.c_str());
  if (!result) {
    throw ContentError(std::string("cannot be read: ") + result.description() + " at byte " +
                           std::to_string(result.offset),
                       {}, {}, path.string());
  }
  file.root = file.doc.child(rootName);
  if (!file.root) throw ContentError(std::string("the root element must be ") + rootName, {}, {}, path.string());
}

// Runs `read`, turning a content error into one that names `path` and the failing element.
template <class F>
auto WithFile(const std::filesystem::path& path, const XmlFile& file, F&& read) {
  try {
    return read();
  } catch (const ContentError& e) {
    // An error that already names a file passes through unchanged; only one without a file is
    // given this path, with the document to find the element in.
    if (!e.File().empty()) throw;
    throw e.InFile(path.string(), file.doc);
  }
}

ContentError ElementError(pugi::xml_node node, std::string detail, std::string attribute = {}) {
  return ContentError(std::move(detail), ElementPath(node), std::move(attribute));
}

int RequireNode(const Body& body, pugi::xml_node node, const char* attribute, std::string_view name) {
  const int id = body.Find(name);
  if (id < 0) throw ElementError(node, "no node \"" + std::string(name) + "\" in the body", attribute);
  return id;
}

// A missing attribute gives an empty list, but a single unknown name in it fails the whole read.
std::vector<int> NodeList(const Body& body, pugi::xml_node node, const char* attribute) {
  std::vector<int> ids;
  const pugi::xml_attribute attr = node.attribute(attribute);
  if (!attr) return ids;
  for (const std::string& name : animation_xml::SplitPipe(attr.value())) {
    ids.push_back(RequireNode(body, node, attribute, name));
  }
  return ids;
}

bool IsDetector(std::string_view name) { return name == kDetectorH || name == kDetectorV; }

// A missing attribute or "auto" leaves the placement not fixed; "12|-3.5" fixes it at the point
// (12, -3.5, 0).
DetectorPlacement ReadPlacement(pugi::xml_node node, const char* attribute) {
  DetectorPlacement placement;
  const pugi::xml_attribute attr = node.attribute(attribute);
  if (!attr || std::string_view(attr.value()) == "auto") return placement;
  const std::vector<std::string> pieces = animation_xml::SplitPipe(attr.value());
  double values[2] = {0, 0};
  bool good = pieces.size() == 2;
  for (std::size_t i = 0; good && i < 2; ++i) {
    const std::string& piece = pieces[i];
    const char* end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, values[i]);
    // The whole piece must be a number, so "12px" fails on the leftover text. The finite test is
    // needed because from_chars also accepts "inf" and "nan".
    good = ec == std::errc() && ptr == end && std::isfinite(values[i]);
  }
  if (!good) throw ElementError(node, "must be \"auto\" or two numbers \"x|y\"", attribute);
  placement.fixed = true;
  placement.point = Vector3d(values[0], values[1], 0);
  return placement;
}

// The joint values an element gives: every attribute that names a bone (or the root) of the rig. Any other
// attribute that is not in `known` is a fault, so a misspelt joint never goes unnoticed.
void ReadJoints(pugi::xml_node node, const Body& body, const std::vector<bool>& isJoint,
                const std::set<std::string_view>& known, std::map<int, double>& joints) {
  for (pugi::xml_attribute attr = node.first_attribute(); attr; attr = attr.next_attribute()) {
    if (known.count(attr.name()) > 0) continue;
    const int id = body.Find(attr.name());
    if (id < 0 || !isJoint[static_cast<std::size_t>(id)]) {
      throw ElementError(node, "is neither a setting nor a joint of the rig", attr.name());
    }
    // Overwrites a value already in the map, which lets a key's own joints replace those of its
    // pose.
    joints[id] = XmlUtils::ParseDouble(attr, 0);
  }
}

// The node of the other side ("_1" and "_2" exchanged), or the node itself.
int Partner(const Body& body, int id) {
  // A name ending in "_1" looks for the same name ending in "_2", and the other way round. Without
  // such a node in the body the id itself comes back, which callers take to mean that the node has
  // no other side.
  const std::string& name = body.nodes[static_cast<std::size_t>(id)].name;
  if (name.size() < 2 || name[name.size() - 2] != '_') return id;
  const char side = name.back();
  if (side != '1' && side != '2') return id;
  std::string other = name;
  other.back() = side == '1' ? '2' : '1';
  const int partner = body.Find(other);
  return partner < 0 ? id : partner;
}

// Each bone's rest angle from its parent bone (from the root's axes for the root's children), in degrees.
std::vector<double> RestRelativeAngles(const Rig& rig, const Body& body) {
  std::vector<double> absolute(body.nodes.size(), 0);
  std::vector<double> relative(body.nodes.size(), 0);
  const auto degrees = [](const Vector3d& v) { return std::atan2(v.Y, v.X) * 180.0 / std::numbers::pi; };
  // One pass is enough because ReadRig accepts a bone only after its parent, so the parent's
  // absolute angle is already filled in. A parent at 90 degrees and a child at 60 give the child a
  // relative angle of -30.
  for (const Bone& bone : rig.bones) {
    const auto n = static_cast<std::size_t>(bone.node);
    absolute[n] = degrees(bone.restDirection);
    relative[n] = bone.parent == rig.root ? absolute[n] : absolute[n] - absolute[static_cast<std::size_t>(bone.parent)];
  }
  return relative;
}

// The joints with the sides exchanged: each side takes the other's shape. The two sides' rest poses are not
// the same shape (they mirror about the vertical), so a value moves over with the difference of their rest
// angles, and a side the pose does not mention counts as at rest.
std::map<int, double> Swapped(const std::map<int, double>& joints, const Rig& rig, const Body& body) {
  const std::vector<double> rest = RestRelativeAngles(rig, body);
  std::map<int, double> out;
  // Joints without another side keep their value; the loop below handles the pairs.
  for (const auto& [id, value] : joints) {
    if (Partner(body, id) == id) out[id] = value;
  }
  // Goes over the rig's bones, not over the given joints, because a side left at 0 can still give
  // its partner a value other than 0 when their rest angles differ.
  for (const Bone& bone : rig.bones) {
    const int from = bone.node;
    const int to = Partner(body, from);
    if (to == from) continue;
    const auto found = joints.find(from);
    const double value = found == joints.end() ? 0 : found->second;
    // Keeps the angle from the parent the same on the other side. With rest angles of -80 (from)
    // and -100 (to), a value of 10 becomes 10 - 80 + 100 = 30, and both sides then stand at -70.
    out[to] = value + rest[static_cast<std::size_t>(from)] - rest[static_cast<std::size_t>(to)];
  }
  return out;
}

}  // namespace

// Separate from ReadRig because the body must be loaded from these models before any node name in
// the rig can be resolved.
std::vector<std::string> ReadRigModels(const std::filesystem::path& path) {
  XmlFile file;
  LoadXml(path, "Rig", file);
  return WithFile(path, file, [&] {
    return animation_xml::SplitPipe(XmlUtils::Require(file.root, "Models").value());
  });
}

Rig ReadRig(const std::filesystem::path& path, const Body& body) {
  XmlFile file;
  LoadXml(path, "Rig", file);
  return WithFile(path, file, [&] {
    Rig rig;
    rig.models = animation_xml::SplitPipe(XmlUtils::Require(file.root, "Models").value());
    rig.root = RequireNode(body, file.root, "Root", XmlUtils::Require(file.root, "Root").value());
    rig.feet = NodeList(body, file.root, "Feet");
    rig.toes = NodeList(body, file.root, "Toes");

    std::vector<bool> placed(body.nodes.size(), false);
    // The root counts as placed from the start, so the first bone has a parent to hang on and a
    // bone that tries to place the root is refused as placed twice.
    placed[static_cast<std::size_t>(rig.root)] = true;
    for (pugi::xml_node b : file.root.children("Bone")) {
      Bone bone;
      bone.node = RequireNode(body, b, "Node", XmlUtils::Require(b, "Node").value());
      bone.parent = RequireNode(body, b, "Parent", XmlUtils::Require(b, "Parent").value());
      const BodyNode& node = body.nodes[static_cast<std::size_t>(bone.node)];
      if (node.type != "Node" || IsDetector(node.name)) {
        throw ElementError(b, "node \"" + node.name + "\" is computed, not placed by a bone", "Node");
      }
      if (placed[static_cast<std::size_t>(bone.node)]) {
        throw ElementError(b, "node \"" + node.name + "\" is placed twice", "Node");
      }
      // Keeps the bones ordered parent first, which lets later passes run straight down the list.
      // It also rules out loops and a bone that is its own parent, since its node is not yet
      // marked here.
      if (!placed[static_cast<std::size_t>(bone.parent)]) {
        throw ElementError(b, "the parent must be the root or a node placed by an earlier bone", "Parent");
      }
      const Vector3d offset = node.rest - body.nodes[static_cast<std::size_t>(bone.parent)].rest;
      const double restDistance = std::hypot(offset.X, offset.Y);
      const BodyLine* line = body.LineBetween(bone.parent, bone.node);
      // A line of the model between the two nodes decides the length; the distance at rest,
      // measured in x and y only, serves when no line joins them.
      bone.length = line ? line->length : restDistance;
      // An offset of (3, 4) has distance 5 and gives the direction (0.6, 0.8). Nodes that coincide
      // at rest in x and y have no direction, so the x axis stands in and the division by zero is
      // avoided.
      bone.restDirection = restDistance > 0 ? Vector3d(offset.X / restDistance, offset.Y / restDistance, 0)
                                            : Vector3d(1, 0, 0);
      placed[static_cast<std::size_t>(bone.node)] = true;
      rig.bones.push_back(bone);
    }
    // The bones must cover the body: each plain node except the two detectors needs a bone, or is
    // the root.
    for (std::size_t id = 0; id < body.nodes.size(); ++id) {
      const BodyNode& node = body.nodes[id];
      if (node.type == "Node" && !IsDetector(node.name) && !placed[id]) {
        throw ElementError(file.root, "node \"" + node.name + "\" of the body is placed by no bone");
      }
    }
    return rig;
  });
}

std::filesystem::path ReadSheetRigPath(const std::filesystem::path& sheetPath) {
  XmlFile file;
  LoadXml(sheetPath, "PoseSheet", file);
  return WithFile(sheetPath, file, [&] {
    // The rig's path is relative to the sheet's folder, not to the working directory:
    // "run/sheet.xml" with the Rig "rig.xml" gives "run/rig.xml". An absolute Rig path replaces
    // the folder.
    return sheetPath.parent_path() / XmlUtils::Require(file.root, "Rig").value();
  });
}

PoseSheet ReadPoseSheet(const std::filesystem::path& path, const Rig& rig, const Body& body) {
  XmlFile file;
  LoadXml(path, "PoseSheet", file);
  return WithFile(path, file, [&] {
    const pugi::xml_node root = file.root;
    PoseSheet sheet;
    sheet.rigPath = path.parent_path() / XmlUtils::Require(root, "Rig").value();
    sheet.stepsPerKey = XmlUtils::ParseInt(root.attribute("StepsPerKey"), 3);
    if (sheet.stepsPerKey < 1) throw ElementError(root, "must be at least 1", "StepsPerKey");
    // Set only when the attribute is there, so that a ground at height 0 differs from no ground at
    // all.
    if (root.attribute("Ground")) sheet.ground = XmlUtils::ParseDouble(root.attribute("Ground"), 0);
    sheet.detectorH = ReadPlacement(root, "DetectorH");
    sheet.detectorV = ReadPlacement(root, "DetectorV");
    sheet.detectorVAhead = XmlUtils::ParseDouble(root.attribute("DetectorVAhead"), sheet.detectorVAhead);
    sheet.detectorVUp = XmlUtils::ParseDouble(root.attribute("DetectorVUp"), sheet.detectorVUp);
    sheet.lookahead = XmlUtils::ParseDouble(root.attribute("Lookahead"), sheet.lookahead);

    // Indexed by node id; ReadJoints uses it to refuse nodes that are in the body but are neither
    // the root nor placed by a bone.
    std::vector<bool> isJoint(body.nodes.size(), false);
    isJoint[static_cast<std::size_t>(rig.root)] = true;
    for (const Bone& bone : rig.bones) isJoint[static_cast<std::size_t>(bone.node)] = true;

    struct NamedPose {
      double angle = 0;
      std::map<int, double> joints;
    };
    // All poses are read before the first key, so a key may name a pose that stands later in the
    // sheet. When two poses share a name, the later one replaces the earlier.
    std::map<std::string, NamedPose, std::less<>> poses;
    const std::set<std::string_view> poseSettings = {"Name", "Angle"};
    for (pugi::xml_node p : root.children("Pose")) {
      NamedPose pose;
      pose.angle = XmlUtils::ParseDouble(p.attribute("Angle"), 0);
      ReadJoints(p, body, isJoint, poseSettings, pose.joints);
      poses[XmlUtils::Require(p, "Name").value()] = std::move(pose);
    }

    const std::set<std::string_view> keySettings = {"At", "Pose", "Swap", "X", "Y", "Ground", "Lift", "Angle"};
    for (pugi::xml_node k : root.children("Key")) {
      // A key keeps the previous key's X and its placement (root height, or feet on a ground) unless it gives its
      // own; Lift, Angle and the joints are the key's own (0 when not given).
      KeyPose key;
      // With no earlier key to follow, the first key stands on the sheet's ground, or else has its
      // root at the rest height.
      if (sheet.keys.empty()) {
        key.ground = sheet.ground;
        if (!key.ground) key.y = body.nodes[static_cast<std::size_t>(rig.root)].rest.Y;
      } else {
        const KeyPose& previous = sheet.keys.back();
        key.x = previous.x;
        key.y = previous.y;
        key.ground = previous.ground;
      }
      // Without At a key comes one frame after the previous one: keys with 0, none, 10 and none
      // land on frames 0, 1, 10 and 11.
      key.at = XmlUtils::ParseInt(k.attribute("At"), sheet.keys.empty() ? 0 : sheet.keys.back().at + 1);
      if (sheet.keys.empty() && key.at != 0) throw ElementError(k, "the first key must be at frame 0", "At");
      if (!sheet.keys.empty() && key.at <= sheet.keys.back().at) {
        throw ElementError(k, "must be after the previous key's frame " + std::to_string(sheet.keys.back().at), "At");
      }
      std::map<int, double> joints;
      if (const pugi::xml_attribute name = k.attribute("Pose")) {
        const auto found = poses.find(name.value());
        if (found == poses.end()) throw ElementError(k, "no pose of this name in the sheet", "Pose");
        key.angle = found->second.angle;
        joints = found->second.joints;
        // Swap acts on the pose's joints only: the pose's Angle stays as it is, and joints written
        // on the key itself are read later and are not exchanged.
        if (XmlUtils::ParseBool(k.attribute("Swap"), false)) joints = Swapped(joints, rig, body);
      }
      key.angle = XmlUtils::ParseDouble(k.attribute("Angle"), key.angle);
      key.x = XmlUtils::ParseDouble(k.attribute("X"), key.x);
      // Looks at the key's own attributes only, so a Y may still replace a ground taken over from
      // the previous key.
      if (k.attribute("Y") && (k.attribute("Ground") || k.attribute("Lift"))) {
        throw ElementError(k, "a key is placed by its root height or by its feet, not both", "Y");
      }
      if (k.attribute("Y")) {
        key.y = XmlUtils::ParseDouble(k.attribute("Y"), 0);
        // A key holds either a root height or a ground, never both: giving one clears the other,
        // and the following keys inherit that choice.
        key.ground.reset();
        key.lift = 0;
      }
      if (k.attribute("Ground")) {
        key.ground = XmlUtils::ParseDouble(k.attribute("Ground"), 0);
        key.y.reset();
      }
      if (k.attribute("Lift")) {
        // A ground inherited from the previous key is enough. After a key placed by Y there is
        // none to inherit, even if the sheet has one, so a later Lift needs a Ground given anew.
        if (!key.ground) throw ElementError(k, "Lift needs a Ground on the key or the sheet", "Lift");
        key.lift = XmlUtils::ParseDouble(k.attribute("Lift"), 0);
      }
      // Must come after the pose is copied and swapped, so that the key's own values win over the
      // pose's.
      ReadJoints(k, body, isJoint, keySettings, joints);
      // One slot per node of the body, indexed by id; joints that neither the pose nor the key
      // mentions stay 0, which is the rest angle.
      key.joints.assign(body.nodes.size(), 0);
      for (const auto& [id, value] : joints) key.joints[static_cast<std::size_t>(id)] = value;
      sheet.keys.push_back(std::move(key));
    }
    if (sheet.keys.empty()) throw ElementError(root, "holds no Key");
    return sheet;
  });
}

}  // namespace freerun::tools
