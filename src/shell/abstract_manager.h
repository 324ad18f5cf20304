#pragma once
// The base of the shell's managers (save document, catalogues, localization): one instance at a time, made
// by Init, reached through Instance, dropped by Clear. The instance belongs to this base, so a test can make
// and drop managers in a row and nothing leaks from one to the next.

#include <memory>
#include <string>
#include <utility>

#include "engine/log.h"

namespace freerun {

// T derives from AbstractManager<T>, declares `static constexpr const char* kManagerName` (its full name,
// for the error below) and implements InitInternal.
template <class T>
class AbstractManager {
 public:
  virtual ~AbstractManager() = default;

  // Makes a new T from `args` (replacing any earlier instance), stores it and runs its InitInternal. A
  // failed InitInternal has logged what went wrong; the instance is dropped and nothing is returned.
  template <class... Args>
  static T* Init(Args&&... args) {
    Slot() = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    if (!static_cast<AbstractManager*>(Slot().get())->InitInternal()) {
      Slot().reset();
      return nullptr;
    }
    return Slot().get();
  }

  // The stored instance; without one an error is logged and nothing is returned.
  static T* Instance() {
    if (!Slot()) engine::Log::Error(std::string("[") + T::kManagerName + "] Run Init before use");
    return Slot().get();
  }

  static bool IsInited() { return Slot() != nullptr; }
  static void Clear() { Slot().reset(); }

 protected:
  AbstractManager() = default;
  // Reads what the manager holds; false after logging the failure.
  virtual bool InitInternal() = 0;

 private:
  static std::unique_ptr<T>& Slot() {
    static std::unique_ptr<T> instance;
    return instance;
  }
};

}  // namespace freerun
