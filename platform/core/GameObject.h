#pragma once
// A named object in a scene: tag, layer, active flag, a Transform and
// components. Objects are owned by the engine; refer to them with
// Ref<GameObject> (or RefTo(&obj)), never with stored raw pointers.
//
// Objects made inside a construction scope (a scene builder, a template,
// Instantiate) get their OnCreate / OnEnable calls when the scope closes, so
// a builder can set every field first. Outside a scope, AddComponent on an
// active object runs OnCreate and OnEnable at once.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform::core {

class Template;
class Engine;

template <class T>
const ComponentType& TypeOf();

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  // Creates an object in the current engine, under `parent` when given
  // (local pose zero).
  static GameObject& Create(std::string name, Transform* parent = nullptr);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Grows whenever any object's layer changes.
  static uint64_t LayerChanges();
  // Sets the layer of this object and every descendant.
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool IsDestroyed() const { return destroyed_; }
  bool destroyPending() const { return destroyPending_; }
  // Build index of the scene the object belongs to; -1 once it survives loads.
  int sceneIndex() const { return sceneIndex_; }
  bool survivesLoads() const { return sceneIndex_ == -1; }
  // The template this object was built from (its root only), if any.
  const Template* sourceTemplate() const { return sourceTemplate_; }

  template <class T>
  Ref<T> MakeRef() {
    if constexpr (std::is_same_v<T, Transform>) {
      return Ref<T>(std::weak_ptr<Transform>(std::shared_ptr<Transform>(shared_from_this(), &transform_)));
    } else {
      return Ref<T>(std::weak_ptr<T>(shared_from_this()));
    }
  }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    AttachComponent(std::move(c), TypeOf<T>());
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object included.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // The same into a list the caller keeps (cleared first).
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren<T>(out, includeInactive);
  }
  // This object first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class ObjectRegistry;
  friend class DestructionQueue;
  friend class Component;
  friend class Transform;
  GameObject(Engine& engine, std::string name);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject().CollectInChildren<T>(out, includeInactive);
  }
  void AttachComponent(std::shared_ptr<Component> c, const ComponentType& type);
  void RefreshActiveInHierarchy();

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool destroyPending_ = false;
  bool live_ = false;  // its construction scope has closed
  int sceneIndex_ = 0;
  uint64_t sequence_ = 0;
  const Template* sourceTemplate_ = nullptr;
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

// ---- inline parts that need GameObject ----

inline Transform& Component::transform() const { return owner_->transform(); }
template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return owner_->GetComponentInParent<T>();
}
template <class T>
Ref<T> Transform::MakeRef() {
  if constexpr (std::is_same_v<T, Transform>) {
    return owner_->MakeRef<Transform>();
  } else {
    return owner_->MakeRef<T>();
  }
}

// The engine's description of component class T, built once.
template <class T>
const ComponentType& TypeOf() {
  static const ComponentType type = [] {
    ComponentType t;
    t.name = DemangledName(typeid(T));
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), decltype(&Component::OnFrame)>) t.hooks |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), decltype(&Component::OnPhysicsStep)>)
      t.hooks |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnAfterFrame), decltype(&Component::OnAfterFrame)>)
      t.hooks |= kHookAfterFrame;
    if constexpr (requires(TypeBuilder<T>& b) { T::Describe(b); }) {
      TypeBuilder<T> builder(t);
      T::Describe(builder);
    }
    return t;
  }();
  return type;
}

}  // namespace platform::core
