#pragma once
// The SDL back end's platform services: the data folder, the preferred languages, the system browser, the
// alert dialog and the device identifier. Sound, video and HTTP come with their own back ends.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/devices/alert.h"
#include "engine/devices/browser.h"
#include "engine/devices/device_id.h"
#include "engine/devices/devices.h"
#include "engine/devices/locale.h"
#include "engine/devices/storage.h"

namespace freerun::engine {

// The application's folder from SDL_GetPrefPath, or a folder given on the command line (made when missing).
class SdlStorage final : public Storage {
 public:
  static constexpr const char* kOrganization = "freerun";
  static constexpr const char* kApplication = "freerun";

  // `folder` empty: the system's per-user folder for the game.
  explicit SdlStorage(std::filesystem::path folder = {});
  std::filesystem::path DataFolder() const override { return folder_; }
  std::string WhyNoFolder() const override { return whyNoFolder_; }

 private:
  std::filesystem::path folder_;
  std::string whyNoFolder_;
};

// SDL_GetPreferredLocales, as "en", "de-DE": the language lower-case, the country upper-case.
class SdlLocale final : public Locale {
 public:
  std::vector<std::string> PreferredLanguages() const override;
  // One SDL locale entry in that form; empty for an entry without a language.
  static std::string Format(const char* language, const char* country);
};

// Web addresses go to SDL_OpenURL (the check for http(s) is the Browser base's).
class SdlBrowser final : public Browser {
 protected:
  bool OpenWebAddress(const std::string& url) override;
};

// A blocking SDL message box with one or two buttons; the answer is given before Show returns. Without a
// display the alert cannot show: that is logged and answered Dismissed.
class SdlAlert final : public Alert {
 public:
  // `parent` (may be null) is the window the box belongs to.
  explicit SdlAlert(SDL_Window* parent = nullptr) : parent_(parent) {}
  void Show(AlertRequest request, AlertCallback onAnswer) override;

 private:
  SDL_Window* parent_;
};

// SDL has no stable device identity; callers fall back on their own identifier (an install id).
class SdlDeviceId final : public DeviceId {
 public:
  std::string Identifier() const override { return {}; }
};

// Installs the services above into `devices` (the renderer and input are the window's; sound, video and
// HTTP are left as they are).
void InstallSdlServices(Devices& devices, const std::filesystem::path& dataFolder, SDL_Window* window);

}  // namespace freerun::engine
