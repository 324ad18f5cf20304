/*
 * Keeps a list of weak references to objects that must outlive scene loads, held by a component on
 * its own persistent object. AddObject makes an object persistent and records it, RemoveObject
 * destroys one, and Clear destroys them all along with the manager.
 */
#include "foundation/runtime/static_objects_manager.h"

#include <algorithm>
#include <exception>

#include "engine/engine.h"
#include "engine/log.h"

namespace freerun {

engine::Ref<StaticObjectsManager> StaticObjectsManager::_instance;

StaticObjectsManager& StaticObjectsManager::instance() {
  if (StaticObjectsManager* manager = _instance.Get()) return *manager;
  engine::Object& object = engine::Engine::Current().CreateObject("STATIC_OBJECTS");
  object.DontDestroyOnLoad();
  StaticObjectsManager& manager = object.AddComponent<StaticObjectsManager>();
  manager._transform = &object;
  _instance = &manager;
  return manager;
}

void StaticObjectsManager::AddObject(engine::Object* objectValue, bool parented) {
  if (!objectValue || objectValue->IsDestroyed()) return;
  // Entries whose object went elsewhere are dropped on the way.
  std::erase_if(_staticObjects, [](const auto& ref) { return !ref; });
  const bool known = std::any_of(_staticObjects.begin(), _staticObjects.end(),
                                 [&](const auto& ref) { return ref.Get() == objectValue; });
  if (known) return;
  // A parented object persists through the manager's own persistent object; an unparented one has
  // to be marked itself.
  if (parented) {
    objectValue->SetParent(_transform, /*keepWorldPosition=*/true);
  } else {
    objectValue->DontDestroyOnLoad();
  }
  // The prefix is added once: "Audio" becomes "_Audio", and "_Audio" stays as it is.
  if (!objectValue->Name().starts_with("_")) objectValue->SetName("_" + objectValue->Name());
  _staticObjects.emplace_back(objectValue);
}

void StaticObjectsManager::RemoveObject(engine::Object* objectValue) {
  // Without the null test, a null argument would match an entry whose object is already gone,
  // since its Get also gives null.
  auto it = std::find_if(_staticObjects.begin(), _staticObjects.end(),
                         [&](const auto& ref) { return objectValue && ref.Get() == objectValue; });
  if (it == _staticObjects.end()) return;
  // The entry goes first, so the list no longer holds the object while it is being destroyed.
  _staticObjects.erase(it);
  Destroy(objectValue);
}

// A standard exception is logged here, so the loop in Clear goes on to the remaining objects.
void StaticObjectsManager::Destroy(engine::Object* o) {
  if (!o || o->IsDestroyed()) return;
  try {
    o->DestroyImmediate();
  } catch (const std::exception& e) {
    engine::Log::Exception(e.what());
  }
}

void StaticObjectsManager::Clear() {
  StaticObjectsManager* manager = _instance.Get();
  if (!manager) return;
  _instance.Reset();
  // Held as a reference, not a raw pointer, so that if destroying an entry also takes the
  // manager's object, Get gives null and the last Destroy does nothing.
  const engine::Ref<engine::Object> own(manager->_transform);
  const auto taken = manager->_staticObjects;  // the manager goes with its object
  for (const auto& ref : taken) Destroy(ref.Get());
  Destroy(own.Get());
}

}  // namespace freerun
