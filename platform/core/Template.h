#pragma once
// A template is a named builder of an object hierarchy. Instantiate builds a
// fresh copy inside a construction scope, places it, and only then runs the
// copy's OnCreate / OnEnable hooks.
#include <functional>
#include <string>

namespace platform::core {

class GameObject;

class Template {
 public:
  // The builder makes the root (with its children) and returns it; it sets
  // fields, it does not rely on any hook having run.
  using Builder = std::function<GameObject&()>;
  Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
  const std::string& name() const { return name_; }
  GameObject& Build() const { return builder_(); }

 private:
  std::string name_;
  Builder builder_;
};

}  // namespace platform::core
