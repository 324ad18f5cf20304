#pragma once
// Rigs and pose sheets: the readable sources of frame files (content-src/poses/README.md describes both).
//
// A rig names the model files of the body and hangs every placed node from a parent (a tree rooted at one
// node). A pose sheet names its rig and lists key frames of joint angles and a root placement; frames
// between two keys are interpolated linearly. Both are XML; readers throw ContentError naming the file, the
// element and the attribute of the first fault.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "body.h"

namespace freerun::tools {

struct Bone {
  int node = -1;
  int parent = -1;
  double length = 0;     // the model line's rest length, else the rest distance
  Vector3d restDirection;  // unit vector from parent to node in the rest pose (y-up); (1, 0) when they coincide
};

struct Rig {
  std::vector<std::string> models;
  int root = -1;
  std::vector<Bone> bones;  // parents before children
  std::vector<int> feet;    // nodes whose lowest one stands on the ground
  std::vector<int> toes;    // nodes whose foremost one leads the horizontal detector
};

// Where a detector goes in every frame: placed by the rule of the move (`fixed` false), or at one point.
struct DetectorPlacement {
  bool fixed = false;
  Vector3d point;
};

// One authored key frame, after named poses and mirroring are applied.
struct KeyPose {
  int at = 0;        // frame index
  double x = 0;      // root position
  // The root height: given (`y`), or found from the feet standing at `ground` + `lift`.
  std::optional<double> y;
  std::optional<double> ground;
  double lift = 0;
  double angle = 0;  // root rotation, degrees counter-clockwise
  std::vector<double> joints;  // per node id: degrees counter-clockwise from the rest pose, relative to the parent
};

struct PoseSheet {
  std::filesystem::path rigPath;
  int stepsPerKey = 3;                 // simulation steps a key frame lasts in play (MidFrames + 1)
  std::optional<double> ground;        // default feet height of the keys; also the horizontal detector's height
  DetectorPlacement detectorH;
  DetectorPlacement detectorV;
  double detectorVAhead = 40;          // how far ahead of the centre of mass the vertical detector sits
  double detectorVUp = 0;              // and how far above it
  double lookahead = 4;                // steps of motion the detectors run ahead of the body
  std::vector<KeyPose> keys;  // in frame order, the first at frame 0; frames between keys are interpolated
};

// Reads the rig file at `path` over `body` (whose models the rig names).
Rig ReadRig(const std::filesystem::path& path, const Body& body);

// The model names a rig file lists, read before the body exists.
std::vector<std::string> ReadRigModels(const std::filesystem::path& path);

// The rig file a pose sheet names, resolved against the sheet's folder.
std::filesystem::path ReadSheetRigPath(const std::filesystem::path& sheetPath);

// Reads a pose sheet over its rig and body.
PoseSheet ReadPoseSheet(const std::filesystem::path& path, const Rig& rig, const Body& body);

}  // namespace freerun::tools
