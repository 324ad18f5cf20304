/*
 * Holds constants only: compile-time views of string literals, one shared object each across all
 * includers, with no set-up at start. The NodeType strings are compared with a line's Type, as
 * ModelRender::Add does with Capsule, while the NodeName ones are node names and pieces of them.
 * Comparing views is exact and case-sensitive, so a changed spelling here stops matching names
 * that keep the old one.
 */
#pragma once
// The type strings of model files and the node names the game looks up.

#include <string_view>

namespace freerun {

namespace NodeType {
inline constexpr std::string_view Node = "Node";
inline constexpr std::string_view Edge = "Edge";
inline constexpr std::string_view MacroNode = "MacroNode";
inline constexpr std::string_view Muscle = "Muscle";
inline constexpr std::string_view EdgeLine = "EdgeLine";
inline constexpr std::string_view NodePoint = "NodePoint";
inline constexpr std::string_view Triangle = "Triangle";
inline constexpr std::string_view Capsule = "Capsule";
inline constexpr std::string_view CenterOfMass = "CenterOfMass";
// The text is shorter than the constant's name; the text is what gets compared.
inline constexpr std::string_view CenterOfMassLocator = "COMLocator";
}  // namespace NodeType

// "_1" marks the right-hand node of a pair and "_2" the left-hand one.
namespace NodeName {
inline constexpr std::string_view Pivot = "NPivot";
inline constexpr std::string_view CenterOfMass = "COM";
inline constexpr std::string_view Camera = "Camera";
// Same text as NodeType::MacroNode but a separate constant, so changing one leaves the other as it
// was.
inline constexpr std::string_view MacroNode = "MacroNode";
inline constexpr std::string_view Muscle = "Muscle";
inline constexpr std::string_view Neck = "NNeck";

namespace Prefix {
// Paired names are this letter, the part and a side mark: "N", "Heel" and "_2" make "NHeel_2".
inline constexpr std::string_view Node = "N";
// Despite the namespace's name, the side marks stand at the end of a node name.
inline constexpr std::string_view Left = "_2";
inline constexpr std::string_view Right = "_1";
}  // namespace Prefix

namespace Detector {
inline constexpr std::string_view Name = "Detector";
inline constexpr std::string_view Horizontal = "DetectorH";
inline constexpr std::string_view Vertical = "DetectorV";
}  // namespace Detector

namespace Heel {
inline constexpr std::string_view Name = "Heel";
// Written out in full rather than built from Prefix, so a change there must be repeated in each
// pair below.
inline constexpr std::string_view Left = "NHeel_2";
inline constexpr std::string_view Right = "NHeel_1";
}  // namespace Heel

namespace Toe {
inline constexpr std::string_view Name = "Toe";
inline constexpr std::string_view Left = "NToe_2";
inline constexpr std::string_view Right = "NToe_1";
}  // namespace Toe

namespace Knuckles {
inline constexpr std::string_view Name = "Knuckles";
inline constexpr std::string_view Left = "NKnuckles_2";
inline constexpr std::string_view Right = "NKnuckles_1";
}  // namespace Knuckles

namespace Knee {
inline constexpr std::string_view Name = "Knee";
inline constexpr std::string_view Left = "NKnee_2";
inline constexpr std::string_view Right = "NKnee_1";
}  // namespace Knee

namespace Elbow {
inline constexpr std::string_view Name = "Elbow";
inline constexpr std::string_view Left = "NElbow_2";
inline constexpr std::string_view Right = "NElbow_1";
}  // namespace Elbow
}  // namespace NodeName

}  // namespace freerun
