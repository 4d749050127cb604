#pragma once
// Weak handles between objects and components. A Ref reads as empty once its
// target has been destroyed; game code keeps Refs in fields, never raw
// pointers, and dereferences them within one step.
// Reading a Ref takes no lock of the shared count: the handle keeps the
// target's address beside its weak count and only checks that the count has
// not run out (a plain read). Handles are read on the engine's thread only;
// another thread that needs an object holds a shared pointer to it.
#include <memory>

namespace platform::core {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(std::weak_ptr<T> w) : ptr_(std::move(w)), raw_(ptr_.lock().get()) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.weak()), raw_(ptr_.expired() ? nullptr : other.target()) {}

  // Builds a handle from a live engine object (component, object or transform).
  template <class U>
  static Ref From(U* target) {
    if (!target) return Ref();
    return target->template MakeRef<T>();
  }

  T* get() const {
    if (!raw_ || ptr_.expired() || IsDestroyed(*raw_)) return nullptr;
    return raw_;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  void reset() {
    ptr_.reset();
    raw_ = nullptr;
  }
  const std::weak_ptr<T>& weak() const { return ptr_; }
  // The address kept beside the weak count, unchecked: for conversions only.
  T* target() const { return raw_; }

 private:
  template <class U>
  static bool IsDestroyed(const U& u) {
    if constexpr (requires { u.IsDestroyed(); }) return u.IsDestroyed();
    return false;
  }
  std::weak_ptr<T> ptr_;
  T* raw_ = nullptr;
};

}  // namespace platform::core

namespace platform::core {
// Shorthand: RefTo(this), RefTo(&otherComponent), RefTo(&obj.transform()).
template <class T>
Ref<T> RefTo(T* target) {
  return Ref<T>::From(target);
}
}  // namespace platform::core
