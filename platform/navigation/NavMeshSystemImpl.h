#pragma once
// Internal to platform/navigation: the hidden state of NavMeshSystem. The
// Detour mesh, the query object used for the system's own queries, the one
// crowd, and one slot per registered NavAgent. Slots are visited in index
// order, so the crowd sees agents in the same order on every run.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshSystem.h"

namespace platform::navigation {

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

struct NavMeshSystem::Impl {
  explicit Impl(core::Engine& e) : engine(e) {}
  ~Impl();

  core::Engine& engine;
  NavBakeSettings bake;
  NavCrowdSettings crowdSettings;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  int capacity = 0;
  std::vector<unsigned short> filterMasks;  // crowd filter index -> include flags
  bool warnedFilters = false;

  std::vector<AgentSlot> slots;
  std::vector<int> freeSlots;
  int placedCount = 0;
  int64_t updateSerial = 0;

  int bakes = 0;
  int cacheLoads = 0;
  int tiles = 0;
  int polygons = 0;
  std::string cacheFile;
  // The cache file loaded by this start whose trial marker is still on disk
  // (cleared at the first frame after the load, or on a clean drop).
  std::string trialFile;

  // ---- mesh (NavMeshSystem.cpp) ----
  bool Install(const NavMeshData& data, std::string* error);
  void DropMesh();
  void EndTrial();
  void FillFilter(int areaMask, dtQueryFilter* filter) const;

  // ---- crowd and agents (NavMeshSystemAgents.cpp) ----
  bool CreateCrowd(int newCapacity);
  void DestroyCrowd();
  void PlaceAllAgents();
  int Register(NavAgent& agent);
  void Unregister(int slot);
  void Place(int slot);
  void Unplace(AgentSlot& s);
  bool Grow();
  int FilterFor(int areaMask);
  void SyncParams(AgentSlot& s, NavAgent& a);
  bool RequestTarget(AgentSlot& s, const Vec3& target);
  void Update(float dt);
  void WriteBack(AgentSlot& s, NavAgent& a, const dtCrowdAgent& ag, float dt);
  const dtCrowdAgent* CrowdAgent(int slot) const;

  bool SetDestination(int slot, const Vec3& target);
  void ResetPath(int slot);
  bool Warp(int slot, const Vec3& position);
  float RemainingDistance(int slot);
  int AreaUnder(int slot) const;
};

}  // namespace platform::navigation
