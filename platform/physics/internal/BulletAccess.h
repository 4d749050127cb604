#pragma once
// Bullet access for platform code that builds on the physics world (the
// vehicle package). Includes Bullet: never include this from game code.
// Pointers returned here are valid for the current step only; the Bullet
// world is replaced at scene loads (PhysicsWorld::generation grows) and a
// body's btRigidBody is replaced when it leaves and re-enters the world.
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

namespace platform::physics::internal {

// The scene's dynamics world, in line with the transforms.
btDiscreteDynamicsWorld& DynamicsWorld(PhysicsWorld& world);
// The same, leaving the bounds of moving trigger volumes to the step (for
// work that never looks at triggers, such as wheel rays).
btDiscreteDynamicsWorld& SolidsWorld(PhysicsWorld& world);
// The body's Bullet body, built if it is in the world; null while it is out.
btRigidBody* BulletBody(Rigidbody& body);
// The collider behind a Bullet object hit by a ray or a contact (the child
// index is the compound child, LocalShapeInfo::m_triangleIndex for rays);
// null for objects that are not ours.
Collider* ColliderOf(const btCollisionObject* object, int childIndex = -1);
// True for trigger volumes and bodies with detectCollisions off: a vehicle's
// wheel rays should skip them.
bool IgnoredByRays(const btCollisionObject* object);
// Runs `action` inside every Bullet step (as a Bullet action, after the
// solver), across scene loads, until removed. Returns its id.
int AddStepAction(PhysicsWorld& world, StepAction action);
void RemoveStepAction(PhysicsWorld& world, int id);

}  // namespace platform::physics::internal
