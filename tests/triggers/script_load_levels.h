#pragma once
// Levels that load far more script than they are written with, look up thousands of zones, log without end
// or show a message thousands of times a step, written out as text for the tests and the benchmark of the
// same shapes (bench/script_work.cpp). They build on the levels of runaway_levels.h: Clock's zone ticks once
// a step and its Timeout loop runs the actions it is given; the levels that instantiate definitions take them
// from the object file kPiecesFile (`Pieces`).

#include <string>
#include <string_view>
#include <vector>

#include "runaway_levels.h"

namespace freerun::runaway_levels {

// The object file LOAD_PIECES.xml, which the levels of Copies name beside TRIG_PIECES.xml.
inline constexpr std::string_view kPiecesFile = "LOAD_PIECES.xml";

// A zone named `name` standing where the runner is, whose `loops` loops (never set off) each hold `actions`
// copies of `action`.
inline std::string ZoneOfLoops(std::string_view name, int loops, int actions,
                               std::string_view action = R"(<Wait Frames="1"/>)") {
  std::string all;
  for (int i = 0; i < loops; ++i) all += OnActivate("never" + std::to_string(i), Repeat(action, actions));
  return Zone(name, "", all, kOverTheRoof);
}

// An object file whose one definition, "Copy", is an object holding `zone`.
inline std::string Pieces(std::string_view zone) {
  return "<Root><Objects><Object Name=\"Copy\"><Content>" + std::string(zone) +
         "</Content></Object></Objects><Sets/></Root>\n";
}

// `level` naming `file` as one more object file.
inline std::string NamingObjectFile(std::string level, std::string_view file) {
  const std::string sets = "<Sets>";
  level.insert(level.find(sets) + sets.size(), "<Objects FileName=\"" + std::string(file) + "\"/>");
  return level;
}

// `copies` instances of the definition "Copy" of kPiecesFile beside Clock.
inline std::string Copies(int copies) {
  return NamingObjectFile(Level("", "", {Repeat(R"(<Object Name="Copy" X="0" Y="0"/>)", copies)}), kPiecesFile);
}

// The level `level` naming itself (`self`) as an object file in place of kPiecesFile, with `pieces`'s
// definitions as its own: one file that instantiates what it defines.
inline std::string NamingItself(std::string level, std::string_view self, std::string_view pieces) {
  const std::string named = "<Objects FileName=\"" + std::string(kPiecesFile) + "\"/>";
  level.replace(level.find(named), named.size(), "<Objects FileName=\"" + std::string(self) + "\"/>");
  const std::size_t from = pieces.find("<Objects>");
  const std::string root = "<Root>";
  level.insert(level.find(root) + root.size(), pieces.substr(from, pieces.find("<Sets/>") - from));
  return level;
}

// `zones` zones over the whole roof that declare only $Active: the runner is inside every one of them all
// along, and its contacts look each of them up in every step.
inline std::string ZonesOverThePath(int zones) {
  std::string all;
  for (int i = 0; i < zones; ++i) all += Zone("Over" + std::to_string(i), "", "", kOverTheRoof);
  return Level("", "", {all});
}

// The zone "Killer", which Clock sets off in every step, with `kills` Kill actions of a figure the level
// does not have: each logs that it finds none.
inline std::string KillsOfAMissingFigure(int kills) {
  return Level("", Activate("kill"),
               {Zone("Killer", "", OnActivate("kill", Repeat(R"(<Kill Model="Nobody"/>)", kills)))});
}

// The zone "Quiet" with `messages` MessageOnScreen actions of the attributes `styles` (AppearStyle and
// DisappearStyle, both optional: none when empty), in a loop that never fires.
inline std::string MessagesOfStyles(int messages, std::string_view styles) {
  const std::string message =
      R"(<MessageOnScreen Text="hi" Color="FFFFFFFF" Frames="10" )" + std::string(styles) + "/>";
  return Level("", "", {Zone("Quiet", "", OnActivate("never", Repeat(message, messages)))});
}

// `level` naming `file` as a build file.
inline std::string NamingBuildFile(std::string level, std::string_view file) {
  const std::string sets = "<Sets>";
  level.insert(level.find(sets) + sets.size(), "<City FileName=\"" + std::string(file) + "\"/>");
  return level;
}

// `zones` zones "Blind0", ..., which Clock sets off in every step, each testing `conditions` conditions on a
// getter of a figure the level does not have (each holds: a missing figure reads as 0).
inline std::string GettersOfAMissingFigure(int zones, int conditions) {
  std::vector<std::string> all;
  for (int z = 0; z < zones; ++z) {
    all.push_back(Zone("Blind" + std::to_string(z), "",
                       "<Loop Name=\"look\"><Events><Activate/></Events><Conditions>" +
                           Repeat(R"(<Equal Value1="?getModel[Nobody].worldPositionX" Value2="0"/>)", conditions) +
                           "</Conditions><Actions/></Loop>"));
  }
  return Level("", Activate("look"), all);
}

// `zones` zones "Sayer0", ..., which Clock sets off in every step, each showing `messages` messages a step.
inline std::string MessagesEveryStep(int zones, int messages) {
  std::vector<std::string> all;
  for (int z = 0; z < zones; ++z) {
    all.push_back(Zone("Sayer" + std::to_string(z), "",
                       OnActivate("say", Repeat(R"(<MessageOnScreen Text="news" Color="FFFFFFFF" Frames="10"/>)",
                                                messages))));
  }
  return Level("", Activate("say"), all);
}

// --- Sizes a level gives, bounded where they are read ------------------------------------------------------

// `text` with its first `from` replaced by `to`.
inline std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  text.replace(text.find(from), from.size(), to);
  return text;
}

