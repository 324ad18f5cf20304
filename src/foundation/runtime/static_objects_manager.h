#pragma once
// A root of persistent objects, "STATIC_OBJECTS", under which services park the engine objects
// that must survive scene loads.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace freerun {

class StaticObjectsManager : public engine::Component {
 public:
  // The manager, made on first use on a new object "STATIC_OBJECTS" that survives scene loads.
  static StaticObjectsManager& instance();

  // Takes `objectValue` in: under the root when `parented` (it survives with the root), else
  // marked to survive on its own; its name gets a leading "_" unless it has one. A missing,
  // destroyed or already taken object is left alone.
  void AddObject(engine::Object* objectValue, bool parented);
  // Makes an object `name` carrying a new T, takes it in, and returns the component.
  template <class T>
  T& AddObject(std::string name, bool parented) {
    engine::Object& object = GetEngine().CreateObject(std::move(name));
    T& component = object.AddComponent<T>();
    AddObject(&object, parented);
    return component;
  }
  // Forgets and destroys an object that was taken in; others are left alone.
  void RemoveObject(engine::Object* objectValue);
  // Destroys the object at once if it exists; a failure while destroying is logged.
  static void Destroy(engine::Object* o);
  // If the manager exists: destroys every object taken in, then its own object, and forgets it.
  static void Clear();

 private:
  static engine::Ref<StaticObjectsManager> _instance;
  engine::Object* _transform = nullptr;
  std::vector<engine::Ref<engine::Object>> _staticObjects;
};

}  // namespace freerun
