#pragma once
// Internal to platform/navigation: the one DetourCrowd of the scene's mesh
// and one slot per registered NavAgent. Slots are visited in index order, so
// the crowd sees agents in the same order on every run. An agent registered
// while there is no crowd waits in its slot and is placed when one is made.
// Update (once a frame) pushes changed agent settings into the crowd, takes
// over objects that code moved (a warp), advances the crowd and writes each
// agent's position and heading back; the crowd doubles its capacity when full.
#include <DetourCrowd.h>

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/navigation/NavBakeSettings.h"
#include "platform/navigation/NavMeshStore.h"

namespace platform::navigation {

class NavAgent;

// What was last handed to the crowd for one agent.
struct AppliedParams {
  float maxSpeed = -1, maxAcceleration = -1, radius = -1, height = -1;
  int filter = -1;
};

struct AgentSlot {
  core::Ref<NavAgent> agent;
  bool inUse = false;
  int crowdIndex = -1;  // -1: waiting for a mesh
  AppliedParams applied;
  bool hasDestination = false;  // a move target was requested and not reset
  Vec3 destination{0.0f};
  bool arrived = false;          // within stoppingDistance of the path's end
  Vec3 lastWritten{0.0f};        // where the system last put the object
  int64_t remainingSerial = -1;  // crowd update the cached remaining distance belongs to
  float remaining = 0.0f;
};

struct NavCrowd {
  NavCrowd(const NavMeshStore& s, const NavCrowdSettings& settings) : store(s), crowdSettings(settings) {}
  ~NavCrowd() { Destroy(); }
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // ---- the crowd ----
  bool Create(int newCapacity);  // on the store's mesh
  void Destroy();                // agents stay registered and wait
  void PlaceAllAgents();
  // Agents currently moving on the mesh.
  int PlacedAgentCount() const;

  // ---- slots ----
  int Register(NavAgent& agent);
  void Unregister(int slot);
  void Place(int slot);
  void Unplace(AgentSlot& s);
  bool Grow();
  int FilterFor(int areaMask);
  void SyncParams(AgentSlot& s, NavAgent& a);
  bool RequestTarget(AgentSlot& s, const Vec3& target);
  const dtCrowdAgent* CrowdAgent(int slot) const;

  // ---- the frame ----
  void Update(float dt);
  void WriteBack(AgentSlot& s, NavAgent& a, const dtCrowdAgent& ag, float dt);

  // ---- agent requests ----
  bool SetDestination(int slot, const Vec3& target);
  void ResetPath(int slot);
  bool Warp(int slot, const Vec3& position);
  float RemainingDistance(int slot);
  // RemainingDistance(slot) < distance; the corners are walked only when the
  // straight gap to the path's end (a lower bound) falls short of it.
  bool RemainingBelow(int slot, float distance);
  int AreaUnder(int slot) const;

  const NavMeshStore& store;
  const NavCrowdSettings& crowdSettings;
  dtCrowd* crowd = nullptr;
  int capacity = 0;
  std::vector<unsigned short> filterMasks;  // crowd filter index -> include flags
  bool warnedFilters = false;

  std::vector<AgentSlot> slots;
  std::vector<int> freeSlots;
  int placedCount = 0;
  int64_t updateSerial = 0;
};

}  // namespace platform::navigation
