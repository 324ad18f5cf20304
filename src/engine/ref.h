#pragma once
// Weak references to engine objects and components: a `Ref` turns empty as soon as its target is
// destroyed, so code that keeps one (a popup slot, a static host) can ask whether the target
// still exists instead of holding a dangling pointer.

#include <memory>

namespace freerun::engine {

// Base of everything a Ref may point at.
class Trackable {
 public:
  Trackable(const Trackable&) = delete;
  Trackable& operator=(const Trackable&) = delete;

 protected:
  Trackable() : alive_(std::make_shared<bool>(true)) {}
  ~Trackable() { *alive_ = false; }
  // Called when the target is destroyed but its memory is still in use for the rest of the frame.
  void MarkDead() { *alive_ = false; }

 private:
  template <class T>
  friend class Ref;
  std::shared_ptr<bool> alive_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* target) {  // NOLINT: implicit on purpose, like a pointer
    if (target) {
      target_ = target;
      alive_ = static_cast<const Trackable*>(target)->alive_;
    }
  }
  Ref(T& target) : Ref(&target) {}  // NOLINT

  // The target, or nullptr once it has been destroyed (or if none was given).
  T* Get() const { return alive_ && *alive_ ? target_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

 private:
  T* target_ = nullptr;
  std::shared_ptr<bool> alive_;
};

}  // namespace freerun::engine
