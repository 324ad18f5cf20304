#pragma once
// Levels of the shape of runaway_levels.h in which loops are set off again from inside their own actions,
// in which a check's actions are cut off from it by their zone's share of the step, and in which Activate
// ids are computed at run time: for the re-entry tests and the benchmark of the same shapes.

#include <string>
#include <string_view>
#include <vector>

#include "runaway_levels.h"

namespace freerun::reentry_levels {

// The pieces every level of this kind is made of.
using namespace runaway_levels;

// A loop named `name` on any Activate event whose conditions are `conditions`.
inline std::string OnActivateIf(std::string_view name, std::string_view conditions, std::string_view actions) {
  return "<Loop Name=\"" + std::string(name) + "\"><Events><Activate/></Events><Conditions>" +
         std::string(conditions) + "</Conditions><Actions>" + std::string(actions) + "</Actions></Loop>";
}

inline std::string Sound(std::string_view name) { return "<Sound Name=\"" + std::string(name) + "\"/>"; }
// Appends the text `value` (a literal, or a variable such as _$Model) to the zone's text `who`.
inline std::string AppendWho(std::string_view value) {
  return "<AppendValue Name=\"who\" Value=\"" + std::string(value) + "\"/>";
}

// The zone "Echo" over the roof: the runner's Enter plays "enter", activates "again" and plays "last". Its
// loop on Activate "again", while `n` is below 3, counts it, plays "run", activates "again" itself and plays
// "after". In Echo's object, after `objects` empty objects, the zone "Far" plays "far" at every Activate.
// Within every bound each Activate runs the loops it sets off at once, nested: all twelve sounds in the
// step of the Enter. With more empty objects than a zone reads in a step, each walk, the nested ones
// included, is cut on its way to Far and goes on in later steps.
inline std::string ALoopSetOffAgainFromItsOwnActions(int objects = 0) {
  const std::string again =
      OnActivateIf("again", R"(<Equal Value1="_$ActionID" Value2="again"/><Less Value1="_n" Value2="3"/>)",
                   R"(<AppendValue Name="n" Value="1"/>)" + Sound("run") + Activate("again") + Sound("after"));
  const std::string echo = Zone("Echo", R"(<SetVariable Name="n" Value="0"/>)",
                                OnEnter(Sound("enter") + Activate("again") + Sound("last")) + again, kOverTheRoof);
  const std::string far = Zone("Far", "", OnActivateIf("far", "", Sound("far")));
  return Level("", "", {echo + Repeat(kEmptyObject, objects) + Object(far)});
}

// The zone "Chooser": its loop on Activate "b", while `n` is below 2, counts it, appends $ActionID and
// $Model to `who` and runs a Straight Choose whose one child activates "b" again: the loop is entered again
// from inside its own Choose, so that run waits until the Choose has returned. Its loop on Activate "reset"
// sets `n` back to 0. With `clockDrives`, Clock sends "reset", "b" and "x" in every step; otherwise the
// test raises the events.
inline std::string ALoopEnteredAgainFromItsOwnChoose(bool clockDrives) {
  const std::string b = OnActivateIf(
      "b", R"(<Equal Value1="_$ActionID" Value2="b"/><Less Value1="_n" Value2="2"/>)",
      R"(<AppendValue Name="n" Value="1"/>)" + AppendWho("_$ActionID") + AppendWho("_$Model") +
          "<Choose Order=\"Straight\">" + Activate("b") + "</Choose>");
  const std::string chooser =
      Zone("Chooser", R"(<SetVariable Name="n" Value="0"/><SetVariable Name="who" Value=""/>)",
           b + OnActivate("reset", R"(<SetVariable Name="n" Value="0"/>)"));
  return Level("", clockDrives ? Activate("reset") + Activate("b") + Activate("x") : "", {chooser});
}

// The zone "Held" over the roof, whose loop on `event` (an event element) first runs 1,030 AppendValue
// actions, more than a zone runs in a step, so the zone's share cuts its loop off from the check: then
// `rest`. In Held's element set, before Held (an activation's own zone empties its $Model once it has been
// checked), the zone "Ear" appends the $Model it gets with Activate "hear" to `heard`.
inline std::string ALoopCutOffFromItsCheck(std::string_view event, std::string_view conditions,
                                           std::string_view rest) {
  const std::string loop = "<Loop Name=\"held\"><Events>" + std::string(event) + "</Events><Conditions>" +
                           std::string(conditions) + "</Conditions><Actions>" +
                           Repeat(R"(<AppendValue Name="n" Value="1"/>)", 1030) + std::string(rest) +
                           "</Actions></Loop>";
  const std::string held =
      Zone("Held", R"(<SetVariable Name="n" Value="0"/><SetVariable Name="who" Value=""/>)", loop, kOverTheRoof);
  const std::string ear = Zone("Ear", R"(<SetVariable Name="heard" Value=""/>)",
                               OnActivate("hear", R"(<AppendValue Name="heard" Value="_$Model"/>)"));
  return Level("", "", {ear + held});
}
// The runner's Enter: Held's rest appends $Model to `who`, activates "hear", appends $Model again, waits 2
// steps and appends "|" and $Model. Within the check: "Runner", heard by Ear, then "" (Held's own check of
// "hear" emptied $Model); after the Wait, outside the check: "|" and "".
inline std::string AnEnterCutOffFromItsCheck() {
  return ALoopCutOffFromItsCheck("<Enter/>", "",
                                 AppendWho("_$Model") + Activate("hear") + AppendWho("_$Model") +
                                     R"(<Wait Frames="2"/>)" + AppendWho("|") + AppendWho("_$Model"));
}
// The runner's Enter: Held's rest kills the figure $Model names.
inline std::string AKillCutOffFromItsCheck() {
  return ALoopCutOffFromItsCheck("<Enter/>", "", R"(<Kill Model="_$Model"/>)");
}
// A key: Held's rest appends $Key and $Model to `who`; an Activate "b": $ActionID and $Model.
inline std::string AKeyCutOffFromItsCheck() {
  return ALoopCutOffFromItsCheck("<KeyPressed/>", "", AppendWho("_$Key") + AppendWho("_$Model"));
}
inline std::string AnActivateCutOffFromItsCheck() {
  return ALoopCutOffFromItsCheck("<Activate/>", R"(<Equal Value1="_$ActionID" Value2="b"/>)",
                                 AppendWho("_$ActionID") + AppendWho("_$Model"));
}

// The zone "Shouter" over the roof: the runner's Enter doubles its text `t` to the bound on texts and
// activates with `s`, a name of 256 bytes, then with `t`. In its object, "Ear" counts the Activate events it
// gets in `heard` and appends each $ActionID to `got`.
inline std::string AnActivateIdComputedAtRunTime() {
  const std::string shouter =
      Zone("Shouter",
           R"(<SetVariable Name="t" Value="ab"/><SetVariable Name="s" Value=")" + std::string(256, 's') + R"("/>)",
           OnEnter(Repeat(R"(<AppendValue Name="t" Value="_t"/>)", 16) + R"(<Activate ActionID="_s"/>)" +
                   R"(<Activate ActionID="_t"/>)"),
           kOverTheRoof);
  const std::string ear = Zone("Ear", R"(<SetVariable Name="heard" Value="0"/><SetVariable Name="got" Value=""/>)",
                               OnActivateIf("hear", "",
                                            R"(<AppendValue Name="heard" Value="1"/>)"
                                            R"(<AppendValue Name="got" Value="_$ActionID"/>)"));
  return Level("", "", {shouter + Object(ear)});
}

// Clock doubles its text `t` to the bound on texts and sends it as an Activate id in every step to
// `receivers` zones, whose checks each write the id as their $ActionID: beyond a few zones a step, the
// step's text is spent and their checks wait, each keeping its event, so the level's room for waiting
// checks stays full (1,536 checks with 1,023 receivers).
inline std::string LongIdsIntoWaitingChecks(int receivers) {
  std::vector<std::string> zones;
  for (int i = 0; i < receivers; ++i) {
    zones.push_back(Zone("Receiver" + std::to_string(i), "", OnActivateIf("hear", "", "")));
  }
  return Level(R"(<SetVariable Name="t" Value="ab"/>)",
               Repeat(R"(<AppendValue Name="t" Value="_t"/>)", 16) + R"(<Activate ActionID="_t"/>)", zones);
}

// The zone "Counter" over the roof: the runner's Enter activates "count". Its loop on Activate "count",
// while `n` is below `limit`, counts the run, appends $Model to `who` and activates with the id its
// $ActionID holds, so that it sets itself off again, each run one walk deeper than the one before. Clock
// sends "x" in every step, which Counter's $ActionID then holds.
inline std::string ALoopThatActivatesItselfCountingTo(int limit) {
  const std::string below = "<Less Value1=\"_n\" Value2=\"" + std::to_string(limit) + "\"/>";
  const std::string run =
      R"(<AppendValue Name="n" Value="1"/>)" + AppendWho("_$Model") + R"(<Activate ActionID="_$ActionID"/>)";
  const std::string count = OnActivateIf("count", R"(<Equal Value1="_$ActionID" Value2="count"/>)" + below, run);
  return Level("", Activate("x"),
               {Zone("Counter", R"(<SetVariable Name="n" Value="0"/><SetVariable Name="who" Value=""/>)",
                     OnEnter(Activate("count")) + count, kOverTheRoof)});
}

// Zones "Chain0" ... "Chain<loops - 1>" in one object, the last first, "Chain0" over the roof: the runner's
// Enter in Chain0 activates "d0", and ChainK's loop on Activate "dK" counts the run in `n`, appends $Model
// to `who` and activates "dK+1" from inside a Straight Choose: a chain of loops, each one walk deeper than
// the one before, which reaches the next zone before the acting zone's own check empties its $Model.
inline std::string AChainOfLoopsActivatingFromInsideAChoose(int loops) {
  std::string zones;
  for (int k = loops - 1; k >= 0; --k) {
    const std::string next = "d" + std::to_string(k + 1);
    const std::string run =
        OnActivate("d" + std::to_string(k), R"(<AppendValue Name="n" Value="1"/>)" + AppendWho("_$Model") +
                                                 "<Choose Order=\"Straight\">" + Activate(next) + "</Choose>");
    zones += Zone("Chain" + std::to_string(k), R"(<SetVariable Name="n" Value="0"/><SetVariable Name="who" Value=""/>)",
                  k == 0 ? OnEnter(Activate("d0")) + run : run, k == 0 ? kOverTheRoof : kOffTheWay);
  }
  return Level("", "", {zones});
}

// Zones "C0" ... "C<depth>" in one object, C0 over the roof: the runner's Enter in C0 plays "enter",
// activates "d1", runs `afterActivate` and plays "enter_after"; Ck, on Activate "dk", plays "ak", activates
// "d<k+1>" and plays "bk". Within every bound the walk is nested and at once: enter a1 .. a<depth>
// b<depth> .. b1 enter_after, all in the step of the Enter.
inline std::string ADeepChain(int depth, std::string_view afterActivate = "") {
  std::string zones = Zone("C0", "",
                           OnEnter(Sound("enter") + Activate("d1") + std::string(afterActivate) + Sound("enter_after")),
                           kOverTheRoof);
  for (int k = 1; k <= depth; ++k) {
    const std::string n = std::to_string(k);
    zones += Zone("C" + n, "", OnActivate("d" + n, Sound("a" + n) + Activate("d" + std::to_string(k + 1)) + Sound("b" + n)));
  }
  return Level("", "", {zones});
}

// The zone "Deep" over the roof: the runner's Enter plays "enter", activates "d" and plays "enter_after". Its
// loop on Activate "d", while `n` is below `depth`, counts the run, appends $Model to `who`, plays "a",
// activates "d" itself and plays "b": one walk deeper each run, five actions a run, so from about 200 deep
// the zone's share of a step's actions cuts the walk. The nested walk plays enter, `depth` times a, `depth`
// times b, enter_after.
inline std::string ADeepChainOfOneZone(int depth) {
  const std::string below = "<Less Value1=\"_n\" Value2=\"" + std::to_string(depth) + "\"/>";
  const std::string run = R"(<AppendValue Name="n" Value="1"/>)" + AppendWho("_$Model") + Sound("a") + Activate("d") +
                          Sound("b");
  return Level("", "",
               {Zone("Deep", R"(<SetVariable Name="n" Value="0"/><SetVariable Name="who" Value=""/>)",
                     OnEnter(Sound("enter") + Activate("d") + Sound("enter_after")) +
                         OnActivateIf("d", R"(<Equal Value1="_$ActionID" Value2="d"/>)" + below, run),
                     kOverTheRoof)});
}

// Zones "Counter0" ... "Counter<counters - 1>" in one object with "Starter", which stands over the roof: the
// runner's Enter activates "c0" ... "c<counters - 1>". Counter k's loop on Activate "ck", while its `n` is
// below `limit`, counts the run and activates "ck" again: each walk reaches every counter (and Starter), and
// each counter's runs nest one walk deeper than the one before. A counter's loop tests and its receivers'
// reads run out long before its chain ends, so the chains go on over several steps.
inline std::string CountersThatReachEachOther(int counters, int limit) {
  std::string starts;
  std::string zones;
  for (int k = 0; k < counters; ++k) {
    const std::string id = "c" + std::to_string(k);
    starts += Activate(id);
    zones += Zone("Counter" + std::to_string(k), R"(<SetVariable Name="n" Value="0"/>)",
                  OnActivateIf(id, "<Equal Value1=\"_$ActionID\" Value2=\"" + id + "\"/><Less Value1=\"_n\" Value2=\"" +
                                       std::to_string(limit) + "\"/>",
                               R"(<AppendValue Name="n" Value="1"/>)" + Activate(id)));
  }
  return Level("", "", {Zone("Starter", "", OnEnter(starts), kOverTheRoof) + zones});
}

}  // namespace freerun::reentry_levels
