#pragma once
// Levels of the shape of runaway_levels.h that test a figure's trigger contacts: a zone whose Enter changes
// the node it tests or sends the runner back into it, lines crossed while a zone's reads are spent, many
// figures inside many zones and zones that cover many grid cells. For the contact tests and the benchmark of
// the same shapes (bench/script_work.cpp).

#include <string>
#include <string_view>

#include "runaway_levels.h"
#include "script_load_levels.h"
#include "waiting_work_levels.h"

namespace freerun::contact_levels {

using runaway_levels::Level;
using runaway_levels::Zone;

// Loops that count the zone's Enter, Exit and Line events in `entered`, `exited` and `crossed` and play the
// sounds "enter", "exit" and "line" (the steps and order they came in); on Enter, `enter` runs after that.
inline std::string CountedContacts(std::string_view enter = "") {
  return R"(<Loop Name="enter"><Events><Enter/></Events><Actions><AppendValue Name="entered" Value="1"/>)"
         R"(<Sound Name="enter"/>)" +
         std::string(enter) +
         R"(</Actions></Loop><Loop Name="exit"><Events><Exit/></Events><Actions>)"
         R"(<AppendValue Name="exited" Value="1"/><Sound Name="exit"/></Actions></Loop>)";
}
inline constexpr std::string_view kCounts =
    R"(<SetVariable Name="entered" Value="0"/><SetVariable Name="exited" Value="0"/>)"
    R"(<SetVariable Name="crossed" Value="0"/>)";
// A loop that counts the crossings of a line of `type` at `position` (a value text) from the zone's corner.
inline std::string CountedLine(std::string_view type, std::string_view position) {
  return "<Loop Name=\"line\"><Events><Line Position=\"" + std::string(position) + "\" Type=\"" +
         std::string(type) + R"("/></Events><Actions><AppendValue Name="crossed" Value="1"/>)"
                             R"(<Sound Name="line"/></Actions></Loop>)";
}

// The zone "Crowned" on the runner's way from x 600 to 1000, testing the runner's centre of mass until its
// Enter makes it test the crown. Its horizontal line at y 470 lies between the two: the running runner's
// centre of mass stays below it and its crown above it, so no node the zone tests ever crosses it.
inline std::string AnEnterThatChangesTheTestedNode() {
  return Level("", "",
               {Zone("Crowned", std::string(kCounts) + R"(<SetVariable Name="$Node" Value="COM"/>)",
                     CountedContacts(R"(<SetVariable Name="$Node" Value="NCrown"/>)") + CountedLine("Horizontal", "470"),
                     R"(X="600" Y="0" Width="400" Height="600")")});
}

// The zone "Pad" on the runner's way from x 600 to 1000, whose Enter sends the runner back to the spawn
// point "Back" at x 700, inside the pad; the runner then runs on out of it.
inline std::string AnEnterThatRespawnsTheRunnerInsideTheZone() {
  const std::string pad = Zone("Pad", kCounts, CountedContacts(R"(<Spawn Model="Runner" Spawn="Back"/>)"),
                               R"(X="600" Y="0" Width="400" Height="600")");
  return Level("", "", {R"(<Spawn Name="Back" X="700" Y="505.76" Animation="JumpOff|0"/>)" + pad});
}

// The zone "Pad" on the runner's way from x 600 to 1600, whose Enter sends the runner back to the spawn point
// "Beside" at x 595, 5 left of it: the runner's centre of mass is outside the pad, its body still over it.
inline std::string AnEnterThatRespawnsTheRunnerBesideTheZone() {
  const std::string pad = Zone("Pad", kCounts, CountedContacts(R"(<Spawn Model="Runner" Spawn="Beside"/>)"),
                               R"(X="600" Y="0" Width="1000" Height="600")");
  return Level("", "", {R"(<Spawn Name="Beside" X="595" Y="505.76" Animation="JumpOff|0"/>)" + pad});
}

