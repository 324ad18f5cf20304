#pragma once
// Scenes: named object trees built by registered functions. A load or unload asked for now
// completes at the start of the next frame, like an asynchronous load that takes one frame.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace freerun::engine {

class Engine;
class Object;

class Scene {
 public:
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  // The registered name, e.g. "Scenes/Level".
  const std::string& Path() const { return path_; }
  // The last part of the path, e.g. "Level".
  const std::string& Name() const { return name_; }
  bool IsPersistent() const { return persistent_; }

  // Makes a root object of this scene (or a child of `parent`, which must belong to this scene).
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // Roots in order; their order is the draw order.
  const std::vector<std::unique_ptr<Object>>& RootObjects() const { return roots_; }

 private:
  friend class Object;
  friend class SceneManager;
  friend class Engine;
  Scene(Engine& engine, std::string path, bool persistent);
  void DestroyAll();

  Engine& engine_;
  std::string path_;
  std::string name_;
  bool persistent_;
  std::vector<std::unique_ptr<Object>> roots_;
};

// The handle of a scene load or unload in progress.
class SceneOperation {
 public:
  bool IsDone() const { return done_; }
  // 0 until done, then 1.
  float Progress() const { return done_ ? 1.0f : 0.0f; }
  // Done without effect: the scene was not registered or not loaded.
  bool Failed() const { return failed_; }
  // Runs `callback` when the operation completes (at once if it already has).
  void OnCompleted(std::function<void()> callback);

 private:
  friend class SceneManager;
  void Complete(bool failed);
  bool done_ = false;
  bool failed_ = false;
  std::vector<std::function<void()>> callbacks_;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  using BuildFunction = std::function<void(Scene&)>;

  explicit SceneManager(Engine& engine);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Registers how to build a scene; a second registration of the name replaces the first. The
  // build makes the scene's objects with Scene::CreateObject (an additive load leaves another
  // scene active, where Engine::CreateObject would put them).
  void RegisterScene(std::string path, BuildFunction build);

  // Replaces every loaded scene: their objects are destroyed (survivors in the persistent scene
  // stay), then the new scene is built and made active.
  std::shared_ptr<SceneOperation> LoadScene(std::string_view nameOrPath);
  // Builds the scene beside the loaded ones; the active scene stays.
  std::shared_ptr<SceneOperation> LoadSceneAdditive(std::string_view nameOrPath);
  // Destroys the objects of the first loaded scene with this name (or path).
  std::shared_ptr<SceneOperation> UnloadScene(std::string_view nameOrPath);

  // Where new objects go by default. The engine starts with an empty scene "Untitled".
  Scene& ActiveScene() const { return *active_; }
  void SetActiveScene(Scene& scene);
  Scene* GetScene(std::string_view nameOrPath) const;
  // Loaded scenes in load order (the persistent scene is not among them).
  const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return loaded_; }
  // Holds the objects marked to survive scene loads.
  Scene& PersistentScene() const { return *persistent_; }

  // Called after a scene is built / before its objects are destroyed.
  std::function<void(Scene&, LoadSceneMode)> sceneLoaded;
  std::function<void(Scene&)> sceneUnloaded;

  // Completes the operations asked for so far; the frame loop calls it at the start of a frame.
  // Operations asked for meanwhile wait for the next call.
  void ProcessPending();

 private:
  friend class Engine;
  struct Pending {
    enum class Kind { Load, LoadAdditive, Unload } kind;
    std::string nameOrPath;
    std::shared_ptr<SceneOperation> operation;
  };
  std::shared_ptr<SceneOperation> Request(Pending::Kind kind, std::string_view nameOrPath);
  const std::string* FindRegistered(std::string_view nameOrPath) const;
  void Unload(Scene& scene);
  void DestroyEverything();

  Engine& engine_;
  std::map<std::string, BuildFunction, std::less<>> builders_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
};

}  // namespace freerun::engine
