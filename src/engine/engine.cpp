/*
 * Creates, finds and destroys objects and drives their components through frames. RunFrame takes
 * the components for each phase from Live(), whose lists are rebuilt only when treeVersion_ has
 * moved on, so a change to what the phases visit must go through TreeChanged(). Destruction has
 * two stages: queued objects are destroyed at set points of the frame, and their memory then waits
 * in the graveyard until the last BusyScope closes, which keeps pointers held by a running phase
 * readable.
 */
#include "engine/engine.h"

#include <atomic>
#include <cstdlib>
#include <stdexcept>

#include "engine/log.h"

namespace freerun::engine {
namespace {
// Atomic: other threads may ask whether they are on the main thread.
std::atomic<Engine*> g_current = nullptr;
}  // namespace

// Members are built in declaration order, so clock_ exists before time_ refers to it. g_current is
// set only in the body, so the member constructors must not call Current().
Engine::Engine(std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<SteadyClock>()),
      mainThread_(std::this_thread::get_id()),
      time_(*clock_),
      sequences_(*this),
      scenes_(*this) {
  Engine* none = nullptr;
  if (!g_current.compare_exchange_strong(none, this)) throw std::logic_error("Only one Engine may exist at a time");
}

Engine::~Engine() {
  // OnDestroy may make objects (or start sequences) while the world goes; a few passes catch them.
  for (int pass = 0; pass < 8; ++pass) {
    bool any = !scenes_.PersistentScene().RootObjects().empty();
    for (const auto& scene : scenes_.LoadedScenes()) any = any || !scene->RootObjects().empty();
    if (!any) break;
    scenes_.DestroyEverything();
  }
  sequences_.StopAll();
  tweens_.KillAll();
  destroyQueue_.clear();
  graveyard_.clear();
  // Comes after the teardown above because OnDestroy may call Current(), which aborts when no
  // engine is set.
  g_current = nullptr;
}

Engine& Engine::Current() {
  Engine* current = g_current;
  if (!current) {
    Log::Error("Engine::Current() called with no engine alive");
    std::abort();
  }
  return *current;
}

Engine* Engine::CurrentOrNull() { return g_current; }

Engine::BusyScope::~BusyScope() {
  if (--engine_.busy_ == 0 && !engine_.graveyard_.empty()) {
    // Moved out first, so an object destructor that destroys something else adds to a fresh list,
    // not to the one being freed.
    auto gone = std::move(engine_.graveyard_);
    engine_.graveyard_.clear();
  }
}

// --- Objects ------------------------------------------------------------------------------------

Object& Engine::CreateObject(std::string name, Object* parent) {
  if (parent && parent->IsDestroyed()) {
    Log::Error("Object \"" + name + "\" made under a destroyed parent; made as a root instead");
    parent = nullptr;
  }
  if (parent) return parent->GetScene().CreateObject(std::move(name), parent);
  return scenes_.ActiveScene().CreateObject(std::move(name));
}

Object& Engine::CreatePersistentObject(std::string name) {
  return scenes_.PersistentScene().CreateObject(std::move(name));
}

void Engine::ForEachObject(const std::function<void(Object&)>& visit) const {
  std::function<void(Object&)> walk = [&](Object& o) {
    visit(o);
    // Indexed, with the size read again each round, because visit may add children and an iterator
    // would not survive the list growing.
    for (size_t i = 0; i < o.Children().size(); ++i) walk(*o.Children()[i]);
  };
  for (const auto& scene : scenes_.LoadedScenes()) {
    for (size_t i = 0; i < scene->RootObjects().size(); ++i) walk(*scene->RootObjects()[i]);
  }
  const Scene& persistent = scenes_.PersistentScene();
  for (size_t i = 0; i < persistent.RootObjects().size(); ++i) walk(*persistent.RootObjects()[i]);
}

std::vector<Object*> Engine::FindAll(const std::function<bool(const Object&)>& match) const {
  std::vector<Object*> found;
  ForEachObject([&](Object& o) {
    if (match(o)) found.push_back(&o);
  });
  return found;
}

// The first active match wins, loaded scenes before the persistent one. "UI/Popups/Quit" splits
// into the root "UI" and the path "Popups/Quit" below it. A root of the right name that lacks the
// path, or leads to an inactive object, does not end the search.
Object* Engine::Find(std::string_view nameOrPath) const {
  Object* found = nullptr;
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos) {
    ForEachObject([&](Object& o) {
      if (!found && o.Name() == nameOrPath && o.ActiveInHierarchy()) found = &o;
    });
    return found;
  }
  const std::string_view rootName = nameOrPath.substr(0, slash);
  const std::string_view rest = nameOrPath.substr(slash + 1);
  auto tryRoots = [&](const Scene& scene) {
    for (const auto& root : scene.RootObjects()) {
      if (found || root->Name() != rootName) continue;
      Object* o = rest.empty() ? root.get() : root->Find(rest);
      if (o && o->ActiveInHierarchy()) found = o;
    }
  };
  for (const auto& scene : scenes_.LoadedScenes()) tryRoots(*scene);
  tryRoots(scenes_.PersistentScene());
  return found;
}

