/*
 * Passes only addresses accepted by IsWebAddress to the back end and returns that back end's own
 * result unchanged.
 */
#include "engine/devices/browser.h"

#include "engine/devices/web_address.h"
#include "engine/log.h"

namespace freerun::engine {

bool Browser::OpenURL(std::string_view url) {
  if (!IsWebAddress(url)) {
    Log::Warning("Refused to open a non-web address in the browser: \"" + std::string(url) + "\"");
    return false;
  }
  return OpenWebAddress(std::string(url));
}

}  // namespace freerun::engine
