#pragma once
// The engine: owns the clock, the scenes and their objects, the step sequences and the tweens,
// and runs frames. One Engine exists at a time (tests make one per test); Engine::Current()
// reaches it from components and services.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/frame_loop.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/sequence.h"
#include "engine/time.h"
#include "engine/tween.h"

namespace freerun::engine {

class Engine {
 public:
  // `clock` defaults to a SteadyClock. Throws std::logic_error if another Engine is alive.
  explicit Engine(std::unique_ptr<Clock> clock = nullptr);
  // Destroys every object (their OnDestroy runs), stops every sequence and kills every tween.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The live engine; calling it with none alive aborts (a programming error).
  static Engine& Current();
  static Engine* CurrentOrNull();

  GameTime& Time() { return time_; }
  const GameTime& Time() const { return time_; }
  SceneManager& Scenes() { return scenes_; }
  SequenceScheduler& Sequences() { return sequences_; }
  TweenManager& Tweens() { return tweens_; }
  FrameHooks& Hooks() { return hooks_; }
  FixedTimestep& Timestep() { return timestep_; }

  // The thread that made the engine; the frame loop runs on it.
  bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
  std::thread::id MainThreadId() const { return mainThread_; }

  // A hint for the back end's frame pacing (frames per second; 0 or less: as fast as possible).
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  // --- Objects -------------------------------------------------------------------------------
  // A root object of the active scene, or a child of `parent` (in the parent's scene).
  Object& CreateObject(std::string name, Object* parent = nullptr);
  // A root object of the persistent scene (survives scene loads).
  Object& CreatePersistentObject(std::string name);
  // An active object by name; a name with "/" is a path from a root ("UI/Popups/Quit").
  Object* Find(std::string_view nameOrPath) const;
  // Every object (active or not) for which `match` is true, in scene and tree order.
  std::vector<Object*> FindAll(const std::function<bool(const Object&)>& match) const;
  // Calls `visit` on every object in every scene (loaded scenes, then the persistent one).
  void ForEachObject(const std::function<void(Object&)>& visit) const;
  // The first component of type T on an active object.
  template <class T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    ForEachObject([&](Object& o) {
      if (!found && o.ActiveInHierarchy()) found = o.GetComponent<T>();
    });
    return found;
  }

  // --- Frames --------------------------------------------------------------------------------
  // Runs one frame, reading the clock (see frame_loop.h for the order of its phases).
  void RunFrame();

  // --- Application life-cycle, raised by the back end -----------------------------------------
  void RaiseApplicationFocus(bool hasFocus);
  void RaiseApplicationPause(bool paused);
  void RaiseApplicationQuit();

  // Marks engine work in progress: while any scope is open, objects destroyed immediately keep
  // their memory (so code still running on them stays valid) until the last scope closes.
  class BusyScope {
   public:
    explicit BusyScope(Engine& engine) : engine_(engine) { ++engine_.busy_; }
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    Engine& engine_;
  };

 private:
  friend class Object;
  friend class Scene;
  friend class SceneManager;
  friend class Component;

  void QueueDestroy(Object& object);
  void DestroyNow(Object& object);
  void FlushDestroyQueue();
  // Something that decides which components a frame's phases visit, or in what order, changed: an object
  // made, moved in the tree, activated, deactivated or destroyed, a component added, enabled or disabled.
  void TreeChanged() { ++treeVersion_; }
  // What a frame's phases visit: the enabled components of active objects, in tree order, that have not
  // started yet (and override any hook) and that override each update hook.
  struct LivePhases {
    std::vector<Component*> starts;
    std::vector<Component*> fixedUpdates;
    std::vector<Component*> updates;
    std::vector<Component*> lateUpdates;
  };
  void CollectLive(const Object& object);
  // The lists of the tree as it is now, collected again only when it changed since they were.
  LivePhases& Live();
  // Calls `fn` on each component of one of the lists of Live(), as far as it is still live.
  template <class Fn>
  void ForEachLive(std::vector<Component*> LivePhases::*phase, Fn&& fn);
  void RunStarts();

  std::unique_ptr<Clock> clock_;
  std::thread::id mainThread_;
  GameTime time_;
  FixedTimestep timestep_;
  FrameHooks hooks_;
  int targetFrameRate_ = 0;
  int busy_ = 0;
  std::vector<Ref<Object>> destroyQueue_;
  std::vector<std::unique_ptr<Object>> graveyard_;
  // The components the phases visit, collected when the tree last changed (treeVersion_ then), so that a
  // frame walks its objects again only after something changed; and the copy a phase walks, since its
  // callbacks may change the tree.
  std::uint64_t treeVersion_ = 1;
  std::uint64_t liveVersion_ = 0;
  LivePhases live_;
  std::vector<Component*> componentScratch_;
  // Declared last among the owners so their contents go first: objects before the sequences
  // and tweens they may still reference.
  TweenManager tweens_;
  SequenceScheduler sequences_;
  SceneManager scenes_;
};

}  // namespace freerun::engine