// A name of `bytes` bytes.
inline std::string LongName(int bytes) { return std::string(static_cast<std::size_t>(bytes), 'n'); }

// The zone "Sayer" whose one loop (never set off) holds `messages` messages of a text of `bytes` bytes.
inline std::string MessagesOfALongText(int messages, int bytes) {
  const std::string text(static_cast<std::size_t>(bytes), 't');
  return Zone("Sayer", "",
              OnActivate("never", Repeat("<MessageOnScreen Text=\"" + text + "\" Color=\"FFFFFFFF\" Frames=\"10\"/>",
                                         messages)));
}

// The zone "Keeper" that declares `texts` texts of `bytes` bytes each.
inline std::string DeclaredLongTexts(int texts, int bytes) {
  const std::string text(static_cast<std::size_t>(bytes), 't');
  std::string init;
  for (int i = 0; i < texts; ++i) init += "<SetVariable Name=\"t" + std::to_string(i) + "\" Value=\"" + text + "\"/>";
  return Zone("Keeper", init, "");
}

// The zone "Framer" whose loop (never set off) holds `cameras` Cameras, each with six expressions of
// `numbers` numbers.
inline std::string CamerasOfLongExpressions(int cameras, int numbers) {
  std::string sum = "{1";
  for (int i = 1; i < numbers; ++i) sum += "+1";
  sum += "}";
  std::string camera = "<Camera";
  for (const char* attribute : {"Follow", "Zoom", "Smoothness", "Stop", "Effect", "Frames"}) {
    camera += " " + std::string(attribute) + "=\"" + sum + "\"";
  }
  camera += "/>";
  return Zone("Framer", "", OnActivate("never", Repeat(camera, cameras)));
}

// The zone "Skipper" whose loop (never set off) holds an Activate event, a condition and a Wait, and
// besides them `count` copies of `skipped` among its events, its conditions, its actions or its own
// children (`where`: "Events", "Conditions", "Actions" or "Loop").
inline std::string SkippedElements(std::string_view where, std::string_view skipped, int count) {
  const auto at = [&](std::string_view part) { return part == where ? Repeat(skipped, count) : std::string(); };
  return Zone("Skipper", "",
              "<Loop Name=\"never\"><Events><Activate/>" + at("Events") +
                  "</Events><Conditions><Equal Value1=\"_$ActionID\" Value2=\"never\"/>" + at("Conditions") +
                  "</Conditions><Actions><Wait Frames=\"1\"/>" + at("Actions") + "</Actions>" + at("Loop") +
                  "</Loop>");
}

