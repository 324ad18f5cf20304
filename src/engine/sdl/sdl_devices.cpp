/*
 * Implements storage, locale, browser and alert services over SDL, and installs them with the
 * device id into a Devices set. Failures of SDL calls are mostly logged and turned into an empty,
 * false or dismissed result.
 */
#include "engine/sdl/sdl_devices.h"

#include <cctype>
#include <system_error>

#include "engine/log.h"

namespace freerun::engine {

SdlStorage::SdlStorage(std::filesystem::path folder) : folder_(std::move(folder)) {
  if (folder_.empty()) {
    if (char* path = SDL_GetPrefPath(kOrganization, kApplication)) {
      folder_ = path;
      SDL_free(path);
    } else {
      whyNoFolder_ = SDL_GetError();
      Log::Error("Storage: the system gave no data folder: " + whyNoFolder_);
    }
    // SDL_GetPrefPath makes the folder itself, so the creation below is only for a folder given by
    // the caller.
    return;
  }
  std::error_code error;
  std::filesystem::create_directories(folder_, error);
  if (error) Log::Error("Storage: could not make the data folder " + folder_.string() + ": " + error.message());
}

// Language goes to lower case and country to upper: "EN" and "us" give "en-US", and "en" without a
// country stays "en". No language gives an empty string, which PreferredLanguages drops.
std::string SdlLocale::Format(const char* language, const char* country) {
  if (!language || !*language) return {};
  std::string code;
  for (const char* c = language; *c; ++c) code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  if (country && *country) {
    code += '-';
    for (const char* c = country; *c; ++c) code += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }
  return code;
}

std::vector<std::string> SdlLocale::PreferredLanguages() const {
  std::vector<std::string> languages;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return languages;
  // The array ends at an entry whose language is null. It is one allocation, released by a single
  // SDL_free.
  for (const SDL_Locale* l = locales; l->language; ++l) {
    std::string code = Format(l->language, l->country);
    if (!code.empty()) languages.push_back(std::move(code));
  }
  SDL_free(locales);
  return languages;
}

bool SdlBrowser::OpenWebAddress(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  Log::Warning("Browser: could not open " + url + ": " + SDL_GetError());
  return false;
}

// Blocks until the box is closed, and the callback runs before this returns. The button and box
// data point into the strings of request, which therefore has to outlive the call.
void SdlAlert::Show(AlertRequest request, AlertCallback onAnswer) {
  SDL_MessageBoxButtonData buttons[2]{};
  int count = 0;
  buttons[count++] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 0, request.firstButton.c_str()};
  if (!request.secondButton.empty()) buttons[count++] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, request.secondButton.c_str()};
  const SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, parent_, request.title.c_str(), request.message.c_str(),
                               count, buttons, nullptr};
  // The buttons carry the ids 0 and 1. A box closed without either leaves -1, which is answered as
  // Dismissed, as is a box that could not be shown.
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    Log::Warning("Alert \"" + request.title + "\" could not be shown: " + SDL_GetError());
    pressed = -1;
  }
  const AlertAnswer answer = pressed == 0   ? AlertAnswer::FirstButton
                             : pressed == 1 ? AlertAnswer::SecondButton
                                            : AlertAnswer::Dismissed;
  if (onAnswer) onAnswer(answer);
}

// Replaces these five services and leaves the other members of devices alone. An empty dataFolder
// makes the storage ask SDL for one.
void InstallSdlServices(Devices& devices, const std::filesystem::path& dataFolder, SDL_Window* window) {
  devices.storage = std::make_unique<SdlStorage>(dataFolder);
  devices.locale = std::make_unique<SdlLocale>();
  devices.browser = std::make_unique<SdlBrowser>();
  devices.alert = std::make_unique<SdlAlert>(window);
  devices.deviceId = std::make_unique<SdlDeviceId>();
}

}  // namespace freerun::engine
