#pragma once
// The sound service for a game that plays without the whole start-up (the window playing a level from the
// command line): one call makes it over the audio device and applies the player's stored options.

namespace freerun {

namespace engine {
class Audio;
}

class SoundsManager;

// Makes the sound service over `audio` (which must outlive it, until SoundsManager::Clear) when there is none,
// and applies the stored volumes and switches: the save's when the save manager exists, else full volume with
// music and effects on.
SoundsManager& StartSoundService(engine::Audio& audio);

}  // namespace freerun
