/*
 * Builds, tracks and tears down scenes, each of which owns a list of root objects. A load of an
 * unregistered name fails at once; other requests are queued with a shared SceneOperation, and
 * ProcessPending later carries them out in order and completes each handle. A load puts an empty
 * Scene in loaded_, runs the registered build function on it and then reports it through
 * sceneLoaded. active_ is a plain pointer that owns nothing, so it is moved to another scene
 * before the active one is torn down. The persistent scene stays out of loaded_, which is why a
 * load leaves its objects alone.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace freerun::engine {
namespace {

std::string LastPart(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Matches(const Scene& scene, std::string_view nameOrPath) {
  return scene.Path() == nameOrPath || scene.Name() == nameOrPath;
}

}  // namespace

// --- Scene --------------------------------------------------------------------------------------

Scene::Scene(Engine& engine, std::string path, bool persistent)
    : engine_(engine), path_(std::move(path)), name_(LastPart(path_)), persistent_(persistent) {}

Scene::~Scene() = default;

Object& Scene::CreateObject(std::string name, Object* parent) {
  // The error does not stop the call: the object is still made, in the parent's scene, since a
  // child must share the scene of its parent.
  if (parent && &parent->GetScene() != this) {
    Log::Error("Object \"" + name + "\" made in scene \"" + name_ + "\" under a parent of another scene");
  }
  auto object = std::unique_ptr<Object>(new Object(engine_, parent ? parent->GetScene() : *this, std::move(name)));
  Object& ref = *object;
  engine_.TreeChanged();
  if (parent) {
    ref.parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
  return ref;
}

void Scene::DestroyAll() {
  // Destroying one object may destroy others (OnDestroy), so take the first root each time.
  while (!roots_.empty()) {
    Object& root = *roots_.front();
    // DestroyNow has to take the root out of roots_, or this loop would not end.
    engine_.DestroyNow(root);
  }
}

// --- Operation ----------------------------------------------------------------------------------

void SceneOperation::OnCompleted(std::function<void()> callback) {
  if (!callback) return;
  if (done_) {
    callback();
  } else {
    callbacks_.push_back(std::move(callback));
  }
}

void SceneOperation::Complete(bool failed) {
  // Set before the callbacks run, so a callback that registers another one on this operation has
  // it called at once instead of stored.
  done_ = true;
  failed_ = failed;
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& callback : callbacks) callback();
}

// --- Manager ------------------------------------------------------------------------------------

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  persistent_.reset(new Scene(engine, "DontDestroyOnLoad", true));
  // Gives active_ a target from the start, as ActiveScene dereferences it without a check.
  loaded_.emplace_back(new Scene(engine, "Untitled", false));
  active_ = loaded_.back().get();
}

SceneManager::~SceneManager() { DestroyEverything(); }

void SceneManager::DestroyEverything() {
  for (auto& scene : loaded_) scene->DestroyAll();
  if (persistent_) persistent_->DestroyAll();
}

void SceneManager::RegisterScene(std::string path, BuildFunction build) {
  builders_[std::move(path)] = std::move(build);
}

// An exact path wins over a last part. With "A/Level" and "B/Level" registered, "Level" finds
// "A/Level", because the map iterates in key order. The result points at the map's own key.
const std::string* SceneManager::FindRegistered(std::string_view nameOrPath) const {
  if (auto it = builders_.find(nameOrPath); it != builders_.end()) return &it->first;
  for (const auto& [path, build] : builders_) {
    if (LastPart(path) == nameOrPath) return &path;
  }
  return nullptr;
}

std::shared_ptr<SceneOperation> SceneManager::LoadScene(std::string_view nameOrPath) {
  return Request(Pending::Kind::Load, nameOrPath);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAdditive(std::string_view nameOrPath) {
  return Request(Pending::Kind::LoadAdditive, nameOrPath);
}

std::shared_ptr<SceneOperation> SceneManager::UnloadScene(std::string_view nameOrPath) {
  return Request(Pending::Kind::Unload, nameOrPath);
}

std::shared_ptr<SceneOperation> SceneManager::Request(Pending::Kind kind, std::string_view nameOrPath) {
  auto operation = std::make_shared<SceneOperation>();
  // An unload is not checked here: what counts is whether the scene is loaded when its turn comes,
  // and a load queued earlier may still bring it in.
  if (kind != Pending::Kind::Unload && !FindRegistered(nameOrPath)) {
    Log::Error("Scene \"" + std::string(nameOrPath) + "\" is not registered");
    operation->Complete(true);
    return operation;
  }
  pending_.push_back({kind, std::string(nameOrPath), operation});
  return operation;
}

void SceneManager::SetActiveScene(Scene& scene) {
  if (!scene.IsPersistent()) active_ = &scene;
}

Scene* SceneManager::GetScene(std::string_view nameOrPath) const {
  for (const auto& scene : loaded_) {
    if (Matches(*scene, nameOrPath)) return scene.get();
  }
  return nullptr;
}

void SceneManager::Unload(Scene& scene) {
  // The listener runs while the objects still exist. `scene` is dangling once the erase below has
  // freed it.
  if (sceneUnloaded) sceneUnloaded(scene);
  scene.DestroyAll();
  std::erase_if(loaded_, [&](const auto& s) { return s.get() == &scene; });
}

void SceneManager::ProcessPending() {
  // Taken out of pending_ so that a build or callback asking for another scene does not grow the
  // vector being iterated.
  auto work = std::move(pending_);
  pending_.clear();
  if (!work.empty()) engine_.TreeChanged();
  for (auto& request : work) {
    if (request.kind == Pending::Kind::Unload) {
      Scene* scene = GetScene(request.nameOrPath);
      if (!scene) {
        Log::Error("Scene \"" + request.nameOrPath + "\" cannot be unloaded: it is not loaded");
        request.operation->Complete(true);
        continue;
      }
      if (scene == active_) {
        // Another scene becomes active first, so that objects made while this one goes land there.
        auto other = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& s) { return s.get() != scene; });
        if (other == loaded_.end()) {
          loaded_.emplace_back(new Scene(engine_, "Untitled", false));
          // Adding a scene may move the vector's storage, so the iterator is taken anew; `scene`
          // points at the Scene itself and stays valid.
          other = loaded_.end() - 1;
        }
        active_ = other->get();
      }
      Unload(*scene);
      request.operation->Complete(false);
      continue;
    }
    const std::string* path = FindRegistered(request.nameOrPath);
    if (!path) {  // unregistered meanwhile
      Log::Error("Scene \"" + request.nameOrPath + "\" is not registered");
      request.operation->Complete(true);
      continue;
    }
    const LoadSceneMode mode =
        request.kind == Pending::Kind::Load ? LoadSceneMode::Single : LoadSceneMode::Additive;
    auto made = std::unique_ptr<Scene>(new Scene(engine_, *path, false));
    Scene& scene = *made;
    if (mode == LoadSceneMode::Single) {
      // The new scene is active before the old ones go, as their objects' OnDestroy may make objects.
      active_ = &scene;
      // The old scenes live on in `old` until the end of this block, so their objects can still
      // reach them during teardown, but GetScene no longer finds them.
      auto old = std::move(loaded_);
      loaded_.clear();
      loaded_.push_back(std::move(made));
      for (auto& gone : old) {
        if (sceneUnloaded) sceneUnloaded(*gone);
        gone->DestroyAll();
      }
    } else {
      loaded_.push_back(std::move(made));
    }
    // Copied: the build may register scenes.
    BuildFunction build = builders_.at(*path);
    build(scene);
    // Listeners hear of the scene after it is built and before the operation's own callbacks run.
    if (sceneLoaded) sceneLoaded(scene, mode);
    request.operation->Complete(false);
  }
}

}  // namespace freerun::engine
