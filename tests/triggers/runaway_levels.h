#pragma once
// Levels whose trigger scripts run away, written out as text, for the script-work tests and the benchmark of
// the same shapes (bench/script_work.cpp). Each is a level of the shape of the triggers_play test levels: the
// runner starts on a long roof inside the zone Clock, whose timer ticks once a step (its count in `ticks`)
// and whose Timeout loop then runs the actions it is given; every other zone stands in an object of its own
// below Clock's object, so Clock's Activate actions reach them all, and theirs reach only themselves. The
// levels name the object file TRIG_PIECES.xml of the triggers_play fixture, which holds nothing.

#include <string>
#include <string_view>
#include <vector>

namespace freerun::runaway_levels {

inline std::string Repeat(std::string_view text, int times) {
  std::string repeated;
  repeated.reserve(text.size() * static_cast<std::size_t>(times));
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// Where a zone stands: off the runner's way, or over the whole roof (the runner is inside it all along).
inline constexpr std::string_view kOffTheWay = R"(X="-3000" Y="-3000" Width="10" Height="10")";
inline constexpr std::string_view kOverTheRoof = R"(X="-400" Y="0" Width="40000" Height="600")";

// A zone with $Active 1 and the declarations `init` (SetVariable elements).
inline std::string Zone(std::string_view name, std::string_view init, std::string_view loops,
                        std::string_view place = kOffTheWay) {
  return "<Trigger Name=\"" + std::string(name) + "\" " + std::string(place) + "><Content>" +
         "<Init><SetVariable Name=\"$Active\" Value=\"1\"/>" + std::string(init) + "</Init>" + std::string(loops) +
         "</Content></Trigger>";
}

// A loop that runs `actions` when an Activate event of id `id` reaches its zone.
inline std::string OnActivate(std::string_view id, std::string_view actions) {
  const std::string name(id);
  return "<Loop Name=\"" + name + "\"><Events><Activate/></Events><Conditions><Equal Value1=\"_$ActionID\" Value2=\"" +
         name + "\"/></Conditions><Actions>" + std::string(actions) + "</Actions></Loop>";
}

inline std::string Activate(std::string_view id) { return "<Activate ActionID=\"" + std::string(id) + "\"/>"; }

// An object holding `content` (zones, objects).
inline std::string Object(std::string_view content) {
  return "<Object X=\"0\" Y=\"0\"><Content>" + std::string(content) + "</Content></Object>";
}

// The level: Clock declares `clockInit` and its Timeout runs `clockActions` after re-arming its timer and
// counting the tick; each of `zones` stands in an object of its own below Clock's.
inline std::string Level(std::string_view clockInit, std::string_view clockActions,
                         const std::vector<std::string>& zones) {
  std::string objects;
  for (const std::string& zone : zones) objects += Object(zone);
  return std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<Root>
  <Sets><Objects FileName="TRIG_PIECES.xml"/></Sets>
  <Coins Value="0"/>
  <Models><Player Name="Runner" BirthSpawn="Start" Type="true" Skins="1"/></Models>
  <Music Name="music_test"/>
  <Track><Street Factor="1"><Content>
    <Spawn Name="Start" X="160" Y="505.76" Animation="JumpOff|0"/>
    <Camera Name="StartCamera" X="150" Y="450"/>
    <Platform ClassName="roof" X="-400" Y="600" Width="40000" Height="800"/>
    <Object X="0" Y="0"><Content>
      <Trigger Name="Clock" X="0" Y="0" Width="400" Height="600"><Content>
        <Init><SetVariable Name="$Active" Value="1"/><SetVariable Name="ticks" Value="0"/>)") +
         std::string(clockInit) + R"(</Init>
        <Loop Name="start"><Events><Enter/></Events><Actions><SetTimer Frames="1"/></Actions></Loop>
        <Loop Name="tick"><Events><Timeout/></Events>
          <Actions><SetTimer Frames="1"/><AppendValue Name="ticks" Value="1"/>)" +
         std::string(clockActions) + R"(</Actions></Loop>
      </Content></Trigger>
      )" + objects + R"(
    </Content></Object>
  </Content></Street></Track>
</Root>
)";
}

// --- Runaway zones ---------------------------------------------------------------------------------------

