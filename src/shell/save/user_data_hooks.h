#pragma once
// What the save document asks of the services around it: the sound service's volumes and mutes, the
// localization's language, and crash reporting. The default answers do nothing, so the save works before
// (and without) those services.

#include <optional>
#include <string>
#include <string_view>

namespace freerun {

class UserDataHooks {
 public:
  virtual ~UserDataHooks() = default;

  virtual void SetVolumes(float /*sound*/, float /*music*/) {}
  // Each source plays exactly when its flag is true.
  virtual void SetMusicPause(bool /*music*/) {}
  virtual void SetSoundsPause(bool /*sound*/) {}
  // Selects a language by code; nothing (or an unlisted code) selects the first listed language.
  virtual void ChangeLocale(const std::optional<std::string>& /*code*/) {}
  // The device's language code.
  virtual std::string SystemLocale() const { return {}; }
  // Reports an error to crash reporting as an exception.
  virtual void LogException(std::string_view /*text*/) {}
};

}  // namespace freerun
