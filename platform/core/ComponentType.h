#pragma once
// What the engine knows about a component class: its name, which hooks it
// overrides (so the frame loop only visits components that use a hook), its
// execution order, and the methods that may be called by name (scheduled
// calls, animation events, host messages).
//
// A class describes itself with a static member
//     static void Describe(TypeBuilder<MyComponent>& t) {
//       t.Name("MyComponent");
//       t.Method("Restart", &MyComponent::Restart);
//       t.ExecutionOrder(-10);   // lower runs first; default 0
//     }
// Describe runs once, the first time the class is added to an object.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>

namespace platform::core {

class Component;

// Argument of a call by name: none, an int, a float or a string.
using MethodArg = std::variant<std::monostate, int, float, std::string>;

enum HookBit : uint32_t {
  kHookFrame = 1u << 0,
  kHookPhysicsStep = 1u << 1,
  kHookAfterFrame = 1u << 2,
};

struct ComponentType {
  using Invoker = std::function<void(Component&, const MethodArg&)>;
  std::string name;
  uint32_t hooks = 0;
  int executionOrder = 0;
  std::map<std::string, Invoker, std::less<>> methods;

  const Invoker* FindMethod(std::string_view method) const {
    auto it = methods.find(method);
    return it == methods.end() ? nullptr : &it->second;
  }
};

std::string DemangledName(const std::type_info& info);

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}
  TypeBuilder& Name(std::string name) {
    type_.name = std::move(name);
    return *this;
  }
  TypeBuilder& ExecutionOrder(int order) {
    type_.executionOrder = order;
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)()) {
    type_.methods[std::move(name)] = [m](Component& c, const MethodArg&) { (static_cast<T&>(c).*m)(); };
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)(int)) {
    type_.methods[std::move(name)] = [m](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*m)(AsInt(a));
    };
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)(float)) {
    type_.methods[std::move(name)] = [m](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*m)(AsFloat(a));
    };
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)(const std::string&)) {
    type_.methods[std::move(name)] = [m](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*m)(AsString(a));
    };
    return *this;
  }
  TypeBuilder& Method(std::string name, void (T::*m)(std::string)) {
    type_.methods[std::move(name)] = [m](Component& c, const MethodArg& a) {
      (static_cast<T&>(c).*m)(AsString(a));
    };
    return *this;
  }

  static int AsInt(const MethodArg& a);
  static float AsFloat(const MethodArg& a);
  static std::string AsString(const MethodArg& a);

 private:
  ComponentType& type_;
};

template <class T>
int TypeBuilder<T>::AsInt(const MethodArg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  return 0;
}
template <class T>
float TypeBuilder<T>::AsFloat(const MethodArg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  return 0.0f;
}
template <class T>
std::string TypeBuilder<T>::AsString(const MethodArg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  return {};
}

}  // namespace platform::core