// A zone whose loop, set off by the id "fan", appends its text to itself and sets itself off twice again.
inline std::string TextFan(std::string_view name) {
  return Zone(name, R"(<SetVariable Name="t" Value="ab"/>)",
              OnActivate("fan", R"(<AppendValue Name="t" Value="_t"/>)" + Activate("fan") + Activate("fan")));
}

// A zone whose loop, set off by the id "hog", sets itself off twice again and then waits for ever: it keeps
// thousands of waits pending.
inline std::string Hog(std::string_view name) {
  return Zone(name, R"(<SetVariable Name="n" Value="0"/>)",
              OnActivate("hog", R"(<AppendValue Name="n" Value="1"/>)" + Activate("hog") + Activate("hog") +
                                    R"(<Wait Frames="100000"/>)"));
}

// A zone whose loop, set off by the id "loud", sends 50 Activate actions to the 20 zones of its object's
// children, of 10 loops each (none of which fires): each Activate tests 201 loops.
inline std::string Loud(std::string_view name) {
  std::string loops;
  for (int i = 0; i < 10; ++i) loops += OnActivate("never" + std::to_string(i), "");
  std::string ears;
  for (int i = 0; i < 20; ++i) ears += Object(Zone(std::string(name) + "Ear" + std::to_string(i), "", loops));
  return Zone(name, "", OnActivate("loud", Repeat(Activate("hear"), 50))) + ears;
}

// A zone whose loop, set off by the id "copy", doubles its text to the text's bound and copies it into
// another variable ten times.
inline std::string Copier(std::string_view name) {
  return Zone(name, R"(<SetVariable Name="t" Value="ab"/><SetVariable Name="u" Value=""/>)",
              OnActivate("copy", Repeat(R"(<AppendValue Name="t" Value="_t"/>)", 16) +
                                     Repeat(R"(<SetVariable Name="u" Value="_t"/>)", 10)));
}

// --- The shapes -----------------------------------------------------------------------------------------

// A zone "Fan" that Clock sets off in every step, whose loop runs `actions` AppendValue actions and then two
// Activate actions that set it off again.
inline std::string ThousandsOfActions(int actions) {
  const std::string fan = OnActivate("fan", Repeat(R"(<AppendValue Name="n" Value="1"/>)", actions) +
                                                Activate("fan") + Activate("fan"));
  return Level("", Activate("fan"), {Zone("Fan", R"(<SetVariable Name="n" Value="0"/>)", fan)});
}

// `zones` zones "Fan0", "Fan1", ... (see TextFan) that Clock sets off in every step.
inline std::string TextsThatFanOut(int zones) {
  std::vector<std::string> fans;
  for (int i = 0; i < zones; ++i) fans.push_back(TextFan("Fan" + std::to_string(i)));
  return Level("", Activate("fan"), fans);
}

// Clock's own Timeout loop appends its text to itself `appends` times in every step: the text is at its
// bound within the first step.
inline std::string AppendsToATextAtItsBound(int appends) {
  return Level(R"(<SetVariable Name="t" Value="ab"/>)", Repeat(R"(<AppendValue Name="t" Value="_t"/>)", appends), {});
}

// `hogs` zones "Hog0", "Hog1", ... (see Hog) that Clock sets off in every step; beside them the zone "Steady",
// which Clock sets off in every step too and which waits 5 steps, shows the message "steady" and counts it
// in `shown`.
inline std::string HogsBesideSteady(int hogs) {
  std::vector<std::string> zones;
  for (int i = 0; i < hogs; ++i) zones.push_back(Hog("Hog" + std::to_string(i)));
  zones.push_back(Zone("Steady", R"(<SetVariable Name="shown" Value="0"/>)",
                       OnActivate("steady", R"(<Wait Frames="5"/><MessageOnScreen Text="steady" Color="FFFFFFFF" )"
                                            R"(Frames="10"/><AppendValue Name="shown" Value="1"/>)")));
  return Level("", Activate("hog") + Activate("steady"), zones);
}

