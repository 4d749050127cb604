#pragma once
// Triangle mesh data on the CPU: positions, normals, uvs, optional vertex
// colours and indices. The renderer uploads a mesh the first time it draws
// it and again whenever `version()` has grown, so headless runs never touch
// the GPU. Winding: the cross product (b - a) x (c - a) of every triangle
// points out of the surface (the front face).
#include "platform/core/Math.h"
#include "platform/render/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::render {

class Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

class Mesh {
 public:
  explicit Mesh(std::string name = "Mesh");
  static MeshPtr Make(std::string name) { return std::make_shared<Mesh>(std::move(name)); }

  std::string name;
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<Vec4> colors;  // empty: white
  std::vector<uint32_t> indices;

  // Unique for the life of the process; batches and GPU caches key on it.
  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  // Call after editing the arrays: recomputes the bounds and bumps the version.
  void MarkChanged();
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  int vertexCount() const { return static_cast<int>(positions.size()); }
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

  // Appends `other` moved by `transform`, tinted by `tint` (static batching,
  // composite figures).
  void Append(const Mesh& other, const Mat4& transform, const Vec4& tint = Vec4(1.0f));
  // True when every array matches the vertex count and every index is in
  // range; otherwise false with the reason in `why`.
  bool Validate(std::string* why = nullptr) const;

 private:
  uint64_t id_;
  uint64_t version_ = 1;
  Bounds bounds_;
};

}  // namespace platform::render