// `level` with `bots` idle bots "Bot0", ... besides the runner.
inline std::string WithIdleBots(const std::string& level, int bots) {
  std::string entries;
  for (int i = 0; i < bots; ++i) {
    entries += "<Bot Name=\"Bot" + std::to_string(i) + "\" BirthSpawn=\"Start\" Skins=\"1\" AI=\"1\"/>";
  }
  return Replaced(level, "</Models>", entries + "</Models>");
}

// Clock's level with `bots` idle bots besides the runner.
inline std::string IdleBots(int bots) { return WithIdleBots(Level("", "", {}), bots); }

// The object file kPiecesFile whose definition "Copy" holds an object naming the definition `missing`,
// which no file defines: each instance of Copy (Copies) logs that it finds none.
inline std::string PiecesNamingAMissingObject(std::string_view missing) {
  return "<Root><Objects><Object Name=\"Copy\"><Content><Object Name=\"" + std::string(missing) +
         "\" X=\"0\" Y=\"0\"/></Content></Object></Objects><Sets/></Root>\n";
}

// `level` whose runner and `figures` - 1 idle bots have names of `bytes` bytes that differ in their last
// byte only, so telling two of them apart reads them whole.
inline std::string WithFiguresOfLongNames(std::string level, int figures, int bytes) {
  const auto name = [&](int i) { return LongName(bytes - 1) + std::to_string(i % 10); };
  level = Replaced(level, "Name=\"Runner\"", "Name=\"" + name(0) + "\"");
  std::string bots;
  for (int i = 1; i < figures; ++i) bots += "<Bot Name=\"" + name(i) + "\" BirthSpawn=\"Start\" Skins=\"1\" AI=\"1\"/>";
  return Replaced(level, "</Models>", bots + "</Models>");
}

// Clock's level with `spawns` spawn points beside Clock whose names of `bytes` bytes differ in their last
// byte only, and `actions` Spawn actions a step naming the last of them for a figure the level lacks.
inline std::string SpawnsOfLongNames(int spawns, int bytes, int actions) {
  const auto name = [&](int i) { return LongName(bytes - 3) + std::to_string(100 + i % 900); };
  std::string points;
  for (int i = 0; i < spawns; ++i) points += "<Spawn Name=\"" + name(i) + "\" X=\"0\" Y=\"0\"/>";
  const std::string level =
      Level("", Repeat("<Spawn Model=\"Nobody\" Spawn=\"" + name(spawns - 1) + "\"/>", actions), {});
  return Replaced(level, "<Trigger Name=\"Clock\"", points + "<Trigger Name=\"Clock\"");
}

// Clock's level with `props` animated props beside Clock, every one of which Clock's ModelExecute sets off
// in every step with a move of `bytes` bytes.
inline std::string PropsOfALongMove(int props, int bytes) {
  const std::string level =
      Level("", "<ModelExecute AnimName=\"" + LongName(bytes) + "\" AnimFrame=\"1\"/>", {});
  return Replaced(level, "<Trigger Name=\"Clock\"",
                  Repeat(R"(<Model ClassName="0" Type="1" X="-2000" Y="-2000"/>)", props) + "<Trigger Name=\"Clock\"");
}

// IdleBots(`bots`) and a zone "Watcher", which Clock sets off in every step, of `getters` conditions on
// the AI number of the last bot.
inline std::string IdleBotsAndGetters(int bots, int getters) {
  const std::string watcher =
      Zone("Watcher", "",
           "<Loop Name=\"look\"><Events><Activate/></Events><Conditions>" +
               Repeat("<Equal Value1=\"?getModel[Bot" + std::to_string(bots - 1) + "].AI\" Value2=\"1\"/>", getters) +
               "</Conditions><Actions/></Loop>");
  return WithIdleBots(Level("", Activate("look"), {watcher}), bots);
}

}  // namespace freerun::runaway_levels
