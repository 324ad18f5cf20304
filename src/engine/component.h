#pragma once
// Behaviour attached to an engine object. The engine calls the virtual hooks; a component
// overrides the ones it needs.

#include <cstdint>

#include "engine/ref.h"

namespace freerun::engine {

class Engine;
class Object;

class Component : public Trackable {
 public:
  virtual ~Component() = default;

  Object& GetObject() const { return *object_; }
  Engine& GetEngine() const;

  // A disabled component gets no Start/Update/LateUpdate/FixedUpdate calls.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }

  // Hooks, in the order they first happen. Awake runs inside AddComponent; OnEnable then too when
  // the object is active. Start runs once, in the first frame the component is active and enabled,
  // before its first FixedUpdate or Update. OnDisable runs on disabling or deactivation and before
  // OnDestroy.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Application life-cycle, raised by the back end through the Engine on every active, enabled
  // component. OnApplicationPause(true) on pause, (false) on resume.
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  Component() = default;

 private:
  friend class Object;
  friend class Engine;
  Object* object_ = nullptr;
  // The frame hooks its class overrides (set as it is added): a frame's phase visits only the components that
  // override its hook, and most of a level's components (pictures, views) override none.
  enum FrameHook : std::uint8_t { kStart = 1, kFixedUpdate = 2, kUpdate = 4, kLateUpdate = 8 };
  std::uint8_t frameHooks_ = 0;
  bool enabled_ = true;
  bool started_ = false;
  bool destroyed_ = false;
};

}  // namespace freerun::engine
