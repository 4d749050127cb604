#pragma once
// Internal to platform/navigation: baked meshes on disk, one file per input
// hash under <engine cache folder>/navcache/. A file is trusted only when its magic,
// version, build key, hash, length and payload checksum all match; anything
// else reads as damaged so the caller bakes again and overwrites it. The
// build key names the tile layout of the Detour build and the compiler that
// wrote the file, so a file from another build is never read as tiles.
// (The checksum only catches accidents; the tiles are checked one by one
// before Detour sees them, see NavTileCheck.h.)
#include <cstdint>
#include <string>

#include "platform/navigation/NavMeshBuilder.h"

namespace platform::navigation {

struct NavCacheRead {
  enum class Status { kMissing, kLoaded, kDamaged };
  Status status = Status::kMissing;
  std::string reason;  // why a file was damaged
  NavMeshData data;
};

std::string NavCacheFile(const std::string& dataDir, uint64_t hash);
NavCacheRead ReadNavCache(const std::string& path, uint64_t hash);
// Writes through a temporary file and a rename, so a crash never leaves a
// half-written file under the final name.
bool WriteNavCache(const std::string& path, uint64_t hash, const NavMeshData& data, std::string* error);

// The key of this build's tile layout, as written into every file.
uint64_t NavCacheBuildKey();

// A trial marker beside a cache file lives from the moment a start loads the
// file until that start has run a whole frame on it (or shut down cleanly).
// A marker found at the next load means that start died on the way: the
// file is not trusted again.
bool NavCacheTrialPending(const std::string& path);
void BeginNavCacheTrial(const std::string& path);
void EndNavCacheTrial(const std::string& path);

}  // namespace platform::navigation
