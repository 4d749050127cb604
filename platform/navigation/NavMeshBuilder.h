#pragma once
// Internal to platform/navigation: the world-space input of a bake, its cache
// key, and the Recast bake that turns it into Detour tile data. No engine
// object is touched here, so a bake can be tested or timed on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/navigation/NavBakeSettings.h"

namespace platform::core {
class Engine;
}

namespace platform::navigation {

// Triangles in world space; obstacles (area -1) after walkable surfaces.
struct NavBuildInput {
  std::vector<float> vertices;     // x, y, z per vertex
  std::vector<int> triangles;      // three vertex indices per triangle
  std::vector<signed char> areas;  // one area number per triangle, -1 = obstacle
  int surfaceCount = 0;
  int walkableTriangles = 0;
  bool empty() const { return walkableTriangles == 0; }
};

// The tiled mesh as Detour wants it: grid parameters and one blob per tile.
struct NavMeshData {
  float origin[3] = {0, 0, 0};
  float tileWidth = 0;
  float tileHeight = 0;
  int maxTiles = 0;
  int maxPolys = 0;
  std::vector<std::vector<unsigned char>> tiles;
  int polygonCount = 0;
};

// Every enabled NavSurface on an active object, in the engine's object
// order; surfaces that fail validation are skipped with a log line.
NavBuildInput GatherNavInput(core::Engine& engine);

// Stable 64-bit key of the input and the settings that shape the mesh.
uint64_t HashNavInput(const NavBuildInput& input, const NavBakeSettings& settings);

// Bakes every tile; nothing (and `error` set) when no polygon came out.
std::optional<NavMeshData> BakeNavMesh(const NavBuildInput& input, const NavBakeSettings& settings, std::string* error);

}  // namespace platform::navigation
