#pragma once
// Internal to platform/navigation: the installed Detour mesh of the scene and
// the query object the navigation system answers its own queries with. Install
// checks every tile (NavTileCheck) before Detour sees it; on failure it says
// why and leaves what it made for Drop.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <string>

#include "platform/navigation/NavMeshBuilder.h"

namespace platform::navigation {

struct NavMeshStore {
  NavMeshStore() = default;
  ~NavMeshStore();
  NavMeshStore(const NavMeshStore&) = delete;
  NavMeshStore& operator=(const NavMeshStore&) = delete;

  bool Install(const NavMeshData& data, std::string* error);
  void Drop();
  // A filter allowing the areas of `areaMask` (bit n = area n).
  void FillFilter(int areaMask, dtQueryFilter* filter) const;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  int tiles = 0;
  int polygons = 0;
};

}  // namespace platform::navigation
