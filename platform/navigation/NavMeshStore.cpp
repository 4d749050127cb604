/*
 * Owns the Detour mesh and its query object, from installing tile data to freeing both. Installing
 * expects an empty store, since it overwrites the mesh pointer, and after a failure the caller
 * must drop what was half built.
 */
#include "platform/navigation/NavMeshStore.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cstring>

#include "platform/navigation/NavTileCheck.h"

namespace platform::navigation {

namespace {
constexpr int kQueryNodes = 4096;
}  // namespace

NavMeshStore::~NavMeshStore() {
  Drop();
}

bool NavMeshStore::Install(const NavMeshData& data, std::string* error) {
  mesh = dtAllocNavMesh();
  if (!mesh) {
    *error = "out of memory";
    return false;
  }
  dtNavMeshParams params;
  std::memset(&params, 0, sizeof params);
  dtVcopy(params.orig, data.origin);
  params.tileWidth = data.tileWidth;
  params.tileHeight = data.tileHeight;
  params.maxTiles = data.maxTiles;
  params.maxPolys = data.maxPolys;
  if (dtStatusFailed(mesh->init(&params))) {
    *error = "mesh parameters rejected";
    return false;
  }
  for (size_t i = 0; i < data.tiles.size(); ++i) {
    const auto& tile = data.tiles[i];
    std::string why;
    if (!CheckNavTile(tile.data(), tile.size(), data.maxPolys, &why)) {
      *error = "tile " + std::to_string(i) + ": " + why;
      return false;
    }
    // Detour keeps this memory and writes links into it, so it gets a copy; the caller's data
    // stays unchanged and can still be written to the cache.
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    if (!copy) {
      *error = "out of memory";
      return false;
    }
    std::memcpy(copy, tile.data(), tile.size());
    // With DT_TILE_FREE_DATA the mesh owns the copy only once addTile succeeds; until then it must
    // be freed here.
    if (dtStatusFailed(mesh->addTile(copy, static_cast<int>(tile.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(copy);
      *error = "tile " + std::to_string(i) + " rejected";
      return false;
    }
  }
  query = dtAllocNavMeshQuery();
  if (!query || dtStatusFailed(query->init(mesh, kQueryNodes))) {
    *error = "query init failed";
    return false;
  }
  tiles = 0;
  polygons = 0;
  const dtNavMesh* constMesh = mesh;
  for (int i = 0; i < constMesh->getMaxTiles(); ++i) {
    const dtMeshTile* t = constMesh->getTile(i);
    if (!t || !t->header) continue;
    ++tiles;
    polygons += t->header->polyCount;
  }
  return true;
}

void NavMeshStore::Drop() {
  // The query refers to the mesh, so it goes first. Null checks and resets make repeated calls
  // harmless.
  if (query) dtFreeNavMeshQuery(query);
  if (mesh) dtFreeNavMesh(mesh);
  query = nullptr;
  mesh = nullptr;
  tiles = 0;
  polygons = 0;
}

void NavMeshStore::FillFilter(int areaMask, dtQueryFilter* filter) const {
  // Only the low 16 bits count: a mask of -1 allows areas 0 to 15, and 8 allows area 3 alone.
  filter->setIncludeFlags(static_cast<unsigned short>(static_cast<unsigned>(areaMask) & 0xFFFFu));
  filter->setExcludeFlags(0);
}

}  // namespace platform::navigation
