/*
 * Keeps a scene's object tree consistent while nodes are moved, switched on and off, given
 * components and destroyed. A node in the tree is owned by one list, its parent's children or its
 * scene's roots, and going to a new parent or scene means Detach followed by a push into the other
 * list. World transforms are computed by walking up the parents on each call, with nothing cached.
 * SetParent and SetActive read ActiveInHierarchy before the change and pass it to
 * NotifyActivation, so hooks run only when the effective state flips. Destruction itself is left
 * to the engine.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"

namespace freerun::engine {

Object::Object(Engine& engine, Scene& scene, std::string name)
    : engine_(&engine), scene_(&scene), name_(std::move(name)) {}

Object::~Object() = default;

// --- Tree ---------------------------------------------------------------------------------------

std::vector<std::unique_ptr<Object>>& Object::SiblingList() const {
  return parent_ ? parent_->children_ : scene_->roots_;
}

// Hands ownership to the caller, who must push the result into a list or the object dies with it.
// The object must be in its sibling list, and scene_ keeps its old value.
std::unique_ptr<Object> Object::Detach() {
  // Every move in the tree (a new parent, the persistent scene, destruction) detaches first.
  engine_->TreeChanged();
  auto& list = SiblingList();
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  std::unique_ptr<Object> self = std::move(*it);
  list.erase(it);
  parent_ = nullptr;
  return self;
}

void Object::SetSceneRecursive(Scene& scene) {
  scene_ = &scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

bool Object::IsChildOf(const Object& ancestor) const {
  for (const Object* p = parent_; p; p = p->parent_) {
    if (p == &ancestor) return true;
  }
  return false;
}

void Object::SetParent(Object* parent, bool keepWorldPosition) {
  if (destroyed_ || parent == parent_) return;
  // Such a move would close a loop of parents, and the walks up the tree would never end.
  if (parent == this || (parent && parent->IsChildOf(*this))) {
    Log::Error("Object \"" + name_ + "\" cannot be parented under its own subtree");
    return;
  }
  const Vec3 world = Position();
  const bool wasActive = ActiveInHierarchy();
  std::unique_ptr<Object> self = Detach();
  if (parent) {
    parent_ = parent;
    SetSceneRecursive(*parent->scene_);
    parent->children_.push_back(std::move(self));
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  // Only the position is restored; rotation and scale stay local, so they can look different under
  // the new parent.
  if (keepWorldPosition) SetPosition(world);
  NotifyActivation(wasActive);
}

int Object::GetSiblingIndex() const {
  const auto& list = SiblingList();
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

void Object::SetSiblingIndex(int index) {
  auto& list = SiblingList();
  const int from = GetSiblingIndex();
  const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from < 0 || from == to) return;
  engine_->TreeChanged();
  // `to` counts positions after the removal: moving A in A B C D to 2 leaves B C D, then inserts
  // before D for B C A D.
  auto self = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(self));
}

void Object::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(SiblingList().size()) - 1); }

Object* Object::Find(std::string_view path) const {
  const Object* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    const Object* next = nullptr;
    // The first child of that name is final: if it lacks the next part, a later sibling of the
    // same name is not tried.
    for (const auto& child : current->children_) {
      if (child->name_ == part) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  // An empty path never leaves this object and gives nullptr.
  return current == this ? nullptr : const_cast<Object*>(current);
}

Object* Object::FindDeep(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (Object* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

// --- Transform ----------------------------------------------------------------------------------

Affine2 Object::LocalToWorld() const {
  const Affine2 local = Affine2::FromTRS({localPosition_.x, localPosition_.y}, localRotation_, localScale_);
  // The local matrix applies first: local x 3 under an unrotated root at x 10 with scale 2 lands
  // at 10 + 2 * 3 = 16.
  return parent_ ? parent_->LocalToWorld() * local : local;
}

Vec3 Object::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Object::SetPosition(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Object::Rotation() const { return parent_ ? parent_->Rotation() + localRotation_ : localRotation_; }

Vec2 Object::LossyScale() const {
  if (!parent_) return localScale_;
  const Vec2 p = parent_->LossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y};
}

namespace {
// Depths add up without scale or rotation: z of 1, 2 and 3 down a chain gives 6.
float WorldZ(const Object& o) { return o.Parent() ? WorldZ(*o.Parent()) + o.LocalPosition().z : o.LocalPosition().z; }
}  // namespace

Vec3 Object::TransformPoint(Vec3 local) const {
  const Vec2 p = LocalToWorld().Apply({local.x, local.y});
  return {p.x, p.y, WorldZ(*this) + local.z};
}

Vec3 Object::InverseTransformPoint(Vec3 world) const {
  const Vec2 p = LocalToWorld().Inverse().Apply({world.x, world.y});
  return {p.x, p.y, world.z - WorldZ(*this)};
}

// --- Activity -----------------------------------------------------------------------------------

bool Object::ActiveInHierarchy() const {
  for (const Object* o = this; o; o = o->parent_) {
    if (!o->activeSelf_) return false;
  }
  return !destroyed_;
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active || destroyed_) return;
  const bool wasActive = ActiveInHierarchy();
  activeSelf_ = active;
  engine_->TreeChanged();
  NotifyActivation(wasActive);
}

void Object::NotifyActivation(bool wasActive) {
  const bool nowActive = ActiveInHierarchy();
  // Switching a child under an inactive parent changes its own flag but not this result, so no
  // hook runs.
  if (wasActive == nowActive) return;
  NotifyActivationRecursive(nowActive);
  if (!nowActive) engine_->Sequences().StopInactive();
}

void Object::NotifyActivationRecursive(bool nowActive) {
  // A hook may add a component and make the vector reallocate; an index survives that where an
  // iterator would not.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.enabled_ || c.destroyed_) continue;
    if (nowActive) {
      c.OnEnable();
    } else {
      c.OnDisable();
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    // An inactive child's subtree was and stays inactive.
    if (children_[i]->activeSelf_) children_[i]->NotifyActivationRecursive(nowActive);
  }
}

// --- Components ---------------------------------------------------------------------------------

void Object::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  engine_->TreeChanged();
  c.Awake();
  // Checked after Awake, which may itself have disabled or destroyed the component or deactivated
  // the object.
  if (!c.destroyed_ && c.enabled_ && ActiveInHierarchy()) c.OnEnable();
}

// --- Lifetime -----------------------------------------------------------------------------------

void Object::Destroy() {
  if (destroyed_ || destroyPending_) return;
  destroyPending_ = true;
  engine_->QueueDestroy(*this);
}

void Object::DestroyImmediate() {
  if (!destroyed_) engine_->DestroyNow(*this);
}

void Object::DontDestroyOnLoad() {
  if (parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects: \"" + name_ + "\"");
    return;
  }
  Scene& persistent = engine_->Scenes().PersistentScene();
  if (scene_ == &persistent) return;
  // Detached while scene_ still names the old scene, because a root's sibling list is found
  // through it.
  std::unique_ptr<Object> self = Detach();
  SetSceneRecursive(persistent);
  persistent.roots_.push_back(std::move(self));
}

}  // namespace freerun::engine
