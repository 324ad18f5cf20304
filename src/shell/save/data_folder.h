#pragma once
// The data folder a command line names (--data), made before anything plays: a run whose save could not be
// kept is refused, never played as if it were.

#include <filesystem>
#include <string>

namespace freerun {

// Makes `folder` (and its parents) when missing. False, with `error` naming the folder and why, when it cannot
// be made or is something other than a folder.
bool MakeDataFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace freerun
