#pragma once
// Internal to platform/navigation: a check of one Detour tile's bytes before
// they are handed to the mesh. Detour itself reads a tile's counts from its
// header and trusts them, so a file whose counts were altered (its checksum
// recomputed) would make it read and write outside the tile. This check
// follows the tile layout (header, vertices, polygons, links, detail
// meshes, detail vertices, detail triangles, bounding-volume tree, off-mesh
// connections, each section padded to 4 bytes): the counts must add up to
// the tile's exact byte size, and every index stored in the tile must point
// inside the section it refers to.
#include <cstddef>
#include <string>

namespace platform::navigation {

// True when `data` (of `size` bytes) is a tile Detour may read safely in a
// mesh whose polygons per tile are at most `maxPolys`; otherwise false with
// the reason in `why`.
bool CheckNavTile(const unsigned char* data, size_t size, int maxPolys, std::string* why);

}  // namespace platform::navigation
