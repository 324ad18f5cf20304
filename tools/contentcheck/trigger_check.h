#pragma once
// Checks the trigger scripts of every level of the pack (LevelXmls/*.xml with a Track), built in both modes
// as the game builds them (each build checked by the level check too, level_check.h): every script reads
// without a fault (every "_name" is declared, every template and
// template loop exists, every value and expression parses, every element is known, $Active is declared), and
// every name an action gives as plain text resolves in the level of that mode: figures (Model, Follow),
// moves (ForceAnimation, ModelExecute), the spawn points of the zone's own element set (Spawn) and the
// transformations of the zone's object (Transform); EndGame's Result and Choose's Order are ones that act.
// A level that does not build is a fault too, in the game's own line (the check counts the level's script
// budget as the game does), and so is a child of a Loop that the loop does not read (a misspelt Conditions
// leaves the loop firing unguarded; the game reads on without a word). A templates file that a level's
// scripts cannot read is named once by the level check, as a file the levels need, and what fails for want
// of it is not listed; so is a build file that stops a level's build.
// The check is linear in the files' size and holds the lines of one level's build at a time.

#include <filesystem>
#include <set>
#include <string>

#include "content_check.h"

namespace freerun::tools {

// Appends the faults found under `root` (already the content root of the resource manager); `moves` are the
// names of the moves file's moves, `unusableModels` the model files ("Models/1.xml") that do not load.
void CheckTriggers(const std::filesystem::path& root, const std::set<std::string, std::less<>>& moves,
                   const std::set<std::string>& unusableModels, ContentFaults& faults, ContentReport& report);

}  // namespace freerun::tools
