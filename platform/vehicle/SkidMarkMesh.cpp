/*
 * Keeps a fixed-size ring of quads in one mesh. OnCreate allocates all vertices up front, AddQuad
 * overwrites the slot at next_ and only marks the mesh dirty, and OnAfterFrame passes the change
 * on once, however many quads were added. Callers reach the shared instance through ForScene().
 */
#include "platform/vehicle/SkidMarkMesh.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace platform::vehicle {

namespace {
// The last one found or made: most calls are answered without a search.
core::Ref<SkidMarkMesh>& Known() {
  static core::Ref<SkidMarkMesh> known;
  return known;
}
}  // namespace

SkidMarkMesh& SkidMarkMesh::ForScene() {
  // The reference may still resolve while its object is marked destroyed, so both are checked
  // before reuse.
  if (SkidMarkMesh* known = Known().get(); known && !known->gameObject().IsDestroyed()) return *known;
  SkidMarkMesh* found = core::Engine::Current().FindObjectOfType<SkidMarkMesh>(true);
  if (!found) found = &core::GameObject::Create("Skid Marks").AddComponent<SkidMarkMesh>();
  Known() = core::RefTo(found);
  return *found;
}

void SkidMarkMesh::OnCreate() {
  mesh_ = render::Mesh::Make("Skid Marks");
  // Four vertices per quad, 8192 at the default of 2048 quads. AddQuad relies on this size: it
  // writes vertices by index and does not grow these arrays.
  auto n = static_cast<size_t>(maxQuads_) * 4;
  mesh_->positions.assign(n, Vec3(0.0f));
  mesh_->normals.assign(n, Vec3(0, 1, 0));
  mesh_->uvs.assign(n, Vec2(0.0f));
  mesh_->colors.assign(n, Vec4(1.0f, 1.0f, 1.0f, 0.0f));
  // The indices grow with the quads laid, so only laid quads are drawn.
  mesh_->indices.reserve(static_cast<size_t>(maxQuads_) * 6);
  mesh_->MarkChanged();
  auto* renderer = GetComponent<render::MeshRenderer>();
  if (!renderer) renderer = &gameObject().AddComponent<render::MeshRenderer>();
  renderer->mesh = mesh_;
  renderer->castShadows = false;
  auto material = render::Material::Make("Skid Marks", Vec4(0.08f, 0.08f, 0.08f, 0.7f));
  material->transparent = true;
  renderer->SetSharedMaterial(material);
}

void SkidMarkMesh::AddQuad(const Vec3& left0, const Vec3& right0, const Vec3& left1, const Vec3& right1,
                           float opacity) {
  if (!mesh_) return;
  auto base = static_cast<uint32_t>(next_ * 4);
  Vec3 p[4] = {left0, right0, left1, right1};
  for (int i = 0; i < 4; ++i) mesh_->positions[base + i] = p[i];
  Vec3 n = glm::cross(left1 - left0, right1 - left0);
  bool up = n.y >= 0.0f;
  // A degenerate quad has no usable cross product, and normalizing it would divide by zero; it
  // gets straight up instead.
  Vec3 normal = glm::length(n) > 1e-9f ? glm::normalize(up ? n : -n) : Vec3(0, 1, 0);
  float a = std::clamp(opacity, 0.0f, 1.0f);
  for (int i = 0; i < 4; ++i) {
    mesh_->normals[base + i] = normal;
    mesh_->colors[base + i] = Vec4(1.0f, 1.0f, 1.0f, a);
  }
  mesh_->uvs[base + 0] = Vec2(0, 0);
  mesh_->uvs[base + 1] = Vec2(1, 0);
  mesh_->uvs[base + 2] = Vec2(0, 1);
  mesh_->uvs[base + 3] = Vec2(1, 1);
  // Front faces up: (l0, l1, r1) and (l0, r1, r0), or the reverse order.
  uint32_t tri[6] = {0, 2, 3, 0, 3, 1};
  if (!up) tri[1] = 3, tri[2] = 2, tri[4] = 1, tri[5] = 3;
  auto ib = static_cast<size_t>(next_) * 6;
  // Grows only during the first lap. Once the ring has wrapped, the old quad's six indices are
  // overwritten in place, which is needed because the new quad may have the other winding.
  if (mesh_->indices.size() < ib + 6) mesh_->indices.resize(ib + 6);
  for (int i = 0; i < 6; ++i) mesh_->indices[ib + i] = base + tri[i];
  // Wraps to the oldest slot: with 2048 quads, 2047 is followed by 0, while count_ stays at 2048.
  next_ = (next_ + 1) % maxQuads_;
  count_ = std::min(count_ + 1, maxQuads_);
  dirty_ = true;
}

void SkidMarkMesh::OnAfterFrame() {
  if (!dirty_ || !mesh_) return;
  dirty_ = false;
  mesh_->MarkChanged();
}

}  // namespace platform::vehicle