// --- Destruction --------------------------------------------------------------------------------

void Engine::QueueDestroy(Object& object) { destroyQueue_.emplace_back(object); }

namespace {

// Appends in post-order: A with children B and D, where B has child C, gives C, B, D, A.
void CollectSubtree(Object& o, std::vector<Object*>& out) {
  for (const auto& child : o.Children()) CollectSubtree(*child, out);
  out.push_back(&o);
}

}  // namespace

// Destroys a whole subtree at once and moves it to the graveyard. Outside other engine work the
// memory is freed as this returns; during a frame it lasts until RunFrame's own scope closes.
void Engine::DestroyNow(Object& object) {
  if (object.destroyed_) return;
  TreeChanged();
  BusyScope busy(*this);
  if (object.ActiveInHierarchy()) object.NotifyActivationRecursive(false);
  // Children first, like destructors; every object of the subtree is flagged before any
  // OnDestroy runs, so none of them can be destroyed twice.
  std::vector<Object*> subtree;
  CollectSubtree(object, subtree);
  for (Object* o : subtree) o->destroyed_ = true;
  for (Object* o : subtree) {
    // Indexed because OnDestroy may add a component, which then gets its own OnDestroy in this
    // loop.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (!c.destroyed_) c.OnDestroy();
    }
    // A separate loop, so that no component is flagged here until the object's OnDestroy calls
    // have finished. Sequences stop after that, so one started in OnDestroy is caught too.
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      c->MarkDead();
      sequences_.StopAllOn(c.get());
    }
    o->MarkDead();
    sequences_.StopAllOn(o);
  }
  graveyard_.push_back(object.Detach());
}

void Engine::FlushDestroyQueue() {
  // Each round works on a moved-out list, since OnDestroy may queue more objects; the loop ends
  // when a round adds none. An object queued twice is destroyed once.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : queue) {
      if (Object* o = ref.Get()) DestroyNow(*o);
    }
  }
}

// --- Frames -------------------------------------------------------------------------------------

void Engine::CollectLive(const Object& object) {
  // Returning here skips the children as well, so an object is reached only through active
  // ancestors.
  if (!object.activeSelf_ || object.destroyed_) return;
  for (const auto& c : object.components_) {
    // A component without hook bits enters no list, so RunStarts never starts it. One that has not
    // started enters both starts and its update lists.
    if (c->frameHooks_ == 0 || !c->enabled_ || c->destroyed_) continue;
    if (!c->started_) live_.starts.push_back(c.get());
    if (c->frameHooks_ & Component::kFixedUpdate) live_.fixedUpdates.push_back(c.get());
    if (c->frameHooks_ & Component::kUpdate) live_.updates.push_back(c.get());
    if (c->frameHooks_ & Component::kLateUpdate) live_.lateUpdates.push_back(c.get());
  }
  for (const auto& child : object.children_) CollectLive(*child);
}

Engine::LivePhases& Engine::Live() {
  // The versions begin at 1 and 0, so the first call always collects.
  if (liveVersion_ == treeVersion_) return live_;
  for (auto* list : {&live_.starts, &live_.fixedUpdates, &live_.updates, &live_.lateUpdates}) list->clear();
  for (const auto& scene : scenes_.LoadedScenes()) {
    for (const auto& root : scene->RootObjects()) CollectLive(*root);
  }
  for (const auto& root : scenes_.PersistentScene().RootObjects()) CollectLive(*root);
  liveVersion_ = treeVersion_;
  return live_;
}

