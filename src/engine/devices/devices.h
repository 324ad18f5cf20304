#pragma once
// Every platform service the game uses, owned together. The game's start-up builds the SDL set; tests
// and the simulator build the headless set (engine/headless/headless_devices.h).

#include <memory>

#include "engine/devices/alert.h"
#include "engine/devices/audio.h"
#include "engine/devices/browser.h"
#include "engine/devices/device_id.h"
#include "engine/devices/http.h"
#include "engine/devices/input.h"
#include "engine/devices/locale.h"
#include "engine/devices/renderer.h"
#include "engine/devices/storage.h"
#include "engine/devices/video.h"

namespace freerun::engine {

struct Devices {
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Audio> audio;
  std::unique_ptr<Input> input;
  std::unique_ptr<Video> video;
  std::unique_ptr<Storage> storage;
  std::unique_ptr<Http> http;
  std::unique_ptr<Alert> alert;
  std::unique_ptr<Browser> browser;
  std::unique_ptr<Locale> locale;
  std::unique_ptr<DeviceId> deviceId;

  // Advances the devices that play over time (audio, video) by one frame's real time.
  void Update(double seconds);
};

}  // namespace freerun::engine
