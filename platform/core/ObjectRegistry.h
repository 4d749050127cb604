#pragma once
// The live objects of the engine, in creation order, and the lifecycle hooks
// they get as they come and go: `OnCreate` and `OnEnable` when an object is
// created (at the end of a construction scope for objects made inside one),
// `OnEnable`/`OnDisable` as objects and components are switched, and, on
// destruction, `OnDisable` then `OnDestroyed` for the whole hierarchy,
// parents first. Destroyed objects are released by `CompactAfterDestruction`.
// Objects and components draw their creation numbers from one sequence, the
// order every deterministic iteration follows.
#include "platform/core/GameObject.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::core {

class Engine;
class FrameHooks;
class CallScheduler;
class RoutineRunner;

class ObjectRegistry {
 public:
  ObjectRegistry(FrameHooks& hooks, CallScheduler& calls, RoutineRunner& routines)
      : hooks_(hooks), calls_(calls), routines_(routines) {}

  // A new object of scene `sceneIndex` (its parent's scene when it has a parent).
  GameObject& Create(Engine& engine, std::string name, Transform* parent, int sceneIndex);
  // Objects made between Begin and End get their creation hooks at End.
  void BeginConstruction();
  void EndConstruction();

  void OnComponentAttached(Component& c);
  void OnActiveChanged(GameObject& object);
  void OnComponentEnabledChanged(Component& c);

  // Marks `object` and everything under it as surviving scene loads.
  void KeepAcrossLoads(GameObject& object);
  // Destroys every root object that belongs to a scene.
  void DestroySceneObjects();
  // Destroys every root object, the last made first (the engine is shutting down).
  void DestroyAll();
  void DestroyNow(GameObject& root);
  void DestroyComponentNow(Component& c);
  // Releases destroyed objects and components.
  void CompactAfterDestruction();
  // Releases every object at once, after DestroyAll.
  void Clear() { objects_.clear(); }

  GameObject* Find(std::string_view name) const;  // active objects only
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

 private:
  void CreateHooks(const std::vector<GameObject*>& batch);
  void AwakenObject(GameObject& o);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void ForgetComponent(Component& c);
  // Calls fn for each component `o` has now, holding them alive meanwhile:
  // hooks may add components, destroy them or switch other objects (which
  // take their own snapshots above this one). The snapshots share one kept
  // stack, so switching objects on and off takes no memory once warm.
  template <class Fn>
  void ForEachComponentOf(GameObject& o, Fn&& fn);

  FrameHooks& hooks_;
  CallScheduler& calls_;
  RoutineRunner& routines_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  uint64_t nextSequence_ = 1;
  int constructionDepth_ = 0;
  std::vector<GameObject*> pendingCreation_;
  bool objectsDirty_ = false;
  std::vector<std::shared_ptr<Component>> snapshots_;
  // Kept storage of destruction: the hierarchy walk, the objects being
  // destroyed at each depth of nested destruction, the objects released.
  std::vector<Transform*> walk_;
  std::deque<std::vector<GameObject*>> destroyLists_;
  size_t destroyDepth_ = 0;
  std::vector<std::shared_ptr<GameObject>> dead_;
};

}  // namespace platform::core