// --- Zones the runner leaves within one step ---------------------------------------------------------------

// Loops of the zone `name` that play "<name> enter", "<name> exit", "<name> key" and "<name> line" on its
// Enter (running `enter` after that), its Exit, every key and every crossing of its vertical line 300 units
// in from its left edge.
inline std::string HeardContacts(const std::string& name, std::string_view enter = "") {
  const auto loop = [&name](const char* what, const char* event, std::string_view then = "") {
    return "<Loop Name=\"" + std::string(what) + "\"><Events>" + event + "</Events><Actions><Sound Name=\"" + name +
           " " + what + "\"/>" + std::string(then) + "</Actions></Loop>";
  };
  return loop("enter", "<Enter/>", enter) + loop("exit", "<Exit/>") + loop("key", "<KeyPressed/>") +
         loop("line", R"(<Line Type="Vertical" Position="300"/>)");
}

// `zone` (a Trigger element) with the transformation "Lift", which moves it 2,000 units up in one step.
inline std::string Liftable(std::string zone) {
  constexpr std::string_view kLift =
      R"(<Properties><Dynamic><Transformation Name="Lift"><Move><MoveInterval FramesToMove="1">)"
      R"(<From X="0" Y="0"/><To X="0" Y="-2000"/></MoveInterval></Move></Transformation></Dynamic></Properties>)";
  zone.insert(zone.find("<Content>"), kLift);
  return zone;
}

// The zone "Pad" on the runner's way from x 600 to 1600 (its line at x 900), whose Enter sends the runner
// back to the spawn point "Beside" 5 units left of it, its body still over the pad, and lifts the pad 2,000
// units up: the runner then runs on below it.
inline std::string AnEnterThatPutsTheRunnerBesideAndLiftsThePad() {
  const std::string pad =
      Liftable(Zone("Pad", "", HeardContacts("Pad", R"(<Spawn Model="Runner" Spawn="Beside"/><Transform Name="Lift"/>)"),
                    R"(X="600" Y="0" Width="1000" Height="600")"));
  return Level("", "", {R"(<Spawn Name="Beside" X="595" Y="505.76" Animation="JumpOff|0"/>)" + pad});
}

// The zone "Gate" on the runner's way from x 600 to 1600 (its line at x 900), whose Enter sets off the zone
// "Far", off the runner's way in an object below Gate's, which sends the runner to its object's spawn point
// "Away" at x 6,000.
inline std::string AnEnterThatHasAnotherZoneSendTheRunnerFarAway() {
  const std::string far = Zone("Far", "", runaway_levels::OnActivate("far", R"(<Spawn Model="Runner" Spawn="Away"/>)"));
  const std::string gate = Zone("Gate", "", HeardContacts("Gate", runaway_levels::Activate("far")),
                                R"(X="600" Y="0" Width="1000" Height="600")");
  return Level("", "",
               {gate + runaway_levels::Object(R"(<Spawn Name="Away" X="6000" Y="505.76" Animation="JumpOff|0"/>)" + far)});
}

// The zone "Drifter" on the runner's way from x 600 to 1600 (its line at x 900), whose Enter starts its timer:
// 20 steps later it lifts itself 2,000 units up, away from the runner running through it.
inline std::string AZoneThatMovesAwayFromTheRunner() {
  const std::string drifter = Liftable(
      Zone("Drifter", "",
           HeardContacts("Drifter", R"(<SetTimer Frames="20"/>)") +
               R"(<Loop Name="drift"><Events><Timeout/></Events><Actions><Transform Name="Lift"/></Actions></Loop>)",
           R"(X="600" Y="0" Width="1000" Height="600")"));
  return Level("", "", {drifter});
}

// The zones "Near" on the runner's way from x 600 to 1600 and "Farther" from x 4,000 to 4,600 (their lines at
// x 900 and 4,300).
inline std::string TwoZonesFarApart() {
  return Level("", "",
               {Zone("Near", "", HeardContacts("Near"), R"(X="600" Y="0" Width="1000" Height="600")"),
                Zone("Farther", "", HeardContacts("Farther"), R"(X="4000" Y="0" Width="600" Height="600")")});
}

