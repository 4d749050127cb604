/*
 * Handles an object's layer, active state and component attachment. Changes of active state and
 * new components are passed on to the owning engine, while layer changes are only counted.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace platform::core {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

namespace {
// One count for the whole process, shared by all engines. It rises only when a layer really
// changes, so comparing two readings shows whether any did.
uint64_t layerChanges = 0;
}  // namespace

uint64_t GameObject::LayerChanges() {
  return layerChanges;
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Line("Layer out of range: " + std::to_string(layer));
    return;
  }
  if (layer_ != layer) ++layerChanges;
  layer_ = layer;
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

// An object is active only if it and its parent are, so a child set active under an inactive
// parent stays inactive. When the result is unchanged the walk stops, since the children depend on
// nothing else here.
void GameObject::RefreshActiveInHierarchy() {
  Transform* p = transform_.parent();
  bool now = activeSelf_ && (!p || p->gameObject().activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (live_ && !destroyed_) engine_->OnActiveChanged(*this);
  for (Transform* c : transform_.children()) c->gameObject().RefreshActiveInHierarchy();
}

void GameObject::AttachComponent(std::shared_ptr<Component> c, const ComponentType& type) {
  // Owner, type and self reference are set before the engine is told, so it receives a fully
  // linked component.
  c->owner_ = this;
  c->type_ = &type;
  c->self_ = c;
  components_.push_back(c);
  engine_->OnComponentAttached(*c);
}

}  // namespace platform::core
