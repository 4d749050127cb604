#pragma once
// Internal to platform/navigation: baked meshes on disk, one file per input
// hash under <engine cache folder>/navcache/. A file is trusted only when its magic,
// version, hash, length and payload checksum all match; anything else reads
// as damaged so the caller bakes again and overwrites it.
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

}  // namespace platform::navigation
