#pragma once
// The 3D scene behind the main menu: alternative backgrounds (a street at
// day, at dusk and at night, each with its own camera, sun and sky) and
// alternative groups of characters posed in front of them. Everything is
// built from primitives and starts hidden; MenuUI shows one of each.
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace content::menu {

struct MenuBackdrop {
  std::vector<platform::core::Ref<platform::core::GameObject>> backgrounds;
  std::vector<platform::core::Ref<platform::core::GameObject>> characters;
};

MenuBackdrop BuildMenuBackdrop(platform::core::Transform* parent);

}  // namespace content::menu
