/*
 * Holds a reported key press in a flag that the next Update consumes, turning it into at most one
 * event.
 */
#include "shell/startup/back_button_manager.h"

#include "engine/engine.h"

namespace freerun {

engine::Ref<BackButtonManager>& BackButtonManager::Live() {
  static engine::Ref<BackButtonManager> live;
  return live;
}

BackButtonManager& BackButtonManager::Instance() {
  if (BackButtonManager* watcher = Live().Get()) return *watcher;
  engine::Object& object = engine::Engine::Current().CreatePersistentObject(kObjectName);
  BackButtonManager& watcher = object.AddComponent<BackButtonManager>();
  Live() = &watcher;
  return watcher;
}

void BackButtonManager::ReportBackKey() {
  if (BackButtonManager* watcher = Live().Get()) watcher->wentDown_ = true;
}

void BackButtonManager::Update() {
  const bool wentDown = wentDown_;
  // Cleared before the handlers run, so a press reported from inside one is kept for the next
  // Update.
  wentDown_ = false;
  if (wentDown && platformHasBackKey) ActionExtenstions::InvokeSafe(OnBackButton);
}

}  // namespace freerun
