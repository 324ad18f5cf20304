#pragma once
// Levels of the shape of runaway_levels.h for the world actions and the records a level fills: resets of a
// Choose that hide and show images, a Spawn whose figure is named through a wide variable, sounds named at
// run time beside a zone that shows one message, and an Activate under a deep chain of objects. For the
// tests of these actions and the benchmark of the same shapes (bench/script_work.cpp).

#include <string>
#include <string_view>
#include <vector>

#include "runaway_levels.h"
#include "waiting_work_levels.h"

namespace freerun::action_bound_levels {

using namespace runaway_levels;

// A vanishing image (Execute hides it, a reset of the Execute shows it again), off the runner's way.
inline constexpr std::string_view kVanishingImage =
    R"(<Image ClassName="wall" Type="2" X="-2000" Y="-2000" Width="4" Height="4"/>)";

// The zone "Bird" on the runner's way from x 1000, beside a vanishing image (the sitting bird): when the
// runner enters, a Straight Choose hides the bird, waits 30 steps and plays the sound "flown".
inline std::string BirdOnAChoose() {
  return Level("", "",
               {std::string(kVanishingImage) +
                Zone("Bird", "",
                     OnEnter(R"(<Choose Order="Straight"><Execute/><Wait Frames="30"/><Sound Name="flown"/></Choose>)"),
                     R"(X="1000" Y="0" Width="400" Height="600")")});
}

// The zones "Bare" and "Chosen", each beside a vanishing image of its own: when Clock sets them off with
// "hide", Bare runs an Execute, Chosen a Straight Choose of an Execute, each hiding its image.
inline std::string ImagesHiddenByAnExecuteAndByAChooseOfOne() {
  return Level("", "",
               {std::string(kVanishingImage) + Zone("Bare", "", OnActivate("hide", "<Execute/>")),
                std::string(kVanishingImage) +
                    Zone("Chosen", "", OnActivate("hide", R"(<Choose Order="Straight"><Execute/></Choose>)"))});
}

// The zone "Walker" over the roof beside `images` vanishing images, whose timer runs in every step a
// Straight Choose of an Execute and a Wait of a step: the Execute hides the images, a reset of the Choose
// (each firing that leaves it unfinished) shows them again.
inline std::string AChooseOfAnExecuteOverImages(int images) {
  return WalksOverElements(kVanishingImage, images,
                                           R"(<Choose Order="Straight"><Execute/><Wait Frames="1"/></Choose>)");
}

// The figure "0" beside the runner, a bot that stands still where the runner starts.
inline std::string WithTheBotZero(std::string level) {
  const std::string player = R"(<Player Name="Runner" BirthSpawn="Start" Type="true" Skins="1"/>)";
  level.insert(level.find(player) + player.size(),
               R"(<Bot Name="0" BirthSpawn="Start" Type="false" AI="1" Skins="1"/>)");
  return level;
}

// The zone "Spawner" over the roof beside `points` spawn points, the last of them "Far" at x 20000: when the
// runner enters, it respawns at Far the figure named by `who`, which holds the text "_pick", a value that
// reads 4,035 values and reads as "0", the bot of WithTheBotZero; then it counts in `spawned`. The search
// reads `points` spawn points, most of a step's share.
inline std::string ASpawnThroughAWideName(int points) {
  std::string spawns;
  for (int i = 1; i < points; ++i) spawns += "<Spawn Name=\"P" + std::to_string(i) + "\" X=\"-2000\" Y=\"-2000\"/>";
  spawns += R"(<Spawn Name="Far" X="20000" Y="505.76" Animation="Run|0"/>)";
  const std::string init = R"(<SetVariable Name="zero" Value="0"/><SetVariable Name="spawned" Value="0"/>)" +
                           waiting_work_levels::ValueOfReads("wide", "_zero", 63) +
                           R"(<SetVariable Name="pick" Value="?Random[_wide:0]"/>)"
                           R"(<SetVariable Name="who" Value="_pick"/>)";
  const std::string loop = R"(<Loop Name="enter"><Events><Enter/></Events><Conditions>)"
                           R"(<Equal Value1="_$Model" Value2="Runner"/></Conditions><Actions>)"
                           R"(<Spawn Model="_who" Spawn="Far"/><AppendValue Name="spawned" Value="1"/>)"
                           "</Actions></Loop>";
  return WithTheBotZero(Level("", "", {spawns + Zone("Spawner", init, loop, kOverTheRoof)}));
}

// The zone "Spawner" with a Spawn whose spawn point is a value of 4,096 reads and whose figure is named by
// `who`, which holds the text "_other", another value of 4,096 reads: one activation would read 8,193
// values, more than a zone reads in a step.
inline std::string ASpawnThatReadsMoreThanAShare() {
  const std::string init = R"(<SetVariable Name="zero" Value="0"/>)" +
                           waiting_work_levels::ValueOfReads("where", "_zero", 63, 64) +
                           waiting_work_levels::ValueOfReads("other", "_zero", 63, 64) +
                           R"(<SetVariable Name="who" Value="_other"/>)";
  return Level("", "", {Zone("Spawner", init, OnEnter(R"(<Spawn Model="_who" Spawn="_where"/>)"), kOverTheRoof)});
}

// `zones` zones "Noise0", "Noise1", ... over the roof, each of whose timers plays in every step `sounds`
// sounds named by a random number (names no clip has); beside them the zone "Door" (waiting_work_levels).
inline std::string SoundsOfRandomNamesBesideDoor(int zones, int sounds) {
  std::vector<std::string> all;
  for (int z = 0; z < zones; ++z) {
    all.push_back(Zone("Noise" + std::to_string(z), "",
                       R"(<Loop Name="start"><Events><Enter/></Events><Actions><SetTimer Frames="1"/></Actions></Loop>)"
                       R"(<Loop Name="tick"><Events><Timeout/></Events><Actions><SetTimer Frames="1"/>)" +
                           Repeat(R"(<Sound Name="?Random[0:1000000000]"/>)", sounds) + "</Actions></Loop>",
                       kOverTheRoof));
  }
  all.push_back(waiting_work_levels::Door());
  return Level("", "", all);
}

// The zone "Walker" over the roof, whose timer runs an Activate in every step; beside it, in its object, a
// chain of `depth` objects nested in one another, the innermost holding `objects` empty objects, and last
// the zone "Ear", whose loop counts in `heard` the Activates that reach it.
inline std::string AnActivateUnderADeepChain(int depth, int objects) {
  std::string chain = Repeat(kEmptyObject, objects) +
                      Object(Zone("Ear", R"(<SetVariable Name="heard" Value="0"/>)",
                                  R"(<Loop Name="hear"><Events><Activate/></Events><Actions>)"
                                  R"(<AppendValue Name="heard" Value="1"/></Actions></Loop>)"));
  for (int level = 0; level < depth; ++level) chain = Object(chain);
  return WalksOverElements(chain, 1, Activate("ear"));
}

}  // namespace freerun::action_bound_levels