// Declarations of `wide`, a value of 4,033 reads; of an AI number that watches every figure and of `at`,
// 300, each reading it: a contact offer of the zone reads 4,037 values, a sample of a line at `_at` 4,036.
inline std::string WideReads() {
  return R"(<SetVariable Name="a" Value="1000"/>)" + waiting_work_levels::ValueOfReads("wide", "_a", 63) +
         R"(<SetVariable Name="$AI" Value="{_wide*0-1}"/><SetVariable Name="at" Value="{_wide*0+300}"/>)";
}

// Three loops on `event` that each start a Wait on `wide` lasting `frames` steps: once they run, their zone
// spends its reads of every step until the Waits end (the third does not fit its share, and what the first
// two leave pays for no contact offer and no line sample).
inline std::string SpendingLoops(std::string_view event, int frames) {
  std::string loops;
  for (int i = 0; i < 3; ++i) {
    loops += "<Loop Name=\"spend" + std::to_string(i) + "\"><Events>" + std::string(event) +
             "</Events><Actions><Wait Frames=\"{_wide*0+" + std::to_string(frames) + "}\"/></Actions></Loop>";
  }
  return loops;
}

// The zone "Liner" on the runner's way from x 1000, `width` wide, with a vertical line 300 in (x 1300), and
// the reads of WideReads. It stands in an object below the zone "Starter", where the runner starts, whose
// Enter sets Liner off: Liner spends its reads of every step for `frames` steps from before the runner
// reaches it, so its contact offers wait and the runner crosses the line meanwhile.
inline std::string ALineCrossedWhileTheOfferWaits(int width, int frames) {
  const std::string loops = SpendingLoops("<Activate/>", frames) + CountedContacts() + CountedLine("Vertical", "_at");
  const std::string liner = Zone("Liner", std::string(kCounts) + WideReads(), loops,
                                 "X=\"1000\" Y=\"0\" Width=\"" + std::to_string(width) + "\" Height=\"600\"");
  const std::string starter = Zone("Starter", "", runaway_levels::OnEnter(runaway_levels::Activate("spend")),
                                   R"(X="0" Y="0" Width="400" Height="600")");
  return Level("", "", {starter + runaway_levels::Object(liner)});
}

// The zone "Liner" on the runner's way from x 1000 to 1600, with a vertical line 300 in (x 1300), and the
// reads of WideReads: its Enter spends its reads of every step for `frames` steps, so the runner crosses the
// line and leaves the zone while the zone can sample nothing.
inline std::string ALineCrossedAndTheZoneLeftWhileItsReadsAreSpent(int frames) {
  return Level("", "",
               {Zone("Liner", std::string(kCounts) + WideReads(),
                     SpendingLoops("<Enter/>", frames) + CountedContacts() + CountedLine("Vertical", "_at"),
                     R"(X="1000" Y="0" Width="600" Height="600")")});
}

// `zones` zones over the whole roof (ZonesOverThePath) and `figures` figures on it: the runner and
// `figures` - 1 idle bots, each inside every zone all along.
inline std::string FiguresInsideZones(int figures, int zones) {
  return runaway_levels::WithIdleBots(runaway_levels::ZonesOverThePath(zones), figures - 1);
}

// `zones` zones "Wide0", "Wide1", ... beside Clock, each over 326 x 201 = 65,526 cells of the grid (the
// most one quad may cover is 65,536), the runner inside every one.
inline std::string ZonesOfManyCells(int zones) {
  std::string all;
  for (int i = 0; i < zones; ++i) {
    all += Zone("Wide" + std::to_string(i), "", "", R"(X="-400" Y="-20000" Width="65000" Height="40000")");
  }
  return Level("", "", {all});
}

}  // namespace freerun::contact_levels
