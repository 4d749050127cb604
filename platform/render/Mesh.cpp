/*
 * Builds and checks triangle mesh data held in parallel vertex arrays plus an index list. Append
 * merges another mesh and refreshes the bounds itself through MarkChanged; code that edits the
 * arrays directly has to call MarkChanged afterwards, or the bounds and version stay stale.
 */
#include "platform/render/Mesh.h"

#include <atomic>

namespace platform::render {

namespace {
// Atomic, so meshes created on different threads still get distinct ids.
std::atomic<uint64_t> gNextMeshId{1};
}

Mesh::Mesh(std::string name) : name(std::move(name)), id_(gNextMeshId++) {}

void Mesh::MarkChanged() {
  RecalculateBounds();
  ++version_;
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = positions[0], hi = positions[0];
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3(0.0f));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    // Left unnormalised on purpose: its length is twice the triangle's area, so larger triangles
    // weigh more in a shared vertex's normal.
    Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (Vec3& n : normals) {
    float len = glm::length(n);
    // Vertices without a usable triangle have a zero sum and get straight up instead of a division
    // by zero.
    n = len > 0.0f ? n / len : Vec3(0, 1, 0);
  }
}

void Mesh::Append(const Mesh& other, const Mat4& transform, const Vec4& tint) {
  auto base = static_cast<uint32_t>(positions.size());
  // Must be read before vertices are added. Existing uncoloured vertices are filled with white, so
  // the colours appended below line up with their positions.
  bool hadColors = !colors.empty() || positions.empty();
  if (!hadColors) colors.assign(positions.size(), Vec4(1.0f));
  // The inverse transpose keeps normals perpendicular under uneven scaling; it needs an invertible
  // transform, so no axis may be scaled to zero.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  for (int i = 0; i < other.vertexCount(); ++i) {
    positions.push_back(Vec3(transform * Vec4(other.positions[i], 1.0f)));
    Vec3 n = i < static_cast<int>(other.normals.size()) ? other.normals[i] : Vec3(0, 1, 0);
    normals.push_back(glm::normalize(normalMatrix * n));
    uvs.push_back(i < static_cast<int>(other.uvs.size()) ? other.uvs[i] : Vec2(0.0f));
    Vec4 c = i < static_cast<int>(other.colors.size()) ? other.colors[i] : Vec4(1.0f);
    colors.push_back(c * tint);
  }
  // A mirroring transform flips the winding; keep the front faces outside.
  bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
    indices.push_back(base + other.indices[i]);
    // With base 10, triangle 0 1 2 becomes 10 11 12, or 10 12 11 when mirrored.
    indices.push_back(base + other.indices[i + (mirrored ? 2 : 1)]);
    indices.push_back(base + other.indices[i + (mirrored ? 1 : 2)]);
  }
  MarkChanged();
}

bool Mesh::Validate(std::string* why) const {
  auto fail = [&](const std::string& reason) {
    if (why) *why = "Mesh " + name + ": " + reason;
    return false;
  };
  size_t n = positions.size();
  // Normals are required for each vertex, whereas uvs and colours may be left out entirely.
  if (normals.size() != n) return fail("normal count differs from vertex count");
  if (!uvs.empty() && uvs.size() != n) return fail("uv count differs from vertex count");
  if (!colors.empty() && colors.size() != n) return fail("colour count differs from vertex count");
  if (indices.size() % 3 != 0) return fail("index count is not a multiple of 3");
  for (uint32_t i : indices)
    if (i >= n) return fail("index out of range");
  return true;
}

}  // namespace platform::render
