#include "pose_solver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace freerun::tools {

namespace {

// Posed Edge lines may differ from their rest length by this much before a warning.
constexpr double kLengthTolerance = 0.05;

Vector3d Rotate(const Vector3d& v, double degrees) {
  const double r = degrees * std::numbers::pi / 180.0;
  const double c = std::cos(r);
  const double s = std::sin(r);
  return {v.X * c - v.Y * s, v.X * s + v.Y * c, 0};
}

// One frame's root placement and joints.
struct Frame {
  double x = 0;
  double y = 0;
  double angle = 0;
  std::vector<double> joints;
};

// The placed nodes of one frame by forward kinematics; other nodes keep their rest positions for now.
FramePoints PlaceBones(const Frame& frame, const Rig& rig, const Body& body) {
  FramePoints points(body.nodes.size());
  for (std::size_t i = 0; i < body.nodes.size(); ++i) points[i] = body.nodes[i].rest;
  std::vector<double> rotation(body.nodes.size(), 0);
  const auto root = static_cast<std::size_t>(rig.root);
  rotation[root] = frame.angle + frame.joints[root];
  points[root] = Vector3d(frame.x, frame.y, body.nodes[root].rest.Z);
  for (const Bone& bone : rig.bones) {
    const auto n = static_cast<std::size_t>(bone.node);
    const auto p = static_cast<std::size_t>(bone.parent);
    rotation[n] = rotation[p] + frame.joints[n];
    const Vector3d step = Rotate(bone.restDirection, rotation[n]) * bone.length;
    points[n] = Vector3d(points[p].X + step.X, points[p].Y + step.Y, body.nodes[n].rest.Z);
  }
  return points;
}

double LowestFoot(const Rig& rig, const FramePoints& points) {
  double lowest = points[static_cast<std::size_t>(rig.feet.front())].Y;
  for (int f : rig.feet) lowest = std::min(lowest, points[static_cast<std::size_t>(f)].Y);
  return lowest;
}

// A key's frame, its root height found from its feet when it is placed by them.
Frame KeyFrame(const KeyPose& key, const Rig& rig, const Body& body) {
  Frame frame{key.x, key.y.value_or(0), key.angle, key.joints};
  if (key.ground) {
    frame.y = 0;
    const double feet = rig.feet.empty() ? 0 : LowestFoot(rig, PlaceBones(frame, rig, body));
    frame.y = *key.ground + key.lift - feet;
  }
  return frame;
}

// Every frame of the sheet: the keys, and between two keys a linear blend of their values.
std::vector<Frame> ExpandFrames(const PoseSheet& sheet, const Rig& rig, const Body& body) {
  std::vector<Frame> keys;
  for (const KeyPose& key : sheet.keys) keys.push_back(KeyFrame(key, rig, body));
  std::vector<Frame> frames;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const int span = sheet.keys[i + 1].at - sheet.keys[i].at;
    const Frame& a = keys[i];
    const Frame& b = keys[i + 1];
    for (int f = 0; f < span; ++f) {
      const double t = static_cast<double>(f) / span;
      auto lerp = [t](double u, double v) { return u + (v - u) * t; };
      Frame frame{lerp(a.x, b.x), lerp(a.y, b.y), lerp(a.angle, b.angle), a.joints};
      for (std::size_t j = 0; j < frame.joints.size(); ++j) frame.joints[j] = lerp(a.joints[j], b.joints[j]);
      frames.push_back(std::move(frame));
    }
  }
  if (!keys.empty()) frames.push_back(keys.back());
  return frames;
}

// Macro nodes as the game computes them (weights not normalized) and centres of mass as the mass-weighted
// mean of their children (of every placed node when they list none), in node order.
void ComputeDerived(const Rig& rig, const Body& body, FramePoints& points) {
  for (std::size_t i = 0; i < body.nodes.size(); ++i) {
    const BodyNode& node = body.nodes[i];
    if (node.type == "MacroNode") {
      Vector3d sum;
      for (std::size_t c = 0; c < node.children.size(); ++c) {
        sum = sum + points[static_cast<std::size_t>(node.children[c])] * node.weights[c];
      }
      points[i] = sum;
    } else if (node.type == "CenterOfMass") {
      std::vector<int> members = node.children;
      if (members.empty()) {
        members.push_back(rig.root);
        for (const Bone& bone : rig.bones) members.push_back(bone.node);
      }
      Vector3d weighted;
      Vector3d plain;
      double mass = 0;
      for (int m : members) {
        const Vector3d& p = points[static_cast<std::size_t>(m)];
        const double w = body.nodes[static_cast<std::size_t>(m)].mass;
        weighted = weighted + p * w;
        plain = plain + p;
        mass += w;
      }
      // Without mass the plain mean keeps the point defined.
      points[i] = mass > 0 ? weighted * (1.0 / mass) : plain * (1.0 / static_cast<double>(members.size()));
    }
  }
}

