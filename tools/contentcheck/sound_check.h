#pragma once
// Checks the sound clips: every effect the code names (SoundType) is a clip of "Sounds" and every track it names
// (MusicType) one of "Music", and so is every clip content names: the moves' sounds, each level's music, the
// props' sounds and the clips of Sound actions.

#include <filesystem>

#include "content_check.h"

namespace freerun::tools {

void CheckSounds(const std::filesystem::path& root, ContentFaults& faults, ContentReport& report);

}  // namespace freerun::tools
