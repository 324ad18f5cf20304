#pragma once
// Levels of the shape of runaway_levels.h in which work waits across steps or zones spend just up to their
// shares: beside them a zone that does little, Door, must run as it would alone; and work that waits must
// keep what it was started with. For the script-work tests and the benchmark of the same shapes.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runaway_levels.h"

namespace freerun::waiting_work_levels {

using runaway_levels::Activate;
using runaway_levels::kOverTheRoof;
using runaway_levels::Level;
using runaway_levels::Object;
using runaway_levels::OnActivate;
using runaway_levels::OnEnter;
using runaway_levels::Repeat;
using runaway_levels::Zone;

// Declarations of `name`, a value whose one read reads 1 + width * (inner + 1) values of `operand`: `width`
// operands of a value of `inner` operands, by default `width` too (63 gives 4,033, 45 gives 2,071; 63 of 64
// gives 4,096, the most one read may read).
inline std::string ValueOfReads(std::string_view name, std::string_view operand, int width, int inner = 0) {
  const std::string innerName = "_" + std::string(name) + "Inner";
  std::string sum = std::string(operand);
  for (int i = 1; i < (inner > 0 ? inner : width); ++i) sum += "+" + std::string(operand);
  std::string outer = innerName;
  for (int i = 1; i < width; ++i) outer += "+" + innerName;
  return "<SetVariable Name=\"" + innerName.substr(1) + "\" Value=\"{" + sum + "}\"/><SetVariable Name=\"" +
         std::string(name) + "\" Value=\"{" + outer + "}\"/>";
}

// `zone` with its $Active declared as `value` after its other declarations, so that it may read them, in
// place of the one every zone declares first.
inline std::string WithActive(std::string zone, std::string_view value) {
  const std::string active = R"(<SetVariable Name="$Active" Value="1"/>)";
  zone.replace(zone.find(active), active.size(), "");
  zone.insert(zone.find("</Init>"), "<SetVariable Name=\"$Active\" Value=\"" + std::string(value) + "\"/>");
  return zone;
}

// The zone "Door" on the runner's way from x = 1000: when the runner enters it, it waits 5 steps, shows the
// message "door" and counts it in `shown`.
inline std::string Door() {
  return Zone("Door", R"(<SetVariable Name="shown" Value="0"/>)",
              OnEnter(R"(<Wait Frames="5"/><MessageOnScreen Text="door" Color="FFFFFFFF" Frames="10"/>)"
                      R"(<AppendValue Name="shown" Value="1"/>)"),
              R"(X="1000" Y="0" Width="400" Height="600")");
}

// The zone "Spender" + name, off the runner's way: the first `waits` times Clock sets it off it starts a
// Wait on a value of 1 + width * (width + 1) reads that lasts far longer than any run, so from then on the
// action runner's pass reads that value `waits` times in every step, before any figure moves.
inline std::string Spender(std::string_view name, int waits, int width) {
  const std::string init = R"(<SetVariable Name="a" Value="1000"/><SetVariable Name="started" Value="0"/>)" +
                           ValueOfReads("wide", "_a", width);
  const std::string loop = "<Loop Name=\"spend\"><Events><Activate/></Events><Conditions>"
                           "<Equal Value1=\"_$ActionID\" Value2=\"spend\"/><Less Value1=\"_started\" Value2=\"" +
                           std::to_string(waits) +
                           "\"/></Conditions><Actions><AppendValue Name=\"started\" Value=\"1\"/>"
                           "<Wait Frames=\"_wide\"/></Actions></Loop>";
  return Zone("Spender" + std::string(name), init, loop);
}

// The zone "Filler", off the runner's way: the first time Clock sets it off, its `waits` loops each start a
// Wait of one read that lasts far longer than any run, so it reads up to `waits` values a step, as many
// as the step leaves.
inline std::string Filler(int waits) {
  std::string loops = R"(<Loop Name="started"><Events><Activate/></Events><Actions>)"
                      R"(<SetVariable Name="started" Value="1"/></Actions></Loop>)";
  for (int i = 0; i < waits; ++i) {
    loops += "<Loop Name=\"fill" + std::to_string(i) +
             "\"><Events><Activate/></Events><Conditions><Equal Value1=\"_started\" Value2=\"0\"/></Conditions>"
             "<Actions><Wait Frames=\"1000000\"/></Actions></Loop>";
  }
  return Zone("Filler", R"(<SetVariable Name="started" Value="0"/>)", loops);
}

// `spenders` Spender zones that each start `waits` Waits of a value of 1 + width * (width + 1) reads, Filler,
// which tops the step's total up, and Door.
inline std::string SpendersBesideDoor(int spenders, int waits, int width) {
  std::vector<std::string> zones;
  for (int i = 0; i < spenders; ++i) zones.push_back(Spender(std::to_string(i), waits, width));
  if (spenders > 0) zones.push_back(Filler(600));
  zones.push_back(Door());
  return Level("", spenders > 0 ? Activate("spend") : "", zones);
}
// Spenders that read just below their shares in every step (two Waits of 4,033 reads).
inline std::string NearShareSpendersBesideDoor(int spenders) { return SpendersBesideDoor(spenders, 2, 63); }
// Spenders that read about a quarter of their shares in every step (one Wait of 2,071 reads).
inline std::string QuarterShareSpendersBesideDoor(int spenders) { return SpendersBesideDoor(spenders, 1, 45); }

// `doublers` zones "Doubler0", "Doubler1", ..., which Clock sets off in every step, each doubling its
// text a step later, in the action runner's pass: their texts reach the level's bound on texts, and their
// appends the step's total of text. Door beside them.
inline std::string DoublingTextsBesideDoor(int doublers) {
  std::vector<std::string> zones;
  for (int i = 0; i < doublers; ++i) {
    zones.push_back(Zone("Doubler" + std::to_string(i), R"(<SetVariable Name="t" Value="ab"/>)",
                         OnActivate("double", R"(<Wait Frames="1"/><AppendValue Name="t" Value="_t"/>)")));
  }
  zones.push_back(Door());
  return Level("", doublers > 0 ? Activate("double") : "", zones);
}

// The zone "Walker" over the roof, last in an element set that first holds two zones of `loops` loops each and
// then "Ear", then Walker and "After"; Ear's and After's loops count in `heard` the activations that come
// with the runner as their figure. When the runner enters Walker, its Activate costs each zone it reaches
// that zone's loops in loop tests, so with 600 loops its share of them runs out before Ear and the walk goes
// on in the next step. An activation's own zone empties its $Model once it has been checked, so After, which
// the walk reaches after Walker, gets no figure.
inline std::string AnActivationCutOnItsWay(int loops) {
  const std::string busyLoops = Repeat(R"(<Loop Name="busy"><Events><Enter/></Events></Loop>)", loops);
  const auto ear = [](std::string_view name) {
    return Zone(name, R"(<SetVariable Name="heard" Value="0"/>)",
                R"(<Loop Name="hear"><Events><Activate/></Events><Conditions>)"
                R"(<Equal Value1="_$Model" Value2="Runner"/></Conditions><Actions>)"
                R"(<AppendValue Name="heard" Value="1"/></Actions></Loop>)");
  };
  const std::string walker = Zone("Walker", "", OnEnter(Activate("ear")), kOverTheRoof);
  return Level("", "", {Zone("Busy0", "", busyLoops) + Zone("Busy1", "", busyLoops) + ear("Ear") + walker +
                        ear("After")});
}

// The zone "Liner" over the roof, with a vertical line at x 800: when the runner enters, three Waits of a
// value of 4,036 reads that lasts `frames` steps start at once, so the zone's reads are spent in every step
// until they end, before its line is sampled. Its Line loop counts the crossings in `crossed`.
inline std::string ALineCrossedWhileItsZonesReadsAreSpent(int frames) {
  const std::string init = R"(<SetVariable Name="a" Value="1000"/><SetVariable Name="crossed" Value="0"/>)" +
                           ValueOfReads("wide", "_a", 63);
  const std::string wait = "<Wait Frames=\"{_wide*0+" + std::to_string(frames) + "}\"/>";
  std::string loops;
  for (int i = 0; i < 3; ++i) {
    loops += "<Loop Name=\"spend" + std::to_string(i) + "\"><Events><Enter/></Events><Actions>" + wait +
             "</Actions></Loop>";
  }
  // The zone's corner is at x -400: the line at 1,200 from it.
  loops += R"(<Loop Name="line"><Events><Line Position="1200" Type="Vertical"/></Events><Actions>)"
           R"(<AppendValue Name="crossed" Value="1"/></Actions></Loop>)";
  return Level("", "", {Zone("Liner", init, loops, kOverTheRoof)});
}

// The zone "Sender" at the runner's start: its Enter sends the runner to the spawn point "Far", thousands of
// units further along the roof, and counts in `entered`; its Exit and KeyPressed loops count in `exited`
// and `keys`.
inline std::string AnEnterThatSendsTheRunnerAway() {
  const std::string sender =
      Zone("Sender", R"(<SetVariable Name="entered" Value="0"/><SetVariable Name="exited" Value="0"/>)"
                     R"(<SetVariable Name="keys" Value="0"/>)",
           OnEnter(R"(<AppendValue Name="entered" Value="1"/><Spawn Model="Runner" Spawn="Far"/>)") +
               R"(<Loop Name="exit"><Events><Exit/></Events><Actions><AppendValue Name="exited" Value="1"/>)"
               R"(</Actions></Loop><Loop Name="key"><Events><KeyPressed/></Events><Actions>)"
               R"(<AppendValue Name="keys" Value="1"/></Actions></Loop>)",
           R"(X="0" Y="0" Width="400" Height="600")");
  return Level("", "", {R"(<Spawn Name="Far" X="20000" Y="505.76"/>)" + sender});
}

// `workers` zones "Worker0", ... that Clock sets off in every step, each of whose firings runs `actions`
// AppendValue actions in the action runner's pass of the next step and then plays the sound "worked": work
// near the step's totals that stays within every bound (two workers of 900 actions: 1,800 of the 2,048 the
// action runner's pass may spend), whose timing each step's sounds show.
inline std::string WorkersNearTheStepsTotal(int workers, int actions) {
  std::vector<std::string> all;
  for (int i = 0; i < workers; ++i) {
    all.push_back(Zone("Worker" + std::to_string(i), R"(<SetVariable Name="n" Value="0"/>)",
                       OnActivate("work", R"(<Wait Frames="1"/>)" +
                                              runaway_levels::Repeat(R"(<AppendValue Name="n" Value="1"/>)", actions) +
                                              R"(<Sound Name="worked"/>)")));
  }
  return Level("", Activate("work"), all);
}

// --- Beside zones that keep the step's total spent, at the most zones a level may hold ---------------------

// The trigger zones `zones` hold (a zone holds its own).
inline int ZonesIn(const std::vector<std::string>& zones) {
  int count = 0;
  for (const std::string& zone : zones) {
    for (std::size_t at = zone.find("<Trigger "); at != std::string::npos; at = zone.find("<Trigger ", at + 1)) ++count;
  }
  return count;
}

// `zones` and idle zones "Idle0", "Idle1", ... (no loop), so that with Clock the level holds `count` zones.
inline std::vector<std::string> UpToZones(std::vector<std::string> zones, int count) {
  for (int idle = 0, held = ZonesIn(zones) + 1; held < count; ++idle, ++held) {
    zones.push_back(Zone("Idle" + std::to_string(idle), "", ""));
  }
  return zones;
}

// `level` with its runner named `name` (a name of at most 256 bytes).
inline std::string WithRunnerNamed(std::string level, std::string_view name) {
  const std::string runner = R"(<Player Name="Runner")";
  level.replace(level.find(runner), runner.size(), "<Player Name=\"" + std::string(name) + "\"");
  return level;
}

// `holders` zones "Holder0", ... that Clock sets off in every step, each of whose firings leaves pending a
// Wait far longer than any run and 100 actions after it, so that ten firings fill a zone's share of pending
// actions, and as many zones "Piler0", ... whose firings leave a Wait and one action after it, which fill
// what room the others leave; beside them Door; with idle zones up to `zones` zones.
inline std::string HoldersBesideDoor(int holders, int zones) {
  std::vector<std::string> all;
  for (int i = 0; i < holders; ++i) {
    for (const auto& [name, after] : {std::pair{"Holder", 100}, std::pair{"Piler", 1}}) {
      all.push_back(Zone(name + std::to_string(i), R"(<SetVariable Name="n" Value="0"/>)",
                         OnActivate("hold", R"(<Wait Frames="1000000"/>)" +
                                                runaway_levels::Repeat(R"(<AppendValue Name="n" Value="1"/>)", after))));
    }
  }
  all.push_back(Door());
  return Level("", holders > 0 ? Activate("hold") : "", UpToZones(all, zones));
}

// `copiers` zones "Copier0", ... that Clock sets off in every step, each of whose firings copies a text of
// 64 KiB, a zone's share of text, in the action runner's pass of the next step, and as many zones
// "Scribe0", ... that copy 100 bytes so, which spend what the others leave; beside them Door, with the
// runner named by 256 bytes, so that its Enter check writes 256 bytes of text as $Model; with idle zones up
// to `zones` zones.
inline std::string CopiersBesideDoorOfARunnerOfALongName(int copiers, int zones) {
  std::vector<std::string> all;
  for (int i = 0; i < copiers; ++i) {
    for (const auto& [name, bytes] : {std::pair{"Copier", 64 * 1024}, std::pair{"Scribe", 100}}) {
      all.push_back(Zone(name + std::to_string(i),
                         "<SetVariable Name=\"t\" Value=\"" + std::string(static_cast<std::size_t>(bytes), 'c') +
                             R"("/><SetVariable Name="u" Value=""/>)",
                         OnActivate("copy", R"(<Wait Frames="1"/><SetVariable Name="u" Value="_t"/>)")));
    }
  }
  all.push_back(Door());
  return WithRunnerNamed(Level("", copiers > 0 ? Activate("copy") : "", UpToZones(all, zones)), std::string(256, 'R'));
}

