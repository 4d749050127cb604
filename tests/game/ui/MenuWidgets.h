#pragma once
// The settings tests reach the menu's widgets by the names of their objects.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace menu_widgets {

// The widget T on the shown object `name`; a missing one throws, so the test
// fails at that widget.
template <class T>
T& Widget(platform::core::Engine& engine, const std::string& name) {
  platform::core::GameObject* o = engine.Find(name);
  T* widget = o ? o->GetComponent<T>() : nullptr;
  if (!widget) throw std::runtime_error("no widget " + name);
  return *widget;
}

// Presses the button on the shown object `name`; a missing one fails the test.
inline void PressButton(platform::core::Engine& engine, const std::string& name) {
  platform::core::GameObject* o = engine.Find(name);
  ASSERT_NE(o, nullptr) << name;
  ASSERT_NE(o->GetComponent<platform::ui::Button>(), nullptr) << name;
  o->GetComponent<platform::ui::Button>()->Press();
}

}  // namespace menu_widgets