// The zone "Loud" (see Loud), which Clock sets off in every step; beside it the zone "Steady", which Clock
// sets off in every step too, and whose Activate reaches the zone "Echo" of its own object's child, which
// counts it in `heard`.
inline std::string BroadcastBesideSteady() {
  const std::string steady = Zone("Steady", "", OnActivate("steady", Activate("echo"))) +
                             Object(Zone("Echo", R"(<SetVariable Name="heard" Value="0"/>)",
                                         OnActivate("echo", R"(<AppendValue Name="heard" Value="1"/>)")));
  return Level("", Activate("loud") + Activate("steady"), {Loud("Loud"), steady});
}

// Clock declares `depth` expressions e0, e1, ..., each the sum of `width` operands: e0's are ticks, each
// other's the expression before it. In every step Clock sets x to the last one, whose one read reads ticks
// width^depth times.
inline std::string WideNestedExpressions(int depth, int width) {
  std::string init = R"(<SetVariable Name="x" Value="0"/>)";
  std::string operand = "_ticks";
  for (int level = 0; level < depth; ++level) {
    std::string sum = operand;
    for (int i = 1; i < width; ++i) sum += "+" + operand;
    const std::string name = "e" + std::to_string(level);
    init += "<SetVariable Name=\"" + name + "\" Value=\"{" + sum + "}\"/>";
    operand = "_" + name;
  }
  return Level(init, "<SetVariable Name=\"x\" Value=\"" + operand + "\"/>", {});
}

// The zone "Busy", whose loop "busy" has `events` events written as `event` and `conditions` conditions, all
// of which hold but the last: every matching event tests them all. Its first loop counts each event in
// `checks`. Busy stands where the runner is (over the whole roof) and Clock sets it off in every step, so a
// Timeout, Activate or ValueChange loop is checked at least once a step.
inline std::string ManyEventsAndConditions(std::string_view event, int events, int conditions) {
  const std::string counted = "<Loop Name=\"count\"><Events>" + std::string(event) +
                              R"(</Events><Actions><AppendValue Name="checks" Value="1"/></Actions></Loop>)";
  const std::string arm = R"(<Loop Name="arm"><Events><Activate/></Events><Actions><SetTimer Frames="1"/></Actions></Loop>)";
  const std::string busy = "<Loop Name=\"busy\"><Events>" + Repeat(event, events) + "</Events><Conditions>" +
                           Repeat(R"(<Equal Value1="_n" Value2="0"/>)", conditions - 1) +
                           R"(<Equal Value1="_n" Value2="1"/></Conditions><Actions><AppendValue Name="n" Value="1"/>)"
                           "</Actions></Loop>";
  return Level("", Activate("busy"),
               {Zone("Busy", R"(<SetVariable Name="n" Value="0"/><SetVariable Name="checks" Value="0"/>)",
                     counted + arm + busy, kOverTheRoof)});
}

// The zone "Walker", standing over the roof in an object with `elements` (images, props, empty objects: each
// an element of its own), whose timer ticks once a step and runs `actions` (Clock walks none of it).
inline std::string WalksOverElements(std::string_view element, int elements, std::string_view actions) {
  const std::string ticks = R"(<Loop Name="start"><Events><Enter/></Events>)"
                            R"(<Actions><SetTimer Frames="1"/></Actions></Loop>)"
                            R"(<Loop Name="tick"><Events><Timeout/></Events><Actions><SetTimer Frames="1"/>)" +
                            std::string(actions) + "</Actions></Loop>";
  return Level("", "", {Repeat(element, elements) + Zone("Walker", "", ticks, kOverTheRoof)});
}
inline constexpr std::string_view kImage = R"(<Image ClassName="wall" X="-2000" Y="-2000" Width="4" Height="4"/>)";
inline constexpr std::string_view kProp = R"(<Model ClassName="0" Type="1" X="-2000" Y="-2000"/>)";
inline constexpr std::string_view kEmptyObject = R"(<Object X="0" Y="0"><Content/></Object>)";

// A loop that runs `actions` when the runner enters its zone.
inline std::string OnEnter(std::string_view actions) {
  return "<Loop Name=\"enter\"><Events><Enter/></Events><Actions>" + std::string(actions) + "</Actions></Loop>";
}