// `louds` zones "Loud0", ... over the roof, each of whose Enter starts a loop that sends 50 Activate actions
// to itself and the 20 zones of its object's children (22 loop tests each) and then sets itself off again,
// for good: each spends its share of loop tests in every step, from the action runner's pass on. Beside
// them the zone "Switch" on the runner's way from x = 1000, whose Enter activates "light" in its object,
// where the zone "Lamp" of 3 loops counts it in `lit`; with idle zones up to `zones` zones.
inline std::string BroadcastsBesideALamp(int louds, int zones) {
  const std::string body = runaway_levels::Repeat(Activate("hear"), 50) + Activate("loud");
  std::vector<std::string> all;
  for (int i = 0; i < louds; ++i) {
    const std::string name = "Loud" + std::to_string(i);
    std::string ears;
    for (int ear = 0; ear < 20; ++ear) ears += Object(Zone(name + "Ear" + std::to_string(ear), "", OnActivate("never", "")));
    all.push_back(Zone(name, "", OnEnter(body) + OnActivate("loud", body), kOverTheRoof) + ears);
  }
  const std::string lamp = Zone("Lamp", R"(<SetVariable Name="lit" Value="0"/>)",
                                OnActivate("light", R"(<AppendValue Name="lit" Value="1"/>)") +
                                    OnActivate("never0", "") + OnActivate("never1", ""));
  all.push_back(Zone("Switch", "", OnEnter(Activate("light")), R"(X="1000" Y="0" Width="400" Height="600")") +
                Object(lamp));
  return Level("", "", UpToZones(all, zones));
}

