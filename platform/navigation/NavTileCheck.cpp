/*
 * Decides from raw bytes whether a Detour tile is consistent, without changing them. CheckNavTile
 * copies the header, bounds its counts, lays out the sections from them and compares the total
 * with the real size. Only then does it copy out polygons, detail meshes and tree nodes and test
 * the indices in them. The order matters: each stage reads memory or indexes arrays whose limits
 * an earlier stage has established. The first failed test ends the check and leaves its reason in
 * the caller's string.
 */
#include "platform/navigation/NavTileCheck.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::navigation {

namespace {

// Largest count any section may claim; keeps the size sums far from overflow.
constexpr int64_t kMaxCount = 1 << 24;

// Rounds up to a multiple of 4: 5 becomes 8, while 8 stays 8.
int64_t Align4(int64_t n) {
  return (n + 3) & ~int64_t{3};
}

// Returns false in every case, so a caller can record the reason and leave in one statement. `why`
// must not be null.
bool Fail(std::string* why, std::string reason) {
  *why = std::move(reason);
  return false;
}

// `count` is in floats, not bytes. Copying each value out avoids reading a float through a pointer
// that may not be aligned.
bool FiniteFloats(const unsigned char* at, int64_t count) {
  for (int64_t i = 0; i < count; ++i) {
    float v;
    std::memcpy(&v, at + i * sizeof(float), sizeof v);
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// Where each section of a tile starts, from its header's counts.
struct Sections {
  int64_t verts, polys, links, detailMeshes, detailVerts, detailTris, bvTree, offMeshCons, end;
};

// Each offset is the previous one plus that section's padded size, computed in 64 bits. With 10
// vertices, the polygons start 120 bytes after the vertices.
Sections Lay(const dtMeshHeader& h) {
  Sections s{};
  s.verts = Align4(sizeof(dtMeshHeader));
  s.polys = s.verts + Align4(int64_t{sizeof(float)} * 3 * h.vertCount);
  s.links = s.polys + Align4(int64_t{sizeof(dtPoly)} * h.polyCount);
  s.detailMeshes = s.links + Align4(int64_t{sizeof(dtLink)} * h.maxLinkCount);
  s.detailVerts = s.detailMeshes + Align4(int64_t{sizeof(dtPolyDetail)} * h.detailMeshCount);
  s.detailTris = s.detailVerts + Align4(int64_t{sizeof(float)} * 3 * h.detailVertCount);
  s.bvTree = s.detailTris + Align4(int64_t{4} * h.detailTriCount);
  s.offMeshCons = s.bvTree + Align4(int64_t{sizeof(dtBVNode)} * h.bvNodeCount);
  s.end = s.offMeshCons + Align4(int64_t{sizeof(dtOffMeshConnection)} * h.offMeshConCount);
  return s;
}

// The copy gives the records proper alignment whatever the address of `data`. The range must have
// been checked against the tile size beforehand.
template <class T>
std::vector<T> Read(const unsigned char* data, int64_t offset, int count) {
  std::vector<T> out(static_cast<size_t>(count));
  if (count > 0) std::memcpy(out.data(), data + offset, sizeof(T) * static_cast<size_t>(count));
  return out;
}

bool CheckPolygons(const dtMeshHeader& h, const std::vector<dtPoly>& polys, std::string* why) {
  for (int i = 0; i < h.polyCount; ++i) {
    const dtPoly& p = polys[static_cast<size_t>(i)];
    const bool offMesh = p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
    if (p.getType() > DT_POLYTYPE_OFFMESH_CONNECTION) return Fail(why, "polygon of unknown type");
    if (offMesh != (i >= h.offMeshBase)) return Fail(why, "off-mesh polygons out of place");
    const int minVerts = offMesh ? 2 : 3;
    if (p.vertCount < minVerts || p.vertCount > DT_VERTS_PER_POLYGON) return Fail(why, "polygon vertex count");
    for (int j = 0; j < p.vertCount; ++j) {
      if (p.verts[j] >= h.vertCount) return Fail(why, "polygon vertex index");
      const unsigned short n = p.neis[j];
      // Internal neighbours are numbered from 1, with 0 for none, so n equal to polyCount is still
      // valid. With DT_EXT_LINK set the value describes a tile border and is no polygon index.
      if (!(n & DT_EXT_LINK) && n > h.polyCount) return Fail(why, "polygon neighbour index");
    }
  }
  return true;
}

bool CheckDetail(const dtMeshHeader& h, const std::vector<dtPoly>& polys, const std::vector<dtPolyDetail>& meshes,
                 const unsigned char* tris, std::string* why) {
  for (int i = 0; i < h.detailMeshCount; ++i) {
    const dtPolyDetail& d = meshes[static_cast<size_t>(i)];
    if (int64_t{d.vertBase} + d.vertCount > h.detailVertCount) return Fail(why, "detail vertex range");
    if (int64_t{d.triBase} + d.triCount > h.detailTriCount) return Fail(why, "detail triangle range");
    // Corner numbers count the polygon's own vertices first, then its extra detail vertices: 5
    // plus 2 allows 0 to 6. CheckPolygons has to run first, because it bounds vertCount.
    const int corners = polys[static_cast<size_t>(i)].vertCount + d.vertCount;
    for (int t = 0; t < d.triCount; ++t) {
      const unsigned char* tri = tris + (int64_t{d.triBase} + t) * 4;
      for (int k = 0; k < 3; ++k)
        if (tri[k] >= corners) return Fail(why, "detail triangle index");
    }
  }
  return true;
}

bool CheckBvTree(const dtMeshHeader& h, const std::vector<dtBVNode>& nodes, std::string* why) {
  for (int n = 0; n < h.bvNodeCount; ++n) {
    // Zero or more is a leaf's polygon; a negative value is an escape of -i nodes. Node 3 with i =
    // -5 leads to node 8, which needs at least 8 nodes in the tree. INT32_MIN is refused because
    // it cannot be negated in an int.
    const int i = nodes[static_cast<size_t>(n)].i;
    if (i >= 0 && i >= h.polyCount) return Fail(why, "bounding-volume leaf index");
    // An escape skips forward past a subtree: it must land inside the tree
    // or just past its end.
    if (i < 0 && (i == INT32_MIN || int64_t{n} - i > h.bvNodeCount)) return Fail(why, "bounding-volume escape");
  }
  return true;
}

}  // namespace

bool CheckNavTile(const unsigned char* data, size_t size, int maxPolys, std::string* why) {
  if (!data || size < sizeof(dtMeshHeader)) return Fail(why, "shorter than a tile header");
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC) return Fail(why, "not a tile");
  if (h.version != DT_NAVMESH_VERSION) return Fail(why, "tile version " + std::to_string(h.version));
  const int counts[] = {h.polyCount,       h.vertCount,      h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount,  h.offMeshConCount};
  for (int c : counts)
    if (c < 0 || c > kMaxCount) return Fail(why, "count out of range");
  if (h.polyCount > maxPolys) return Fail(why, "more polygons than the mesh allows");
  if (h.vertCount > 0xFFFF) return Fail(why, "more vertices than polygons can index");
  if (h.offMeshBase < 0 || h.offMeshBase + h.offMeshConCount != h.polyCount)
    return Fail(why, "off-mesh connections do not end the polygons");
  // The upper limit also lets CheckDetail use a detail mesh's number as a polygon index.
  if (h.detailMeshCount < h.offMeshBase || h.detailMeshCount > h.polyCount)
    return Fail(why, "detail meshes do not match the polygons");
  const Sections s = Lay(h);
  // Since no count is negative, the offsets never decrease, so an exact total places every section
  // inside the tile. A tile that is too long is refused as well.
  if (s.end != static_cast<int64_t>(size))
    return Fail(why, "counts add up to " + std::to_string(s.end) + " bytes, the tile has " + std::to_string(size));
  if (!FiniteFloats(data + s.verts, int64_t{3} * h.vertCount) ||
      !FiniteFloats(data + s.detailVerts, int64_t{3} * h.detailVertCount) ||
      !FiniteFloats(reinterpret_cast<const unsigned char*>(&h.bmin), 6) || !std::isfinite(h.bvQuantFactor))
    return Fail(why, "non-finite coordinates");

  const auto polys = Read<dtPoly>(data, s.polys, h.polyCount);
  if (!CheckPolygons(h, polys, why)) return false;
  const auto meshes = Read<dtPolyDetail>(data, s.detailMeshes, h.detailMeshCount);
  if (!CheckDetail(h, polys, meshes, data + s.detailTris, why)) return false;
  if (!CheckBvTree(h, Read<dtBVNode>(data, s.bvTree, h.bvNodeCount), why)) return false;
  for (const dtOffMeshConnection& c : Read<dtOffMeshConnection>(data, s.offMeshCons, h.offMeshConCount)) {
    if (c.poly >= h.polyCount) return Fail(why, "off-mesh connection polygon index");
    if (!FiniteFloats(reinterpret_cast<const unsigned char*>(c.pos), 6) || !std::isfinite(c.rad))
      return Fail(why, "non-finite off-mesh connection");
  }
  return true;
}

}  // namespace platform::navigation
