#pragma once
// A prop that turns for ever: `obj` rotates in its own local space by `axis`
// times `speed` degrees per second (edited in the scene).
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace platform::core {
class Transform;
}

namespace game::world {

struct Spinner {
  platform::core::Ref<platform::core::Transform> obj;
  platform::Vec3 axis{0.0f, 1.0f, 0.0f};
  float speed = 0.0f;
};

}  // namespace game::world