// --- One zone over its own share beside zones that tick ---------------------------------------------------

inline std::string Sound(std::string_view name) { return "<Sound Name=\"" + std::string(name) + "\"/>"; }

// The zone "H" on the runner's way from x = 1000: the runner's Enter runs `actions` SetVariable actions
// (from 1,025 on more than a zone's share of a step), then plays "h_done" and starts H's timer, whose
// Timeout plays "h_timeout" and starts it again, in every step.
inline std::string OverItsShare(int actions) {
  return Zone("H", R"(<SetVariable Name="x" Value="0"/>)",
              OnEnter(Repeat(R"(<SetVariable Name="x" Value="1"/>)", actions) + Sound("h_done") +
                      R"(<SetTimer Frames="1"/>)") +
                  R"(<Loop Name="tick"><Events><Timeout/></Events><Actions>)" + Sound("h_timeout") +
                  R"(<SetTimer Frames="1"/></Actions></Loop>)",
              R"(X="1000" Y="0" Width="400" Height="600")");
}

// The zone `name`, off the runner's way: each time Clock sends it `id` it plays the sound `id` a step later,
// in the action runner's pass, and then runs `after`.
inline std::string Ticker(std::string_view name, std::string_view id, std::string_view after = "") {
  return Zone(name, "", OnActivate(id, R"(<Wait Frames="1"/>)" + Sound(id) + std::string(after)));
}

