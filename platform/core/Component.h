#pragma once
// Base of every component. A component belongs to one GameObject and is
// driven by the engine's hooks; override the ones you need (they are
// public so the engine can tell at compile time which hooks a class uses).
//
// Hook order (see platform/core/README.md): OnCreate, OnEnable (each time it
// becomes active and enabled), OnFirstFrame (before its first OnFrame or
// OnPhysicsStep), OnPhysicsStep, OnFrame, OnAfterFrame, trigger and
// collision reports after each physics step, visibility reports, OnDisable,
// OnDestroyed.
#include "platform/core/ComponentType.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::physics {
class Collider;
struct Collision;
}  // namespace platform::physics

namespace platform::core {

class GameObject;
class Transform;
class Engine;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const ComponentType& type() const { return *type_; }
  const std::string& typeName() const { return type_->name; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool IsDestroyed() const { return destroyed_; }
  uint64_t sequence() const { return sequence_; }

  template <class T>
  Ref<T> MakeRef() {
    return Ref<T>(std::weak_ptr<T>(std::static_pointer_cast<T>(self_.lock())));
  }

  // Sibling and family look-ups, forwarded to the object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // ---- hooks ----
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnFirstFrame() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnAfterFrame() {}
  virtual void OnTriggerEnter(physics::Collider& other) {}
  virtual void OnTriggerExit(physics::Collider& other) {}
  virtual void OnCollision(const physics::Collision& collision) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnDestroyed() {}

  // ---- methods by name ----
  // Calls a registered method now; false (and a log line) if there is none.
  bool CallMethod(std::string_view method, const MethodArg& arg = {});
  bool HasMethod(std::string_view method) const { return type_->FindMethod(method) != nullptr; }
  // Scheduled calls count game time, keep running while the object is
  // inactive and die with the component.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float firstDelay, float period);
  // The same, with the first call a further part of `period` later, the part
  // taken from the component's creation order (so the calls of many objects
  // made in one frame fall in different frames, the same ones every run).
  void InvokeRepeatingSpread(std::string_view method, float firstDelay, float period);
  // That part, in [0, period).
  float SpreadPhase(float period) const;
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;
  void CancelInvoke(std::string_view method);
  void CancelInvoke();

  // ---- step routines ----
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 private:
  friend class GameObject;
  friend class Engine;
  friend class ObjectRegistry;
  friend class FrameHooks;

  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  std::weak_ptr<Component> self_;
  uint64_t sequence_ = 0;  // creation order, for deterministic iteration
  bool enabled_ = true;
  bool created_ = false;   // OnCreate has run
  bool started_ = false;   // OnFirstFrame has run
  bool enabledCalled_ = false;  // OnEnable ran last (not OnDisable)
  bool destroyed_ = false;
  bool queuedForStart_ = false;
};

}  // namespace platform::core
