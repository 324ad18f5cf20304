#pragma once
// The headless device set: `devices` is what the game is given; the typed pointers let a test script
// and inspect each device. The pointers point into `devices` and stay valid when this is moved.

#include <filesystem>

#include "engine/devices/devices.h"
#include "engine/headless/headless_alert.h"
#include "engine/headless/headless_audio.h"
#include "engine/headless/headless_browser.h"
#include "engine/headless/headless_device_id.h"
#include "engine/headless/headless_http.h"
#include "engine/headless/headless_input.h"
#include "engine/headless/headless_locale.h"
#include "engine/headless/headless_renderer.h"
#include "engine/headless/headless_storage.h"
#include "engine/headless/headless_video.h"

namespace freerun::engine {

struct HeadlessDevices {
  Devices devices;
  HeadlessRenderer* renderer = nullptr;
  HeadlessAudio* audio = nullptr;
  HeadlessInput* input = nullptr;
  HeadlessVideo* video = nullptr;
  HeadlessStorage* storage = nullptr;
  HeadlessHttp* http = nullptr;
  HeadlessAlert* alert = nullptr;
  HeadlessBrowser* browser = nullptr;
  HeadlessLocale* locale = nullptr;
  HeadlessDeviceId* deviceId = nullptr;

  // One frame: advances audio and video, then answers the HTTP requests made so far.
  void Update(double seconds);
};

// The data folder is `dataFolder` when given, else a fresh temporary folder removed with the devices.
HeadlessDevices MakeHeadlessDevices(const std::filesystem::path& dataFolder = {});

}  // namespace freerun::engine