int CentreOfMass(const Body& body) {
  const int named = body.Find("COM");
  if (named >= 0) return named;
  for (std::size_t i = 0; i < body.nodes.size(); ++i) {
    if (body.nodes[i].type == "CenterOfMass") return static_cast<int>(i);
  }
  return -1;
}

// The centre of mass's motion per step around frame k, from its neighbouring key frames.
Vector3d StepVelocity(const std::vector<FramePoints>& frames, std::size_t k, int com, int stepsPerKey) {
  if (com < 0 || frames.size() < 2) return {};
  const std::size_t before = k == 0 ? 0 : k - 1;
  const std::size_t after = std::min(k + 1, frames.size() - 1);
  const auto c = static_cast<std::size_t>(com);
  const double steps = static_cast<double>(after - before) * stepsPerKey;
  return (frames[after][c] - frames[before][c]) * (1.0 / steps);
}

// The detectors where the game's automatic placement would put them, so a move starts without a jump: the
// horizontal one at the foremost toe, on the ground (or the lowest foot), the vertical one ahead of the
// centre of mass; both ahead of the body along its motion.
void PlaceDetectors(const PoseSheet& sheet, const Rig& rig, const Body& body, const Vector3d& velocity,
                    FramePoints& points) {
  const int com = CentreOfMass(body);
  const Vector3d ahead = velocity * sheet.lookahead;
  if (const int h = body.Find("DetectorH"); h >= 0) {
    Vector3d& p = points[static_cast<std::size_t>(h)];
    if (sheet.detectorH.fixed) {
      p = Vector3d(sheet.detectorH.point.X, sheet.detectorH.point.Y, p.Z);
    } else {
      if (!rig.toes.empty()) {
        double x = points[static_cast<std::size_t>(rig.toes.front())].X;
        for (int t : rig.toes) x = std::max(x, points[static_cast<std::size_t>(t)].X);
        p.X = x + ahead.X;
      }
      if (sheet.ground) {
        p.Y = *sheet.ground;
      } else if (!rig.feet.empty()) {
        p.Y = LowestFoot(rig, points);
      }
    }
  }
  if (const int v = body.Find("DetectorV"); v >= 0) {
    Vector3d& p = points[static_cast<std::size_t>(v)];
    if (sheet.detectorV.fixed) {
      p = Vector3d(sheet.detectorV.point.X, sheet.detectorV.point.Y, p.Z);
    } else if (com >= 0) {
      const Vector3d& c = points[static_cast<std::size_t>(com)];
      p = Vector3d(c.X + ahead.X + sheet.detectorVAhead, c.Y + ahead.Y + sheet.detectorVUp, p.Z);
    }
  }
}

void CheckLengths(const Body& body, const std::vector<bool>& placed, const std::vector<FramePoints>& frames,
                  std::vector<std::string>& warnings) {
  for (const BodyLine& line : body.lines) {
    if (line.type != "Edge" || !placed[static_cast<std::size_t>(line.end1)] ||
        !placed[static_cast<std::size_t>(line.end2)]) {
      continue;
    }
    for (std::size_t k = 0; k < frames.size(); ++k) {
      const Vector3d d = frames[k][static_cast<std::size_t>(line.end1)] - frames[k][static_cast<std::size_t>(line.end2)];
      const double length = std::hypot(d.X, d.Y);
      if (std::abs(length - line.length) > kLengthTolerance) {
        warnings.push_back("line " + line.name + " is " + std::to_string(length) + " long in frame " +
                           std::to_string(k) + ", its rest length is " + std::to_string(line.length));
        break;
      }
    }
  }
}

}  // namespace

std::vector<FramePoints> SolveFrames(const PoseSheet& sheet, const Rig& rig, const Body& body,
                                     std::vector<std::string>& warnings) {
  std::vector<FramePoints> frames;
  for (const Frame& frame : ExpandFrames(sheet, rig, body)) {
    frames.push_back(PlaceBones(frame, rig, body));
    ComputeDerived(rig, body, frames.back());
  }
  const int com = CentreOfMass(body);
  std::vector<Vector3d> velocities;
  for (std::size_t k = 0; k < frames.size(); ++k) velocities.push_back(StepVelocity(frames, k, com, sheet.stepsPerKey));
  for (std::size_t k = 0; k < frames.size(); ++k) {
    PlaceDetectors(sheet, rig, body, velocities[k], frames[k]);
    ComputeDerived(rig, body, frames[k]);  // again, for macro nodes built on the detectors
  }
  std::vector<bool> placed(body.nodes.size(), false);
  placed[static_cast<std::size_t>(rig.root)] = true;
  for (const Bone& bone : rig.bones) placed[static_cast<std::size_t>(bone.node)] = true;
  CheckLengths(body, placed, frames, warnings);
  return frames;
}

}  // namespace freerun::tools
