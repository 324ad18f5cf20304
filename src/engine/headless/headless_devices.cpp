/*
 * Builds the set of headless devices and steps it frame by frame. Each device is owned by its slot
 * in Devices, while the set also keeps a raw pointer of the concrete type for scripting and
 * inspection.
 */
#include "engine/headless/headless_devices.h"

#include <memory>
#include <utility>

namespace freerun::engine {
namespace {

// Makes a device, keeps a typed pointer to it and hands ownership to the slot.
template <typename Concrete, typename Interface, typename... Args>
Concrete* Install(std::unique_ptr<Interface>& slot, Args&&... args) {
  auto device = std::make_unique<Concrete>(std::forward<Args>(args)...);
  // Taken before the move, which leaves `device` null; the object itself stays where it is on the
  // heap, so the pointer remains good.
  Concrete* raw = device.get();
  slot = std::move(device);
  return raw;
}

}  // namespace

void HeadlessDevices::Update(double seconds) {
  devices.Update(seconds);
  // Comes last, so HTTP callbacks run after the devices have advanced by this frame.
  if (http) http->DeliverPending();
}

HeadlessDevices MakeHeadlessDevices(const std::filesystem::path& dataFolder) {
  HeadlessDevices set;
  Devices& d = set.devices;
  set.renderer = Install<HeadlessRenderer>(d.renderer);
  set.audio = Install<HeadlessAudio>(d.audio);
  set.input = Install<HeadlessInput>(d.input);
  set.video = Install<HeadlessVideo>(d.video);
  set.storage = dataFolder.empty() ? Install<HeadlessStorage>(d.storage)
                                   : Install<HeadlessStorage>(d.storage, dataFolder);
  set.http = Install<HeadlessHttp>(d.http);
  set.alert = Install<HeadlessAlert>(d.alert);
  set.browser = Install<HeadlessBrowser>(d.browser);
  set.locale = Install<HeadlessLocale>(d.locale);
  set.deviceId = Install<HeadlessDeviceId>(d.deviceId);
  return set;
}

}  // namespace freerun::engine
