/*
 * Ties a mesh and its materials to a scene object and the render system. Enabling the component
 * registers it there; disabling or destroying it unregisters it. Materials stay shared until
 * material() or materials() replaces them with clones, and setting new ones makes the list shared
 * again.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderSystem.h"

namespace platform::render {

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh(std::move(mesh)) {
  if (material) sharedMaterials_.push_back(std::move(material));
}

MeshRenderer::~MeshRenderer() {
  if (system_) system_->Unregister(this);
}

void MeshRenderer::SetSharedMaterial(MaterialPtr material) {
  sharedMaterials_.clear();
  if (material) sharedMaterials_.push_back(std::move(material));
  instanced_ = false;
}

void MeshRenderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
  sharedMaterials_.clear();
  for (auto& m : materials)
    if (m) sharedMaterials_.push_back(std::move(m));
  instanced_ = false;
}

const std::vector<MaterialPtr>& MeshRenderer::materials() {
  if (!instanced_) {
    // The clones overwrite the shared list, so sharedMaterials() returns them from now on. No null
    // check is needed because the constructor and setters drop null entries.
    for (auto& m : sharedMaterials_) m = m->Clone();
    if (sharedMaterials_.empty()) sharedMaterials_.push_back(Material::Make("Default (Instance)"));
    instanced_ = true;
  }
  return sharedMaterials_;
}

Material& MeshRenderer::material() {
  return *materials()[0];
}

Bounds MeshRenderer::bounds() const {
  const core::Transform& t = transform();
  if (!mesh) return {t.position(), Vec3(0.0f)};
  // The stamp covers changes of the transform, the pointer a swapped mesh, and the version edits
  // announced through MarkChanged.
  if (boundsStamp_ != t.changeStamp() || boundsMesh_ != mesh.get() || boundsMeshVersion_ != mesh->version()) {
    worldBounds_ = mesh->bounds().Transformed(t.localToWorldMatrix());
    boundsStamp_ = t.changeStamp();
    boundsMesh_ = mesh.get();
    boundsMeshVersion_ = mesh->version();
  }
  return worldBounds_;
}

void MeshRenderer::OnEnable() {
  system_ = &core::Engine::Current().System<RenderSystem>();
  system_->Register(this);
}

void MeshRenderer::OnDisable() {
  if (system_) system_->Unregister(this);
}

}  // namespace platform::render
