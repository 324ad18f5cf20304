/*
 * Gets the device identifier lazily. AndroidID answers from the kept value if there is one,
 * otherwise asks the installed provider or, without one, reads the machine-id file; failures are
 * kept like answers.
 */
#include "foundation/cipher/native_unique_id_getter.h"

#include <fstream>
#include <stdexcept>

#include "engine/log.h"

namespace freerun {

namespace {

std::string ReadMachineId() {
  std::ifstream file("/etc/machine-id");
  std::string id;
  if (!file || !std::getline(file, id) || id.empty()) throw std::runtime_error("cannot read /etc/machine-id");
  return id;
}

}  // namespace

NativeUniqueIDGetter::Provider NativeUniqueIDGetter::provider_;
std::optional<std::string> NativeUniqueIDGetter::androidID_;

const std::string& NativeUniqueIDGetter::AndroidID() {
  if (androidID_) return *androidID_;
  try {
    androidID_ = provider_ ? provider_() : ReadMachineId();
  } catch (const std::exception& error) {
    // Filling the optional here makes later calls return at the top, so a failed fetch is not
    // retried until SetProvider runs.
    androidID_ = "exception";
    engine::Log::Error(std::string("Failed to get ANDROID_ID, exception:") + error.what());
  } catch (...) {
    androidID_ = "exception";
    engine::Log::Error("Failed to get ANDROID_ID, exception:unknown error");
  }
  return *androidID_;
}

void NativeUniqueIDGetter::SetProvider(Provider provider) {
  provider_ = std::move(provider);
  // This ends the string that AndroidID returned by reference, so callers must not hold that
  // reference across this call.
  androidID_.reset();
}

}  // namespace freerun
