#pragma once
// Engine objects: a named node of the scene tree with a local 2-D transform, an active flag,
// owned children (their order is the draw order) and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/ref.h"

namespace freerun::engine {

class Engine;
class Scene;

class Object : public Trackable {
 public:
  ~Object();

  Engine& GetEngine() const { return *engine_; }
  // The scene whose tree holds this object (the persistent scene for survivors).
  Scene& GetScene() const { return *scene_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // --- Tree -------------------------------------------------------------------------------
  Object* Parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: a root of its current scene), as its last child.
  // The local transform is kept unless `keepWorldPosition`, which keeps the world position.
  // A parent inside this object's own subtree is refused with a logged error.
  void SetParent(Object* parent, bool keepWorldPosition = false);
  size_t ChildCount() const { return children_.size(); }
  Object& GetChild(size_t index) const { return *children_.at(index); }
  const std::vector<std::unique_ptr<Object>>& Children() const { return children_; }
  // Index among its siblings (children of the parent, or roots of the scene).
  int GetSiblingIndex() const;
  // Clamped to the valid range.
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // A descendant by path: "a" is a direct child, "a/b" a child of that child. Inactive objects
  // are found too; nullptr when missing.
  Object* Find(std::string_view path) const;
  // The first descendant with this name at any depth (depth-first, in sibling order).
  Object* FindDeep(std::string_view name) const;
  bool IsChildOf(const Object& ancestor) const;

  // --- Transform ----------------------------------------------------------------------------
  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; }
  Vec2 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec2 s) { localScale_ = s; }
  // Degrees, counter-clockwise about z.
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees) { localRotation_ = degrees; }
  // Local to world in x and y; z adds up along the parents.
  Affine2 LocalToWorld() const;
  Vec3 Position() const;
  void SetPosition(Vec3 world);
  float Rotation() const;  // sum of the rotations up the tree
  Vec2 LossyScale() const;  // product of the scales up the tree
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // --- Activity ---------------------------------------------------------------------------
  void SetActive(bool active);
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;

  // --- Components ---------------------------------------------------------------------------
  // Makes T(args...) on this object, then calls Awake and, when active, OnEnable.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    // A hook T does not override is found in Component itself.
    using Hook = void (Component::*)();
    component->frameHooks_ = (std::is_same_v<decltype(&T::Start), Hook> ? 0 : Component::kStart) |
                             (std::is_same_v<decltype(&T::FixedUpdate), Hook> ? 0 : Component::kFixedUpdate) |
                             (std::is_same_v<decltype(&T::Update), Hook> ? 0 : Component::kUpdate) |
                             (std::is_same_v<decltype(&T::LateUpdate), Hook> ? 0 : Component::kLateUpdate);
    Attach(std::move(component));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    }
    return nullptr;
  }
  // Searches this object, then its descendants depth-first; inactive objects only on request.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  // --- Lifetime -----------------------------------------------------------------------------
  // Destroys this object and its subtree at the end of the current frame.
  void Destroy();
  // Destroys it now: OnDisable/OnDestroy run, the sequences hosted on it stop and Refs to it turn
  // empty at once; inside a frame the memory is released when the frame ends.
  void DestroyImmediate();
  bool IsDestroyed() const { return destroyed_; }
  bool IsDestroyPending() const { return destroyPending_; }
  // Moves this root object to the persistent scene, which scene loads never unload. Only root
  // objects can be marked; a child logs a warning (it survives with its root, if at all).
  void DontDestroyOnLoad();

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;
  Object(Engine& engine, Scene& scene, std::string name);

  void Attach(std::unique_ptr<Component> component);
  std::vector<std::unique_ptr<Object>>& SiblingList() const;
  std::unique_ptr<Object> Detach();
  void SetSceneRecursive(Scene& scene);
  // Calls OnEnable/OnDisable on the subtree after ActiveInHierarchy changed from `wasActive`.
  void NotifyActivation(bool wasActive);
  void NotifyActivationRecursive(bool nowActive);

  Engine* engine_;
  Scene* scene_;
  std::string name_;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_;
  Vec2 localScale_{1, 1};
  float localRotation_ = 0;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool destroyPending_ = false;
};

}  // namespace freerun::engine
