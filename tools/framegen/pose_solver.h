#pragma once
// Turns the frames of a pose sheet into node positions: forward kinematics over the rig, then the centres of
// mass, the detectors and the macro nodes, in the body's node order (y-up).

#include <string>
#include <vector>

#include "pose_sheet.h"

namespace freerun::tools {

using FramePoints = std::vector<Vector3d>;

// Every frame of `sheet`, one point per node of `body`. Lines of type "Edge" between two placed nodes whose
// posed length differs from their rest length (the first physics step would snap them) add a warning.
std::vector<FramePoints> SolveFrames(const PoseSheet& sheet, const Rig& rig, const Body& body,
                                     std::vector<std::string>& warnings);

}  // namespace freerun::tools
