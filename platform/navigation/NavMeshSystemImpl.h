#pragma once
// Internal to platform/navigation: the hidden state of NavMeshSystem, made
// of one part per job:
//   NavMeshStore    the installed Detour mesh and the query object
//   NavCrowd        the crowd and the agent slots (NavAgent talks to it)
//   NavMeshQueries  the system's queries on the store
// plus the bake and cache outcome (NavMeshSystem.cpp bakes or loads; the
// cache file itself is NavMeshCache's).
#include <string>

#include "platform/core/Engine.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshStore.h"
#include "platform/navigation/NavMeshSystem.h"

namespace platform::navigation {

struct NavMeshSystem::Impl {
  explicit Impl(core::Engine& e) : engine(e) {}
  ~Impl();

  core::Engine& engine;
  NavBakeSettings bake;
  NavCrowdSettings crowdSettings;

  NavMeshStore store;
  NavCrowd agents{store, crowdSettings};

  int bakes = 0;
  int cacheLoads = 0;
  std::string cacheFile;
  // The cache file loaded by this start whose trial marker is still on disk
  // (cleared at the first frame after the load, or on a clean drop).
  std::string trialFile;

  // Installs the mesh and makes a crowd on it; on failure DropMesh cleans up.
  bool Install(const NavMeshData& data, std::string* error);
  void DropMesh();
  void EndTrial();
};

}  // namespace platform::navigation