// `zones` zones "Texts0", "Texts1", ... over the roof; when the runner enters, each doubles its text to its
// bound and copies it into its `variables` variables v0, v1, ... (one a step, its share of text). Beside
// them the zone "Steady", which Clock sets off in every step, keeps a short name in `who` and counts it in
// `shown`.
inline std::string TextsOverManyVariables(int zones, int variables) {
  std::vector<std::string> all;
  for (int z = 0; z < zones; ++z) {
    std::string init = R"(<SetVariable Name="t" Value="ab"/>)";
    std::string actions = Repeat(R"(<AppendValue Name="t" Value="_t"/>)", 16);
    for (int i = 0; i < variables; ++i) {
      init += "<SetVariable Name=\"v" + std::to_string(i) + "\" Value=\"\"/>";
      actions += "<SetVariable Name=\"v" + std::to_string(i) + "\" Value=\"_t\"/>";
    }
    all.push_back(Zone("Texts" + std::to_string(z), init, OnEnter(actions), kOverTheRoof));
  }
  all.push_back(Zone("Steady", R"(<SetVariable Name="who" Value=""/><SetVariable Name="shown" Value="0"/>)",
                     OnActivate("steady", R"(<SetVariable Name="who" Value="a name of a few dozen bytes, kept whole"/>)"
                                          R"(<AppendValue Name="shown" Value="1"/>)")));
  return Level("", Activate("steady"), all);
}

// `zones` zones "Shouter0", "Shouter1", ... over the roof; when the runner enters, each doubles its text
// to its bound and sets itself off with it as the Activate id, which its $ActionID then keeps.
inline std::string LongActivateIds(int zones) {
  std::vector<std::string> all;
  for (int z = 0; z < zones; ++z) {
    all.push_back(Zone("Shouter" + std::to_string(z), R"(<SetVariable Name="t" Value="ab"/>)",
                       OnEnter(Repeat(R"(<AppendValue Name="t" Value="_t"/>)", 16) + R"(<Activate ActionID="_t"/>)"),
                       kOverTheRoof));
  }
  return Level("", "", all);
}

// --- Walks the meter sees, and runaways beside a zone that does nothing wrong ------------------------------

// Declarations of `name`, a value whose one read reads 4,033 values: 63 operands of a value of 63
// operands of `operand` (a declared variable), so it is within the bound on one read (4,096).
inline std::string WideValue(std::string_view name, std::string_view operand) {
  const std::string inner = "_" + std::string(name) + "Inner";
  std::string sum = std::string(operand);
  for (int i = 1; i < 63; ++i) sum += "+" + std::string(operand);
  std::string outer = inner;
  for (int i = 1; i < 63; ++i) outer += "+" + inner;
  return "<SetVariable Name=\"" + inner.substr(1) + "\" Value=\"{" + sum + "}\"/><SetVariable Name=\"" +
         std::string(name) + "\" Value=\"{" + outer + "}\"/>";
}

// The zone "Watcher" over the roof, with `emptyLoops` loops without events beside its loop "watch", whose
// `watched` ValueChange events watch values that change at every read: in every step each of them checks
// an event that walks all the zone's loops. "watch" counts its firings in `checks`.
inline std::string EmptyLoopsBesideValueChanges(int emptyLoops, int watched) {
  const std::string watch = "<Loop Name=\"watch\"><Events>" +
                            Repeat(R"(<ValueChange Value="?Random[0:1000000]"/>)", watched) +
                            R"(</Events><Actions><AppendValue Name="checks" Value="1"/></Actions></Loop>)";
  return Level("", "",
               {Zone("Watcher", R"(<SetVariable Name="checks" Value="0"/>)", watch + Repeat("<Loop/>", emptyLoops),
                     kOverTheRoof)});
}

// The zone "Asker", which Clock sets off in every step: a Sync Choose whose one child, a Straight Choose
// of `waits` Waits of `_wide` (a value of 4,033 reads of `zero`, 0), must be asked its length, the sum of
// theirs. Asker counts its firings in `fired`.
inline std::string SyncAskingLengths(int waits) {
  const std::string init = R"(<SetVariable Name="zero" Value="0"/><SetVariable Name="fired" Value="0"/>)" +
                           WideValue("wide", "_zero");
  const std::string choose = R"(<AppendValue Name="fired" Value="1"/><Choose Order="Sync"><Choose Order="Straight">)" +
                             Repeat(R"(<Wait Frames="_wide"/>)", waits) + "</Choose></Choose>";
  return Level("", Activate("ask"), {Zone("Asker", init, OnActivate("ask", choose))});
}