// The zone "R", whose Activate loop "r" plays "r".
inline std::string Far() { return Zone("R", "", OnActivate("r", Sound("r"))); }

// Five zones: "T1" and "T2", whose chains Clock starts in every step, T2's first, so that they play "t2"
// then "t1" in each step's pass; T2 then activates "r", which "R" in its object's child hears at once. And H
// (OverItsShare), whose `actions` pass its share from 1,025 on. In the order their chains came, in every step: t2 r t1.
inline std::string TickersBesideOneOverItsShare(int actions) {
  return Level("", Activate("t2") + Activate("t1"),
               {Ticker("T1", "t1"), Ticker("T2", "t2", Activate("r")) + Object(Far()), OverItsShare(actions)});
}

// TickersBesideOneOverItsShare with the zone "B" before T2 in T2's object: Clock sets B off too, last,
// and a step later B runs 40 actions and plays "tb"; B also plays "b" when T2's Activate "r" reaches it.
// With idle zones up to `zones` zones. In the order their chains came, in every step: t2 b r t1 tb.
inline std::string TickersAndABusyZoneBesideOneOverItsShare(int actions, int zones) {
  const std::string busy = Zone("B", R"(<SetVariable Name="n" Value="0"/>)",
                                OnActivate("r", Sound("b")) +
                                    OnActivate("tb", R"(<Wait Frames="1"/>)" +
                                                         Repeat(R"(<AppendValue Name="n" Value="1"/>)", 40) +
                                                         Sound("tb")));
  return Level("", Activate("t2") + Activate("t1") + Activate("tb"),
               UpToZones({Ticker("T1", "t1"), busy + Ticker("T2", "t2", Activate("r")) + Object(Far()),
                          OverItsShare(actions)},
                         zones));
}