template <class Fn>
void Engine::ForEachLive(std::vector<Component*> LivePhases::*phase, Fn&& fn) {
  // One scratch list serves each phase, so a phase must not begin inside another's callback.
  // Callers hold a BusyScope, which keeps components of objects destroyed on the way readable for
  // the check below. Components added meanwhile wait for the next collection.
  componentScratch_ = Live().*phase;
  const std::uint64_t collected = treeVersion_;
  for (Component* c : componentScratch_) {
    // Earlier callbacks in this phase may have disabled, deactivated or destroyed it; while nothing changed,
    // every component collected is still live.
    if (treeVersion_ == collected || c->IsActiveAndEnabled()) fn(*c);
  }
  componentScratch_.clear();
}

void Engine::RunStarts() {
  ForEachLive(&LivePhases::starts, [](Component& c) {
    if (!c.started_) {
      // Set before the call, so the component already counts as started while its Start runs.
      c.started_ = true;
      c.Start();
    }
  });
  // Every one of them started unless the tree changed meanwhile (the next phase collects again then).
  if (liveVersion_ == treeVersion_) live_.starts.clear();
}

void Engine::RunFrame() {
  BusyScope busy(*this);
  time_.BeginFrame();
  const std::uint64_t frame = time_.FrameCount();
  tweens_.SetCurrentFrame(frame);
  scenes_.ProcessPending();
  if (hooks_.onEvents) hooks_.onEvents();

  // May be 0 in a short frame, in which case no FixedUpdate runs, or several in a long one.
  const int ticks = timestep_.Advance(time_.DeltaTime());
  RunStarts();
  for (int i = 0; i < ticks; ++i) {
    if (hooks_.onFixedTick) hooks_.onFixedTick();
    ForEachLive(&LivePhases::fixedUpdates, [](Component& c) {
      // A component made during an earlier tick is collected here but has not started yet, so it
      // is passed over until the next RunStarts.
      if (c.started_) c.FixedUpdate();
    });
  }

  // Starts what the fixed ticks made, so that it gets its first Update in this same frame.
  RunStarts();
  ForEachLive(&LivePhases::updates, [](Component& c) {
    if (c.started_) c.Update();
  });
  sequences_.RunFrameStep();
  tweens_.Update(time_.DeltaTime(), time_.UnscaledDeltaTime(), frame);
  ForEachLive(&LivePhases::lateUpdates, [](Component& c) {
    // An object made in Update is skipped here; its components start at the beginning of the next
    // frame.
    if (c.started_) c.LateUpdate();
  });
  // Before drawing, so that objects queued during the updates are gone from the picture.
  FlushDestroyQueue();

  if (hooks_.onDraw) hooks_.onDraw();
  sequences_.RunEndOfFrameStep();
  // Catches what the draw hook and the end-of-frame step queued, which would otherwise live into
  // the next frame.
  FlushDestroyQueue();
}

// --- Application life-cycle ---------------------------------------------------------------------

namespace {

// Collects first and calls afterwards, so callbacks can change the tree without disturbing the
// walk; each component is checked again just before its call. Unlike Live(), this includes
// components without frame hooks. The caller must hold a BusyScope to keep the collected pointers
// valid.
template <class Fn>
void RaiseOnAll(const Engine& engine, Fn&& fn) {
  std::vector<Component*> components;
  engine.ForEachObject([&](Object& o) {
    if (!o.ActiveInHierarchy()) return;
    for (const auto& c : o.Components()) {
      if (c->Enabled() && !c->IsDestroyed()) components.push_back(c.get());
    }
  });
  for (Component* c : components) {
    if (c->IsActiveAndEnabled()) fn(*c);
  }
}

}  // namespace

void Engine::RaiseApplicationFocus(bool hasFocus) {
  BusyScope busy(*this);
  RaiseOnAll(*this, [&](Component& c) { c.OnApplicationFocus(hasFocus); });
}

void Engine::RaiseApplicationPause(bool paused) {
  BusyScope busy(*this);
  RaiseOnAll(*this, [&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::RaiseApplicationQuit() {
  BusyScope busy(*this);
  RaiseOnAll(*this, [&](Component& c) { c.OnApplicationQuit(); });
}

}  // namespace freerun::engine
