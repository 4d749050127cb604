#pragma once
// A kinematic upright capsule for walking bodies (the player). It is a
// collider (queries hit it, triggers report it, dynamic bodies are pushed
// by it) that moves only through Move / SimpleMove or by setting its
// transform. Move collides and slides: it steps up ledges up to
// `stepOffset`, climbs slopes up to `slopeLimit` degrees, slides along
// walls and never passes through solid colliders; triggers are ignored.
// The capsule stands along the world up axis whatever the object's
// rotation; `center` is in the object's local axes.
//
// Gravity: Move applies none (the caller adds its own fall). SimpleMove, and
// with `useGravity` set every physics step (OnPhysicsStep), add the world's
// gravity to a fall speed that resets on ground.
#include "platform/physics/Collider.h"

#include <cstdint>

namespace platform::physics {

enum CollisionFlags : uint32_t { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

class CharacterMover : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees
  float skinWidth = 0.02f;
  bool useGravity = false;

  // Moves by `displacement` (world axes) with collide-and-slide; returns the
  // sides that were touched.
  uint32_t Move(const Vec3& displacement);
  // Moves horizontally at `speed` (m/s) for this step's delta time, falling
  // with gravity; returns isGrounded.
  bool SimpleMove(const Vec3& speed);

  bool isGrounded() const { return isGrounded_; }
  uint32_t collisionFlags() const { return collisionFlags_; }
  // Actual motion of the last Move divided by the delta time.
  Vec3 velocity() const { return velocity_; }
  float fallSpeed() const { return fallSpeed_; }

  ShapeKind shapeKind() const override { return ShapeKind::Mover; }
  void OnPhysicsStep() override;

 private:
  void Fall(float dt);
  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool isGrounded_ = false;
  uint32_t collisionFlags_ = kCollidedNone;
  Vec3 velocity_{0.0f};
  float fallSpeed_ = 0.0f;  // along world up (negative: falling)
};

}  // namespace platform::physics
