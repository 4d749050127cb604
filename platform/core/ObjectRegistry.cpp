/*
 * Owns the objects and drives their hooks through flags on each component: created_,
 * enabledCalled_ and destroyed_. New objects become live at once or when the outermost
 * construction scope closes, and AwakenObject then creates and enables their components.
 * Destruction only marks objects and components; their memory is given up later in
 * CompactAfterDestruction, so raw pointers gathered during a pass stay usable until then. Hooks
 * can re-enter almost any method here, which is why flags are set before a hook is called and
 * checked again after it.
 */
#include "platform/core/ObjectRegistry.h"

#include <algorithm>

#include "platform/core/CallScheduler.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/RoutineRunner.h"

namespace platform::core {

GameObject& ObjectRegistry::Create(Engine& engine, std::string name, Transform* parent, int sceneIndex) {
  auto obj = std::shared_ptr<GameObject>(new GameObject(engine, std::move(name)));
  obj->sequence_ = nextSequence_++;
  obj->sceneIndex_ = sceneIndex;
  objects_.push_back(obj);
  if (parent) {
    // The parent's scene wins over the sceneIndex argument, so a child of an object that survives
    // loads (-1) survives them too.
    obj->sceneIndex_ = parent->gameObject().sceneIndex_;
    obj->transform_.SetParent(parent, false);
  }
  if (constructionDepth_ > 0)
    pendingCreation_.push_back(obj.get());
  else
    obj->live_ = true;
  return *obj;
}

void ObjectRegistry::BeginConstruction() {
  ++constructionDepth_;
}

void ObjectRegistry::EndConstruction() {
  // Scopes nest: with depth 2 the inner End only lowers it to 1, and the hooks wait for the outer
  // one. An End without a Begin does nothing.
  if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
  while (!pendingCreation_.empty()) {
    std::vector<GameObject*> batch;
    // Swapping the batch out lets a hook open a scope of its own, whose objects collect in the
    // emptied list without disturbing this loop.
    batch.swap(pendingCreation_);
    CreateHooks(batch);
  }
}

void ObjectRegistry::CreateHooks(const std::vector<GameObject*>& batch) {
  // The whole batch goes live before the first hook, so a component that a hook adds to a later
  // object of the batch is awakened at once.
  for (GameObject* o : batch) o->live_ = true;
  for (GameObject* o : batch)
    if (!o->destroyed_ && o->activeInHierarchy_) AwakenObject(*o);
}

void ObjectRegistry::OnComponentAttached(Component& c) {
  c.sequence_ = nextSequence_++;
  GameObject& o = c.gameObject();
  // On an object that is not live or not active the component just waits; EndConstruction or
  // OnActiveChanged awakens it later.
  if (o.live_ && o.activeInHierarchy_ && !o.destroyed_) AwakenObject(o);
}

template <class Fn>
void ObjectRegistry::ForEachComponentOf(GameObject& o, Fn&& fn) {
  // Snapshots stack up: if the outer one fills 0 to 3, one taken inside a hook starts at 3 and
  // shrinks the stack back to 3 before the outer loop goes on.
  const size_t start = snapshots_.size();
  snapshots_.insert(snapshots_.end(), o.components_.begin(), o.components_.end());
  const size_t end = snapshots_.size();
  struct Release {  // back to where this snapshot began, even if a hook throws
    std::vector<std::shared_ptr<Component>>& stack;
    size_t start;
    ~Release() {
      while (stack.size() > start) {
        auto last = std::move(stack.back());  // released after it left the stack
        stack.pop_back();
      }
    }
  } release{snapshots_, start};
  for (size_t i = start; i < end; ++i) {
    Component* c = snapshots_[i].get();  // read by index: nested snapshots may move the stack
    fn(*c);
  }
}

void ObjectRegistry::AwakenObject(GameObject& o) {
  ForEachComponentOf(o, [&](Component& c) {  // OnCreate may add components
    if (c.created_ || c.destroyed_) return;
    // Set before OnCreate, because a component added there awakens the whole object again and must
    // not create this one twice.
    c.created_ = true;
    hooks_.Register(c);
    c.OnCreate();
    // OnCreate may have disabled or destroyed the component or switched its object off, so all
    // three are checked afterwards.
    if (c.enabled_ && !c.destroyed_ && o.activeInHierarchy_) EnableComponent(c);
  });
}

void ObjectRegistry::EnableComponent(Component& c) {
  // enabledCalled_ keeps OnEnable and OnDisable strictly alternating, so callers may ask twice
  // without harm.
  if (c.enabledCalled_) return;
  c.enabledCalled_ = true;
  hooks_.QueueFirstFrame(c);
  c.OnEnable();
}

void ObjectRegistry::DisableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  c.enabledCalled_ = false;
  c.OnDisable();
}

void ObjectRegistry::OnActiveChanged(GameObject& o) {
  if (o.activeInHierarchy_) {
    AwakenObject(o);  // components never created yet
    // Enables components created during an earlier active spell; those AwakenObject has just
    // enabled are skipped by enabledCalled_.
    ForEachComponentOf(o, [&](Component& c) {
      if (c.created_ && c.enabled_ && !c.destroyed_ && o.activeInHierarchy_) EnableComponent(c);
    });
  } else {
    ForEachComponentOf(o, [&](Component& c) {
      if (c.created_) DisableComponent(c);
    });
    // Routines stop when the object goes inactive; disabling a single component does not stop them
    // here.
    routines_.StopAllOf(o);
  }
}

