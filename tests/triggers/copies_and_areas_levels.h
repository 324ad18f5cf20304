#pragma once
// Levels of the shape of runaway_levels.h whose work grows with a transformation's copies or with the areas
// the figures are in: many images or platforms moved by their objects' transformations (run once, rerun
// often, started and ended often, many over the same runners, one on each of many nested objects), a
// path that overflows, one figure inside thousands of overlapping areas, many figures inside many areas.
// Beside each stands the zone "Innocent" on the runner's way (HeavyWaitersBesideInnocent with no runaway
// zone), whose message shows 5 steps after the runner enters it. For the benchmark of these shapes
// (bench/copies_and_areas.cpp).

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

// The transformation `name`: a move of `frames` steps `dx` units right, for ever when `forever`.
inline std::string MoveRight(std::string_view name, int frames, int dx, bool forever = false) {
  return "<Transformation Name=\"" + std::string(name) + "\"><Move" + (forever ? " Cycle=\"-1\"" : "") +
         "><MoveInterval FramesToMove=\"" + std::to_string(frames) + "\"><From X=\"0\" Y=\"0\"/><To X=\"" +
         std::to_string(dx) + "\" Y=\"0\"/></MoveInterval></Move></Transformation>";
}

// An object holding `content`, with the transformations `transformations`.
inline std::string MovingObject(std::string_view transformations, std::string_view content) {
  return "<Object X=\"0\" Y=\"0\"><Properties><Dynamic>" + std::string(transformations) +
         "</Dynamic></Properties><Content>" + std::string(content) + "</Content></Object>";
}

// An image off the runner's way.
inline constexpr std::string_view kFarImage =
    R"(<Image ClassName="roof_antenna" X="2000" Y="200" Width="4" Height="4"/>)";
// A platform over 8 x 8 grid cells far off the runner's way.
inline constexpr std::string_view kFarPlatform = R"(<Platform X="-150000" Y="-15000" Width="1599" Height="1599"/>)";

// Where the runner starts.
inline constexpr std::string_view kAtTheStart = R"(X="0" Y="0" Width="400" Height="600")";

// A zone where the runner starts whose Enter runs `actions`.
inline std::string Starter(std::string_view actions) {
  return runaway_levels::Zone("Starter", "", runaway_levels::OnEnter(actions), kAtTheStart);
}

// A zone where the runner starts whose timer, set at the runner's Enter, runs `actions` every `frames` steps.
inline std::string Timed(std::string_view name, int frames, std::string_view actions) {
  const std::string timer = "<SetTimer Frames=\"" + std::to_string(frames) + "\"/>";
  const std::string tick = "<Loop Name=\"tick\"><Events><Timeout/></Events><Actions>" + timer +
                           std::string(actions) + "</Actions></Loop>";
  return runaway_levels::Zone(name, "", runaway_levels::OnEnter(timer) + tick, kAtTheStart);
}

// `images` images in an object whose transformation "Sweep" moves them 300 units right over `frames`
// steps, beside the zone "Starter" where the runner starts, whose Enter runs Sweep: one copy of Sweep on
// every image. Without `moved`, the same images in an object without a transformation.
inline std::string ImagesMovedByTheirObject(int images, int frames, bool moved = true) {
  const std::string sweep = moved ? MoveRight("Sweep", frames, 300) : "";
  return WithInnocent(runaway_levels::Object(Starter(moved ? R"(<Transform Name="Sweep"/>)" : "") +
                                             MovingObject(sweep, Repeat(kFarImage, images))));
}

// `images` images under an object whose transformation "Drift" (one unit a step, for ever) starts at the
// runner's Enter; beside them the zone "Rerunner", whose timer runs `runs` Transform actions a step on the
// one-image object below it, whose transformation "Nudge" lasts one step.
inline std::string ImagesBesideARerunTransformation(int images, int runs) {
  const std::string drifting = MovingObject(MoveRight("Drift", 1, 1, true), Repeat(kFarImage, images));
  const std::string nudged = MovingObject(MoveRight("Nudge", 1, 1), kFarImage);
  return WithInnocent(runaway_levels::Object(Starter(R"(<Transform Name="Drift"/>)") + drifting) +
                      runaway_levels::Object(Timed("Rerunner", 1, Repeat(R"(<Transform Name="Nudge"/>)", runs)) +
                                             nudged));
}

// `count` copies of `element` under an object whose transformation "Hop" (10 units in one step) a zone's
// timer runs every 2 steps.
inline std::string HoppedEveryOtherStep(std::string_view element, int count) {
  return WithInnocent(runaway_levels::Object(Timed("Timer", 2, R"(<Transform Name="Hop"/>)") +
                                             MovingObject(MoveRight("Hop", 1, 10), Repeat(element, count))));
}

// `images` images under an object of `transformations` transformations "T0", "T1", ..., each moving them
// `dx` units a step for ever, all started at the runner's Enter.
inline std::string ImagesUnderManyTransformations(int images, int transformations, int dx = 1) {
  std::string all;
  std::string runs;
  for (int i = 0; i < transformations; ++i) {
    all += MoveRight("T" + std::to_string(i), 1, dx, true);
    runs += "<Transform Name=\"T" + std::to_string(i) + "\"/>";
  }
  return WithInnocent(runaway_levels::Object(Starter(runs) + MovingObject(all, Repeat(kFarImage, images))));
}

// `images` images in the innermost of `depth` nested objects, each with a transformation "T0", "T1", ...
// (outermost first) moving them one unit a step for ever, all started at the runner's Enter.
inline std::string ImagesUnderNestedTransformations(int images, int depth) {
  std::string tree = Repeat(kFarImage, images);
  std::string runs;
  for (int i = depth - 1; i >= 0; --i) {
    tree = MovingObject(MoveRight("T" + std::to_string(i), 1, 1, true), tree);
    runs = "<Transform Name=\"T" + std::to_string(i) + "\"/>" + runs;
  }
  return WithInnocent(runaway_levels::Object(Starter(runs) + tree));
}

// `count` copies of `element` under an object whose transformation moves them `dx` units a step for ever
// from the runner's Enter: each a copy moving every step.
inline std::string MovingForEver(std::string_view element, int count, int dx) {
  return WithInnocent(runaway_levels::Object(Starter(R"(<Transform Name="Sweep"/>)") +
                                             MovingObject(MoveRight("Sweep", 1, dx, true), Repeat(element, count))));
}

// A moving zone and a moving plain area over the runner's start, in an object whose transformation's points
// are 3e38 apart.
inline std::string PathThatOverflows() {
  const std::string far = R"(<Transformation Name="Far"><Move Cycle="-1"><MoveInterval FramesToMove="100">)"
                          R"(<From X="-3e38" Y="0"/><To X="3e38" Y="0"/></MoveInterval></Move></Transformation>)";
  return WithInnocent(runaway_levels::Object(
      Starter(R"(<Transform Name="Far"/>)") +
      MovingObject(far, runaway_levels::Zone("Gate", "", "", kAtTheStart) +
                            R"(<Area Type="Plain" Name="Over" X="0" Y="0" Width="400" Height="600"/>)")));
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
