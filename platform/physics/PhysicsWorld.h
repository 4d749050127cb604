#pragma once
// The physics service of an engine (engine.System<PhysicsWorld>()): one
// Bullet dynamics world for the loaded scene, rebuilt at every scene load
// (bodies of objects that survive loads re-enter the new world), gravity and
// world up, 32 named layers and the layer collision matrix.
//
// Each physics step (PhysicsStep, after every component's OnPhysicsStep):
// push moved transforms and pending forces to Bullet, step Bullet once with
// exactly the fixed step, write dynamic bodies' poses back to their
// transforms, then deliver trigger and collision reports (README.md has the
// exact rules). Components register themselves; game code uses the
// components and the Physics queries, not this class's internals.
#include "platform/core/EngineSystem.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform::core {
class Engine;
}

namespace platform::physics {

namespace internal {
class WorldImpl;
}

// What the world holds now (frame statistics and benchmarks).
struct PhysicsCounts {
  int objects = 0;          // Bullet objects in the world
  int dynamicBodies = 0;    // simulated rigid bodies in the world
  int awakeBodies = 0;      // of those, not asleep
  int movingTriggers = 0;   // trigger volumes that follow a moving transform
  int broadphasePairs = 0;  // overlapping pairs the broadphase hands on
};

class PhysicsWorld : public core::EngineSystem {
 public:
  explicit PhysicsWorld(core::Engine& engine);
  ~PhysicsWorld() override;
  // The current engine's world (made on first use).
  static PhysicsWorld& Current();
  // The current engine's world if it exists (no engine or no world: null).
  static PhysicsWorld* Existing();

  int priority() const override { return -100; }
  void PhysicsStep(float fixedDeltaTime) override;
  void SceneUnloading(int buildIndex) override;
  void SceneLoaded(int buildIndex) override;

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  // Opposite of gravity (unit); +y when gravity is zero.
  Vec3 worldUp() const;
  // Turns gravity to point against `up`, keeping its strength.
  void SetWorldUp(const Vec3& up);

  std::string LayerName(int layer) const;
  void SetLayerName(int layer, std::string name);
  int NameToLayer(std::string_view name) const;
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Layers that layer `layer` collides with.
  uint32_t LayerCollisionMask(int layer) const;
  // Trigger volumes on `layer` that move (under a body, or moved by their
  // transform) never pair with solid volumes that have never moved, such as
  // the ground and the buildings: such pairs are neither tested nor
  // reported. Static trigger volumes and everything that moves still pair.
  // Off for every layer until set.
  void IgnoreStaticSolids(int layer, bool ignore = true);
  bool IgnoresStaticSolids(int layer) const;

  // Brings Bullet in line with the transforms (before every step and query).
  void SyncTransforms();
  // Objects in the Bullet world (bodies, static and trigger volumes).
  int objectCount() const;
  PhysicsCounts counts() const;
  // Grows whenever the Bullet world is replaced (scene loads).
  uint64_t generation() const;

  internal::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<internal::WorldImpl> impl_;
};

}  // namespace platform::physics