// `zones` zones "Getter0", "Getter1", ..., which Clock sets off in every step, each testing `conditions`
// conditions on ?getModel[_who].AI, where `who` holds a text of `nameBytes` bytes that names no figure.
// Each counts its firings in `fired` (the conditions hold: a figure that is not found reads 0).
inline std::string GettersOfALongName(int zones, int conditions, int nameBytes) {
  std::vector<std::string> all;
  for (int z = 0; z < zones; ++z) {
    const std::string loop = R"(<Loop Name="get"><Events><Activate/></Events><Conditions>)" +
                             Repeat(R"(<Equal Value1="?getModel[_who].AI" Value2="0"/>)", conditions) +
                             R"(</Conditions><Actions><AppendValue Name="fired" Value="1"/></Actions></Loop>)";
    all.push_back(Zone("Getter" + std::to_string(z),
                       "<SetVariable Name=\"who\" Value=\"" + std::string(static_cast<std::size_t>(nameBytes), 'n') +
                           R"("/><SetVariable Name="fired" Value="0"/>)",
                       loop));
  }
  return Level("", Activate("get"), all);
}

// Clock declares `big`, a text of `bytes` bytes, and sends it as an Activate id in every step to the zone
// "Ear", whose Activate loop counts it in `heard`.
inline std::string ADeclaredTextAsAnId(int bytes) {
  const std::string init =
      "<SetVariable Name=\"big\" Value=\"" + std::string(static_cast<std::size_t>(bytes), 'b') + "\"/>";
  const std::string ear = Zone("Ear", R"(<SetVariable Name="heard" Value="0"/>)",
                               R"(<Loop Name="hear"><Events><Activate/></Events><Actions>)"
                               R"(<AppendValue Name="heard" Value="1"/></Actions></Loop>)");
  return Level(init, R"(<Activate ActionID="_big"/>)", {ear});
}

// The zone "Heavy" + name: set off by Clock in every step, its loop waits on a value of 4,033 reads that
// stays far above any run's length, so it holds more and more pending Waits, each of whose steps reads
// 4,033 values.
inline std::string HeavyWaiter(std::string_view name) {
  return Zone("Heavy" + std::string(name), R"(<SetVariable Name="a" Value="1000"/>)" + WideValue("wide", "_a"),
              OnActivate("heavy", R"(<Wait Frames="_wide"/>)"));
}

// `runaways` HeavyWaiter zones beside the zone "Innocent", which stands on the runner's way from x = 1000:
// when the runner enters it, it waits 5 steps, shows the message "innocent" and counts it in `shown`.
inline std::string HeavyWaitersBesideInnocent(int runaways) {
  std::vector<std::string> zones;
  for (int i = 0; i < runaways; ++i) zones.push_back(HeavyWaiter(std::to_string(i)));
  zones.push_back(Zone("Innocent", R"(<SetVariable Name="shown" Value="0"/>)",
                       OnEnter(R"(<Wait Frames="5"/><MessageOnScreen Text="innocent" Color="FFFFFFFF" Frames="10"/>)"
                               R"(<AppendValue Name="shown" Value="1"/>)"),
                       R"(X="1000" Y="0" Width="400" Height="600")"));
  return Level("", runaways > 0 ? Activate("heavy") : "", zones);
}

// `each` zones of every runaway kind (TextFan, Hog, Loud, Copier), all set off by Clock in every step: they
// spend every total of the step at once.
inline std::string AllAtOnce(int each) {
  std::vector<std::string> zones;
  for (int i = 0; i < each; ++i) {
    const std::string n = std::to_string(i);
    for (const std::string& zone : {TextFan("Fan" + n), Hog("Hog" + n), Loud("Loud" + n), Copier("Copier" + n)}) {
      zones.push_back(zone);
    }
  }
  return Level("", Activate("fan") + Activate("hog") + Activate("loud") + Activate("copy"), zones);
}

}  // namespace freerun::runaway_levels
