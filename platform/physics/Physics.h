#pragma once
// Scene queries against the current engine's physics world: rays, lines,
// sphere casts and sphere overlaps with a layer mask. Trigger volumes are
// skipped unless `triggers` is QueryTriggers::Collide; colliders of bodies
// with detectCollisions off are never found. Every query first brings the
// world in line with the transforms, so objects moved this frame are seen.
// Results point at live objects and are valid during the current frame.
// A ray that starts inside a collider does not hit that collider.
#include "platform/core/Math.h"
#include "platform/physics/LayerMask.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace platform::core {
class Transform;
}

namespace platform::physics {

class Collider;
class Rigidbody;

enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Rigidbody* rigidbody = nullptr;        // the collider's attached body, if any
  core::Transform* transform = nullptr;  // the collider's own transform
};

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // First hit along the ray (direction need not be unit length).
  static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                           uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                                           QueryTriggers triggers = QueryTriggers::Ignore);
  // Every hit, nearest first (ties by collider creation order).
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Ignore);
  // First hit on the segment from `from` to `to`.
  static std::optional<RaycastHit> Linecast(const Vec3& from, const Vec3& to,
                                            uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                                            QueryTriggers triggers = QueryTriggers::Ignore);
  // First hit of a sphere swept along the ray. The colliders of `past` (a
  // body and the volumes attached to it) are not looked at: a car looking
  // ahead from its own nose.
  static std::optional<RaycastHit> SphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore,
                                              const Rigidbody* past = nullptr);
  // Every collider touching or inside the sphere, in creation order.
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                              uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::Ignore);
  // The same into `out` (emptied first), whose storage the caller keeps, so
  // a look made every frame allocates nothing once the list has room.
  static void OverlapSphere(std::vector<Collider*>& out, const Vec3& center, float radius,
                            uint32_t layerMask = LayerMask::kDefaultRaycastLayers,
                            QueryTriggers triggers = QueryTriggers::Ignore);

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Brings the world in line with every transform now.
  static void SyncTransforms();
};

}  // namespace platform::physics
