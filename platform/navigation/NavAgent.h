#pragma once
// A walker on the navigation mesh: one agent of the scene's shared
// DetourCrowd (NavMeshSystem). It steers round walls and other agents toward
// its destination and moves its object there every frame (in the system's
// after-frame step), turning the object to face its motion.
//
// Hooks: OnEnable puts the agent into the crowd where its object stands
// (snapped to the mesh; waiting for the mesh when there is none yet);
// OnDisable (component disabled, object deactivated or destroyed) takes it
// out and forgets its path. Moving the object by code while the agent is
// enabled is a warp: the agent continues from the new place.
//
// The settings below are plain fields, read by the system every frame;
// agents of every size share one crowd (see the folder README). The object
// should be a root, or its parents should stand still.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/navigation/NavArea.h"

namespace platform::navigation {

class NavMeshSystem;

class NavAgent : public core::Component {
 public:
  float speed = 3.5f;           // top speed, m/s
  float acceleration = 8.0f;    // m/s^2
  float angularSpeed = 120.0f;  // degrees per second when turning to face the motion
  float radius = 0.3f;
  float height = 1.8f;
  float stoppingDistance = 0.0f;  // holds still once this close to the end of its path
  bool isStopped = false;         // holds still (decelerating) but keeps its path
  int areaMask = NavArea::kAllAreas;

  // Plans a path to the nearest usable mesh point near `target`. False when
  // the agent is not on a mesh or no usable point lies near `target`.
  bool SetDestination(const Vec3& target);
  // The point the agent is heading for (where SetDestination snapped to).
  Vec3 destination() const;
  // Forgets the path; the agent slows to a stop.
  void ResetPath();
  // Moves the agent (and its object) to the mesh point nearest `position`,
  // keeping its destination.
  bool Warp(const Vec3& position);

  // Distance left along the current path; straight-line distance while the
  // path is still being planned; 0 with no path.
  float remainingDistance() const;
  // remainingDistance() < distance, without walking the path's corners when
  // the straight gap to the path's end is already that long.
  bool RemainingDistanceBelow(float distance) const;
  bool hasPath() const;
  bool pathPending() const;
  Vec3 velocity() const;
  Vec3 desiredVelocity() const;
  bool isOnNavMesh() const;
  // Area number of the polygon under the agent, -1 off the mesh.
  int currentArea() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Describe(core::TypeBuilder<NavAgent>& t);

 private:
  NavMeshSystem* system_ = nullptr;
  int slot_ = -1;
};

}  // namespace platform::navigation
