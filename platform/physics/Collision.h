#pragma once
// What a collision report carries to OnCollision. The pointers are valid
// during the call only; keep Refs if you need them later.
#include "platform/core/Math.h"

namespace platform::core {
class GameObject;
class Transform;
}  // namespace platform::core

namespace platform::physics {

class Collider;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;            // the other collider
  Rigidbody* rigidbody = nullptr;          // the other collider's attached body, if any
  core::GameObject* gameObject = nullptr;  // the other collider's object
  core::Transform* transform = nullptr;    // the other collider's transform
  Vec3 point{0.0f};                        // world contact point
  Vec3 normal{0.0f};                       // unit normal from the other collider towards the receiver
  // Velocity of the other body minus the receiver's body just before the
  // step that made the contact (a static side counts as still).
  Vec3 relativeVelocity{0.0f};
  // Impulse the contact applied to the receiver's side in that step.
  Vec3 impulse{0.0f};
};

}  // namespace platform::physics
