#pragma once
// The building blocks of the physics world's Bullet objects (platform code
// only; includes Bullet): the shapes of the collider kinds (WorldShapes.cpp),
// the contact-added callback that combines two surfaces, and a single
// collider's world pose (both in WorldBodies.cpp).
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "platform/core/Math.h"

namespace platform::physics {
class Collider;
class MeshCollider;
}  // namespace platform::physics

namespace platform::physics::internal {

struct BodyEntry;
// Shapes (WorldShapes.cpp): a convex shape for a box, sphere, capsule or
// mover scaled by `scale`; a mesh shape appended to the entry's shapes
// (false, with a log line, when no triangle is left).
std::unique_ptr<btCollisionShape> ConvexShape(const Collider& c, const Vec3& scale);
bool BuildMeshShape(BodyEntry& e, const MeshCollider& mesh);

// Bullet's contact-added callback: the pair's friction and bounciness.
bool CombineSurfaces(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int partId0, int index0,
                     const btCollisionObjectWrapper* w1, int partId1, int index1);

// World pose of a single collider's Bullet object (see WorldBodies.cpp).
btTransform ColliderPose(const Collider& c, const Vec3& worldUp);

}  // namespace platform::physics::internal