// The zone "Z1" and T1 in one object, T2 and H (OverItsShare). Clock starts T2's chain, T1's and a silent
// one of Z1, in that order, in every step; T1 then activates "late", which sets Z1 off: Z1 waits a step and
// plays "z1_late", so that its new chain runs in the pass that fired it, after T1's. In the order their chains
// came, in every step from H's Timeout on: t2 t1 z1_late h_timeout.
inline std::string AChainFiredIntoAServedZoneBesideOneOverItsShare(int actions) {
  const std::string z1 = Zone("Z1", R"(<SetVariable Name="n" Value="0"/>)",
                              OnActivate("z1", R"(<Wait Frames="1"/><AppendValue Name="n" Value="1"/>)") +
                                  OnActivate("late", R"(<Wait Frames="1"/>)" + Sound("z1_late")));
  return Level("", Activate("t2") + Activate("t1") + Activate("z1"),
               {z1 + Ticker("T1", "t1", Activate("late")), Ticker("T2", "t2"), OverItsShare(actions)});
}

// --- A crowded step among zones that tick ------------------------------------------------------------

// The zone `name`, whose loop "count" counts the Activate events "r" it gets in `n`, and whose loop "hog" runs
// `actions` SetVariable actions at the 60th of them (from 1,025 on more than its share of a step).
inline std::string HogOfTheSixtiethPing(std::string_view name, int actions) {
  return Zone(name, R"(<SetVariable Name="n" Value="0"/><SetVariable Name="x" Value="0"/>)",
              OnActivate("r", R"(<AppendValue Name="n" Value="1"/>)") +
                  R"(<Loop Name="hog"><Events><Activate/></Events><Conditions><Equal Value1="_$ActionID" Value2="r"/>)"
                  R"(<Equal Value1="_n" Value2="59"/></Conditions><Actions>)" +
                  Repeat(R"(<SetVariable Name="x" Value="1"/>)", actions) + "</Actions></Loop>");
}