void ObjectRegistry::OnComponentEnabledChanged(Component& c) {
  GameObject& o = c.gameObject();
  // A component not created yet needs nothing now: AwakenObject reads enabled_ when its turn
  // comes.
  if (!o.live_ || !c.created_ || c.destroyed_) return;
  if (c.enabled_ && o.activeInHierarchy_)
    EnableComponent(c);
  else
    DisableComponent(c);
}

void ObjectRegistry::KeepAcrossLoads(GameObject& object) {
  // The walk starts at the root of the hierarchy, so keeping a child also keeps its parents and
  // siblings.
  std::vector<Transform*> stack{&object.transform_.root()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject().sceneIndex_ = -1;
    for (Transform* c : t->children()) stack.push_back(c);
  }
}

void ObjectRegistry::DestroySceneObjects() {
  // Roots are gathered first because destroy hooks may create objects and so reallocate objects_.
  // A root that an earlier hook already destroyed is skipped by the walk in DestroyNow.
  std::vector<GameObject*> doomed;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->transform_.parent() && o->sceneIndex_ != -1) doomed.push_back(o.get());
  for (GameObject* o : doomed) DestroyNow(*o);
  CompactAfterDestruction();
}

void ObjectRegistry::DestroyAll() {
  // Children go with their roots; roots in reverse creation order.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->destroyed_ && !o->transform_.parent()) roots.push_back(o.get());
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) DestroyNow(**it);
  CompactAfterDestruction();
}

void ObjectRegistry::DestroyNow(GameObject& root) {
  // Parents before children, as the hierarchy is walked. A destroy hook may
  // destroy more at once: each depth of that has a kept list of its own.
  if (destroyDepth_ == destroyLists_.size()) destroyLists_.emplace_back();
  // A deque keeps this reference valid when a nested call appends its own list; a vector could
  // move the lists.
  std::vector<GameObject*>& all = destroyLists_[destroyDepth_];
  struct Depth {  // back to the caller's depth, even if a hook throws
    size_t& depth;
    std::vector<GameObject*>& list;
    ~Depth() {
      list.clear();
      --depth;
    }
  } depth{++destroyDepth_, all};
  walk_.assign(1, &root.transform_);  // no hook runs during the walk
  while (!walk_.empty()) {
    Transform* t = walk_.back();
    walk_.pop_back();
    if (t->gameObject().destroyed_) continue;
    all.push_back(&t->gameObject());
    const auto& kids = t->children();
    // Pushed in reverse so the first child is popped first: for children A and B the order is A,
    // A's descendants, then B.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) walk_.push_back(*it);
  }
  // Three passes over the hierarchy: every component is disabled before the first OnDestroyed
  // runs, and those the passes reach are marked destroyed only after the last, so OnDestroyed can
  // still look up its neighbours with GetComponent.
  for (GameObject* o : all) {
    o->destroyPending_ = true;
    ForEachComponentOf(*o, [&](Component& c) {
      if (c.created_ && !c.destroyed_) DisableComponent(c);
    });
  }
  for (GameObject* o : all) {
    ForEachComponentOf(*o, [&](Component& c) {
      if (c.created_ && !c.destroyed_) c.OnDestroyed();
    });
  }
  for (GameObject* o : all) {
    for (auto& c : o->components_) {
      c->destroyed_ = true;
      ForgetComponent(*c);
    }
    o->destroyed_ = true;
  }
  // Only the root is detached; its descendants were destroyed along with it.
  root.transform_.DetachFromParent();
  objectsDirty_ = true;
}

void ObjectRegistry::DestroyComponentNow(Component& c) {
  if (c.destroyed_) return;
  // A component that never had OnCreate gets neither OnDisable nor OnDestroyed.
  if (c.created_) {
    DisableComponent(c);
    c.OnDestroyed();
  }
  c.destroyed_ = true;
  ForgetComponent(c);
  objectsDirty_ = true;
}

void ObjectRegistry::ForgetComponent(Component& c) {
  calls_.Cancel(c);
  routines_.StopAll(c);
  calls_.Forget(c);
}

void ObjectRegistry::CompactAfterDestruction() {
  if (!objectsDirty_) return;
  objectsDirty_ = false;
  // Runs while destroyed components are still in memory, before the erasing below drops the
  // registry's references to them.
  hooks_.Compact();
  for (auto& o : objects_) {
    if (o->destroyed_) continue;
    auto& cs = o->components_;
    cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyed_; }), cs.end());
  }
  // Destroyed objects are released here, in creation order; their
  // components go with them. The living keep their order.
  size_t kept = 0;
  // Stable compaction: for A, dead X, B, A stays at 0, X moves to dead_, B moves to slot 1, and
  // the tail from 2 is erased.
  for (size_t i = 0; i < objects_.size(); ++i) {
    if (objects_[i]->destroyed_)
      dead_.push_back(std::move(objects_[i]));
    else if (kept++ != i)
      objects_[kept - 1] = std::move(objects_[i]);
  }
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(kept), objects_.end());
  // pendingCreation_ holds raw pointers, so destroyed objects must leave it before they are
  // released.
  std::erase_if(pendingCreation_, [](GameObject* o) { return o->destroyed_; });
  for (size_t i = 0; i < dead_.size(); ++i) dead_[i].reset();
  dead_.clear();
}

GameObject* ObjectRegistry::Find(std::string_view name) const {
  // With duplicate names the object created first wins.
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

GameObject* ObjectRegistry::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
  return nullptr;
}

std::vector<GameObject*> ObjectRegistry::FindObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
  return out;
}

}  // namespace platform::core
