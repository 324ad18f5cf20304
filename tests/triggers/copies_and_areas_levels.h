#pragma once
// Levels of the shape of runaway_levels.h whose work grows with a transformation's copies or with the areas
// the figures are in: many images moved by their object's transformation, one figure inside thousands of
// overlapping areas, many figures inside many areas. Beside each stands the zone "Innocent" on the runner's
// way (HeavyWaitersBesideInnocent with no runaway zone), whose message shows 5 steps after the runner
// enters it. For the benchmark of these shapes (bench/copies_and_areas.cpp) and the tests that play them.

#include <string>
#include <string_view>

#include "runaway_levels.h"
#include "script_load_levels.h"

namespace freerun::copies_and_areas_levels {

using runaway_levels::Repeat;

// `level` with the zone Innocent added to the level's first object below Clock's (runaway_levels::Level
// puts each zone it is given in an object of its own there).
inline std::string WithInnocent(std::string_view track) {
  const std::string level = runaway_levels::HeavyWaitersBesideInnocent(0);
  const std::string innocentStart = "<Object X=\"0\" Y=\"0\"><Content><Trigger Name=\"Innocent\"";
  const std::size_t at = level.find(innocentStart);
  return level.substr(0, at) + std::string(track) + level.substr(at);
}

// `images` images in an object whose transformation "Sweep" moves them 300 units right over `frames`
// steps, beside the zone "Starter" where the runner starts, whose Enter runs Sweep when `started`: one copy
// of Sweep runs on every image.
inline std::string ImagesMovedByTheirObject(int images, int frames, bool started = true) {
  const std::string sweep = "<Properties><Dynamic><Transformation Name=\"Sweep\"><Move><MoveInterval FramesToMove=\"" +
                            std::to_string(frames) +
                            R"("><From X="0" Y="0"/><To X="300" Y="0"/></MoveInterval></Move></Transformation>)"
                            "</Dynamic></Properties>";
  const std::string image = R"(<Image ClassName="roof_antenna" X="2000" Y="200" Width="4" Height="4"/>)";
  const std::string moved = "<Object X=\"0\" Y=\"0\">" + sweep + "<Content>" + Repeat(image, images) + "</Content></Object>";
  const std::string starter =
      runaway_levels::Zone("Starter", "", runaway_levels::OnEnter(started ? R"(<Transform Name="Sweep"/>)" : ""),
                           R"(X="0" Y="0" Width="400" Height="600")");
  return WithInnocent(runaway_levels::Object(starter + moved));
}

// Where an area stands: over the runner's way for the first 5,600 units, where its centre of mass runs, in
// 62 cells of the grid (the level's quads may cover 1,048,576 together).
inline constexpr std::string_view kAlongThePath = R"(X="-400" Y="200" Width="6000" Height="399")";

// `areas` areas of `type` ("Trick", "Catch", or any other text for plain areas) named `name` at `place`:
// along the runner's way, the runner is inside every one all along.
inline std::string AreasOverThePath(int areas, std::string_view type, std::string_view name,
                                    std::string_view place = kAlongThePath) {
  const std::string area = "<Area Type=\"" + std::string(type) + "\" Name=\"" + std::string(name) +
                           R"(" ItemName="TRICK_JUMPTUMBLE" Score="10" Distance="300" )" + std::string(place) +
                           "/>";
  return WithInnocent(runaway_levels::Object(Repeat(area, areas)));
}

// `figures` figures (the runner and `figures` - 1 idle bots) inside `areas` plain areas over the roof.
inline std::string FiguresInsideAreas(int figures, int areas) {
  return runaway_levels::WithIdleBots(AreasOverThePath(areas, "Plain", "Over"), figures - 1);
}

}  // namespace freerun::copies_and_areas_levels