// How HogsReachedInsideATickersWalk is laid out.
struct TickersAndHogs {
  // The hogs' SetVariable actions: two of 1,100 (more than a share each) spend the part of the step the
  // action runner's pass may spend; two of 1,000 stay within every bound.
  int actions = 1100;
  // Z2 comes before Z1 in the file.
  bool z2First = false;
  // R hears Z2's pings after the hogs.
  bool withR = true;
  // The zone "Z3", first in the file, on the runner's way from x = 1200, ticks too once the runner has
  // entered it: its chain comes last.
  bool third = false;
  // Z1 ticks "t1b" too, 200 times, with a second chain Clock starts, which comes after Z2's.
  bool secondOfZ1 = false;
};

// A zone `name` over the roof whose Enter starts one long chain: `ticks` times a Wait of a step, the sound
// `sound` and `after`, so that it plays its sound in the action runner's pass of every step.
inline std::string LongTicker(std::string_view name, std::string_view sound, std::string_view after, int ticks,
                              std::string_view place = kOverTheRoof) {
  return Zone(name, "", OnEnter(Repeat(R"(<Wait Frames="1"/>)" + Sound(sound) + std::string(after), ticks)), place);
}

// Zones that tick in every step, each with one chain for the whole run: Z1 plays "t1"; Z2 plays "t2" and
// pings "r", which Hog0 and Hog1 (HogOfTheSixtiethPing) and then R (which plays "r") hear in Z2's object's
// child: the hogs' work comes inside Z2's walk. Each step plays the sounds in the order the chains came
// (Z1's and Z2's in the order of the file, Z3's last).
inline std::string HogsReachedInsideATickersWalk(const TickersAndHogs& shape) {
  constexpr int kTicks = 300;
  const std::string ears = HogOfTheSixtiethPing("Hog0", shape.actions) + HogOfTheSixtiethPing("Hog1", shape.actions) +
                           (shape.withR ? Far() : "");
  const std::string z2 = LongTicker("Z2", "t2", Activate("r"), kTicks) + Object(ears);
  std::string z1 = LongTicker("Z1", "t1", "", kTicks);
  if (shape.secondOfZ1) {
    z1.insert(z1.find("</Init>"), R"(<SetVariable Name="started" Value="0"/>)");
    z1.insert(z1.find("</Content>"),
              R"(<Loop Name="second"><Events><Activate/></Events><Conditions><Equal Value1="_$ActionID" Value2="t1b"/>)"
              R"(<Equal Value1="_started" Value2="0"/></Conditions><Actions><SetVariable Name="started" Value="1"/>)" +
                  Repeat(R"(<Wait Frames="1"/>)" + Sound("t1b"), 200) + "</Actions></Loop>");
  }
  std::vector<std::string> zones = shape.z2First ? std::vector<std::string>{z2, z1} : std::vector<std::string>{z1, z2};
  if (shape.third) {
    zones.insert(zones.begin(), LongTicker("Z3", "t3", "", kTicks, R"(X="1200" Y="0" Width="400" Height="600")"));
  }
  return Level("", shape.secondOfZ1 ? Activate("t1b") : "", zones);
}

// `zones` zones "Q0", "Q1", ... over the roof: when the runner enters, each waits a step and then, in the
// action runner's pass, runs `actions` SetVariable actions and plays "q<k>_done". Twenty of 160 need more
// than the part of the step the pass may spend, so the zones take turns at the rest of the step.
inline std::string ZonesThatTakeTurnsOnceEntered(int zones, int actions) {
  std::vector<std::string> all;
  for (int k = 0; k < zones; ++k) {
    const std::string name = "Q" + std::to_string(k);
    all.push_back(Zone(name, R"(<SetVariable Name="x" Value="0"/>)",
                       OnEnter(R"(<Wait Frames="1"/>)" + Repeat(R"(<SetVariable Name="x" Value="1"/>)", actions) +
                               Sound("q" + std::to_string(k) + "_done")),
                       kOverTheRoof));
  }
  return Level("", "", all);
}

}  // namespace freerun::waiting_work_levels
